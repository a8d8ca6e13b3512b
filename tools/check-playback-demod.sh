#!/bin/sh
# Playback and demodulation to file in the whole program on a virtual X
# display (Xvfb, the xcb platform, the null sound output), driven from outside
# with xdotool like a user:
#   1. A folder with a 60-second recording (Perseus, 125 kS/s, centre
#      7100 kHz, a plain carrier at 7111.0 kHz) and a second one after it, and
#      a preferences file of first-start values naming no folder. File >
#      "Set Recording Directory..." and "Set Demod File Directory..." are
#      given the recording folder and a demod folder in their folder
#      dialogs; the first recording is chosen and its waterfall loads.
#   2. AGC off; time 2 to 5 s, 7110 to 7113 kHz, USB, "Demod": the progress window goes
#      and "Demod.wav" in the demod folder is 3 s of 48 kHz mono 16-bit with a
#      1000 Hz tone (carrier 1 kHz above the low edge) at SNR >= 30 dB.
#   3. CWU on 7110.5 to 7111.5 kHz (the carrier in the middle), "Demod": the
#      tone comes at the CW tone of a first run, 800 Hz, within 1 dB of USB's.
#   4. USB again, "Timestamped": a file named "7110.0 USB <day>-<Mon>-<year>
#      <hh.mm.ss>.wav" with the same tone.
#   5. The same recording at 250 kS/s renamed over the loaded one: "Demod"
#      shows a message box and writes nothing (Demod.wav stays byte for
#      byte). The step the message names, the other recording in the list
#      and this one again (by the Down and Up keys), loads it as it is now,
#      and "Demod" writes the 1000 Hz tone again.
#   6. 2.5 typed into the PBT field moves the passband off the carrier: the
#      next Demod holds no 1000 Hz tone within 40 dB of USB's; a click left
#      of the "Manual:" slider's thumb (20 to 0 dB of gain, the AGC off)
#      gives the tone 20 dB (± 1) lower than USB's. A right click on
#      "Demod" and on "Timestamped" adds the span to Demod.wav and to the
#      name stamped in step 4, each then 6 s long.
#   7. "Play" on 2 to 50 s (long enough that a busy machine still sees it
#      running): the clock's area changes while it plays. "Pause" stops the
#      clock and the white played part of the marked box; each seek button
#      moves that part by its step ("-60" and "-5m" back to the recording's
#      start) up to second 40; "Pause" again and the clock runs, and Play
#      comes back up when the span has played (pictures of the window by
#      kavlor-xgrab; without it the check ends as skipped after step 6).
#   8. With "Loop" down a 3-second span keeps Play down for 8 s; Loop up and
#      Play comes up. "+60" and "+5m" while 2 to 50 s plays: Play comes up
#      at once (the recording's end).
#   9. "Play" refused with Loop down (2 to 70 s on the 60-second recording):
#      exactly one message box; while it is open and after it is closed the
#      recording is not read (a playback run reads its 1 MB/s; counted in
#      /proc's rchar of the program). Play is up: a click on it with Loop up
#      and 2 to 50 s plays, and a second click stops.
#   10. The AGC panel's triangle hides and shows the panel; "Use Hang", the
#       Decay, Threshold and Slope sliders, the volume slider and "Play Next
#       File" clicked, each until the window shows it taken (the box checked,
#       the slider's value or thumb moved); a quit ends with status 0 and the
#       preferences file then holds the two folders, USB, PBT 0 and the
#       clicked values.
#   sh tools/check-playback-demod.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-wavtone
require_programs xdotool xprop xwininfo
start_virtual_display

RECORDINGS="$WORK/recordings"
DEMODS="$WORK/demods"
RUN="$WORK/run"
mkdir -p "$RECORDINGS" "$DEMODS" "$RUN"
(cd "$RUN" && "$BUILD/bin/kavlor-prefs" --write) >/dev/null
# carrier RATE [--name NAME]: the 60-second recording at RATE into $RECORDINGS.
carrier() {
    rate=$1
    shift
    "$BUILD/bin/kavlor-testgen" --format perseus --rate "$rate" --freq 7100000 --start 1700000000 --seconds 60 \
        --offset 11000 --mod none --amplitude 0.05 --noise 0.001 "$@" --out "$RECORDINGS" >/dev/null
}
carrier 125000
LOADED=$(ls "$RECORDINGS")
"$BUILD/bin/kavlor-testgen" --format perseus --rate 125000 --freq 7200000 --start 1700001000 --seconds 3 \
    --name zz-other.wav --out "$RECORDINGS" >/dev/null

