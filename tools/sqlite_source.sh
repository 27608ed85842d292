#!/usr/bin/env bash
# SQLite's one-file form (sqlite3.c and sqlite3.h) made from Debian's sqlite3 source package,
# for a platform that gives no SQLite of its own (a phone); prints the folder that holds it:
#
#   cmake -DTESSARINE_SQLITE_SOURCE="$(tools/sqlite_source.sh)" ...
#
# Debian's package is SQLite's full source tree: its own makefile (a host C compiler and
# tclsh) writes the one-file form, once, into the same cache as tools/debian_source.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$("$here/debian_source.sh" sqlite3)"
out="$(dirname "$src")/amalgamation"
# Two builds asking for it at once write it once.
exec 9>"$(dirname "$src")/.amalgamation.lock"
flock 9
if [ ! -f "$out/.done" ]; then
  command -v tclsh >/dev/null || { echo "sqlite_source: tclsh is missing (apt-get install tcl)" >&2; exit 1; }
  rm -rf "$out" && mkdir -p "$out"
  echo "sqlite_source: writing sqlite3.c into $out" >&2
  (cd "$out" && "$src/configure" --disable-tcl >build.log 2>&1 && make sqlite3.c >>build.log 2>&1) || {
    tail -40 "$out/build.log" >&2
    exit 1
  }
  touch "$out/.done"
fi
echo "$out"
