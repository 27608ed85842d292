#!/usr/bin/env bash
# The browser build: Debian's emscripten, and SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType,
# SQLite, nlohmann-json and GoogleTest built from Debian's source packages (built once, kept in
# a cache outside the tree), then the game into build/web.
#
#   tools/web.sh            the packages, the libraries, and the game in build/web
#   tools/web.sh serve      ... then serves build/web on http://127.0.0.1:8080
#   tools/web.sh serve --public   ... on every address of this machine (a phone on the network)
#   tools/web.sh test       ... then the Chromium run (tests/web/play.py) with phone emulation
#   tools/web.sh node-tests ... then the test suite and the end-to-end scripts built for Node
#   tools/web.sh ci         node-tests, then test (what tools/test.sh runs)
#
# Environment: TESSARINE_WEB_CACHE (the cache, ~/.cache/tessarine/web), JOBS (4), PORT (8080).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TESSARINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarine/web}"
jobs="${JOBS:-4}"
prefix="$cache/prefix"
src="$cache/src"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Node from outside Debian finds Debian's emscripten modules only through this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

say() { echo "== web: $*"; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else echo "web: needs root for: $*" >&2; return 1; fi
}

packages() {
  local wanted=(emscripten dpkg-dev cmake make python3 gzip) missing=()
  [ "${1:-}" = test ] && wanted+=(chromium chromium-driver python3-selenium)
  for p in "${wanted[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# A deb-src stanza for the archive the machine already uses, when it has none.
source_index() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  local from=/etc/apt/sources.list.d/debian.sources
  say "adding deb-src for the archive in $from"
  if [ -f "$from" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$from" | as_root tee /etc/apt/sources.list.d/tessarine-src.sources >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/tessarine-src.list >/dev/null
  fi
  as_root apt-get update -q
}

# The unpacked source of a Debian package, in $src/NAME (fetched once).
fetch() {
  local name="$1" dir="$src/$1"
  [ -f "$dir/.done" ] && return 0
  source_index
  rm -rf "$dir" && mkdir -p "$dir"
  say "apt-get source $name"
  # The security suite's index may name a version its pool does not hold: the release's
  # own version is taken then.
  (cd "$dir" && { apt-get source -q "$name" >fetch.log 2>&1 || apt-get source -q "$name/bookworm" >fetch.log 2>&1; }) || {
    cat "$dir/fetch.log" >&2
    return 1
  }
  touch "$dir/.done"
}

# The unpacked tree inside $src/NAME.
tree() { find "$src/$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

# Builds and installs one CMake project into the prefix, once.
cmake_lib() {
  local name="$1" dir
  shift
  [ -f "$prefix/.built-$name" ] && return 0
  fetch "$name"
  dir="$(tree "$name")"
  say "building $name"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 || { tail -40 "$cache/build-$name.log" >&2; return 1; }
  cmake --build "$cache/build/$name" -j"$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 || { tail -40 "$cache/build-$name.log" >&2; return 1; }
  touch "$prefix/.built-$name"
}

# SQLite: Debian's source is the full tree, made into its one-file form by its own makefile
# (host tools and tclsh), then compiled by emcc.
sqlite_lib() {
  [ -f "$prefix/.built-sqlite3" ] && return 0
  fetch sqlite3
  local dir b="$cache/build/sqlite3"
  dir="$(tree sqlite3)"
  say "building sqlite3"
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$dir/configure" --disable-tcl >"$cache/build-sqlite3.log" 2>&1 &&
    make sqlite3.c >>"$cache/build-sqlite3.log" 2>&1) || { tail -40 "$cache/build-sqlite3.log" >&2; return 1; }
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_FOREIGN_KEYS=0 >>"$cache/build-sqlite3.log" 2>&1
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  touch "$prefix/.built-sqlite3"
}

libraries() {
  local start=$SECONDS
  mkdir -p "$prefix" "$src"
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
  cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON
  cmake_lib nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
  sqlite_lib
  [ "${1:-}" = tests ] && cmake_lib googletest -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
  say "libraries ready in $prefix ($((SECONDS - start)) s)"
}

# The game with emcmake in build/web: the page's game and, with `tests`, the game and the test
# suite for Node from the same objects. Node runs them as it is (emcmake would give it a flag
# for threads that Node 20 refuses).
game() {
  local out="$root/build/web" start=$SECONDS tests=OFF target=(--target tessarine)
  [ "${1:-}" = tests ] && tests=ON && target=()
  say "building the game in $out"
  emcmake cmake -S "$root" -B "$out" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTESSARINE_WEB_PREFIX="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DTESSARINE_BENCH=OFF -DTESSARINE_TESTS=$tests >"$cache/configure-game.log" || { cat "$cache/configure-game.log" >&2; return 1; }
  cmake --build "$out" -j"$jobs" "${target[@]}"
  say "game built ($((SECONDS - start)) s)"
}

sizes() {
  local d="$root/build/web"
  for f in tessarine.wasm tessarine.data tessarine.js; do
    printf '%-16s %8d bytes, %8d gzipped\n' "$f" "$(stat -c %s "$d/$f")" "$(gzip -9c "$d/$f" | wc -c)"
  done
}

serve() {
  local bind=127.0.0.1
  [ "${1:-}" = --public ] && bind=0.0.0.0
  say "serving build/web on http://$bind:${PORT:-8080}/ (Ctrl-C stops)"
  [ "$bind" = 0.0.0.0 ] && echo "   from a phone on this network: http://$(hostname -I | awk '{print $1}'):${PORT:-8080}/"
  exec python3 -m http.server --bind "$bind" --directory "$root/build/web" "${PORT:-8080}"
}

case "${1:-build}" in
  build) packages; libraries; game web; sizes ;;
  serve) packages; libraries; game web; serve "${2:-}" ;;
  test)
    packages test; libraries; game web; sizes
    /usr/bin/python3 "$root/tests/web/play.py" "$root/build/web" "$root/build/web-shots" ;;
  node-tests)
    packages; libraries tests; game tests
    (cd "$root/build/web" && ctest -j"$jobs" --output-on-failure) ;;
  ci)
    packages test; libraries tests; game tests; sizes
    (cd "$root/build/web" && ctest -j"$jobs" --output-on-failure)
    /usr/bin/python3 "$root/tests/web/play.py" "$root/build/web" "$root/build/web-shots" ;;
  libraries) packages; libraries tests ;;
  *) sed -n 2,14p "$0" >&2; exit 2 ;;
esac
