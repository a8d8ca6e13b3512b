#!/bin/sh
# Pictures of the multi-file waterfall window with three recordings listed
# (multiwaterfall-window.png), after their run (multiwaterfall-finished.png),
# and the run's own picture (waterfall.png), on a virtual X display (Xvfb, the
# xcb platform); lists overlapping controls. Times are UTC.
#   sh tools/screenshot-multiwaterfall.sh [FOLDER] [build-dir]
# (defaults: <build-dir>, build)
set -e
cd "$(dirname "$0")/.."
BUILD="${2:-build}"
. tools/virtualdisplay.sh
screenshot_folder "$1" "$BUILD"
build_missing "$BUILD" kavlor-multiwaterfall-shot
start_virtual_display
export TZ=UTC
# The run saves in Documents: here, the folder the pictures go to.
mkdir -p "$XDG_CONFIG_HOME"
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$OUT" >"$XDG_CONFIG_HOME/user-dirs.dirs"
"$BUILD/bin/kavlor-multiwaterfall-shot" "$OUT"
[ -f "$OUT/waterfall.png" ] && echo "saved $OUT/waterfall.png"
