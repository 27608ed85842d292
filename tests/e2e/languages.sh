#!/usr/bin/env bash
# The game in the player's language: --lang starts it in one; the language button of the
# settings switches every text at once and the choice is the language of the next start,
# kept in the settings file beside the progress (never in it); an unknown language is an
# error that names the ones the game speaks.
. "$(dirname "$0")/lib/common.sh"

play --lang de <<'SCRIPT'
wait 1.5
inspect BtnPlay/Text
press BtnSetting
wait 0.5
inspect PanelSetting/Panel/Title
inspect BtnLanguage/Text
SCRIPT
has 1 '"shown":"Spielen"' || fail "--lang de does not show Play in German"
has 2 '"shown":"Einstellungen"' || fail "--lang de does not show the settings in German"
has 3 '"shown":"Deutsch"' || fail "the language button does not name German"

# English until chosen; a press on the language button switches at once.
play <<'SCRIPT'
wait 1.5
press BtnSetting
wait 0.5
inspect PanelSetting/Panel/Title
press BtnLanguage
inspect PanelSetting/Panel/Title
inspect BtnLanguage/Text
SCRIPT
has 1 '"shown":"Settings"' || fail "a headless start is not in English"
has 2 '"shown":"Ajustes"' || fail "the language button does not switch the texts at once"
has 3 '"shown":"Español"' || fail "the language button does not name Spanish"
grep -q '"language": "es"' "$data/settings.json" || fail "the choice is not kept in settings.json"

# The next start speaks the chosen language; --lang overrides it for one run.
play --scene SceneGames --level 3 <<'SCRIPT'
wait 1.1
inspect Hud/Level
SCRIPT
has 1 '"shown":"Niv. 3"' || fail "the next start does not speak the chosen language"
play --lang tr --scene SceneGames --level 3 <<'SCRIPT'
wait 1.1
inspect Hud/Level
SCRIPT
has 1 '"shown":"Bölüm 3"' || fail "--lang tr does not win over the kept choice"

if "$game" --headless --data-dir "$data" --lang xx --script /dev/null 2>"$work/err"; then fail "--lang xx starts"; fi
grep -q "no language 'xx'" "$work/err" || fail "--lang xx does not say so: $(cat "$work/err")"
echo "languages: ok"
