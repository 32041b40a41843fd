"""The page's timeline and its control keys, in headless Chromium in real time, against the
native capture tool (web_test.py runs them as its groups 'timeline' and 'keys'):

- timeline (in Chromium and Firefox; ?at and ?loop in Chromium): Right and Left seek 10 s and the page goes on at the capture tool's frame for the
  time sought (demo-capture --at), with that frame's picture; Page Down goes on at
  the next part's first frame, as ?from starts there; the address says ?at=M:SS after a seek
  and ?from=PART after a jump, the media session the part; ?at=M:SS starts at the capture tool's frame for that time;
  ?loop plays the show again from its start at its end, the address following; a seek while
  the page is hidden stands still where it lands until the page is shown.
- keys (in Chromium and Firefox): every press of tests/control_keys.txt is the control the
  window takes for it (window_keys_test.cpp presses the same table in the window), by the
  show's log.
"""
import json
import os
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MOST_FIRST_FRAME_LATE = 2   # a 70 Hz show on a 60 Hz display: the first frame drawn may be the next
SEEK_TOLERANCE = 0.5        # seconds between the time shown at the press and the seek's start


def capture_frames(w, args, *options):
    """The capture tool's frames for `options`: {number: hash} and the first one's number."""
    out = os.path.join(args.work, 'native-' + '-'.join(o.strip('-').replace(':', '') for o in options))
    os.makedirs(out, exist_ok=True)
    subprocess.run([args.capture, '--hashes', 'hashes.txt', *options], cwd=out, check=True, capture_output=True)
    with open(os.path.join(out, 'hashes.txt')) as f:
        frames = [line.split() for line in f if line.strip()]
    return {int(n): h for n, h in frames}, int(frames[0][0])


def hashes_of(native):
    return {int(n): h for n, h in (line.split() for line in native['hashes'].splitlines())}


def stretches(drawn):
    """The frames drawn, cut where the numbers go back or leap: a seek or a jump landed (or a
    busy machine's page skipped a while)."""
    runs = [[]]
    for n, h in drawn:
        if runs[-1] and not 0 < n - runs[-1][-1][0] <= 30:
            runs.append([])
        runs[-1].append((n, h))
    return [r for r in runs if r]


def lands(w, name, runs, first, native_hashes):
    """The stretch where the page went on at frame `first` (the first drawn may be the next),
    with the capture tool's picture for it; its index in `runs`, or None. (Later on, a part that
    keeps to the music may draw its frames a retrace or so apart from the capture tool's, as the
    music heard goes.)"""
    k = next((i for i, r in enumerate(runs) if first <= r[0][0] <= first + MOST_FIRST_FRAME_LATE), None)
    n, h = runs[k][0] if k is not None else (None, None)
    ok = w.check(name, k is not None and native_hashes.get(n) == h,
                 f'first frame drawn {n}', f'expected {first}, the stretches begin at {[r[0][0] for r in runs]}'
                 if k is None else f'frame {n} drawn as {h}, the capture tool\'s {native_hashes.get(n)}')
    return k if ok else None


def wait_landed(run, sought_ms, after_ms, seconds=30):
    """Waits until the show has gone on for `after_ms` from a seek to `sought_ms`."""
    def there():
        now = run.evaluate('pageShow.timeMs()')
        return sought_ms + after_ms <= now < sought_ms + after_ms + 5000
    return run.until(there, seconds)


def wait_show_time(run, ms, seconds=30):
    # The page's scripts may not have run yet when the first look comes.
    return run.until(lambda: (run.evaluate("typeof pageShow === 'undefined' ? 0 : pageShow.timeMs()") or 0) >= ms,
                     seconds)


def press(w, run, code, key, key_code, modifiers=()):
    run.browser.key(code, key, key_code, down=True, modifiers=modifiers)
    time.sleep(0.05)
    run.browser.key(code, key, key_code, down=False, modifiers=modifiers)


