#!/bin/sh
# Shows the main window on a virtual X display (Xvfb, the xcb platform) with
# the generated demo folder listed (start times on, one nested folder
# re-expanded) and a recording chosen, checks that its summary reaches the
# title, and saves the window as a picture to look at.
#   sh tools/check-folder-list.sh [build-dir] [picture]   (default: build, folder-list.png)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
SHOT="$(realpath -m "${2:-folder-list.png}")"
[ -x "$BUILD/bin/test_mainlife" ] || { echo "no $BUILD/bin/test_mainlife: build first"; exit 1; }
. tools/virtualdisplay.sh
start_virtual_display

KAVLOR_SCREENSHOT="$SHOT" "$BUILD/bin/test_mainlife" --gtest_brief=1 \
    --gtest_filter='MainWindowLife.DemoFolderShownAndARecordingChosen'
[ -s "$SHOT" ] || fail "no picture at $SHOT"
echo "ok: demo folder listed, a recording chosen; picture in $SHOT"
