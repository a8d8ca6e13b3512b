#!/bin/sh
# The Settings window in the whole program on a virtual X display (Xvfb, the
# xcb platform), driven from outside with xdotool. Xvfb has no window manager
# and Debian's xdotool cannot close a window, so the program's quit (SIGTERM)
# closes Settings here; the user's close is covered by the offscreen tests.
#   1. On the demo folder: "Settings..." in the Setup menu opens a 668x460
#      window titled "Settings". The SDR++ data offset is set to 10000000 and
#      the forced format to "WinRadio"; a quit ends with status 0 and the
#      preferences file holds both.
#   2. The next start reads recordings with them: SDR++ shows no length (its
#      data begins past the end), Perseus none (read as WinRadio), SDR# still
#      its length (found by its name).
#   3. Settings opened and the program quit with no edit: the file is unchanged.
#   4. Both values reset, then the program killed (SIGKILL): the file is
#      whole and still holds the values of step 1.
# After every end of the program its output is looked at for a sanitizer
# report (check_program_output), the killed one's too.
#   5. Both reset and a quit: after a restart every length is back.
#   6. With no demod folder saved, File > "Select Demod File Directory" is
#      opened (empty), then a folder is added on the "Demod Directories" tab
#      (contextual "Add  Entry", "Set Path", its path typed in the folder
#      dialog): the submenu shows it at once, and a quit stores it.
#   7. Every other field typed into (the twelve other data offsets, CW tone,
#      bandwidth, UTC offset), both check boxes clicked, and on the "Demod
#      Directories" page two more entries added with the list's contextual
#      menu, their paths set in the folder dialog ("Set Path") and the
#      first of them deleted: after a quit the file holds the typed values
#      (the UTC offset is kept for the run only), both switches on and the
#      two demod directories left.
#   8. The next start offers the second of them under File > "Select Demod
#      File Directory"; choosing it makes it the demod folder the quit
#      stores.
#   sh tools/check-settings.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs
require_programs xdotool xprop xwininfo
start_virtual_display

# Design places in the window's content (the main window's list, and the
# Settings window's tab bar, SDR++ offset field and format pop-up).
LIST_TOP=485
write_demo_preferences "$BUILD"

WID=""
SETTINGS=""
TITLE=""
settings_shown() {
    SETTINGS=$(xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | head -n 1)
    [ -n "$SETTINGS" ]
}
start_kavlor() {
    (cd "$RUN" && exec "$BUILD/bin/kavlor") >"$WORK/out.txt" 2>&1 &
    KAVLOR_PID=$!
    wait_until 60 main_window_shown || fail "no main window appeared"
}
quit_kavlor() {
    STATUS=0
    stop_kavlor || STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
}
stored() {
    (cd "$RUN" && "$BUILD/bin/kavlor-prefs" --show) || fail "no usable preferences file"
}
settings_lines() {
    stored | grep -E '^(forcedFormat|dataOffset[0-9]+|bandwidthPercent|demodDirector)'
}

# "Settings..." is the first item of the Setup menu, the menu right of Edit.
# The main window is given the keyboard first.
open_settings() {
    for _ in 1 2 3 4 5; do
        choose_in_menu "$WID" alt+e Right Return
        wait_until 30 settings_shown && return 0
    done
    fail "Settings did not open from the Setup menu"
}
click_in_settings() {
    click_in "$SETTINGS" "$1" "$2" "${3:-1}"
}

# The SDR++ field (data offset 11) on the "Data Offsets" page: a click on the
# first tab gives the tab bar the keyboard, Right turns to the second page.
set_sdrpp_offset() {
    click_in_settings 40 30
    xdotool key Right
    click_in_settings 580 78
    xdotool key End
    xdotool key --repeat 20 BackSpace
    xdotool type "$1"
}

# The format pop-up on the "General" page: opened by a click, the row found by
# typing its first letters.
set_format() {
    click_in_settings 40 30
    open_popup "$SETTINGS" 300 132
    xdotool type "$1"
    xdotool key Return
    wait_popup_closed
}

title_of() {
    grep "^$1" "$WORK/titles" | head -n 1
}
# A recording read with its header fields has seconds to show.
has_summary() {
    case "$(title_of "$1")" in *" - 0 seconds - "*) return 1 ;; *) return 0 ;; esac
}
ROWS=$(ls "$DEMO" | wc -l)
SDRPP=baseband_
PERSEUS=perseus_
SDRSHARP=SDRSharp_