def minutes(ms):
    s = int(ms // 1000)
    return f'{s // 60}:{s % 60:02d}'


def test_seeks_and_jumps(w, args, server, base, native, browser):
    """Right, Left and Page Down in demo-vga's show, each landing where the capture tool says."""
    name = f'timeline in {browser}'
    run = w.Run(args, server, base, f'timeline-seeks-{browser}', browser, 'test=play&vga&trace&shot=999&stop=20')
    sought, addresses = [], []
    try:
        # Right at 4 s to 14 s (the smear), Left 2.5 s later to 6.5 s (the fade-in), each well
        # within a part; then Page Down to the smear's start.
        if not w.check(f'{name}: the show plays', wait_show_time(run, 4000)):
            return
        for code, key_code in (('ArrowRight', 39), ('ArrowLeft', 37)):
            press(w, run, code, code, key_code)
            run.until(lambda: run.evaluate('pageShow.soughtMs()') not in [-1] + sought, 3)
            sought.append(run.evaluate('pageShow.soughtMs()'))
            wait_landed(run, sought[-1], 2500)
            addresses.append(run.evaluate('location.search'))
        part = run.evaluate('pageShow.partIndex()')
        parts = run.evaluate('pageShow.parts()')
        press(w, run, 'PageDown', 'PageDown', 34)
        wait_landed(run, parts[part + 1]['startMs'], 1000)
        addresses.append(run.evaluate('location.search'))
        media = run.evaluate("JSON.stringify(navigator.mediaSession && navigator.mediaSession.metadata ? "
                             "[navigator.mediaSession.metadata.title, navigator.mediaSession.metadata.artist, "
                             "navigator.mediaSession.playbackState] : null)")
        played = run.wait('play', 30)
        lines = run.lines()
    finally:
        run.close()
    if not w.check(f'{name}: the page reported its frames', played is not None and len(sought) == 2, failure='no result'):
        return
    runs = stretches(played['drawn'])
    native_hashes = hashes_of(native)
    time_of = w.retrace_times(native['log'])
    for i, (what, step) in enumerate((('Right', 10), ('Left', -10))):
        _, first = capture_frames(w, args, '--no-title', '--at', f'{sought[i] / 1000:.3f}')
        k = lands(w, f'{name}: {what} lands on the capture tool\'s frame for {sought[i]} ms', runs, first, native_hashes)
        if k:
            shown = time_of(runs[k - 1][-1][0])
            w.check(f'{name}: {what} seeks {step} s from the time shown',
                    abs(sought[i] / 1000 - shown - step) <= SEEK_TOLERANCE,
                    f'to {sought[i]} ms from frame {runs[k - 1][-1][0]} at {shown:.3f} s')
        w.check(f'{name}: after {what} the address says ?at={minutes(sought[i])}',
                f'at={minutes(sought[i])}' in addresses[i] and 'from=' not in addresses[i], addresses[i])
    target = parts[part + 1]['name']
    starts = {e['name']: e['frame'] for e in map(json.loads, native['log'].splitlines()) if e['event'] == 'part'}
    lands(w, f'{name}: Page Down lands on the first frame of {target}', runs, starts[target], native_hashes)
    _, from_first = capture_frames(w, args, '--no-title', '--from', target)
    w.check(f'{name}: ?from={target} starts at that frame too', from_first == starts[target], f'frame {from_first}')
    w.check(f'{name}: after Page Down the address names the part', f'from={target}' in addresses[2] and
            'at=' not in addresses[2] and 'vga' in addresses[2], addresses[2])
    w.check(f'{name}: the media session names the part, by QUOBIND, playing',
            json.loads(media) == [parts[part + 1]['plainName'], 'QUOBIND', 'playing'], media)
    errors = played['errors'] + w.console_errors(lines)
    w.check(f'{name}: no errors on the console', not errors, failure='; '.join(errors))


def test_at_and_loop(w, args, server, base, native):
    """?at=M:SS near the end of demo-vga's show with ?loop: the capture tool's frame, then round."""
    name = 'at and loop in chromium'
    time_of = w.retrace_times(native['log'])
    end = max(int(n) for n in hashes_of(native))
    at_ms = int(time_of(end) * 1000) - 4000
    at = f'{at_ms // 60000}:{at_ms // 1000 % 60:02d}'
    run = w.Run(args, server, base, 'timeline-loop', 'chromium', f'test=play&vga&trace&shot=999&loop&at={at}&stop=12')
    try:
        played = run.wait('play', 40)
        address = run.evaluate('location.search')
        lines = run.lines()
    finally:
        run.close()
    if not w.check(f'{name}: the page reported its frames', played is not None, failure='no result'):
        return
    runs = stretches(played['drawn'])
    native_hashes = hashes_of(native)
    _, first = capture_frames(w, args, '--no-title', '--at', at)
    k = lands(w, f'{name}: ?at={at} starts at the capture tool\'s frame for that time', runs[:1], first, native_hashes)
    events = w.logged_events(lines)
    kinds = [e['event'] for t, e in events]
    again = lands(w, f'{name}: at the end the show plays again from its first frame', runs[1:], 0, native_hashes)
    w.check(f'{name}: and the show never ends', k is not None and again is not None and 'loop' in kinds and
            'exit' not in kinds and not played['text'], ', '.join(kinds[-4:]))
    w.check(f'{name}: the address follows it round', 'at=' not in address and 'loop' in address, address)
    errors = played['errors'] + w.console_errors(lines)
    w.check(f'{name}: no errors on the console', not errors, failure='; '.join(errors))


def test_seek_while_hidden(w, args, server, base):
    """A seek while the page is hidden (the media keys) lands, and the show stands still there
    until the page is shown again."""
    name = 'a seek while hidden in chromium'
    run = w.Run(args, server, base, 'timeline-hidden', 'chromium', 'test=play&vga&shot=999&hide=3:4&stop=10')
    try:
        hidden = run.until(lambda: run.evaluate("typeof pageShow !== 'undefined' && pageShow.paused()"), 30)
        if not w.check(f'{name}: hidden, the show is paused', hidden):
            return
        run.evaluate('pageShow.seekBy(10000)')
        sought = run.until(lambda: max(0, run.evaluate('pageShow.soughtMs()')), 3)
        landed = run.until(lambda: run.evaluate('pageShow.timeMs()') >= sought, 3)
        before = run.evaluate('pageShow.timeMs()')
        time.sleep(1)
        after, paused = run.evaluate('pageShow.timeMs()'), run.evaluate('pageShow.paused()')
        w.check(f'{name}: it lands and stands still', sought > 0 and landed and after == before and paused,
                f'at {before} ms and a second later {after} ms, paused {paused}')
        going = run.until(lambda: run.evaluate('!pageShow.paused() && pageShow.timeMs()') > after + 500, 8)
        w.check(f'{name}: shown again, it goes on', going)
    finally:
        run.close()


def control_presses():
    presses = []
    with open(os.path.join(HERE, '..', 'control_keys.txt')) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 6 and not line.startswith('#'):
                _, code, key, key_code, modifiers, control = fields
                presses.append((code, key, int(key_code), () if modifiers == '-' else tuple(modifiers.split('+')),
                                control))
    return presses


def test_control_keys(w, args, server, base, browser):
    """Each press of the window's table is the same control in the page."""
    name = f'keys in {browser}'
    run = w.Run(args, server, base, f'control-keys-{browser}', browser, 'test=play&vga&shot=999&stop=90&from=spark_fire')

    def controls():
        return [e['name'] for t, e in run.events() if e['event'] == 'control']
    try:
        if not w.check(f'{name}: the show plays', run.until(lambda: run.events(), 60)):
            return
        for code, key, key_code, modifiers, control in control_presses():
            before = len(controls())
            press(w, run, code, key, key_code, modifiers)
            taken = run.until(lambda: controls()[before:], 1 if control == 'none' else 5)
            got = taken[0] if taken else 'none'
            w.check(f'{name}: {"+".join(modifiers + (code,))} is {control}', got == control and len(taken) <= 1,
                    failure=f'it was {", ".join(taken) or "none"}')
            if control == 'quit':
                w.check(f'{name}: and the show ends', run.until(lambda: any(e['event'] == 'exit' for t, e in run.events()), 5))
    finally:
        run.close()
