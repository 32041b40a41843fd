#!/usr/bin/python3
"""The browser tests: the page (build-web/quobind.html) in Debian's Chromium and Firefox ESR,
headless, served from 127.0.0.1, compared with the native capture tool. Chromium is driven
through its DevTools protocol, Firefox through Marionette (browsers.py); a run "with a sound
device" has a PulseAudio server of its own with a null sink, the others none at all.

- frames: in each browser the page's test mode runs each show (with and without the title)
  in virtual time and posts a hash of every frame, the music as heard, the log and the text it
  printed; each equals the capture tool's.
- play: about 20 s in real time in each browser without a sound device (and once in Chromium
  through the ScriptProcessorNode the page falls back on): the logo slide starts on time by
  the log the page prints to the console, with the music in step; hidden for 2 s, the show and
  the music stand still together and go on in step; a picture of the canvas and an F12
  screenshot at 17 s show the part running then, and half a second later the status overlay's
  line over the canvas; Escape held down ends the show at the next poll, and the text screen
  shows the farewell. Nothing goes to the console as an error, and
  the show's own work stays within 1 ms a frame.
- whole: a show started by a click plays to its end in real time: every part begins within
  5 frames of the capture tool's frame for it with the music within a row of the capture tool's
  there (the worst offsets are printed), the output plays silent for want of music at most 1%
  of the show, the farewell follows, and where the browser's audio output does not play
  (Firefox with no sound device) the show goes on silent and says so. By default four runs at
  once cover both browsers, both shows, both with and without a sound device and Chromium
  with its CPU throttled 4x; --all plays every combination.
- fullscreen: F11 and a double click enter and leave fullscreen in each browser; Escape in
  fullscreen is the show's in Chromium (the show ends at its next poll), and Firefox's own
  way out of fullscreen (the show goes on; the next Escape is the show's).
- touch: Chromium as a 390x844 phone: the prompt says tap, a tap starts the show, the canvas
  holds the picture's pixels only, a tap brings up pause, sound and fullscreen, whose buttons
  work, and the bar fades when left alone.
- cadence: the page starts at the credits (a row a frame) in real time in Chromium, once with
  each motion, and what each display refresh showed goes through tests/cadence_figures: exact
  motion steps on by one or two frames a refresh in the even pattern (at 60 Hz two every fifth
  or sixth refresh), blended motion glides within a quarter row of the ideal scroll.
- crt: in a 1920x1440 Chromium with ?crt the credits show their 400 double-scanned lines, on
  the canvas and in the screenshot F12 saves.
- canvas: in each browser at two sizes, crisp and with the CRT look, the canvas read back is
  the picture the show's scaler draws anew for the page's size, pixel for pixel
  (canvas_test.py).
- settings: what the page keeps in localStorage (the volume and mute, the CRT look, the
  motion) starts the next visit, C and B changing what is kept; the address's ?crt and
  ?motion= win for their visit and are not kept; a damaged entry is passed over with one line.
- page: at most 3 MB, with the program's icon inline (no favicon.ico is asked for).
- timeline and keys: the seeks, the jumps, ?at, ?loop, the address and the control keys
  (timeline_test.py).
- address, bar, file: the notices of the address's parameters, the control bar, and the page
  opened from disk (controls.py).
"""
import argparse
import base64
import concurrent.futures
import functools
import http.server
import io
import json
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image

import browsers
import canvas_test
import controls
import timeline_test

SIZE_LIMIT = 3 * 1024 * 1024
WORK_LIMIT_MS = 1.0
PLAY_SECONDS = 30      # the most the play test waits for the show's end
SHOT_SECONDS = 17      # the canvas picture and F12, in the picture fade-in
HIDE_AT, HIDE_FOR = 10, 2
ESCAPE_AT = 20         # held down during the fade-in, which does not poll; the smear does
ON_TIME_SECONDS = 0.35
ROW_SECONDS = 0.04     # a pattern row of the show's module
MOST_LAG_MS = 160      # Web Audio: a block or two ahead, the output's latency, rows of 40 ms
MOST_PART_OFFSET = 5   # frames between a part's start in the page and in the capture tool
STARVED_SHARE = 0.01   # of the show, the most the output may play silent for want of music
PHONE = (390, 844, 3)  # CSS pixels and device pixel ratio
CADENCE_SECONDS = 14   # the credits scroll for 12.8 s
MOST_IRREGULAR = 0.5   # irregular steps a second; the page drew the newest frame before: 4 to 5

printing = threading.Lock()
results = {'passed': 0, 'failed': 0}


def check(name, ok, detail='', failure=''):
    """Counts and prints one result; `detail` is printed always, `failure` when it failed."""
    said = '; '.join(text for text in (detail, '' if ok else failure) if text)
    with printing:
        results['passed' if ok else 'failed'] += 1
        print(f"{'PASS' if ok else 'FAIL'}: {name}{': ' + said if said else ''}", flush=True)
    return ok


def say(line):
    with printing:
        print(line, flush=True)


