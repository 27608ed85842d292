#!/usr/bin/env python3
"""Plots of the benchmarks' JSON output, as SVG written by hand (no plotting library).

    build/release/tessarine_bench --benchmark_filter='FramePictures|EnterLevel' \\
        --benchmark_out=after.json --benchmark_out_format=json
    python3 tools/bench_plot.py --out docs/bench before=before.json after=after.json

Each input is LABEL=FILE (or FILE, labelled by its name). Four plots are written:
- frame_cost.svg: a frame's processor time against the pictures on screen, one line for each
  mode of BM_FramePictures in each input (drawn every frame, at rest, the top picture turning,
  the hand-written floor);
- level_entry.svg: the time from a level's load to its first drawn frame for each level, one
  line for each family of level-entry benchmarks (a name with Enter or Entry and Level, whose
  argument is the level) in each input;
- session_frames.svg and session_memory.svg: BM_PlayedSession's longest frame of each level and
  resident memory after each level, one line for each input.
A plot whose benchmarks are in no input says so instead of drawing lines (one drawn before is
left as it was). Results repeated
with --benchmark_repetitions are read through their median.
"""

import argparse
import html
import json
import math
import os
import re
import statistics
import sys

FRAME_MODES = {
    0: "drawn every frame (before)",
    1: "at rest: nothing changed",
    2: "the top picture turning",
    3: "hand-written SDL floor",
}
ENTRY_NAME = re.compile(r"(Enter|Entry)\w*Level|Level\w*(Enter|Entry)")
COLOURS = ["#f08a05", "#2a8f86", "#c04080", "#4a6fd0", "#8a8a8a", "#6aa84f", "#b45f06", "#674ea7"]
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def read_runs(path):
    """{run name: [(real ms, cpu ms, entry)]}: every iteration run, or the medians if any."""
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    runs, medians = {}, {}
    for b in doc.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        name = b.get("run_name") or b["name"]
        k = UNIT_MS.get(b.get("time_unit", "ns"), 1e-6)
        point = (b["real_time"] * k, b["cpu_time"] * k, b)
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians.setdefault(name, []).append(point)
        else:
            runs.setdefault(name, []).append(point)
    runs.update(medians)
    return runs


def middle(points, which):
    return statistics.median(p[which] for p in points)


def parse_args(name):
    """'BM_X/pictures:5/mode:1/manual_time' -> ('BM_X', [('pictures', 5), ('mode', 1)])."""
    parts = name.split("/")
    args = []
    for part in parts[1:]:
        key, _, value = part.rpartition(":")
        if re.fullmatch(r"-?\d+", value):
            args.append((key, int(value)))
    return parts[0], args


def frame_series(label, runs):
    series = {}
    for name, points in runs.items():
        family, args = parse_args(name)
        if family != "BM_FramePictures" or len(args) < 2:
            continue
        pictures, mode = args[0][1], args[1][1]
        title = FRAME_MODES.get(mode, "mode %d" % mode)
        series.setdefault("%s: %s" % (label, title), []).append((pictures, middle(points, 1)))
    return series


def entry_series(label, runs):
    series = {}
    for name, points in runs.items():
        family, args = parse_args(name)
        if not ENTRY_NAME.search(family) or not args:
            continue
        series.setdefault("%s: %s" % (label, family[3:] if family.startswith("BM_") else family), []).append(
            (args[0][1], middle(points, 0)))
    return series


SESSION_LEVEL = re.compile(r"^level(\d+)_(worst_ms|MB)$")


def session_series(label, runs):
    """{name: [(level, value)]} for the played session's worst frames and memory after each level."""
    worst, memory = {}, {}
    for name, points in runs.items():
        family, _ = parse_args(name)
        if family != "BM_PlayedSession":
            continue
        entry = points[0][2]
        for key, value in entry.items():
            m = SESSION_LEVEL.match(key)
            if not m or not isinstance(value, (int, float)):
                continue
            target = worst if m.group(2) == "worst_ms" else memory
            target.setdefault(label, []).append((int(m.group(1)), float(value)))
    return worst, memory


def nice_ticks(lo, hi, count=6):
    step = (hi - lo) / max(1, count)
    magnitude = 10 ** math.floor(math.log10(step)) if step > 0 else 1
    for m in (1, 2, 2.5, 5, 10):
        if m * magnitude >= step:
            step = m * magnitude
            break
    first = math.floor(lo / step) * step
    ticks, t = [], first
    while t <= hi + step * 1e-9:
        ticks.append(round(t, 10))
        t += step
    return ticks


def label_of(v):
    if v == 0:
        return "0"
    if abs(v) >= 1000 or abs(v) < 0.01:
        return "%g" % v
    return ("%.3f" % v).rstrip("0").rstrip(".")


