// The show's timeline as the page's own controls (the keys, the media session, a control bar)
// drive it: pageShow seeks within the show, jumps between its parts, pauses it, and tells
// whoever listens (onChange) when the part, the pause or the time changed. Times are the
// show's, in milliseconds from the program's start, as the capture tool counts them.
'use strict';

var pageShow = (function () {
  let module = null;       // the program, once it runs (attach)
  let timeline = null;     // {parts: [{name, plainName, startMs}], lengthMs}, read from it once
  const listeners = [];
  let last = { part: -1, paused: false, second: -1 };

  function running() { return module !== null; }

  function readTimeline() {
    if (!timeline && running()) timeline = JSON.parse(module.UTF8ToString(module._web_show_timeline()));
    return timeline;
  }

  // [{name (as ?from= takes it), plainName, startMs}] in running order; empty before the show runs.
  function parts() { const t = readTimeline(); return t ? t.parts.map(function (p) { return Object.assign({}, p); }) : []; }
  function lengthMs() { const t = readTimeline(); return t ? t.lengthMs : 0; }
  function timeMs() { return running() ? module._web_show_time_ms() : 0; }
  function paused() { return running() && module._web_show_paused() === 1; }
  // The part running now: its index in parts(), -1 before the first.
  function partIndex() { return running() ? module._web_show_part() : -1; }

  function state() { return { part: partIndex(), timeMs: timeMs(), paused: paused() }; }

  function notify() {
    const now = state();
    last = { part: now.part, paused: now.paused, second: Math.floor(now.timeMs / 1000) };
    for (const listener of listeners.slice()) {
      try {
        listener(now);
      } catch (error) {
        console.error(error);
      }
    }
  }

  // At each refresh of the display (page.js): a new part, the pause, or a second gone by.
  function refresh() {
    if (!running()) return;
    if (partIndex() !== last.part || paused() !== last.paused || Math.floor(timeMs() / 1000) !== last.second) notify();
  }

  // Each is done at the show's next touch point; false where it cannot be now (the show not
  // running, a seek's run-up under way, no such part).
  function seekBy(ms) { return running() && module._web_show_seek_by(ms) === 1; }
  function seekTo(ms) { return seekBy(Math.max(0, Math.min(ms, lengthMs())) - timeMs()); }
  function jumpPart(delta) { return running() && module._web_show_jump_by(delta) === 1; }
  function jumpToPart(index) { return partIndex() >= 0 && index >= 0 && index < parts().length && jumpPart(index - partIndex()); }
  function togglePause() {
    if (!running()) return false;
    module._web_show_toggle_pause();
    notify();
    return true;
  }

  return {
    seekBy: seekBy,
    seekTo: seekTo,
    jumpPart: jumpPart,
    jumpToPart: jumpToPart,
    togglePause: togglePause,
    paused: paused,
    timeMs: timeMs,
    lengthMs: lengthMs,
    parts: parts,
    partIndex: partIndex,
    // callback({part, timeMs, paused}) when the part or the pause changes, after a seek or a
    // jump, and once a second of the show's time while it plays.
    onChange: function (callback) { listeners.push(callback); },
    // The page's side (page.js): the program once its show runs, and each refresh of the display.
    attach: function (program) { module = program; },
    refresh: refresh,
  };
})();
