// The page's share of the status overlay (platform/outputs/web/web_status.cpp): the show's
// lines of its state, drawn over the canvas after the picture as the window draws them; and the
// settings the page keeps in the browser's localStorage (the volume and mute), handed to the
// show as its options when the page starts.
'use strict';

var pageStatus = (function () {
  const image = document.createElement('canvas');
  const imageContext = image.getContext('2d');
  let generation = -1;
  let size = '';
  let place = null;  // x, y of the image on the canvas, or null: nothing shows

  // True when the overlay must be drawn again for a canvas of width x height.
  function changed(module, width, height) {
    return module._web_status_generation() !== generation || size !== width + 'x' + height;
  }

  // Draws the overlay on `context`, a canvas of width x height whose picture was just drawn.
  function draw(module, heap, context, width, height) {
    if (changed(module, width, height)) {
      generation = module._web_status_generation();
      size = width + 'x' + height;
      const layout = new Int32Array(heap.buffer, module._web_status_image(width, height), 5);
      const [x, y, w, h, pixels] = Array.from(layout);
      place = null;
      if (w > 0 && h > 0) {
        image.width = w;
        image.height = h;
        imageContext.putImageData(new ImageData(new Uint8ClampedArray(heap.buffer, pixels, w * h * 4).slice(), w, h), 0, 0);
        place = [x, y];
      }
    }
    if (place) context.drawImage(image, place[0], place[1]);
  }

  return { changed: changed, draw: draw };
})();

var pageSettings = (function () {
  const key = 'quobind.settings';

  function storage() {
    try {
      return window.localStorage;  // a page from disk may have none, or refuse it
    } catch (error) {
      return null;
    }
  }

  // The show's options for what the page kept: --volume N, --mute.
  function options() {
    const store = storage();
    const text = store ? store.getItem(key) : null;
    if (!text) return [];
    try {
      const kept = JSON.parse(text);
      const args = [];
      if (typeof kept.volume === 'number' && kept.volume >= 0 && kept.volume <= 100) args.push('--volume', String(kept.volume));
      if (kept.mute === true) args.push('--mute');
      return args;
    } catch (error) {
      console.warn('quobind: the settings kept in this browser are damaged: they are not used, and are kept anew');
      return [];
    }
  }

  function keep(volume, muted) {
    const store = storage();
    try {
      if (store) store.setItem(key, JSON.stringify({ volume: volume, mute: muted !== 0 }));
    } catch (error) {
      // full, or refused: the page goes on as it is
    }
  }

  return { options: options, keep: keep };
})();
