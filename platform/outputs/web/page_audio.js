// The page's sound (page.js): the Web Audio context SDL plays the music through, made at the
// viewer's first gesture, and the times the show's music clock is read from (web.cpp's heard
// clock). `module` is the program's.
'use strict';

var pageAudio = (function () {
  function context(module) { return module.SDL2 && module.SDL2.audioContext; }

  // The first gesture: a context at the music's rate where the browser offers one.
  function start(module) {
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    let made;
    try {
      made = new AudioContextType({ sampleRate: 44100 });
    } catch (error) {
      made = new AudioContextType();
    }
    module.SDL2 = { audioContext: made };
    made.resume();
  }

  function setRunning(module, running) {
    const audio = context(module);
    if (!audio) return;
    if (running) audio.resume();
    else audio.suspend();
  }

  // When the block Web Audio asked for last begins to play, in the audio context's time.
  function playbackTime(module) {
    const audio = module.SDL2 && module.SDL2.audio;
    const node = audio && audio.scriptProcessorNode;
    const audioContext = context(module);
    if (!node || !audioContext) return -1;
    if (!node.quobindWatched) {
      const handler = node.onaudioprocess;
      node.onaudioprocess = function (e) {
        audio.playbackTime = e.playbackTime;
        handler(e);
      };
      node.quobindWatched = true;
      return audioContext.currentTime + node.bufferSize / audioContext.sampleRate;
    }
    return audio.playbackTime;
  }

  // The audio context's time of what the loudspeakers play now.
  function outputTime(module) {
    const audioContext = context(module);
    if (!audioContext) return 0;
    if (audioContext.getOutputTimestamp && audioContext.state === 'running') {
      const stamp = audioContext.getOutputTimestamp();
      if (stamp.performanceTime > 0) {
        const now = stamp.contextTime + Math.max(0, performance.now() - stamp.performanceTime) / 1000;
        return Math.min(now, audioContext.currentTime);
      }
    }
    return audioContext.currentTime - (audioContext.outputLatency || audioContext.baseLatency || 0);
  }

  return { start: start, setRunning: setRunning, playbackTime: playbackTime, outputTime: outputTime };
})();
