#!/bin/sh
# Starts the built kavlor on a virtual X display (Xvfb, the xcb platform)
# and checks that the main window appears at 1200x902 and that a quit
# request ends the program with status 0. Then runs the start-up, menu and
# menu-key tests on the same kind of display, where a focused text field
# keeps keys that the offscreen platform lets through.
#   sh tools/check-startup.sh [build-dir]       (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
[ -x "$BUILD/bin/kavlor" ] || { echo "no $BUILD/bin/kavlor: build first"; exit 1; }
. tools/virtualdisplay.sh
require_programs xwininfo
start_virtual_display

"$BUILD/bin/kavlor" > "$WORK/out.txt" 2>&1 &
KAVLOR_PID=$!
SIZE=""
window_size_shown() {
    SIZE=$(xwininfo -name Untitled 2>/dev/null | awk '/Width:/{w=$2} /Height:/{h=$2} END{if (w) print w "x" h}')
    [ -n "$SIZE" ]
}
wait_until 60 window_size_shown || true
# The window's content is 1200x902; the menu bar sits above it.
WIDTH=${SIZE%x*}
HEIGHT=${SIZE#*x}
if [ -z "$SIZE" ] || [ "$WIDTH" -ne 1200 ] || [ "$HEIGHT" -lt 902 ] || [ "$HEIGHT" -gt 960 ]; then
    fail "main window size '$SIZE', want 1200 wide and 902 high below the menu bar"
fi
echo "ok: main window $SIZE (1200x902 and the menu bar)"

STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
echo "ok: quit request ends kavlor with status 0"

"$BUILD/bin/test_app" --gtest_brief=1 --gtest_filter='StartUp.*'
"$BUILD/bin/test_menus" --gtest_brief=1
echo "ok: start-up and menus on X11"