# wavtone's "name=value" lines as shell variables.
measure() {
    [ -f "$1" ] || fail "no file $1: $(ls "$DEMODS")"
    "$BUILD/bin/kavlor-wavtone" --trim 0.2 "$1" >"$WORK/tone" || fail "kavlor-wavtone could not measure $1"
    eval "$(cat "$WORK/tone")"
}
# check_tone FILE HZ: 3 s (1 %) of 48 kHz mono 16-bit, the tone at HZ ± 2 Hz,
# SNR at least 30 dB.
check_tone() {
    measure "$1"
    awk -v s="$seconds" 'BEGIN { exit !(s >= 2.97 && s <= 3.03) }' || fail "$1 lasts $seconds s, want 3"
    [ "$rate" -eq 48000 ] && [ "$channels" -eq 1 ] && [ "$pcm16" -eq 1 ] ||
        fail "$1 is $rate Hz, $channels channels, pcm16=$pcm16; want 48000 Hz mono 16-bit"
    awk -v f="$tone_hz" -v want="$2" 'BEGIN { exit !(f >= want - 2 && f <= want + 2) }' ||
        fail "$1: tone at $tone_hz Hz, want $2"
    awk -v s="$snr_db" 'BEGIN { exit !(s >= 30) }' || fail "$1: SNR $snr_db dB, want at least 30 (tone $tone_hz Hz at $tone_dbfs dBFS)"
    echo "    $(basename "$1"): $seconds s, tone $tone_hz Hz at $tone_dbfs dBFS, SNR $snr_db dB"
}

# press_until X CHECK...: a click on the transport button whose middle is at
# X until CHECK holds. On a loaded display a click can land while the mode
# pop-up is still closing, which takes it; a second click then comes while
# the progress window is in front, or after the output has ended.
press_until() {
    x=$1
    shift
    for _ in 1 2 3; do
        click_at "$x" 21
        wait_until 20 "$@" && return 0
    done
    return 1
}
output_or_progress() {
    [ -f "$1" ] || progress_shown
}

# press_demod LEFT WIDTH FILE: the button at design place LEFT, then the
# progress window's end; FILE is what it must leave.
press_demod() {
    rm -f "$3"
    press_until $(($1 + $2 / 2)) output_or_progress "$3" || fail "the button at $1 started no output"
    wait_until 60 test -f "$3" || fail "no $(basename "$3") after the button at $1"
    wait_until 60 progress_gone || fail "the progress window stayed after $(basename "$3") was written"
}

# choose_folder ITEM FOLDER: the File menu's item ITEM places down from its
# first ("Set Demod File Directory..."; the submenu below it is one place),
# then FOLDER typed into the folder dialog's name field.
folder_dialog_shown() {
    xdotool search --onlyvisible --name '^Find Directory$' >/dev/null 2>&1
}
folder_dialog_gone() {
    ! folder_dialog_shown
}
choose_folder() {
    for _ in 1 2 3 4 5; do
        open_menu "$WID" alt+f
        [ "$1" -eq 0 ] || xdotool key --repeat "$1" Down
        xdotool key Return
        wait_until 30 menus_gone || fail "the File menu stayed open"
        wait_until 30 folder_dialog_shown && break
    done
    folder_dialog_shown || fail "the File menu's item $1 showed no folder dialog"
    type_in_dialog "$(xdotool search --onlyvisible --name '^Find Directory$' | head -n 1)" "$2" folder_dialog_gone
}

# 1.
start_kavlor_untitled "$BUILD"
choose_folder 2 "$RECORDINGS"
choose_folder 0 "$DEMODS"
choose_first_recording
echo "ok: the recording folder and demod folder were chosen from the File menu; the recording loaded: $TITLE"


