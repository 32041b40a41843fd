"""The browser tests of the page's controls and address (web_test.py runs them; `web` is that
module, for its Run and check):

- address: each parameter given a value it cannot take shows a notice naming it and what it
  takes, and the show starts as it would without it (the options it starts with, the part it
  plays first); a good address shows none. In Chromium and Firefox.
- bar: in Chromium at 960x720 a click on the control bar's timeline takes the show there; the
  bar comes at a mouse move and goes two seconds after it, but not while the pointer is on it or
  its list of parts is open; its buttons pause, mute and turn the CRT look on; a click and a drag
  on the timeline seek to their place, the list
  jumps to its part and the keys work the timeline (against a stand-in for the show's timeline,
  show_recorder.js); Tab brings it up with the focus on its first button. As a 390x844 phone it
  fits the screen's width below the picture. With --shots, both are saved as pictures. In
  Firefox, a mouse move brings it up and its pause button pauses the show.
- file: the page opened from disk plays its music through the AudioWorklet, with nothing on the
  console of a worklet that would not load, in Chromium and Firefox; Chromium, which has no
  sound device there, says so.
"""
import io
import os
import time

from PIL import Image

BAR = "document.getElementById('bar')"
RECORDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'show_recorder.js')

# The address, the words its notice must hold ('' for none), the options the show starts with
# (None: not looked at) and the part it begins with.
ADDRESSES = [
    ('from=nonsense', 'from: no part named "nonsense"; the parts are title_picture, logo_slide', ['--hashes'],
     'title_picture'),
    ('vga&from=title_picture', 'from: the title picture is not part of the demo-vga show',
     ['--no-title', '--hashes'], 'logo_slide'),
    ('motion=x', 'motion takes exact or blend', ['--hashes'], 'title_picture'),
    ('crt=7', 'crt takes on or off', ['--hashes'], 'title_picture'),
    ('gentle=maybe', 'gentle takes on or off', ['--hashes'], 'title_picture'),
    ('at=soon', 'at: "soon" is no time of the show; at takes M:SS or seconds', None, 'title_picture'),
    ('vga&at=2:30', 'before its end at 2:24', None, 'logo_slide'),
    ('colour=red', 'the page knows no "colour"', ['--hashes'], 'title_picture'),
    ('from=spark_fire&crt=on&gentle=off', '', ['--crt', '--from', 'spark_fire', '--hashes'], 'spark_fire'),
]


def test_address(web, args, server, base, browser):
    name = f'address in {browser}'
    run = web.Run(args, server, base, f'address-{browser}', browser, 'test=play&stop=999')
    try:
        run.until(lambda: any(e['event'] == 'part' for t, e in run.events()), 60)
        for query, words, options, first in ADDRESSES:
            before = len(run.events())
            run.browser.navigate(f'{base}?test=play&stop=999&{query}&run=address-{browser}')

            def started():
                events = run.events()[before:]
                return next((e['name'] for t, e in events if e['event'] == 'part'), None)
            part = run.until(started, 60)

            def read(expression):
                try:
                    return run.evaluate(expression)
                except RuntimeError:
                    return None
            notice = read("(function (n) { return n.hidden ? '' : n.textContent; })(document.getElementById('notice'))")
            # Chromium has no sound device here, and says so too.
            notice = '\n'.join(line for line in (notice or '').split('\n') if not line.startswith('no sound:'))
            got = read('Module.page.startedWith')
            web.check(f'{name}: ?{query} ' + (f'says "{words}"' if words else 'says nothing'),
                      (words in notice and bool(notice)) if words else notice == '', f'"{notice}"')
            web.check(f'{name}: ?{query} starts the show at {first}' + (f' with {options}' if options else ''),
                      part == first and (options is None or got == options), f'{part}, {got}')
    finally:
        run.close()


def bar_state(run):
    return run.evaluate(f"(function (b) {{ return b.hidden ? 'hidden' : b.classList.contains('fading') ? 'fading' : "
                        f"'shown'; }})({BAR})")


