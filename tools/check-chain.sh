#!/bin/sh
# A chain of recordings in the whole program on a virtual X display (Xvfb,
# the xcb platform), driven from outside with xdotool like a user:
#   1. generates a 9 s AM recording at 48 kHz and the same signal cut into
#      members of 3.5, 2.5 and 3 s, plus a fourth recording 5 s after the
#      third ends; the preferences name a folder holding only the uncut one;
#   2. opens "Chain Files..." from the File menu, presses "Select I/Q Files"
#      and picks the four in the file dialog (quoted names typed in its name
#      field, in shuffled order); the gap message shows and is dismissed;
#   3. presses "Waterfall": the window closes and the main window's load
#      completes with a title naming the first member and the chain's 9
#      seconds (so exactly the three joined members make the chain);
#   4. marks seconds 2 to 8 (both member boundaries inside) and the carrier's
#      range and presses Demod; then, once the modal progress window has come
#      and gone,
#   5. replaces the first member by another recording of the same size and
#      layout (its tone at 1.5 kHz) and presses Demod again: a message shows
#      and nothing is written (what it says is checked where the window is
#      driven from inside);
#   6. chooses the uncut recording in the list and demodulates the same
#      fields: it and the chain's Demod.wav of step 4 are equal byte for
#      byte.
#   sh tools/check-chain.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs
require_programs xdotool xprop xev xwininfo
start_virtual_display

# Design places in the windows' content: the main window's recording list,
# time and frequency fields and Demod button; the Chain Files window's
# buttons.
CONTENT_HEIGHT=902
LIST_TOP=485
SEC_START_X=62 SEC_START_Y=137 SEC_END_X=187 SEC_END_Y=136
KHZ_LOW_X=62 KHZ_HIGH_X=189 KHZ_Y=171
DEMOD_X=1120 DEMOD_Y=11
SELECT_X=84 WATERFALL_X=230 CHAIN_BUTTON_Y=302

# 1.
SIGNAL="--format elad --rate 48000 --freq 7100000 --offset 10000 --amplitude 0.4 --mod am --audio 1000 --depth 0.5"
CHAIN="$WORK/chain"
WHOLE="$WORK/whole"
RUN="$WORK/run"
mkdir -p "$CHAIN" "$WHOLE" "$RUN"
# shellcheck disable=SC2086 # SIGNAL is a list of options
"$BUILD/bin/kavlor-testgen" $SIGNAL --start 1700000000 --seconds 9 --cut 3.5,2.5,3 --name night.wav \
    --out "$CHAIN" >/dev/null
# shellcheck disable=SC2086
"$BUILD/bin/kavlor-testgen" $SIGNAL --start 1700000014 --seconds 2 --name later.wav --out "$CHAIN" >/dev/null
# shellcheck disable=SC2086
"$BUILD/bin/kavlor-testgen" $SIGNAL --start 1700000000 --seconds 9 --name whole.wav --out "$WHOLE" >/dev/null
(cd "$RUN" && "$BUILD/bin/kavlor-prefs" --write --recording-folder "$WHOLE") >/dev/null
(cd "$RUN" && exec "$BUILD/bin/kavlor") >"$WORK/out.txt" 2>&1 &
KAVLOR_PID=$!

WID="" CHAIN_WID="" DIALOG="" MESSAGE=""
chain_window_shown() {
    CHAIN_WID=$(xdotool search --onlyvisible --name '^Chain Recording Files$' 2>/dev/null | head -n 1)
    [ -n "$CHAIN_WID" ]
}
chain_window_gone() {
    ! chain_window_shown
}
file_dialog_shown() {
    DIALOG=$(xdotool search --onlyvisible --name '^Select I/Q recording files$' 2>/dev/null | head -n 1)
    [ -n "$DIALOG" ]
}
file_dialog_gone() {
    ! file_dialog_shown
}
wait_until 60 main_window_shown || fail "no main window appeared"
eval "$(xdotool getwindowgeometry --shell "$WID")"
BAR=$((HEIGHT - CONTENT_HEIGHT))
watch_windows

# 2. "Chain Files..." is the seventh item of the File menu, all seven
# enabled while the main window is in front. The keys that choose it are
# sent only once the menu shows (else they would go to a control); the focus
# is given to the window itself, not by a click on a control.
open_chain_window() {
    for _ in 1 2 3 4 5; do
        choose_in_menu "$WID" alt+f Down Down Down Down Down Down Return
        wait_until 30 chain_window_shown && return 0
    done
    fail "the Chain Files window did not open from the File menu"
}
open_chain_window
echo "ok: Chain Files... in the File menu opens the Chain Recording Files window"

for _ in 1 2 3 4 5; do
    click_in "$CHAIN_WID" $((SELECT_X + 50)) $((BAR + CHAIN_BUTTON_Y + 10))
    wait_until 30 file_dialog_shown && break
