// The page's sound output's own player: the renderer that plays the stream's blocks in order,
// used in the audio thread by the AudioWorklet (its module's source, pageAudioWorkletSource)
// or on the page's thread by the script processor. page_audio.js drives it.

// Plays the blocks handed over, in order, in the worklet or in the script processor; silent
// while paused, after a ramp of 5 ms (so that nothing clicks), and going on from the frame the
// show paused at: what it played past that while the pause was on its way is played again.
// Once the stream plays, it keeps to the output's clock: where the blocks come late (a busy
// page) the output plays silence for them and drops what it passed, so that the music is
// never heard late. `report(frame, time,
// playing, starved)` hears of each block's start, of each start and stop of the stream, and of
// each stretch the output had nothing for (starved): the stream's frame that plays (or would
// play next) at the output's `time`.
function makeRenderer(sampleRate, report) {
  const queue = [];
  const played = [];  // the last blocks played whole, for a pause to go back into
  let offset = 0;
  let queued = 0;
  let next = -1;  // the stream's frame that plays next
  let gain = 1;
  let target = 1;
  let playing = false;
  let starving = false;
  let pausedAt = -1;  // the stream's frame the show paused at, -1: none
  const step = 1 / (sampleRate * 0.005);

  // Drops what of the queue's head the output has passed.
  function dropPassed() {
    while (queue.length > 0) {
      const block = queue[0];
      const behind = next - (block.first + offset);
      if (behind <= 0) return;
      const n = Math.min(behind, block.left.length - offset);
      offset += n;
      queued -= n;
      if (offset === block.left.length) {
        played.push(queue.shift());
        if (played.length > 16) played.shift();
        offset = 0;
      }
    }
  }

  // Goes back to the stream's frame `frame`, as far as the blocks played lately hold it.
  function goBack(frame) {
    while (next > frame) {
      if (offset === 0) {
        if (played.length === 0) return;
        const block = played.pop();
        queue.unshift(block);
        offset = block.left.length;
        next = block.first + offset;
        continue;
      }
      const back = Math.min(offset, next - frame);
      offset -= back;
      queued += back;
      next -= back;
    }
  }

  return {
    push: function (block) {
      queue.push(block);
      queued += block.left.length;
    },
    flush: function () {
      queue.length = played.length = 0;
      offset = queued = 0;
      playing = starving = false;
      next = -1;
    },
    setPaused: function (paused, at) {
      target = paused ? 0 : 1;
      pausedAt = paused && at >= 0 ? at : -1;
    },
    queued: function () { return queued; },
    render: function (left, right, time) {
      for (let i = 0; i < left.length; ++i) {
        if (gain !== target) gain = gain < target ? Math.min(target, gain + step) : Math.max(target, gain - step);
        left[i] = right[i] = 0;
        if (gain === 0 && target === 0) {
          if (pausedAt >= 0) {
            goBack(pausedAt);
            pausedAt = -1;
          }
          if (playing) report(next, time + i / sampleRate, playing = false, false);
          continue;
        }
        if (playing) dropPassed();
        if (queue.length === 0) {
          // Playing, the stream moves on silent; before its first block it waits.
          if (playing) {
            if (!starving) report(next, time + i / sampleRate, true, starving = true);
            ++next;
          }
          continue;
        }
        const block = queue[0];
        next = block.first + offset;
        if (!playing || starving || offset === 0) {
          starving = false;
          report(next, time + i / sampleRate, playing = true, false);
        }
        left[i] = block.left[offset] * gain;
        right[i] = block.right[offset] * gain;
        ++next;
        --queued;
        if (++offset === block.left.length) {
          played.push(queue.shift());
          if (played.length > 16) played.shift();
          offset = 0;
        }
      }
    },
  };
}

// The worklet's module: the renderer in the audio thread, fed and heard through its port.
function workletMain() {
  registerProcessor('quobind-output', class extends AudioWorkletProcessor {
    constructor() {
      super();
      const port = this.port;
      this.renderer = makeRenderer(sampleRate, function (frame, time, playing, starved) {
        port.postMessage({ frame: frame, time: time, playing: playing, starved: starved });
      });
      const renderer = this.renderer;
      port.onmessage = function (e) {
        const m = e.data;
        if (m.block) renderer.push(m.block);
        if (m.flush) renderer.flush();
        if (m.paused !== undefined) renderer.setPaused(m.paused, m.at);
      };
    }
    process(inputs, outputs) {
      const out = outputs[0];
      this.renderer.render(out[0], out[1], currentTime);
      return true;
    }
  });
}
var pageAudioWorkletSource = 'const makeRenderer = ' + makeRenderer.toString() + ';\n(' + workletMain.toString() + ')();\n';
