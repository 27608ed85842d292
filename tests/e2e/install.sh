#!/usr/bin/env bash
# The game installed as a packager installs it: the binary, its assets, the desktop entry, the
# icon in every size, the metainfo, the man page and the licences land where a desktop looks
# for them; the installed game finds its installed assets; the .deb holds the same files, and
# dpkg installs it into a root of its own, the game there runs, and purging it leaves nothing.
. "$(dirname "$0")/lib/common.sh"
build="$(cd "$(dirname "$game")" && pwd)"
root="$work/root"
sizes="16 24 32 48 64 128 256 512"
icons=""
for s in $sizes; do icons="$icons share/icons/hicolor/${s}x${s}/apps/com.tessarine.game.png"; done
cmake --install "$build" --prefix "$root" >"$work/log" 2>&1 || fail "cmake --install failed"
for f in bin/tessarine share/tessarine/assets/settings.json share/applications/com.tessarine.game.desktop \
  share/icons/hicolor/scalable/apps/com.tessarine.game.svg $icons share/metainfo/com.tessarine.game.metainfo.xml \
  share/man/man6/tessarine.6 share/doc/tessarine/LICENSE share/doc/tessarine/OFL.txt; do
  [ -s "$root/$f" ] || fail "the install has no $f"
done
for s in $sizes; do
  head -c 24 "$root/share/icons/hicolor/${s}x${s}/apps/com.tessarine.game.png" | od -An -tx1 | tr -d ' \n' |
    grep -q "^89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$s" "$s")$" ||
    fail "the ${s}x${s} icon is not a PNG of that size"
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
    usr/share/tessarine/assets/settings.json usr/share/icons/hicolor/scalable/apps/com.tessarine.game.svg \
    ${icons// share\// usr/share/}; do
    grep -qF "./$f" <<<"$listing" || fail "the package has no $f"
  done
  # Installed and purged by dpkg itself, into a root and a package database of the test's own
  # (the system's are never touched). The root has none of the libraries the package depends
  # on, so those are not asked for; the package has no maintainer scripts to run.
  inst="$work/inst" admin="$work/dpkg"
  mkdir -p "$inst" "$admin/info" "$admin/updates" "$admin/triggers"
  touch "$admin/status" "$admin/available"
  dpkg_here() { dpkg --instdir="$inst" --admindir="$admin" --log=/dev/null --force-not-root --force-depends "$@"; }
  name="$(dpkg-deb -f "$deb" Package)"
  dpkg_here -i "$deb" >"$work/log" 2>&1 || fail "dpkg cannot install the package"
  dpkg_here -s "$name" 2>/dev/null | grep -q '^Status: install ok installed$' || fail "dpkg does not have the package installed"
  [ -x "$inst/usr/bin/tessarine" ] || fail "dpkg installed no game"
  out="$(cd "$work" && env -u TESSARINE_ASSETS "$inst/usr/bin/tessarine" --check-assets 2>"$work/log")" ||
    fail "the game dpkg installed does not find its assets"
  out="$(cd "$work" && env -u TESSARINE_ASSETS "$inst/usr/bin/tessarine" --headless --data-dir "$data" 2>"$work/log")" ||
    fail "the game dpkg installed does not run"
  dpkg_here --purge "$name" >"$work/log" 2>&1 || fail "dpkg cannot purge the package"
  left="$(cd "$inst" && find . -mindepth 1 | sort)"
  [ -z "$left" ] || fail "purging the package left: $(head -n 5 <<<"$left")"
  dpkg_here -s "$name" >/dev/null 2>&1 && fail "dpkg still lists the package after the purge"
fi
echo "install: binary, assets, desktop entry, icons, metainfo, man page, licences; the .deb holds them and installs, runs and purges cleanly"
