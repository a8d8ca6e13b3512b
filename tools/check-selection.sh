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
#      bandwidth around the carrier;
#   6. clicks each frequency step button ("-1" to "+1") and each seconds
#      button (start up and down, end down and up): each moves its fields by
#      its step; the wheel over the start field steps it down and up by 1;
#      Ctrl+Shift+Z, Ctrl+Shift+B and Ctrl+Shift+E round the range to whole
#      kHz and set the seconds to 0 and the recording's 60;
#      Edit > "Select All" and "Copy" on the end field, then "Paste" at the
#      start field's end, add the end's text to it;
#   7. types 2 and 10 into the "BW:" and "Sec:" fields, chooses "1 kHz" in
#      the "Nearest:" pop-up and Alt-clicks the trace at second 30: seconds
#      25 to 35 and a range of 2 x 2 kHz from a whole kHz around the
#      carrier; Edit > "Set Bandwidth To 5 kHz" widens it to 10 kHz about
#      the same centre.
# The fields are read through the clipboard: focus, Ctrl+A, Ctrl+C, then
# kavlor-xgrab prints what the program copied.
#   sh tools/check-selection.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-xgrab
require_programs xdotool xprop xwininfo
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

# 3. A drag across the trace, each point reached before the next.
POINTS=""
for step in 0 1 2 3 4; do
    POINTS="$POINTS $((CARRIER_X - 25 + step * 12)) $((BAR + $(row_y $((10 + step * 10)))))"
done
# shellcheck disable=SC2086 # POINTS is a list of coordinates
drag_in "$WID" $POINTS
read_selection
[ "$S0" = 10 ] && [ "$S1" = 50 ] || fail "the drag from second 10 to 50 wrote seconds '$S0' to '$S1'"
between "$F0" "$CARRIER_KHZ" "$F1" || fail "the dragged range $F0 .. $F1 kHz misses the carrier at $CARRIER_KHZ kHz"
echo "ok: a drag across the trace selects seconds $S0 to $S1 and $F0 .. $F1 kHz"

# 4. Ctrl+Alt+1 with the focus in a field: both edges up by 1 kHz.
click_at 102 182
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
click_in "$WID" "$CARRIER_X" $((BAR + $(row_y 30))) 1 2
read_selection
between 10 "$S0" 19 || fail "the finder's start $S0 is not a few seconds before 20"
between 41 "$S1" 50 || fail "the finder's end $S1 is not a few seconds after 40"
between "$F0" "$CARRIER_KHZ" "$F1" || fail "the finder's range $F0 .. $F1 kHz misses the carrier"
awk -v a="$F0" -v b="$F1" 'BEGIN { exit !((b - a - 3) ^ 2 < 1e-9) }' || fail "the finder's range $F0 .. $F1 is not 3 kHz wide"
echo "ok: a double-click on the trace finds seconds $S0 to $S1 and $F0 .. $F1 kHz"

# Whether a number is b + c (to a micro-kHz: the fields show the sums of
# decimal steps).
sum_is() {
    awk -v a="$1" -v b="$2" -v c="$3" 'BEGIN { d = a - b - c; exit !(d < 1e-6 && d > -1e-6) }'
}
# check_field X Y NAME WANT: the field at X, Y reads WANT as a number.
check_field() {
    read_field "$1" "$2"
    sum_is "$FIELD" "$4" 0 || fail "$3 reads '$FIELD', want $4 ($5)"
}

