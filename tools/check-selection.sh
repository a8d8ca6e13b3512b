#!/bin/sh
# Selection and tuning on the real program's waterfall, on a virtual X
# display (Xvfb, the xcb platform), driven with xdotool like a user:
#   1. generates a 60-second SDR# recording at 250 kHz (noise, and a carrier
#      20 kHz above the centre keyed on from second 20 to 40) and writes a
#      preferences file naming its folder;
#   2. starts kavlor, chooses the recording and waits for its waterfall;
#   3. drags across the trace from second 10 to 50: the seconds fields read
#      10 and 50 and the kHz range holds the carrier;
#   4. Ctrl+Alt+1 ("Shift Demod Freq Up 1 kHz") with the focus in a field
#      moves both edges up by 1;
#   5. double-clicks the trace at second 30: the start lies a few seconds
#      before 20, the end a few after 40, and the range is the 3 kHz default
#      bandwidth around the carrier.
# The fields are read through the clipboard: focus, Ctrl+A, Ctrl+C, then
# kavlor-xgrab prints what the program copied.
#   sh tools/check-selection.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-xgrab
require_programs xdotool
start_virtual_display

start_on_keyed_recording "$BUILD"

# Canvas column of a frequency and content row of a second (the picture,
# shorter than the canvas, sits at its bottom).
column_of() {
    awk -v f="$1" -v c="$CENTER_KHZ" -v b="$BAND_KHZ" -v w="$CANVAS_W" \
        'BEGIN { printf "%d", (f - (c - b / 2)) / (b / w) }'
}
row_y() {
    echo $((CANVAS_Y + CANVAS_H - LENGTH + $1))
}
# Whether a <= b <= c, as numbers.
between() {
    awk -v a="$1" -v b="$2" -v c="$3" 'BEGIN { exit !(a <= b && b <= c) }'
}

CARRIER_X=$((CANVAS_X + $(column_of "$CARRIER_KHZ")))

# 3. A drag across the trace.
at $((CARRIER_X - 25)) "$(row_y 10)"
xdotool mousedown 1
for step in 1 2 3 4; do
    at $((CARRIER_X - 25 + step * 12)) "$(row_y $((10 + step * 10)))"
    sleep 0.1
done
xdotool mouseup 1
read_selection
[ "$S0" = 10 ] && [ "$S1" = 50 ] || fail "the drag from second 10 to 50 wrote seconds '$S0' to '$S1'"
between "$F0" "$CARRIER_KHZ" "$F1" || fail "the dragged range $F0 .. $F1 kHz misses the carrier at $CARRIER_KHZ kHz"
echo "ok: a drag across the trace selects seconds $S0 to $S1 and $F0 .. $F1 kHz"

# 4. Ctrl+Alt+1 with the focus in a field: both edges up by 1 kHz.
at 102 182
xdotool click 1
xdotool key ctrl+alt+1
read_field 102 182
G0=$FIELD
read_field 229 182
G1=$FIELD
awk -v a="$F0" -v b="$F1" -v c="$G0" -v d="$G1" \
    'BEGIN { exit !((c - a - 1) ^ 2 < 1e-12 && (d - b - 1) ^ 2 < 1e-12) }' ||
    fail "Ctrl+Alt+1 in a field took $F0 .. $F1 to $G0 .. $G1"
echo "ok: Ctrl+Alt+1 with the focus in a field moves both edges up 1 kHz ($G0 .. $G1)"

# 5. The signal finder: a double-click on the trace (no drag since the last
# press, so the drag guard's two seconds change nothing).
at "$CARRIER_X" "$(row_y 30)"
xdotool click --repeat 2 --delay 60 1
read_selection
between 10 "$S0" 19 || fail "the finder's start $S0 is not a few seconds before 20"
between 41 "$S1" 50 || fail "the finder's end $S1 is not a few seconds after 40"
between "$F0" "$CARRIER_KHZ" "$F1" || fail "the finder's range $F0 .. $F1 kHz misses the carrier"
awk -v a="$F0" -v b="$F1" 'BEGIN { exit !((b - a - 3) ^ 2 < 1e-9) }' || fail "the finder's range $F0 .. $F1 is not 3 kHz wide"
echo "ok: a double-click on the trace finds seconds $S0 to $S1 and $F0 .. $F1 kHz"

STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
