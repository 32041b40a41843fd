"""The browsers the page is tested in, each driven the way it can be: Debian's Chromium through
its DevTools protocol, Debian's Firefox ESR through its Marionette protocol (Debian has no
geckodriver); and a PulseAudio server with a null sink, paced in real time, for the runs with
a sound device. Every browser writes the page's console to a file, which `console_lines` reads.
"""
import base64
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


def stop_process_group(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def wait_for_file(path, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            return
        time.sleep(0.05)
    raise RuntimeError(f'{what} did not start within {seconds} s')


class SoundServer:
    """A PulseAudio server of its own with one null sink: a sound device that plays to nobody,
    in real time. `env` points a browser at it."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix='quobind-pulse-')
        socket_path = os.path.join(self.dir, 'native')
        env = dict(os.environ, HOME=self.dir, XDG_RUNTIME_DIR=self.dir, XDG_CONFIG_HOME=self.dir)
        self.log = open(os.path.join(self.dir, 'pulse.log'), 'wb')
        self.process = subprocess.Popen(
            ['pulseaudio', '--daemonize=no', '--exit-idle-time=-1', '-n', '--use-pid-file=no', '--disable-shm=yes',
             '-L', f'module-native-protocol-unix socket={socket_path} auth-anonymous=1',
             '-L', 'module-null-sink sink_name=quobind'],
            env=env, stdout=self.log, stderr=self.log, start_new_session=True)
        deadline = time.monotonic() + 20
        while not os.path.exists(socket_path):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError('the PulseAudio server did not start (pulse.log: '
                                   + open(os.path.join(self.dir, 'pulse.log'), errors='replace').read()[-500:] + ')')
            time.sleep(0.05)
        self.env = {'PULSE_SERVER': f'unix:{socket_path}'}

    def close(self):
        stop_process_group(self.process)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


# Without a sound device: no sound server to find, and no ALSA card in a test machine.
NO_SOUND = {'PULSE_SERVER': 'unix:/nonexistent/quobind-no-sound'}


class Chromium:
    """Debian's Chromium, headless, on about:blank until `navigate`; its console goes to `log`.
    Before the page loads, `throttle` slows its main thread down that many times and `phone`
    makes it a touch screen of that many CSS pixels (width, height, device pixel ratio)."""

    name = 'Chromium'

    def __init__(self, binary, log, sound_env, window=(960, 720)):
        self.profile = tempfile.mkdtemp(prefix='quobind-chromium-')
        flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
                 '--autoplay-policy=no-user-gesture-required', f'--window-size={window[0]},{window[1]}',
                 '--enable-logging=stderr', '--v=0', f'--user-data-dir={self.profile}',
                 '--remote-debugging-port=0', '--remote-allow-origins=*']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')  # Chromium refuses to run as root inside its sandbox
        self.process = subprocess.Popen([binary, *flags, 'about:blank'], stdout=subprocess.DEVNULL, stderr=log,
                                        env=dict(os.environ, **sound_env), start_new_session=True)
        self.devtools = None
        try:
            active = os.path.join(self.profile, 'DevToolsActivePort')
            wait_for_file(active, 30, 'Chromium')
            port = open(active).read().split()[0]
            deadline = time.monotonic() + 30
            while True:
                targets = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list', timeout=10))
                pages = [t for t in targets if t['type'] == 'page']
                if pages or time.monotonic() > deadline:
                    break
                time.sleep(0.1)
            self.devtools = DevTools(pages[0]['webSocketDebuggerUrl'])
        except Exception:
            self.close()
            raise

    def throttle(self, rate):
        self.devtools.call('Emulation.setCPUThrottlingRate', {'rate': rate})

    def phone(self, width, height, ratio):
        self.devtools.call('Emulation.setDeviceMetricsOverride',
                           {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True})
        self.devtools.call('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def navigate(self, url):
        self.devtools.call('Page.navigate', {'url': url})

    def viewport(self, width, height):
        """The page's size becomes width x height CSS pixels, one device pixel each."""
        self.devtools.call('Emulation.setDeviceMetricsOverride',
                           {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

    def evaluate(self, expression):
        reply = self.devtools.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True})
        if 'exceptionDetails' in reply:
            raise RuntimeError(f'{expression}: {reply["exceptionDetails"]}')
        return reply['result'].get('value')

    MODIFIERS = {'alt': 1, 'ctrl': 2, 'meta': 4, 'shift': 8}

    def key(self, code, key, key_code, down=True, repeat=False, modifiers=()):
        """A key pressed or released, as the keyboard gives it (a trusted event), with the
        modifiers named held ('shift', 'ctrl', 'alt', 'meta')."""
        self.devtools.call('Input.dispatchKeyEvent', {
            'type': 'rawKeyDown' if down else 'keyUp', 'code': code, 'key': key,
            'windowsVirtualKeyCode': key_code, 'autoRepeat': repeat,
            'modifiers': sum(self.MODIFIERS[m] for m in modifiers)})

    def click(self, x, y, count=1):
        for n in range(1, count + 1):
            for kind in ('mousePressed', 'mouseReleased'):
                self.devtools.call('Input.dispatchMouseEvent',
                                   {'type': kind, 'x': x, 'y': y, 'button': 'left', 'clickCount': n})

    def tap(self, x, y):
        for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
            self.devtools.call('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    def desktop(self, width, height):
        """A page of exactly that many CSS pixels, one device pixel each."""
        self.devtools.call('Emulation.setDeviceMetricsOverride',
                           {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

    def move(self, x, y):
        self.devtools.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y})

    def drag(self, points):
        """The left button pressed at the first point, moved through the others, released at the last."""
        (x, y), rest = points[0], points[1:]
        self.devtools.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y})
        self.devtools.call('Input.dispatchMouseEvent',
                           {'type': 'mousePressed', 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})
        for x, y in rest:
            self.devtools.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y, 'buttons': 1})
        self.devtools.call('Input.dispatchMouseEvent',
                           {'type': 'mouseReleased', 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})

    def screenshot(self):
        """The page as it shows now, a PNG."""
        return base64.b64decode(self.devtools.call('Page.captureScreenshot', {'format': 'png'})['data'])

    def close(self):
        if self.devtools:
            self.devtools.close()
        stop_process_group(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)


