# The figures of bench/heard-vs-shown.sh (run by /usr/bin/python3, for Pillow):
#     heard_vs_shown.py frames CAPTURE_LOG          the frames to write for finding the flashes
#     heard_vs_shown.py events CAPTURE_DIR RUN_DIR LABEL   a line for a run: each event's offset
#     heard_vs_shown.py table RUNS_TXT              the table of all runs' lines, a row an output
#     heard_vs_shown.py raw-clock                   CLOCK_MONOTONIC less CLOCK_MONOTONIC_RAW (ns)
# An event is a picture whose brightness jumps (a part's white flash on a song position's first
# row, the smear re-lit) and the music's onset beside it. Its offset is the time the onset left
# the sound server less the time the picture was presented, against the same in the capture
# tool's virtual time (the onset's sample less the frame's retrace): positive where the music
# is heard later than the capture tool has it, negative where earlier.
import array, json, statistics, sys, wave

RATE = 44100
RETRACE = 359200 / 25175000  # the 320x200 mode's frame, in seconds


def read_log(path):
    events = []
    for line in open(path):
        try:
            events.append(json.loads(line))
        except ValueError:
            pass
    return events


def parts_of(log):
    return [e for e in log if e['event'] == 'part']


def smear_range(log):
    parts = parts_of(log)
    for p, after in zip(parts, parts[1:]):
        if p['name'] == 'picture_smear':
            return p['frame'], after['frame']
    return None


def frames(log_path):
    log = read_log(log_path)
    ranges = [f"{max(p['frame'] - 2, 0)}-{p['frame'] + 8}" for p in parts_of(log)]
    smear = smear_range(log)
    if smear:
        ranges.append(f'{smear[0]}-{smear[1]}')
    print(','.join(ranges))


def brightness(capture_dir, frame):
    from PIL import Image, ImageStat
    try:
        picture = Image.open(f'{capture_dir}/frames/frame-{frame:06d}.png').convert('L')
    except OSError:
        return None
    return ImageStat.Stat(picture).mean[0]


# The pictures whose brightness jumps, with where the music's onset is looked for (seconds
# from the picture's frame): (frame, kind, earliest, latest). A part's white flash comes in
# its first frames, the onset at its first row's start, the retrace before its first frame or
# less; the smear is re-lit on the row after the kick's (a row lasts 40 ms).
def picture_events(capture_dir, log):
    found = []
    music = next(e['frame'] for e in log if e['event'] == 'music_start')
    for p in parts_of(log):
        if p['pattern_row'] != 0 or p['frame'] < music:
            continue
        levels = [brightness(capture_dir, f) for f in range(p['frame'] - 1, p['frame'] + 9)]
        for i in range(1, len(levels)):
            if levels[i] is not None and levels[i - 1] is not None and levels[i] - levels[i - 1] > 50:
                before = (i - 1) * RETRACE
                found.append((p['frame'] + i - 1, 'flash ' + p['name'], -before - 0.02, -before + 0.003))
                break
    smear = smear_range(log)
    if smear:
        previous = None
        for f in range(smear[0], smear[1]):
            level = brightness(capture_dir, f)
            if previous is not None and level is not None and level - previous > 8:
                found.append((f, 'smear', -0.06, -0.025))
            previous = level
    return sorted(found)


def mono(samples):
    return array.array('i', (samples[i] + samples[i + 1] for i in range(0, len(samples) - 1, 2)))


def read_wav(path):
    with wave.open(path) as w:
        samples = array.array('h', w.readframes(w.getnframes()))
    return mono(samples)


def read_raw(path):
    samples = array.array('h')
    with open(path, 'rb') as f:
        samples.frombytes(f.read())
    if len(samples) % 2:
        samples = samples[:-1]
    return mono(samples)


