#!/usr/bin/env bash
# Level 1 as a player plays it: the swipe lock opens the door and the level-complete panel
# follows 2.6 + 0.2 x 3 s after the win (three fireworks).
. "$(dirname "$0")/lib/common.sh"

play --scene SceneGames --level 1 <<'SCRIPT'
state
# The handle is pushed to the right end in one move: the win comes in that frame.
down 200 925
move 1040 925
state
up 1040 925
# 3.2 s after the win is 192 frames on; the release took one of them.
frames 190
inspect EndGames
frames 1
inspect EndGames
SCRIPT

has 1 '"text":"Lv: 1"' || fail "the level label does not read Lv: 1"
has 1 '"status":1' || fail "the level is not being played"
has 2 '"sounds":["mSoundPass"]' || fail "the win did not play the pass sound once"
has 2 '"status":3' || fail "the game status is not won"
has 3 '"active":false' || fail "the panel showed too early"
has 4 '"active":true' || fail "the panel did not show 3.2 s after the win"
echo "level 1: won, door opened, panel shown on time"
