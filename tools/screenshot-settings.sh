#!/bin/sh
# Takes one picture of each page of the Settings window (General, Data
# Offsets, Demod Directories) on a virtual X display (Xvfb, the xcb platform)
# and lists overlapping controls.
#   sh tools/screenshot-settings.sh [FOLDER] [build-dir]
# (defaults: <build-dir>, build)
set -e
cd "$(dirname "$0")/.."
BUILD="${2:-build}"
OUT="${1:-$BUILD}"
if [ ! -x "$BUILD/bin/kavlor-settings-shot" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -G Ninja
    cmake --build "$BUILD" --target kavlor-settings-shot -j4
fi
case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
mkdir -p "$OUT"
. tools/virtualdisplay.sh
start_virtual_display
"$BUILD/bin/kavlor-settings-shot" "$OUT"
