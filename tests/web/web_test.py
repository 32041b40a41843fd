#!/usr/bin/python3
"""The browser tests: the page (build-web/quobind.html) in headless Chromium, served from
127.0.0.1, compared with the native capture tool.

- frames: the page's test mode runs each show (with and without the title) in virtual time
  and posts a hash of every frame, the music as heard, the log and the text it printed; each
  equals the capture tool's.
- play: the page plays for about 20 s in real time: the logo slide starts on time by the log
  it prints to the console, with the music in step; hidden for 2 s, the show and the music
  stand still together and go on in step; a picture of the canvas and an F12 screenshot at
  17 s show the part running then; Escape held down ends the show at the next poll, and the
  text screen shows the farewell. Nothing goes to the console as an error, and the show's
  own work stays within 1 ms a frame.
- cadence: the page starts at the credits (a row a frame) in real time, once with each motion,
  and what each display refresh showed goes through tests/cadence_figures: exact motion steps
  on by one or two frames a refresh in the even pattern (at 60 Hz two every fifth or sixth
  refresh), blended motion glides within a quarter row of the ideal scroll.
- crt: in a 1920x1440 window with ?crt the credits show their 400 double-scanned lines, on the
  canvas and in the screenshot F12 saves.
- size: the page is at most 3 MB.
"""
import argparse
import base64
import functools
import http.server
import io
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image

SIZE_LIMIT = 3 * 1024 * 1024
WORK_LIMIT_MS = 1.0
PLAY_SECONDS = 30      # the most the play test waits for the show's end
SHOT_SECONDS = 17      # the canvas picture and F12, in the picture fade-in
HIDE_AT, HIDE_FOR = 10, 2
ESCAPE_AT = 20         # held down during the fade-in, which does not poll; the smear does
ON_TIME_SECONDS = 0.35
ROW_SECONDS = 0.04     # a pattern row of the show's module
MOST_LAG_MS = 160      # Web Audio: a 23 ms block, the output's latency, rows of 40 ms
CADENCE_SECONDS = 14   # the credits scroll for 12.8 s
MOST_IRREGULAR = 0.5   # irregular steps a second; the page drew the newest frame before: 4 to 5

results = {'passed': 0, 'failed': 0}


def check(name, ok, detail='', failure=''):
    """Counts and prints one result; `detail` is printed always, `failure` when it failed."""
    results['passed' if ok else 'failed'] += 1
    said = '; '.join(text for text in (detail, '' if ok else failure) if text)
    print(f"{'PASS' if ok else 'FAIL'}: {name}{': ' + said if said else ''}", flush=True)
    return ok


# The page's results arrive as POSTs to /results/KIND.
class Server(http.server.ThreadingHTTPServer):
    def __init__(self, directory):
        self.posted = queue.Queue()
        super().__init__(('127.0.0.1', 0), functools.partial(Handler, directory=directory))


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.send_response(204)
        self.end_headers()
        kind = self.path.rsplit('/', 1)[-1]
        self.server.posted.put((kind, body if kind == 'music' else json.loads(body)))

    def log_message(self, *args):
        pass


