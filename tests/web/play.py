#!/usr/bin/python3
"""The browser build played on an emulated phone (touch, 405 x 720 at a pixel ratio of 3) in
headless Chromium: the page loads without an error, its manifest's icons load at the sizes
they claim (PNGs of 192 and 512 pixels among them, and maskable ones of the same sizes,
opaque to their edges with the door inside the circle any launcher's mask keeps), level 1 is won by a touch drag up to its
level-complete panel, the win is still there after a reload (the progress written through to
IndexedDB), the browser's back action is the game's back (a pause in a level, nothing on
the menu), the sound, held until a gesture, runs after the first touch, and the menu fills
screens of other shapes, notched or turned (see `screens`). Before all that, a first visit
over an emulated fast 4G network is timed and its download weighed. Screenshots of each step
go to the given folder.

usage: play.py BUILD_DIR SCREENSHOT_DIR
       play.py --frames BUILD_DIR OUT.json [LEVELS [second]]   the frame recorder (see `frames`)
"""
import base64
import json
import os
import struct
import sys
import tempfile
import threading
import time
import zlib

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


# The screens the page is looked at on, with the insets their notches and bars leave, as
# CSS pixels (top, right, bottom, left): a tall phone with a notch, a plain Android phone with
# a camera hole, and the first one turned.
SCREENS = [('393x852', 393, 852, 3, (59, 0, 34, 0)), ('360x800', 360, 800, 3, (28, 0, 0, 0)),
           ('852x393', 852, 393, 3, (0, 59, 21, 59))]


class Failure(Exception):
    pass


def png_pixel(data):
    """The first pixel of a PNG, as Chromium writes a screenshot (8 bits, RGB or RGBA)."""
    pos, idat, kind = 8, b'', None
    while pos < len(data):
        n, tag = struct.unpack('>I4s', data[pos:pos + 8])
        if tag == b'IHDR':
            kind = data[pos + 17]
        elif tag == b'IDAT':
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    # The first row: its filter byte, then RGB(A). Every filter leaves the first pixel as it is
    # (what it would add comes from the pixels left of and above it, none).
    row = zlib.decompress(idat)
    if kind not in (2, 6):
        raise Failure(f'a screenshot of an unexpected kind ({kind})')
    return tuple(row[1:4])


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

    def game_area(self):
        """Where the game draws its 1080 x 1920 canvas in the page, in CSS pixels: left, top,
        width, height (the canvas element covers the screen, the game sits inside its safe area)."""
        x, y, scale, out_w, _ = json.loads(self.js("return Module.ccall('tessarine_view', 'string', [], [])"))
        r = self.js("const r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];")
        k = r[2] / out_w
        return r[0] + x * k, r[1] + y * k, CANVAS_W * scale * k, CANVAS_H * scale * k

    def to_page(self, x, y):
        """A point of the game's 1080 x 1920 canvas (y down) in the page's CSS pixels."""
        left, top, w, h = self.game_area()
        return left + x * w / CANVAS_W, top + y * h / CANVAS_H

    def pixel(self, x, y):
        """The colour the screen shows at a point of the page (CSS pixels): (r, g, b)."""
        shot = self.d.execute_cdp_cmd('Page.captureScreenshot', {
            'format': 'png', 'clip': {'x': x, 'y': y, 'width': 1, 'height': 1, 'scale': 1}})
        return png_pixel(base64.b64decode(shot['data']))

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


