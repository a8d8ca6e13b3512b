#!/bin/sh
# The multi-file waterfall in the whole program on a virtual X display (Xvfb,
# the xcb platform), driven from outside with xdotool; the saved picture is
# read back with kavlor-pngcheck. Documents is a folder of the scratch folder
# (named in its user-dirs.dirs), never the user's own; times are UTC.
#   1. Three recordings of one band, a carrier 10 kHz above the centre,
#      starting 10:58:00, 11:00:30 and 11:02:30, 120 s each.
#   2. File > "Make Waterfall From Multiple Files..." opens the window; Min
#      dB -130, Max dB -30, Image Width 1024 and Seconds/Line 1 are typed,
#      4096 is chosen in the FFT Length pop-up, Add Files takes the three
#      names typed into the file dialog, Process runs until the title says
#      "Finished processing I/Q files".
#   3. Documents holds "waterfall.png" alone (no temporary file left), of
#      1104 x 410 pixels (1024 + 80 by 390 + 20): the carrier's column stands
#      out in each recording's rows, the 30 s gap is black, white kHz ticks
#      sit in rows 12-19, and the right band has the 10-pixel hour mark with
#      its date and time at 11:00:00 and nothing before it.
#   4. "Clear Files", the list added twice (six recordings, so the clear
#      emptied it), Process, and a quit before the
#      last recording is read: the program ends with status 0, the earlier
#      picture is unchanged, no temporary file is left, and the preferences
#      file holds the typed Min dB and Max dB and the chosen FFT length.
#   sh tools/check-multiwaterfall.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-pngcheck
require_programs xdotool xprop xwininfo
start_virtual_display
export TZ=UTC
# Qt's own file dialog, whatever desktop the caller runs.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORMTHEME GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION

# Design places: the main window's list top, and in the multi-file window's
# content the Add Files, Clear Files and Process buttons, the FFT Length
# pop-up and the four fields typed into.
LIST_TOP=485
ADD_X=730 ADD_Y=30 CLEAR_X=851
PROCESS_X=720 PROCESS_Y=398
FFT_X=851 FFT_Y=61
FIELD_X=841 MIN_DB_Y=94 MAX_DB_Y=126 WIDTH_Y=159 SECONDS_Y=192

DOCS="$WORK/Documents"
REC="$WORK/recordings"
mkdir -p "$DOCS" "$REC" "$XDG_CONFIG_HOME"
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$DOCS" >"$XDG_CONFIG_HOME/user-dirs.dirs"
(cd "$REC" && "$BUILD/bin/kavlor-prefs" --write --recording-folder "$REC" >/dev/null)

# 1. 2023-11-15 10:58:00, 11:00:30 and 11:02:30 UTC.
RATE=48000
OFFSET=10000
MAKERS=""
for rec in a:1700045880 b:1700046030 c:1700046150; do
    "$BUILD/bin/kavlor-testgen" --format rfspace --rate $RATE --freq 7100000 --seconds 120 --offset $OFFSET \
        --noise 0.001 --start "${rec#*:}" --name "${rec%%:*}.wav" --out "$REC" >/dev/null &
    MAKERS="$MAKERS $!"
done
for maker in $MAKERS; do
    wait "$maker" || fail "kavlor-testgen failed"
done
[ "$(ls "$REC"/*.wav | wc -l)" -eq 3 ] || fail "kavlor-testgen made $(ls "$REC" | wc -l) recordings, want 3"

WID=""
MULTI=""
DIALOG=""
# The multi-file window is "Untitled" too: the one that is not the main window.
multi_window_shown() {
    MULTI=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | grep -vx "$WID" | head -n 1)
    [ -n "$MULTI" ]
}
file_dialog_shown() {
    DIALOG=$(xdotool search --onlyvisible --name '^Select I/Q recording file' 2>/dev/null | head -n 1)
    [ -n "$DIALOG" ]
}
file_dialog_gone() {
    ! file_dialog_shown
}
title_is() {
    [ "$(xdotool getwindowname "$MULTI")" = "$1" ]
}
# The second run (six recordings) before its last recording.
running_before_the_last() {
    case "$(xdotool getwindowname "$MULTI")" in
    "File 6 of 6"*) return 1 ;;
    "Starting file "* | "File "*" of 6 "*) return 0 ;;
    esac
    return 1
}

# The recordings' folder is the working folder, where the file dialog opens.
(cd "$REC" && exec "$BUILD/bin/kavlor") >"$WORK/out.txt" 2>&1 &
KAVLOR_PID=$!
wait_until 60 main_window_shown || fail "no main window appeared"
eval "$(xdotool getwindowgeometry --shell "$WID")"
BAR=$((HEIGHT - 902))

# 2. The item above Quit, the last of the File menu; a click above the list
# gives the main window the keyboard first.
open_multi_window() {
    for _ in 1 2 3 4 5; do
        kavlor_ended && fail "the program ended while the File menu was driven"
        click_in "$WID" 100 $((BAR + LIST_TOP - 20))
        choose_in_menu "$WID" alt+f Up Up Return
        wait_until 30 multi_window_shown && return 0
    done
    fail "Make Waterfall From Multiple Files... did not open its window"
}
open_multi_window
eval "$(xdotool getwindowgeometry --shell "$MULTI")"
MBAR=$((HEIGHT - 428))
[ "$WIDTH" -eq 938 ] && [ "$MBAR" -ge 0 ] && [ "$MBAR" -lt 60 ] ||
    fail "the multi-file window is ${WIDTH}x$HEIGHT, want 938 wide and 428 high below its menu bar"
echo "ok: File > Make Waterfall From Multiple Files... opens the 938x428 window"

