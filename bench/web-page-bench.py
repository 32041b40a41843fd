#!/usr/bin/python3
"""The browser page's CPU beside its floor (bench/page-floor.html): the show's page started by a
click at a part, and the bare page drawing a 320x200 picture scaled to the same canvas, each in
a browser of its own, headless, held to CPUS, for SECONDS after a few seconds of warming up. A
run's figure is the CPU of all the browser's processes (user and system time from
/proc/PID/stat, with the children they waited for) over that time, as a share of one core. The
page and its floor run in pairs, each first in every other pair; a ratio is the median of the
pairs' ratios, with their range.
    /usr/bin/python3 bench/web-page-bench.py [--pairs N] [--seconds S] [--cpus 4-5]
        [--browsers chromium,firefox] [--sizes 760x575,1710x1295] [--looks plain,crt] [--page PAGE]
        [--floor 2d|webgl]
Prints one line a case, and with --table the rows in docs/speed.md's form.
"""
import argparse
import functools
import http.server
import os
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'web'))
import browsers  # noqa: E402

# The page's canvas holds the largest 4:3 picture with its border ring: these windows give
# canvases of 760x575 and 1710x1295 (in Chromium; a window's size includes its frame).
WINDOWS = {'760x575': (960, 720), '1710x1295': (1920, 1440)}
# The page's size in Chromium's headless windows of those sizes.
VIEWPORTS = {(960, 720): (960, 577), (1920, 1440): (1920, 1297)}
WARM_SECONDS = 6


