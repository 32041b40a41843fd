// The picture on the page (page.js): the frame the show chose for the display's next refresh,
// drawn on the canvas that stands for the monitor, in its border ring, with the status overlay
// (page_status.js) over it; and what was drawn last, which the tests read (page_test.js).
'use strict';

var pagePicture = (function () {
  let module = null;
  let screen = null;
  let display = null;
  let displayContext = null;
  const source = document.createElement('canvas');   // the mode's own size, one pixel a pixel
  const sourceContext = source.getContext('2d');
  const sharp = document.createElement('canvas');    // enlarged by whole multiples, nearest
  const sharpContext = sharp.getContext('2d');

  // The picture the show chose for the display's next refresh (web_picture.cpp): a frame, with
  // the one before it mixed in by olderWeight / 256.
  // With `crt` the picture is the CRT look at its size on the canvas, drawn there as it is.
  const frame = { heap: null, ptr: 0, w: 0, h: 0, border: 0, number: -1, olderWeight: 0, hash: null, fresh: false,
                  crt: false };
  const drawn = { number: -1, position: -1, hash: null, picture: null, frameRect: null };

  function showFrame(heap, ptr, w, h, border, number, olderWeight, hash, crt) {
    frame.heap = heap; frame.ptr = ptr; frame.w = w; frame.h = h; frame.border = border;
    frame.number = number; frame.olderWeight = olderWeight; frame.hash = hash; frame.crt = !!crt;
    frame.fresh = true;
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
    if (!frame.heap || frame.heap.byteLength === 0) return;  // memory grew: the next frame comes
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

  return {
    // The show (its Module), the page's element the picture is fitted into, and the canvas.
    attach: function (program, page, canvas) {
      module = program;
      screen = page;
      display = canvas;
      displayContext = display.getContext('2d', { alpha: false });
    },
    showFrame: showFrame,   // the show's next picture (Module.page.showFrame)
    draw: draw,             // at each refresh: the picture again where it or the page changed
    areaWidth: areaWidth,
    areaHeight: areaHeight,
    area: area,             // the page's size that the canvas was last placed for
    drawn: drawn,           // the frame on the canvas now, and where its picture is
  };
})();
