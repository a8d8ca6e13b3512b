#!/bin/sh
# Takes a picture of the Chain Files window with a chain of three generated
# recordings listed (chain-window.png) and of the main window with the
# chain's waterfall loaded (chain-waterfall.png) on a virtual X display
# (Xvfb, the xcb platform); checks that the carrier lights the same column on
# every second of the chain and lists overlapping controls.
#   sh tools/screenshot-chain.sh [FOLDER] [build-dir]
# (defaults: <build-dir>, build)
set -e
cd "$(dirname "$0")/.."
BUILD="${2:-build}"
OUT="${1:-$BUILD}"
if [ ! -x "$BUILD/bin/kavlor-chain-shot" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -G Ninja
    cmake --build "$BUILD" --target kavlor-chain-shot -j4
fi
case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
mkdir -p "$OUT"
. tools/virtualdisplay.sh
start_virtual_display
"$BUILD/bin/kavlor-chain-shot" "$OUT"
