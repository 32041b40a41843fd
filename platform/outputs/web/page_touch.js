// The page on a touch screen (page.js): the words for the viewer's gesture ("tap" where touch
// is what the device has), and a small bar of controls (pause, sound, fullscreen) that a tap
// on the show brings up and that fades when it is left alone.
'use strict';

var pageTouch = (function () {
  const shownMs = 3000;
  const fadeMs = 500;

  let bar = null;
  let actions = null;
  let hideTimer = 0;
  let paused = false;
  let muted = false;
  let lastPointer = 'mouse';

  // Touch first: the device's main pointer is coarse, or it has touch and no fine pointer.
  function touchFirst() {
    const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
    const fine = window.matchMedia && matchMedia('(any-pointer: fine)').matches;
    return coarse || (navigator.maxTouchPoints > 0 && !fine);
  }

  function button(name) { return bar.querySelector('[data-do="' + name + '"]'); }

  function label() {
    button('pause').textContent = paused ? 'play' : 'pause';
    button('sound').textContent = muted ? 'sound on' : 'sound off';
    button('fullscreen').textContent = document.fullscreenElement ? 'leave fullscreen' : 'fullscreen';
  }

  function hide() {
    bar.classList.add('fading');
    hideTimer = setTimeout(function () { bar.hidden = true; }, fadeMs);
  }

  function show() {
    clearTimeout(hideTimer);
    label();
    bar.hidden = false;
    bar.classList.remove('fading');
    hideTimer = setTimeout(hide, shownMs);
  }

  return {
    // "tap" on a touch screen, "click or press a key" elsewhere, for the prompts.
    gesture: function () { return touchFirst() ? 'tap' : 'click or press a key'; },
    // The bar in `screen`, and what its buttons do: {running(), pause(), sound(), fullscreen()}.
    attach: function (screen, controls, todo) {
      bar = controls;
      actions = todo;
      if (!document.fullscreenEnabled) button('fullscreen').hidden = true;
      screen.addEventListener('pointerdown', function (e) { lastPointer = e.pointerType; });
      screen.addEventListener('pointerup', function (e) {
        if (e.pointerType === 'touch' && actions.running()) show();
      });
      bar.addEventListener('click', function (e) {
        const name = e.target.getAttribute && e.target.getAttribute('data-do');
        e.stopPropagation();
        if (!name || !actions.running()) return;
        actions[name]();
        show();
      });
      bar.addEventListener('dblclick', function (e) { e.stopPropagation(); });
      document.addEventListener('fullscreenchange', function () { if (!bar.hidden) label(); });
    },
    // A double tap is two taps, not the double click that toggles fullscreen.
    lastWasTouch: function () { return lastPointer === 'touch'; },
    // What the port's keys have made of the show (page.js's setState).
    setState: function (state) {
      paused = /\bpaused\b/.test(state);
      muted = /\bmuted\b/.test(state);
      if (bar && !bar.hidden) label();
    },
  };
})();
