"""The canvas against the show's own scaler: the page in each browser at two sizes, crisp and
with the CRT look, its canvas read back beside the picture the show draws anew for the page's
size with a scaler of its own (web_seen_picture): the two are equal, pixel for pixel. The page
draws through its 2D canvas; it has no WebGL path to check.
"""
import base64
import io
import os
import time

from PIL import Image, ImageChops

# Page sizes in CSS pixels: a picture of 960x720 (three times the mode across, rows blended
# down) and one of 1664x1248 (blended both ways); the CRT look shows its lines at both.
SIZES = ((1000, 750), (1720, 1300))
READS = 3  # pictures read at each size, a few frames apart


def image_of(data_url):
    return Image.open(io.BytesIO(base64.b64decode(data_url.split(',', 1)[1]))).convert('RGB')


def read_pictures(run, size):
    """The canvas and the show's picture, once the page has drawn for `size`."""
    want = list(size)
    run.until(lambda: run.evaluate('[pagePicture.area.w, pagePicture.area.h, pagePicture.drawn.number]')[:2] == want
              and run.evaluate('pagePicture.drawn.number') >= 0, 20)
    got = run.evaluate('pagePicture.pictures()')
    if not got:
        return None
    return image_of(got[0]), image_of(got[1])


def test_canvas(args, server, base, browser, run_class, check):
    run = run_class(args, server, base, f'canvas-{browser}', browser, 'test=play&from=credits_scroller&shot=999&stop=999')
    try:
        # The page's scripts may not have loaded yet.
        if not check(f'canvas in {browser}: the show starts', run.until(lambda: run.evaluate(
                "typeof pagePicture !== 'undefined' && pagePicture.drawn.number >= 0"), 60)):
            return
        for look, sizes in (('crisp', SIZES), ('the CRT look', SIZES[::-1])):
            if look != 'crisp':
                run.browser.key('KeyC', 'c', 67)
                run.browser.key('KeyC', 'c', 67, down=False)
                time.sleep(0.5)
            for size in sizes:
                run.browser.viewport(*size)
                time.sleep(0.5)
                differ, worst, shape = 0, 0, ''
                for n in range(READS):
                    pictures = read_pictures(run, size)
                    if pictures is None:
                        differ = -1
                        break
                    canvas, seen = pictures
                    shape = f'{canvas.size[0]}x{canvas.size[1]}'
                    if canvas.size != seen.size:
                        differ = -1
                        break
                    diff = ImageChops.difference(canvas, seen)
                    box = diff.getbbox()
                    if box:
                        differ += sum(1 for p in diff.getdata() if p != (0, 0, 0))
                        worst = max(worst, max(band.getextrema()[1] for band in diff.split()))
                        canvas.save(os.path.join(run.dir, f'canvas-{size[0]}-{look[-3:]}.png'))
                        seen.save(os.path.join(run.dir, f'seen-{size[0]}-{look[-3:]}.png'))
                    time.sleep(0.2)
                check(f'canvas in {browser}: a {size[0]}x{size[1]} page, {look}: the canvas is the show\'s picture, '
                      f'pixel for pixel', differ == 0, f'{shape}, read {READS} times; drawn by the 2D canvas',
                      'no picture' if differ < 0 else f'{differ} pixels differ, by up to {worst}')
    finally:
        run.close()
