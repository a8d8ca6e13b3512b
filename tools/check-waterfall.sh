#!/bin/sh
# The main window's waterfall in the whole program on a virtual X display
# (Xvfb, the xcb platform), driven from outside with xdotool:
#   1. generates a 120-second SDR# recording at 48 kHz, 7.100 MHz, holding
#      noise and a carrier 6 kHz above the centre, and a second one (4 seconds
#      at 600 kHz, a carrier 150 kHz above the centre, listed below the
#      first), in a folder the preferences name as the recording folder;
#   2. starts kavlor, chooses the recording and waits for the completed title;
#   3. grabs the window (kavlor-xgrab): the picture's rows on the canvas are
#      not black, the one column whose colour stands out of the noise's lies
#      where the carrier's frequency falls, x = (f - (centre - B/2)) / B * 736
#      (within 2 pixels), on every row; the frequency axis below is drawn
#      (ticks and labels in each quarter);
#   4. "Auto Set dB Sliders" (Ctrl+B) moves the dB sliders and repaints the
#      waterfall; the carrier still stands out at its column;
#   5. the dB fields typed to -110 and 0; the FFT-length pop-up's last row,
#      524288, chosen with a click and the End and Return keys; the second
#      recording chosen with the Down key: its carrier stands out at its
#      column on every row (some 700 bins to a canvas pixel); after the quit
#      the preferences hold the pop-up's row, 9;
#   6. the dB sliders clicked and moved to their ends with End and Home:
#      the fields read 20 and -200 and the waterfall is recoloured; the
#      splitter dragged 60 pixels right is
#      drawn there, and the canvas has moved with it (the carrier's column
#      60 pixels further right, as the narrower canvas gives it).
# Each look at the canvas is polled until what it checks shows (or a
# deadline of a minute passes): on a busy machine a repaint can come late.
#   sh tools/check-waterfall.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-xgrab
require_programs xdotool xwininfo
start_virtual_display

# Design places in the window's content (below the menu bar): the waterfall
# canvas (in virtualdisplay.sh), the frequency axis and the two dB sliders.
AXIS_X=384 AXIS_Y=837 AXIS_W=786 AXIS_H=24
SLIDERS_X=179 SLIDERS_Y=52 SLIDERS_W=176 SLIDERS_H=60
# The second recording, named a day later, lists below the first.
LONG_SECONDS=4 LONG_RATE=600000 LONG_OFFSET=150000
mkdir -p "$WORK/recordings"
"$BUILD/bin/kavlor-testgen" --format sdrsharp --rate $LONG_RATE --freq 7100000 --seconds $LONG_SECONDS \
    --start 1700086400 --offset $LONG_OFFSET --amplitude 0.5 --noise 0.01 --out "$WORK/recordings" >/dev/null
start_on_carrier_recording "$BUILD"
case "$TITLE" in
*" - Center: 7.100 MHz  - Rate: 48.0 kHz - $LENGTH seconds - Format: SDR#") ;;
*) fail "the completed title '$TITLE' does not give the recording's centre, rate and $LENGTH seconds" ;;
esac
EXPECTED_X=$(((OFFSET + RATE / 2) * CANVAS_W / RATE))
echo "ok: the load completed: $TITLE"

# The canvas repaints on its timer after the load; a picture whose canvas
# stays the same over two grabs half a second apart has settled.
SHOT=0
grab() {
    SHOT=$((SHOT + 1))
    "$BUILD/bin/kavlor-xgrab" grab "$WID" "$WORK/shot$SHOT.png" || fail "could not grab the window"
}
settled() {
    grab
    sleep 0.5
    grab
    "$BUILD/bin/kavlor-xgrab" same "$WORK/shot$((SHOT - 1)).png" "$WORK/shot$SHOT.png" \
        $CANVAS_X $((BAR + CANVAS_Y)) $CANVAS_W $CANVAS_H
}

