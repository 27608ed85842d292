#!/usr/bin/python3
"""The browser build played on an emulated phone (touch, 405 x 720 at a pixel ratio of 3) in
headless Chromium: the page loads without an error, its manifest's icons load at the sizes
they claim (PNGs of 192 and 512 pixels among them), level 1 is won by a touch drag up to its
level-complete panel, the win is still there after a reload (the progress written through to
IndexedDB), the browser's back action is the game's back (a pause in a level, nothing on
the menu), and the sound, held until a gesture, runs after the first touch. Screenshots of
each step go to the given folder.

usage: play.py BUILD_DIR SCREENSHOT_DIR
"""
import json
import os
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import web_serve  # noqa: E402

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT, RATIO = 405, 720, 3
CANVAS_W, CANVAS_H = 1080, 1920
# A fast 4G network as Chromium's developer tools emulate it: 9 and 1.5 Mbit/s at 90 %, and
# 60 ms of latency made 2.75 times longer.
FAST_4G = {'offline': False, 'latency': 60 * 2.75, 'download_throughput': 9e6 / 8 * 0.9,
           'upload_throughput': 1.5e6 / 8 * 0.9}
# What a first visit may download before the menu shows.
FIRST_LOAD_BYTES = 1_500_000


class Failure(Exception):
    pass


def serve(folder):
    """The site served as tools/web.sh serves it (compressed copies in place of the files), on
    127.0.0.1 (a secure context, as the service worker needs); its port: server_address[1]."""
    httpd = web_serve.server(folder)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for a in ('--headless=new', '--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader',
              '--use-angle=swiftshader', '--autoplay-policy=document-user-activation-required',
              f'--user-data-dir={profile}'):
        options.add_argument(a)
    options.add_experimental_option('mobileEmulation', {
        'deviceMetrics': {'width': WIDTH, 'height': HEIGHT, 'pixelRatio': RATIO, 'touch': True},
        'userAgent': 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) '
                     'Chrome/120.0 Mobile Safari/537.36'})
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