def box_of(run, selector):
    """The centre of an element, and its left and right edges, in CSS pixels."""
    return run.evaluate(f"(function (e) {{ if (!e) return null; const r = e.getBoundingClientRect(); "
                        f"return [r.x + r.width / 2, r.y + r.height / 2, r.left, r.right, r.top, r.bottom]; }})"
                        f"(document.querySelector({selector!r}))")


def press(run, label):
    box = box_of(run, f'#bar button[aria-label="{label}"]')
    if box:
        run.browser.click(box[0], box[1])
    return box is not None


def title_has(run, word, present=True):
    return run.until(lambda: (word in run.evaluate('document.title')) == present, 3)


def calls(run):
    return run.evaluate('pageShow.calls.splice(0)')


def start_page(web, run, click):
    if not web.check(f'{run.name}: the page is ready to start', bool(run.ready())):
        return False
    click()
    return web.check(f'{run.name}: the show starts', bool(run.until(
        lambda: run.evaluate("document.getElementById('overlay').hidden"), 10)))


def test_bar(web, args, server, base):
    name = 'bar'
    run = web.Run(args, server, base, 'bar', 'chromium', 'vga')
    try:
        run.browser.desktop(960, 720)
        if not start_page(web, run, lambda: run.browser.click(480, 200)):
            return
        # The show's own timeline: a click on the timeline's middle takes the show there.
        run.browser.move(300, 300)
        run.browser.move(310, 300)
        run.until(lambda: bar_state(run) == 'shown', 2)
        track = box_of(run, '#timeline')
        run.browser.click(track[2] + (track[3] - track[2]) / 2, track[1])
        middle = run.evaluate('pageShow.lengthMs()') / 2
        landed = run.until(lambda: abs(run.evaluate('pageShow.timeMs()') - middle) < 3000, 30)
        web.check(f'{name}: a click on the timeline\'s middle takes the show there', landed,
                  f'{run.evaluate("pageShow.timeMs()")} ms for {middle:.0f}')
        # The show's own timeline bar, drawn on the canvas after a seek, keeps away from under it.
        canvas_bar = run.evaluate("(function (d) { const at = Module._web_status_image(d.width, d.height, 1); "
                                  "return Module.HEAP32[at / 4 + 2]; })(document.getElementById('display'))")
        web.check(f'{name}: while it is up, the canvas shows no timeline of its own', canvas_bar == 0,
                  f'{canvas_bar} pixels wide')
        run.evaluate(open(RECORDER).read())
        run.browser.move(480, 100)  # off the bar, which the pointer on it keeps
        run.until(lambda: bar_state(run) == 'hidden', 5)
        web.check(f'{name}: hidden, the bar takes no room', bar_state(run) == 'hidden' and
                  run.evaluate(f'{BAR}.getBoundingClientRect().height') == 0)
        run.browser.move(300, 300)
        run.browser.move(310, 300)
        web.check(f'{name}: a mouse move brings it up', run.until(lambda: bar_state(run) == 'shown', 2))
        web.check(f'{name}: it shows the time and the part\'s plain name',
                  run.evaluate("document.querySelector('#bar .info').textContent") == '0:30 / 2:24the mosaic plasma',
                  run.evaluate("document.querySelector('#bar .info').textContent"))
        time.sleep(1)
        still = bar_state(run) == 'shown'
        web.check(f'{name}: left alone, it goes after about two seconds',
                  still and run.until(lambda: bar_state(run) == 'hidden', 3), f'shown a second later: {still}')
        # On it, the pointer keeps it.
        run.browser.move(310, 300)
        pause = box_of(run, '#bar button[aria-label="pause"]')
        run.browser.move(pause[0], pause[1])
        time.sleep(3)
        web.check(f'{name}: the pointer on it keeps it', bar_state(run) == 'shown')
        # The buttons, the show's own keys' ways (the recorder's pause is the show's timeline's).
        web.check(f'{name}: pause asks the timeline to pause', press(run, 'pause') and calls(run) == [['togglePause', None]]
                  and run.until(lambda: box_of(run, '#bar button[aria-label="play"]'), 1))
        press(run, 'play')
        web.check(f'{name}: sound off mutes the show', press(run, 'sound off') and title_has(run, 'muted'),
                  run.evaluate('document.title'))
        web.check(f'{name}: sound on unmutes it', press(run, 'sound on') and title_has(run, 'muted', False))
        web.check(f'{name}: CRT turns the CRT look on', press(run, 'CRT look') and run.until(lambda: run.evaluate(
            "document.querySelector('[data-do=crt]').getAttribute('aria-pressed') === 'true'"), 1))
        press(run, 'CRT look')
        # The timeline: a click seeks there, a drag seeks once, where it ends.
        calls(run)
        track = box_of(run, '#timeline')
        length = run.evaluate('pageShow.lengthMs()')
        x = track[2] + (track[3] - track[2]) / 2
        run.browser.click(x, track[1])
        got = calls(run)
        web.check(f'{name}: a click on the timeline\'s middle seeks to the show\'s middle',
                  len(got) == 1 and got[0][0] == 'seekTo' and abs(got[0][1] - length / 2) < length / 100, f'{got}')
        run.browser.drag([(track[2] + 10, track[1]), (x, track[1]), (track[3] - 1, track[1])])
        got = calls(run)
        web.check(f'{name}: a drag along it seeks once, to its end',
                  len(got) == 1 and got[0][0] == 'seekTo' and abs(got[0][1] - length) < length / 100, f'{got}')
        # The parts' list: opened, it keeps the bar; a part in it is jumped to.
        chapters = box_of(run, '#bar [data-do=chapters]')
        run.browser.move(chapters[0], chapters[1])
        run.browser.click(chapters[0], chapters[1])
        listed = run.evaluate("Array.from(document.querySelectorAll('#chapters button span:first-child'))"
                              ".map(s => s.textContent)")
        web.check(f'{name}: the list of parts opens with each part\'s plain name', listed and len(listed) == 16 and
                  listed[0] == 'the logo slide' and listed[-1] == 'the final blur', f'{listed}')
        run.browser.move(480, 100)
        time.sleep(3)
        web.check(f'{name}: the list open keeps the bar', bar_state(run) == 'shown')
        if args.shots:
            save_shot(run, os.path.join(args.shots, 'page-bar.png'))
        fire = box_of(run, '#chapters button[data-part="4"]')
        run.browser.click(fire[0], fire[1])
        web.check(f'{name}: a part in the list is jumped to', calls(run) == [['jumpToPart', 4]] and
                  run.evaluate("document.getElementById('chapters').hidden"))
        # The keyboard: Tab brings the bar up and into focus; the timeline's keys seek and jump.
        run.until(lambda: bar_state(run) == 'hidden', 6)
        web.key(run, 'Tab', 'Tab', 9)
        web.check(f'{name}: Tab brings the bar up, its first button focused', bar_state(run) == 'shown' and
                  run.evaluate("document.activeElement.dataset.do") == 'pause')
        run.evaluate("document.getElementById('timeline').focus()")
        for code, code_key, number in (('ArrowRight', 'ArrowRight', 39), ('ArrowLeft', 'ArrowLeft', 37),
                                       ('PageDown', 'PageDown', 34)):
            web.key(run, code, code_key, number)
        got = calls(run)
        web.check(f'{name}: on the timeline, Right, Left and Page Down seek and jump',
                  got == [['seekBy', 10000], ['seekBy', -10000], ['jumpPart', 1]], f'{got}')
        web.key(run, 'Escape', 'Escape', 27)
        web.check(f'{name}: Escape there gives the keys back to the show',
                  run.evaluate("document.activeElement === document.body") and
                  not any(e['event'] == 'exit' for t, e in run.events()))
    finally:
        run.close()