def svg_plot(title, x_title, y_title, series, log_y, empty_note, budgets=()):
    width, height = 860, 520
    left, right, top, bottom = 80, 300, 50, 60
    pw, ph = width - left - right, height - top - bottom
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="sans-serif" font-size="12">' % (width, height, width, height),
           '<rect width="%d" height="%d" fill="#ffffff"/>' % (width, height),
           '<text x="%d" y="28" font-size="16" font-weight="bold">%s</text>' % (left, html.escape(title))]
    points = [p for s in series.values() for p in s]
    if log_y:
        points = [p for p in points if p[1] > 0]
    if not points:
        out.append('<text x="%d" y="%d" fill="#555555">%s</text>' % (left, top + ph // 2, html.escape(empty_note)))
        out.append("</svg>")
        return "\n".join(out) + "\n"
    xs = [p[0] for p in points]
    ys = [p[1] for p in points] + [b[0] for b in budgets]
    x_lo, x_hi = min(xs), max(xs)
    if x_lo == x_hi:
        x_lo, x_hi = x_lo - 1, x_hi + 1
    if log_y:
        y_lo, y_hi = math.floor(math.log10(min(ys))), math.ceil(math.log10(max(ys)))
        if y_lo == y_hi:
            y_hi += 1
        y_ticks = [10.0 ** e for e in range(y_lo, y_hi + 1)]
        fy = lambda v: top + ph - (math.log10(v) - y_lo) / (y_hi - y_lo) * ph
    else:
        y_ticks = nice_ticks(0, max(ys) * 1.05)
        y_hi = y_ticks[-1]
        fy = lambda v: top + ph - v / y_hi * ph
    fx = lambda v: left + (v - x_lo) / (x_hi - x_lo) * pw
    out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#999999"/>' % (left, top, pw, ph))
    for t in y_ticks:
        y = fy(t)
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#e6e6e6"/>' % (left, y, left + pw, y))
        out.append('<text x="%d" y="%.1f" text-anchor="end">%s</text>' % (left - 6, y + 4, label_of(t)))
    for t in nice_ticks(x_lo, x_hi, 8):
        if x_lo <= t <= x_hi:
            x = fx(t)
            out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#e6e6e6"/>' % (x, top, x, top + ph))
            out.append('<text x="%.1f" y="%d" text-anchor="middle">%s</text>' % (x, top + ph + 18, label_of(t)))
    out.append('<text x="%d" y="%d" text-anchor="middle">%s</text>' % (left + pw // 2, height - 16, html.escape(x_title)))
    out.append('<text x="18" y="%d" text-anchor="middle" transform="rotate(-90 18 %d)">%s</text>'
               % (top + ph // 2, top + ph // 2, html.escape(y_title + (" (log scale)" if log_y else ""))))
    for value, text in budgets:
        y = fy(value)
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#cc0000" stroke-dasharray="6 4"/>' % (left, y, left + pw, y))
        out.append('<text x="%d" y="%.1f" fill="#cc0000" text-anchor="end">%s</text>' % (left + pw - 4, y - 5, html.escape(text)))
    for i, (name, pts) in enumerate(sorted(series.items())):
        colour = COLOURS[i % len(COLOURS)]
        pts = sorted(p for p in pts if not log_y or p[1] > 0)
        if not pts:
            continue
        path = " ".join("%s%.1f %.1f" % ("M" if j == 0 else "L", fx(x), fy(y)) for j, (x, y) in enumerate(pts))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2"/>' % (path, colour))
        for x, y in pts:
            out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (fx(x), fy(y), colour))
        ly = top + 10 + i * 20
        out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="3"/>' % (left + pw + 16, ly, left + pw + 40, ly, colour))
        out.append('<text x="%d" y="%d">%s</text>' % (left + pw + 46, ly + 4, html.escape(name)))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("inputs", nargs="+", help="LABEL=FILE.json or FILE.json")
    parser.add_argument("--out", default="docs/bench", help="folder for the SVG files")
    args = parser.parse_args(argv)
    frames, entries, worst, memory = {}, {}, {}, {}
    for item in args.inputs:
        label, _, path = item.rpartition("=")
        label = label or os.path.splitext(os.path.basename(path))[0]
        runs = read_runs(path)
        frames.update(frame_series(label, runs))
        entries.update(entry_series(label, runs))
        w, m = session_series(label, runs)
        worst.update(w)
        memory.update(m)
    os.makedirs(args.out, exist_ok=True)
    plots = {
        "frame_cost.svg": svg_plot("A frame's cost against the pictures on screen (1080 x 1920, software)",
                                   "pictures on screen", "processor time a frame, ms", frames, True,
                                   "no BM_FramePictures results in the inputs", [(1000 / 60, "one frame at 60 a second")]),
        "level_entry.svg": svg_plot("Level entry: load to first drawn frame", "level", "ms", entries, False,
                                    "no level-entry results in the inputs", [(16, "16 ms: entered after Next"), (50, "50 ms: from a warm disk")]),
        "session_frames.svg": svg_plot("A played session: the longest frame of each level (1080 x 1920, software)",
                                       "level", "ms", worst, True, "no BM_PlayedSession results in the inputs",
                                       [(1000 / 60, "16.7 ms"), (33, "33 ms: no frame longer")]),
        "session_memory.svg": svg_plot("A played session: resident memory after each level", "level", "MB", memory,
                                       False, "no BM_PlayedSession results in the inputs", [(80, "80 MB")]),
    }
    drawn = {"frame_cost.svg": frames, "level_entry.svg": entries, "session_frames.svg": worst, "session_memory.svg": memory}
    for name, text in plots.items():
        # A plot none of the inputs has results for is left as it was drawn before, if it was.
        if not drawn[name] and os.path.exists(os.path.join(args.out, name)):
            continue
        with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
            f.write(text)
        print(os.path.join(args.out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
