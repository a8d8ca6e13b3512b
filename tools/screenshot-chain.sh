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
. tools/virtualdisplay.sh
screenshot_folder "$1" "$BUILD"
build_missing "$BUILD" kavlor-chain-shot
start_virtual_display
"$BUILD/bin/kavlor-chain-shot" "$OUT"