# The page's results arrive as POSTs to /results/RUN/KIND; every GET is kept.
class Server(http.server.ThreadingHTTPServer):
    def __init__(self, directory):
        self.posted = {}
        self.asked = []
        self.lock = threading.Lock()
        super().__init__(('127.0.0.1', 0), functools.partial(Handler, directory=directory))

    def queue_of(self, run):
        with self.lock:
            return self.posted.setdefault(run, queue.Queue())


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        with self.server.lock:
            self.server.asked.append(self.path)
        super().do_GET()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.send_response(204)
        self.end_headers()
        parts = self.path.split('/')[2:]
        run, kind = (parts[0], parts[1]) if len(parts) == 2 else ('', parts[0])
        self.server.queue_of(run).put((kind, body if kind == 'music' else json.loads(body)))

    def log_message(self, *args):
        pass


class Run:
    """One page in one browser: its console in WORK/NAME/console.txt, its posts by name."""

    def __init__(self, args, server, base, name, browser, query, sound=False, throttle=0, phone=None,
                 window=(960, 720)):
        self.name = name
        self.dir = os.path.join(args.work, name)
        os.makedirs(self.dir, exist_ok=True)
        self.console = os.path.join(self.dir, 'console.txt')
        self.posted = server.queue_of(name)
        self.got = {}
        self.sound = browsers.SoundServer() if sound else None
        self.log = open(self.console, 'wb')
        env = self.sound.env if self.sound else browsers.NO_SOUND
        try:
            if browser == 'chromium':
                self.browser = browsers.Chromium(args.chromium, self.log, env, window)
                if throttle:
                    self.browser.throttle(throttle)
                if phone:
                    self.browser.phone(*phone)
            else:
                self.browser = browsers.Firefox(args.firefox, self.log, env)
            self.browser.navigate(f'{base}?{query}&run={name}')
        except Exception:
            self.close()
            raise

    def wait(self, kind, seconds):
        """The body posted as `kind`, or None when none came within `seconds`."""
        deadline = time.monotonic() + seconds
        while kind not in self.got and time.monotonic() < deadline:
            try:
                got, body = self.posted.get(timeout=max(0.05, min(1, deadline - time.monotonic())))
                self.got[got] = body
            except queue.Empty:
                pass
        return self.got.get(kind)

    def lines(self):
        self.log.flush()
        return browsers.console_lines(self.console)

    def events(self):
        return logged_events(self.lines())

    def until(self, what, seconds, poll=0.1):
        """Waits until `what()` is true; its last value."""
        deadline = time.monotonic() + seconds
        while True:
            value = what()
            if value or time.monotonic() >= deadline:
                return value
            time.sleep(poll)

    def evaluate(self, expression):
        return self.browser.evaluate(expression)

    def ready(self):
        """Waits for the start prompt: its words, or '' where the show started without one."""
        def prompt():
            return self.evaluate("(function (o) { return o && !o.hidden ? o.textContent : ''; })"
                                 "(document.getElementById('overlay'))")
        started = self.until(lambda: prompt().endswith('to start') or self.events(), 90)
        return prompt() if started else None

    def close(self):
        if getattr(self, 'browser', None):
            self.browser.close()
        if self.sound:
            self.sound.close()
        self.log.close()


def wav_data(path):
    with open(path, 'rb') as f:
        wav = f.read()
    at = wav.index(b'data') + 8
    return wav[at:]


def native_run(capture, work, no_title):
    """The capture tool's hashes, music, log and text for one show."""
    name = 'vga' if no_title else 'full'
    out = os.path.join(work, 'native-' + name)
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


def music_difference(expected, got):
    if len(expected) != len(got):
        return f'{len(expected) // 4} frames expected, {len(got) // 4} got'
    at = next(i for i in range(len(got)) if got[i] != expected[i])
    return f'the first difference at frame {at // 4} ({at // 4 / 44100:.3f} s)'


def show_name(no_title):
    return 'demo-vga' if no_title else 'demo'


def test_frames(args, server, base, native, browser, no_title):
    name = f'{show_name(no_title)} in {browser}'
    run = Run(args, server, base, f'frames-{browser}-{show_name(no_title)}', browser,
              'test=frames' + ('&vga' if no_title else ''))
    try:
        music = run.wait('music', 300)
        got = run.wait('frames', 60) if music is not None else None
    finally:
        run.close()
    if not check(f'{name}: the page ran the show in virtual time', got is not None, failure='no result within 300 s'):
        return
    say(f'  {name}: the whole show in virtual time took {got["seconds"]:.2f} s')
    for part in ('hashes', 'log', 'stdout'):
        same = got[part] == native[part]
        what = {'hashes': f'{len(native["hashes"].splitlines())} frame hashes', 'log': 'the log',
                'stdout': 'the farewell text'}[part]
        check(f'{name}: {what} equal the capture tool\'s', same,
              failure='' if same else first_difference(native[part], got[part]))
    same = music == native['music']
    check(f'{name}: the music equals the capture tool\'s WAV, sample for sample', same,
          failure='' if same else music_difference(native['music'], music))
    check(f'{name}: no errors on the console', not got['errors'], failure='; '.join(got['errors']))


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


def logged_events(lines):
    """The page's log on the console: (seconds since the start, event) for each line."""
    events = []
    for line in lines:
        m = re.match(r'quobind ([\d.]+) s: (\{.*\})$', line)
        if m:
            events.append((float(m.group(1)), json.loads(m.group(2))))
    return events


def audio_lines(lines):
    return [line[len('quobind: audio: '):] for line in lines if line.startswith('quobind: audio: ')]


