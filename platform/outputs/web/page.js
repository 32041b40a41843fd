// The page around the show (web.cpp): the canvas that stands for the monitor, the
// start overlay, the keys, fullscreen, the hidden tab, the text screen after the show, and
// the test modes that the browser tests drive: ?test=frames runs the show in virtual time;
// ?test=play plays it at once (start=gesture: at the viewer's first gesture), and at the
// seconds given takes a picture of the canvas and a screenshot (shot=S), hides the page for a
// while (hide=S:D), holds Escape down (esc=S), reports at the end of the show or at stop=S,
// and with cadence=S sends what each display refresh showed until then; run=NAME names the
// run its results are posted for. ?motion=blend mixes frames between refreshes, ?crt draws the
// CRT look (?motion=exact and ?crt=off the other way: the address wins over what the page
// kept); ?from=PART starts the show at a part. Its keys' codes are page_keys.js's, its sound
// page_audio.js's.
'use strict';

var Module = (function () {
  const query = new URLSearchParams(location.search);
  const test = query.get('test');            // 'frames': virtual time; 'play': real time at once
  const vga = query.has('vga');              // the show as demo-vga runs it
  const shotAt = Number(query.get('shot') || 0);
  const hideAt = (query.get('hide') || '-1:0').split(':').map(Number);
  const escapeAt = Number(query.get('esc') || -1);
  const stopAt = Number(query.get('stop') || 20);
  const run = query.get('run');
  const startAtOnce = test === 'play' && query.get('start') !== 'gesture';
  const cadenceUntil = Number(query.get('cadence') || 0);

  const screen = document.getElementById('screen');
  const display = document.getElementById('display');
  const overlay = document.getElementById('overlay');
  const text = document.getElementById('text');
  const notice = document.getElementById('notice');
  const displayContext = display.getContext('2d', { alpha: false });
  const source = document.createElement('canvas');   // the mode's own size, one pixel a pixel
  const sourceContext = source.getContext('2d');
  const sharp = document.createElement('canvas');    // enlarged by whole multiples, nearest
  const sharpContext = sharp.getContext('2d');

  let module = null;
  let ready = false;
  let started = false;
  let startTime = 0;
  let textMode = false;
  let ended = false;
  const printed = [];
  const errors = [];

  // The picture the show chose for the display's next refresh (web_picture.cpp): a frame, with
  // the one before it mixed in by olderWeight / 256.
  // With `crt` the picture is the CRT look at its size on the canvas, drawn there as it is.
  const frame = { heap: null, ptr: 0, w: 0, h: 0, border: 0, number: -1, olderWeight: 0, hash: null, fresh: false,
                  crt: false };
  const drawn = { number: -1, position: -1, hash: null, picture: null, frameRect: null };

  function seconds() { return started ? (performance.now() - startTime) / 1000 : 0; }

  // The program is inlined as its WebAssembly compressed with gzip, in base64.
  function unpackProgram() {
    const bytes = atob('@PROGRAM_WASM@');
    const packed = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) packed[i] = bytes.charCodeAt(i);
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  function instantiateProgram(imports, receive) {
    unpackProgram().then(function (program) {
      return WebAssembly.instantiate(program, imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (error) {
      overlay.textContent = 'This browser cannot run the show: ' + error;
      noteError(error);
    });
    return {};
  }

  // Crisp scaling: nearest neighbour up to whole multiples, then smooth to the 4:3 picture.
  // The canvas covers the picture and its border ring only, at the device's pixels; the page
  // around it is black. A new frame is drawn at the display's next refresh, and the last one
  // again when the page changes size.
  const area = { w: 0, h: 0 };
  // The page's size in the device's pixels, which the picture and its ring are fitted into.
  function areaWidth() { return Math.max(1, Math.round(screen.clientWidth * devicePixelRatio)); }
  function areaHeight() { return Math.max(1, Math.round(screen.clientHeight * devicePixelRatio)); }

  function draw() {
    if (textMode || !frame.heap || frame.heap.byteLength === 0) return;  // memory grew: the next frame comes
    const width = areaWidth();
    const height = areaHeight();
    if (!frame.fresh && area.w === width && area.h === height &&
        !pageStatus.changed(module, display.width, display.height)) return;
    frame.fresh = false;
    const rects = new Int32Array(frame.heap.buffer, module._web_fit_screen(width, height), 8);
    const outline = Array.from(rects.subarray(4, 8));
    const picture = [rects[0] - outline[0], rects[1] - outline[1], rects[2], rects[3]];
    if (area.w !== width || area.h !== height) {
      area.w = width;
      area.h = height;
      placeCanvas(outline);
    }
    const pixels = new Uint8ClampedArray(frame.heap.buffer, frame.ptr, frame.w * frame.h * 4);
    if (frame.crt && (frame.w !== picture[2] || frame.h !== picture[3])) return;  // for another size: the next comes
    if (frame.crt) drawCrt(pixels, picture);
    else drawScaled(pixels, picture);
    pageStatus.draw(module, frame.heap, displayContext, display.width, display.height);
    drawn.number = frame.number;
    drawn.position = frame.number - frame.olderWeight / 256;
    drawn.hash = frame.hash;
    drawn.picture = picture;
    drawn.frameRect = [0, 0, display.width, display.height];
  }

  function fillBorder() {
    const b = frame.border;
    displayContext.fillStyle = 'rgb(' + (b & 255) + ',' + (b >> 8 & 255) + ',' + (b >> 16 & 255) + ')';
    displayContext.fillRect(0, 0, display.width, display.height);
  }

  // The CRT look, drawn by the show at the picture's size: put on the canvas as it is.
  function drawCrt(pixels, picture) {
    fillBorder();
    displayContext.putImageData(new ImageData(pixels, frame.w, frame.h), picture[0], picture[1]);
  }

  function drawScaled(pixels, picture) {
    if (source.width !== frame.w || source.height !== frame.h) {
      source.width = frame.w;
      source.height = frame.h;
    }
    sourceContext.putImageData(new ImageData(pixels, frame.w, frame.h), 0, 0);
    const sw = frame.w * Math.max(1, Math.floor(picture[2] / frame.w));
    const sh = frame.h * Math.max(1, Math.floor(picture[3] / frame.h));
    if (sharp.width !== sw || sharp.height !== sh) {
      sharp.width = sw;
      sharp.height = sh;
    }
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, 0, sw, sh);
    fillBorder();
    displayContext.imageSmoothingEnabled = true;
    displayContext.imageSmoothingQuality = 'low';  // bilinear
    displayContext.drawImage(sharp, picture[0], picture[1], picture[2], picture[3]);
  }

  // The canvas over the picture and its ring (`outline`, in device pixels of the page).
  function placeCanvas(outline) {
    display.width = Math.max(1, outline[2]);
    display.height = Math.max(1, outline[3]);
    const style = display.style;
    style.left = outline[0] / devicePixelRatio + 'px';
    style.top = outline[1] / devicePixelRatio + 'px';
    style.width = outline[2] / devicePixelRatio + 'px';
    style.height = outline[3] / devicePixelRatio + 'px';
  }

  // Each refresh of the display: the show chooses its picture by the refresh's time stamp.
  function refresh(stamp) {
    if (!textMode) module._web_refresh(stamp, areaWidth(), areaHeight());
    draw();
    if (test === 'play') playTestStep(stamp);
    requestAnimationFrame(refresh);
  }


  const held = new Set();       // keys down as the show saw them
  const swallowed = new Set();  // keys the page took, whose release the show must not see


  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (screen.requestFullscreen) {
      // F11 or a double click leave fullscreen again. Escape stays the show's key where the
      // browser lets the page keep it in fullscreen (Chromium); Firefox leaves fullscreen on it.
      screen.requestFullscreen().then(function () {
        if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(function () {});
      }).catch(function () {});
    }
  }

  // C and B turn the CRT look and blended motion on and off, as in the window.
  function isPictureKey(e) {
    return (e.code === 'KeyC' || e.code === 'KeyB') && !e.ctrlKey && !e.metaKey && !e.altKey;
  }

  function togglePicture(code) {
    if (code === 'KeyC') {
      const on = module._web_toggle_crt() === 1;
      if (!test) pageSettings.keepPicture('crt', on);
    } else {
      const on = module._web_toggle_motion() === 1;
      if (!test) pageSettings.keepPicture('motion', on ? 'blend' : 'exact');
    }
  }

  function onKeyDown(e) {
    if (ended) {
      if (!e.repeat && !test) location.reload();
      return;
    }
    if (!ready) return;
    if (!started) {
      swallowed.add(e.code);
      e.preventDefault();
      start();
      return;
    }
    if (isPictureKey(e)) {
      e.preventDefault();
      swallowed.add(e.code);
      if (!e.repeat) togglePicture(e.code);
      return;
    }
    if (pageKeys.isFullscreenKey(e) || e.code === 'F12') {
      e.preventDefault();
      swallowed.add(e.code);
      if (e.repeat) return;
      if (e.code === 'F12') module._web_screenshot(e.shiftKey ? 1 : 0, area.w, area.h);
      else toggleFullscreen();
      return;
    }
    const code = pageKeys.scancodes[e.code];
    if (module._web_port_key(pageKeys.sdlKeycode(e), pageKeys.sdlModifiers(e), e.repeat ? 1 : 0)) {
      e.preventDefault();
      swallowed.add(e.code);
      return;
    }
    if (!code) return;
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    held.add(e.code);
    module._web_key(code, 1);
  }

  function onKeyUp(e) {
    if (swallowed.delete(e.code)) return;
    const code = pageKeys.scancodes[e.code];
    if (!code || !held.delete(e.code)) return;
    module._web_key(code, 0);
  }

  // Releases that happen while the page has no focus never come: let the show see them now.
  function releaseAll() {
    for (const key of held) module._web_key(pageKeys.scancodes[key], 0);
    held.clear();
    swallowed.clear();
  }

  // A hidden page pauses the show and its sound together (platform/outputs/web/web.cpp).
  function setHidden(hidden) {
    if (started && !ended) module._web_set_hidden(hidden ? 1 : 0);
  }

  function onVisibility() { setHidden(document.hidden); }

  // The first gesture: sound may start now, and the show starts from its first frame.
  function start() {
    if (started || !ready) return;
    started = true;
    overlay.hidden = true;
    pageAudio.start();
    startTime = performance.now();
    module._web_start();
    if (document.hidden) onVisibility();
  }

  // A few words over the picture for a while (what the page could not do, say).
  let noticeTimer = 0;
  function showNotice(words, ms) {
    console.log('quobind: notice: ' + words);
    notice.textContent = words;
    notice.hidden = false;
    notice.classList.remove('fading');
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () {
      notice.classList.add('fading');
      noticeTimer = setTimeout(function () { notice.hidden = true; }, 1000);
    }, ms);
  }

  function print(line) {
    console.log(line);
    printed.push(line);
    if (textMode) text.textContent += line + '\n';
  }

  function send(kind, body) {
    if (!location.protocol.startsWith('http')) return;
    fetch('/results/' + (run ? run + '/' : '') + kind, { method: 'POST', body: typeof body === 'string' ? body : JSON.stringify(body) });
  }

  // The play test's steps, each once, at the display's refresh.
  const done = new Set();
  const cadence = { refreshes: [], log: [] };  // what each refresh showed, and the show's log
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
      if (!ended) module._web_report();
      send('play', { errors: errors, report: lastReport, text: text.hidden ? '' : text.textContent });
    });
  }

  function playTestStep(stamp) {
    if (!started) return;
    const now = seconds();
    if (cadenceUntil > 0 && !done.has('cadence')) {
      cadence.refreshes.push([stamp, drawn.position]);
      once('cadence', now >= cadenceUntil || ended, function () { send('cadence', cadence); });
    }
    once('shot', now >= shotAt && drawn.number >= 0 && !ended, function () {
      send('shot', { seconds: now, frame: drawn.number, hash: drawn.hash, picture: drawn.picture,
                     frameRect: drawn.frameRect, png: display.toDataURL('image/png') });
      pressKey('keydown', 'F12', true);  // the frame itself
      pressKey('keyup', 'F12', true);
      pressKey('keydown', 'F12');  // the screen as the page shows it
      pressKey('keyup', 'F12');
    });
    // Half a second after the screenshots, their line of the status overlay over the canvas.
    once('overlay', done.has('shot') && now >= shotAt + 0.5 && drawn.number >= 0 && !ended, function () {
      send('overlay', { seconds: now, frame: drawn.number, hash: drawn.hash, picture: drawn.picture,
                        png: display.toDataURL('image/png') });
    });
    once('hide', hideAt[0] >= 0 && now >= hideAt[0], function () { setHidden(true); });
    once('show', hideAt[0] >= 0 && now >= hideAt[0] + hideAt[1], function () { setHidden(false); });
    once('escape', escapeAt >= 0 && now >= escapeAt, function () { pressKey('keydown', 'Escape'); });
    if (ended || now >= stopAt) reportPlay();
  }

  // The frames test: the show in virtual time; the music as heard goes to the test as it is,
  // 16-bit stereo samples, the rest after it.
  function runTest() {
    const began = performance.now();
    const music = [];
    module.page.hear = function (samples) { music.push(samples); };
    module.page.testResults = function (hashes, log) {
      const seconds = (performance.now() - began) / 1000;
      console.log('quobind: the whole show in virtual time took ' + seconds.toFixed(2) + ' s in this browser');
      if (!location.protocol.startsWith('http')) return;
      fetch('/results/' + (run ? run + '/' : '') + 'music', { method: 'POST', body: new Blob(music) }).then(function () {
        send('frames', { hashes: hashes, log: log, stdout: printed.join('\n') + '\n', seconds: seconds,
                         errors: errors });
      });
    };
    module.callMain(vga ? ['--test', '--no-title'] : ['--test']);
  }

  function noteError(message) {
    errors.push(String(message));
  }

  window.addEventListener('error', function (e) { noteError(e.message); });
  window.addEventListener('unhandledrejection', function (e) { noteError(e.reason); });
  const consoleError = console.error.bind(console);
  console.error = function () {
    noteError(Array.from(arguments).join(' '));
    consoleError.apply(console, arguments);
  };

  module = {
    noInitialRun: true,
    instantiateWasm: instantiateProgram,
    print: print,
    printErr: function (line) { console.warn(line); },
    page: {
      showFrame: function (heap, ptr, w, h, border, number, olderWeight, hash, crt) {
        frame.heap = heap; frame.ptr = ptr; frame.w = w; frame.h = h; frame.border = border;
        frame.number = number; frame.olderWeight = olderWeight; frame.hash = hash; frame.crt = !!crt;
        frame.fresh = true;
      },
      textMode: function () {
        textMode = true;
        text.hidden = false;
        display.hidden = true;
      },
      log: function (line) {
        if (cadenceUntil > 0) cadence.log.push(line);
        console.log('quobind ' + seconds().toFixed(3) + ' s: ' + line);
      },
      setAudioRunning: function (running) { pageAudio.setRunning(running); },
      // What the port's keys have made of the show: paused, muted, the volume just set.
      setState: function (state) {
        document.title = state ? 'QUOBIND (' + state + ')' : 'QUOBIND';
        pageTouch.setState(state);
      },
      report: function (line) {
        lastReport = line;
        console.log('quobind: ' + line);
      },
      finished: function (status) {
        ended = true;
        if (test) return;
        overlay.textContent = pageTouch.gesture() + ' to watch again';
        overlay.hidden = false;
        overlay.style.alignItems = 'flex-end';
      },
      testResults: function () {},
      savePicture: function (heap, name, ptr, w, h) {
        const canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        const pixels = new Uint8ClampedArray(heap.buffer, ptr, w * h * 4);
        canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
        if (test) {
          send('picture-' + name, { name: name, png: canvas.toDataURL('image/png') });
          return;
        }
        canvas.toBlob(function (blob) {
          const link = document.createElement('a');
          link.href = URL.createObjectURL(blob);
          link.download = name;
          link.click();
          setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
        }, 'image/png');
      },
      audio: pageAudio,
      // The volume or mute the viewer changed, to keep in the browser (not in the tests).
      keepSettings: function (volume, muted) { if (!test) pageSettings.keepSound(volume, muted); },
    },
    onRuntimeInitialized: function () {
      if (test === 'frames') {
        runTest();
        return;
      }
      const args = [];
      if (vga) args.push('--no-title');
      // The tests' play mode neither uses nor keeps the settings, to be the same in every run.
      const picture = pageSettings.picture(query, test !== 'play');
      if (picture.motion === 'blend') args.push('--motion', 'blend');
      if (picture.crt) args.push('--crt');
      if (query.get('from')) args.push('--from', query.get('from'));
      if (test === 'play') args.push('--hashes');
      else args.push.apply(args, pageSettings.soundOptions());
      module.callMain(args);
      ready = true;
      requestAnimationFrame(refresh);
      if (startAtOnce) {
        start();
        return;
      }
      overlay.textContent = pageTouch.gesture() + ' to start';
      screen.addEventListener('click', start);
    },
  };

  pageAudio.attach(module, function (line) { console.log('quobind: ' + line); }, showNotice);
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', function () { if (started) releaseAll(); });
  document.addEventListener('visibilitychange', onVisibility);
  screen.addEventListener('dblclick', function () { if (started && !pageTouch.lastWasTouch()) toggleFullscreen(); });
  // On a touch screen a tap brings up pause, sound and fullscreen: the port's P and M keys.
  pageTouch.attach(screen, document.getElementById('touch'), {
    running: function () { return started && !ended && !textMode; },
    pause: function () { module._web_port_key(0x70, 0, 0); },
    sound: function () { module._web_port_key(0x6d, 0, 0); },
    fullscreen: toggleFullscreen,
  });
  screen.addEventListener('click', function () { if (ended && !test) location.reload(); });
  return module;
})();
