// The page on a touch screen (page.js): the words for the viewer's gesture ("tap" where touch
// is what the device has), and whether the last gesture was a touch (a double tap is two taps,
// not the double click that toggles fullscreen). The controls are the bar's (page_bar.js).
'use strict';

var pageTouch = (function () {
  let lastPointer = 'mouse';

  // Touch first: the device's main pointer is coarse, or it has touch and no fine pointer.
  function touchFirst() {
    const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
    const fine = window.matchMedia && matchMedia('(any-pointer: fine)').matches;
    return coarse || (navigator.maxTouchPoints > 0 && !fine);
  }

  return {
    // "tap" on a touch screen, "click or press a key" elsewhere, for the prompts.
    gesture: function () { return touchFirst() ? 'tap' : 'click or press a key'; },
    attach: function (screen) {
      screen.addEventListener('pointerdown', function (e) { lastPointer = e.pointerType; });
    },
    lastWasTouch: function () { return lastPointer === 'touch'; },
  };
})();
