# Sourced by the tools/*.sh scripts that need a display (after they cd to the
# source tree): a private virtual X display and a scratch folder for one run.
#
# start_virtual_display starts Xvfb on a display number the server picks
# itself (-displayfd), so parallel runs never take the same one, and sets
# DISPLAY, WORK (the scratch folder), XDG_CONFIG_HOME and TMPDIR inside it,
# QT_QPA_PLATFORM=xcb and KAVLOR_SOUND=null. On exit the program started as
# KAVLOR_PID, the display and the folder go away.
#
# A program that is not installed ends the script with status 77, which
# ctest reports as skipped. fail MESSAGE ends it with status 1, after the
# program's output when it was sent to $WORK/out.txt.

SKIPPED=77
KAVLOR_PID=""
XVFB_PID=""
WORK=""

require_programs() {
    for program in "$@"; do
        if ! command -v "$program" >/dev/null 2>&1; then
            echo "SKIP: $program is not installed (sh scripts/deps.sh installs it)"
            exit $SKIPPED
        fi
    done
}

# require_built BUILD PROGRAM...: ends the script (status 1) when a program
# of the build tree is missing.
require_built() {
    build=$1
    shift
    for program in "$@"; do
        [ -x "$build/bin/$program" ] || { echo "no $build/bin/$program: build first"; exit 1; }
    done
}

# write_demo_preferences BUILD: the demo folder in $WORK/demo, a preferences
# file naming it, and $WORK/run, a working folder without preferences of its
# own; sets DEMO and RUN.
write_demo_preferences() {
    DEMO="$WORK/demo"
    RUN="$WORK/run"
    mkdir -p "$RUN"
    "$1/bin/kavlor-testgen" --demo-folder "$DEMO" >/dev/null
    "$1/bin/kavlor-prefs" --write --recording-folder "$DEMO" >/dev/null
}

# The main window $WID's title in TITLE; true once it is the title of a
# completed waterfall load (centre, rate, length and format) other than $1.
load_completed_other_than() {
    TITLE=$(xdotool getwindowname "$WID")
    [ "$TITLE" != "$1" ] || return 1
    case "$TITLE" in *" seconds - Format: "*) return 0 ;; *) return 1 ;; esac
}

# walk_list LIST_TOP: chooses every row of the main window's recording list in
# turn, from a click on the first (list top LIST_TOP in the window's content,
# under a menu bar $BAR high) down to row $ROWS with the Down key, waiting
# each time until the recording's waterfall has loaded (the list takes no
# choice while a load runs). Each completed title goes to $WORK/titles.
walk_list() {
    : >"$WORK/titles"
    TITLE=""
    for _ in 1 2 3 4 5; do
        xdotool mousemove --window "$WID" 100 $((BAR + $1 + 8)) click 1
        wait_until 20 load_completed_other_than "" && break
    done
    load_completed_other_than "" || fail "clicking the first row loaded no recording (title '$TITLE')"
    row=1
    while :; do
        echo "$TITLE" >>"$WORK/titles"
        [ "$row" -lt "$ROWS" ] || break
        xdotool key Down
        wait_until 60 load_completed_other_than "$TITLE" || fail "row $((row + 1)): no new load completed (title '$TITLE')"
        row=$((row + 1))
    done
}

# start_on_generated_recording BUILD TESTGEN-ARGUMENTS...: a folder holding
# the one recording kavlor-testgen writes with these arguments, named by the
# preferences as the recording folder; starts kavlor on it (window $WID, menu
# bar $BAR high), chooses the recording and waits until its load completes
# (title in $TITLE). CANVAS_X, _Y, _W and _H give the waterfall canvas's
# design place in the window's content.
CONTENT_HEIGHT=902
LIST_TOP=485
CANVAS_X=404 CANVAS_Y=66 CANVAS_W=736 CANVAS_H=771
start_on_generated_recording() {
    build=$1
    shift
    FOLDER="$WORK/recordings"
    RUN="$WORK/run"
    mkdir -p "$FOLDER" "$RUN"
    "$build/bin/kavlor-testgen" "$@" --out "$FOLDER" >/dev/null
    (cd "$RUN" && "$build/bin/kavlor-prefs" --write --recording-folder "$FOLDER") >/dev/null
    (cd "$RUN" && exec "$build/bin/kavlor") >"$WORK/out.txt" 2>&1 &
    KAVLOR_PID=$!
    WID=""
    wait_until 60 main_window_shown || fail "no main window appeared"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    BAR=$((HEIGHT - CONTENT_HEIGHT))
    ROWS=1
    walk_list $LIST_TOP
}

