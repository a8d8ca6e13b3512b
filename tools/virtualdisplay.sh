# Sourced by the tools/*.sh scripts that need a display (after they cd to the
# source tree): a private virtual X display and a scratch folder for one run.
#
# start_virtual_display starts Xvfb on a display number the server picks
# itself (-displayfd), so parallel runs never take the same one, and sets
# DISPLAY, WORK (the scratch folder), XDG_CONFIG_HOME and TMPDIR inside it,
# QT_QPA_PLATFORM=xcb and KAVLOR_SOUND=null. On exit the program started as
# KAVLOR_PID, the display and the folder go away.
#
# The server never resets (-noreset). By default an X server resets each
# time its last client leaves, and a reset closes the connections it has
# accepted but not yet set up. The checks poll the display with short-lived
# clients (xdpyinfo, xwininfo, xdotool in wait_until); when one of them left
# while the program's connection waited, the program found no display
# ("could not connect to display"), all the more on a busy machine, where
# each reset takes seconds and new connections pile up behind it. A reset
# also remakes the server's socket in /tmp/.X11-unix when it is gone (an
# exiting server on the same number removes it by name), and the next client
# then waits for an answer that never comes.
#
# A busy machine (a build beside the checks, a sanitizer's slowdown) can
# take seconds over each input. The input a check sends reaches the program
# in the order it was sent, so what has to be waited for is what the check
# reads or sends to next: a window or menu that has to show before it takes
# keys, the pointer where a press is to land, a field's text, a picture, a
# file. Every such wait polls for that sign (wait_until) with a deadline of
# tens of seconds, never a fixed pause.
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
        click_in "$WID" 100 $((BAR + $1 + 8))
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

# at X Y: the pointer to a point of the main window's content (move_to).
at() {
    move_to "$WID" "$1" $((BAR + $2))
}