def save_shot(run, path):
    """The page as it shows, at one pixel a CSS pixel, in 256 colours: small enough for docs/;
    after the notices at the start have gone."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    run.until(lambda: run.evaluate("document.getElementById('notice').hidden"), 12)
    picture = Image.open(io.BytesIO(run.browser.screenshot())).convert('RGB')
    ratio = run.evaluate('devicePixelRatio')
    if ratio != 1:
        picture = picture.resize((round(picture.width / ratio), round(picture.height / ratio)), Image.LANCZOS)
    picture.quantize(256).save(path, optimize=True)


def test_bar_phone(web, args, server, base):
    name = 'bar on a phone'
    width, height, ratio = web.PHONE
    run = web.Run(args, server, base, 'bar-phone', 'chromium', 'vga', phone=web.PHONE)
    try:
        if not start_page(web, run, lambda: run.browser.tap(width / 2, height / 2)):
            return
        run.evaluate(open(RECORDER).read())
        run.browser.tap(width / 2, height / 2)
        if not web.check(f'{name}: a tap brings it up', run.until(lambda: bar_state(run) == 'shown', 2)):
            return
        bar = box_of(run, '#bar')
        picture = box_of(run, '#display')
        buttons = run.evaluate("Array.from(document.querySelectorAll('#bar button')).filter(b => b.offsetParent)"
                               ".map(b => { const r = b.getBoundingClientRect(); return [r.left, r.right, r.height]; })")
        web.check(f'{name}: its buttons fit the screen\'s width, each a finger\'s size',
                  all(0 <= left and right <= width and h >= 44 for left, right, h in buttons), f'{buttons}')
        web.check(f'{name}: it sits below the picture, where there is room', bar[4] >= picture[5] - 1,
                  f'bar from {bar[4]:.0f}, picture to {picture[5]:.0f}')
        chapters = box_of(run, '#bar [data-do=chapters]')
        run.browser.tap(chapters[0], chapters[1])
        web.check(f'{name}: a tap opens the list of parts',
                  run.until(lambda: not run.evaluate("document.getElementById('chapters').hidden"), 1))
        if args.shots:
            save_shot(run, os.path.join(args.shots, 'page-bar-phone.png'))
        fire = box_of(run, '#chapters button[data-part="4"]')
        run.browser.tap(fire[0], fire[1])
        web.check(f'{name}: a tap on a part jumps to it', calls(run) == [['jumpToPart', 4]])
        run.browser.tap(width / 2, height / 2)
        web.check(f'{name}: a tap on the picture takes it away', run.until(lambda: bar_state(run) == 'hidden', 2))
    finally:
        run.close()


def test_bar_firefox(web, args, server, base):
    name = 'bar in firefox'
    run = web.Run(args, server, base, 'bar-firefox', 'firefox', 'vga')
    try:
        if not start_page(web, run, lambda: run.browser.click(480, 200)):
            return
        run.browser.move(300, 300)
        run.browser.move(320, 310)
        if not web.check(f'{name}: a mouse move brings it up', run.until(lambda: bar_state(run) == 'shown', 2)):
            return
        pause = box_of(run, '#bar button[aria-label="pause"]')
        run.browser.click(pause[0], pause[1])
        web.check(f'{name}: its pause button pauses the show', title_has(run, 'paused'), run.evaluate('document.title'))
        run.browser.move(480, 100)
        web.check(f'{name}: left alone, it goes', run.until(lambda: bar_state(run) == 'hidden', 4))
    finally:
        run.close()


def test_file(web, args, server, browser):
    """The page from disk: Chromium without a sound device, Firefox with one (without one its
    audio never starts)."""
    sound = browser == 'firefox'
    name = f'from disk in {browser}'
    run = web.Run(args, server, 'file://' + os.path.abspath(args.page), f'file-{browser}', browser,
                  'test=play&stop=999', sound=sound)
    try:
        run.until(lambda: any('audio: the show went on' in line for line in run.lines()), 30)
        time.sleep(1)
        lines = run.lines()
    finally:
        run.close()
    audio = web.audio_lines(lines)
    web.check(f'{name}: an AudioWorklet plays the music', any('an AudioWorklet plays the music' in a for a in audio),
              failure='; '.join(audio))
    bad = [line for line in lines if 'worklet' in line.lower() and 'AudioWorklet plays' not in line or
           'ScriptProcessorNode' in line or 'Not allowed to load' in line or line.startswith('Uncaught')]
    web.check(f'{name}: nothing on the console of a worklet that did not load', not bad, failure='; '.join(bad))
    if browser == 'chromium':
        notices = [line for line in lines if line.startswith('quobind: notice: no sound: the browser finds no sound device')]
        web.check(f'{name}: without a sound device, the page says so', bool(notices), failure='; '.join(audio))
