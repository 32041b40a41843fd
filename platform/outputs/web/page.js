// The page around the show (web.cpp): the canvas that stands for the monitor, the
// start overlay, the keys, fullscreen, the hidden tab, the text screen after the show, and
// the test modes that the browser tests drive: ?test=frames runs the show in virtual time;
// ?test=play plays it at once (start=gesture: at the viewer's first gesture), with the steps
// page_test.js takes. ?motion=blend mixes frames between refreshes, ?crt draws the CRT look
// (?motion=exact and ?crt=off the other way: the address wins over what the page kept), ?gentle
// softens the flashes (?gentle=off not; the start screen offers it where the browser prefers
// reduced motion);
// ?from=PART or ?at=M:SS (or seconds) starts the show at a part or a time, ?loop plays it again
// from its start when it ends; the address follows the show as it goes (page_show.js); what
// the address asks for and cannot be is left out, with a notice (page_address.js). Its keys'
// codes are page_keys.js's, its sound page_audio.js's, its picture on the canvas
// page_picture.js's, its control bar page_bar.js's.
'use strict';

var Module = (function () {
  const query = new URLSearchParams(location.search);
  const test = query.get('test');            // 'frames': virtual time; 'play': real time at once
  const vga = query.has('vga');              // the show as demo-vga runs it
  const startAtOnce = test === 'play' && query.get('start') !== 'gesture';

  const screen = document.getElementById('screen');
  const display = document.getElementById('display');
  const overlay = document.getElementById('overlay');
  const text = document.getElementById('text');
  const notice = document.getElementById('notice');
  const warning = document.getElementById('warning');
  const gentleOffer = document.getElementById('gentle-offer');
  let gentle = false;   // the gentle mode as the show has it now
  let crt = false;      // and the CRT look
  const addressNoticeMs = 10000;

  let module = null;
  let ready = false;
  let started = false;
  let startTime = 0;
  let textMode = false;
  let ended = false;
  const printed = [];
  const errors = [];

  // The start screen's warning offers the gentle mode where the browser prefers reduced motion
  // and it is not on; once on, it says so.
  function showGentleOffer() {
    const reduced = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    gentleOffer.hidden = !(reduced || gentle);
    gentleOffer.textContent = gentle ? 'gentle mode on: the flashes are softened (G turns it off)'
                                     : 'Your browser asks for reduced motion: press G or tap here for the gentle mode';
  }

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

  // Each refresh of the display: the show chooses its picture by the refresh's time stamp.
  function refresh(stamp) {
    if (!textMode) module._web_refresh(stamp, pagePicture.areaWidth(), pagePicture.areaHeight());
    if (!textMode) pagePicture.draw();
    if (test === 'play') pageTest.playStep(stamp);
    pageShow.refresh();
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

  function toggleGentle() {
    gentle = module._web_toggle_gentle() === 1;
    if (!test) pageSettings.keepPicture('gentle', gentle);
    showGentleOffer();
  }

  // C, B and G turn the CRT look, blended motion and the gentle mode on and off, as in the window.
  function togglePicture(name) {
    if (name === 'gentle') {
      toggleGentle();
    } else if (name === 'crt') {
      crt = module._web_toggle_crt() === 1;
      if (!test) pageSettings.keepPicture('crt', crt);
    } else {
      const on = module._web_toggle_motion() === 1;
      if (!test) pageSettings.keepPicture('motion', on ? 'blend' : 'exact');
    }
  }

  function onKeyDown(e) {
    if (pageBar.takesKey(e)) return;
    if (ended) {
      if (!e.repeat && !test) location.reload();
      return;
    }
    if (!ready) return;
    if (!started) {
      swallowed.add(e.code);
      e.preventDefault();
      // G on the start screen turns the gentle mode on (or off) before the show starts.
      if (e.code === 'KeyG' && !e.repeat) toggleGentle();
      else start();
      return;
    }
    const code = pageKeys.scancodes[e.code];
    const control = pageKeys.controlName(module._web_control_key(pageKeys.sdlKeycode(e), code || 0,
                                                                 pageKeys.sdlModifiers(e), e.repeat ? 1 : 0));
    if (control) {
      e.preventDefault();
      swallowed.add(e.code);
      if (!e.repeat) doControl(control, e);
      return;
    }
    if (!code) return;
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    held.add(e.code);
    module._web_key(code, 1);
  }

  // A control key (the port's one table, platform/keys/control_keys.cpp): the port's keys, the
  // seeks and the jumps the program has done already; the page's own are done here.
  function doControl(name, e) {
    if (name === 'crt' || name === 'motion' || name === 'gentle') togglePicture(name);
    else if (name === 'fullscreen') toggleFullscreen();
    else if (name === 'screenshot') module._web_screenshot(e.shiftKey ? 1 : 0, pagePicture.area.w, pagePicture.area.h);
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
    warning.hidden = true;
    pageAudio.start();
    startTime = performance.now();
    module._web_start();
    if (document.hidden) onVisibility();
  }

  // A few words over the picture for a while (what the page could not do, say); words that
  // come while others show join them, a line each, and stay as long as the last asks.
  let noticeTimer = 0;
  let noticeUntil = 0;
  function showNotice(words, ms) {
    console.log('quobind: notice: ' + words);
    const showing = !notice.hidden && !notice.classList.contains('fading');
    notice.textContent = showing ? notice.textContent + '\n' + words : words;
    notice.hidden = false;
    notice.classList.remove('fading');
    noticeUntil = Math.max(showing ? noticeUntil : 0, performance.now() + ms);
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () {
      notice.classList.add('fading');
      noticeTimer = setTimeout(function () { notice.hidden = true; }, 1000);
    }, noticeUntil - performance.now());
  }

  function print(line) {
    console.log(line);
    printed.push(line);
    if (textMode) text.textContent += line + '\n';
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
      showFrame: pagePicture.showFrame,
      textMode: function () {
        textMode = true;
        text.hidden = false;
        display.hidden = true;
      },
      log: function (line) {
        pageTest.keepLog(line);
        console.log('quobind ' + seconds().toFixed(3) + ' s: ' + line);
      },
      setAudioRunning: function (running) { pageAudio.setRunning(running); },
      // What the port's keys have made of the show: paused, muted, the volume just set.
      setState: function (state) {
        document.title = state ? 'QUOBIND (' + state + ')' : 'QUOBIND';
        pageBar.setState(state);
      },
      report: function (line) {
        pageTest.keepReport(line);
        console.log('quobind: ' + line);
      },
      finished: function (status) {
        ended = true;
        pageShow.finished();
        if (test) return;
        overlay.textContent = pageTouch.gesture() + ' to watch again';
        overlay.hidden = false;
        overlay.style.alignItems = 'flex-end';
      },
      testResults: function () {},
      began: function () { pageShow.began(); },
      sought: function (ms) { pageShow.sought(ms); },
      savePicture: function (heap, name, ptr, w, h) {
        const canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        const pixels = new Uint8ClampedArray(heap.buffer, ptr, w * h * 4);
        canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
        if (test) {
          pageTest.send('picture-' + name, { name: name, png: canvas.toDataURL('image/png') });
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
        pageTest.runFrames();
        return;
      }
      // What the address asks for and cannot be is left out, and the notice says so.
      pageAddress.check(query, pageAddress.readShow(module, vga), vga).forEach(function (words) {
        showNotice(words, addressNoticeMs);
      });
      const args = [];
      if (vga) args.push('--no-title');
      // The tests' play mode neither uses nor keeps the settings, to be the same in every run.
      const picture = pageSettings.picture(query, test !== 'play');
      if (picture.motion === 'blend') args.push('--motion', 'blend');
      crt = picture.crt;
      if (crt) args.push('--crt');
      gentle = picture.gentle;
      if (gentle) args.push('--gentle');
      if (query.get('from')) args.push('--from', query.get('from'));
      else if (query.get('at')) args.push('--at', query.get('at'));
      if (query.has('loop')) args.push('--loop');
      if (test === 'play') args.push('--hashes');
      else args.push.apply(args, pageSettings.soundOptions());
      module.page.startedWith = args;
      module.callMain(args);
      pageShow.attach(module);
      ready = true;
      requestAnimationFrame(refresh);
      if (startAtOnce) {
        start();
        return;
      }
      overlay.textContent = pageTouch.gesture() + ' to start';
      warning.hidden = false;
      showGentleOffer();
      screen.addEventListener('click', start);
    },
  };

  pagePicture.attach(module, screen, display);
  pageKeys.attach(module);
  pageTest.attach({
    module: module, vga: vga, drawn: pagePicture.drawn, snapshot: pagePicture.snapshot, display: display, text: text, printed: printed, errors: errors,
    started: function () { return started; },
    ended: function () { return ended; },
    seconds: seconds,
    setHidden: setHidden,
  });
  pageAudio.attach(module, function (line) { console.log('quobind: ' + line); }, showNotice, seconds);
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', function () { if (started) releaseAll(); });
  document.addEventListener('visibilitychange', onVisibility);
  screen.addEventListener('dblclick', function () { if (started && !pageTouch.lastWasTouch()) toggleFullscreen(); });
  // The control bar: a mouse move, a tap or Tab brings it up. Without the show's timeline its
  // pause, sound and volume are the port's P, M, minus and plus keys.
  pageTouch.attach(screen);
  pageBar.attach(screen, display, document.getElementById('bar'), {
    running: function () { return started && !ended && !textMode; },
    pause: function () { module._web_port_key(0x70, 0, 0); },
    sound: function () { module._web_port_key(0x6d, 0, 0); },
    volume: function (step) { module._web_port_key(step > 0 ? 0x2b : 0x2d, 0, 0); },
    crt: function () { togglePicture('crt'); },
    crtOn: function () { return crt; },
    fullscreen: toggleFullscreen,
    covering: function (up) { module._web_set_controls_shown(up ? 1 : 0); },
  });
  screen.addEventListener('click', function () { if (ended && !test) location.reload(); });
  gentleOffer.addEventListener('click', function (e) {
    e.stopPropagation();
    if (!ready || started) return;
    if (!gentle) toggleGentle();
    start();
  });
  return module;
})();
