// The show's timeline as the page's own controls drive it (the keys, the media session, a
// control bar): pageShow seeks within the show, jumps between its parts, pauses it, and tells
// whoever listens (onChange) when the part, the pause or the time changed. Times are the
// show's, in milliseconds from the program's start, as the capture tool counts them. The
// address follows the show (?from=PART at each part's start, ?at=M:SS where a seek landed), so
// that a copied link starts there, and the browser's media session (its keys, its notification)
// plays, pauses, seeks and steps through the parts.
'use strict';

var pageShow = (function () {
  let module = null;       // the program, once its show runs (attach)
  let timeline = null;     // {parts: [{name, plainName, startMs}], lengthMs}, read from it once
  const listeners = [];
  let last = { part: -1, paused: false, second: -1 };
  let seeking = false;     // a seek was asked for: where it lands, the address says ?at=
  let soughtMs = -1;       // the time the last seek asked for

  let ended = false;       // the show ended: nothing more to seek, jump or pause

  function running() { return module !== null; }
  function controllable() { return running() && !ended; }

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

  function minutes(ms) {
    const s = Math.floor(Math.max(0, ms) / 1000);
    return Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  }

  // The address names where the show is, the viewer's other parameters kept as they were.
  function followAddress(at) {
    const query = new URLSearchParams(location.search);
    query.delete('from');
    query.delete('at');
    const part = partIndex();
    if (at) query.set('at', minutes(timeMs()));
    else if (part > 0) query.set('from', parts()[part].name);
    const search = query.toString().replace(/=(&|$)/g, '$1').replace(/%3A/g, ':');  // ?loop, not ?loop=; 1:05
    const address = location.pathname + (search ? '?' + search : '') + location.hash;
    if (address !== location.pathname + location.search + location.hash) history.replaceState(history.state, '', address);
  }

  const media = navigator.mediaSession || null;

  function followMedia(state) {
    if (!media) return;
    const part = parts()[state.part];
    if (window.MediaMetadata && part && (!media.metadata || media.metadata.title !== part.plainName))
      media.metadata = new MediaMetadata({ title: part.plainName, artist: 'QUOBIND', album: 'QUOBIND' });
    media.playbackState = state.paused ? 'paused' : 'playing';
    const length = lengthMs();
    if (media.setPositionState && length > 0) {
      try {
        media.setPositionState({ duration: length / 1000, playbackRate: 1,
                                 position: Math.min(Math.max(0, state.timeMs), length) / 1000 });
      } catch (error) {
        // a browser that refuses the position: the rest stands
      }
    }
  }

  function notify() {
    const state = { part: partIndex(), timeMs: timeMs(), paused: paused() };
    last = { part: state.part, paused: state.paused, second: Math.floor(state.timeMs / 1000) };
    followMedia(state);
    for (const listener of listeners.slice()) {
      try {
        listener(state);
      } catch (error) {
        console.error(error);
      }
    }
  }

  // At each refresh of the display (page.js): a new part, the pause, or a second gone by.
  function refresh() {
    if (!running()) return;
    const part = partIndex();
    if (part !== last.part && last.part >= 0) followAddress(false);
    if (part !== last.part || paused() !== last.paused || Math.floor(timeMs() / 1000) !== last.second) notify();
  }

  // The show goes on with the page after a run-up (its start, a seek, a jump, the loop).
  function began() {
    if (!running()) return;
    followAddress(seeking);
    seeking = false;
    notify();
  }

  // Each is done at the show's next touch point; false where it cannot be now (the show not
  // running, a seek's run-up under way, no such part).
  function seekBy(ms) { return controllable() && module._web_show_seek_by(ms) === 1; }
  function seekTo(ms) { return seekBy(Math.max(0, Math.min(ms, lengthMs())) - timeMs()); }
  function jumpPart(delta) { return controllable() && module._web_show_jump_by(delta) === 1; }
  function jumpToPart(index) {
    return partIndex() >= 0 && index >= 0 && index < parts().length && jumpPart(index - partIndex());
  }
  function togglePause() {
    if (!controllable()) return false;
    module._web_show_toggle_pause();
    notify();
    return true;
  }

  function handleMedia() {
    const handlers = {
      play: function () { if (paused()) togglePause(); },
      pause: function () { if (!paused()) togglePause(); },
      seekbackward: function (d) { seekBy(-(d && d.seekOffset ? d.seekOffset * 1000 : 10000)); },
      seekforward: function (d) { seekBy(d && d.seekOffset ? d.seekOffset * 1000 : 10000); },
      seekto: function (d) { if (d && d.seekTime >= 0) seekTo(d.seekTime * 1000); },
      previoustrack: function () { jumpPart(-1); },
      nexttrack: function () { jumpPart(1); },
    };
    for (const action of Object.keys(handlers)) {
      try {
        media.setActionHandler(action, handlers[action]);
      } catch (error) {
        // an action this browser does not know
      }
    }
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
    // The timeline bar over the picture for two seconds, as the window shows it when the
    // pointer moves.
    showBar: function () { if (running()) module._web_show_timeline_bar(); },
    // callback({part, timeMs, paused}) when the part or the pause changes, after a seek or a
    // jump, and once a second of the show's time while it plays.
    onChange: function (callback) { listeners.push(callback); },
    // The page's side (page.js, web_show.cpp): the program once its show runs, each refresh of
    // the display, a seek asked for, and the show going on after a run-up.
    attach: function (program) {
      module = program;
      if (media) handleMedia();
    },
    refresh: refresh,
    sought: function (ms) {
      seeking = true;
      soughtMs = ms;
    },
    // The time the last seek went to (-1: none yet), to the millisecond.
    soughtMs: function () { return soughtMs; },
    began: began,
    finished: function () { ended = true; },
  };
})();
