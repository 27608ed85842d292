#!/usr/bin/env bash
# A player on level 9 with 50 coins, come from the menu: the hint costs 45 and shows its
# text, and the pause panel's list takes them back to level 1. Screenshots of the three
# panels go to $2 when given.
. "$(dirname "$0")/lib/common.sh"

play <<SCRIPT
store pbh1 6
store pbh2 6
store pbh3 6
store pbh4 6
store pbh5 6
store pbh6 6
store pbh7 6
store pbh8 6
store pbh9 1
store pbl 50
load SceneMenu
press BtnPlay
wait 2
state
press Hud/BtnHint
$(shot hint_for_sale)
press BtnBuyHint
wait 0.5
state
$(shot hint_bought)
press PanelHint/Panel/BtnClose
press Hud/BtnCoins
wait 0.3
$(shot free_coins)
press PanelCoins/Panel/BtnClose
press BtnPause
$(shot pause)
# Level 9's row is in view; the first row is above it, a drag down brings it back.
drag 540 560 540 900 0.4
$(shot pause_top)
press Level01
frames 1
state
SCRIPT

has 1 '"scene":"SceneGames"' || fail "the menu's play button did not start the level scene"
has 1 '"level":9' || fail "the menu did not continue at level 9"
has 1 '"coins":50' || fail "the level does not start with the 50 stored coins"
has 2 '"coins":5,' || fail "the hint did not leave 5 coins"
has 2 '"pbl":5}' || fail "the 5 coins are not stored"
has 2 '"levels":[6,6,6,6,6,6,6,6,3,0' || fail "level 9 is not stored with its hint bought (3)"
has 2 '"text":"Number 1 written in English"' || fail "the hint text is not on screen"
has 3 '"level":1,' || fail "the level-1 button did not make level 1 current"
has 3 '"text":"Lv: 1"' || fail "level 1 did not start"
has 3 '"scene":"SceneGames"' || fail "the level scene was left"
echo "hint: bought for 45 on level 9, text shown; the level list restarted level 1"