# 1.
start_kavlor
eval "$(xdotool getwindowgeometry --shell "$WID")"
BAR=$((HEIGHT - 902))
open_settings
eval "$(xdotool getwindowgeometry --shell "$SETTINGS")"
[ "$WIDTH" -eq 668 ] && [ "$HEIGHT" -eq 460 ] || fail "Settings is ${WIDTH}x$HEIGHT, want 668x460"
echo "ok: Settings... in the Setup menu opens a 668x460 window titled Settings"
set_sdrpp_offset 10000000
set_format WinRadio
quit_kavlor
settings_lines >"$WORK/step1"
grep -qx "dataOffset11=10000000" "$WORK/step1" || fail "the file lacks the SDR++ offset: $(cat "$WORK/step1")"
grep -qx "forcedFormat=10" "$WORK/step1" || fail "the file lacks the forced format WinRadio: $(cat "$WORK/step1")"
echo "ok: quitting with Settings open kept the SDR++ offset 10000000 and the format WinRadio"

# 2.
start_kavlor
walk_list $LIST_TOP
has_summary "$SDRPP" && fail "SDR++ still shows its summary: $(title_of "$SDRPP")"
has_summary "$PERSEUS" && fail "Perseus still shows its summary: $(title_of "$PERSEUS")"
has_summary "$SDRSHARP" || fail "SDR# lost its summary: $(title_of "$SDRSHARP")"
echo "ok: the next start reads SDR++ past its data, Perseus as WinRadio, SDR# by its name:"
for format in "$SDRPP" "$PERSEUS" "$SDRSHARP"; do
    echo "    $(title_of "$format")"
done

# 3.
open_settings
quit_kavlor
settings_lines >"$WORK/step3"
cmp -s "$WORK/step1" "$WORK/step3" || fail "Settings closed without edits changed the file: $(diff "$WORK/step1" "$WORK/step3")"
echo "ok: Settings opened and closed without edits leaves the file as it was"

# 4.
start_kavlor
open_settings
set_sdrpp_offset 0
set_format Auto
# The kill is what this step checks (no quit writes the file), so the exit
# status is lost here; the output is still looked at.
kill -KILL "$KAVLOR_PID"
reap_kavlor
settings_lines >"$WORK/step4"
cmp -s "$WORK/step1" "$WORK/step4" || fail "after a kill the file differs from step 1: $(diff "$WORK/step1" "$WORK/step4")"
echo "ok: a killed program leaves the whole file of the last quit"

# 5.
start_kavlor
open_settings
set_sdrpp_offset 0
set_format Auto
quit_kavlor
settings_lines >"$WORK/step5"
grep -qx "dataOffset11=0" "$WORK/step5" && grep -qx "forcedFormat=0" "$WORK/step5" ||
    fail "the reset values were not kept: $(cat "$WORK/step5")"
start_kavlor
walk_list $LIST_TOP
while read -r title; do
    case "$title" in
    *.ddc*) ;;  # WinRadio: no header fields, so no length
    *" - 0 seconds - "*) fail "no length in the title '$title' after the reset" ;;
    esac
done <"$WORK/titles"
quit_kavlor
echo "ok: after the reset every recording shows its summary again"

# 6.
# The File menu's second item opened by the Right key: the submenu. The keys
# go to the menu once it shows (one more window of the program).
open_demod_submenu() {
    menus_before=$(kavlor_windows)
    open_menu "$WID" alt+f
    xdotool key Down Right
}
close_menus() {
    xdotool key Escape Escape Escape
    wait_until 30 no_more_kavlor_windows_than "$menus_before" || fail "Escape did not close the menus"
}
# A menu of one item's height is up: the submenu holding the one folder.
one_item_menu_shown() {
    for id in $(xdotool search --onlyvisible --pid "$KAVLOR_PID" 2>/dev/null); do
        size=$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
        width=$(echo "$size" | sed 's/.*WIDTH=\([0-9]*\).*/\1/')
        height=$(echo "$size" | sed 's/.*HEIGHT=\([0-9]*\).*/\1/')
        [ "$width" -ge 100 ] && [ "$height" -ge 15 ] && [ "$height" -le 40 ] && return 0
    done
    return 1
}
folder_dialog_shown() {
    xdotool search --onlyvisible --name '^Find Directory$' >/dev/null 2>&1
}
folder_dialog_gone() {
    ! folder_dialog_shown
}
# A contextual click at X, Y of the Settings window, and the menu's Nth item
# chosen by the arrow keys; the menu has closed when it returns (the item may
# open a window in its place).
context_choose() {
    open_popup "$SETTINGS" "$1" "$2" 3
    xdotool key --repeat "$3" Down
    xdotool key Return
    wait_popup_closed
}
# type_in_folder_dialog FOLDER: the folder dialog "Set Path" opens, FOLDER
# typed into its name field.
type_in_folder_dialog() {
    wait_until 30 folder_dialog_shown || fail "Set Path opened no folder dialog"
    type_in_dialog "$(xdotool search --onlyvisible --name '^Find Directory$' | head -n 1)" "$1" folder_dialog_gone
}
# "Add  Entry" below the rows, then "Set Path" on the first row, answered by
# typing FOLDER in the folder dialog.
add_demod_folder() {
    click_in_settings 40 30
    xdotool key Right Right
    context_choose 200 300 1
    context_choose 200 68 2
    type_in_folder_dialog "$1"
}
DEMODS="$WORK/demods"
mkdir -p "$DEMODS"
start_kavlor
stored | grep -q '^demodDirectories=0$' || fail "the preferences already hold a demod folder"
open_demod_submenu
close_menus
open_settings
add_demod_folder "$DEMODS"
open_demod_submenu
wait_until 30 one_item_menu_shown || fail "the submenu does not show the folder just added"
close_menus
quit_kavlor
stored | grep -qx "demodDirectory0=$DEMODS" || fail "the added folder was not stored: $(settings_lines)"
echo "ok: a demod folder added to an empty list shows in the submenu at once, after it was opened empty"

