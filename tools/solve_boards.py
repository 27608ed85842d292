#!/usr/bin/env python3
"""Checks the moving-piece boards of levels 8, 38, 45 and 47 and prints the moves that win
them, as lines of the game's automation script (the lines kept in tests/solutions/).

    python3 tools/solve_boards.py check              every board: solvable (38: no dead end)
    python3 tools/solve_boards.py 8 --seed N         the taps that solve level 8's start for N
    python3 tools/solve_boards.py 38 | 45 | 47       the swipes or taps that win the level

The boards are read where they are authored: the templates under assets/p/. Level 8's
start is random, so it is read from the game itself: the built game (build/release/tessarine,
or --game PATH) is opened on the level with the seed and asked what each cell shows. The
rules below are the game's, written again so that a search can run over them; the tests
replay what this prints on the real game, so the two cannot drift apart unnoticed.
"""

import argparse
import heapq
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "release", "tessarine")


def template(level):
    with open(os.path.join(ROOT, "assets", "p", "GS%d.json" % level), encoding="utf-8") as f:
        return json.load(f)


def run_game(game, args, lines):
    """Runs the game headless on script lines; returns its output lines."""
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([game, "--headless", "--data-dir", data, "--script", "-"] + args,
                             input="\n".join(lines) + "\n", capture_output=True, text=True,
                             check=True)
    return out.stdout.splitlines()


# ---------------------------------------------------------------------------------------
# Level 8: fifteen tiles and a gap on 4 x 4, row 0 at the top; tile v's home is cell v.
# ---------------------------------------------------------------------------------------

def tiles_start(game, seed):
    """The values of cells 0..15 at level 8's start for the seed, read from the screen."""
    lines = run_game(game, ["--scene", "SceneGames", "--level", "8", "--seed", str(seed)],
                     ["inspect Board/Cell%d" % i for i in range(16)])
    board = []
    for line in lines:
        picture = json.loads(line)["picture"]
        m = re.fullmatch(r"i/8_(\d+)", picture or "")
        if not m:
            raise SystemExit("level 8: a cell shows %r" % picture)
        board.append(int(m.group(1)))
    return tuple(board)


