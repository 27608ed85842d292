#!/usr/bin/env python3
"""Checks the boards of levels 20, 27, 37, 39 and 52 and prints the moves that win them, as
lines of the game's automation script (the lines kept in tests/solutions/).

    python3 tools/solve_moves.py check             every board: solvable; 27, 39 and 52 with
                                                   no dead end reachable; 20 and 37 over seeds
    python3 tools/solve_moves.py 20 --seed N       the taps that solve level 20's start for N
    python3 tools/solve_moves.py 37 --seed N       the same for level 37
    python3 tools/solve_moves.py 27 | 39 | 52      the drags or presses that win the level

The boards are read where they are authored, the templates under assets/p/. The starts of 20
and 37 are random, so they are read from the game itself: the built game (build/release/
tessarine, or --game PATH) is opened on the level with the seed and asked what each node
shows. The rules below are the game's, written again so that a search can run over them;
the tests replay what this prints on the real game, so the two cannot drift apart unnoticed.
"""

import argparse
import json
import os
import re
import statistics
import sys
from collections import deque

# The shared ways to the game and its templates live beside the other solver.
from solve_boards import GAME, ROOT, run_game, template  # noqa: E402


def bfs(start, moves, goal):
    """Shortest line of moves from start to a state where goal holds: [(move, state)], or
    None. moves(state) yields (move, next state)."""
    came = {start: None}
    todo = deque([start])
    while todo:
        s = todo.popleft()
        if goal(s):
            line = []
            while came[s] is not None:
                prev, move = came[s]
                line.append((move, s))
                s = prev
            return line[::-1]
        for move, n in moves(s):
            if n not in came:
                came[n] = (s, move)
                todo.append(n)
    return None


def reachable(start, moves):
    """Every state reachable from start."""
    seen = {start}
    todo = [start]
    while todo:
        s = todo.pop()
        for _, n in moves(s):
            if n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


# ---------------------------------------------------------------------------------------
# Levels 20 and 37: tokens on a graph, node i wants token i; the empty token moves along an
# edge when the node across it is tapped.
# ---------------------------------------------------------------------------------------

EMPTY = {20: 8, 37: 5}


def graph_rules(level):
    gs = template(level)["components"][0]
    edges = [(int(a), int(b)) for a, b in gs["arrEdge"]]
    empty = EMPTY[level]

    def moves(s):
        e = s.index(empty)
        for a, b in edges:
            if e in (a, b):
                t = b if a == e else a
                n = list(s)
                n[e], n[t] = n[t], n[e]
                yield t, tuple(n)
    return moves


def graph_distances(level):
    """Moves from every position to the solved one (the moves are their own inverses)."""
    solved = tuple(range(template(level)["components"][0]["arrImage"]["count"]))
    moves = graph_rules(level)
    dist = {solved: 0}
    todo = deque([solved])
    while todo:
        s = todo.popleft()
        for _, nxt in moves(s):
            if nxt not in dist:
                dist[nxt] = dist[s] + 1
                todo.append(nxt)
    return dist


def graph_start(game, level, seed):
    """The token on each node at the level's start for the seed, read from the screen."""
    gs = template(level)["components"][0]
    count = gs["arrImage"]["count"]
    lines = run_game(game, ["--scene", "SceneGames", "--level", str(level), "--seed", str(seed)],
                     ["inspect Board/Node%d" % i for i in range(count)])
    tokens = []
    for line in lines:
        m = re.fullmatch(r"i/%d_(\d+)" % level, json.loads(line)["picture"] or "")
        if not m:
            raise SystemExit("level %d: a node shows %r" % (level, line))
        tokens.append(int(m.group(1)))
    return tuple(tokens)


def level_graph(game, level, seed):
    start = graph_start(game, level, seed)
    if any(t == i for i, t in enumerate(start)):
        raise SystemExit("level %d, seed %d: the start %s has a token home" % (level, seed, start))
    line = bfs(start, graph_rules(level), lambda s: s == tuple(range(len(s))))
    if line is None:
        raise SystemExit("level %d, seed %d: the start %s cannot be solved" % (level, seed, start))
    out = ["# seed %d" % seed,
           "# The start (the token on each node, %d the empty one): %s; %d taps, each on the"
           % (EMPTY[level], " ".join(map(str, start)), len(line)),
           "# node whose token moves into the empty node."]
    out += ["press Board/Node%d" % t for t, _ in line]
    out.append("wait 0.1")
    return out