# check_carrier: the rows of a settled picture (at the canvas's bottom, one
# per second) are not black, and the column that stands out of the noise's
# colour is the carrier's, on every row. The canvas is grabbed until that
# shows or a minute has passed; the last picture's measures are then judged.
carrier_measured() {
    ROWS_Y=$((BAR + CANVAS_Y + CANVAS_H - LENGTH))
    MEASURED=$("$BUILD/bin/kavlor-xgrab" standout "$WORK/shot$SHOT.png" $CANVAS_X $ROWS_Y $CANVAS_W $LENGTH) ||
        return 1
    set -- $MEASURED
    CARRIER_X=$(($1 - CANVAS_X)) DISTANCE=$2 RUNNER_UP=$3 CARRIER_ROWS=$4 BLACK=$5
}
carrier_shown() {
    settled && carrier_measured || return 1
    distance=$((CARRIER_X - EXPECTED_X))
    [ "$BLACK" -lt $((CANVAS_W / 2)) ] && [ "${distance#-}" -le 2 ] && [ "$DISTANCE" -ge 40 ] &&
        [ "$DISTANCE" -ge $((4 * RUNNER_UP)) ] && [ "$CARRIER_ROWS" -eq "$LENGTH" ]
}
check_carrier() {
    MEASURED=""
    wait_until 60 carrier_shown && return 0
    [ -n "$MEASURED" ] || fail "the waterfall canvas did not settle, or could not be measured"
    [ "$BLACK" -lt $((CANVAS_W / 2)) ] || fail "$BLACK of $CANVAS_W canvas columns are black on every row"
    distance=$((CARRIER_X - EXPECTED_X))
    [ "${distance#-}" -le 2 ] ||
        fail "the column that stands out is x=$CARRIER_X (by $DISTANCE), the carrier's is x=$EXPECTED_X"
    [ "$DISTANCE" -ge 40 ] && [ "$DISTANCE" -ge $((4 * RUNNER_UP)) ] ||
        fail "the carrier's column differs by only $DISTANCE from the noise's colour (another column by $RUNNER_UP)"
    [ "$CARRIER_ROWS" -eq "$LENGTH" ] || fail "the carrier shows on only $CARRIER_ROWS of the $LENGTH rows"
}

check_carrier
echo "ok: the waterfall shows the carrier at x=$CARRIER_X (expected $EXPECTED_X) on every row, its colour $DISTANCE from the noise's (next column $RUNNER_UP)"
LOADED="$WORK/shot$SHOT.png"

# 3. The axis: dark ticks and labels on its light face, spread across it
# (at least one tick label in each quarter).
"$BUILD/bin/kavlor-xgrab" columns "$LOADED" $AXIS_X $((BAR + AXIS_Y)) $AXIS_W $AXIS_H >"$WORK/axis"
quarters=$(awk -v w="$AXIS_W" '$4 > 0 { seen[int(($1 - '"$AXIS_X"') * 4 / w)] = 1 }
    END { print seen[0] + seen[1] + seen[2] + seen[3] }' "$WORK/axis")
[ "$quarters" -eq 4 ] || fail "the frequency axis is drawn in only $quarters of its four quarters"
echo "ok: the frequency axis is drawn across the canvas"

# 4. Auto Set dB Sliders (Ctrl+B): the sliders move, the waterfall repaints.
xdotool key ctrl+b
changed() {
    grab
    ! "$BUILD/bin/kavlor-xgrab" same "$LOADED" "$WORK/shot$SHOT.png" $SLIDERS_X $((BAR + SLIDERS_Y)) $SLIDERS_W $SLIDERS_H
}
wait_until 60 changed || fail "Auto Set dB Sliders did not move the dB sliders"
canvas_changed_from() {
    settled && ! "$BUILD/bin/kavlor-xgrab" same "$1" "$WORK/shot$SHOT.png" $CANVAS_X $((BAR + CANVAS_Y)) $CANVAS_W $CANVAS_H
}
wait_until 60 canvas_changed_from "$LOADED" || fail "the waterfall did not change with the dB sliders"
check_carrier
echo "ok: Auto Set dB Sliders moved the sliders; the carrier stays at x=$CARRIER_X, $DISTANCE from the noise's colour (next column $RUNNER_UP)"

# 5. A dB range (-110 to 0) that shows the carrier (-17 dB) in the ramp's
# bright part: at 524288 it fills one of the 2048 columns, a third of a
# canvas pixel, and the ramp's top is a dark red. Then the pop-up's last row
# by the user's hands: a click opens its list (one more window of the
# program shows), End and Return choose the last row and close it.
set_field 57 48 0
set_field 58 82 -110
open_popup "$WID" 156 $((BAR + 882))
xdotool key End Return
wait_popup_closed
# The list's first row again, then Down: the second recording loads.
FIRST_TITLE=$TITLE
click_at 100 $((LIST_TOP + 8))
xdotool key Down
wait_until 120 load_completed_other_than "$FIRST_TITLE" ||
    fail "the second recording did not load at 524288 (title '$TITLE')"
case "$TITLE" in
*" - Rate: 600.0 kHz - $LONG_SECONDS seconds - Format: SDR#") ;;
*) fail "the completed title '$TITLE' is not the second recording's" ;;
esac
LENGTH=$LONG_SECONDS
EXPECTED_X=$(((LONG_OFFSET + LONG_RATE / 2) * CANVAS_W / LONG_RATE))
check_carrier
echo "ok: at 524288 the second recording's carrier shows at x=$CARRIER_X (expected $EXPECTED_X) on every row, $DISTANCE from the noise's colour (next column $RUNNER_UP)"