# 6. The step buttons (765 to 965, 43, 30 wide) add their step to both
# edges, clicked in pairs of unlike steps (a pair's sum tells a button that
# did nothing); the seconds buttons, left to right start up, start down,
# end down and end up (1010 to 1130), step their field by 1.
LOW=$F0
step_pair() {
    click_at "$1" 54
    click_at "$3" 54
    LOW=$(awk -v a="$LOW" -v b="$2" -v c="$4" 'BEGIN { printf "%.6f", a + b + c }')
    check_field 102 182 "the low edge" "$LOW" "after the $2 and $4 kHz buttons"
}
step_pair 780 -1 900 0.1
step_pair 820 -0.5 980 1
step_pair 860 -0.1 940 0.5
check_field 229 182 "the high edge" "$F1" "after the six step buttons"
echo "ok: the six step buttons move the range by -1, -0.5, -0.1, +0.1, +0.5 and +1 kHz"
click_at 1025 54
click_at 1065 54
click_at 1065 54
click_at 1105 54
click_at 1145 54
click_at 1145 54
check_field 102 148 "the start second" $((S0 - 1)) "after start up once and down twice"
check_field 227 148 "the end second" $((S1 + 1)) "after end down once and up twice"
echo "ok: the four seconds buttons step the start and end seconds by 1"
at 102 148
xdotool click 4 click 4 click 5
check_field 102 148 "the start second" $((S0 - 2)) "after two wheel steps up and one down over it"
echo "ok: the wheel over the start field steps it by 1"
xdotool key ctrl+shift+z
check_field 102 182 "the low edge" "$(awk -v a="$F0" 'BEGIN { printf "%d", a + 0.5 }')" "after Ctrl+Shift+Z"
xdotool key ctrl+shift+b
check_field 102 148 "the start second" 0 "after Ctrl+Shift+B"
xdotool key ctrl+shift+e
check_field 227 148 "the end second" "$LENGTH" "after Ctrl+Shift+E"
echo "ok: Ctrl+Shift+Z, Ctrl+Shift+B and Ctrl+Shift+E round the range and set the seconds to 0 and $LENGTH"
# edit_item DOWNS: the Edit menu's item DOWNS places below "Undo" ("Copy" 2,
# "Paste" 3, "Select All" 5; the separators are passed over), for the field
# that has the keyboard (a click in it; the menu leaves it the keyboard).
edit_item() {
    open_menu "$WID" alt+e
    xdotool key --repeat "$1" Down
    xdotool key Return
    wait_until 30 menus_gone || fail "the Edit menu stayed open"
}
click_at 227 148
edit_item 5
edit_item 2
# Pasted after the start field's "0": "0$LENGTH" (a text unlike the one
# copied, so the clipboard read shows the field's).
click_at 102 148
xdotool key End
edit_item 3
read_field 102 148
[ "$FIELD" = "0$LENGTH" ] || fail "Edit > Paste after the start field's 0 left '$FIELD', want 0$LENGTH"
echo "ok: Edit > Select All and Copy on the end field and Paste in the start field give it '$FIELD'"

# 7. The default fields (593 and 694, 43; 50 wide) and the pop-up
# "Nearest:" (470,43), whose list a click opens; Alt is the Option key.
# set_field takes an 80-wide field's left: the click lands 40 to its right.
set_field $((593 - 20)) 43 2
set_field $((694 - 20)) 43 10
open_popup "$WID" 510 $((BAR + 53))
xdotool key Down Down Down Return
wait_popup_closed
at "$CARRIER_X" "$(row_y 30)"
xdotool keydown alt click 1 keyup alt
read_selection
[ "$S0" = 25 ] && [ "$S1" = 35 ] || fail "the Alt-click at second 30 with Sec 10 wrote seconds '$S0' to '$S1'"
between "$F0" "$CARRIER_KHZ" "$F1" || fail "the Alt-click range $F0 .. $F1 kHz misses the carrier"
awk -v a="$F0" -v b="$F1" 'BEGIN { exit !(a == int(a) && b - a == 4) }' ||
    fail "the Alt-click range $F0 .. $F1 kHz is not 2 x 2 kHz from a whole kHz"
echo "ok: BW 2, Sec 10 and Nearest 1 kHz typed and chosen; an Alt-click marks seconds $S0 to $S1 and $F0 .. $F1 kHz"
CENTRE=$(awk -v a="$F0" -v b="$F1" 'BEGIN { printf "%.6f", (a + b) / 2 }')
# The Edit menu's third item from its end (Up from its first item goes round
# to its last, and skips the separator).
for _ in 1 2 3 4 5; do
    choose_in_menu "$WID" alt+e Up Up Up Return
    read_field 102 182
    sum_is "$FIELD" "$CENTRE" -5 && break
done
sum_is "$FIELD" "$CENTRE" -5 || fail "after Set Bandwidth To 5 kHz the low edge reads '$FIELD', want $CENTRE - 5"
check_field 229 182 "the high edge" "$(awk -v c="$CENTRE" 'BEGIN { printf "%.6f", c + 5 }')" "after Set Bandwidth To 5 kHz"
echo "ok: Edit > Set Bandwidth To 5 kHz makes the range 10 kHz about its centre $CENTRE"

quit_kavlor_cleanly
