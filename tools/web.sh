#!/usr/bin/env bash
# The browser build: Debian's emscripten, and SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType,
# nlohmann-json and GoogleTest built from Debian's source packages (built once, kept in a cache
# outside the tree), then the game into build/web with SQLite's one-file form (made from its
# Debian source by tools/sqlite_source.sh), and a brotli and a gzip copy beside each file.
#
#   tools/web.sh            the packages, the libraries, and the game in build/web
#   tools/web.sh serve      ... then serves build/web on http://127.0.0.1:8080 (each file's
#                           brotli or gzip copy in its place, to a browser that takes it)
#   tools/web.sh serve --public   ... on every address of this machine (a phone on the network)
#   tools/web.sh test       ... then the Chromium run (tests/web/play.py) with phone emulation
#   tools/web.sh node-tests ... then the test suite and the end-to-end scripts built for Node
#   tools/web.sh ci         node-tests, then test (what tools/test.sh runs)
#   tools/web.sh start      ... the game and the bare SDL page, then times their starts under 4x
#                           CPU throttling, first and second visit (tests/web/start.py)
#   tools/web.sh frames     ... then every display frame from the page's opening to the end of
#                           level 6 under 4x CPU throttling (play.py --frames, build/web-frames.json)
#
# Environment: TESSARINE_WEB_CACHE (the cache, ~/.cache/tessarine/web), JOBS (4), PORT (8080).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TESSARINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarine/web}"
jobs="${JOBS:-4}"
prefix="$cache/prefix"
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
  local wanted=(emscripten dpkg-dev tcl cmake make gcc python3 gzip brotli sox libsox-fmt-base) missing=()
  [ "${1:-}" = test ] && wanted+=(chromium chromium-driver python3-selenium)
  for p in "${wanted[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  as_root apt-get update -q
  # Another run may hold apt's lock while it installs the same packages.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}"
}

# The unpacked source of a Debian package (tools/debian_source.sh fetches it once into its cache).
tree() { "$root/tools/debian_source.sh" "$1"; }

# Builds and installs one CMake project into the prefix, once: its mark is .built-NAME, or
# .built-$mark when the caller names one (a recipe changed since, to be built again once).
cmake_lib() {
  local name="$1" dir
  local built="$prefix/.built-${mark:-$1}"
  shift
  [ -f "$built" ] && return 0
  dir="$(tree "$name")"
  say "building $name"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 || { tail -40 "$cache/build-$name.log" >&2; return 1; }
  cmake --build "$cache/build/$name" -j"$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 || { tail -40 "$cache/build-$name.log" >&2; return 1; }
  touch "$built"
}

# Every checkout on this machine shares the cache: one of them at a time builds the libraries
# (the others wait, then find them built), so that no run removes or half-writes what another
# is building. Reading the built libraries needs no lock: a library is built again only when
# its mark is missing.
libraries() {
  local start=$SECONDS
  mkdir -p "$prefix"
  exec 8>"$cache/.lock"
  if ! flock -n 8; then
    say "waiting for another checkout's build of the libraries (lock $cache/.lock)"
    flock 8
  fi
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  # FreeType with only what the game's TrueType fonts need (web/freetype/tessarine_ftmodule.h).
  mark=freetype-truetype cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    "-DCMAKE_C_FLAGS=-include $root/web/freetype/tessarine_freetype.h -I$root/web/freetype"
  cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
  cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON
  cmake_lib nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
  [ "${1:-}" = tests ] && cmake_lib googletest -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
  flock -u 8
  exec 8>&-
  say "libraries ready in $prefix ($((SECONDS - start)) s)"
}

# The game with emcmake in build/web: the page's game and, with `tests`, the game and the test
# suite for Node from the same objects, SQLite's among them (compiled for size with the game).
# Node runs them as it is (emcmake would give it a flag for threads that Node 20 refuses).
game() {
  local out="$root/build/web" start=$SECONDS tests=OFF target=(--target tessarine)
  [ "${1:-}" = tests ] && tests=ON && target=()
  say "building the game in $out"
  mkdir -p "$out"
  emcmake cmake -S "$root" -B "$out" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTESSARINE_WEB_PREFIX="$prefix" \
    -DTESSARINE_SQLITE_SOURCE="$("$root/tools/sqlite_source.sh")" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DTESSARINE_BENCH=OFF -DTESSARINE_TESTS=$tests >"$out/configure.log" || { cat "$out/configure.log" >&2; return 1; }
  cmake --build "$out" -j"$jobs" "${target[@]}"
  say "game built ($((SECONDS - start)) s)"
}

sizes() {
  local d="$root/build/web"
  for f in tessarine.wasm tessarine.data tessarine.js; do
    printf '%-16s %8d bytes, %8d gzipped, %8d brotli\n' "$f" "$(stat -c %s "$d/$f")" "$(stat -c %s "$d/$f.gz")" \
      "$(stat -c %s "$d/$f.br")"
  done
}

serve() {
  local bind=127.0.0.1
  [ "${1:-}" = --public ] && bind=0.0.0.0
  say "serving build/web on http://$bind:${PORT:-8080}/ (Ctrl-C stops)"
  [ "$bind" = 0.0.0.0 ] && echo "   from a phone on this network: http://$(hostname -I | awk '{print $1}'):${PORT:-8080}/"
  exec python3 "$root/tools/web_serve.py" --bind "$bind" --port "${PORT:-8080}" "$root/build/web"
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
  start)
    packages test; libraries; game web
    cmake --build "$root/build/web" -j"$jobs" --target tessarine_bare
    /usr/bin/python3 "$root/tests/web/start.py" "$root/build/web" ;;
  frames)
    packages test; libraries; game web
    /usr/bin/python3 "$root/tests/web/play.py" --frames "$root/build/web" "$root/build/web-frames.json" ;;
  libraries) packages; libraries tests ;;
  *) sed -n 2,18p "$0" >&2; exit 2 ;;
esac
