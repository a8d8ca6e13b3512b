#!/bin/sh
# The whole program on a virtual X display (Xvfb, the xcb platform), driven
# from outside with xdotool like a user:
#   1. generates the demo folder and writes a preferences file that names it
#      as the recording folder (through the program's own writer);
#   2. starts kavlor, clicks the first row of the recording list and walks
#      down the list: every recording of the demo folder shows up once, and
#      choosing it loads its waterfall, and the title then gives its centre,
#      rate, length and format;
#   3. moves and resizes the window, goes up a row, and with Ctrl+N (File >
#      "Next File") down again to the last recording; quits, and checks that
#      the preferences file then holds the recording folder and the window's
#      new geometry;
#   4. starts kavlor again: the window opens at that place and size; Ctrl+Q
#      (File > Quit) ends it with status 0.
#   sh tools/check-demo-folder.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs
require_programs xdotool xwininfo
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
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WID")"
}
geometry
BAR=$((HEIGHT - CONTENT_HEIGHT))

# 2. The first row, then every next one: each load completes with a title
# that names a recording of the demo folder.
ROWS=$(ls "$DEMO" | wc -l)
walk_list $LIST_TOP
: >"$WORK/seen"
row=1
while read -r title; do
    NAME=${title%% - Center: *}
    [ -f "$DEMO/$NAME" ] || fail "row $row: the title '$title' names no recording of the demo folder"
    case "$NAME" in
    *.ddc) ;;  # WinRadio: recognised, no header fields, so no length
    *) case "$title" in *" - 0 seconds - "*) fail "row $row: no length in the title '$title'" ;; esac ;;
    esac
    echo "$NAME" >>"$WORK/seen"
    row=$((row + 1))
done <"$WORK/titles"
ls "$DEMO" | sort >"$WORK/expected"
sort "$WORK/seen" >"$WORK/seen.sorted"
cmp -s "$WORK/expected" "$WORK/seen.sorted" || fail "rows chosen differ from the demo folder: $(diff "$WORK/expected" "$WORK/seen.sorted")"
echo "ok: the list shows the $ROWS recordings of the demo folder; each choice loads its waterfall and names it in the title"

# 3. A new place and size; one more row chosen afterwards proves the program
# has taken both (X events arrive in order).
xdotool windowmove "$WID" 130 150 windowsize "$WID" 1100 $((BAR + 850))
xdotool key Up
wait_until 60 load_completed_other_than "$TITLE" || fail "the title stayed '$TITLE' after moving up a row"
LAST=$(tail -n 1 "$WORK/titles")
xdotool key ctrl+n
wait_until 60 load_completed_other_than "$TITLE" || fail "the title stayed '$TITLE' after Ctrl+N"
[ "$TITLE" = "$LAST" ] || fail "Ctrl+N loaded '$TITLE', want the next row's '$LAST'"
echo "ok: Ctrl+N (Next File) loads the next row's recording"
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
echo "ok: the next start opens the window where it was left"
# This time the user's quit: Ctrl+Q (File > Quit) with the window in front.
xdotool windowfocus --sync "$WID" key ctrl+q
wait_until 60 kavlor_ended || fail "Ctrl+Q did not end the program"
reap_kavlor
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after Ctrl+Q"
echo "ok: Ctrl+Q (File > Quit) ends the program with status 0"
