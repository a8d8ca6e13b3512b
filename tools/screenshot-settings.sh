#!/bin/sh
# Takes one picture of each page of the Settings window (General, Data
# Offsets, Demod Directories) on a virtual X display (Xvfb, the xcb platform)
# and lists overlapping controls.
#   sh tools/screenshot-settings.sh [FOLDER] [build-dir]
# (defaults: <build-dir>, build)
set -e
cd "$(dirname "$0")/.."
BUILD="${2:-build}"
. tools/virtualdisplay.sh
screenshot_folder "$1" "$BUILD"
build_missing "$BUILD" kavlor-settings-shot
start_virtual_display
"$BUILD/bin/kavlor-settings-shot" "$OUT"