def check_graph(game, level, seeds):
    dist = graph_distances(level)
    starts = [graph_start(game, level, s) for s in seeds]
    for seed, s in zip(seeds, starts):
        if s not in dist:
            raise SystemExit("level %d, seed %d: the start %s cannot be solved" % (level, seed, s))
        if any(t == i for i, t in enumerate(s)):
            raise SystemExit("level %d, seed %d: the start %s has a token home" % (level, seed, s))
    d = [dist[s] for s in starts]
    print("level %d: %d positions reachable; %d seeded starts all unsolved and solvable, "
          "%d to %d moves from solved (median %g, %d%% in 7 or fewer)"
          % (level, len(dist), len(starts), min(d), max(d), statistics.median(d),
             round(100 * sum(x <= 7 for x in d) / len(d))))


def no_dead_end(level, start, moves, goal):
    """Every state reachable from start can still reach a goal: (states, dead ones)."""
    seen = reachable(start, moves)
    back = {}
    for s in seen:
        for _, n in moves(s):
            back.setdefault(n, set()).add(s)
    good = {s for s in seen if goal(s)}
    todo = list(good)
    while todo:
        s = todo.pop()
        for p in back.get(s, ()):
            if p not in good:
                good.add(p)
                todo.append(p)
    return seen, seen - good


def check_fixed(level, start, moves, goal, verb):
    """A fixed start: solvable, and no reachable position is a dead end."""
    seen, dead = no_dead_end(level, start, moves, goal)
    line = bfs(start, moves, goal)
    if line is None or dead:
        raise SystemExit("level %d: %s" % (level, "no solution" if line is None else
                                           "%d dead ends, e.g. %s" % (len(dead), min(dead))))
    print("level %d: %d positions reachable, none a dead end; solved in %d %s"
          % (level, len(seen), len(line), verb))


FRAME = 1 / 60
DRAG_SECONDS = 0.2
DRAG_FRAMES = 1 + round(DRAG_SECONDS * 60) + 1  # down, the moves, up


class Pacer:
    """Times the drags of a solution so that no piece is moved while it still glides: a
    piece's next drag waits for the end of its last glide (the game drops such a move)."""

    def __init__(self):
        self.frame = 0
        self.until = {}

    def before(self, piece):
        out = []
        left = self.until.get(piece, 0) - self.frame
        if left > 0:
            seconds = (left + 2) / 60
            out.append("wait %s" % ("%.2f" % seconds).rstrip("0").rstrip("."))
            self.frame += round(seconds * 60)
        return out

    def moved(self, piece, distance, speed, frames=DRAG_FRAMES):
        self.frame += frames
        self.until[piece] = self.frame + int(distance / speed * 60) + 1


def canvas_of(node, parent=(0.0, 0.0), scale=1.0):
    """A node's centre in the level's frame (canvas units from the template's centre, y up)."""
    x, y = node.get("pos", [0, 0])
    return parent[0] + x * scale, parent[1] + y * scale


def to_script(p):
    """The level's frame (the template sits at the canvas centre) to script coordinates:
    canvas units from the top-left, y down."""
    return round(540 + p[0]), round(960 - p[1])


# ---------------------------------------------------------------------------------------
# Level 39: up to three balls roll on mW x mH until a wall, a ball or the edge stops them,
# at most mW - 1 cells; each ball has its target cell.
# ---------------------------------------------------------------------------------------