class Browser:
    """Debian's Chromium, headless, on one address; its console goes to `log`."""

    def __init__(self, chromium, url, log, size='960,720'):
        self.profile = tempfile.mkdtemp(prefix='quobind-chromium-')
        flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
                 '--autoplay-policy=no-user-gesture-required', f'--window-size={size}',
                 '--enable-logging=stderr', '--v=0', f'--user-data-dir={self.profile}']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')  # Chromium refuses to run as root inside its sandbox
        self.process = subprocess.Popen([chromium, *flags, url], stdout=subprocess.DEVNULL, stderr=log,
                                        start_new_session=True)

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def wait_for(server, kind, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            got, body = server.posted.get(timeout=max(0.1, deadline - time.monotonic()))
        except queue.Empty:
            break
        if got == kind:
            return body
    return None


def wav_data(path):
    with open(path, 'rb') as f:
        wav = f.read()
    at = wav.index(b'data') + 8
    return wav[at:]


def native_run(capture, work, no_title):
    """The capture tool's hashes, music, log and text for one show."""
    name = 'vga' if no_title else 'full'
    out = os.path.join(work, name)
    os.makedirs(out, exist_ok=True)
    args = [capture, '--hashes', 'hashes.txt', '--wav', 'music.wav', '--log', 'log.jsonl']
    if no_title:
        args.append('--no-title')
    stdout = subprocess.run(args, cwd=out, check=True, capture_output=True, text=True).stdout
    with open(os.path.join(out, 'hashes.txt')) as f:
        hashes = f.read()
    with open(os.path.join(out, 'log.jsonl')) as f:
        log = f.read()
    return {'dir': out, 'hashes': hashes, 'music': wav_data(os.path.join(out, 'music.wav')), 'log': log,
            'stdout': stdout}


def first_difference(expected, got):
    a, b = expected.splitlines(), got.splitlines()
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f'line {i + 1}: expected "{x}", got "{y}"'
    return f'{len(a)} lines expected, {len(b)} got'


def test_frames(args, server, base, native, no_title):
    name = 'demo-vga' if no_title else 'demo'
    url = f'{base}?test=frames' + ('&vga' if no_title else '')
    with open(os.devnull, 'wb') as log:
        browser = Browser(args.chromium, url, log)
        try:
            music = wait_for(server, 'music', 180)
            got = wait_for(server, 'frames', 30) if music is not None else None
        finally:
            browser.close()
    if not check(f'{name}: the page ran the show in virtual time', got is not None, failure='no result within 180 s'):
        return
    print(f'  {name}: the whole show in virtual time took {got["seconds"]:.2f} s in Chromium')
    for part in ('hashes', 'log', 'stdout'):
        same = got[part] == native[part]
        what = {'hashes': f'{len(native["hashes"].splitlines())} frame hashes', 'log': 'the log',
                'stdout': 'the farewell text'}[part]
        check(f'{name}: {what} equal the capture tool\'s', same, failure='' if same else first_difference(native[part], got[part]))
    same = music == native['music']
    check(f'{name}: the music equals the capture tool\'s WAV, sample for sample', same,
          failure='' if same else music_difference(native['music'], music))
    check(f'{name}: no errors on the console', not got['errors'], failure='; '.join(got['errors']))


def music_difference(expected, got):
    if len(expected) != len(got):
        return f'{len(expected) // 4} frames expected, {len(got) // 4} got'
    at = next(i for i in range(len(got)) if got[i] != expected[i])
    return f'the first difference at frame {at // 4} ({at // 4 / 44100:.3f} s)'


def retrace_times(log):
    """The time of every retrace from the native log: each mode has its own period from the
    retrace after the next one on (the next keeps its time)."""
    periods = {0: 800 * 449, 1: 800 * 449, 2: 800 * 525}
    changes = {}
    for line in log.splitlines():
        event = json.loads(line)
        if event['event'] == 'mode':
            changes[event['frame']] = event['mode']

    def time_of(n):
        t, mode = 0.0, 0
        for k in range(n):
            if k - 1 in changes:
                mode = changes[k - 1]
            t += periods[mode] / 25175000
        return t
    return time_of


def part_ranges(log):
    parts = [(e['frame'], e['name']) for e in map(json.loads, log.splitlines()) if e['event'] == 'part']
    end = [json.loads(l)['frame'] for l in log.splitlines() if json.loads(l)['event'] == 'exit'][0]
    return {name: (start, (parts[i + 1][0] if i + 1 < len(parts) else end)) for i, (start, name) in enumerate(parts)}


def border_at(log, frame):
    border = 0
    for e in map(json.loads, log.splitlines()):
        if e['frame'] > frame:
            break
        if e['event'] == 'mode':
            border = 0
        elif e['event'] == 'border':
            border = e['colour']
    return border


def compare_canvas(canvas, shot, native_png, border):
    """The canvas against the native frame: each screen pixel's colour at its cell's centre,
    and the border ring."""
    frame = Image.open(native_png)
    palette = frame.getpalette()
    expected = frame.convert('RGB')
    px, py, pw, ph = shot['picture']
    w, h = expected.size
    close = 0
    for j in range(h):
        for i in range(w):
            got = canvas.getpixel((int(px + (i + 0.5) * pw / w), int(py + (j + 0.5) * ph / h)))
            want = expected.getpixel((i, j))
            close += all(abs(a - b) <= 8 for a, b in zip(got, want))
    fx, fy = shot['frameRect'][0], shot['frameRect'][1]
    ring = canvas.getpixel((fx + (px - fx) // 2, fy + (py - fy) // 2 + ph // 2))
    want_ring = tuple(palette[border * 3:border * 3 + 3])
    return close / (w * h), ring, want_ring


def console_lines(path):
    with open(path, errors='replace') as f:
        return [m.group(1) for m in re.finditer(r':CONSOLE:\d+\] "(.*)", source:', f.read())]


def logged_events(lines):
    """The page's log on the console: (seconds since the start, event) for each line."""
    events = []
    for line in lines:
        m = re.match(r'quobind ([\d.]+) s: (\{.*\})$', line)
        if m:
            events.append((float(m.group(1)), json.loads(m.group(2))))
    return events


def rows(event):
    return event['song_position'] * 64 + event['pattern_row']


def decode_png(data_url):
    return Image.open(io.BytesIO(base64.b64decode(data_url.split(',', 1)[1])))


def test_play(args, server, base, native, work):
    """One real-time run: on time, hidden a while, a picture and a screenshot, then Escape."""
    url = (f'{base}?test=play&shot={SHOT_SECONDS}&hide={HIDE_AT}:{HIDE_FOR}&esc={ESCAPE_AT}'
           f'&stop={PLAY_SECONDS}')
    console_path = os.path.join(work, 'play-console.txt')
    with open(console_path, 'wb') as log:
        browser = Browser(args.chromium, url, log)
        try:
            posted = {}
            deadline = time.monotonic() + PLAY_SECONDS + 30
            while 'play' not in posted and time.monotonic() < deadline:
                try:
                    kind, body = server.posted.get(timeout=1)
                    posted[kind] = body
                except queue.Empty:
                    pass
        finally:
            browser.close()
    played, shot = posted.get('play'), posted.get('shot')
    raw, seen = posted.get('picture-quobind-001.png'), posted.get('picture-quobind-002.png')
    if not check('play: the page played in real time', played is not None and shot is not None, failure='no result'):
        return
    lines = console_lines(console_path)
    events = logged_events(lines)
    time_of = retrace_times(native['log'])
    ranges = part_ranges(native['log'])
    native_parts = {e['name']: e for e in map(json.loads, native['log'].splitlines()) if e['event'] == 'part'}
    parts = {e['name']: (t, e) for t, e in events if e['event'] == 'part'}

    def on_time(name, hidden):
        if not check(f'play: the log on the console reaches {name}', name in parts):
            return
        seconds, event = parts[name]
        want = native_parts[name]
        expected = time_of(want['frame']) + hidden
        check(f'play: {name} starts on time', abs(seconds - expected) <= ON_TIME_SECONDS,
              f'frame {event["frame"]} at {seconds:.3f} s, expected frame {want["frame"]} at {expected:.3f} s')
        # What the capture tool hears at the frame the page began the part in, less what the
        # page heard then: the audio output's latency, never negative, never much.
        heard = rows(want) + (time_of(event['frame']) - time_of(want['frame'])) / ROW_SECONDS
        lag = (heard - rows(event)) * ROW_SECONDS * 1000
        check(f'play: the music as heard is in step at the start of {name}', -ROW_SECONDS * 1000 <= lag <= MOST_LAG_MS,
              f'position {event["song_position"]} row {event["pattern_row"]}, {lag:.0f} ms after the capture tool\'s')

    on_time('logo_slide', 0)
    on_time('picture_fade_in', HIDE_FOR)  # after the page was hidden for a while
    exits = [e for t, e in events if e['event'] == 'exit']
    smear = parts['picture_smear'][1]['frame'] if 'picture_smear' in parts else None
    check('play: Escape held down ends the show at the first poll of the next synchronised part',
          bool(exits) and smear is not None and exits[0]['reason'] == 'escape' and 0 <= exits[0]['frame'] - smear <= 1,
          f'{exits[0] if exits else "no exit"}; picture_smear began at frame {smear}')
    check('play: the text screen shows the farewell', played['text'] == native['stdout'],
          failure=repr(played['text'][:200]))
    uncaught = [line for line in lines if line.startswith('Uncaught')]
    check('play: no errors on the console', not played['errors'] and not uncaught,
          failure='; '.join(played['errors'] + uncaught))
    m = re.search(r"own work ([\d.]+) ms a frame on average over (\d+) frames", played['report'])
    if check('play: the page measured the show\'s own work', m is not None, played['report']):
        check(f'play: the show\'s own work is at most {WORK_LIMIT_MS} ms a frame', float(m.group(1)) <= WORK_LIMIT_MS)

    # The picture: a frame of the part running at that moment, drawn as the native frame is.
    show_seconds = shot['seconds'] - (HIDE_FOR if shot['seconds'] > HIDE_AT else 0)
    part = next(name for name, (a, b) in ranges.items() if time_of(a) <= show_seconds < time_of(b))
    first, end = ranges[part]
    frames = {}
    for line in native['hashes'].splitlines():
        n, h = line.split()
        if first <= int(n) < end:
            frames.setdefault(h, int(n))
    if not check(f'play: the canvas at {shot["seconds"]:.1f} s shows a frame of {part}', shot['hash'] in frames,
                 f'frame {shot["frame"]}, hash {shot["hash"]}'):
        return
    n = frames[shot['hash']]
    out = os.path.join(work, 'shot-frames')
    os.makedirs(out, exist_ok=True)
    subprocess.run([args.capture, '--out', out, '--frames', str(n)], cwd=work, check=True, capture_output=True)
    native_png = os.path.join(out, f'frame-{n:06d}.png')
    canvas = decode_png(shot['png']).convert('RGB')
    canvas.save(os.path.join(work, 'canvas.png'))
    share, ring, want_ring = compare_canvas(canvas, shot, native_png, border_at(native['log'], n))
    check('play: the canvas shows that frame, scaled', share >= 0.97, f'{share:.1%} of the pixels as the capture tool\'s')
    check('play: the border ring has the border colour', all(abs(a - b) <= 2 for a, b in zip(ring, want_ring)),
          f'{ring} for {want_ring}')
    same = raw is not None and decode_png(raw['png']).convert('RGB').tobytes() == \
        Image.open(native_png).convert('RGB').tobytes()
    check('play: Shift+F12 saves the frame itself as quobind-001.png, as the capture tool has it', same,
          failure='no picture' if raw is None else 'a different picture')
    if check('play: F12 then saves the screen as the page shows it as quobind-002.png', seen is not None):
        picture = decode_png(seen['png']).convert('RGB')
        w, h = picture.size
        # The picture inside its border ring of 1/64 of its width.
        pw = next(p for p in range(w, 0, -1) if p + 2 * max(1, p // 64) == w)
        b = max(1, pw // 64)
        layout = {'picture': [b, b, pw, pw * 3 // 4], 'frameRect': [0, 0, w, h]}
        share, ring, want_ring = compare_canvas(picture, layout, native_png, border_at(native['log'], n))
        check('play: that screen is the frame at 4:3 with its border, at least 960x720',
              pw >= 960 and h == pw * 3 // 4 + 2 * b and share >= 0.97 and ring == want_ring,
              f'{w}x{h}, {share:.1%} of the pixels as the capture tool\'s')
    check_overlay(args, work, native, posted.get('overlay'))


def check_overlay(args, work, native, overlay):
    """The screenshot's line of the status overlay, over the canvas half a second after it: its
    letters (light, on a dark panel) in the panel's place at the picture's top left, where the
    frame itself is dark."""
    if not check('play: the status overlay\'s line came after the screenshots', overlay is not None):
        return
    frames = {h: int(n) for n, h in (line.split() for line in native['hashes'].splitlines())}
    if not check('play: under the overlay the canvas shows a frame of the show', overlay['hash'] in frames):
        return
    n = frames[overlay['hash']]
    out = os.path.join(work, 'overlay-frames')
    os.makedirs(out, exist_ok=True)
    subprocess.run([args.capture, '--out', out, '--frames', str(n)], cwd=work, check=True, capture_output=True)
    expected = Image.open(os.path.join(out, f'frame-{n:06d}.png')).convert('RGB')
    canvas = decode_png(overlay['png']).convert('RGB')
    canvas.save(os.path.join(work, 'canvas-overlay.png'))
    px, py, pw, ph = overlay['picture']
    dot = max(1, ph // 320)
    text = 'screenshot saved as quobind-002.png'
    box = (px + 8 * dot, py + 8 * dot, (len(text) * 6 - 1 + 8) * dot, (11 - 2 + 6) * dot)
    w, h = expected.size
    letters = 0
    for y in range(box[1], box[1] + box[3]):
        for x in range(box[0], box[0] + box[2]):
            under = expected.getpixel((min(w - 1, (x - px) * w // pw), min(h - 1, (y - py) * h // ph)))
            letters += min(canvas.getpixel((x, y))) >= 200 and max(under) < 100
    # The letters' dots: about a fifth of each letter's cell.
    check('play: the overlay\'s letters show at the picture\'s top left', letters >= len(text) * 6 * dot * dot,
          f'{letters} light pixels where the frame is dark, in {box}')


def credits_refreshes(got):
    """The page's refreshes while the credits scrolled, as tests/cadence_figures reads them: a
    refresh the page missed (a gap in the time stamps) shows the one before again."""
    parts = [json.loads(line) for line in got['log']]
    start = next(e['frame'] for e in parts if e.get('name') == 'credits_scroller')
    ends = [e['frame'] for e in parts if e.get('name') == 'final_blur']
    end = ends[0] if ends else float('inf')
    refreshes = [r for r in got['refreshes'] if r[1] is not None and r[1] >= 0]
    gaps = sorted(b[0] - a[0] for a, b in zip(refreshes, refreshes[1:]))
    period = gaps[len(gaps) // 2] if gaps else 1
    lines, before = [], None
    for stamp, position in refreshes:
        if before is not None:
            for k in range(1, round((stamp - before[0]) / period)):
                lines.append((before[0] + k * period, before[1], 1))
        lines.append((stamp, position, 0))
        before = (stamp, position)
    # Past the credits' first second, when the page has settled, to just before their end.
    return ''.join(f'{t:.4f} {p:.6f} {m}\n' for t, p, m in lines if start + 70 <= p <= end - 30)


def test_cadence(args, server, base):
    """The credits' scroll in real time with each motion, measured refresh by refresh."""
    for motion in ('exact', 'blend'):
        url = f'{base}?test=play&from=credits_scroller&motion={motion}&cadence={CADENCE_SECONDS}&shot=999&stop=999'
        with open(os.devnull, 'wb') as log:
            browser = Browser(args.chromium, url, log)
            try:
                got = wait_for(server, 'cadence', CADENCE_SECONDS + 60)
            finally:
                browser.close()
        if not check(f'cadence, {motion}: the page played the credits', got is not None, failure='no result'):
            continue
        figures = subprocess.run([args.cadence_figures], input=credits_refreshes(got), capture_output=True,
                                 text=True)
        line = figures.stdout.strip()
        m = re.search(r'([\d.]+) Hz: +([\d.]+) stalls/s, +([\d.]+) skipped/s, +([\d.]+) irregular/s, RMS ([\d.]+) rows',
                      line)
        if not check(f'cadence, {motion}: the refreshes were measured', figures.returncode == 0 and m is not None,
                     line, figures.stderr):
            continue
        hz, stalls, irregular, rms = float(m.group(1)), float(m.group(2)), float(m.group(4)), float(m.group(5))
        if motion == 'exact':
            check('cadence, exact: no refresh shows no new frame where one was due, and no irregular steps',
                  stalls <= MOST_IRREGULAR and irregular <= MOST_IRREGULAR, line)
        else:
            check('cadence, blend: the scroll glides within a quarter of a row', rms < 0.25 and stalls <= MOST_IRREGULAR,
                  line)


def scanlines(picture, box):
    """The scanlines across the middle of `box` of a picture: the peaks of its rows' brightness,
    each a tenth brighter than the dip before it (runs of equal rows taken as one)."""
    x, y, w, h = box
    grey = picture.convert('L').crop((x + w // 4, y, x + w // 4 + w // 8, y + h))
    rows = []
    for j in range(grey.height):
        value = sum(grey.getpixel((i, j)) for i in range(grey.width)) / grey.width
        if not rows or value != rows[-1]:
            rows.append(value)
    count, dip = 0, rows[0]
    for i, r in enumerate(rows):
        peak = (i == 0 or r > rows[i - 1]) and (i + 1 == len(rows) or r > rows[i + 1])
        if 0 < i < len(rows) - 1 and r < rows[i - 1] and r < rows[i + 1]:
            dip = r
        if peak and r > dip * 1.1:
            count, dip = count + 1, r
    return count


def test_crt(args, server, base, work):
    """The CRT look in a large page: the credits' 400 double-scanned lines on the canvas and in
    what F12 saves."""
    url = f'{base}?test=play&from=credits_scroller&crt&shot=5&stop=999'
    with open(os.devnull, 'wb') as log:
        browser = Browser(args.chromium, url, log, size='1920,1440')
        try:
            posted = {}
            deadline = time.monotonic() + 60
            while 'picture-quobind-002.png' not in posted and time.monotonic() < deadline:
                try:
                    kind, body = server.posted.get(timeout=1)
                    posted[kind] = body
                except queue.Empty:
                    pass
        finally:
            browser.close()
    shot, seen = posted.get('shot'), posted.get('picture-quobind-002.png')
    if not check('crt: the page drew the credits with the CRT look', shot is not None and seen is not None,
                 failure='no picture'):
        return
    canvas = decode_png(shot['png'])
    canvas.save(os.path.join(work, 'canvas-crt.png'))
    lines = scanlines(canvas, shot['picture'])
    check('crt: the canvas shows the 320x200 mode\'s 400 scanlines', abs(lines - 400) <= 2,
          f'{lines} in a picture {shot["picture"][3]} rows high')
    picture = decode_png(seen['png'])
    b = picture.width // 66  # the border ring, 1/64 of the picture's width
    lines = scanlines(picture, (b, b, picture.width - 2 * b, picture.height - 2 * b))
    check('crt: F12 saves the picture as it is seen, its scanlines with it', abs(lines - 400) <= 2,
          f'{lines} in {picture.width}x{picture.height}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--capture', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--cadence-figures', required=True, help='tests/cadence_figures, built')
    parser.add_argument('--work', required=True, help='a folder for the runs, the canvas picture among them')
    args = parser.parse_args()
    args.capture = os.path.abspath(args.capture)
    args.cadence_figures = os.path.abspath(args.cadence_figures)

    size = os.path.getsize(args.page)
    check('the page is at most 3 MB', size <= SIZE_LIMIT, f'{size} bytes')
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    native = {no_title: native_run(args.capture, work, no_title) for no_title in (False, True)}
    server = Server(os.path.dirname(os.path.abspath(args.page)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f'http://127.0.0.1:{server.server_address[1]}/{os.path.basename(args.page)}'
    try:
        for no_title in (False, True):
            test_frames(args, server, base, native[no_title], no_title)
        test_play(args, server, base, native[False], work)
        test_cadence(args, server, base)
        test_crt(args, server, base, work)
    finally:
        server.shutdown()
    print(f'web: the runs and the canvas picture are in {work}')
    print(f"web: {results['passed']} passed, {results['failed']} failed")
    sys.exit(1 if results['failed'] else 0)


if __name__ == '__main__':
    main()
