#!/usr/bin/env bash
# Level 1 as a player plays it: the swipe lock opens the door and the level-complete panel
# follows 2.6 + 0.2 x 5 s after the win (five fireworks).
set -euo pipefail
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

out="$("$game" --headless --data-dir "$data" --scene SceneGames --level 1 --script - <<'SCRIPT'
state
# The handle is pushed to the right end in one move: the win comes in that frame.
down 200 1020
move 1040 1020
state
up 1040 1020
# 3.6 s after the win is 216 frames on; the release took one of them.
frames 214
inspect EndGames
frames 1
inspect EndGames
SCRIPT
)"

fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
line() { sed -n "${1}p" <<<"$out"; }
grep -q '"text":"Lv: 1"' <<<"$(line 1)" || fail "the level label does not read Lv: 1"
grep -q '"status":1' <<<"$(line 1)" || fail "the level is not being played"
grep -q '"sounds":\["mSoundPass"\]' <<<"$(line 2)" || fail "the win did not play the pass sound once"
grep -q '"status":3' <<<"$(line 2)" || fail "the game status is not won"
grep -q '"active":false' <<<"$(line 3)" || fail "the panel showed too early"
grep -q '"active":true' <<<"$(line 4)" || fail "the panel did not show 3.6 s after the win"
echo "level 1: won, door opened, panel shown on time"