# ---- The pointer ----
# move_to WINDOW X Y: the pointer to X, Y of WINDOW, and a wait until the
# server has it there (POINTER_X, POINTER_Y on the screen), so that a press
# that follows lands there. click_in WINDOW X Y [BUTTON [REPEAT]] clicks
# there; drag_in WINDOW X Y X Y ... presses the left button at the first
# point, moves through the others, each reached before the next, and
# releases at the last. A program kept busy by one step of a drag (the
# splitter's first move redraws the waterfall) was seen to take none of the
# moves sent meanwhile: the splitter stopped at the first step. So when
# DRAG_TAKEN names a command, each move also waits (a minute at most) until
# that command, given the point's X and Y, sees it taken (say, the splitter
# drawn there).
DRAG_TAKEN=""
window_origin() {
    # shellcheck disable=SC2046 # the two numbers, split on purpose
    set -- $(xwininfo -id "$1" 2>/dev/null |
        awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF } END { if (x != "") print x, y }')
    [ $# -eq 2 ] || return 1
    ORIGIN_X=$1 ORIGIN_Y=$2
}
pointer_is_at() {
    [ "$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')" = "$1 $2" ]
}
move_to() {
    wait_until 30 window_origin "$1" || fail "no window $1 to point into"
    POINTER_X=$((ORIGIN_X + $2)) POINTER_Y=$((ORIGIN_Y + $3))
    for _ in 1 2 3; do
        xdotool mousemove "$POINTER_X" "$POINTER_Y"
        wait_until 20 pointer_is_at "$POINTER_X" "$POINTER_Y" && return 0
    done
    fail "the pointer did not reach $2,$3 of window $1 ($POINTER_X,$POINTER_Y on the screen)"
}
click_in() {
    move_to "$1" "$2" "$3"
    xdotool click --repeat "${5:-1}" --delay 60 "${4:-1}"
}
drag_in() {
    window=$1
    move_to "$window" "$2" "$3"
    shift 3
    xdotool mousedown 1
    while [ $# -ge 2 ]; do
        move_to "$window" "$1" "$2"
        if [ -n "$DRAG_TAKEN" ]; then
            wait_until 60 "$DRAG_TAKEN" "$1" "$2" || fail "the drag's move to $1,$2 was not taken"
        fi
        shift 2
    done
    xdotool mouseup 1
}

# read_field X Y: FIELD is the text of the field whose content centre is X, Y,
# read through the clipboard (focus, Ctrl+A, Ctrl+C, kavlor-xgrab clipboard
# with $BUILD's). Before the copy the clipboard is given a text no field
# holds (kavlor-xgrab offer, which ends when another program copies); the
# copy has come once the clipboard holds something else.
FIELD=""
OFFER_PID=""
CLIP=""
clipboard_is() {
    CLIP=$("$BUILD/bin/kavlor-xgrab" clipboard)
    [ "$CLIP" = "$1" ]
}
clipboard_is_not() {
    ! clipboard_is "$1"
}
offer_ended() {
    ! kill -0 "$OFFER_PID" 2>/dev/null
}
read_field() {
    offered="kavlor-check-nothing-copied-$$"
    "$BUILD/bin/kavlor-xgrab" offer "$offered" >/dev/null 2>&1 &
    OFFER_PID=$!
    wait_until 60 clipboard_is "$offered" || fail "kavlor-xgrab offer did not take the clipboard"
    click_at "$1" "$2"
    xdotool key ctrl+a ctrl+c
    wait_until 60 clipboard_is_not "$offered" || fail "Ctrl+C in the field at $1,$2 copied nothing"
    wait_until 30 offer_ended || kill "$OFFER_PID" 2>/dev/null || true
    wait "$OFFER_PID" 2>/dev/null || true
    OFFER_PID=""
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
    report_display
    exit 1
}

# report_display: whether the display's server still runs, and what it
# logged, for a failure's report.
report_display() {
    [ -n "$XVFB_PID" ] || return 0
    if kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "Xvfb on $DISPLAY still runs"
    else
        echo "Xvfb on $DISPLAY has ended"
    fi
    if [ -s "$WORK/xvfb.log" ]; then
        echo "Xvfb's log:"
        cat "$WORK/xvfb.log"
    fi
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

# ---- Windows that come and go ----
# A window can show for less time than one look with xdotool takes (the
# progress window of a short demodulation: its first tick after the output
# ended closes it), and a click that lands while a modal window shows is
# lost. watch_windows records the X server's own notices of every top-level
# window mapped and unmapped from then on (xev on the root window, in
# $WORK/windows.log); windows_mark notes where the record stands, and
# windows_came_and_went is true once a window (not a menu or tool tip) has
# been mapped since the mark and every such window has gone again.
XEV_PID=""
watch_ready() {
    xprop -root -f KAVLOR_WATCH 8s -set KAVLOR_WATCH on
    grep -q KAVLOR_WATCH "$WORK/windows.log"
}
watch_windows() {
    require_programs xev xprop
    xev -root -event substructure -event property >"$WORK/windows.log" 2>&1 &
    XEV_PID=$!
    # A property change of the root window shows once xev listens.
    wait_until 30 watch_ready || fail "xev did not start watching the windows"
}
windows_mark() {
    WINDOWS_MARK=$(($(wc -l <"$WORK/windows.log") + 1))
}
windows_came_and_went() {
    tail -n +"$WINDOWS_MARK" "$WORK/windows.log" | awk '
        /^MapNotify event/ { kind = "map"; next }
        /^UnmapNotify event/ || /^DestroyNotify event/ { kind = "gone"; next }
        kind != "" {
            if (match($0, /window 0x[0-9a-f]+/)) w = substr($0, RSTART + 7, RLENGTH - 7)
            if (kind == "map" && $0 ~ /override NO/) shown[w] = 1
            if (kind == "gone" && (w in shown)) { delete shown[w]; went++ }
            kind = ""
        }
        END { for (w in shown) exit 1; exit !(went > 0) }'
}

kavlor_ended() {
    ! kill -0 "$KAVLOR_PID" 2>/dev/null
}

# stop_kavlor: the quit request (SIGTERM), then the program's exit status;
# 124 when it has not ended within 60 s. Either way its output is then
# looked at for a sanitizer report (check_program_output).
stop_kavlor() {
    kill -TERM "$KAVLOR_PID" 2>/dev/null || true
    if ! wait_until 60 kavlor_ended; then
        kill -KILL "$KAVLOR_PID" 2>/dev/null || true
        wait "$KAVLOR_PID" 2>/dev/null || true
        KAVLOR_PID=""
        check_program_output
        return 124
    fi
    status=0
    wait "$KAVLOR_PID" || status=$?
    KAVLOR_PID=""
    check_program_output
    return $status
}

# reap_kavlor: the status of the program that has ended (or been killed) in
# STATUS, and its output looked at for a sanitizer report.
reap_kavlor() {
    STATUS=0
    wait "$KAVLOR_PID" 2>/dev/null || STATUS=$?
    KAVLOR_PID=""
    check_program_output
}

# ---- Sanitizer reports ----
# check_program_output [FILE]: fails, printing the output, when FILE (the
# program's output, $WORK/out.txt by default) holds a report of
# AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer or
# ThreadSanitizer. A check calls it after every end of the program
# (stop_kavlor and reap_kavlor do): the next start writes over the output,
# and the scratch folder goes when the check ends. A report does not always
# change the exit status (a killed program has none, and some reports let
# the program go on), so the output is what tells. ThreadSanitizer names
# itself on every line of a report, also where it is no race ("ERROR:
# ThreadSanitizer: SEGV" at a deadly signal, "FATAL:", "CHECK failed"), and
# on none in a run without one.
SANITIZER_REPORT='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|ThreadSanitizer'
check_program_output() {
    output=${1:-$WORK/out.txt}
    [ -f "$output" ] || return 0
    grep -Eq "$SANITIZER_REPORT" "$output" || return 0
    echo "FAIL: the program's output holds a sanitizer report:"
    cat "$output"
    exit 1
}

end_virtual_display() {
    if [ -n "$KAVLOR_PID" ]; then
        kill -KILL "$KAVLOR_PID" 2>/dev/null || true
    fi
    if [ -n "$XEV_PID" ]; then
        kill "$XEV_PID" 2>/dev/null || true
    fi
    if [ -n "$OFFER_PID" ]; then
        kill "$OFFER_PID" 2>/dev/null || true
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
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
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
    # xdpyinfo connects as the program does (Xlib over xcb, the abstract
    # socket first, then the one in /tmp/.X11-unix).
    if ! wait_until 30 display_answers; then
        echo "FAIL: Xvfb on $DISPLAY does not answer"
        cat "$WORK/xvfb.log"
        exit 1
    fi
    export QT_QPA_PLATFORM=xcb KAVLOR_SOUND=null ASAN_OPTIONS=detect_leaks=0
    export XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK"
}

# ---- Demodulation: playback, demodulation to file, batch ----
# For the checks and pictures of the real program's demodulation, after
# start_virtual_display. The main window's places are its design places in
# the content, under a menu bar $BAR high; the batch window's under
# $BATCH_BAR.

# screenshot_folder FOLDER BUILD: OUT, the absolute folder pictures go to
# (BUILD when FOLDER is empty), made when missing.
screenshot_folder() {
    OUT="${1:-$2}"
    case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
    mkdir -p "$OUT"
}

# build_missing BUILD PROGRAM...: builds the programs (-j4) when one of them
# is not in BUILD/bin, configuring BUILD first if it never was.
build_missing() {
    build=$1
    shift
    for program in "$@"; do
        if [ ! -x "$build/bin/$program" ]; then
            [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja
            cmake --build "$build" --target "$@" -j4
            return
        fi
    done
}

# write_demod_preferences BUILD: empty folders $RECORDINGS, $DEMODS and $RUN
# (a working folder without preferences of its own) in $WORK, and a
# preferences file naming the first two as recording and demod folders.
write_demod_preferences() {
    RECORDINGS="$WORK/recordings"
    DEMODS="$WORK/demods"
    RUN="$WORK/run"
    mkdir -p "$RECORDINGS" "$DEMODS" "$RUN"
    "$1/bin/kavlor-prefs" --write --recording-folder "$RECORDINGS" --demod-folder "$DEMODS" >/dev/null
}

# start_kavlor_untitled BUILD: the program in $RUN, its output in
# $WORK/out.txt; sets KAVLOR_PID, WID and BAR once the main window shows.
start_kavlor_untitled() {
    (cd "$RUN" && exec "$1/bin/kavlor") >"$WORK/out.txt" 2>&1 &
    KAVLOR_PID=$!
    wait_until 60 main_window_shown || fail "no main window appeared"
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    BAR=$((HEIGHT - 902))
}

# choose_first_recording: a click on the list's first row, until the
# recording's waterfall has loaded (TITLE then holds the window's title).
choose_first_recording() {
    for _ in 1 2 3 4 5; do
        click_at 100 493
        wait_until 60 load_completed_other_than "" && break
    done
    load_completed_other_than "" || fail "choosing the recording loaded nothing (title '$TITLE')"
}

click_at() {
    click_in "$WID" "$1" $((BAR + $2))
}
# set_field LEFT TOP TEXT: the main window's text field at LEFT, TOP (80x22)
# with its text replaced by TEXT.
set_field() {
    click_at $(($1 + 40)) $(($2 + 11))
    xdotool key ctrl+a
    xdotool type -- "$3"  # -- : a negative number is no option
    xdotool key Tab
}
# set_span START END LOW HIGH MODE: the main window's time and frequency
# fields, and the mode pop-up's row found by typing its name.
set_span() {
    set_field 62 137 "$1"
    set_field 187 136 "$2"
    set_field 62 171 "$3"
    set_field 189 171 "$4"
    open_popup "$WID" 60 $((BAR + 214))
    xdotool type "$5"
    xdotool key Return
    wait_popup_closed
}

# ---- Message boxes, menus, pop-up lists and dialogs ----
# The windows Kavlor ($KAVLOR_PID) shows: a pop-up's open list or a menu is
# one more.
kavlor_windows() {
    xdotool search --onlyvisible --pid "$KAVLOR_PID" 2>/dev/null | wc -l
}
more_kavlor_windows_than() {
    [ "$(kavlor_windows)" -gt "$1" ]
}
no_more_kavlor_windows_than() {
    [ "$(kavlor_windows)" -le "$1" ]
}

# open_popup WINDOW X Y: a click at X, Y of WINDOW (a pop-up, or a right
# click's place when a fourth argument gives button 3) until the list or
# menu it opens shows, as a window of the program that was not shown before
# the click (up to three clicks); the keys sent next go to it.
# wait_popup_closed: the wait until that window has gone, which each use
# ends with. A window is told by its id, not by a count: a window closing
# meanwhile (a dialog's completer list) would make a count miss the new one,
# and a menu item may open a dialog as the menu goes.
kavlor_window_ids() {
    xdotool search --onlyvisible --pid "$KAVLOR_PID" 2>/dev/null | sort
}
new_kavlor_window() {
    kavlor_window_ids >"$WORK/windows.now"
    comm -13 "$WORK/windows.before" "$WORK/windows.now" >"$WORK/windows.popup"
    [ -s "$WORK/windows.popup" ]
}
popup_gone() {
    kavlor_window_ids >"$WORK/windows.now"
    [ -z "$(comm -12 "$WORK/windows.popup" "$WORK/windows.now")" ]
}
open_popup() {
    kavlor_window_ids >"$WORK/windows.before"
    for _ in 1 2 3; do
        click_in "$1" "$2" "$3" "${4:-1}"
        wait_until 30 new_kavlor_window && return 0
    done
    fail "a click at $2,$3 of window $1 opened no list or menu"
}
wait_popup_closed() {
    wait_until 30 popup_gone || fail "the open list or menu did not close"
}

# has_keyboard WINDOW: WINDOW has the X input focus. keyboard_to WINDOW:
# waits until a window just shown (a dialog) has it, giving it the focus
# when it does not take it itself; keys sent before would go to the window
# behind, which a modal dialog blocks.
has_keyboard() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
keyboard_to() {
    wait_until 10 has_keyboard "$1" && return 0
    xdotool windowfocus "$1" 2>/dev/null || true
    wait_until 30 has_keyboard "$1" || fail "window $1 did not take the keyboard"
}

# These need xprop: true when one of the program's shown windows is of X
# window type $1 and has the name $2; the window in FOUND.
shown_of_type() {
    for FOUND in $(xdotool search --onlyvisible --class '^kavlor$' 2>/dev/null); do
        xprop -id "$FOUND" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1" || continue
        [ "$(xdotool getwindowname "$FOUND" 2>/dev/null)" = "$2" ] && return 0
    done
    FOUND=""
    return 1
}
# A message box has no title of its own: it goes by the program's name,
# which X gives only as the UTF-8 name (xdotool search does not find it).
# So do the open menus, which are not dialogs.
message_shown() {
    shown_of_type DIALOG Kavlor || return 1
    MESSAGE=$FOUND
}
# A menu is a window the program shows past the window manager (override
# redirect), as are a pop-up's open list and a tool tip, which is not
# counted. Its window type cannot tell: a menu shown again after another
# window of the program came and went was seen typed as a normal window.
menu_shown() {
    for FOUND in $(xdotool search --onlyvisible --class '^kavlor$' 2>/dev/null); do
        xwininfo -id "$FOUND" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$FOUND" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP || return 0
    done
    FOUND=""
    return 1
}
message_gone() {
    ! message_shown
}
menus_gone() {
    ! menu_shown
}
# open_menu WINDOW KEY: KEY (alt+f, ...) with WINDOW given the keyboard,
# until one of the program's menus shows (up to five times); the keys sent
# next go to the menu. choose_in_menu WINDOW KEY KEYS...: then KEYS, and
# the wait until every menu has closed.
open_menu() {
    for _ in 1 2 3 4 5; do
        xdotool windowfocus --sync "$1"
        xdotool key "$2"
        wait_until 20 menu_shown && return 0
        xdotool key Escape Escape
        wait_until 20 menus_gone || true
    done
    fail "$2 opened no menu"
}
choose_in_menu() {
    window=$1 key=$2
    shift 2
    open_menu "$window" "$key"
    xdotool key "$@"
    wait_until 30 menus_gone || fail "a menu stayed open after $key $*"
}
# dismiss_message: Return on the message box in MESSAGE until it has gone.
dismiss_message() {
    for _ in 1 2 3; do
        xdotool windowfocus --sync "$MESSAGE" key Return
        wait_until 20 message_gone && return 0
    done
    return 1
}

# The progress window of demodulation to file, titled after the file.
progress_shown() {
    PROGRESS=$(xdotool search --onlyvisible --name '^Demodulating to File ' 2>/dev/null | head -n 1)
    [ -n "$PROGRESS" ]
}
progress_gone() {
    ! progress_shown
}

# open_batch_window: "Demodulate Multiple Files...", the Edit menu's last
# item; sets BATCH and BATCH_BAR. The click on the list's empty part gives
# the main window the keyboard first.
batch_shown() {
    BATCH=$(xdotool search --onlyvisible --name '^Demodulate Multiple Files$' 2>/dev/null | head -n 1)
    [ -n "$BATCH" ]
}
open_batch_window() {
    for _ in 1 2 3 4 5; do
        click_at 100 800
        choose_in_menu "$WID" alt+e Up Return
        wait_until 30 batch_shown && break
    done
    batch_shown || fail "Demodulate Multiple Files... did not open the window"
    eval "$(xdotool getwindowgeometry --shell "$BATCH")"
    BATCH_BAR=$((HEIGHT - 900))
}
batch_click() {
    click_in "$BATCH" "$1" $((BATCH_BAR + $2))
}

# load_batch_setup FILE: "Load Demod Multiple Files Setup...", the fourth
# item from the File menu's end, and FILE typed into the open dialog.
open_dialog_shown() {
    xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1
}
open_dialog_gone() {
    ! open_dialog_shown
}
load_batch_setup() {
    for _ in 1 2 3 4 5; do
        batch_click 1000 800
        choose_in_menu "$BATCH" alt+f Up Up Up Up Return
        wait_until 30 open_dialog_shown && break
    done
    open_dialog_shown || fail "Load Demod Multiple Files Setup... showed no open dialog"
    type_in_dialog "$(xdotool search --onlyvisible --name '^Open$' | head -n 1)" "$1" open_dialog_gone
}

# type_in_dialog DIALOG TEXT GONE: TEXT typed over the name field of a file
# or folder dialog once it has the keyboard, then Return until GONE (a
# command) holds; a Return can go to the name completer's list first.
type_in_dialog() {
    keyboard_to "$1"
    xdotool key ctrl+a
    xdotool type "$2"
    for _ in 1 2 3; do
        xdotool key Return
        wait_until 20 "$3" && return 0
    done
    fail "the dialog did not take $2"
}

# quit_kavlor_cleanly: the quit request, and a failure unless status 0.
quit_kavlor_cleanly() {
    STATUS=0
    stop_kavlor || STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
}
