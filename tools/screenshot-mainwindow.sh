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
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
XDG_CONFIG_HOME="$WORK" TMPDIR="$WORK" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 KAVLOR_SOUND=null \
    xvfb-run -a -s "-screen 0 1920x1200x24" "$BUILD/bin/kavlor-mainwindow-shot" "$OUT"
