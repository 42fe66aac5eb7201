#!/usr/bin/env bash
# Installs, from Debian packages only, what the build, the tests and the program need.
# Idempotent: does nothing when everything is present. Works as root or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libxcb1-dev  # an empty drawing-window caption written to the X server directly
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev
  fonts-liberation xvfb xauth
  python3
  poppler-utils unrtf  # print and RTF tests read PDF and RTF back
  qt6-translations-l10n xdotool imagemagick x11-utils  # German Qt dialogs; driving and photographing the desktop program
  xdg-utils shared-mime-info desktop-file-utils libglib2.0-bin  # the ".qor" association and its tests
  dpkg-dev  # cpack -G DEB finds the package's dependencies with dpkg-shlibdeps
  python3-tk  # bench/painting: Python's turtle beside the drawing window
  clang libclang-rt-14-dev llvm  # fuzz targets (libFuzzer and the sanitizer runtimes), readable stacks
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installiere: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "Fehlende Pakete und weder root noch sudo: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