def music_hold_seconds(lines):
    """How long the page held the show at the music's start, until its output played."""
    for line in audio_lines(lines):
        m = re.match(r'the show went on (\d+) ms after it started the music', line)
        if m:
            return int(m.group(1)) / 1000
    return 0


def stood_still(events, lines, before):
    """Seconds the show's time stood still before the page's second `before`: held at the music's
    start until its output played, paused while the page was hidden (the two may overlap), and
    kept to an output whose clock fell behind the page's."""
    held = music_hold_seconds(lines)
    spans = [(t, t + held) for t, e in events if e['event'] == 'music_start'][:1]
    paused_at = None
    for t, e in events:
        if e['event'] == 'pause':
            paused_at = t
        elif e['event'] == 'resume' and paused_at is not None:
            spans.append((paused_at, t))
            paused_at = None
    stood, end = 0.0, float('-inf')
    for a, b in sorted((a, min(b, before)) for a, b in spans if a < before):
        if b > end:
            stood += b - max(a, end)
            end = b
    behind = [int(m.group(2)) for m in (re.match(r"at ([\d.]+) s the output's clock is (-?\d+) ms behind", a)
                                        for a in audio_lines(lines)) if m and float(m.group(1)) <= before]
    return stood + (behind[-1] / 1000 if behind else 0)


def rows(event):
    return event['song_position'] * 64 + event['pattern_row']


def decode_png(data_url):
    return Image.open(io.BytesIO(base64.b64decode(data_url.split(',', 1)[1])))


def console_errors(lines, script=False):
    """Uncaught exceptions, and Chromium's warning for a ScriptProcessorNode unless one was asked for."""
    return [line for line in lines
            if line.startswith('Uncaught') or (not script and 'ScriptProcessorNode is deprecated' in line)]


