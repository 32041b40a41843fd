// The test modes that the browser tests drive (page.js): ?test=frames runs the show in virtual
// time and posts its frames, its log and its music; ?test=play plays it in real time, and at the
// seconds given takes a picture of the canvas and a screenshot (shot=S), hides the page for a
// while (hide=S:D), holds Escape down (esc=S), reports at the end of the show or at stop=S, and
// with cadence=S sends what each display refresh showed until then; with trace, the report
// holds every frame drawn, by its number and hash; with heard=1 it sends at the end each frame
// drawn, with its hash and the time its drawing ended (performance.timeOrigin +
// performance.now(), in milliseconds), for lining it up with a recording of what was heard;
// run=NAME names the run its results are posted for.
'use strict';

var pageTest = (function () {
  const query = new URLSearchParams(location.search);
  const shotAt = Number(query.get('shot') || 0);
  const hideAt = (query.get('hide') || '-1:0').split(':').map(Number);
  const escapeAt = Number(query.get('esc') || -1);
  const stopAt = Number(query.get('stop') || 20);
  const run = query.get('run');
  const cadenceUntil = Number(query.get('cadence') || 0);
  const trace = query.has('trace');
  const traced = [];  // [number, hash] of each frame drawn, with trace
  const heardAsked = query.get('heard') === '1';

  // What the tests read of the page and do with it (attach).
  let page = null;

  function send(kind, body) {
    if (!location.protocol.startsWith('http')) return;
    fetch('/results/' + (run ? run + '/' : '') + kind, { method: 'POST', body: typeof body === 'string' ? body : JSON.stringify(body) });
  }

  // The play test's steps, each once, at the display's refresh.
  const done = new Set();
  const cadence = { refreshes: [], log: [] };  // what each refresh showed, and the show's log
  const drawnFrames = [];  // [time, frame, hash] of each new frame drawn, for heard=1
  let lastReport = '';
  function once(name, due, action) {
    if (due && !done.has(name)) {
      done.add(name);
      action();
    }
  }

  function pressKey(type, code, shift) { window.dispatchEvent(new KeyboardEvent(type, { code: code, shiftKey: !!shift })); }

  function reportPlay() {
    once('play', true, function () {
      if (!page.ended()) page.module._web_report();
      if (heardAsked) send('heard', { frames: drawnFrames });
      send('play', { errors: page.errors, report: lastReport, text: page.text.hidden ? '' : page.text.textContent,
                     drawn: traced });
    });
  }

  function playTestStep(stamp) {
    if (!page.started()) return;
    const now = page.seconds();
    const drawn = page.drawn;
    if (trace && drawn.number >= 0 && (!traced.length || traced[traced.length - 1][0] !== drawn.number))
      traced.push([drawn.number, drawn.hash]);
    const last = drawnFrames[drawnFrames.length - 1];
    if (heardAsked && drawn.number >= 0 && (!last || last[1] !== drawn.number))
      drawnFrames.push([performance.timeOrigin + performance.now(), drawn.number, drawn.hash]);
    if (cadenceUntil > 0 && !done.has('cadence')) {
      cadence.refreshes.push([stamp, drawn.position]);
      once('cadence', now >= cadenceUntil || page.ended(), function () { send('cadence', cadence); });
    }
    once('shot', now >= shotAt && drawn.number >= 0 && !page.ended(), function () {
      send('shot', { seconds: now, frame: drawn.number, hash: drawn.hash, picture: drawn.picture,
                     frameRect: drawn.frameRect, png: page.snapshot() });
      pressKey('keydown', 'F12', true);  // the frame itself
      pressKey('keyup', 'F12', true);
      pressKey('keydown', 'F12');  // the screen as the page shows it
      pressKey('keyup', 'F12');
    });
    // Half a second after the screenshots, their line of the status overlay over the canvas.
    once('overlay', done.has('shot') && now >= shotAt + 0.5 && drawn.number >= 0 && !page.ended(), function () {
      send('overlay', { seconds: now, frame: drawn.number, hash: drawn.hash, picture: drawn.picture,
                        png: page.snapshot() });
    });
    once('hide', hideAt[0] >= 0 && now >= hideAt[0], function () { page.setHidden(true); });
    once('show', hideAt[0] >= 0 && now >= hideAt[0] + hideAt[1], function () { page.setHidden(false); });
    once('escape', escapeAt >= 0 && now >= escapeAt, function () { pressKey('keydown', 'Escape'); });
    if (page.ended() || now >= stopAt) reportPlay();
  }

  // The frames test: the show in virtual time; the music as heard goes to the test as it is,
  // 16-bit stereo samples, the rest after it.
  function runTest() {
    const module = page.module;
    const began = performance.now();
    const music = [];
    module.page.hear = function (samples) { music.push(samples); };
    module.page.testResults = function (hashes, log) {
      const seconds = (performance.now() - began) / 1000;
      console.log('quobind: the whole show in virtual time took ' + seconds.toFixed(2) + ' s in this browser');
      if (!location.protocol.startsWith('http')) return;
      fetch('/results/' + (run ? run + '/' : '') + 'music', { method: 'POST', body: new Blob(music) }).then(function () {
        send('frames', { hashes: hashes, log: log, stdout: page.printed.join('\n') + '\n', seconds: seconds,
                         errors: page.errors });
      });
    };
    module.callMain(page.vga ? ['--test', '--no-title'] : ['--test']);
  }

  return {
    // The page: {module, vga, started(), ended(), seconds(), drawn and snapshot() (page_picture.js's), display
    // (the canvas), text (the text screen), printed and errors (the lines so far), setHidden(hidden)}.
    attach: function (todo) { page = todo; },
    send: send,                 // posts a result for the test
    playStep: playTestStep,     // ?test=play: at each refresh of the display
    runFrames: runTest,         // ?test=frames: the whole show, in place of the page's start
    // The show's log lines (for cadence=S) and its report (for the end), as they come.
    keepLog: function (line) { if (cadenceUntil > 0) cadence.log.push(line); },
    keepReport: function (line) { lastReport = line; },
  };
})();
