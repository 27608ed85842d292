#!/usr/bin/env bash
# A player on level 9 with 50 coins, come from the menu: the hint costs 45 and shows its
# text, and the pause panel's list takes them back to level 1. Screenshots of the three
# panels go to $2 when given.
set -euo pipefail
game="$1"
shots="${2:-}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
shot() { [ -n "$shots" ] && echo "screenshot $shots/$1.png" || true; }

script="$(cat <<SCRIPT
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
)"
out="$("$game" --headless --data-dir "$data" --script - <<<"$script")" || { echo "FAIL: the script stopped"; echo "$out"; exit 1; }

fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
line() { grep '^{' <<<"$out" | sed -n "${1}p"; }
grep -q '"scene":"SceneGames"' <<<"$(line 1)" || fail "the menu's play button did not start the level scene"
grep -q '"level":9' <<<"$(line 1)" || fail "the menu did not continue at level 9"
grep -q '"coins":50' <<<"$(line 1)" || fail "the level does not start with the 50 stored coins"
grep -q '"coins":5,' <<<"$(line 2)" || fail "the hint did not leave 5 coins"
grep -q '"pbl":5}' <<<"$(line 2)" || fail "the 5 coins are not stored"
grep -q '"levels":\[6,6,6,6,6,6,6,6,3,0' <<<"$(line 2)" || fail "level 9 is not stored with its hint bought (3)"
grep -q '"text":"Number 1 written in English"' <<<"$(line 2)" || fail "the hint text is not on screen"
grep -q '"level":1,' <<<"$(line 3)" || fail "the level-1 button did not make level 1 current"
grep -q '"text":"Lv: 1"' <<<"$(line 3)" || fail "level 1 did not start"
grep -q '"scene":"SceneGames"' <<<"$(line 3)" || fail "the level scene was left"
echo "hint: bought for 45 on level 9, text shown; the level list restarted level 1"
