#!/usr/bin/env bash
# A Debian source package, fetched once with `apt-get source` and unpacked (Debian's patches
# applied) into a cache outside the tree; prints the unpacked folder on standard output.
# Any build that needs a library the platform does not give (SQLite for a phone, the SDL
# libraries for the browser) takes its source from here; nothing of it is ever committed.
#
#   tools/debian_source.sh PKG            e.g. `dir=$(tools/debian_source.sh sqlite3)`
#
# Cache: $TESSARINE_SOURCE_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/tessarine/src; PKG's
# folder there is made again only when it lacks its .done mark. Needs apt's deb-src index:
# when the machine has no deb-src line, one is added for the archive it already uses (root,
# or sudo). Progress and apt's own lines go to standard error.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ] || [[ "$1" == -* ]]; then
  echo "usage: $0 PKG   (prints the folder of Debian's unpacked source package PKG)" >&2
  exit 2
fi
pkg="$1"
cache="${TESSARINE_SOURCE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarine/src}"
dir="$cache/$pkg"

say() { echo "debian_source: $*" >&2; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else say "needs root for: $*"; return 1; fi
}

# The unpacked tree: the one folder apt-get source made beside the downloaded files.
tree() { find "$dir" -mindepth 1 -maxdepth 1 -type d | sort | head -1; }

# A deb-src stanza for the archive the machine already uses, when it has none.
source_index() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  local from=/etc/apt/sources.list.d/debian.sources
  say "adding a deb-src line for the archive in use"
  if [ -f "$from" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$from" | as_root tee /etc/apt/sources.list.d/tessarine-src.sources >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/tessarine-src.list >/dev/null
  fi
  as_root apt-get update -q >&2
}

mkdir -p "$cache"
# Two builds asking for the same package at once fetch it once.
exec 9>"$cache/.$pkg.lock"
flock 9

if [ ! -f "$dir/.done" ] || [ -z "$(tree)" ]; then
  command -v dpkg-source >/dev/null || { say "dpkg-source is missing (apt-get install dpkg-dev)"; exit 1; }
  source_index
  rm -rf "$dir"
  mkdir -p "$dir"
  say "apt-get source $pkg into $dir"
  # A security suite's index may name a version its pool no longer holds: then the
  # release's own version is taken.
  release="$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")"
  if ! (cd "$dir" && { apt-get source -q "$pkg" >fetch.log 2>&1 ||
        { [ -n "$release" ] && apt-get source -q "$pkg/$release" >fetch.log 2>&1; }; }); then
    cat "$dir/fetch.log" >&2
    say "apt-get source $pkg failed"
    exit 1
  fi
  [ -n "$(tree)" ] || { say "apt-get source $pkg unpacked nothing"; exit 1; }
  touch "$dir/.done"
fi
tree