# 2. With the AGC off ("AGC On", 20,321), so levels compare.
click_at 30 331
set_span 2 5 7110 7113 USB
press_demod 1120 60 "$DEMODS/Demod.wav"
echo "ok: Demod in USB wrote Demod.wav:"
check_tone "$DEMODS/Demod.wav" 1000
USB_DBFS=$tone_dbfs

# 3.
set_span 2 5 7110.5 7111.5 CWU
press_demod 1120 60 "$DEMODS/Demod.wav"
echo "ok: Demod in CWU wrote Demod.wav:"
check_tone "$DEMODS/Demod.wav" 800
awk -v a="$tone_dbfs" -v b="$USB_DBFS" 'BEGIN { exit !(a - b <= 1 && b - a <= 1) }' ||
    fail "CWU's tone at $tone_dbfs dBFS, USB's at $USB_DBFS dBFS: more than 1 dB apart"
echo "    level against USB: $(awk -v a="$tone_dbfs" -v b="$USB_DBFS" 'BEGIN { printf "%+.2f dB", a - b }')"

# 4.
set_span 2 5 7110 7113 USB
rm -f "$DEMODS"/7110.0*
stamped() {
    STAMPED=$(ls "$DEMODS" | grep -E '^7110\.0 USB [0-9]{2}-Nov-2023 [0-9]{2}\.[0-9]{2}\.[0-9]{2}\.wav$' | head -n 1)
    [ -n "$STAMPED" ]
}
stamped_or_progress() {
    stamped || progress_shown
}
press_until $((1011 + 97 / 2)) stamped_or_progress || fail "Timestamped started no output: $(ls "$DEMODS")"
wait_until 60 stamped || fail "Timestamped wrote no stamped file: $(ls "$DEMODS")"
wait_until 60 progress_gone || fail "the progress window stayed after $STAMPED was written"
echo "ok: Timestamped wrote '$STAMPED':"
check_tone "$DEMODS/$STAMPED" 1000

# 5. Written beside it, then renamed over it, as a file manager does.
carrier 250000 --name new.wav
mv "$RECORDINGS/new.wav" "$RECORDINGS/$LOADED"
cp "$DEMODS/Demod.wav" "$WORK/old-demod.wav"
set_span 2 5 7110 7113 USB
for _ in 1 2 3; do
    click_at 1150 21
    wait_until 20 message_shown && break
done
message_shown || fail "Demod of the recording replaced under its name showed no message"
cmp -s "$DEMODS/Demod.wav" "$WORK/old-demod.wav" || fail "Demod.wav changed although Demod was refused"
if progress_shown; then fail "the refused Demod showed its progress window"; fi
dismiss_message || fail "the message could not be dismissed"
echo "ok: Demod of the recording replaced under its name shows a message and writes nothing"
# A click on the row already chosen loads nothing but gives the list the keyboard.
click_at 100 493
xdotool key Down
wait_until 60 load_completed_other_than "$TITLE" || fail "Down loaded no other recording (title '$TITLE')"
xdotool key Up
wait_until 60 load_completed_other_than "$TITLE" || fail "Up loaded the recording no more (title '$TITLE')"
case "$TITLE" in "$LOADED - "*) ;; *) fail "Up loaded '$TITLE', not $LOADED" ;; esac
echo "ok: the other recording and this one again load it as it is now: '$TITLE'"
press_demod 1120 60 "$DEMODS/Demod.wav"
echo "ok: Demod wrote Demod.wav of the recording as it is now:"
check_tone "$DEMODS/Demod.wav" 1000

# 6. The PBT field (189,205) and the manual gain slider (SliderAgcManual,
# 100,450 200x23; 0 to 100 dB, its thumb near 20 % of the way, a page 20).
set_field 189 205 2.5
press_demod 1120 60 "$DEMODS/Demod.wav"
measure "$DEMODS/Demod.wav"
awk -v a="$tone_dbfs" -v b="$USB_DBFS" 'BEGIN { exit !(a <= b - 40) }' ||
    fail "with PBT 2.5 the strongest tone is $tone_hz Hz at $tone_dbfs dBFS, USB's at $USB_DBFS dBFS: less than 40 dB apart"
