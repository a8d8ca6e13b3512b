#!/bin/sh
# A picture of the main window with a marked selection, on a virtual X
# display (Xvfb, the xcb platform): the real kavlor on a generated recording
# with a keyed carrier (tools/virtualdisplay.sh), a box dragged around the
# carrier from second 10 to 50. Fails unless the white 2-pixel outline lies
# at the columns and rows the fields give: x = (kHz - (centre - B/2)) / B *
# canvas width, truncated, and y = the second's row (the picture sits at the
# canvas's bottom), the outline drawn inside those edges.
#   selection-window.png
#   sh tools/screenshot-selection.sh [FOLDER] [build-dir]
# (defaults: <build-dir>, build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${2:-build}")"
. tools/virtualdisplay.sh
screenshot_folder "$1" "$BUILD"
build_missing "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-xgrab
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-xgrab
require_programs xdotool
start_virtual_display

start_on_keyed_recording "$BUILD"
xdotool key ctrl+b
# The picture's first row in the content.
PICTURE_Y=$((CANVAS_Y + CANVAS_H - LENGTH))
CARRIER_X=$((CANVAS_X + (CARRIER_KHZ - CENTER_KHZ) * CANVAS_W / BAND_KHZ + CANVAS_W / 2))
at $((CARRIER_X - 30)) $((PICTURE_Y + 10))
xdotool mousedown 1
for step in 1 2 3 4; do
    at $((CARRIER_X - 30 + step * 15)) $((PICTURE_Y + 10 + step * 10))
    sleep 0.1
done
xdotool mouseup 1
read_selection
# The outline's edges in the window's picture.
set -- $(awk -v f0="$F0" -v f1="$F1" -v c="$CENTER_KHZ" -v b="$BAND_KHZ" -v w="$CANVAS_W" 'BEGIN {
    left = c - b / 2; perPixel = b / w
    printf "%d %d\n", int((f0 - left) / perPixel), int((f1 - left) / perPixel) }')
X1=$((CANVAS_X + $1)) X2=$((CANVAS_X + $2))
TOP=$((BAR + PICTURE_Y + S0)) HIGH=$((S1 - S0))
xdotool mousemove 0 0
sleep 1
"$BUILD/bin/kavlor-xgrab" grab "$WID" "$OUT/selection-window.png" || fail "could not grab the window"

# Each of the four edges is two white pixels thick; the pixels just outside
# are not all white.
"$BUILD/bin/kavlor-xgrab" columns "$OUT/selection-window.png" $((X1 - 1)) "$TOP" $((X2 - X1 + 2)) "$HIGH" >"$WORK/columns"
"$BUILD/bin/kavlor-xgrab" rows "$OUT/selection-window.png" "$X1" $((TOP - 1)) $((X2 - X1)) $((HIGH + 2)) >"$WORK/rows"
white_column() { awk -v x="$1" -v n="$HIGH" '$1 == x { exit !($3 == n) }' "$WORK/columns"; }
white_row() { awk -v y="$1" -v n=$((X2 - X1)) '$1 == y { exit !($3 == n) }' "$WORK/rows"; }
for x in "$X1" $((X1 + 1)) $((X2 - 2)) $((X2 - 1)); do
    white_column "$x" || fail "column $x is not white from row $TOP over $HIGH rows (selection $S0 .. $S1 s, $F0 .. $F1 kHz)"
done
for x in $((X1 - 1)) "$X2"; do
    ! white_column "$x" || fail "column $x, outside the selection, is white"
done
for y in "$TOP" $((TOP + 1)) $((TOP + HIGH - 2)) $((TOP + HIGH - 1)); do
    white_row "$y" || fail "row $y is not white from column $X1 to $X2 (selection $S0 .. $S1 s, $F0 .. $F1 kHz)"
done
for y in $((TOP - 1)) $((TOP + HIGH)); do
    ! white_row "$y" || fail "row $y, outside the selection, is white"
done
echo "saved $OUT/selection-window.png: the outline of seconds $S0 .. $S1 and $F0 .. $F1 kHz at columns $X1 .. $((X2 - 1)), rows $TOP .. $((TOP + HIGH - 1))"
STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
