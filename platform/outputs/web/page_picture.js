// The picture on the page (page.js): the frame the show chose for the display's next refresh,
// drawn on the canvas that stands for the monitor, in its border ring, with the status overlay
// (page_status.js) over it; and what was drawn last, which the tests read (page_test.js).
'use strict';

var pagePicture = (function () {
  let module = null;
  let screen = null;
  let display = null;
  let displayContext = null;

  // The picture the show chose for the display's next refresh (web_picture.cpp): a frame, with
  // the one before it mixed in by olderWeight / 256, scaled crisply (or with the CRT look) by
  // the show to the page's size w x h with its border ring, and the rows of it that changed
  // since the canvas last took them (from `first` up to `end`).
  const frame = { heap: null, ptr: 0, w: 0, h: 0, first: 0, end: 0, number: -1, olderWeight: 0, hash: null,
                  fresh: false };
  const drawn = { number: -1, position: -1, hash: null, picture: null, frameRect: null };

  function showFrame(heap, ptr, w, h, first, count, number, olderWeight, hash) {
    if (frame.w !== w || frame.h !== h || frame.end <= frame.first) {
      frame.first = first;
      frame.end = first + count;
    } else if (count > 0) {
      // Rows the canvas has not taken yet (the last frame was not drawn) stay due.
      frame.first = Math.min(frame.first, first);
      frame.end = Math.max(frame.end, first + count);
    }
    frame.heap = heap; frame.ptr = ptr; frame.w = w; frame.h = h;
    frame.number = number; frame.olderWeight = olderWeight; frame.hash = hash;
    frame.fresh = true;
  }

  // The show scales the picture: nearest neighbour up to whole multiples, then smooth to the
  // 4:3 picture (or the CRT look), drawing only the rows that change, which the canvas takes
  // as they are: one copy of those rows a frame, and the browser puts the canvas on the screen
  // pixel for pixel. The canvas covers the picture and its border ring only, at the device's
  // pixels; the page around it is black. The status overlay's panels are small canvases of their
  // own over it, each shown while it has something to show. A new frame is drawn at the display's next refresh, and the
  // picture again for the page's new size when it changes size.
  const area = { w: 0, h: 0 };
  const placed = { outline: [0, 0, 1, 1], status: ['', ''] };
  // The page's size in the device's pixels, which the picture and its ring are fitted into.
  function areaWidth() { return Math.max(1, Math.round(screen.clientWidth * devicePixelRatio)); }
  function areaHeight() { return Math.max(1, Math.round(screen.clientHeight * devicePixelRatio)); }

  function draw() {
    if (!frame.heap || frame.heap.byteLength === 0) return;  // memory grew: the next frame comes
    const width = areaWidth();
    const height = areaHeight();
    if (!frame.fresh && area.w === width && area.h === height &&
        !pageStatus.changed(module, placed.outline[2], placed.outline[3])) return;
    const at = module._web_fit_screen(width, height);
    const rects = new Int32Array(module.HEAPU8.buffer, at, 8);
    const outline = Array.from(rects.subarray(4, 8));
    if (area.w !== width || area.h !== height) {
      area.w = width;
      area.h = height;
      placeCanvas(outline);
    }
    if (frame.w !== width || frame.h !== height) return;  // for another size: the next comes
    if (frame.fresh) putRows(outline);
    frame.fresh = false;
    showStatus();
    drawn.number = frame.number;
    drawn.position = frame.number - frame.olderWeight / 256;
    drawn.hash = frame.hash;
    drawn.picture = [rects[0] - outline[0], rects[1] - outline[1], rects[2], rects[3]];
    drawn.frameRect = [0, 0, outline[2], outline[3]];
  }

  // The rows of the page's picture that changed, those the canvas covers, onto it.
  function putRows(outline) {
    const first = Math.max(frame.first, outline[1]);
    const end = Math.min(frame.end, outline[1] + outline[3]);
    frame.first = frame.end = 0;
    if (end <= first) return;
    const pixels = new Uint8ClampedArray(frame.heap.buffer, frame.ptr, frame.w * frame.h * 4);
    displayContext.putImageData(new ImageData(pixels, frame.w, frame.h), -outline[0], -outline[1],
                                outline[0], first, outline[2], end - first);
  }

  // The canvas over the picture and its ring (`outline`, in device pixels of the page). Its
  // size cleared it: the picture the show draws for the new size covers it all.
  function placeCanvas(outline) {
    placed.outline = outline;
    display.width = Math.max(1, outline[2]);
    display.height = Math.max(1, outline[3]);
    const style = display.style;
    style.left = outline[0] / devicePixelRatio + 'px';
    style.top = outline[1] / devicePixelRatio + 'px';
    style.width = outline[2] / devicePixelRatio + 'px';
    style.height = outline[3] / devicePixelRatio + 'px';
  }

  // The status overlay's panels (its lines, the timeline bar) over the picture, each a small
  // canvas of its own, shown while it has something to show.
  function showStatus() {
    const outline = placed.outline;
    pageStatus.update(module, outline[2], outline[3]);
    const r = devicePixelRatio;
    pageStatus.panels.forEach(function (panel, i) {
      const layer = panel.image;
      const place = panel.place;
      const where = place ? [outline[0] + place[0], outline[1] + place[1], layer.width, layer.height].join() : '';
      if (where === placed.status[i]) return;
      placed.status[i] = where;
      layer.hidden = !place;
      if (!place) return;
      Object.assign(layer.style, { position: 'absolute', pointerEvents: 'none',
                                   left: (outline[0] + place[0]) / r + 'px', top: (outline[1] + place[1]) / r + 'px',
                                   width: layer.width / r + 'px', height: layer.height / r + 'px' });
    });
  }

  // What the page shows now, the canvas with the overlay over it, as a PNG data URL.
  function snapshot() {
    const canvas = document.createElement('canvas');
    canvas.width = display.width;
    canvas.height = display.height;
    const context = canvas.getContext('2d', { alpha: false });
    context.drawImage(display, 0, 0);
    pageStatus.draw(module, context, canvas.width, canvas.height);
    return canvas.toDataURL('image/png');
  }

  // The canvas's pixels beside the show's picture drawn anew for the page's size (the tests'):
  // [the canvas, the show's] as PNG data URLs, or null before the first picture.
  function pictures() {
    const [x, y, w, h] = placed.outline;
    const ptr = module._web_seen_picture(area.w, area.h);
    if (!ptr) return null;
    const seen = document.createElement('canvas');
    seen.width = w;
    seen.height = h;
    const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, ptr, area.w * area.h * 4);
    seen.getContext('2d').putImageData(new ImageData(pixels, area.w, area.h), -x, -y, x, y, w, h);
    return [display.toDataURL('image/png'), seen.toDataURL('image/png')];
  }

  return {
    // The show (its Module), the page's element the picture is fitted into, and the canvas.
    attach: function (program, page, canvas) {
      module = program;
      screen = page;
      display = canvas;
      displayContext = display.getContext('2d', { alpha: false });
      const layers = pageStatus.panels.map(function (panel) { return panel.image; });
      for (const layer of layers) layer.hidden = true;
      display.after(...layers);
    },
    showFrame: showFrame,   // the show's next picture (Module.page.showFrame)
    draw: draw,             // at each refresh: the picture again where it or the page changed
    snapshot: snapshot,     // what the page shows, as a PNG data URL
    pictures: pictures,     // the canvas beside the show's picture, as PNG data URLs
    areaWidth: areaWidth,
    areaHeight: areaHeight,
    area: area,             // the page's size that the canvas was last placed for
    drawn: drawn,           // the frame on the canvas now, and where its picture is
  };
})();