click_in_multi() {
    click_in "$MULTI" "$1" $((MBAR + $2))
}
type_into_field() {
    click_in_multi $FIELD_X "$1"
    xdotool key End
    xdotool key --repeat 12 BackSpace
    xdotool type -- "$2"
}
# The name field has the keyboard once the dialog has it; quoted names choose
# several files. Typing replaces the selected text (Backspace would go up a
# folder in the file list). A Return can go to the name completer's list
# first, and a warning about a mistyped name takes a Return and goes: the
# names are then typed again.
add_recordings() {
    for _ in 1 2 3; do
        click_in_multi $ADD_X $ADD_Y
        wait_until 30 file_dialog_shown && break
    done
    file_dialog_shown || fail "Add Files... showed no file dialog"
    for _ in 1 2 3 4; do
        keyboard_to "$DIALOG"
        xdotool key ctrl+a
        xdotool type --delay 30 '"a.wav" "b.wav" "c.wav"'
        for _ in 1 2 3; do
            xdotool key Return
            wait_until 20 file_dialog_gone && return 0
        done
    done
    fail "the file dialog did not take the three names"
}
type_into_field $MIN_DB_Y -130
type_into_field $MAX_DB_Y -30
type_into_field $WIDTH_Y 1024
type_into_field $SECONDS_Y 1
# The pop-up's list opens at a click (one more window of the program) on its
# row 3 (8192); Up and Return choose row 2 and close it.
open_popup "$MULTI" $FFT_X $((MBAR + FFT_Y))
xdotool key Up Return
wait_popup_closed
add_recordings
click_in_multi $PROCESS_X $PROCESS_Y
wait_until 180 title_is "Finished processing I/Q files" ||
    fail "the run did not finish (title '$(xdotool getwindowname "$MULTI")')"
echo "ok: Add Files took the three typed names and Process finished"

# 3. The title comes first and the save follows it: its temporary file is
# renamed to "waterfall.png" when complete.
PNG="$DOCS/waterfall.png"
saved_alone() {
    [ "$(ls -A "$DOCS")" = "waterfall.png" ]
}
wait_until 60 saved_alone || fail "Documents holds: $(ls -A "$DOCS")"
facts() {
    "$BUILD/bin/kavlor-pngcheck" "$PNG" "$@" || fail "kavlor-pngcheck could not read $PNG"
}
SIZE=$(facts size)
[ "$SIZE" = "1104 410" ] || fail "waterfall.png is $SIZE pixels, want 1104 410"
echo "ok: Documents holds waterfall.png alone, 1104 x 410"

# The carrier 10 kHz above the centre of the band shown over 1024 columns:
# the RFSpace header kavlor-testgen writes gives 80 % of the rate.
BAND=$((RATE * 8 / 10))
CARRIER=$(((OFFSET + BAND / 2) * 1024 / BAND))
for rows in "a 20 139" "b 170 289" "c 290 409"; do
    set -- $rows
    set -- "$1" $(facts standout-column 0 1023 "$2" "$3")
    # A recording's last line may hold no whole second of samples.
    [ "$2" -ge $((CARRIER - 2)) ] && [ "$2" -le $((CARRIER + 2)) ] && [ "$3" -ge $(($4 - 2)) ] ||
        fail "recording $1: column $2 stands out in $3 of $4 rows, want column $CARRIER (+-2) in nearly all"
done
echo "ok: the carrier's column ($CARRIER) stands out in each recording's rows"
LIT=$(facts lit 0 1023 140 169)
[ "$LIT" -eq 0 ] || fail "the gap (rows 140-169) has $LIT lit pixels"
TICKS=$(facts white 0 1023 12 19)
[ "$TICKS" -ge 8 ] || fail "the kHz band has $TICKS white tick pixels in rows 12-19"
echo "ok: the gap between 11:00:00 and 11:00:30 is black and the kHz ticks are drawn"
MARK=$(facts white 1024 1034 140 140)
[ "$MARK" -eq 11 ] || fail "the 11:00:00 row of the time band has $MARK white pixels in its first 11 columns, want 11"
DATE=$(facts lit 1037 1103 125 139)
TIME=$(facts lit 1037 1103 141 155)
BEFORE=$(facts lit 1024 1103 20 124)
[ "$DATE" -gt 0 ] && [ "$TIME" -gt 0 ] && [ "$BEFORE" -eq 0 ] ||
    fail "time band: $DATE lit pixels above the 11:00:00 mark, $TIME below it, $BEFORE before it"
echo "ok: the time band marks 11:00:00 with a 10-pixel tick, its date above and its time below"

# 4.
cp "$PNG" "$WORK/first.png"
click_in_multi $CLEAR_X $ADD_Y
add_recordings
add_recordings
click_in_multi $PROCESS_X $PROCESS_Y
wait_until 60 running_before_the_last || fail "the second run did not start (title '$(xdotool getwindowname "$MULTI")')"
STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request during a run"
cmp -s "$PNG" "$WORK/first.png" || fail "quitting during the second run changed waterfall.png"
[ "$(ls -A "$DOCS")" = "waterfall.png" ] || fail "after the quit Documents holds: $(ls -A "$DOCS")"
STORED=$(cd "$WORK" && "$BUILD/bin/kavlor-prefs" --show) || fail "no usable preferences file after the quit"
# A stored width up to 1024 reads back as 1024, and 1 or 2 seconds per line
# as 15: the typed dB values and the chosen row tell that the window's
# settings were stored.
for expected in multifileWaterfallMinDb=-130 multifileWaterfallMaxDb=-30 multifileWaterfallFftLengthIndex=2; do
    echo "$STORED" | grep -qx "$expected" || fail "the preferences lack $expected: $(echo "$STORED" | grep multifile)"
done
echo "ok: a quit during a run leaves waterfall.png as it was, and the typed dB values and chosen FFT length are stored"