class DevTools:
    """Chromium's DevTools protocol over its websocket: calls and their replies."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.replies = {}
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:
                with self.lock:
                    self.replies[None] = 'closed'
                    self.lock.notify_all()
                return
            if 'id' in message:
                with self.lock:
                    self.replies[message['id']] = message
                    self.lock.notify_all()

    def call(self, method, params=None, seconds=60):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        self.socket.send(json.dumps({'id': ident, 'method': method, 'params': params or {}}))
        deadline = time.monotonic() + seconds
        with self.lock:
            while ident not in self.replies:
                if None in self.replies or not self.lock.wait(timeout=max(0.01, deadline - time.monotonic())):
                    if None in self.replies or time.monotonic() >= deadline:
                        raise RuntimeError(f'DevTools: no reply to {method}')
            reply = self.replies.pop(ident)
        if 'error' in reply:
            raise RuntimeError(f'DevTools: {method}: {reply["error"]}')
        return reply.get('result', {})

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Firefox:
    """Debian's Firefox ESR, headless, driven through Marionette; its console goes to `log`.
    Its profile lets sound start without a gesture, as Chromium's flag does."""

    name = 'Firefox'
    KEYS = {'Escape': '\ue00c', 'F11': '\ue03b', 'F12': '\ue03c', 'Pause': '\ue00b', 'KeyM': 'm', 'KeyP': 'p',
            'F1': '\ue031', 'Enter': '\ue006', 'ArrowLeft': '\ue012', 'ArrowRight': '\ue014', 'PageUp': '\ue00e',
            'PageDown': '\ue00f', 'NumpadSubtract': '\ue027', 'NumpadAdd': '\ue025'}
    MODIFIERS = {'shift': '\ue008', 'ctrl': '\ue009', 'alt': '\ue00a', 'meta': '\ue03d'}

    def __init__(self, binary, log, sound_env, window=(960, 720)):
        self.profile = tempfile.mkdtemp(prefix='quobind-firefox-')
        self.port = free_port()
        prefs = {
            'marionette.port': self.port,
            'devtools.console.stdout.content': True,
            'media.autoplay.default': 0,
            'media.autoplay.blocking_policy': 0,
            'browser.shell.checkDefaultBrowser': False,
            'browser.startup.homepage_override.mstone': 'ignore',
            'browser.aboutwelcome.enabled': False,
            'datareporting.policy.dataSubmissionEnabled': False,
            'toolkit.telemetry.reportingpolicy.firstRun': False,
            'app.update.disabledForTesting': True,
            'browser.download.dir': self.profile,
            'browser.download.folderList': 2,
            'full-screen-api.warning.timeout': 0,
            'full-screen-api.transition-duration.enter': '0 0',
            'full-screen-api.transition-duration.leave': '0 0',
        }
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            for name, value in prefs.items():
                f.write(f'user_pref("{name}", {json.dumps(value)});\n')
        self.process = subprocess.Popen(
            [binary, '--headless', '--marionette', '--no-remote', '--profile', self.profile,
             '--window-size', f'{window[0]},{window[1]}', 'about:blank'],
            stdout=log, stderr=subprocess.STDOUT, env=dict(os.environ, MOZ_HEADLESS='1', **sound_env),
            start_new_session=True)
        self.socket = None
        self.next_id = 0
        try:
            deadline = time.monotonic() + 60
            while True:
                try:
                    self.socket = socket.create_connection(('127.0.0.1', self.port), timeout=60)
                    break
                except OSError:
                    if self.process.poll() is not None or time.monotonic() > deadline:
                        raise RuntimeError('Firefox did not open its Marionette port')
                    time.sleep(0.2)
            self.buffer = b''
            self.receive()  # the server's hello
            self.call('WebDriver:NewSession', {'capabilities': {'alwaysMatch': {'pageLoadStrategy': 'none'}}})
        except Exception:
            self.close()
            raise

    def receive(self):
        while b':' not in self.buffer:
            self.buffer += self.read_some()
        length, rest = self.buffer.split(b':', 1)
        while len(rest) < int(length):
            rest += self.read_some()
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def read_some(self):
        data = self.socket.recv(65536)
        if not data:
            raise RuntimeError('Marionette: Firefox closed the connection')
        return data

    def call(self, command, params=None):
        self.next_id += 1
        body = json.dumps([0, self.next_id, command, params or {}]).encode()
        self.socket.sendall(str(len(body)).encode() + b':' + body)
        while True:
            reply = self.receive()
            if reply[0] == 1 and reply[1] == self.next_id:
                break
        if reply[2]:
            raise RuntimeError(f'Marionette: {command}: {reply[2]}')
        return reply[3]

    def navigate(self, url):
        self.call('WebDriver:Navigate', {'url': url})

    def viewport(self, width, height):
        """The page's size becomes width x height CSS pixels: the window is sized until it is."""
        size = [width, height]
        for _ in range(4):
            self.call('WebDriver:SetWindowRect', {'width': size[0], 'height': size[1]})
            got = self.evaluate('[innerWidth, innerHeight]')
            if got == [width, height]:
                return
            size = [size[0] + width - got[0], size[1] + height - got[1]]
        raise RuntimeError(f'Firefox: the page is {got[0]}x{got[1]}, not {width}x{height}')

    def evaluate(self, expression):
        return self.call('WebDriver:ExecuteScript', {'script': f'return ({expression});', 'args': []}).get('value')

    def key(self, code, key, key_code, down=True, repeat=False, modifiers=()):
        """As Chromium's: the modifiers go down before the key and up after it."""
        value = self.KEYS.get(code, key)
        held = [{'type': 'keyDown' if down else 'keyUp', 'value': self.MODIFIERS[m]} for m in modifiers]
        pressed = [{'type': 'keyDown' if down else 'keyUp', 'value': value}]
        self.call('WebDriver:PerformActions', {'actions': [{
            'type': 'key', 'id': 'keyboard', 'actions': held + pressed if down else pressed + held}]})

    def click(self, x, y, count=1):
        steps = [{'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport'}]
        for _ in range(count):
            steps += [{'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}]
        self.call('WebDriver:PerformActions', {'actions': [{
            'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'}, 'actions': steps}]})

    def move(self, x, y):
        self.call('WebDriver:PerformActions', {'actions': [{
            'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
            'actions': [{'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport'}]}]})

    def close(self):
        if self.socket:
            try:
                self.call('WebDriver:DeleteSession')
            except Exception:
                pass
            self.socket.close()
        stop_process_group(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)


def console_lines(path):
    """The page's console lines in a browser's log: Chromium's stderr or Firefox's stdout."""
    lines = []
    with open(path, errors='replace') as f:
        for line in f:
            m = re.search(r':CONSOLE:\d+\] "(.*)", source:', line)
            if m:
                lines.append(m.group(1))
                continue
            m = re.match(r'console\.(?:log|info|warn|error): (".*")\s*$', line)
            if m:
                try:
                    lines.append(json.loads(m.group(1)))
                except ValueError:
                    lines.append(m.group(1))
    return lines