def screens(p, shots):
    """The menu on each of SCREENS: the canvas covers the whole screen, drawn at its pixel ratio;
    the game's 9:16 area keeps inside the safe area, touching two of its sides; past the game's
    area, to every edge and into the corners, the screen shows the background that the game's
    edge shows (no bars). A screenshot of each."""
    d = p.d
    try:
        for name, w, h, ratio, (top, right, bottom, left) in SCREENS:
            d.execute_cdp_cmd('Emulation.setSafeAreaInsetsOverride', {'insets': {
                'top': top, 'topMax': top, 'right': right, 'rightMax': right,
                'bottom': bottom, 'bottomMax': bottom, 'left': left, 'leftMax': left}})
            d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                              {'width': w, 'height': h, 'deviceScaleFactor': ratio, 'mobile': True})
            p.wait(f'the page to take the {name} screen', lambda: p.js(
                "const c = document.getElementById('canvas');"
                "return c.clientWidth === innerWidth && c.clientHeight === innerHeight"
                " && Math.abs(c.width - innerWidth * devicePixelRatio) < 2") and p.js(
                'return window.tessarinePage.insets') == [top, right, bottom, left])
            time.sleep(1.0)
            p.shot(f'screen-{name}')
            gx, gy, gw, gh = p.game_area()
            if abs(gw * 16 - gh * 9) > 16:
                raise Failure(f'on {name} the game is drawn {gw:.0f} x {gh:.0f}, not 9:16')
            inside = (gx >= left - 0.5 and gy >= top - 0.5 and gx + gw <= w - right + 0.5 and gy + gh <= h - bottom + 0.5)
            touching = (abs(gx - left) < 1 and abs(gx + gw - (w - right)) < 1) or (
                abs(gy - top) < 1 and abs(gy + gh - (h - bottom)) < 1)
            if not inside or not touching:
                raise Failure(f'on {name} (insets {top} {right} {bottom} {left}) the game is drawn at '
                              f'{gx:.1f} {gy:.1f} {gw:.1f} x {gh:.1f}: not as large as the safe area holds')
            # Points beyond the game's area (where there is room) beside the game's own pixel next to them.
            x0, y0, x1, y1 = gx + 2, gy + 2, gx + gw - 3, gy + gh - 3
            mx, my = gx + gw / 2, gy + gh / 2
            probes = []
            if gy >= 2:
                probes += [((mx, 1), (mx, y0)), ((1, 1), (x0, y0)), ((w - 2, 1), (x1, y0))]
            if h - (gy + gh) >= 2:
                probes += [((mx, h - 2), (mx, y1)), ((1, h - 2), (x0, y1)), ((w - 2, h - 2), (x1, y1))]
            if gx >= 2:
                probes += [((1, my), (x0, my))]
            if w - (gx + gw) >= 2:
                probes += [((w - 2, my), (x1, my))]
            for (bx, by), (ex, ey) in probes:
                band, edge = p.pixel(bx, by), p.pixel(ex, ey)
                if max(abs(a - b) for a, b in zip(band, edge)) > 24:
                    raise Failure(f'on {name} the screen at {bx:.0f} {by:.0f} shows {band}, the game\'s edge at '
                                  f'{ex:.0f} {ey:.0f} {edge}: the background does not run on to the edge')
            print(f'web: on {name} (safe-area insets {top} {right} {bottom} {left}) the game is drawn at '
                  f'{gx:.0f} {gy:.0f} {gw:.0f} x {gh:.0f}, the background round it to the edges')
    finally:
        d.execute_cdp_cmd('Emulation.setSafeAreaInsetsOverride', {'insets': {}})
        d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                          {'width': WIDTH, 'height': HEIGHT, 'deviceScaleFactor': RATIO, 'mobile': True})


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
            if size[2:] != [WIDTH, HEIGHT]:
                raise Failure(f'the canvas does not cover the screen: {size}')
            if size[0] < size[2] * RATIO - 2:
                raise Failure(f'the canvas is not drawn at the screen\'s pixel ratio: {size}')
            iq_before = p.text('Canvas/Top/IQ/Value')
            p.shot('2-menu')
            screens(p, shots)
            p.wait('the screen back as it was', lambda: p.js('return innerWidth') == WIDTH)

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
                    // A maskable icon: how opaque its edges are (a background to every edge) and how
                    // many bright pixels (the door, its frame, the sparkles) lie outside the circle
                    // of 0.4 x its size round its centre, which every launcher's mask keeps.
                    let edge = 255, outside = 0;
                    if ((i.purpose || '').split(' ').includes('maskable')) {
                      const w = img.naturalWidth, h = img.naturalHeight, c = document.createElement('canvas');
                      c.width = w; c.height = h;
                      const g = c.getContext('2d');
                      g.drawImage(img, 0, 0);
                      const px = g.getImageData(0, 0, w, h).data;
                      for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
                        const k = 4 * (y * w + x);
                        if (x === 0 || y === 0 || x === w - 1 || y === h - 1) edge = Math.min(edge, px[k + 3]);
                        const r = Math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2);
                        if (r > 0.4 * w && Math.max(px[k], px[k + 1], px[k + 2]) > 150) outside++;
                      }
                    }
                    out.push([i.src, i.sizes, i.type, img.naturalWidth, img.naturalHeight, i.purpose || 'any', edge, outside]);
                  }
                  return out;
                })().then(done, (e) => done(String(e)));""")
            if not isinstance(icons, list):
                raise Failure(f'the manifest cannot be read: {icons}')
            pngs, maskable = set(), set()
            for src, sizes, kind, w, h, purpose, edge, outside in icons:
                if w == 0:
                    raise Failure(f'the manifest\'s icon {src} does not load')
                if kind == 'image/png':
                    if sizes != f'{w}x{h}':
                        raise Failure(f'the manifest\'s icon {src} says {sizes} but is {w}x{h}')
                    pngs.add(sizes)
                if 'maskable' in purpose.split():
                    if edge < 255:
                        raise Failure(f'the maskable icon {src} is not opaque to its edges (alpha {edge})')
                    if outside:
                        raise Failure(f'the maskable icon {src} draws {outside} bright pixels where a launcher\'s mask cuts')
                    maskable.add(sizes)
            if not {'192x192', '512x512'} <= pngs:
                raise Failure(f'the manifest lacks PNG icons of 192 and 512 pixels: {icons}')
            # A home screen shows a maskable icon whole, in whatever shape its launcher cuts.
            if not {'192x192', '512x512'} <= maskable:
                raise Failure(f'the manifest lacks maskable icons of 192 and 512 pixels: {icons}')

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


# The frame recorder: from the moment the page opens, the time between one display frame the page
# is given and the next (requestAnimationFrame), which is what a player sees as a stutter.
FRAME_RECORDER = """
window.tessarineFrames = { t0: performance.now(), times: [], marks: [] };
(function tick(t) { window.tessarineFrames.times.push(t); requestAnimationFrame(tick); })(performance.now());
"""
THROTTLE = 4  # a mid-range phone's processor, as Chromium's developer tools slow it
LONG_FRAME_MS = 100


def solution_lines(level):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'solutions', f'GS{level}.txt')
    with open(path) as f:
        return [line.split('#')[0].strip() for line in f if line.split('#')[0].strip()]


def play_solution(p, level):
    """A level's solution (tests/solutions/GSN.txt) played by touch, as the automation plays it."""
    held = None
    for line in solution_lines(level):
        word, *args = line.split()
        if word == 'press':
            p.tap_object(args[0])
            time.sleep(0.15)
        elif word in ('down', 'move', 'up'):
            x, y = float(args[0]), float(args[1])
            p.touch({'down': 'touchStart', 'move': 'touchMove', 'up': 'touchEnd'}[word], x, y)
            held = None if word == 'up' else (x, y)
            time.sleep(0.05)
        elif word == 'wait':
            time.sleep(float(args[0]))
        else:
            raise Failure(f'GS{level}.txt: the recorder cannot play "{line}"')
    if held:
        p.touch('touchEnd', *held)