# start_on_carrier_recording BUILD: as above, on a 120-second SDR# recording
# at 48 kHz, 7.100 MHz, of noise and a carrier 6 kHz above the centre
# ($LENGTH, $RATE, $CENTRE, $OFFSET).
start_on_carrier_recording() {
    LENGTH=120 RATE=48000 CENTRE=7100000 OFFSET=6000
    start_on_generated_recording "$1" --format sdrsharp --rate $RATE --freq $CENTRE --seconds $LENGTH \
        --offset $OFFSET --amplitude 0.5 --noise 0.01
}

# start_on_keyed_recording BUILD: as above, on a 60-second SDR# recording at
# 250 kHz, 7.100 MHz, of noise and a carrier 20 kHz above the centre keyed on
# from second 20 to 40 ($LENGTH, $CENTER_KHZ, $BAND_KHZ, $CARRIER_KHZ).
start_on_keyed_recording() {
    LENGTH=60 CENTER_KHZ=7100 BAND_KHZ=250 CARRIER_KHZ=7120
    start_on_generated_recording "$1" --format sdrsharp --rate 250000 --freq 7100000 --seconds $LENGTH \
        --offset 20000 --amplitude 0.5 --noise 0.01 --key 20:40
}

# at X Y: the pointer to a point of the main window's content.
at() {
    xdotool mousemove --window "$WID" "$1" $((BAR + $2))
}

# read_field X Y: FIELD is the text of the field whose content centre is X, Y,
# read through the clipboard (focus, Ctrl+A, Ctrl+C, kavlor-xgrab clipboard
# with $BUILD's). The copy reaches the clipboard when the program has taken
# the keys: the clipboard is read until it differs from the field read
# before (for at most 5 s, so a field holding the same text is read too).
FIELD=""
clipboard_changed() {
    CLIP=$("$BUILD/bin/kavlor-xgrab" clipboard)
    [ "$CLIP" != "$FIELD" ]
}
read_field() {
    at "$1" "$2"
    xdotool click 1
    xdotool key ctrl+a ctrl+c
    wait_until 5 clipboard_changed || true
    FIELD=$CLIP
}

# read_selection: S0, S1 (seconds) and F0, F1 (kHz), the four selection fields.
read_selection() {
    read_field 102 148
    S0=$FIELD
    read_field 227 148
    S1=$FIELD
    read_field 102 182
    F0=$FIELD
    read_field 229 182
    F1=$FIELD
}

main_window_shown() {
    WID=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n 1)
    [ -n "$WID" ]
}

fail() {
    echo "FAIL: $*"
    [ -f "$WORK/out.txt" ] && cat "$WORK/out.txt"
    exit 1
}

# wait_until SECONDS COMMAND [ARG...]: runs COMMAND every 0.1 s until it
# succeeds; fails when SECONDS of wall time have passed (a busy machine makes
# each try slower, not the wait longer). COMMAND may be a function, whose
# assignments then stay.
wait_until() {
    deadline=$(($(date +%s) + $1))
    shift
    while ! "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

kavlor_ended() {
    ! kill -0 "$KAVLOR_PID" 2>/dev/null
}

# stop_kavlor: the quit request (SIGTERM), then the program's exit status;
# 124 when it has not ended within 60 s.
stop_kavlor() {
    kill -TERM "$KAVLOR_PID" 2>/dev/null || true
    if ! wait_until 60 kavlor_ended; then
        kill -KILL "$KAVLOR_PID" 2>/dev/null || true
        wait "$KAVLOR_PID" 2>/dev/null || true
        KAVLOR_PID=""
        return 124
    fi
    status=0
    wait "$KAVLOR_PID" || status=$?
    KAVLOR_PID=""
    return $status
}

end_virtual_display() {
    if [ -n "$KAVLOR_PID" ]; then
        kill -KILL "$KAVLOR_PID" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    [ -n "$WORK" ] && rm -rf "$WORK"
}

display_answers() {
    xdpyinfo >/dev/null 2>&1
}

display_number_written() {
    grep -q '[0-9]' "$WORK/display"
}

start_virtual_display() {
    require_programs Xvfb xdpyinfo
    WORK=$(mktemp -d)
    trap end_virtual_display EXIT
    trap 'exit 1' INT TERM HUP
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if ! wait_until 60 display_number_written; then
        echo "FAIL: Xvfb did not start"
        cat "$WORK/xvfb.log"
        exit 1
    fi
    DISPLAY=":$(tr -d '\n' <"$WORK/display")"
    export DISPLAY
    # The number is written before the server takes connections on every
    # transport; a client started in that moment finds no display.
    if ! wait_until 30 display_answers; then
        echo "FAIL: Xvfb on $DISPLAY does not answer"
        cat "$WORK/xvfb.log"
        exit 1
    fi
    export QT_QPA_PLATFORM=xcb KAVLOR_SOUND=null ASAN_OPTIONS=detect_leaks=0
    export XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK"
}
