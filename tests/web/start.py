#!/usr/bin/python3
"""The browser's start, timed on the emulated phone of play.py under 4x CPU throttling (a
mid-range phone): a first visit (a fresh profile: nothing kept) and a second visit (the same
profile opened again: the service worker's files and what the game kept in IndexedDB), each
from the page's opening to the game's runtime being ready, its first frame presented and the
menu at rest (its last frame drawn before a still second and a half), beside the same for the
bare SDL page (build/web/bare: a window, a renderer, one colour). The median of RUNS runs of
each; every run's figures too.

usage: start.py BUILD_DIR [RUNS [THROTTLE]]   (tools/web.sh start builds both pages and runs it;
THROTTLE 1 times them unthrottled)
"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play  # noqa: E402

THROTTLE = 4
STILL_MS = 1500


def visit(p, url, menu):
    """Opens the page and waits for its first frame and (`menu`) the menu at rest: the page's
    own times, in ms from its opening."""
    p.d.get(url)
    p.wait('the first frame', lambda: p.js('return window.tessarinePage && window.tessarinePage.firstFrame'), timeout=60)
    if menu:
        p.wait('the menu at rest', lambda: p.scene() == 'SceneMenu' and p.js(
            'return performance.now() - window.tessarinePage.lastFrame') > STILL_MS, timeout=60)
    t = p.js('const t = window.tessarinePage; return [t.startedAt, t.firstFrame, t.lastFrame, t.frames]')
    return {'ready': t[0], 'first': t[1], 'rest': t[2] if menu else None, 'frames': t[3]}


def run_one(url, menu, shots):
    with tempfile.TemporaryDirectory() as profile:
        d = play.browser(profile)
        p = play.Page(d, shots)
        try:
            d.get('about:blank')
            if THROTTLE != 1:
                d.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': THROTTLE})
            first = visit(p, url, menu)
            if menu:
                # What the first visit keeps is in IndexedDB before the page is left.
                d.set_script_timeout(30)
                p.d.execute_async_script('window.tessarinePage.flushed().then(arguments[arguments.length - 1])')
                time.sleep(1.0)
            second = visit(p, url, menu)
            return first, second
        finally:
            d.quit()


def show(name, runs):
    def med(key, which):
        values = [r[which][key] for r in runs if r[which][key] is not None]
        return statistics.median(values) if values else None
    for which, label in ((0, 'first visit'), (1, 'second visit')):
        parts = [f'{k} {med(k, which):.0f} ms' for k in ('ready', 'first', 'rest') if med(k, which) is not None]
        each = '; '.join(f"{r[which]['first']:.0f}" for r in runs)
        print(f'start: {name}, {label}: ' + ', '.join(parts) + f' (first frame in each run: {each})')
    return med('first', 0), med('first', 1)


def main(build, count, throttle):
    global THROTTLE
    THROTTLE = throttle
    shots = tempfile.mkdtemp(prefix='tessarine-start-')
    figures = {}
    for name, folder, menu in (('bare SDL', os.path.join(build, 'bare'), False), ('game', build, True)):
        httpd = play.serve(folder)
        url = f'http://127.0.0.1:{httpd.server_address[1]}/'
        try:
            runs = [run_one(url, menu, shots) for _ in range(count)]
        finally:
            httpd.shutdown()
        figures[name] = show(name, runs)
    how = f'under {THROTTLE:g}x throttling' if THROTTLE != 1 else 'unthrottled'
    for i, label in enumerate(('first visit', 'second visit')):
        print(f'start: {label}: the game\'s first frame at {figures["game"][i] / figures["bare SDL"][i]:.2f}x the bare page\'s '
              f'{how}')


if __name__ == '__main__':
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) >= 3 else 5, float(sys.argv[3]) if len(sys.argv) == 4 else 4)