def balls_level():
    t = template(39)
    gs = t["components"][0]
    w, h = gs["mW"], gs["mH"]
    walls = {(i % w, i // w) for i, c in enumerate(gs["arrMa"]) if c > 2}
    start = tuple(tuple(int(v) for v in p) for p in gs["arrValue"])
    answer = tuple(tuple(int(v) for v in p) for p in gs["arrAnswer"])
    dirs = [tuple(int(v) for v in d) for d in gs["arrDir"]]
    board = next(c for c in t["children"] if c["name"] == "Board")
    holder = next(c for c in board["children"] if c["name"] == "Balls")
    scale = board.get("scale", [1, 1])[0]
    origin = canvas_of(holder, canvas_of(board), scale)

    def centre(cell):
        return to_script((origin[0] + (100 * cell[0] - 400) * scale,
                          origin[1] + (100 * cell[1] - 300) * scale))

    def roll(s, t, d):
        cells = set(s[:t] + s[t + 1:])
        x, y = s[t]
        r = (x, y)
        for i in range(1, w):
            c = (x + d[0] * i, y + d[1] * i)
            if not (0 <= c[0] < w and 0 <= c[1] < h):
                continue
            if c in walls or c in cells:
                break
            r = c
        return r

    def moves(s):
        for t in range(len(s)):
            for k, d in enumerate(dirs):
                n = roll(s, t, d)
                if n != s[t]:
                    yield (t, k, abs(n[0] - s[t][0]) + abs(n[1] - s[t][1])), s[:t] + (n,) + s[t + 1:]

    return start, answer, moves, centre, scale


def level39():
    start, answer, moves, centre, scale = balls_level()
    line = bfs(start, moves, lambda s: s == answer)
    if line is None:
        raise SystemExit("level 39: the balls cannot reach their targets")
    names = ["right", "left", "up", "down"]
    step = [(1, 0), (-1, 0), (0, -1), (0, 1)]  # in script coordinates, y down
    out = ["# %d rolls: each presses a ball and lets go 200 units to the side it rolls to"
           % len(line),
           "# (more than half a world unit, 96 canvas units); a ball is pressed again only once"
           " it has stopped."]
    pace = Pacer()
    at = start
    for (t, k, cells), nxt in line:
        out += pace.before(t)
        x, y = centre(at[t])
        dx, dy = step[k]
        out.append("drag %d %d %d %d %s  # ball %d %s, %d cell%s" % (
            x, y, x + 200 * dx, y + 200 * dy, DRAG_SECONDS, t, names[k], cells,
            "" if cells == 1 else "s"))
        pace.moved(t, cells * 100, 800)
        at = nxt
    out.append("wait 0.6")
    return out


def check_balls():
    start, answer, moves, _, _ = balls_level()
    check_fixed(39, start, moves, lambda s: s == answer, "rolls")


# ---------------------------------------------------------------------------------------
# Level 27: blocks slide on inW x inH as far as they can; the crate (block 0) must have its
# reference cell at (1, 0). Cells are 200 x 124, cell (c, r) centred on (200c - 300, 124r - 224).
# ---------------------------------------------------------------------------------------

def expand(node):
    """The copies of a node with a `repeat` of `with` values: [(name, pos, components)]."""
    rep = node.get("repeat")
    if not rep:
        return [(node["name"], node.get("pos", [0, 0]), node.get("components", []))]
    out = []
    for k in range(rep["count"]):
        values = {"i": k, "n": k + 1}
        values.update({name: vals[k] for name, vals in rep.get("with", {}).items()})

        def sub(v):
            if isinstance(v, str):
                m = re.fullmatch(r"\{(\w+)\}", v)
                if m and m.group(1) in values:
                    return values[m.group(1)]
                return re.sub(r"\{(\w+)\}", lambda g: str(values.get(g.group(1), g.group(0))), v)
            if isinstance(v, list):
                return [sub(x) for x in v]
            if isinstance(v, dict):
                return {a: sub(b) for a, b in v.items()}
            return v
        out.append((sub(node["name"]), sub(node.get("pos", [0, 0])), sub(node.get("components", []))))
    return out


def blocks_level():
    t = template(27)
    gs = t["components"][0]
    w, h = gs["inW"], gs["inH"]
    dirs = [tuple(int(v) for v in d) for d in gs["arrDir"]]
    board = next(c for c in t["children"] if c["name"] == "Board")
    scale = board.get("scale", [1, 1])[0]
    origin = canvas_of(board)
    nodes = {}
    for child in board["children"]:
        for name, pos, comps in expand(child):
            nodes["Board/" + name] = (pos, comps)
    shapes, start, centres = [], [], []
    for ref in gs["arrItem"]:
        pos, comps = nodes[ref]
        obj = next(c for c in comps if c["type"] == "GS27Obj")
        off = obj["arrOffSet"]
        px, py = pos[0] + off[0], pos[1] + off[1]
        cell = (int((px + 400) / 200), int((py + 286) / 124))
        if (200 * cell[0] - 300, 124 * cell[1] - 224) != (px, py):
            raise SystemExit("level 27: %s does not stand on a cell's centre" % ref)
        shapes.append(tuple(tuple(int(v) for v in d) for d in obj["arrPos"]))
        start.append(cell)
        # From the reference cell's centre to where the block is drawn (its centre).
        centres.append((-off[0], -off[1]))

    def at(i, cell):
        """Script coordinates of block i's centre when its reference cell is `cell`."""
        cx, cy = 200 * cell[0] - 300 + centres[i][0], 124 * cell[1] - 224 + centres[i][1]
        return to_script((origin[0] + cx * scale, origin[1] + cy * scale))

    def slide(s, a, d):
        taken = set()
        for i, m in enumerate(s):
            if i != a:
                taken.update((m[0] + o[0], m[1] + o[1]) for o in shapes[i])
        m0 = s[a]
        k = 1
        while True:
            c = (m0[0] + d[0] * k, m0[1] + d[1] * k)
            cells = [(c[0] + o[0], c[1] + o[1]) for o in shapes[a]]
            if not (0 <= c[0] < w and 0 <= c[1] < h) or any(
                    not (0 <= x < w and 0 <= y < h) or (x, y) in taken for x, y in cells):
                return (m0[0] + d[0] * (k - 1), m0[1] + d[1] * (k - 1))
            k += 1

    def moves(s):
        for a in range(len(s)):
            for k, d in enumerate(dirs):
                n = slide(s, a, d)
                if n != s[a]:
                    yield (a, k, abs(n[0] - s[a][0]) * 200 + abs(n[1] - s[a][1]) * 124), \
                        s[:a] + (n,) + s[a + 1:]

    return tuple(start), moves, (lambda s: s[0] == (1, 0)), at, [n.split("/")[-1] for n in gs["arrItem"]]


def level27():
    start, moves, goal, at, names = blocks_level()
    line = bfs(start, moves, goal)
    if line is None:
        raise SystemExit("level 27: the crate cannot reach the exit")
    words = ["left", "right", "up", "down"]
    step = [(-1, 0), (1, 0), (0, -1), (0, 1)]  # in script coordinates, y down
    out = ["# %d slides: each presses a block on its centre and lets go 100 units that way"
           % len(line),
           "# (more than 0.2 world units, 38 canvas units); a block is pressed again only once it"
           " has stopped.",
           "# The crate wins at the next once-a-second look, so the last wait covers it."]
    pace = Pacer()
    s = start
    for (a, k, dist), nxt in line:
        out += pace.before(a)
        x, y = at(a, s[a])
        dx, dy = step[k]
        cells = dist // 200 if k < 2 else dist // 124
        out.append("drag %d %d %d %d %s  # %s %s, %d cell%s" % (
            x, y, x + 100 * dx, y + 100 * dy, DRAG_SECONDS, names[a], words[k], cells,
            "" if cells == 1 else "s"))
        pace.moved(a, dist, 600)
        s = nxt
    out.append("wait 1.5")
    return out


def check_blocks():
    start, moves, goal, _, _ = blocks_level()
    check_fixed(27, start, moves, goal, "slides")


# ---------------------------------------------------------------------------------------
# Level 52: two pieces on 5 x 5 with the centre closed; control d steps each by its own
# table; a step off the board or into the centre stays; equal steps cancel the move.
# ---------------------------------------------------------------------------------------

CONTROLS = ["Up", "Right", "Down", "Left"]


def groups_level():
    t = template(52)
    board = next(c for c in t["children"] if c["name"] == "Board")
    pieces = []
    for ref in t["components"][0]["arrItem"]:
        node = next(c for c in board["children"] if "Board/" + c["name"] == ref)
        m = next(c for c in node["components"] if c["type"] == "GS52Move")
        pieces.append((tuple(int(v) for v in m["mMaPos"]), tuple(int(v) for v in m["mMaPosWin"]),
                       [tuple(int(v) for v in d) for d in m["arrDir"]], m["mSpeed"]))
    start = tuple(p[0] for p in pieces)
    win = tuple(p[1] for p in pieces)

    def step(cell, d):
        c = (cell[0] + d[0], cell[1] + d[1])
        return c if 0 <= c[0] < 5 and 0 <= c[1] < 5 and c != (2, 2) else cell

    def moves(s):
        for k in range(4):
            n0, n1 = step(s[0], pieces[0][2][k]), step(s[1], pieces[1][2][k])
            if n0 != n1 and (n0, n1) != s[:2]:
                yield k, (n0, n1) + s[2:]

    return start, moves, (lambda s: s == win), min(p[3] for p in pieces)


def level52():
    start, moves, goal, speed = groups_level()
    line = bfs(start, moves, goal)
    if line is None:
        raise SystemExit("level 52: the pieces cannot reach their win cells")
    pause = 160 / speed + 0.05
    out = ["# %d presses: %s. Each waits for the glides of the one before (a press while"
           % (len(line), " ".join(CONTROLS[k][0] for k, _ in line)),
           "# a piece glides moves nothing); the win comes at the next half-second look."]
    for i, (k, _) in enumerate(line):
        if i:
            out.append("wait %g" % round(pause, 2))
        out.append("press Pad/%s" % CONTROLS[k])
    out.append("wait 1")
    return out


def check_groups():
    start, moves, goal, _ = groups_level()
    check_fixed(52, start, moves, goal, "presses")


# ---------------------------------------------------------------------------------------

def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("what", help="check, or a level: 20, 27, 37, 39, 52")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--seeds", type=int, default=40, help="how many seeds check plays")
    ap.add_argument("--game", default=GAME)
    a = ap.parse_args(argv)
    if a.what == "check":
        for level in (20, 37):
            check_graph(a.game, level, list(range(1, a.seeds + 1)))
        check_balls()
        check_blocks()
        check_groups()
        return 0
    level = int(a.what)
    if level in EMPTY:
        print("\n".join(level_graph(a.game, level, a.seed)))
        return 0
    boards = {27: level27, 39: level39, 52: level52}
    if level in boards:
        print("\n".join(boards[level]()))
        return 0
    raise SystemExit("no board for %s" % a.what)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
