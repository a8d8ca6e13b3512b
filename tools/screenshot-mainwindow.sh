#!/bin/sh
# Takes a picture of the main window at its design size on a virtual X
# display (Xvfb, the xcb platform) and lists overlapping controls.
#   sh tools/screenshot-mainwindow.sh [FILE.png] [build-dir]
# (defaults: <build-dir>/mainwindow.png, build)
set -e
cd "$(dirname "$0")/.."
BUILD="${2:-build}"
OUT="${1:-$BUILD/mainwindow.png}"
if [ ! -x "$BUILD/bin/kavlor-mainwindow-shot" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -G Ninja
    cmake --build "$BUILD" --target kavlor-mainwindow-shot -j4
fi
case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
. tools/virtualdisplay.sh
start_virtual_display
"$BUILD/bin/kavlor-mainwindow-shot" "$OUT"
