#!/usr/bin/python3
"""part_offsets.py NAME CAPTURE-LOG SHOW-LOG: one line, how far the show's log (DEMO_LOG, in
real time) strays from the capture tool's: the worst part's start in frames, and the worst
distance in rows between the music the show heard at a part's start and what the capture
tool heard at that frame (rows of 40 ms)."""
import json
import sys

ROW_SECONDS = 0.04
PERIODS = {0: 800 * 449, 1: 800 * 449, 2: 800 * 525}  # the modes' retrace periods in dot clocks


def events(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def retrace_times(log):
    """The time of each retrace: a mode set takes effect from the retrace after the next."""
    changes = {e['frame']: e['mode'] for e in log if e['event'] == 'mode'}

    def time_of(n):
        t, mode = 0.0, 0
        for k in range(n):
            mode = changes.get(k - 1, mode)
            t += PERIODS[mode] / 25175000
        return t
    return time_of


def rows(e):
    return e['song_position'] * 64 + e['pattern_row']


def main():
    name, capture_log, show_log = sys.argv[1:4]
    want = [e for e in events(capture_log) if e['event'] == 'part']
    seen = {e['name']: e for e in events(show_log) if e['event'] == 'part'}
    time_of = retrace_times(events(capture_log))
    frames, apart, missing = [], [], []
    for w in want:
        s = seen.get(w['name'])
        if s is None:
            missing.append(w['name'])
            continue
        frames.append((abs(s['frame'] - w['frame']), s['frame'] - w['frame'], w['name']))
        heard = rows(w) + (time_of(s['frame']) - time_of(w['frame'])) / ROW_SECONDS
        apart.append((abs(heard - rows(s)), heard - rows(s), w['name']))
    if not frames:
        print(f'{name}: no part logged')
        return
    f, r = max(frames), max(apart)
    print(f'{name}: worst {f[1]:+d} frames ({f[2]}), music {r[1]:+.1f} rows ({r[2]})'
          + (f'; missing {", ".join(missing)}' if missing else ''))


if __name__ == '__main__':
    main()