# 6. The dB sliders (179,52 and 179,84, 176x23; -200 to 20 dB) next to
# their fields, which a click gives the keyboard; then the splitter (374,21 5x850, grey 150) dragged
# by its middle.
wait_until 60 settled || fail "the waterfall canvas did not settle before the dB sliders were clicked"
BEFORE_SLIDERS="$WORK/shot$SHOT.png"
click_at 350 63
xdotool key End
click_at 185 95
xdotool key Home
read_field 97 59
[ "$FIELD" = 20 ] || fail "a click on the Max dB slider and End left the field at '$FIELD', want 20"
read_field 98 93
[ "$FIELD" = -200 ] || fail "a click on the Min dB slider and Home left the field at '$FIELD', want -200"
wait_until 60 canvas_changed_from "$BEFORE_SLIDERS" || fail "the waterfall did not change with the dB sliders"
echo "ok: the dB sliders, clicked and sent End and Home, set the fields to 20 and -200 and recolour the waterfall"
# The drag: the press lands on the splitter 2 pixels from its left edge, and
# each step is drawn before the next is sent; the release comes at x 436.
grey_at() {
    grab
    "$BUILD/bin/kavlor-xgrab" columns "$WORK/shot$SHOT.png" "$1" $((BAR + 300)) 5 1 |
        awk '$2 == 150 { n++ } END { exit !(n == 5) }'
}
splitter_under() {
    grey_at $(($1 - 2))
}
DRAG_TAKEN=splitter_under
drag_in "$WID" 376 $((BAR + 300)) 386 $((BAR + 300)) 406 $((BAR + 300)) 426 $((BAR + 300)) 436 $((BAR + 300))
DRAG_TAKEN=""
wait_until 60 grey_at 434 || fail "the splitter dragged 60 pixels right is not drawn at x 434"
grey_at 374 && fail "the splitter is still drawn at x 374 after the drag"
CANVAS_X=$((CANVAS_X + 60)) CANVAS_W=$((CANVAS_W - 60))
EXPECTED_X=$(((LONG_OFFSET + LONG_RATE / 2) * CANVAS_W / LONG_RATE))
check_carrier
echo "ok: the splitter dragged 60 pixels right stands at x 434; the carrier shows at x=$CARRIER_X of the narrower canvas (expected $EXPECTED_X)"

quit_kavlor_cleanly
STORED=$(cd "$RUN" && "$BUILD/bin/kavlor-prefs" --show) || fail "no usable preferences file after the quit"
echo "$STORED" | grep -qx 'fftLengthIndex=9' ||
    fail "the preferences do not hold the FFT-length row 9: $(echo "$STORED" | grep fftLengthIndex)"
echo "ok: the preferences written at the quit hold the FFT-length row 9 (524288)"
