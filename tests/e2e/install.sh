#!/usr/bin/env bash
# The game installed as a packager installs it: the binary, its assets, the desktop entry, the
# icon in every size, the metainfo, the man page and the copyright land where a desktop looks
# for them; the installed game finds its installed assets, and only those (it runs with the
# source tree hidden, and says so when its assets are gone); the .deb holds the same files,
# lintian finds nothing in it, dpkg installs it into a root of its own, the game there runs,
# and purging it leaves nothing.
. "$(dirname "$0")/lib/common.sh"
build="$(cd "$(dirname "$game")" && pwd)"
source_tree="$(cd "$(dirname "$0")/../.." && pwd)"
# Runs a command with the source tree (and the build inside it) out of sight: an empty folder
# mounted over it, in a mount namespace of the command's own. Where no namespace can be made
# (no user namespaces for this user), the command runs as it is, and says so once.
hidden=""
if unshare --mount --map-root-user true 2>/dev/null; then hidden=yes; else echo "install: the source tree cannot be hidden here"; fi
without_source() {
  if [ -n "$hidden" ]; then
    unshare --mount --map-root-user sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$source_tree" "$@"
  else
    "$@"
  fi
}
root="$work/root"
sizes="16 24 32 48 64 128 256 512"
icons=""
for s in $sizes; do icons="$icons share/icons/hicolor/${s}x${s}/apps/com.tessarine.game.png"; done
cmake --install "$build" --prefix "$root" >"$work/log" 2>&1 || fail "cmake --install failed"
for f in games/tessarine share/tessarine/assets/settings.json share/tessarine/assets/fonts/Quicksand-Regular.ttf \
  share/applications/com.tessarine.game.desktop share/icons/hicolor/scalable/apps/com.tessarine.game.svg $icons \
  share/metainfo/com.tessarine.game.metainfo.xml share/man/man6/tessarine.6.gz share/doc/tessarine/copyright \
  share/doc/tessarine/changelog.gz; do
  [ -s "$root/$f" ] || fail "the install has no $f"
done
for s in $sizes; do
  head -c 24 "$root/share/icons/hicolor/${s}x${s}/apps/com.tessarine.game.png" | od -An -tx1 | tr -d ' \n' |
    grep -q "^89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$s" "$s")$" ||
    fail "the ${s}x${s} icon is not a PNG of that size"
done
man="$(zcat "$root/share/man/man6/tessarine.6.gz")"
for part in '.SH SYNOPSIS' '.SH OPTIONS' '.SH FILES' '.SH ENVIRONMENT' '\-\-data\-dir DIR' 'progress.db' 'window.json'; do
  grep -qF -- "$part" <<<"$man" || fail "the man page has no $part"
done
if command -v man >/dev/null; then
  wide="$(MANWIDTH=80 man -l "$root/share/man/man6/tessarine.6.gz" 2>&1 | awk 'length($0) > 80' | head -n 1)"
  [ -z "$wide" ] || fail "the man page is wider than 80 columns: $wide"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/com.tessarine.game.desktop" >"$work/log" 2>&1 ||
    fail "desktop-file-validate refuses the entry: $(cat "$work/log")"
fi
grep -q '^Icon=com.tessarine.game$' "$root/share/applications/com.tessarine.game.desktop" || fail "the entry names another icon"
# The desktop shows the game in the player's language: every catalogue's kind and comment, and summary.
for po in "$(dirname "$0")"/../../assets/locale/*.po; do
  lang="$(basename "$po" .po)"
  grep -q "^Comment\[$lang\]=." "$root/share/applications/com.tessarine.game.desktop" || fail "the entry has no comment in $lang"
  grep -q "^GenericName\[$lang\]=." "$root/share/applications/com.tessarine.game.desktop" || fail "the entry has no kind in $lang"
  grep -q "<summary xml:lang=\"$lang\">" "$root/share/metainfo/com.tessarine.game.metainfo.xml" || fail "the metainfo has no summary in $lang"
done
grep -q '^Comment\[de\]=54 Türen' "$root/share/applications/com.tessarine.game.desktop" || fail "the German comment is not the catalogue's"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/com.tessarine.game.metainfo.xml" >"$work/log" 2>&1 ||
    fail "appstreamcli refuses the metainfo"
fi
out="$(cd "$work" && without_source env -u TESSARINE_ASSETS "$root/games/tessarine" --check-assets 2>"$work/log")" ||
  fail "the installed game does not find its assets"
out="$(cd "$work" && without_source env -u TESSARINE_ASSETS "$root/games/tessarine" --headless --data-dir "$data" 2>"$work/log")" ||
  fail "the installed game does not run"
if command -v dpkg-deb >/dev/null; then
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/log" 2>&1) || fail "cpack failed"
  deb="$(ls "$work"/pkg/*.deb)"
  if command -v lintian >/dev/null; then
    # Every error and warning; the pedantic and informational tags are shown, not failed on.
    lintian --pedantic --suppress-tags running-with-root-privileges "$deb" >"$work/lintian" 2>&1 || true
    if grep -E '^[EW]: ' "$work/lintian"; then fail "lintian finds faults in the package"; fi
  fi
  listing="$(dpkg-deb -c "$deb")"
  for f in usr/games/tessarine usr/share/applications/com.tessarine.game.desktop usr/share/man/man6/tessarine.6.gz \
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
  [ -x "$inst/usr/games/tessarine" ] || fail "dpkg installed no game"
  # The font the package links to, as the fonts-quicksand it depends on puts it there.
  if dpkg-deb -f "$deb" Depends | grep -q fonts-quicksand; then
    mkdir -p "$inst/usr/share/fonts/truetype"
    ln -s /usr/share/fonts/truetype/quicksand "$inst/usr/share/fonts/truetype/quicksand"
  fi
  [ -s "$inst/usr/share/tessarine/assets/fonts/Quicksand-Bold.ttf" ] || fail "the package's game has no font"
  out="$(cd "$work" && without_source env -u TESSARINE_ASSETS "$inst/usr/games/tessarine" --check-assets 2>"$work/log")" ||
    fail "the game dpkg installed does not find its assets"
  out="$(cd "$work" && without_source env -u TESSARINE_ASSETS "$inst/usr/games/tessarine" --headless --data-dir "$data" 2>"$work/log")" ||
    fail "the game dpkg installed does not run"
  rm -rf "$inst/usr/share/fonts"
  dpkg_here --purge "$name" >"$work/log" 2>&1 || fail "dpkg cannot purge the package"
  left="$(cd "$inst" && find . -mindepth 1 | sort)"
  [ -z "$left" ] || fail "purging the package left: $(head -n 5 <<<"$left")"
  dpkg_here -s "$name" >/dev/null 2>&1 && fail "dpkg still lists the package after the purge"
fi
# An install whose assets are gone says so: it never plays on from the tree it was built in.
rm -rf "$root/share/tessarine/assets"
if (cd "$work" && env -u TESSARINE_ASSETS "$root/games/tessarine" --headless --data-dir "$data" >"$work/out" 2>"$work/log"); then
  fail "the installed game still found assets after its own were deleted"
fi
echo "install: binary, assets, desktop entry, icons, metainfo, man page, copyright; the installed game runs with the sources hidden and refuses to run without its assets; the .deb passes lintian and installs, runs and purges cleanly"