class Page:
    def __init__(self, driver, shots):
        self.d = driver
        self.shots = shots
        self.console = []

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def wait(self, what, test, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            self.check_errors()
            value = test()
            if value:
                return value
            time.sleep(0.1)
        self.shot('timeout')
        raise Failure(f'timed out waiting for {what}')

    def check_errors(self):
        for entry in self.d.get_log('browser'):
            self.console.append(entry)
            if entry['level'] == 'SEVERE':
                raise Failure(f"page error: {entry['message']}")
        errors = self.js('return window.tessarinePage ? window.tessarinePage.errors : []')
        if errors:
            raise Failure(f'page error: {errors}')

    def shot(self, name):
        self.d.save_screenshot(os.path.join(self.shots, name + '.png'))

    def inspect(self, name):
        return json.loads(self.js("return Module.ccall('tessarine_inspect', 'string', ['string'], [arguments[0]])", name))

    def scene(self):
        return self.js("return window.Module && Module.calledRun ? Module.ccall('tessarine_scene', 'string', [], []) : ''")

    def to_page(self, x, y):
        """A point of the game's 1080 x 1920 canvas (y down) in the page's CSS pixels."""
        r = self.js("const r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];")
        return r[0] + x * r[2] / CANVAS_W, r[1] + y * r[3] / CANVAS_H

    def touch(self, kind, x, y):
        px, py = self.to_page(x, y)
        points = [] if kind == 'touchEnd' else [{'x': px, 'y': py, 'id': 1, 'radiusX': 4, 'radiusY': 4, 'force': 1}]
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    def tap_object(self, name):
        o = self.wait(f'{name} on screen', lambda: (lambda o: o if o and o['active'] else None)(self.inspect(name)))
        r = o['rect']
        x, y = r['x'] + r['w'] / 2, r['y'] + r['h'] / 2
        self.touch('touchStart', x, y)
        time.sleep(0.08)
        self.touch('touchEnd', x, y)

    def drag(self, x0, y0, x1, y1, steps=12):
        self.touch('touchStart', x0, y0)
        for i in range(1, steps + 1):
            time.sleep(0.02)
            self.touch('touchMove', x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        time.sleep(0.05)
        self.touch('touchEnd', x1, y1)

    def frame_rate(self, seconds=3.0):
        """Frames the page drew a second, counted over `seconds`."""
        return self.d.execute_async_script("""
            const done = arguments[arguments.length - 1], seconds = arguments[0];
            let n = 0; const t0 = performance.now();
            function f(t) { if (t - t0 < seconds * 1000) { n++; requestAnimationFrame(f); } else done(n / seconds); }
            requestAnimationFrame(f);""", seconds)

    def loaded(self, what):
        self.wait(what, lambda: self.js('return window.tessarinePage && window.tessarinePage.started') and self.scene())

    def text(self, name):
        o = self.inspect(name)
        return o['text'] if o else None


def first_load(url, shots):
    """A first visit on the emulated phone over a fast 4G network (a fresh profile, nothing
    kept): the bytes that came over the network until the menu showed, and how long it took."""
    with tempfile.TemporaryDirectory() as profile:
        d = browser(profile)
        p = Page(d, shots)
        try:
            d.set_network_conditions(**{k: (int(v) if k != 'offline' else v) for k, v in FAST_4G.items()})
            t0 = time.time()
            d.get(url)
            p.wait('the menu on a fast 4G network', lambda: p.scene() == 'SceneMenu', timeout=60)
            seconds = time.time() - t0
            got = p.js("""return [performance.getEntriesByType('navigation'), performance.getEntriesByType('resource')]
                          .flat().map((e) => [e.name.split('/').pop() || '/', e.transferSize, e.decodedBodySize]);""")
        finally:
            d.quit()
    sent = sum(e[1] for e in got)
    print(f'web: a first visit on a fast 4G network: the menu after {seconds:.1f} s, {sent / 1e6:.2f} MB over the '
          f'network ({sum(e[2] for e in got) / 1e6:.2f} MB unpacked): ' +
          ', '.join(f'{name} {size / 1e3:.0f} KB' for name, size, _ in sorted(got, key=lambda e: -e[1])[:4]))
    if sent > FIRST_LOAD_BYTES:
        raise Failure(f'a first visit downloads {sent} bytes before the menu, more than {FIRST_LOAD_BYTES}')


def run(build, shots):
    os.makedirs(shots, exist_ok=True)
    httpd = serve(build)
    url = f'http://127.0.0.1:{httpd.server_address[1]}/'
    try:
        first_load(url, shots)
    except Failure:
        httpd.shutdown()
        raise
    with tempfile.TemporaryDirectory() as profile:
        d = browser(profile)
        d.set_script_timeout(30)
        p = Page(d, shots)
        try:
            t0 = time.time()
            d.get(url)
            p.shot('1-loading')
            p.loaded('the game to start')
            p.wait('the menu', lambda: p.scene() == 'SceneMenu')
            print(f'web: the menu is up {time.time() - t0:.1f} s after opening the page')
            time.sleep(1.0)
            size = p.js("const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth, c.clientHeight]")
            if size[2] * 16 != size[3] * 9 and abs(size[2] / size[3] - 9 / 16) > 0.01:
                raise Failure(f'the canvas is not 9:16 portrait: {size}')
            if size[0] < size[2] * RATIO - 2:
                raise Failure(f'the canvas is not drawn at the screen\'s pixel ratio: {size}')
            iq_before = p.text('Canvas/Top/IQ/Value')
            p.shot('2-menu')

            # Installing the page to a home screen wants PNG icons of 192 and 512 pixels: each
            # icon of the manifest loads, at the size it claims.
            icons = d.execute_async_script("""
                const done = arguments[arguments.length - 1];
                (async () => {
                  const m = await (await fetch('manifest.webmanifest')).json();
                  const out = [];
                  for (const i of m.icons) {
                    const img = new Image();
                    img.src = i.src;
                    try { await img.decode(); } catch (e) { out.push([i.src, i.sizes, i.type, 0, 0]); continue; }
                    out.push([i.src, i.sizes, i.type, img.naturalWidth, img.naturalHeight]);
                  }
                  return out;
                })().then(done, (e) => done(String(e)));""")
            if not isinstance(icons, list):
                raise Failure(f'the manifest cannot be read: {icons}')
            pngs = set()
            for src, sizes, kind, w, h in icons:
                if w == 0:
                    raise Failure(f'the manifest\'s icon {src} does not load')
                if kind == 'image/png':
                    if sizes != f'{w}x{h}':
                        raise Failure(f'the manifest\'s icon {src} says {sizes} but is {w}x{h}')
                    pngs.add(sizes)
            if not {'192x192', '512x512'} <= pngs:
                raise Failure(f'the manifest lacks PNG icons of 192 and 512 pixels: {icons}')

            # The browser's back on the menu: nothing happens, the page stays.
            d.back()
            time.sleep(0.5)
            if p.scene() != 'SceneMenu' or not p.js('return window.tessarinePage.started'):
                raise Failure('back on the menu left the menu or the page')

            # Sound waits for a gesture (the browser's rule) and starts with the first touch.
            audio = p.js('return window.tessarinePage.audio()')
            if audio != 'suspended':
                raise Failure(f'before any touch the sound is {audio!r}, not waiting for a gesture')

            # Level 1 by touch: play, then push the handle to the right end.
            p.tap_object('BtnPlay')
            p.wait('the sound to run after the first touch', lambda: p.js('return window.tessarinePage.audio()') == 'running',
                   timeout=5)
            p.wait('level 1', lambda: p.scene() == 'SceneGames' and p.text('Hud/Level') == 'Lv: 1')
            time.sleep(1.0)
            fps = p.frame_rate()
            print(f'web: {fps:.1f} frames a second in level 1')
            p.shot('3-level1')

            # The browser's back in a level: the pause panel; back again resumes.
            d.back()
            p.wait('the pause panel after back', lambda: (p.inspect('PanelPause') or {}).get('active'))
            p.shot('4-paused-by-back')
            d.back()
            p.wait('the pause panel to close after back', lambda: not (p.inspect('PanelPause') or {}).get('active'))
            time.sleep(0.5)

            p.drag(200, 925, 1040, 925)
            p.wait('the level-complete panel', lambda: (p.inspect('EndGames') or {}).get('active'), timeout=20)
            time.sleep(1.5)
            p.shot('5-level-complete')
            p.d.execute_async_script('window.tessarinePage.flushed().then(arguments[arguments.length - 1])')
            writes = p.js('return window.tessarinePage.writes')
            if writes < 1:
                raise Failure('the win was never written to IndexedDB')

            # A reload finds the win kept.
            d.refresh()
            p.loaded('the game to start again')
            p.wait('the menu again', lambda: p.scene() == 'SceneMenu')
            time.sleep(1.0)
            iq_after = p.text('Canvas/Top/IQ/Value')
            p.shot('6-menu-after-reload')
            if iq_after == iq_before:
                raise Failure(f'after a reload the menu shows IQ {iq_after} as before the win: the win was lost')
            p.tap_object('BtnPlay')
            p.wait('the next level', lambda: p.scene() == 'SceneGames' and p.text('Hud/Level') not in (None, ''))
            level = p.text('Hud/Level')
            time.sleep(1.0)
            p.shot('7-next-level-after-reload')
            if level == 'Lv: 1':
                raise Failure('after a reload play opens level 1 again: the win was lost')
            p.check_errors()
            print(f'web: IQ {iq_before} -> {iq_after} kept over a reload, play then opens {level}; '
                  f'{writes} writes to IndexedDB; back pauses a level and does nothing on the menu')
        except Failure:
            for entry in p.console[-15:]:
                print('console:', entry['message'][:300])
            raise
        finally:
            d.quit()
            httpd.shutdown()


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        run(sys.argv[1], sys.argv[2])
    except Failure as f:
        print(f'FAIL: {f}')
        sys.exit(1)
    print('web: passed')