# 7. Places in the Settings window (it has no menu bar): the General page's
# fields and check boxes, the Data Offsets page's fields (data offset i in
# OFFSET_PLACES' place i), the directory list's rows (16 pixels apart from
# y 68; step 6 left one).
OFFSET_PLACES="242,78 242,110 242,144 242,178 242,212 242,246 242,279 242,311 242,343 242,375 242,407 581,78 581,111"
type_in_settings() {
    click_in_settings "$1" "$2"
    xdotool key ctrl+a
    xdotool type -- "$3"
}
# turn_to_page X: a click on the tab whose caption lies at X ("Data Offsets"
# 122, "Demod Directories" 218). A click on a tab leaves the keyboard in the
# field that had it, so the arrow keys would not turn the page.
turn_to_page() {
    click_in_settings "$1" 33
}
# set_path ROW_Y FOLDER: "Set Path" on the directory list's row at ROW_Y,
# FOLDER typed into the folder dialog's name field.
set_path() {
    context_choose 300 "$1" 2
    type_in_folder_dialog "$2"
}
FIRST_PATH="$WORK/demod-a"
SECOND_PATH="$WORK/demod-b"
mkdir -p "$FIRST_PATH" "$SECOND_PATH"
start_kavlor
open_settings
type_in_settings 182 100 650
type_in_settings 151 196 80
type_in_settings 151 229 2
click_in_settings 50 68
click_in_settings 50 164
turn_to_page 122
index=0
for place in $OFFSET_PLACES; do
    type_in_settings "${place%,*}" "${place#*,}" $((100 + index))
    index=$((index + 1))
done
turn_to_page 218
context_choose 300 200 1
context_choose 300 200 1
set_path 84 "$FIRST_PATH"
set_path 100 "$SECOND_PATH"
context_choose 300 84 3
quit_kavlor
stored >"$WORK/step7"
for expected in cwToneHz=650 bandwidthPercent=80 updateWhileLoading=1 fileStartTimeInList=1 demodDirectories=2 \
    "demodDirectory0=$DEMODS" "demodDirectory1=$SECOND_PATH" \
    $(awk 'BEGIN { for (i = 0; i <= 12; i++) print "dataOffset" i "=" 100 + i }'); do
    grep -qx "$expected" "$WORK/step7" || fail "the file lacks $expected: $(cat "$WORK/step7")"
done
echo "ok: every typed field, both check boxes and the directory list's Add, Set Path and Delete reached the file"

# 8. The submenu opens on its first entry; Down goes to the second.
start_kavlor
open_demod_submenu
wait_until 30 more_kavlor_windows_than $((menus_before + 1)) || fail "Right did not open Select Demod File Directory"
xdotool key Down Return
wait_until 30 no_more_kavlor_windows_than "$menus_before" || fail "choosing the submenu's entry did not close the menus"
quit_kavlor
stored | grep -qx "demodFolder=$SECOND_PATH" ||
    fail "choosing $SECOND_PATH under Select Demod File Directory did not make it the demod folder: $(stored | grep demod)"
echo "ok: the next start offers both under File > Select Demod File Directory; choosing the second sets the demod folder"
