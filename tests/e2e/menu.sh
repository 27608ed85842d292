#!/usr/bin/env bash
# The menu as a player meets it: a fresh start shows IQ 52 and 5 coins; play opens the door
# and loads level 1 1.6 s after the press; the shop opened from the menu returns to it; the
# music switched off in the settings stays off after a restart; each start replaces the
# eight reminders.
. "$(dirname "$0")/lib/common.sh"

# ---- first start: the display, then play. The press's click comes on its second frame;
# the level loads at the end of the 96th frame after it.
play <<'SCRIPT'
state
press BtnPlay
frames 95
state
frames 1
state
SCRIPT
has 1 '"path":"Canvas/Top/IQ/Value","text":"52"' || fail "a fresh start does not show IQ 52"
has 1 '"path":"Canvas/Top/Coins/Value","text":"5"' || fail "a fresh start does not show 5 coins"
has 1 '"scene":"SceneMenu"' || fail "the game does not open on the menu"
has 2 '"scene":"SceneMenu"' || fail "the level loaded before 1.6 s"
has 3 '"scene":"SceneGames"' || fail "the level did not load 1.6 s after the press"
has 3 '"level":1,' || fail "play did not start level 1"
has 3 '"text":"Lv: 1"' || fail "the level scene does not show Lv: 1"

# ---- the shop from the menu, and back; then music off in the settings.
play <<'SCRIPT'
press BtnShop
frames 1
state
press BtnClose
frames 1
state
press BtnSetting
press BtnMusic
state
SCRIPT
has 1 '"scene":"SceneShop"' || fail "the shop button did not open the shop"
has 2 '"scene":"SceneMenu"' || fail "the shop's close button did not return to the menu"
has 3 '"pbd":0' || fail "switching the music off did not store pbd = 0"
has 3 '"muted":true' || fail "switching the music off did not mute it"

# ---- a restart: the music is still off, and the settings say so.
play --now "2026-01-02 09:00" <<'SCRIPT'
state
press BtnSetting
inspect PanelSetting/Panel/BtnMusic/Icon
SCRIPT
has 1 '"pbd":0' || fail "pbd = 0 did not survive the restart"
has 1 '"muted":true' || fail "the music plays after a restart with it switched off"
has 2 '"picture":"ui/ic_music_off"' || fail "the settings do not show the music as off"

# ---- the reminders: eight, counted from the last start (2026-01-02 09:00).
out="$("$game" --headless --data-dir "$data" --now "2026-01-02 09:00" --reminders)"
[ "$(grep -c 'Tessarine: Hey you, I NEED SOME HELP !' <<<"$out")" = 8 ] || fail "not eight reminders pending"
grep -q '^2026-01-03 09:00 ' <<<"$(line 1)" || fail "the first reminder is not a day after the last start"
grep -q '^2026-02-27 09:00 ' <<<"$(line 8)" || fail "the last reminder is not eight weeks after the last start"

echo "menu: IQ and coins shown, play on time, shop returns, music off survives, reminders replaced"
