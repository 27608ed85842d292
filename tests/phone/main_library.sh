#!/usr/bin/env bash
# The game as the shared library that SDL's Android activity loads: it exports its entry
# point, and loaded as a library (not run as a program) it plays a headless script.
#   main_library.sh path/to/libmain.so
set -euo pipefail
lib="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# SDL's Android headers rename the entry point SDL_main; elsewhere it stays main.
nm -D --defined-only "$lib" | awk '$2 == "T" && ($3 == "main" || $3 == "SDL_main") { found = 1 } END { exit !found }' ||
  { echo "FAIL: $lib exports neither main nor SDL_main"; exit 1; }

printf 'wait 1\nstate\n' >"$work/script"
python3 - "$lib" "$work" >"$work/out" <<'PY'
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
entry = getattr(lib, "SDL_main", None) or lib.main
args = [b"tessarine", b"--headless", b"--data-dir", (sys.argv[2] + "/data").encode(), b"--script", (sys.argv[2] + "/script").encode()]
argv = (ctypes.c_char_p * (len(args) + 1))(*args, None)
entry.argtypes = [ctypes.c_int, ctypes.POINTER(ctypes.c_char_p)]
code = entry(len(args), argv)
sys.stdout.flush()
sys.exit(code)
PY
grep -q '"scene":"SceneMenu"' "$work/out" || { echo "FAIL: no menu state from the library's run:"; cat "$work/out"; exit 1; }
[ -f "$work/data/progress.db" ] || { echo "FAIL: the library's run kept no progress store"; exit 1; }
echo "ok: $(basename "$lib") exports its entry point and plays a script"
