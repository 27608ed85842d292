#!/usr/bin/env bash
# The boards of levels 20, 27, 37, 39 and 52 checked by their solver: the seeded starts of 20
# and 37 (read from the game over a few seeds) with no token home and solvable, and 27, 39
# and 52 solvable with no reachable dead end.
. "$(dirname "$0")/lib/common.sh"

here="$(cd "$(dirname "$0")" && pwd)"
out="$(python3 "$here/../../tools/solve_moves.py" check --seeds 8 --game "$game" 2>&1)" || fail "the board check failed: $out"
echo "$out"