echo "ok: PBT 2.5 takes the carrier out of the passband (strongest tone $tone_hz Hz at $tone_dbfs dBFS)"
set_field 189 205 0
click_at 105 461
press_demod 1120 60 "$DEMODS/Demod.wav"
echo "ok: Demod after a click left of the manual gain slider's thumb:"
check_tone "$DEMODS/Demod.wav" 1000
awk -v a="$tone_dbfs" -v b="$USB_DBFS" 'BEGIN { d = b - a - 20; exit !(d <= 1 && d >= -1) }' ||
    fail "with the manual gain at 0 dB the tone is at $tone_dbfs dBFS, USB's at $USB_DBFS dBFS: not 20 dB lower"
click_at 295 461
# A right click on "Demod" and on "Timestamped" keeps the file there and adds
# the span's 3 s to it; "Timestamped" takes the name it stamped last.
lasts_6_seconds() {
    "$BUILD/bin/kavlor-wavtone" "$1" 2>/dev/null | grep -q '^seconds=6\.0'
}
for button in "1150 Demod.wav" "1059 $STAMPED"; do
    x=${button%% *}
    file=${button#* }
    click_in "$WID" "$x" $((BAR + 21)) 3
    wait_until 60 lasts_6_seconds "$DEMODS/$file" || fail "a right click on the button at $x did not add 3 s to $file"
    wait_until 60 progress_gone || fail "the progress window stayed after $file grew"
done
[ "$(ls "$DEMODS" | grep -c ' USB ')" -eq 1 ] || fail "a right click on Timestamped stamped a new name: $(ls "$DEMODS")"
echo "ok: a right click on Demod and on Timestamped adds the span to Demod.wav and to '$STAMPED' (6 s each)"

# 7. The clock (LabelPlaybackTime, 20,111 319x20) and Play (617,10 50x22),
# compared between pictures of the window (kavlor-xgrab).
if [ ! -x "$BUILD/bin/kavlor-xgrab" ]; then
    echo "SKIP: no $BUILD/bin/kavlor-xgrab, so playback is not looked at"
    stop_kavlor || true
    exit $SKIPPED
fi
# shoot NAME: a picture of the window in $WORK/NAME.png.
shoot() {
    "$BUILD/bin/kavlor-xgrab" grab "$WID" "$WORK/$1.png" >/dev/null
}
# differs NAME X Y W H: a new picture differs from NAME's there.
differs() {
    shoot now
    ! "$BUILD/bin/kavlor-xgrab" same "$WORK/$1.png" "$WORK/now.png" "$2" $((BAR + $3)) "$4" "$5" >/dev/null
}
# play_up_as_in NAME: Play looks as in NAME, a picture taken with Play up
# and the keyboard elsewhere (a clicked button shows that it has the
# keyboard, so a click elsewhere changes Play's look too).
play_up_as_in() {
    ! differs "$1" 617 10 50 22
}
set_span 2 50 7110 7113 USB
shoot before
press_until 642 differs before 20 111 319 20 || fail "the clock did not change after Play"
# The pointer leaves Play, so from now on its look changes only with its state.
at 700 600
shoot playing
wait_until 30 differs playing 20 111 319 20 || fail "the clock stopped while playing"
echo "ok: Play started and the clock runs"
# Played rows: while Play is down the marked box is white from its start
# second down to the playback second, one picture row a second (the 60
# rows at the canvas's bottom). PLAYED counts the rows white across the
# box's inner columns 811 to 816 (the replaced recording's 200 kHz over the
# canvas's 736 columns from x 404 put 7110 to 7113 kHz at 808 to 819): the
# box's two outline rows at each end,
# the white part over the upper ones, so a playback second S past 3 gives S
# (the part from row 2 to row S - 1 and the two bottom outline rows) and
# one up to 3 gives 4.
PLAYED=""
played_rows_are() {
    shoot rows
    PLAYED=$("$BUILD/bin/kavlor-xgrab" rows "$WORK/rows.png" 811 $((BAR + 837 - 60)) 6 60 |
        awk '$3 == 6 { n++ } END { print n + 0 }')
    [ "$PLAYED" -eq "$1" ]
}
seek_to() {
    click_at "$1" 21
    wait_until 60 played_rows_are "$3" || fail "paused, $2 left $PLAYED played rows, want $3"
}
# Paused once the clock has stood still for over a second (it shows whole
# seconds); then it must stay so for 2 s more.
clock_still() {
    shoot still
    sleep 1.2
    ! differs still 20 111 319 20
}
click_at 704 21
at 700 600
wait_until 60 clock_still || fail "the clock ran on after Pause"
shoot paused
sleep 2
differs paused 20 111 319 20 && fail "the clock ran on while paused"
seek_to 481 "-60" 4
seek_to 761 "+10" 10
seek_to 813 "+30" 40
seek_to 585 "-10" 30
seek_to 533 "-30" 4
seek_to 761 "+10" 10
seek_to 429 "-5m" 4
seek_to 813 "+30" 30
seek_to 761 "+10" 40
echo "ok: Pause stops the clock; -60, +10, +30, -10, -30 and -5m move the played part of the box by their steps"
click_at 704 21
at 700 600
wait_until 60 differs paused 20 111 319 20 || fail "the clock did not run again after the second Pause"
echo "ok: Pause again and the clock runs"
wait_until 120 play_up_as_in before || fail "Play did not come back up after the span's last 10 seconds"
echo "ok: Play came back up when the span had played"

# 8. Loop (949,10 50x22); "+60" (845,10) and "+5m" (897,10).
# play_span START END: Play on the span, until the clock runs. BEFORE is
# then a picture with Play up and the keyboard in the mode pop-up, PLAYING
# one taken soon after the start, with the pointer over the waterfall: with
# Play up the clock's line would show the still place under the pointer.
play_span() {
    set_span "$1" "$2" 7110 7113 USB
    shoot before
    press_until 642 differs before 20 111 319 20 || fail "the clock did not change after Play on $1 to $2 s"
    at 700 600
    shoot playing
}
click_at 974 21
play_span 2 5
sleep 8
differs playing 617 10 50 22 && fail "Play came up within 8 s of a 3-second span with Loop down"
wait_until 30 differs playing 20 111 319 20 || fail "the clock stood still while the span looped"
click_at 974 21
at 700 600
wait_until 60 play_up_as_in before || fail "Play stayed down after Loop came up"
echo "ok: Loop down keeps a 3-second span playing for 8 s; Loop up and Play comes up"
for seek in "865 +60" "917 +5m"; do
    set -- $seek
    play_span 2 50
    click_at "$1" 21
    wait_until 60 play_up_as_in before || fail "Play stayed down after $2 while the span played"
done
echo "ok: +60 and +5m take playback to the recording's end and Play comes up"

# 9. Loop (949,10 50x22) down, a span past the recording's end, Play.
# windows_shown: the program's visible windows (the main window, and each
# message box open over it); read_so_far: bytes it has read.
windows_shown() {
    SHOWN=$(xdotool search --onlyvisible --pid "$KAVLOR_PID" 2>/dev/null | wc -l)
}
box_open() {
    windows_shown
    [ "$SHOWN" -eq 2 ]
}
no_box() {
    windows_shown
    [ "$SHOWN" -eq 1 ]
}
read_so_far() {
    awk '/^rchar:/ { print $2 }' "/proc/$KAVLOR_PID/io"
}
# GOT: bytes read in the next 3 s.
read_for_3s() {
    from=$(read_so_far)
    sleep 3
    GOT=$(($(read_so_far) - from))
}
# read_nothing_for WHAT: fails unless less than 300 kB are read in 3 s.
read_nothing_for() {
    read_for_3s
    [ "$GOT" -lt 300000 ] || fail "$GOT bytes read in 3 s $1: a playback run goes"
}
no_box || fail "$SHOWN windows before the refused Play"
click_at 974 21
set_span 2 70 7110 7113 USB
click_at 642 21
wait_until 20 box_open || fail "Play on 2 to 70 s of a 60-second recording showed no message ($SHOWN windows)"
read_nothing_for "while the refusal was open"
box_open || fail "$SHOWN windows while the refusal was open: one message, shown once"
BOX=$(xdotool search --onlyvisible --pid "$KAVLOR_PID" 2>/dev/null | grep -v "^$WID\$" | head -n 1)
xdotool windowfocus --sync "$BOX" key Return
wait_until 20 no_box || fail "the refusal stayed open after Return"
read_nothing_for "after the refusal was closed"
no_box || fail "$SHOWN windows after the refusal was closed: a second message came"
# Play is up: a click on 2 to 50 s plays (a click on a Play left down would stop).
click_at 974 21
set_span 2 50 7110 7113 USB
at 700 600
shoot before
click_at 642 21
wait_until 30 differs before 20 111 319 20 || fail "Play did not play after its refusal"
no_box || fail "$SHOWN windows after Play on 2 to 50 s"
# Reading 300 kB is the sign a run goes: waited for, as a loaded machine
# plays late (only the checks that nothing is read watch a fixed time).
from=$(read_so_far)
read_300k_since_from() {
    GOT=$(($(read_so_far) - from))
    [ "$GOT" -ge 300000 ]
}
wait_until 60 read_300k_since_from || fail "only $GOT bytes read in 60 s of playing: the count misses a run"
# Raised: once the clock stands still the click has been taken and the run
# stopped, however late a loaded machine took it; only then is nothing more
# to be read.
click_at 642 21
at 700 600
wait_until 60 clock_still || fail "the clock ran on after Play was raised"
read_nothing_for "after Play was raised"
echo "ok: a refused Play showed one message, started nothing and stayed up; the next Play played"

# 10. The triangle (20,299) hides the AGC panel (the switches and sliders,
# 20,321 to 372,473); a click right of a slider's thumb is a page up (20).
click_at 29 308
wait_until 60 differs paused 20 321 352 152 || fail "the triangle did not hide the AGC panel"
shoot closed
click_at 29 308
wait_until 60 differs closed 20 321 352 152 || fail "the triangle did not show the AGC panel again"
echo "ok: the AGC panel's triangle hides and shows the panel"
# The quit request is a signal, not ordered with the clicks sent before it:
# each click is waited for until the window shows it taken, so a program
# still busy with the clicks does not quit before it has read them.
# box_checked LEFT TOP: the check box at design place LEFT, TOP shows its
# mark (black pixels in its indicator, its first 14 columns), which no
# unchecked box, pressed or not, has.
box_checked() {
    shoot box
    black=$("$BUILD/bin/kavlor-xgrab" rows "$WORK/box.png" "$1" $((BAR + $2)) 14 20 | awk '{ n += $4 } END { print n + 0 }')
    [ "$black" -gt 0 ]
}
# check_box LEFT TOP: a click on the indicator of the unchecked box there,
# until it shows checked.
check_box() {
    box_checked "$1" "$2" && fail "the box at $1,$2 was checked before its click"
    click_at $(($1 + 10)) $(($2 + 10))
    wait_until 120 box_checked "$1" "$2" || fail "the box at $1,$2 was not shown checked after its click"
}
# click_changes X Y LEFT TOP WIDTH HEIGHT: a click at X, Y, until the window
# shows the rectangle changed (the slider's value beside it, or its thumb).
click_changes() {
    shoot unclicked
    click_at "$1" "$2"
    wait_until 120 differs unclicked "$3" "$4" "$5" "$6" || fail "the click at $1,$2 did not change $3,$4 ${5}x$6"
}
check_box 189 321
click_changes 295 356 312 345 60 20
click_changes 295 391 312 380 60 20
click_changes 295 426 312 415 60 20
click_changes 260 249 75 238 192 23
check_box 258 873
quit_kavlor_cleanly
echo "ok: the quit ended with status 0"
STORED=$(cd "$RUN" && "$BUILD/bin/kavlor-prefs" --show) || fail "no usable preferences file after the quit"
for expected in "recordingFolder=$RECORDINGS" "demodFolder=$DEMODS" modeIndex=4 pbtKHz=0 agcOn=0 agcHang=1 \
    agcDecay=120 agcThreshold=-80 agcSlope=70 agcManual=20 volumeSlider=520 playNextFile=1; do
    echo "$STORED" | grep -qx "$expected" || fail "the preferences written at the quit lack $expected:
$STORED"
done
echo "ok: the preferences hold both folders, USB, PBT 0 and the clicked AGC, volume and Play Next File values"