def test_play(args, server, base, native, browser, script=False):
    """One real-time run: on time, hidden a while, a picture and a screenshot, then Escape."""
    name = f'play in {browser}' + (' through a ScriptProcessorNode' if script else '')
    query = (f'test=play&shot={SHOT_SECONDS}&hide={HIDE_AT}:{HIDE_FOR}&esc={ESCAPE_AT}&stop={PLAY_SECONDS}'
             + ('&audio=script' if script else ''))
    run = Run(args, server, base, f'play-{browser}' + ('-script' if script else ''), browser, query)
    try:
        played = run.wait('play', PLAY_SECONDS + 60)
        # The browser may write the console's last lines after the page's report has come.
        run.until(lambda: any(e['event'] == 'exit' for t, e in run.events()), 10 if played else 0, 0.2)
        shot = run.wait('shot', 1)
        raw, seen = run.wait('picture-quobind-001.png', 1), run.wait('picture-quobind-002.png', 1)
        overlay = run.wait('overlay', 1)
        lines = run.lines()
    finally:
        run.close()
    if not check(f'{name}: the page played in real time', played is not None and shot is not None, failure='no result'):
        return
    events = logged_events(lines)
    time_of = retrace_times(native['log'])
    ranges = part_ranges(native['log'])
    native_parts = {e['name']: e for e in map(json.loads, native['log'].splitlines()) if e['event'] == 'part'}
    parts = {e['name']: (t, e) for t, e in events if e['event'] == 'part'}
    path = 'a ScriptProcessorNode plays the music' if script else 'an AudioWorklet plays the music'
    check(f'{name}: {path}', any(path in line for line in audio_lines(lines)), failure='; '.join(audio_lines(lines)))

    def on_time(part):
        if not check(f'{name}: the log on the console reaches {part}', part in parts):
            return
        seconds, event = parts[part]
        want = native_parts[part]
        expected = time_of(want['frame']) + stood_still(events, lines, seconds)
        check(f'{name}: {part} starts on time', abs(seconds - expected) <= ON_TIME_SECONDS,
              f'frame {event["frame"]} at {seconds:.3f} s, expected frame {want["frame"]} at {expected:.3f} s')
        # What the capture tool hears at the frame the page began the part in, less what the
        # page heard then: never ahead, never much behind.
        heard = rows(want) + (time_of(event['frame']) - time_of(want['frame'])) / ROW_SECONDS
        lag = (heard - rows(event)) * ROW_SECONDS * 1000
        check(f'{name}: the music as heard is in step at the start of {part}',
              -ROW_SECONDS * 1000 <= lag <= MOST_LAG_MS,
              f'position {event["song_position"]} row {event["pattern_row"]}, {lag:.0f} ms after the capture tool\'s')

    on_time('logo_slide')
    # After the page was hidden for a while and held at the music's start until it was heard.
    on_time('picture_fade_in')
    exits = [e for t, e in events if e['event'] == 'exit']
    smear = parts['picture_smear'][1]['frame'] if 'picture_smear' in parts else None
    check(f'{name}: Escape held down ends the show at the first poll of the next synchronised part',
          bool(exits) and smear is not None and exits[0]['reason'] == 'escape' and 0 <= exits[0]['frame'] - smear <= 1,
          f'{exits[0] if exits else "no exit"}; picture_smear began at frame {smear}')
    check(f'{name}: the text screen shows the farewell', played['text'] == native['stdout'],
          failure=repr(played['text'][:200]))
    errors = played['errors'] + console_errors(lines, script)
    check(f'{name}: no errors on the console', not errors, failure='; '.join(errors))
    m = re.search(r"own work ([\d.]+) ms a frame on average over (\d+) frames", played['report'])
    if check(f'{name}: the page measured the show\'s own work', m is not None, played['report']):
        check(f'{name}: the show\'s own work is at most {WORK_LIMIT_MS} ms a frame', float(m.group(1)) <= WORK_LIMIT_MS)
    if browser != 'chromium' or script:
        return  # the picture and the screenshots are the same page's in every browser

    # The picture: a frame of the part running at that moment, drawn as the native frame is.
    show_seconds = shot['seconds'] - stood_still(events, lines, shot['seconds'])
    part = next(name for name, (a, b) in ranges.items() if time_of(a) <= show_seconds < time_of(b))
    first, end = ranges[part]
    frames = {}
    for line in native['hashes'].splitlines():
        n, h = line.split()
        if first <= int(n) < end:
            frames.setdefault(h, int(n))
    if not check(f'{name}: the canvas at {shot["seconds"]:.1f} s shows a frame of {part}', shot['hash'] in frames,
                 f'frame {shot["frame"]}, hash {shot["hash"]}'):
        return
    n = frames[shot['hash']]
    out = os.path.join(args.work, 'shot-frames')
    os.makedirs(out, exist_ok=True)
    subprocess.run([args.capture, '--out', out, '--frames', str(n)], cwd=args.work, check=True, capture_output=True)
    native_png = os.path.join(out, f'frame-{n:06d}.png')
    canvas = decode_png(shot['png']).convert('RGB')
    canvas.save(os.path.join(args.work, 'canvas.png'))
    share, ring, want_ring = compare_canvas(canvas, shot, native_png, border_at(native['log'], n))
    check(f'{name}: the canvas shows that frame, scaled', share >= 0.97, f'{share:.1%} of the pixels as the capture tool\'s')
    check(f'{name}: the border ring has the border colour', all(abs(a - b) <= 2 for a, b in zip(ring, want_ring)),
          f'{ring} for {want_ring}')
    same = raw is not None and decode_png(raw['png']).convert('RGB').tobytes() == \
        Image.open(native_png).convert('RGB').tobytes()
    check(f'{name}: Shift+F12 saves the frame itself as quobind-001.png, as the capture tool has it', same,
          failure='no picture' if raw is None else 'a different picture')
    if check(f'{name}: F12 then saves the screen as the page shows it as quobind-002.png', seen is not None):
        picture = decode_png(seen['png']).convert('RGB')
        w, h = picture.size
        # The picture inside its border ring of 1/64 of its width.
        pw = next(p for p in range(w, 0, -1) if p + 2 * max(1, p // 64) == w)
        b = max(1, pw // 64)
        layout = {'picture': [b, b, pw, pw * 3 // 4], 'frameRect': [0, 0, w, h]}
        share, ring, want_ring = compare_canvas(picture, layout, native_png, border_at(native['log'], n))
        check(f'{name}: that screen is the frame at 4:3 with its border, at least 960x720',
              pw >= 960 and h == pw * 3 // 4 + 2 * b and share >= 0.97 and ring == want_ring,
              f'{w}x{h}, {share:.1%} of the pixels as the capture tool\'s')
    check_overlay(args, args.work, native, overlay)


def test_hidden_at_music_start(args, server, base, native):
    """Hidden while the music's start waits for the audio output, and shown again: the show
    goes on. Firefox without a sound device waits long enough (its output never starts) for the
    page to be hidden in that wait every time."""
    name = 'hidden at the music\'s start in firefox'
    frame = next(e['frame'] for e in map(json.loads, native['log'].splitlines())
                 if e['event'] == 'part' and e['name'] == 'logo_slide')
    start = retrace_times(native['log'])(frame)
    hide_at, stop_at = start + 0.3, start + 5
    run = Run(args, server, base, 'hidden-at-music-start', 'firefox', f'test=play&hide={hide_at:.2f}:1&stop={stop_at:.2f}')
    try:
        played = run.wait('play', stop_at + 60)
        lines = run.lines()
    finally:
        run.close()
    if not check(f'{name}: the page reported', played is not None, failure='no report'):
        return
    silent = [a for a in audio_lines(lines) if a.startswith('silent')]
    check(f'{name}: the output that does not start leaves the show silent', bool(silent), '; '.join(silent))
    m = re.search(r'over (\d+) frames', played['report'])
    # The music's start waits 0.3 s, hidden 1 s, then 1.5 s for the output to start: 2.2 s of
    # the show are left of the 5 s; a second of them at least, on a loaded machine.
    least = frame + 70
    check(f'{name}: the show went on after the page was shown again', m is not None and int(m.group(1)) >= least,
          played['report'], f'at least {least} frames')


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


def show_seconds(native):
    end = [json.loads(l)['frame'] for l in native['log'].splitlines() if json.loads(l)['event'] == 'exit'][0]
    return retrace_times(native['log'])(end)


def test_whole(args, server, base, native, browser, no_title, sound, throttle):
    """A show started by a click, played to its end in real time."""
    silent = browser == 'firefox' and not sound  # Firefox's output then never starts
    name = (f'{show_name(no_title)} in {browser}' + (f' at {throttle}x CPU throttling' if throttle else '')
            + (' with a sound device' if sound else ' without a sound device'))
    slug = f'whole-{browser}-{show_name(no_title)}-{"sound" if sound else "nosound"}' + (f'-{throttle}x' if throttle else '')
    run = Run(args, server, base, slug, browser, 'test=play&start=gesture&stop=100000' + ('&vga' if no_title else ''),
              sound=sound, throttle=throttle)
    try:
        prompt = run.ready()
        if not check(f'{name}: the page is ready to start', prompt is not None, failure='no start prompt within 90 s'):
            return
        if prompt:
            run.browser.click(480, 360)
        run.until(lambda: any(e['event'] == 'exit' for t, e in run.events()), show_seconds(native) * 1.2 + 60, 1)
        played = run.wait('play', 10)
        lines = run.lines()
    finally:
        run.close()
    events = logged_events(lines)
    exits = [e for t, e in events if e['event'] == 'exit']
    if not check(f'{name}: the show plays to its end', exits and exits[0]['reason'] == 'end',
                 failure=f'{exits[0] if exits else "no end"}; the last part logged: '
                         + next((e['name'] for t, e in reversed(events) if e['event'] == 'part'), 'none')):
        return
    native_parts = [e for e in map(json.loads, native['log'].splitlines()) if e['event'] == 'part']
    page_parts = {e['name']: e for t, e in events if e['event'] == 'part'}
    offsets = [(page_parts[e['name']]['frame'] - e['frame'], e['name']) if e['name'] in page_parts else (None, e['name'])
               for e in native_parts]
    missing = [part for offset, part in offsets if offset is None]
    worst = max((abs(o), o, part) for o, part in offsets if o is not None)
    check(f'{name}: every part begins within {MOST_PART_OFFSET} frames of the capture tool\'s frame for it',
          not missing and worst[0] <= MOST_PART_OFFSET, f'the worst {worst[1]:+d} frames ({worst[2]})',
          f'missing: {", ".join(missing)}' if missing else '')
    # The rows the page heard at each part's start against the capture tool's at that frame.
    time_of = retrace_times(native['log'])
    apart = [(rows(want) + (time_of(page_parts[want['name']]['frame']) - time_of(want['frame'])) / ROW_SECONDS
              - rows(page_parts[want['name']]), want['name']) for want in native_parts if want['name'] in page_parts]
    worst_rows = max((abs(r), r, part) for r, part in apart)
    check(f'{name}: at every part\'s start the music is within a row of the capture tool\'s',
          worst_rows[0] <= 1 + 1e-6, f'the worst {worst_rows[1]:+.1f} rows ({worst_rows[2]})')
    if not check(f'{name}: the farewell follows', played is not None and played['text'] == native['stdout'],
                 failure=repr(played['text'][:200]) if played else 'no report from the page'):
        return
    errors = played['errors'] + console_errors(lines)
    check(f'{name}: no errors on the console', not errors, failure='; '.join(errors))
    audio = audio_lines(lines)
    check(f'{name}: an AudioWorklet plays the music', any('an AudioWorklet plays the music' in a for a in audio),
          failure='; '.join(audio))
    if browser == 'chromium':
        # Chromium plays to nobody without a device, and says so.
        said = [line for line in lines if 'the browser finds no sound device' in line]
        check(f'{name}: the page says there is no sound device only where there is none', bool(said) != sound,
              '; '.join(said))
    went_silent = [a for a in audio if a.startswith('silent')]
    notices = [line for line in lines if line.startswith('quobind: notice: no sound')]
    if silent:
        check(f'{name}: the audio output does not play: the show goes on silent and says so',
              bool(went_silent) and bool(notices), '; '.join(went_silent + notices))
    else:
        check(f'{name}: the music is heard all through', not went_silent, failure='; '.join(went_silent))
    # A page that cannot hand the output its music in time leaves it silent a moment, and the
    # music goes on by the output's clock; one that hands it too little would starve it often.
    ran_out = [m for m in (re.match(r'the output ran out of music (\d+) times, for (\d+) ms in all', a) for a in audio) if m]
    most_ms = STARVED_SHARE * show_seconds(native) * 1000
    check(f'{name}: the output ran out of music for at most {STARVED_SHARE:.0%} of the show',
          len(ran_out) == 1 and int(ran_out[0].group(2)) <= most_ms,
          f'{ran_out[0].group(1)} times, for {ran_out[0].group(2)} ms' if ran_out else 'no count')


def key(run, code, key, key_code, hold=0.05):
    run.browser.key(code, key, key_code, down=True)
    time.sleep(hold)
    run.browser.key(code, key, key_code, down=False)


def test_fullscreen(args, server, base, browser):
    """F11 and a double click in and out of fullscreen; Escape there, each browser its way."""
    name = f'fullscreen in {browser}'
    run = Run(args, server, base, f'fullscreen-{browser}', browser, 'vga')
    try:
        if not check(f'{name}: the page is ready to start', bool(run.ready())):
            return
        run.browser.click(480, 360)

        def full():
            return run.evaluate('!!document.fullscreenElement')

        def becomes(state):
            return run.until(lambda: full() == state, 3) == state or full() == state
        key(run, 'F11', 'F11', 122)
        entered = becomes(True)
        key(run, 'F11', 'F11', 122)
        check(f'{name}: F11 enters fullscreen and leaves it', entered and becomes(False))
        run.browser.click(480, 360, count=2)
        entered = becomes(True)
        run.browser.click(480, 360, count=2)
        check(f'{name}: a double click enters fullscreen and leaves it', entered and becomes(False))
        key(run, 'F11', 'F11', 122)
        becomes(True)
        smear = run.until(lambda: any(e['event'] == 'part' and e['name'] == 'picture_smear'
                                      for t, e in run.events()), 60)
        if not check(f'{name}: the show reaches the smear, which looks for Escape', smear):
            return
        # Held a while: the smear looks for it between its runs, a few times a second.
        escape_hold = 1.5
        key(run, 'Escape', 'Escape', 27, escape_hold)

        def exit_reason():
            return next((e['reason'] for t, e in run.events() if e['event'] == 'exit'), None)
        if browser == 'chromium':
            check(f'{name}: Escape in fullscreen is the show\'s: it ends the show', run.until(exit_reason, 3) == 'escape',
                  failure=f'the show ended by {exit_reason()}')
        else:
            left = becomes(False)
            time.sleep(1)
            check(f'{name}: Escape in fullscreen is Firefox\'s: it leaves fullscreen and the show goes on',
                  left and exit_reason() is None, failure=f'fullscreen: {full()}, the show ended by {exit_reason()}')
            key(run, 'Escape', 'Escape', 27, escape_hold)
            check(f'{name}: out of fullscreen, Escape is the show\'s', run.until(exit_reason, 3) == 'escape',
                  failure=f'the show ended by {exit_reason()}')
    finally:
        run.close()


def test_touch(args, server, base):
    """Chromium as a phone: tap, the canvas's size, the touch controls."""
    name = 'touch'
    run = Run(args, server, base, 'touch', 'chromium', 'vga', phone=PHONE)
    try:
        prompt = run.ready()
        check(f'{name}: the prompt says tap', prompt == 'tap to start', f'"{prompt}"')
        warning = "document.getElementById('warning')"
        check(f'{name}: the start screen warns of the flashes and names the gentle mode',
              run.evaluate(f"!{warning}.hidden && {warning}.textContent.indexOf('gentle') >= 0"))
        # G on the start screen turns the gentle mode on before the show starts, and says so.
        run.browser.key('KeyG', 'g', 71)
        run.browser.key('KeyG', 'g', 71, down=False)
        offer = run.evaluate("document.getElementById('gentle-offer').textContent")
        check(f'{name}: G on the start screen turns the gentle mode on', offer.startswith('gentle mode on'), f'"{offer}"')
        width, height, ratio = PHONE
        run.browser.tap(width / 2, height / 2)
        started = run.until(lambda: any(e['event'] == 'part' for t, e in run.events()), 20)
        if not check(f'{name}: a tap starts the show', started):
            return
        check(f'{name}: the warning goes with the start screen', run.evaluate(f"{warning}.hidden"))
        size = run.until(lambda: run.evaluate(
            "(function (d) { return d.width > 1 ? [d.width, d.height] : null; })(document.getElementById('display'))"), 5)
        # The picture at 4:3 across the screen's width, with its ring of 1/64 of its width.
        pw = int(width * ratio / (1 + 2 / 64))
        want = [pw + 2 * (pw // 64), pw * 3 // 4 + 2 * (pw // 64)]
        check(f'{name}: the canvas holds the picture and its ring at the device\'s pixels, no more', size == want,
              f'{size[0]}x{size[1]} for {width * ratio}x{height * ratio} device pixels' if size else 'no canvas',
              f'expected {want[0]}x{want[1]}')

        def bar():
            return run.evaluate("(function (t) { return t && !t.hidden && !t.classList.contains('fading') ? "
                                "Array.from(t.querySelectorAll('button')).filter(b => b.offsetParent)"
                                ".map(b => b.getAttribute('aria-label')) : null; })(document.getElementById('bar'))")
        run.browser.tap(width / 2, height / 3)
        shown = run.until(bar, 2)
        if not check(f'{name}: a tap brings up pause, sound and fullscreen', shown is not None and len(shown) >= 2,
                     f'{shown}'):
            return

        def press(label):
            box = run.evaluate(f"(function () {{ const b = Array.from(document.querySelectorAll('#bar button'))"
                               f".find(b => b.getAttribute('aria-label') === '{label}'); if (!b) return null; const r = "
                               f"b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; }})()")
            if box:
                run.browser.tap(*box)
            return box is not None

        def title_has(word):
            return run.until(lambda: word in run.evaluate('document.title'), 2)
        check(f'{name}: its pause button pauses the show', press('pause') and title_has('paused'),
              failure=run.evaluate('document.title'))
        check(f'{name}: then its play button plays it on', press('play') and
              run.until(lambda: 'paused' not in run.evaluate('document.title'), 2),
              failure=run.evaluate('document.title'))
        check(f'{name}: its sound button mutes the sound', press('sound off') and title_has('muted'),
              failure=run.evaluate('document.title'))
        gone = run.until(lambda: run.evaluate("document.getElementById('bar').hidden"), 8)
        check(f'{name}: left alone, the bar fades away', gone)
    finally:
        run.close()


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
        run = Run(args, server, base, f'cadence-{motion}', 'chromium',
                  f'test=play&from=credits_scroller&motion={motion}&cadence={CADENCE_SECONDS}&shot=999&stop=999')
        try:
            got = run.wait('cadence', CADENCE_SECONDS + 60)
        finally:
            run.close()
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


def test_crt(args, server, base):
    """The CRT look in a large page: the credits' 400 double-scanned lines on the canvas and in
    what F12 saves."""
    run = Run(args, server, base, 'crt', 'chromium', 'test=play&from=credits_scroller&crt&shot=5&stop=999',
              window=(1920, 1440))
    try:
        shot = run.wait('shot', 60)
        seen = run.wait('picture-quobind-002.png', 20)
    finally:
        run.close()
    if not check('crt: the page drew the credits with the CRT look', shot is not None and seen is not None,
                 failure='no picture'):
        return
    canvas = decode_png(shot['png'])
    canvas.save(os.path.join(run.dir, 'canvas.png'))
    lines = scanlines(canvas, shot['picture'])
    check('crt: the canvas shows the 320x200 mode\'s 400 scanlines', abs(lines - 400) <= 2,
          f'{lines} in a picture {shot["picture"][3]} rows high')
    picture = decode_png(seen['png'])
    b = picture.width // 66  # the border ring, 1/64 of the picture's width
    lines = scanlines(picture, (b, b, picture.width - 2 * b, picture.height - 2 * b))
    check('crt: F12 saves the picture as it is seen, its scanlines with it', abs(lines - 400) <= 2,
          f'{lines} in {picture.width}x{picture.height}')


SETTINGS = 'quobind.settings'


def test_settings(args, server, base):
    """The settings kept in the browser, over three visits of one Chromium profile."""
    name = 'settings'
    run = Run(args, server, base, name, 'chromium', 'vga')

    def kept():
        text = run.evaluate(f"localStorage.getItem('{SETTINGS}')")
        return json.loads(text) if text else None

    def visit(query, stored):
        """The page at `query` with `stored` kept (a text), started by a click: whether it started."""
        run.evaluate(f"localStorage.setItem('{SETTINGS}', {json.dumps(stored)}); window.before = 1")

        def prompt():
            try:
                return run.evaluate("typeof window.before === 'undefined' && "
                                    "document.getElementById('overlay').textContent.endsWith('to start')")
            except RuntimeError:
                return False  # between the documents
        run.browser.navigate(f'{base}?{query}&run={name}')
        if not run.until(prompt, 90):
            return False
        run.browser.click(480, 360)
        return bool(run.until(lambda: run.evaluate("document.getElementById('overlay').hidden"), 10))

    def press(*codes):
        for code in codes:
            key(run, f'Key{code}', code.lower(), ord(code))

    def expect(what, want):
        """The show keeps the sound at its next look at its keys, the page the picture at once."""
        run.until(lambda: kept() == want, 3)
        got = kept()
        check(f'{name}: {what}', got == want, f'{got}', f'kept {got}, expected {want}')

    try:
        # The page is on its own origin's storage: the first visit only opens it.
        if not check(f'{name}: the page is ready to start', bool(run.ready())):
            return
        stored = {'volume': 50, 'mute': True, 'crt': True, 'motion': 'blend', 'later': 'kept as it is'}
        if not check(f'{name}: a visit with settings kept starts', visit('vga', json.dumps(stored))):
            return
        check(f'{name}: the kept mute is the show\'s', run.until(lambda: 'muted' in run.evaluate('document.title'), 5),
              failure=run.evaluate('document.title'))
        press('C', 'B')
        expect('C and B turn off the kept CRT look and blended motion, and that is kept',
               dict(stored, crt=False, motion='exact'))
        # The address's choices win for their visit: C turns its CRT look off, B its blend to exact;
        # M then keeps the sound, and the address's choices are not kept with it.
        stored = {'volume': 50, 'mute': True, 'crt': False, 'motion': 'exact'}
        if not check(f'{name}: a visit with ?crt&motion=blend starts', visit('vga&crt&motion=blend', json.dumps(stored))):
            return
        press('M')
        expect('the address\'s ?crt and ?motion=blend are not kept', dict(stored, mute=False))
        press('C', 'B')
        expect('the address\'s ?crt and ?motion=blend were this visit\'s', dict(stored, mute=False))
        # Damaged: passed over with one line, dropped, and kept anew at the next change.
        if not check(f'{name}: a visit with damaged settings starts', visit('vga', '{"crt": "maybe", "mute": true}')):
            return
        warned = [line for line in run.lines() if 'settings kept in this browser are damaged' in line]
        check(f'{name}: damaged settings are passed over with one line', len(warned) == 1, f'{warned}')
        check(f'{name}: the damaged settings\' mute is not used', 'muted' not in run.evaluate('document.title'),
              failure=run.evaluate('document.title'))
        expect('the damaged settings are dropped', None)
        press('C')
        expect('the next change is kept anew', {'crt': True})
    finally:
        run.close()


def test_page(args, server):
    size = os.path.getsize(args.page)
    check('page: at most 3 MB', size <= SIZE_LIMIT, f'{size} bytes')
    with open(args.page, encoding='utf-8') as f:
        head = f.read(200000)
    m = re.search(r'<link rel="icon" type="image/png" href="data:image/png;base64,([A-Za-z0-9+/=]+)">', head)
    icon = Image.open(io.BytesIO(base64.b64decode(m.group(1)))) if m else None
    want = Image.open(args.icon) if args.icon else None
    check('page: the program\'s icon is inline, as its favicon',
          icon is not None and (want is None or (icon.size == want.size and
                                                 icon.convert('RGBA').tobytes() == want.convert('RGBA').tobytes())),
          f'{icon.size[0]}x{icon.size[1]}' if icon else 'no icon')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--capture', required=True)
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--firefox', required=True)
    parser.add_argument('--icon', help='the program\'s icon the page should carry (a PNG)')
    parser.add_argument('--cadence-figures', required=True, help='tests/cadence_figures, built')
    parser.add_argument('--work', required=True, help='a folder for the runs, the canvas picture among them')
    parser.add_argument('--all', action='store_true', help='play every combination of browser, show, sound and throttling')
    parser.add_argument('--only', help='only the tests whose group is named: page, frames, play, whole, fullscreen, '
                                       'touch, cadence, crt, canvas, settings, address, bar, file, timeline, keys')
    parser.add_argument('--parallel', type=int, default=4, help='the whole shows played at once')
    parser.add_argument('--shots', help='a folder for pictures of the control bar (docs/ keeps them)')
    args = parser.parse_args()
    args.capture = os.path.abspath(args.capture)
    args.work = os.path.abspath(args.work)
    args.cadence_figures = os.path.abspath(args.cadence_figures)
    groups = set((args.only or 'page,frames,play,whole,fullscreen,touch,cadence,crt,canvas,settings,address,bar,file,'
                               'timeline,keys').split(','))
    started = time.monotonic()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    native = {no_title: native_run(args.capture, args.work, no_title) for no_title in (False, True)}
    server = Server(os.path.dirname(os.path.abspath(args.page)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f'http://127.0.0.1:{server.server_address[1]}/{os.path.basename(args.page)}'

    if args.all:
        wholes = [(b, v, s, 0) for b in ('chromium', 'firefox') for v in (False, True) for s in (False, True)]
        wholes += [('chromium', v, False, 4) for v in (False, True)]
    else:
        wholes = [('chromium', False, False, 4), ('chromium', True, True, 4),
                  ('firefox', False, True, 0), ('firefox', True, False, 0)]

    def guarded(test, *test_args):
        try:
            test(*test_args)
        except Exception as error:  # a browser that would not start or answer
            what = ', '.join(str(a) for a in test_args[4:] if isinstance(a, (str, int, bool)))
            check(f'{test.__name__} ({what}): ran', False, failure=repr(error))

    try:
        if 'page' in groups:
            test_page(args, server)
        if 'frames' in groups:
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                for browser in ('chromium', 'firefox'):
                    for no_title in (False, True):
                        pool.submit(guarded, test_frames, args, server, base, native[no_title], browser, no_title)
        # The whole shows play in parallel; the short real-time tests run one at a time beside them.
        with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
            if 'whole' in groups:
                for browser, no_title, sound, throttle in wholes:
                    pool.submit(guarded, test_whole, args, server, base, native[no_title], browser, no_title, sound,
                                throttle)
            shorts = []
            if 'play' in groups:
                shorts += [(test_play, args, server, base, native[False], 'chromium'),
                           (test_play, args, server, base, native[False], 'firefox'),
                           (test_play, args, server, base, native[False], 'chromium', True),
                           (test_hidden_at_music_start, args, server, base, native[False])]
            if 'fullscreen' in groups:
                shorts += [(test_fullscreen, args, server, base, 'chromium'), (test_fullscreen, args, server, base, 'firefox')]
            if 'touch' in groups:
                shorts += [(test_touch, args, server, base)]
            if 'cadence' in groups:
                shorts += [(test_cadence, args, server, base)]
            if 'crt' in groups:
                shorts += [(test_crt, args, server, base)]
            if 'canvas' in groups:
                shorts += [(canvas_test.test_canvas, args, server, base, b, Run, check) for b in ('chromium', 'firefox')]
            if 'settings' in groups:
                shorts += [(test_settings, args, server, base)]
            web = sys.modules[__name__]
            if 'address' in groups:
                shorts += [(controls.test_address, web, args, server, base, b) for b in ('chromium', 'firefox')]
            if 'bar' in groups:
                shorts += [(controls.test_bar, web, args, server, base), (controls.test_bar_phone, web, args, server, base),
                           (controls.test_bar_firefox, web, args, server, base)]
            if 'file' in groups:
                shorts += [(controls.test_file, web, args, server, b) for b in ('chromium', 'firefox')]
            if 'timeline' in groups:
                shorts += [(timeline_test.test_seeks_and_jumps, web, args, server, base, native[True], b)
                           for b in ('chromium', 'firefox')]
                shorts += [(timeline_test.test_at_and_loop, web, args, server, base, native[True]),
                           (timeline_test.test_seek_while_hidden, web, args, server, base)]
            if 'keys' in groups:
                shorts += [(timeline_test.test_control_keys, web, args, server, base, b) for b in ('chromium', 'firefox')]
            for short in shorts:
                guarded(*short)
        if 'page' in groups and groups & {'play', 'whole', 'fullscreen', 'touch'}:
            asked = [path for path in server.asked if 'favicon' in path]
            check('page: no favicon.ico is asked for over http', not asked, failure=', '.join(asked))
    finally:
        server.shutdown()
    say(f'web: the runs and the canvas picture are in {args.work}')
    say(f"web: {results['passed']} passed, {results['failed']} failed in {time.monotonic() - started:.0f} s")
    sys.exit(1 if results['failed'] else 0)


if __name__ == '__main__':
    main()
