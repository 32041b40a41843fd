# The page's run of bench/heard-vs-shown.sh (by /usr/bin/python3, for the browser tests'
# modules): the page in a browser, headless, served from 127.0.0.1, playing the whole show to a
# PulseAudio server of its own with a null sink, whose monitor is recorded meanwhile; the frames
# the page drew go to RUN_DIR/log.jsonl as the window's `drawn` lines, their times on the same
# clock as the recording's, for heard_vs_shown.py.
#     heard_vs_shown_page.py BROWSER PROGRAM PAGE RECORDER RUN_DIR CORES
import json
import os
import subprocess
import sys
import threading
import time
import types

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import web_test  # noqa: E402  the browser tests' server, runs and browsers


# The wall clock less the steady clock, in nanoseconds: the narrowest of a few readings.
def clock_offset():
    best = None
    for _ in range(20):
        before = time.monotonic_ns()
        wall = time.time_ns()
        after = time.monotonic_ns()
        if best is None or after - before < best[0]:
            best = (after - before, wall - (before + after) // 2)
    return best[1]


def main():
    browser, program, page, recorder, run_dir, cores = sys.argv[1:7]
    os.makedirs(run_dir, exist_ok=True)
    server = web_test.Server(os.path.dirname(os.path.abspath(page)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f'http://127.0.0.1:{server.server_address[1]}/{os.path.basename(page)}'
    args = types.SimpleNamespace(work=run_dir, chromium=os.environ.get('CHROMIUM', 'chromium'),
                                 firefox=os.environ.get('FIREFOX', 'firefox-esr'))
    query = 'test=play&start=gesture&stop=100000&heard=1' + ('&vga' if program == 'demo-vga' else '')
    run = web_test.Run(args, server, base, 'page', browser, query, sound=True)
    recording = None
    try:
        # The browser's processes and the server on the cores given.
        subprocess.run(['taskset', '-a', '-p', '-c', cores, str(run.browser.process.pid)], capture_output=True)
        subprocess.run(['taskset', '-a', '-p', '-c', cores, str(run.sound.process.pid)], capture_output=True)
        prompt = run.ready()
        if prompt is None:
            print(f'heard_vs_shown_page.py: the page in {browser} did not get ready', file=sys.stderr)
            return 1
        recording = subprocess.Popen(
            ['taskset', '-c', cores, recorder, 'quobind.monitor', 'monitor.raw', 'monitor.stamps'],
            cwd=run_dir, env=dict(os.environ, **run.sound.env), stderr=open(os.path.join(run_dir, 'recorder.txt'), 'w'))
        time.sleep(0.5)
        offset = clock_offset()
        if prompt:
            run.browser.click(480, 360)
        run.until(lambda: any(e['event'] == 'exit' for t, e in run.events()), 400, 1)
        heard = run.wait('heard', 30)
        offset_after = clock_offset()
    finally:
        if recording:
            recording.terminate()
            recording.wait()
        lines = run.lines()
        run.close()
    if not heard:
        print(f'heard_vs_shown_page.py: no frames from the page in {browser}', file=sys.stderr)
        return 1
    with open(os.path.join(run_dir, 'log.jsonl'), 'w') as log:
        for t, e in web_test.logged_events(lines):
            log.write(json.dumps(e) + '\n')
        for ms, frame, hash_ in heard['frames']:
            # The page's times are the wall clock at its start and its steady clock since.
            presented = round(ms * 1e6) - offset
            log.write(json.dumps({'event': 'drawn', 'frame': frame, 'hash': hash_, 'presented_ns': presented}) + '\n')
    with open(os.path.join(run_dir, 'clocks.txt'), 'w') as f:
        f.write(f'wall less steady at the start {offset} ns, at the end {offset_after} ns\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
