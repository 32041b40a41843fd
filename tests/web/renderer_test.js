// The page's sound output's renderer (platform/outputs/web/page_audio_output.js) under node, on
// blocks whose samples are their own stream frames: the music never waits for blocks that come
// late, and a pause goes on from the frame the show paused at.
//     node tests/web/renderer_test.js
'use strict';
const fs = require('fs');
const path = require('path');

const source = fs.readFileSync(path.join(__dirname, '../../platform/outputs/web/page_audio_output.js'), 'utf8');
const makeRenderer = new Function(source + '\nreturn makeRenderer;')();
const rate = 44100;
const results = { passed: 0, failed: 0 };

function check(name, ok, seen) {
  results[ok ? 'passed' : 'failed'] += 1;
  console.log((ok ? 'PASS: ' : 'FAIL: ') + 'renderer: ' + name + (ok ? '' : ': ' + seen));
}

// A block of the stream from frame `first`, each sample its frame's number.
function block(first, frames) {
  const left = new Float32Array(frames);
  for (let i = 0; i < frames; ++i) left[i] = first + i;
  return { first: first, left: left, right: left.slice() };
}

// A renderer with its reports kept, and `render(n)`: the frames it plays next (0: silence).
function player() {
  const reports = [];
  const r = makeRenderer(rate, function (frame, time, playing, starved) {
    reports.push({ frame: frame, playing: playing, starved: starved });
  });
  let time = 0;
  r.reports = reports;
  r.play = function (frames) {
    const left = new Float32Array(frames);
    r.render(left, new Float32Array(frames), time);
    time += frames / rate;
    return Array.from(left);
  };
  return r;
}

{
  // Before its first block the output waits; then it plays the blocks in order.
  const r = player();
  const before = r.play(256);
  r.push(block(5000, 1024));
  r.push(block(6024, 1024));
  const played = r.play(2048);
  check('silent until the first block, which plays from its first frame',
    before.every(v => v === 0) && r.reports[0].frame === 5000 && r.reports[0].playing, JSON.stringify(r.reports[0]));
  check('the blocks play in order, frame by frame', played.every((v, i) => v === 5000 + i), played.slice(1020, 1030));
}

{
  // A block that comes late: the output played silence for it and goes on where its clock is.
  const r = player();
  r.push(block(0, 1024));
  r.play(1024 + 300);  // 300 frames with nothing to play
  r.push(block(1024, 1024));
  r.push(block(2048, 1024));
  const played = r.play(100);
  const starved = r.reports.filter(p => p.starved);
  check('the output that ran out says so once', starved.length === 1 && starved[0].frame === 1024,
    JSON.stringify(starved));
  check('the music goes on from where the output\'s clock has come, not from where it ran out',
    played[0] === 1324 && played[99] === 1423, played[0]);
  check('what was passed over is no longer queued', r.queued() === 3072 - 1424, r.queued());
}

{
  // A pause that reaches the output after it played on: it goes on from the frame paused at.
  const r = player();
  for (let first = 0; first < 8192; first += 1024) r.push(block(first, 1024));
  r.play(3000);
  r.setPaused(true, 2200);
  r.play(1000);  // the ramp to silence, then silence
  const stopped = r.reports[r.reports.length - 1];
  r.setPaused(false);
  r.play(1);
  const resumed = r.reports[r.reports.length - 1];
  check('a pause stops at the frame the show paused at', !stopped.playing && stopped.frame === 2200,
    JSON.stringify(stopped));
  check('and the output goes on from there', resumed.playing && resumed.frame === 2200, JSON.stringify(resumed));
  check('with what it had played past it queued again', r.queued() === 8192 - 2201, r.queued());
}

{
  // A pause at a frame further back than the blocks it keeps goes back as far as they reach.
  const r = player();
  for (let first = 0; first < 32 * 1024; first += 1024) r.push(block(first, 1024));
  r.play(30 * 1024);
  r.setPaused(true, 0);
  r.play(1000);
  const stopped = r.reports[r.reports.length - 1];
  // It keeps the last 16 blocks played whole: back to the first of them.
  check('a pause goes back at most as far as the blocks kept', stopped.frame === 14 * 1024, JSON.stringify(stopped));
}

console.log('renderer: ' + results.passed + ' passed, ' + results.failed + ' failed');
process.exit(results.failed ? 1 : 0);
