#!/usr/bin/env bash
# The moving-piece boards checked by their solver: level 8's starts (read from the game over
# a few seeds) shuffled and solvable, 45 and 47 brought down to one dot from their reset
# boards, and no reachable position of 38 a dead end.
. "$(dirname "$0")/lib/common.sh"

here="$(cd "$(dirname "$0")" && pwd)"
out="$(python3 "$here/../../tools/solve_boards.py" check --game "$game" 2>&1)" || fail "the board check failed"
echo "$out"
