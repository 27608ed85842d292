#!/usr/bin/env bash
# Level 1 won from a fresh data folder, as a player sees it: the level-complete panel stores
# the win and unlocks level 2, grants 10 coins and shows "+10" and "IQ : +2" at its second
# stage; its next button shows an interstitial and level 2 starts 0.2 s later behind it.
. "$(dirname "$0")/lib/common.sh"
adverts_on

play --scene SceneGames --level 1 <<'SCRIPT'
state
# The swipe lock pushed to its end in one move wins in that frame.
down 200 925
move 1040 925
up 1040 925
# The panel shows 3.2 s after the win (three fireworks): 192 frames, the release took one.
frames 191
state
# Stage 0 comes on the frame after it shows, stage 1 (the rewards) 0.4 s later.
frames 24
state
frames 1
state
# Praise, home, next.
wait 1.2
press BtnNext
state
frames 11
state
frames 1
state
ads close
frames 1
state
SCRIPT

has 1 '"coins":5,' || fail "a fresh data folder does not start with 5 coins"
has 1 '"levels":[1,0,' || fail "a fresh data folder does not start at level 1"
# The moment the panel shows, the win is stored.
has 2 '"levels":[6,1,0,' || fail "level 1 is not stored won (6) with level 2 unlocked"
has 2 '"level":2,' || fail "the current level is not 2"
has 2 '"pbl":15' || fail "the stored coins did not grow by 10"
has 2 '"iq":54' || fail "IQ did not grow by 2"
has 2 '"text":"+10"' && fail "the rewards showed before stage 1"
has 3 '"sounds":["mSoundOpenDoorCoins"]' || fail "stage 0 did not play the door-and-coins sound"
has 3 '"text":"+10"' && fail "the rewards showed before stage 1"
has 4 '"text":"+10"' || fail "stage 1 did not show +10"
has 4 '"text":"IQ : +2"' || fail "stage 1 did not show IQ : +2"
has 5 '"sounds":["mSoundButton"]' || fail "the next button did not click"
has 5 '"showing":"interstitial"' || fail "the next button did not show an interstitial"
has 5 '"interstitials":1' || fail "not exactly one interstitial shown"
has 6 '"status":3' || fail "the level scene left before 0.2 s"
has 7 '"text":"Lv: 2"' || fail "level 2 did not start 0.2 s after the next button"
has 7 '"status":1' || fail "level 2 is not being played"
has 7 '"showing":"interstitial"' || fail "the interstitial did not stay over the scene load"
has 8 '"showing":null' || fail "the interstitial did not close"
echo "level complete: win stored, rewards shown at stage 1, interstitial, level 2 0.2 s later"
