#!/bin/sh
# Pictures of the main window with a loaded waterfall, on a virtual X display
# (Xvfb, the xcb platform): the real kavlor on a generated recording of noise
# and a carrier (tools/virtualdisplay.sh), the dB sliders auto-set, the
# carrier's seconds 10 to 100 and 3 kHz around it marked and played (null
# sound output). The window is widened by 300 pixels so the carrier strip at
# its top right, 10 pixels wide at design size, shows its spectrum.
#   waterfall-window.png    the whole window
#   carrier-strip.png       the carrier strip alone
#   sh tools/screenshot-waterfall.sh [FOLDER] [build-dir]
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

WIDER=300
STRIP_X=1182 STRIP_W=$((10 + WIDER)) STRIP_H=65
start_on_carrier_recording "$BUILD"
xdotool windowsize "$WID" $((WIDTH + WIDER)) "$HEIGHT"
xdotool key ctrl+b

# Types TEXT into the field whose content centre is X, Y.
type_into() {
    xdotool mousemove --window "$WID" "$1" $((BAR + $2)) click --repeat 3 --delay 50 1
    xdotool key ctrl+a type "$3"
    xdotool key Tab
}
CARRIER_KHZ=$(((CENTRE + OFFSET) / 1000))
type_into 102 148 10
type_into 227 148 100
type_into 102 182 "$((CARRIER_KHZ - 1)).5"
type_into 229 182 "$((CARRIER_KHZ + 1)).5"
xdotool mousemove --window "$WID" 641 $((BAR + 21)) click 1
sleep 4
"$BUILD/bin/kavlor-xgrab" grab "$WID" "$OUT/waterfall-window.png" || fail "could not grab the window"
"$BUILD/bin/kavlor-xgrab" crop "$OUT/waterfall-window.png" $STRIP_X "$BAR" $STRIP_W $STRIP_H "$OUT/carrier-strip.png" ||
    fail "could not cut out the carrier strip"
echo "saved $OUT/waterfall-window.png and $OUT/carrier-strip.png ($TITLE)"
STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
