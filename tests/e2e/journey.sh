#!/usr/bin/env bash
# A first evening with the game: from the menu into level 1, won; an advert on the way to
# level 2; the game closed in the middle of level 2 and started again the next day, and
# everything earned is still there; level 2 won from the menu's play button.
. "$(dirname "$0")/lib/common.sh"
adverts_on
solutions="$(dirname "$0")/../solutions"

play <<SCRIPT
wait 1.2
state
$(shot journey_menu)
press BtnPlay
# The door opens, the doorway grows, and the level comes 1.6 s after the press.
wait 1.7
state
$(shot journey_level1)
$(cat "$solutions/GS1.txt")
state
# The door, five fireworks, the panel and its stages, up to its next button.
wait 6
state
$(shot journey_complete)
press BtnNext
state
$(shot journey_advert)
wait 0.3
state
press BtnCloseAd
state
# Two lights of level 2's five, and the game is closed.
press Board/Light1
press Board/Light3
state
SCRIPT

has 1 '"scene":"SceneMenu"' || fail "the game does not start at the menu"
has 1 '"text":"52"' || fail "the menu does not show IQ 52"
has 1 '"text":"5"' || fail "the menu does not show 5 coins"
has 2 '"scene":"SceneGames"' || fail "play did not lead to the level scene"
has 2 '"text":"Lv: 1"' || fail "play did not start level 1"
has 2 '"status":1' || fail "level 1 is not being played"
has 3 '"status":3' || fail "the swipe did not win level 1"
has 3 '"mSoundPass"]' || fail "the win did not play the pass sound"
has 4 '"text":"+10"' || fail "the panel does not show the coins won"
has 4 '"text":"IQ : +2"' || fail "the panel does not show the IQ won"
has 4 '"text":"Next"' || fail "the panel shows no next button"
has 4 '"levels":[6,1,0,' || fail "the perfect win and the unlock of level 2 are not stored"
has 4 '"pbl":15' || fail "the 10 coins are not stored"
has 4 '"iq":54' || fail "IQ did not grow by 2"
has 4 '"path":"Canvas/Hud/IQ/Value","text":"54"' || fail "the level's display still shows the old IQ"
has 5 '"showing":"interstitial"' || fail "no advert between the levels"
has 5 '"text":"Lv: 1"' || fail "level 2 came before the 0.2 s wait"
has 6 '"text":"Lv: 2"' || fail "level 2 did not start 0.2 s after the press"
has 6 '"showing":"interstitial"' || fail "the advert went away by itself"
has 7 '"showing":null' || fail "the advert's close button did not close it"
has 7 '"status":1' || fail "level 2 is not being played after the advert"
has 8 '"status":1' || fail "two lights of five won level 2"

# The next start, on the same data folder.
play <<SCRIPT
wait 1.2
state
press BtnPlay
wait 1.7
state
$(cat "$solutions/GS2.txt")
wait 6
state
SCRIPT

has 1 '"scene":"SceneMenu"' || fail "the second start does not open the menu"
has 1 '"text":"15"' || fail "the coins did not survive the restart"
has 1 '"text":"54"' || fail "IQ did not survive the restart"
has 1 '"level":2' || fail "the menu's play does not lead on to level 2"
has 2 '"text":"Lv: 2"' || fail "play after the restart did not start level 2"
has 2 '"text":"15"' || fail "the level's display lost the coins"
has 3 '"levels":[6,6,1,' || fail "level 2's win and level 3's unlock are not stored"
has 3 '"pbl":25' || fail "level 2's coins are not stored"
has 3 '"text":"IQ : +2"' || fail "level 2's panel does not show its IQ"
echo "journey: menu, level 1 won, advert, level 2; a restart kept the coins, IQ and levels"
