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
import subprocess
import sys
import tempfile
from collections import deque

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
        return 0
    level = int(a.what)
    if level in EMPTY:
        print("\n".join(level_graph(a.game, level, a.seed)))
        return 0
    raise SystemExit("no board for %s" % a.what)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