def tiles_solvable(board):
    """A 4 x 4 board can be solved when the parity of its permutation (the gap counted as
    the value 15) equals the parity of the gap's distance from its home."""
    seen, inversions = list(board), 0
    for i in range(16):
        for j in range(i + 1, 16):
            inversions += seen[i] > seen[j]
    g = board.index(15)
    return inversions % 2 == (3 - g % 4 + 3 - g // 4) % 2


def tiles_solve(board, weight=1.0, limit=2_000_000):
    """The cells to tap, in order, from the board to the solved one (A* on the tiles'
    distances from home; weighted past `limit` nodes). None when not found."""
    goal = tuple(range(16))

    def h(b):
        return sum(abs(v % 4 - i % 4) + abs(v // 4 - i // 4) for i, v in enumerate(b) if v != 15)

    start = tuple(board)
    best = {start: 0}
    came = {start: None}
    heap = [(weight * h(start), 0, start)]
    while heap:
        _, g, b = heapq.heappop(heap)
        if b == goal:
            taps = []
            while came[b] is not None:
                prev, tap = came[b]
                taps.append(tap)
                b = prev
            return taps[::-1]
        if g > best[b]:
            continue
        if len(best) > limit:
            return None
        e = b.index(15)
        for d in (-1, 1, -4, 4):
            t = e + d
            if t < 0 or t > 15 or (d in (-1, 1) and t // 4 != e // 4):
                continue
            nb = list(b)
            nb[e], nb[t] = nb[t], nb[e]
            nb = tuple(nb)
            if g + 1 < best.get(nb, 1 << 30):
                best[nb] = g + 1
                came[nb] = (b, t)
                heapq.heappush(heap, (g + 1 + weight * h(nb), g + 1, nb))
    return None


def level8(game, seed):
    board = tiles_start(game, seed)
    if board.index(15) != 3 or not tiles_solvable(board):
        raise SystemExit("level 8, seed %d: the start %s is not a shuffled, solvable board"
                         % (seed, board))
    taps = None
    for weight in (1.0, 1.5, 3.0):
        taps = tiles_solve(board, weight)
        if taps is not None:
            break
    if taps is None:
        raise SystemExit("level 8, seed %d: no solution found" % seed)
    out = ["# seed %d" % seed,
           "# The start (values by cell, 15 the gap): %s; %d taps, each on the tile that"
           % (" ".join(map(str, board)), len(taps)),
           "# slides into the gap."]
    out += ["press Board/Cell%d" % t for t in taps]
    out.append("wait 0.1")
    return out


# ---------------------------------------------------------------------------------------
# Levels 45 and 47: peg jumping on numW x numH, 0 empty, 2 a dot. A jump takes a dot over a
# neighbouring dot onto an empty cell; fewer than two dots win, and two or more with no jump
# left reset the board (so a winning line never passes through such a board).
# ---------------------------------------------------------------------------------------

def pegs_board(level):
    gs = template(level)["components"][0]
    return gs["numW"], gs["numH"], tuple(gs["arrValue"])


def pegs_reset(type_name):
    """The cells the reset of a registered type ("GS45") leaves empty, read from the header
    of the class registered under that name (the code owns them)."""
    move = os.path.join(ROOT, "src", "game", "puzzles", "move")
    with open(os.path.join(move, "pegs.cpp"), encoding="utf-8") as f:
        m = re.search(r'ENGINE_COMPONENT_AS\(\s*(\w+)\s*,\s*"%s"\s*\)' % type_name, f.read())
    if not m:
        raise SystemExit("pegs.cpp: no class registered as %s" % type_name)
    cls = m.group(1)
    with open(os.path.join(move, "pegs.h"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"class %s\b.*?RESET_EMPTY\[\]\s*=\s*\{([^}]*)\}" % cls, text, re.S)
    if not m:
        raise SystemExit("pegs.h: no RESET_EMPTY for %s" % cls)
    return tuple(int(v) for v in m.group(1).split(","))


def pegs_jumps(w, h, b):
    for i, v in enumerate(b):
        if v != 2:
            continue
        x, y = i % w, i // w
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            ox, oy, tx, ty = x + dx, y + dy, x + 2 * dx, y + 2 * dy
            if 0 <= tx < w and 0 <= ty < h and b[ox + w * oy] == 2 and b[tx + w * ty] == 0:
                yield i, ox + w * oy, tx + w * ty


def pegs_solve(w, h, b, dead=None):
    """The jumps (from, to) that leave one dot, by a search that remembers the boards it
    has seen to fail; `dead` collects every board with two or more dots and no jump."""
    failed = set()

    def search(b):
        jumps = list(pegs_jumps(w, h, b))
        if sum(v == 2 for v in b) < 2:
            return []
        if not jumps:
            if dead is not None:
                dead.add(b)
            return None
        if b in failed:
            return None
        for f, o, t in jumps:
            nb = list(b)
            nb[f], nb[o], nb[t] = 0, 0, 2
            rest = search(tuple(nb))
            if rest is not None:
                return [(f, t)] + rest
        failed.add(b)
        return None

    return search(b)


def level_pegs(level):
    w, h, b = pegs_board(level)
    jumps = pegs_solve(w, h, b)
    if jumps is None:
        raise SystemExit("level %d: the start cannot be brought down to one dot" % level)
    out = ["# %d jumps on %d x %d: each taps the dot, then its landing mark."
           % (len(jumps), w, h)]
    for f, t in jumps:
        out += ["press Board/Cell%d" % f, "press Board/Cell%d" % t]
    out.append("wait 0.1")
    return out


# ---------------------------------------------------------------------------------------
# Level 38: a ball (piece 0) and three cups with one open side each on inW x inH, y up. A
# swipe moves the ball one cell; it enters a cell through the open side of the largest cup
# there, and the cups it sits in go along but for one it leaves through (see moveTo).
# Every move is made with all pieces at rest, as the kept solution waits for the glides.
# ---------------------------------------------------------------------------------------

SWIPES = {"R": (1, 0), "L": (-1, 0), "U": (0, 1), "D": (0, -1)}


def node(tree, path):
    for name in path.split("/"):
        tree = next(c for c in tree.get("children", []) if c["name"] == name)
    return tree


def swipe_board(level=38):
    t = template(level)
    gs = t["components"][0]
    pieces, exits = [], []
    for ref in gs["arrItem"]:
        item = next(c for c in node(t, ref)["components"] if c["type"] == "GS38Item")
        pieces.append(tuple(int(v) for v in item["mPos"]))
        exits.append(tuple(int(v) for v in item["mDirExit"]))
    return gs["inW"], gs["inH"], tuple(pieces), tuple(exits), gs["arrItem"]


def swipe_move(w, h, exits, pos, d):
    """The pieces' cells after a swipe in direction d (the same cells when it is blocked)."""
    p = list(pos)
    n = (p[0][0] + d[0], p[0][1] + d[1])
    if not (0 <= n[0] < w and 0 <= n[1] < h):
        return pos
    back = (-d[0], -d[1])
    for host in (3, 2, 1):
        if p[host] == n:
            if exits[host] != back:
                return pos
            break
    with_ = [p[i] == p[0] for i in range(4)]

    def unless_open(i):
        if exits[i] != d:
            p[i] = n
    if with_[3] and with_[2]:
        unless_open(3)
        p[2] = n
    elif with_[3] and with_[1]:
        unless_open(3)
        unless_open(1)
    elif with_[3]:
        unless_open(3)
    elif with_[2] and with_[1]:
        unless_open(2)
        p[1] = n
    elif with_[2]:
        unless_open(2)
    elif with_[1]:
        unless_open(1)
    p[0] = n
    return tuple(p)


def swipe_graph(w, h, exits, start):
    """Every position reachable from the start and its moves {position: {letter: next}}."""
    graph, todo = {}, [start]
    while todo:
        pos = todo.pop()
        if pos in graph:
            continue
        graph[pos] = {k: swipe_move(w, h, exits, pos, d) for k, d in SWIPES.items()}
        todo.extend(graph[pos].values())
    return graph


def gathered(pos):
    return len(set(pos)) == 1


def swipe_solve(w, h, exits, start):
    """The shortest line of swipes that gathers the four pieces (breadth first)."""
    came, frontier = {start: None}, [start]
    while frontier:
        nxt = []
        for pos in frontier:
            if gathered(pos):
                line = []
                while came[pos] is not None:
                    pos, k = came[pos]
                    line.append(k)
                return line[::-1]
            for k, d in SWIPES.items():
                np = swipe_move(w, h, exits, pos, d)
                if np not in came:
                    came[np] = (pos, k)
                    nxt.append(np)
        frontier = nxt
    return None


def swipe_dead_ends(graph):
    """Reachable positions from which no line of swipes gathers the pieces. Swipes go on
    until the win is noticed, so gathered positions are not the end of a line."""
    good = {pos for pos in graph if gathered(pos)}
    changed = True
    while changed:
        changed = False
        for pos, moves in graph.items():
            if pos not in good and any(n in good for n in moves.values()):
                good.add(pos)
                changed = True
    return [pos for pos in graph if pos not in good]


# A swipe in the automation script: canvas units from the top left, y down, over 0.25 s
# (a swipe counts when it is released within half a second of its press).
SWIPE_FROM = (540, 1050)
SWIPE_LENGTH = 320


def level38():
    w, h, start, exits, _ = swipe_board()
    line = swipe_solve(w, h, exits, start)
    if line is None:
        raise SystemExit("level 38: the pieces can never be gathered")
    x, y = SWIPE_FROM
    out = ["# %d swipes, %s; each waits for the ball's glide (0.25 s) before the next,"
           % (len(line), " ".join(line)),
           "# and the last for the win, looked for once a second."]
    for i, k in enumerate(line):
        dx, dy = SWIPES[k]
        if i:
            out.append("wait 0.1")
        out.append("drag %d %d %d %d 0.25" % (x, y, x + dx * SWIPE_LENGTH, y - dy * SWIPE_LENGTH))
    out.append("wait 1.3")
    return out


# ---------------------------------------------------------------------------------------

def check(game):
    """Every board: 8's starts over a few seeds are shuffled and solvable; 45 and 47 can be
    brought down to one dot from their starts (which are their reset boards)."""
    for seed in range(1, 6):
        board = tiles_start(game, seed)
        if board.index(15) != 3 or not tiles_solvable(board):
            raise SystemExit("level 8, seed %d: %s is not a shuffled, solvable start" % (seed, board))
    print("level 8: 5 seeded starts, each shuffled and solvable")
    for level in (45, 47):
        cls = template(level)["components"][0]["type"]
        empty = pegs_reset(cls)
        w, h, b = pegs_board(level)
        reset = tuple(0 if i in empty else 2 for i in range(w * h))
        if b != reset:
            raise SystemExit("level %d: the start is not the board %s resets to" % (level, cls))
        dead = set()
        jumps = pegs_solve(w, h, b, dead)
        if jumps is None:
            raise SystemExit("level %d: cannot be brought down to one dot" % level)
        print("level %d: %d x %d, won in %d jumps; %d dead ends met on the way"
              % (level, w, h, len(jumps), len(dead)))
    w, h, start, exits, _ = swipe_board()
    graph = swipe_graph(w, h, exits, start)
    dead = swipe_dead_ends(graph)
    if dead:
        raise SystemExit("level 38: %d reachable positions can never be gathered, e.g. %s"
                         % (len(dead), dead[0]))
    line = swipe_solve(w, h, exits, start)
    print("level 38: %d positions reachable, none a dead end; won in %d swipes (%s)"
          % (len(graph), len(line), " ".join(line)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("what", choices=["check", "8", "38", "45", "47"])
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--game", default=GAME)
    a = ap.parse_args()
    if a.what == "8":
        if a.seed is None:
            ap.error("level 8 needs --seed")
        print("\n".join(level8(a.game, a.seed)))
    elif a.what == "check":
        check(a.game)
    elif a.what == "38":
        print("\n".join(level38()))
    elif a.what in ("45", "47"):
        print("\n".join(level_pegs(int(a.what))))


if __name__ == "__main__":
    main()
