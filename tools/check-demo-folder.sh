#!/bin/sh
# The whole program on a virtual X display (Xvfb, the xcb platform), driven
# from outside with xdotool like a user:
#   1. generates the demo folder and writes a preferences file that names it
#      as the recording folder (through the program's own writer);
#   2. starts kavlor, clicks the first row of the recording list and walks
#      down the list: every recording of the demo folder shows up once, and
#      choosing it puts its summary ("... kHz") into the window title;
#   3. moves and resizes the window, quits, and checks that the preferences
#      file then holds the recording folder and the window's new geometry;
#   4. starts kavlor again: the window opens at that place and size.
#   sh tools/check-demo-folder.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs
require_programs xdotool
start_virtual_display

# The window's content, as designed; the menu bar sits above it.
CONTENT_HEIGHT=902
LIST_TOP=485
write_demo_preferences "$BUILD"
(cd "$RUN" && exec "$BUILD/bin/kavlor") >"$WORK/out.txt" 2>&1 &
KAVLOR_PID=$!

WID=""
window_shown() {
    WID=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n 1)
    [ -n "$WID" ]
}
wait_until 60 window_shown || fail "no main window appeared"
TITLE=""
title_is_not() {
    TITLE=$(xdotool getwindowname "$WID")
    [ -n "$TITLE" ] && [ "$TITLE" != "$1" ]
}
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WID")"
}
geometry
BAR=$((HEIGHT - CONTENT_HEIGHT))

# 2. The first row, then every next one: each title names a recording of the
# demo folder. A click that comes before the window takes input is repeated.
ROWS=$(ls "$DEMO" | wc -l)
: >"$WORK/seen"
for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$WID" 100 $((BAR + LIST_TOP + 8)) click 1
    wait_until 5 title_is_not Untitled && break
done
[ "$TITLE" != Untitled ] || fail "clicking the first row chose no recording"
row=1
while :; do
    NAME=${TITLE%%  *}
    [ -f "$DEMO/$NAME" ] || fail "row $row: the title '$TITLE' names no recording of the demo folder"
    case "$NAME" in
    *.ddc) ;;  # WinRadio: recognised, no header fields, so no summary
    *) case "$TITLE" in *" kHz") ;; *) fail "row $row: no summary in the title '$TITLE'" ;; esac ;;
    esac
    echo "$NAME" >>"$WORK/seen"
    [ "$row" -lt "$ROWS" ] || break
    xdotool key Down
    wait_until 30 title_is_not "$TITLE" || fail "row $((row + 1)): the title stayed '$TITLE'"
    row=$((row + 1))
done
ls "$DEMO" | sort >"$WORK/expected"
sort "$WORK/seen" >"$WORK/seen.sorted"
cmp -s "$WORK/expected" "$WORK/seen.sorted" || fail "rows chosen differ from the demo folder: $(diff "$WORK/expected" "$WORK/seen.sorted")"
echo "ok: the list shows the $ROWS recordings of the demo folder; each choice shows its summary in the title"

# 3. A new place and size; one more row chosen afterwards proves the program
# has taken both (X events arrive in order).
xdotool windowmove "$WID" 130 150 windowsize "$WID" 1100 $((BAR + 850))
xdotool key Up
wait_until 30 title_is_not "$TITLE" || fail "the title stayed '$TITLE' after moving up a row"
geometry
STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
STORED=$(cd "$RUN" && "$BUILD/bin/kavlor-prefs" --show) || fail "no preferences file after quitting"
for expected in "recordingFolder=$DEMO" "savedWidth=$WIDTH" "savedHeight=$((HEIGHT - BAR))" "savedXPos=$X" \
    "savedYPos=$((Y + BAR))"; do
    echo "$STORED" | grep -qx "$expected" || fail "the preferences written at quit lack $expected:
$STORED"
done
echo "ok: quitting wrote the preferences with the recording folder and the window at ${WIDTH}x$((HEIGHT - BAR))+$X+$((Y + BAR))"

# 4. The next start takes the window back to where it was.
SAVED_X=$X SAVED_Y=$Y SAVED_WIDTH=$WIDTH SAVED_HEIGHT=$HEIGHT
(cd "$RUN" && exec "$BUILD/bin/kavlor") >"$WORK/out.txt" 2>&1 &
KAVLOR_PID=$!
wait_until 60 window_shown || fail "no main window appeared at the second start"
placed_as_saved() {
    geometry
    [ "$X" -eq "$SAVED_X" ] && [ "$Y" -eq "$SAVED_Y" ] && [ "$WIDTH" -eq "$SAVED_WIDTH" ] && [ "$HEIGHT" -eq "$SAVED_HEIGHT" ]
}
wait_until 30 placed_as_saved || fail "second start: window at ${WIDTH}x$HEIGHT+$X+$Y, saved ${SAVED_WIDTH}x$SAVED_HEIGHT+$SAVED_X+$SAVED_Y"
STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the second quit request"
echo "ok: the next start opens the window where it was left"