done
file_dialog_shown || fail "Select I/Q Files showed no file dialog"
# The dialog opens with its name field focused.
type_in_dialog "$DIALOG" "\"$CHAIN/night_2.wav\" \"$CHAIN/later.wav\" \"$CHAIN/night_3.wav\" \"$CHAIN/night_1.wav\"" \
    file_dialog_gone
wait_until 30 message_shown || fail "no message about the gap before later.wav"
dismiss_message || fail "the gap message could not be dismissed"
# A second message would come at once, the first one's Return being taken.
sleep 1
if message_shown; then fail "a second message followed the gap message"; fi
echo "ok: choosing four recordings in the file dialog shows the gap message once"

# 3.
for _ in 1 2 3 4 5; do
    chain_window_shown || break
    click_in "$CHAIN_WID" $((WATERFALL_X + 40)) $((BAR + CHAIN_BUTTON_Y + 10))
    wait_until 30 chain_window_gone && break
done
chain_window_gone || fail "Waterfall did not close the Chain Files window"
wait_until 60 load_completed_other_than "Untitled" || fail "the chain's waterfall did not load (title '$TITLE')"
CHAIN_TITLE=$TITLE
case "$CHAIN_TITLE" in
"night_1.wav - "*" - 9 seconds - Format: Elad") ;;
*) fail "the chain's title names not the first member and 9 seconds: '$CHAIN_TITLE'" ;;
esac
if message_shown; then fail "a message showed while the chain loaded"; fi
echo "ok: Waterfall loads the chain of the three joined members: '$CHAIN_TITLE'"

# 4. A field takes its new text from the end of the old one.
set_field() {
    click_in "$WID" $(($1 + 40)) $((BAR + $2 + 10))
    xdotool key End
    xdotool key --repeat 16 BackSpace
    xdotool type "$3"
}
demodulate_to() {
    set_field $SEC_START_X $SEC_START_Y 2
    set_field $SEC_END_X $SEC_END_Y 8
    set_field $KHZ_LOW_X $KHZ_Y 7106
    set_field $KHZ_HIGH_X $KHZ_Y 7114
    rm -f "$RUN/Demod.wav"
    windows_mark
    click_in "$WID" $((DEMOD_X + 30)) $((BAR + DEMOD_Y + 10))
    # The output is written under another name and renamed when complete.
    wait_until 120 test -s "$RUN/Demod.wav" || fail "Demod wrote no $RUN/Demod.wav ($2)"
    # The progress window holds the keyboard and mouse until it has gone; it
    # may show before the file is renamed or only after, and for less time
    # than one look takes, so its coming and going is read from the server.
    if ! wait_until 30 windows_came_and_went; then
        if message_shown; then fail "a message showed after demodulating $2"; fi
        fail "the progress window did not come and go when demodulating $2"
    fi
    if message_shown; then fail "a message showed after demodulating $2"; fi
    mv "$RUN/Demod.wav" "$1"
}
demodulate_to "$WORK/chain-demod.wav" "the chain"

# 5.
# shellcheck disable=SC2086
"$BUILD/bin/kavlor-testgen" $SIGNAL --audio 1500 --start 1700000000 --seconds 3.5 --name night_1.wav \
    --out "$WORK/other" >/dev/null
[ "$(wc -c <"$WORK/other/night_1.wav")" = "$(wc -c <"$CHAIN/night_1.wav")" ] ||
    fail "the other recording is not the size of the member it replaces"
cmp -s "$WORK/other/night_1.wav" "$CHAIN/night_1.wav" && fail "the other recording is the member itself"
mv "$WORK/other/night_1.wav" "$CHAIN/night_1.wav"
RUN_FILES=$(ls -A "$RUN")
click_in "$WID" $((DEMOD_X + 30)) $((BAR + DEMOD_Y + 10))
wait_until 30 message_shown || fail "Demod of a span holding a replaced member showed no message"
dismiss_message || fail "the message about the replaced member could not be dismissed"
[ "$(ls -A "$RUN")" = "$RUN_FILES" ] || fail "Demod left a file from a chain whose member was replaced: $(ls -A "$RUN")"
echo "ok: Demod of a span holding a replaced member shows a message and writes nothing"

# 6.
click_in "$WID" 100 $((BAR + LIST_TOP + 8))
wait_until 60 load_completed_other_than "$CHAIN_TITLE" || fail "choosing whole.wav loaded nothing (title '$TITLE')"
case "$TITLE" in "whole.wav - "*" - 9 seconds - "*) ;; *) fail "unexpected title '$TITLE' for whole.wav" ;; esac
echo "ok: choosing the uncut recording loads it: '$TITLE'"
demodulate_to "$WORK/whole-demod.wav" "whole.wav"
[ "$(wc -c <"$WORK/chain-demod.wav")" -gt 100000 ] || fail "the chain's Demod.wav holds less than 6 s of audio"
cmp -s "$WORK/chain-demod.wav" "$WORK/whole-demod.wav" ||
    fail "seconds 2 to 8 of the chain demodulate otherwise than those of the uncut recording"
echo "ok: seconds 2 to 8 of the chain demodulate to the same Demod.wav as the uncut recording"

quit_kavlor_cleanly
