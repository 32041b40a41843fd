// The page's share of the status overlay (platform/outputs/web/web_status.cpp): the show's
// lines of its state and the timeline bar, drawn over the canvas after the picture as the window
// draws them; and the
// settings the page keeps in the browser's localStorage (the volume and mute, the CRT look and
// the motion), handed to the show as its options when the page starts.
'use strict';

var pageStatus = (function () {
  // The two panels: the overlay's lines, and the timeline bar.
  const panels = [0, 1].map(function () {
    const image = document.createElement('canvas');
    return { image: image, context: image.getContext('2d'), place: null };  // place: x, y, or null: nothing shows
  });
  let generation = -1;
  let size = '';

  // True when the overlay must be drawn again for a canvas of width x height.
  function changed(module, width, height) {
    return module._web_status_generation() !== generation || size !== width + 'x' + height;
  }

  // Each panel made again for a canvas of width x height where the overlay changed: its image
  // and where it lies on that canvas (place, or null when it shows nothing). True when it did.
  function update(module, width, height) {
    if (!changed(module, width, height)) return false;
    generation = module._web_status_generation();
    size = width + 'x' + height;
    panels.forEach(function (panel, i) {
      const at = module._web_status_image(width, height, i);
      const heap = module.HEAPU8;  // after the call: making the image may have grown the memory
      const layout = new Int32Array(heap.buffer, at, 5);
      const [x, y, w, h, pixels] = Array.from(layout);
      panel.place = null;
      if (w > 0 && h > 0) {
        panel.image.width = w;
        panel.image.height = h;
        const data = new Uint8ClampedArray(heap.buffer, pixels, w * h * 4).slice();
        panel.context.putImageData(new ImageData(data, w, h), 0, 0);
        panel.place = [x, y];
      }
    });
    return true;
  }

  // Draws the overlay on `context`, a canvas of width x height whose picture was just drawn.
  function draw(module, context, width, height) {
    update(module, width, height);
    for (const panel of panels) if (panel.place) context.drawImage(panel.image, panel.place[0], panel.place[1]);
  }

  return { changed: changed, update: update, draw: draw, panels: panels };
})();

var pageSettings = (function () {
  const key = 'quobind.settings';
  let kept = {};    // what the browser keeps: as the page found it, then with the viewer's changes
  let before = {};  // the picture's choices kept before this run
  let atStart = {}; // and as this run started with them

  function storage() {
    try {
      return window.localStorage;  // a page from disk may have none, or refuse it
    } catch (error) {
      return null;
    }
  }

  // Each value must be of its kind; names it does not know (a later version's) are passed over.
  function valid(value) {
    if (!value || typeof value !== 'object' || Array.isArray(value)) return false;
    const volume = value.volume;
    return (volume === undefined || (typeof volume === 'number' && volume >= 0 && volume <= 100)) &&
           [value.mute, value.crt, value.gentle].every(function (v) { return v === undefined || typeof v === 'boolean'; }) &&
           (value.motion === undefined || value.motion === 'exact' || value.motion === 'blend');
  }

  // What the browser keeps; a damaged entry (not JSON, or a value not of its kind) is not used,
  // says so in one line and is dropped, kept anew at the viewer's next change.
  function read() {
    const store = storage();
    const text = store ? store.getItem(key) : null;
    if (!text) return {};
    try {
      const value = JSON.parse(text);
      if (valid(value)) return value;
    } catch (error) {
      // damaged like a value that is not of its kind
    }
    console.warn('quobind: the settings kept in this browser are damaged: they are not used, and are kept anew');
    try {
      store.removeItem(key);
    } catch (error) {
      // refused: it stays, passed over again next time
    }
    return {};
  }

  // The CRT look, the motion and the gentle mode for this run: the address's (?crt, ?crt=off,
  // ?motion=NAME, ?gentle, ?gentle=off) where it gives them, else what was kept when `useKept`.
  function picture(query, useKept) {
    kept = useKept ? read() : {};
    before = { crt: kept.crt, motion: kept.motion, gentle: kept.gentle };
    const off = ['off', 'no', '0'];
    atStart = {
      crt: query.has('crt') ? off.indexOf(query.get('crt')) < 0 : kept.crt === true,
      motion: query.has('motion') ? (query.get('motion') === 'blend' ? 'blend' : 'exact') : kept.motion || 'exact',
      gentle: query.has('gentle') ? off.indexOf(query.get('gentle')) < 0 : kept.gentle === true,
    };
    return { crt: atStart.crt, motion: atStart.motion, gentle: atStart.gentle };
  }

  // The show's options for the sound that was kept: --volume N, --mute.
  function soundOptions() {
    const args = [];
    if (kept.volume !== undefined) args.push('--volume', String(kept.volume));
    if (kept.mute === true) args.push('--mute');
    return args;
  }

  function keep(fields) {
    Object.assign(kept, fields);
    const store = storage();
    try {
      if (store) store.setItem(key, JSON.stringify(kept));  // undefined values are left out
    } catch (error) {
      // full, or refused: the page goes on as it is
    }
  }

  function keepSound(volume, muted) {
    keep({ volume: volume, mute: muted !== 0 });
  }

  // A picture choice the viewer changed with its key: kept, unless it is back at how this run
  // started, where what was kept before stays (an address's choice is for its run only).
  function keepPicture(name, value) {
    const fields = {};
    fields[name] = value === atStart[name] ? before[name] : value;
    keep(fields);
  }

  return { picture: picture, soundOptions: soundOptions, keepSound: keepSound, keepPicture: keepPicture };
})();
