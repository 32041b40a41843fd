// The page's address as the viewer wrote it (page.js): each parameter is checked against what
// it takes, and one that takes nothing of the kind is left out, with a line for the notice that
// names it and what it takes, so that the show starts as it would without it. The show's parts
// and length come from the program (web_show_parts, programs/web_address.cpp).
'use strict';

var pageAddress = (function () {
  const on = ['', 'on', 'yes', '1'];
  const off = ['off', 'no', '0'];
  const switches = ['crt', 'gentle'];
  // What the viewer may give, and what only the browser tests give (page_test.js); `vga` and
  // `loop` are switches whose value is not looked at.
  const known = ['vga', 'from', 'at', 'loop', 'motion', 'crt', 'gentle', 'audio'];
  const tests = ['test', 'start', 'run', 'shot', 'hide', 'esc', 'stop', 'cadence', 'trace'];

  // The show's parts, [{name, plainName, startMs}], and its length in ms (`lengthMs`).
  function readShow(module, vga) {
    const at = module._web_show_parts(vga ? 0 : 1);
    const text = new TextDecoder().decode(module.HEAPU8.subarray(at, module.HEAPU8.indexOf(0, at)));
    const parts = [];
    let lengthMs = 0;
    text.split('\n').forEach(function (line) {
      const [name, plainName, start] = line.split('\t');
      if (start === undefined) return;
      if (name) parts.push({ name: name, plainName: plainName, startMs: Number(start) });
      else lengthMs = Number(start);
    });
    return { parts: parts, lengthMs: lengthMs };
  }

  // A time of the show as the programs' --at takes it: [M:]SS[.ddd] (after a colon, the seconds
  // 00 to 59 in two digits), in ms; -1 when it is none.
  function parseTime(text) {
    const m = /^(?:(\d{1,3}):(?=\d\d(?:\.|$)))?(\d+)(?:\.(\d{1,3}))?$/.exec(text);
    if (!m) return -1;
    const seconds = Number(m[2]);
    if (m[1] !== undefined && seconds > 59) return -1;
    return (Number(m[1] || 0) * 60 + seconds) * 1000 + Number((m[3] || '').padEnd(3, '0'));
  }

  function minutes(ms) {
    const s = Math.floor(ms / 1000);
    return Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  }

  // What is wrong with the value of `name` in the address, or '' where nothing is.
  function fault(name, value, show, vga) {
    if (name === 'from') {
      if (show.parts.some(function (p) { return p.name === value; })) return '';
      const list = show.parts.map(function (p) { return p.name; }).join(', ');
      if (vga && value === 'title_picture') {
        return 'from: the title picture is not part of the demo-vga show (?vga); the parts are ' + list;
      }
      return 'from: no part named "' + value + '"; the parts are ' + list;
    }
    if (name === 'at') {
      const ms = parseTime(value);
      if (ms >= 0 && ms < show.lengthMs) return '';
      return 'at: "' + value + '" is no time of the show; at takes M:SS or seconds, before its end at ' +
        minutes(show.lengthMs - 1);
    }
    if (name === 'motion') {
      return value === 'exact' || value === 'blend' ? '' : 'motion takes exact or blend, not "' + value + '"';
    }
    if (switches.indexOf(name) >= 0) {
      return on.indexOf(value) >= 0 || off.indexOf(value) >= 0 ? '' : name + ' takes on or off, not "' + value + '"';
    }
    if (name === 'audio') return value === 'script' ? '' : 'audio takes script, not "' + value + '"';
    if (known.indexOf(name) < 0 && tests.indexOf(name) < 0) {
      return 'the page knows no "' + name + '"; it takes ' + known.join(', ');
    }
    return '';
  }

  // Leaves out of `query` (URLSearchParams) what it cannot take, and says why in lines for the
  // notice; a start at a part and at a time cannot go together: the part wins.
  function check(query, show, vga) {
    const said = [];
    Array.from(new Set(query.keys())).forEach(function (name) {
      const words = fault(name, query.get(name), show, vga);
      if (!words) return;
      said.push(words);
      query.delete(name);
    });
    if (query.has('from') && query.has('at')) {
      said.push('from and at cannot go together: the show starts at the part');
      query.delete('at');
    }
    return said;
  }

  function isOn(query, name) { return on.indexOf(query.get(name)) >= 0; }

  return { readShow: readShow, parseTime: parseTime, check: check, isOn: isOn };
})();
