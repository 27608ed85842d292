#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test (python3 draws and checks
# the pictures), if any are missing. With --play only what building and running the game need.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev
)
if [ "${1:-}" != "--play" ]; then
  # clang and its runtime (libFuzzer, the sanitizers) build the fuzzers of tools/test.sh's fuzz step.
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev python3 clang libclang-rt-14-dev clang-format)
  # A real X server and window manager for the window's tests; lintian and the desktop's own
  # checks for the package's, and the font the package links to instead of carrying it.
  packages+=(xvfb openbox x11-utils lintian desktop-file-utils fonts-quicksand)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "These Debian packages are missing and this user cannot install them:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as root:  apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
