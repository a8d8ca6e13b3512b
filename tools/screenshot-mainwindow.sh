#!/bin/sh
# Takes a picture of the main window at its design size on a virtual X
# display (Xvfb, the xcb platform) and lists overlapping controls.
#   sh tools/screenshot-mainwindow.sh [FILE.png] [build-dir]
# (defaults: <build-dir>/mainwindow.png, build)
set -e
cd "$(dirname "$0")/.."
BUILD="${2:-build}"
OUT="${1:-$BUILD/mainwindow.png}"
case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
. tools/virtualdisplay.sh
build_missing "$BUILD" kavlor-mainwindow-shot
start_virtual_display
"$BUILD/bin/kavlor-mainwindow-shot" "$OUT"