def frames(build, out, levels=6, second=False):
    """The page opened on a fresh profile (a first visit; `second`: the visit after one that
    reached the menu and kept what it keeps) under THROTTLE x CPU throttling, then played from
    the menu's Play through the first `levels` levels by their solutions, Next on each
    level-complete panel (the rating prompt dismissed): every display frame's length is
    written to `out` with marks of where the game was, and the longest frames are printed."""
    httpd = serve(build)
    url = f'http://127.0.0.1:{httpd.server_address[1]}/'
    with tempfile.TemporaryDirectory() as profile:
        d = browser(profile)
        d.set_script_timeout(60)
        p = Page(d, os.path.dirname(os.path.abspath(out)))
        marks = []

        def mark(what):
            marks.append([p.js('return performance.now()'), what])

        try:
            d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FRAME_RECORDER})
            d.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': THROTTLE})
            if second:
                d.get(url)
                p.wait('the menu of the first visit', lambda: p.scene() == 'SceneMenu', timeout=120)
                time.sleep(2.0)
                p.d.execute_async_script('window.tessarinePage.flushed().then(arguments[arguments.length - 1])')
            d.get(url)
            p.wait('the menu', lambda: p.scene() == 'SceneMenu', timeout=120)
            mark('menu')
            time.sleep(2.0)
            p.tap_object('BtnPlay')
            mark('play')
            for level in range(1, levels + 1):
                p.wait(f'level {level}', lambda: p.scene() == 'SceneGames' and p.text('Hud/Level') == f'Lv: {level}',
                       timeout=60)
                mark(f'level {level}')
                time.sleep(1.5)
                play_solution(p, level)
                p.wait(f'the level-complete panel of level {level}',
                       lambda: (p.inspect('BtnNext') or {}).get('active'), timeout=60)
                mark(f'level {level} won')
                time.sleep(1.5)
                p.tap_object('BtnNext')
                mark(f'next after level {level}')
                time.sleep(0.5)
                if level < levels and p.scene() == 'SceneRate':
                    mark('rating prompt')
                    time.sleep(1.0)
                    p.tap_object('BtnCancel')
            time.sleep(1.5)
            mark('end')
            rec = p.js('return window.tessarineFrames')
            origin = p.js('return performance.timeOrigin')
            p.check_errors()
            trace = os.environ.get('TESSARINE_FRAMES_TRACE')
            if trace:
                with open(trace, 'w') as f:
                    for e in p.console:
                        f.write(f"{e['timestamp'] - origin:10.1f} {e['message']}\n")
        finally:
            d.quit()
            httpd.shutdown()
    times = rec['times']
    lengths = [(times[i], times[i] - times[i - 1]) for i in range(1, len(times))]

    def where(t):
        name = 'loading'
        for at, what in marks:
            if at <= t:
                name = what
        return name

    long_frames = [(round(t), round(ms, 1), where(t)) for t, ms in lengths if ms > LONG_FRAME_MS]
    after_menu = [ms for t, ms in lengths if t >= marks[0][0]]
    report = {'throttle': THROTTLE, 'frames': len(lengths), 'marks': marks,
              'worst_ms': max(ms for _, ms in lengths), 'worst_after_menu_ms': max(after_menu),
              'over_100ms': len(long_frames), 'over_100ms_after_menu': sum(1 for ms in after_menu if ms > 100),
              'over_50ms_after_menu': sum(1 for ms in after_menu if ms > 50),
              'long_frames': long_frames, 'lengths': [[round(t, 1), round(ms, 1)] for t, ms in lengths]}
    with open(out, 'w') as f:
        json.dump(report, f)
    print(f'web: {"a second" if second else "a first"} visit, {len(lengths)} frames under {THROTTLE}x throttling, '
          f'page opening to the end of level {levels}: '
          f'worst {report["worst_ms"]:.0f} ms, {len(long_frames)} over {LONG_FRAME_MS} ms; after the menu showed: '
          f'worst {report["worst_after_menu_ms"]:.0f} ms, {report["over_100ms_after_menu"]} over 100 ms, '
          f'{report["over_50ms_after_menu"]} over 50 ms')
    for t, ms, what in long_frames:
        print(f'   {ms:7.1f} ms at {t / 1000:6.2f} s ({what})')
    return report


if __name__ == '__main__':
    if len(sys.argv) in (4, 5, 6) and sys.argv[1] == '--frames':
        try:
            frames(sys.argv[2], sys.argv[3], *(int(a) for a in sys.argv[4:5]), *(a == 'second' for a in sys.argv[5:]))
        except Failure as f:
            print(f'FAIL: {f}')
            sys.exit(1)
        sys.exit(0)
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        run(sys.argv[1], sys.argv[2])
    except Failure as f:
        print(f'FAIL: {f}')
        sys.exit(1)
    print('web: passed')