def crt_shows(size):
    """Whether a canvas of `size` (WxH) holds a picture of at least 600 rows, three times the
    320x200 mode's, which the CRT look needs."""
    w = int(size.split('x')[0])
    pw = next(p for p in range(w, 0, -1) if p + 2 * max(1, p // 64) <= w)
    return pw * 3 // 4 >= 600


def cpus_of(text):
    cpus = set()
    for part in text.split(','):
        first, _, last = part.partition('-')
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def session_ticks(session):
    """The clock ticks of user and system time of every process in `session`, with the
    children they waited for."""
    total = 0
    for name in os.listdir('/proc'):
        if not name.isdigit():
            continue
        try:
            with open(f'/proc/{name}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == session:  # the session id, the fields after the name counted from 0
            total += sum(int(v) for v in fields[11:15])
    return total


def quiet_server(directory):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_POST(self):  # the page's test posts, if any: taken and dropped
            self.rfile.read(int(self.headers.get('Content-Length', 0)))
            self.send_response(204)
            self.end_headers()
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def open_browser(args, which, log, window):
    if which == 'chromium':
        return browsers.Chromium(args.chromium, log, browsers.NO_SOUND, window)
    browser = browsers.Firefox(args.firefox, log, browsers.NO_SOUND, window)
    # Firefox sizes its headless window by Marionette: its page gets what Chromium's does.
    want = VIEWPORTS[window]
    size = list(want)
    for _ in range(3):
        browser.call('WebDriver:SetWindowRect', {'width': size[0], 'height': size[1]})
        got = browser.evaluate('[innerWidth, innerHeight]')
        if got == list(want):
            break
        size = [size[0] + want[0] - got[0], size[1] + want[1] - got[1]]
    return browser


def measure(args, base, which, url, start_click, window):
    """One run: the share of a core the browser's processes used over args.seconds."""
    with open(os.devnull, 'wb') as log:
        browser = open_browser(args, which, log, window)
        try:
            browser.navigate(url)
            deadline = time.monotonic() + 60
            ready = "document.getElementById('overlay') && document.getElementById('overlay').textContent.endsWith('to start')"
            if start_click:
                while not browser.evaluate(ready):
                    if time.monotonic() > deadline:
                        raise RuntimeError(f'{which}: the page did not offer to start')
                    time.sleep(0.2)
                browser.click(VIEWPORTS[window][0] // 2, VIEWPORTS[window][1] // 2)
            time.sleep(WARM_SECONDS)
            # The canvas's box on the page with its border, in device pixels.
            size = browser.evaluate("(function (r) { return Math.round(r.width * devicePixelRatio) + 'x' + "
                                    "Math.round(r.height * devicePixelRatio); })"
                                    "(document.getElementById('display').getBoundingClientRect())")
            title = browser.evaluate('document.title')  # asked before: a busy page may be slow to answer
            session = browser.process.pid
            ticks, start = session_ticks(session), time.monotonic()
            time.sleep(args.seconds)
            ticks, elapsed = session_ticks(session) - ticks, time.monotonic() - start
        finally:
            browser.close()
    return ticks / os.sysconf('SC_CLK_TCK') / elapsed, size, title


def measure_case(args, base, which, size, look):
    window = WINDOWS[size]
    query = f'from={args.part}' + ('&crt' if look == 'crt' else '')
    page_url = f'{base}/{args.page_name}?{query}'
    floor_url = f'{base}/bench/page-floor.html' + ('?gl' if args.floor == 'webgl' else '')
    pages, floors, ratios = [], [], []
    for n in range(args.pairs):
        order = [('page', page_url, True), ('floor', floor_url, False)]
        if n % 2:
            order.reverse()
        got = {}
        for kind, url, click in order:
            share, canvas, title = measure(args, base, which, url, click, window)
            if canvas != size:
                raise RuntimeError(f'{which} {kind}: a canvas of {canvas}, not {size}')
            got[kind] = share
            if kind == 'floor':
                floor_kind = title
        pages.append(got['page'])
        floors.append(got['floor'])
        ratios.append(got['page'] / got['floor'])
        print(f'  {which} {size} {look} pair {n + 1}: page {got["page"]:.1%}, floor {got["floor"]:.1%} '
              f'({floor_kind}), {ratios[-1]:.2f}', file=sys.stderr, flush=True)
    return statistics.median(pages), statistics.median(floors), statistics.median(ratios), min(ratios), max(ratios)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--pairs', type=int, default=3)
    parser.add_argument('--seconds', type=float, default=60)
    parser.add_argument('--cpus', default='4-5')
    parser.add_argument('--browsers', default='chromium,firefox')
    parser.add_argument('--sizes', default=','.join(WINDOWS))
    parser.add_argument('--looks', default='plain,crt')
    parser.add_argument('--part', default='mosaic_plasma')
    parser.add_argument('--floor', default='2d', choices=['2d', 'webgl'], help='how the bare page draws')
    parser.add_argument('--page', default='build-web/quobind.html', help='the page, in the source tree')
    parser.add_argument('--chromium', default=os.environ.get('CHROMIUM', '/usr/bin/chromium'))
    parser.add_argument('--firefox', default=os.environ.get('FIREFOX', '/usr/bin/firefox-esr'))
    parser.add_argument('--table', action='store_true', help="also print the rows of docs/speed.md's table")
    args = parser.parse_args()
    root = os.path.abspath(os.path.join(HERE, '..'))
    args.page_name = os.path.relpath(os.path.abspath(args.page), root)
    os.sched_setaffinity(0, cpus_of(args.cpus))  # the browsers inherit it
    server = quiet_server(root)
    base = f'http://127.0.0.1:{server.server_address[1]}'
    rows = []
    for which in args.browsers.split(','):
        for size in args.sizes.split(','):
            for look in args.looks.split(','):
                page, floor, ratio, low, high = measure_case(args, base, which, size, look)
                print(f'{which} {size} {look}: page {page:.1%} of a core, floor {floor:.1%}, '
                      f'{ratio:.2f} ({low:.2f}-{high:.2f})', flush=True)
                rows.append((which, size, look, page, floor, ratio, low, high))
    server.shutdown()
    if args.table:
        names = {'chromium': 'Chromium', 'firefox': 'Firefox'}
        for which, size, look, page, floor, ratio, low, high in rows:
            look_text = 'crisp' if look == 'plain' else 'the CRT look'
            if look == 'crt' and not crt_shows(size):
                look_text = '?crt, a picture too small for the CRT look: drawn crisp'
            print(f'| the browser page in {names[which]}, a {size} canvas, {look_text} | {page:.1%} of a core | '
                  f'the bare page: {floor:.1%} | {ratio:.2f} ({low:.2f}–{high:.2f}) | '
                  f'`bench/web-page-bench.py`: all the browser\'s processes\' CPU (/proc/PID/stat) over '
                  f'{args.seconds:g} s of `quobind.html?from={args.part}{"&crt" if look == "crt" else ""}` beside '
                  f'`bench/page-floor.html`, headless, on {len(cpus_of(args.cpus))} cores |')


if __name__ == '__main__':
    main()