# The music's onset between samples `first` and `last`: the start of the 2 ms block whose
# energy rises most over the 10 ms before it.
def onset(music, first, last):
    block = 88
    def energy(start, n):
        return sum(v * v for v in music[max(start, 0):max(start + n, 0)]) / max(n, 1)
    best, best_rise = first, -1.0
    for start in range(first, last, block // 2):
        rise = energy(start, block) / (energy(start - 5 * block, 5 * block) + 1e6)
        if rise > best_rise:
            best, best_rise = start, rise
    return best


def correlation(a, a0, b, b0, n, step):
    s = ab = aa = bb = 0
    for i in range(0, n, step):
        x, y = a[a0 + i], b[b0 + i]
        ab += x * y
        aa += x * x
        bb += y * y
    return ab / ((aa * bb) ** 0.5 + 1)


# Where sample `s` of the capture's music is in the recording, near `guess`: the lag that
# matches 100 ms of music around it best, searched coarsely then to the sample.
def locate(music, heard, s, guess, reach):
    n, half = 4410, 2205
    start = max(s - half, 0)  # at the music's first note, the 100 ms from it
    if start + n > len(music):
        return None, 0
    def score(lag, step):
        j = start + lag
        if j < 0 or j + n > len(heard):
            return -2
        return correlation(music, start, heard, j, n, step)
    coarse = max(range(guess - reach, guess + reach + 1, 4), key=lambda lag: score(lag, 4))
    fine = max(range(coarse - 6, coarse + 7), key=lambda lag: score(lag, 1))
    return fine, score(fine, 1)


# The wall time of each frame of the recording, from the recorder's stamps near it: each
# stamp gives the recording's first frame's time, the median of those within 2 s is taken.
def recording_clock(stamps_path):
    stamps = []
    for line in open(stamps_path):
        frame, ns = line.split()
        stamps.append((int(frame), int(ns) - int(frame) * 1e9 / RATE))
    def at(frame):
        near = [t for f, t in stamps if abs(f - frame) < 2 * RATE]
        return statistics.median(near) + frame * 1e9 / RATE
    return at, stamps


# The first picture drawn that is the capture tool's frame `frame` or one of the two after it
# (a 60 Hz display passes some frames by), found by its hash near where it is due: where the
# show followed the music to later, its frames are numbered later than the capture tool's, by
# as much as its part began later. Else the first drawn of that number or after; with whether
# it was found by its hash.
def shown(drawn, hashes, frame, shift):
    wanted = {hashes.get(str(f)) for f in range(frame, frame + 3)} - {None}
    due = frame + shift
    for e in drawn:
        if e['hash'] in wanted and abs(e['frame'] - due) <= 3:
            return e, True
    return next((e for e in drawn if e['frame'] >= due), None), False


# How many frames later than the capture tool's the run shows what follows the music at frame
# `frame`: by as much as the music was followed to later before it.
def music_shift(window_log, frame):
    return round(-sum(e['ms'] for e in window_log if e['event'] == 'music_apart' and e['frame'] <= frame)
                 / 1000 / RETRACE)


# How many frames later the run began the part that frame `frame` of the capture tool is in.
def part_shift(capture_log, window_log, frame):
    began = [p for p in parts_of(capture_log) if p['frame'] <= frame]
    if not began:
        return 0
    mine = [p for p in parts_of(window_log) if p['name'] == began[-1]['name']]
    return mine[0]['frame'] - began[-1]['frame'] if mine else 0


def events(capture_dir, run_dir, label):
    capture_log = read_log(f'{capture_dir}/log.jsonl')
    music_frame = next(e['frame'] for e in capture_log if e['event'] == 'music_start')
    hashes = dict(line.split() for line in open(f'{capture_dir}/hashes.txt'))
    music = read_wav(f'{capture_dir}/music.wav')
    heard = read_raw(f'{run_dir}/monitor.raw')
    clock, stamps = recording_clock(f'{run_dir}/monitor.stamps')
    window_log = read_log(f'{run_dir}/log.jsonl')
    drawn = [e for e in window_log if e['event'] == 'drawn' and e['frame'] >= 0]
    # A program whose steady clock is another (Wine's is CLOCK_MONOTONIC_RAW): the recording's
    # clock less its, taken at the run's start.
    try:
        apart = int(open(f'{run_dir}/clock-offset.txt').read())
    except OSError:
        apart = 0
    for e in drawn:
        if 'presented_ns' in e:
            e['presented_ns'] += apart
    # The music's first sound, in both, for a first guess of the lag.
    first = next(i for i, v in enumerate(music) if v != 0)
    first_heard = next((i for i, v in enumerate(heard) if v != 0), None)
    if first_heard is None:
        print(f'{label} no_sound')
        return
    lag = first_heard - first
    found = []
    for frame, kind, earliest, latest in picture_events(capture_dir, capture_log):
        shown_at = (frame - music_frame) * RETRACE
        s = onset(music, max(round((shown_at + earliest) * RATE), 0), max(round((shown_at + latest) * RATE), 1))
        located, match = locate(music, heard, s, lag, round(0.03 * RATE))
        if located is None or match < 0.8:
            located, match = locate(music, heard, s, lag, round(0.5 * RATE))
        if located is None or match < 0.8:
            found.append((kind, frame, None))
            continue
        lag = located
        # A part's flash comes as the part begins; the smear is re-lit as the music's row comes.
        shift = part_shift(capture_log, window_log, frame) if kind.startswith('flash') else music_shift(window_log, frame)
        picture, same = shown(drawn, hashes, frame, shift)
        if picture is None or 'presented_ns' not in picture:
            found.append((kind, frame, None))
            continue
        heard_ns = clock(s + lag)
        offset = (heard_ns - picture['presented_ns']) / 1e6
        designed = (s / RATE - shown_at) * 1e3
        found.append((kind, frame, offset - designed, offset, designed, picture['frame'] - frame, same, match))
    spread = [t for _, t in stamps]
    line = {'label': label, 'events': found,
            'stamp_spread_ms': (max(spread) - min(spread)) / 1e6 if spread else None,
            'held_ms': [e['ms'] for e in window_log if e['event'] == 'held'],
            'music_apart_ms': [e['ms'] for e in window_log if e['event'] == 'music_apart']}
    print(json.dumps(line))


# A line fitted to the offsets against the time of their events (seconds from the music's
# start): the offset at the start and its drift a minute.
def fit(found):
    xs = [e[1] * RETRACE for e in found]
    ys = [e[2] for e in found]
    if len(set(xs)) < 2:
        return ys[0], 0.0
    slope = statistics.covariance(xs, ys) / statistics.variance(xs)
    return statistics.mean(ys) - slope * statistics.mean(xs), slope * 60


def table(runs_path):
    outputs = {}
    for line in open(runs_path):
        if not line.startswith('{'):
            continue
        run = json.loads(line)
        server, program = run['label'].split()[:2]
        outputs.setdefault((server, program), []).append([e for e in run['events'] if e[2] is not None])
    print('| output | program | runs | events | median (ms) | middle half (ms) | worst (ms) | within 14.3 ms |'
          ' at the start, fitted (ms) | drift (ms a minute) |')
    print('|---|---|---|---|---|---|---|---|---|---|')
    for (server, program), runs in outputs.items():
        found = [e for run in runs for e in run]
        offsets = sorted(e[2] for e in found)
        if not offsets:
            continue
        q = statistics.quantiles(offsets, n=4) if len(offsets) > 1 else [offsets[0]] * 3
        worst = max(offsets, key=abs)
        inside = sum(abs(o) <= 14.3 for o in offsets)
        fits = [fit(run) for run in runs if run]
        start = statistics.median(f[0] for f in fits)
        drift = statistics.median(f[1] for f in fits)
        print(f'| {server} | {program} | {len(runs)} | {len(offsets)} | {statistics.median(offsets):+.1f} | '
              f'{q[0]:+.1f} to {q[2]:+.1f} | {worst:+.1f} | {inside} of {len(offsets)} | {start:+.1f} | {drift:+.1f} |')


# CLOCK_MONOTONIC less CLOCK_MONOTONIC_RAW, in nanoseconds: the narrowest of a few readings.
def raw_clock():
    import time
    best = None
    for _ in range(20):
        before = time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW)
        steady = time.monotonic_ns()
        after = time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW)
        if best is None or after - before < best[0]:
            best = (after - before, steady - (before + after) // 2)
    print(best[1])


if __name__ == '__main__':
    {'raw-clock': raw_clock,
     'frames': lambda: frames(sys.argv[2]),
     'events': lambda: events(*sys.argv[2:5]),
     'table': lambda: table(sys.argv[2])}[sys.argv[1]]()
