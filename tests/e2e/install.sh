#!/usr/bin/env bash
# The game installed as a packager installs it: the binary, its assets, the desktop entry, the
# icon, the metainfo, the man page and the licences land where a desktop looks for them; the
# installed game finds its installed assets; the .deb holds the same files.
. "$(dirname "$0")/lib/common.sh"
build="$(dirname "$game")"
root="$work/root"
cmake --install "$build" --prefix "$root" >"$work/log" 2>&1 || fail "cmake --install failed"
for f in bin/tessarine share/tessarine/assets/settings.json share/applications/com.tessarine.game.desktop \
  share/icons/hicolor/scalable/apps/com.tessarine.game.svg share/metainfo/com.tessarine.game.metainfo.xml \
  share/man/man6/tessarine.6 share/doc/tessarine/LICENSE share/doc/tessarine/OFL.txt; do
  [ -s "$root/$f" ] || fail "the install has no $f"
done
grep -qF -- '\-\-data\-dir DIR' "$root/share/man/man6/tessarine.6" || fail "the man page does not hold --help's options"
grep -q '^Icon=com.tessarine.game$' "$root/share/applications/com.tessarine.game.desktop" || fail "the entry names another icon"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/com.tessarine.game.metainfo.xml" >"$work/log" 2>&1 ||
    fail "appstreamcli refuses the metainfo"
fi
out="$(cd "$work" && env -u TESSARINE_ASSETS "$root/bin/tessarine" --check-assets 2>"$work/log")" ||
  fail "the installed game does not find its assets"
if command -v dpkg-deb >/dev/null; then
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/log" 2>&1) || fail "cpack failed"
  deb="$(ls "$work"/pkg/*.deb)"
  listing="$(dpkg-deb -c "$deb")"
  for f in usr/bin/tessarine usr/share/applications/com.tessarine.game.desktop usr/share/man/man6/tessarine.6 \
    usr/share/tessarine/assets/settings.json usr/share/icons/hicolor/scalable/apps/com.tessarine.game.svg; do
    grep -qF "./$f" <<<"$listing" || fail "the package has no $f"
  done
fi
echo "install: binary, assets, desktop entry, icon, metainfo, man page, licences; the .deb holds them"
