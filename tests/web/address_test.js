// The page's reading of its address (platform/outputs/web/page_address.js) under node: the
// times ?at= takes, as the programs' --at takes them, and what check() leaves out of an address
// and says of it.
//     node tests/web/address_test.js
'use strict';
const fs = require('fs');
const path = require('path');

const source = fs.readFileSync(path.join(__dirname, '../../platform/outputs/web/page_address.js'), 'utf8');
const pageAddress = new Function(source + '\nreturn pageAddress;')();
const results = { passed: 0, failed: 0 };

function check(name, ok, seen) {
  results[ok ? 'passed' : 'failed'] += 1;
  console.log((ok ? 'PASS: ' : 'FAIL: ') + 'address: ' + name + (ok ? '' : ': ' + seen));
}

// [M:]SS[.ddd]: after a colon the seconds in two digits, 00 to 59; up to three decimals.
const times = [
  ['1:05', 65000], ['0:00', 0], ['2:30.5', 150500], ['90', 90000], ['7.25', 7250], ['0:59.999', 59999],
  ['1:5', -1], ['1:60', -1], ['1:005', -1], ['1:05.1234', -1], ['', -1], ['-3', -1], ['1:', -1], [':30', -1],
  ['soon', -1], ['1e3', -1], ['1:05 ', -1],
];
for (const [text, ms] of times) {
  const got = pageAddress.parseTime(text);
  check(`"${text}" is ${ms < 0 ? 'no time' : ms + ' ms'}`, got === ms, got);
}

// A show of two parts, 10 s long; the address as given, what stays of it and what is said.
const show = { parts: [{ name: 'logo_slide', startMs: 0 }, { name: 'spark_fire', startMs: 5000 }], lengthMs: 10000 };
const addresses = [
  ['from=spark_fire&crt&gentle=off&motion=blend&at=0:09', 'from=spark_fire&crt=&gentle=off&motion=blend', 1],
  ['at=0:10&vga', 'vga=', 1],
  ['from=&crt=7&gentle=maybe&motion=x', '', 4],
  ['test=play&stop=3&run=x&audio=script&loop', 'test=play&stop=3&run=x&audio=script&loop=', 0],
  ['colour=red&colour=blue', '', 1],
];
for (const [given, kept, said] of addresses) {
  const query = new URLSearchParams(given);
  const words = pageAddress.check(query, show, false);
  check(`?${given} keeps ?${kept} and says ${said} things`, query.toString() === kept && words.length === said,
        `?${query} and ${JSON.stringify(words)}`);
}

console.log(`address: ${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed ? 1 : 0);
