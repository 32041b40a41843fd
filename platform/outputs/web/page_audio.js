// The page's sound output (the show's side is platform/machine/sound_device_web.cpp): a Web
// Audio context at the music's rate, made at the viewer's first gesture, that plays the stream
// of mixed music through an AudioWorklet where the browser has one (a ScriptProcessorNode where
// it has not). The page hands the output blocks of the stream ahead of what is heard, takes
// from the output when each stretch of the stream begins and stops playing, and so tells the
// show which frame of the stream is heard now. The music never waits for the page: blocks that
// come too late are passed over, and where the output's clock falls behind the page's (a busy
// machine), the show's clock keeps to it. An output that does not play (no sound device,
// a browser that refuses, a context that stays suspended or stops) leaves the stream to the
// page's clock, silent, and the page says so; it comes back when the output plays again.
'use strict';

var pageAudio = (function () {
  const rate = 44100;
  const blockFrames = 1024;          // one block handed over: 23 ms, eight of Web Audio's quanta
  const aheadFrames = 32768;         // handed over ahead of what is heard: 743 ms, for a busy page
  const scriptFrames = 4096;         // the script processor's buffer, where there is no worklet
  const startMs = 1500;              // the most the music's start waits for a context to run...
  const openMs = 4000;               // ...and for a running one to move (its device opens)
  const stallMs = 3000;              // an output that does not move for this long does not play
  const noticeMs = 5000;
  const stallSaidMs = 50;            // the output's clock said on the console when it moves this much
  // What the output's clock is taken to say within this of what is followed is its jitter, left
  // out: the worklet's reports are exact, the script processor's as coarse as its buffer.
  const workletBandMs = 20;
  const scriptBandMs = scriptFrames / rate * 1000;
  // ?audio=script: the script processor even where there is a worklet (to try it).
  const scriptAsked = new URLSearchParams(location.search).get('audio') === 'script';


  let module = null;
  let say = function () {};          // a line for the console (the tests read it)
  let notice = function () {};       // a few words on the page for a while
  let context = null;
  let gain = null;
  let node = null;                   // the worklet's node or the script processor
  let renderer = null;               // the script processor's renderer (the worklet has its own)
  let worklet = false;
  let gestured = false;
  let gestureAt = 0;
  let wanted = false;                // the show plays music: between play and stop
  let playAt = 0;
  let paused = false;
  let suspended = false;             // by the page, while it is hidden
  let resumedAt = 0;
  let state = 'idle';                // starting, audible, silent, recovering
  let firstHanded = 0;               // the stream's first frame handed since the music (re)started
  let handedEnd = 0;                 // the stream's frame after the last one handed to the output
  const points = [];                 // {frame, time, playing} from the output, oldest first
  let lastHeard = 0;
  let lastContextTime = -1;
  let movedAt = 0;                   // when the output's time last moved on
  let timer = 0;
  let gainValue = 1;
  let underruns = 0;                 // times the output played all it had and wanted more...
  let starvedMs = 0;                 // ...and for how long in all
  let starvedAt = -1;                // the output's time the last of them began, -1: not now
  let seconds = function () { return 0; };  // the page's time since the show started
  let behindLastSaid = 0;
  // How far the output's clock fell behind the page's while the music was heard, not paused (the
  // show keeps to it, clock_web.h): until the output last began to play, and since then.
  let behindBefore = 0;
  let behindFollowed = 0;            // what the show keeps to: what is said, less the jitter
  let followedSince = -1;            // when the output last began to play; -1: not followed now
  let followedFrom = 0;              // the frame heard then...
  let followedTo = 0;                // ...and the latest heard since

  function supported() { return !!(window.AudioContext || window.webkitAudioContext); }

  // The context, at the viewer's first gesture (browsers start sound only after one).
  function makeContext() {
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    try {
      context = new AudioContextType({ sampleRate: rate });
    } catch (error) {
      say('audio: no context at ' + rate + ' Hz: ' + error);
      return;
    }
    if (context.sampleRate !== rate) {
      say('audio: the context runs at ' + context.sampleRate + ' Hz, not ' + rate);
      context.close();
      context = null;
      return;
    }
    sayWithoutDevice();
    gain = context.createGain();
    gain.gain.value = gainValue;
    gain.connect(context.destination);
    const resumed = context.resume();
    if (resumed && resumed.catch) resumed.catch(function () {});
    if (context.audioWorklet && typeof AudioWorkletNode !== 'undefined' && !scriptAsked) {
      // A data: address, not a Blob's: a page opened from disk has an opaque origin, and
      // Chromium then refuses the Blob's address as a worklet module (a cross-origin load).
      const url = 'data:text/javascript;charset=utf-8,' + encodeURIComponent(pageAudioWorkletSource);
      context.audioWorklet.addModule(url).then(function () {
        node = new AudioWorkletNode(context, 'quobind-output', { numberOfInputs: 0, outputChannelCount: [2] });
        node.port.onmessage = function (e) { heardOf(e.data.frame, e.data.time, e.data.playing, e.data.starved); };
        if (paused) node.port.postMessage({ paused: true });
        node.connect(gain);
        worklet = true;
        say('audio: an AudioWorklet plays the music');
        pump();
      }).catch(function (error) {
        say('audio: no AudioWorklet (' + error + '): a ScriptProcessorNode plays the music');
        useScriptProcessor();
      });
    } else {
      say('audio: ' + (scriptAsked ? 'as asked' : 'no AudioWorklet in this browser') + ': a ScriptProcessorNode plays the music');
      useScriptProcessor();
    }
  }

  // Chromium with no sound device plays to nobody: its context runs and its clock moves as if
  // it played, so only the list of devices tells. Where a context can choose its output
  // (setSinkId), the browser lists every output there is, even to a page without permissions;
  // none listed means none there. The show keeps to that clock as to any other.
  function sayWithoutDevice() {
    const devices = navigator.mediaDevices;
    if (typeof context.setSinkId !== 'function' || !devices || !devices.enumerateDevices) return;
    devices.enumerateDevices().then(function (list) {
      if (list.some(function (d) { return d.kind === 'audiooutput'; })) return;
      say('audio: the browser has no audio output device: the music plays to nobody');
      notice('no sound: the browser finds no sound device; the show goes on silent', noticeMs);
    }).catch(function () {});
  }

  function useScriptProcessor() {
    renderer = makeRenderer(rate, heardOf);
    if (paused) renderer.setPaused(true);
    node = context.createScriptProcessor(scriptFrames, 0, 2);
    node.onaudioprocess = function (e) {
      const out = e.outputBuffer;
      pump();
      renderer.render(out.getChannelData(0), out.getChannelData(1), e.playbackTime);
    };
    node.connect(gain);
    pump();
  }

  function heardOf(frame, time, playing, starved) {
    if (starved && state === 'audible' && !paused) {
      ++underruns;
      starvedAt = time;
    } else if (starvedAt >= 0) {
      starvedMs += (time - starvedAt) * 1000;
      starvedAt = -1;
    }
    points.push({ frame: frame, time: time, playing: playing });
    if (points.length > 64) points.shift();
    pump();
  }

  function send(message, transfer) {
    if (worklet) node.port.postMessage(message, transfer || []);
    else if (renderer && message.block) renderer.push(message.block);
    else if (renderer && message.flush) renderer.flush();
    else if (renderer && message.paused !== undefined) renderer.setPaused(message.paused, message.at);
  }

  // The output's time of what the loudspeakers play now.
  function outputTime() {
    if (context.getOutputTimestamp) {
      const stamp = context.getOutputTimestamp();
      if (stamp.performanceTime > 0 && stamp.contextTime > 0) {
        const now = stamp.contextTime + Math.max(0, performance.now() - stamp.performanceTime) / 1000;
        return Math.min(now, context.currentTime);
      }
    }
    return context.currentTime - (context.outputLatency || context.baseLatency || 0);
  }

  // The stream's frame heard now, from the output's last word before now; -1 before its first.
  function heardFrame() {
    if (!context) return -1;
    const now = outputTime();
    for (let i = points.length - 1; i >= 0; --i) {
      const p = points[i];
      if (p.time > now) continue;
      if (!p.playing) return p.frame;
      return p.frame + Math.max(0, now - p.time) * rate;
    }
    return -1;
  }

  // Whether the output plays: its context runs and its time has moved on lately.
  function outputMoves(now) {
    if (!context || context.state !== 'running') return false;
    if (context.currentTime !== lastContextTime) {
      lastContextTime = context.currentTime;
      movedAt = now;
    }
    return movedAt > 0 && now - movedAt < stallMs;
  }

  // What the output has ahead: for the worklet, ahead of what is heard (before anything is, of
  // the first frame handed); the script processor takes its buffers long before they are heard,
  // so ahead of what it has taken, and a buffer more.
  function ahead() {
    if (renderer) return renderer.queued() - scriptFrames;
    return handedEnd - Math.max(heardFrame(), firstHanded);
  }

  // Hands the output blocks of the stream until it has enough ahead of what is heard.
  function pump() {
    if (!wanted || paused || !node || state === 'silent') return;
    // What the output passed while it had nothing is not handed over to be dropped: skipped.
    const passed = renderer ? 0 : Math.floor(heardFrame()) - handedEnd;
    if (passed > 0 && state !== 'starting') {
      module._web_audio_skip(passed);
      handedEnd += passed;
    }
    while (ahead() < aheadFrames) {
      const first = module._web_audio_handed();
      const samples = new Int16Array(module.HEAP16.buffer, module._web_audio_mix(blockFrames), blockFrames * 2);
      const left = new Float32Array(blockFrames);
      const right = new Float32Array(blockFrames);
      for (let i = 0; i < blockFrames; ++i) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
      }
      handedEnd = first + blockFrames;
      send({ block: { first: first, left: left, right: right } }, [left.buffer, right.buffer]);
    }
  }

  function behindSaid() {
    if (followedSince < 0) return behindBefore;
    followedTo = Math.max(followedTo, heardFrame());
    return behindBefore + performance.now() - followedSince - (followedTo - followedFrom) / rate * 1000;
  }

  function behindMs() {
    const behind = behindSaid();
    const band = renderer ? scriptBandMs : workletBandMs;
    if (behind > behindFollowed + band) behindFollowed = behind - band;
    else if (behind < behindFollowed - band) behindFollowed = behind + band;
    return behindFollowed;
  }

  // The output's clock is followed while it plays the music, from the frame it plays then.
  function follow() {
    const on = wanted && state === 'audible' && !paused && !suspended;
    if (on === (followedSince >= 0)) return;
    if (on) {
      followedSince = performance.now();
      followedFrom = followedTo = heardFrame();
    } else {
      behindBefore = behindSaid();
      followedSince = -1;
    }
  }

  // A stall of the output's clock, said on the console as the show keeps to it.
  function sayBehind() {
    const behind = behindMs();
    if (Math.abs(behind - behindLastSaid) < stallSaidMs) return;
    behindLastSaid = behind;
    say('audio: at ' + seconds().toFixed(3) + ' s the output\'s clock is ' + Math.round(behind) +
      ' ms behind the page\'s: the show keeps to it');
  }

  function goSilent(why) {
    state = 'silent';
    follow();
    send({ flush: true });
    points.length = 0;
    say('audio: silent, paced by the page\'s clock: ' + why);
    notice('no sound: ' + why + '; the show goes on silent', noticeMs);
  }

  // Starts the stream again from where the page's clock has brought it.
  function recover() {
    state = 'recovering';
    firstHanded = handedEnd = module._web_audio_handed();
    say('audio: the output plays again');
    pump();
  }

  // The music's start: heard since a moment ago, or not at all.
  function began(audible) {
    const ago = audible ? Math.max(0, heardFrame() - firstHanded) / rate * 1000 : 0;
    module._web_audio_began(audible ? 1 : 0, ago);
    follow();
    say('audio: the show went on ' + Math.max(0, Math.round(performance.now() - ago - playAt)) + ' ms after it started the music');
  }

  // Every few milliseconds while the music plays: whether the output plays, and more blocks.
  function tick() {
    if (!wanted) return;
    const now = performance.now();
    sayBehind();
    const moves = outputMoves(now);
    const waiting = paused || suspended || now - resumedAt < stallMs;
    if (state === 'starting') {
      const limit = context && context.state === 'running' ? openMs : startMs;
      if (moves && movedAt > playAt && heardFrame() > firstHanded) {
        state = 'audible';
        began(true);
      } else if (gestured && !suspended && now - Math.max(playAt, gestureAt, resumedAt) > limit) {
        goSilent(!context ? 'this browser gives the page no audio output'
          : context.state !== 'running' ? 'the browser\'s audio output does not start (' + context.state + ')'
            : 'the audio output does not play');
        began(false);
      }
    } else if (state === 'audible' || state === 'recovering') {
      if (!moves && !waiting) goSilent('the browser\'s audio output stopped');
      else if (state === 'recovering' && heardFrame() > firstHanded) {
        state = 'audible';
        follow();
      }
    } else if (state === 'silent' && moves && node && !paused && module._web_audio_caught_up()) {
      recover();
    }
    pump();
  }

  return {
    // The page's program and how it speaks: a console line and a notice on the page.
    attach: function (program, sayLine, showNotice, pageSeconds) {
      module = program;
      say = sayLine;
      notice = showNotice;
      seconds = pageSeconds;
    },
    // The viewer's first gesture.
    start: function () {
      if (gestured) return;
      gestured = true;
      gestureAt = performance.now();
      if (supported()) makeContext();
    },
    // The page is hidden, or shown again: the context stands still meanwhile.
    setRunning: function (running) {
      suspended = !running;
      follow();
      if (!context) return;
      if (running) {
        resumedAt = performance.now();
        const resumed = context.resume();
        if (resumed && resumed.catch) resumed.catch(function () {});
      } else {
        const done = context.suspend();
        if (done && done.catch) done.catch(function () {});
      }
    },
    // The show's side (sound_device_web.cpp).
    open: function () {
      if (!supported()) {
        say('audio: this browser has no Web Audio');
        notice('no sound: this browser has no Web Audio', noticeMs);
        return false;
      }
      return true;
    },
    play: function () {
      wanted = true;
      playAt = performance.now();
      state = 'starting';
      points.length = 0;
      firstHanded = handedEnd = module._web_audio_handed();
      lastHeard = handedEnd;
      // The first blocks come at the next tick: the show holds the mixer while it starts it.
      if (!timer) timer = setInterval(tick, 5);
    },
    stop: function () {
      if (wanted) {
        say('audio: the output ran out of music ' + underruns + ' times, for ' + Math.round(starvedMs) +
          ' ms in all; its clock fell ' + Math.round(behindMs()) + ' ms behind the page\'s');
      }
      wanted = false;
      follow();
      send({ flush: true });
      points.length = 0;
      clearInterval(timer);
      timer = 0;
    },
    // The show's sound closed: at its end, or for a seek or a jump, after which it opens again
    // at once. The context stays, for a context is made only at a gesture of the viewer's; the
    // sound opens again unpaused, as the show's device does.
    close: function () {
      wanted = false;
      follow();
      paused = false;
      send({ paused: false, at: -1 });
      send({ flush: true });
      points.length = 0;
      clearInterval(timer);
      timer = 0;
    },
    // Paused, at the stream's frame `at` the show heard then (the output goes back to it), or not.
    setPaused: function (pause, at) {
      paused = pause;
      if (pause && at >= 0) lastHeard = Math.min(lastHeard, at);
      follow();
      send({ paused: pause, at: pause ? at : -1 });
      if (!pause) resumedAt = performance.now();
    },
    setGain: function (value) {
      gainValue = value;
      if (gain && context) gain.gain.setTargetAtTime(value, context.currentTime, 0.0015);
    },
    // How far the output's clock has fallen behind the page's while it played the music, in ms,
    // its jitter left out.
    behind: behindMs,
    // The frame of the stream heard now; -1: the output does not play (the page's clock paces
    // the stream); -2: not yet known (the music's start, or the output plays again).
    heard: function () {
      if (state === 'silent') return -1;
      if (state !== 'audible') return -2;
      const heard = heardFrame();
      if (heard > lastHeard) lastHeard = heard;
      return lastHeard;
    },
  };
})();
