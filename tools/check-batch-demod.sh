#!/bin/sh
# Batch demodulation in the whole program on a virtual X display (Xvfb, the
# xcb platform, the null sound output), driven from outside with xdotool:
#   1. Two 5-second recordings (Perseus, 125 kS/s, centre 7100 kHz) with plain
#      carriers at 7111.0 and 7111.2 kHz, starting 100 s apart, and a third
#      of 8000 s (sparse) in the recording folder; a preferences file names it
#      and a demod folder.
#   2. "Demodulate Multiple Files..." (Edit menu) opens the window; "Load
#      Demod Multiple Files Setup..." (File menu) loads a setup file of two
#      entries, 7110 to 7113 USB and 7109 to 7112.5 LSB; the two short
#      recordings are selected and "Start All" runs the four jobs.
#   3. The demod folder then holds four WAVs named after stamp, mode and the
#      recording's start ("7110.0 USB 14-Nov-2023 22.13.20.wav", ...), no
#      ".tmp": each 5 s of 48 kHz mono 16-bit holding its carrier's tone
#      (1000 and 1200 Hz in USB, 1500 and 1300 Hz in LSB, ± 5 Hz) at SNR
#      >= 30 dB.
#   4. The long recording alone selected and "Start All": while its first job
#      writes, "Abort" stops it and leaves no file of it behind (neither the
#      ".tmp" nor libsolkat's hidden one).
#   5. A quit ends with status 0.
#   sh tools/check-batch-demod.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-wavtone
require_programs xdotool
start_virtual_display
# Output names carry the recordings' start as the program shows it.
export TZ=UTC

# Design sizes and places: the main window's content and the batch window's
# (below their menu bars).
MAIN_HEIGHT=902
BATCH_HEIGHT=900

RECORDINGS="$WORK/recordings"
DEMODS="$WORK/demods"
RUN="$WORK/run"
mkdir -p "$RECORDINGS" "$DEMODS" "$RUN"
recording() {
    "$BUILD/bin/kavlor-testgen" --format perseus --rate 125000 --freq 7100000 --mod none --amplitude 0.05 \
        --noise 0.001 "$@" >/dev/null
}
recording --start 1700000000 --seconds 5 --offset 11000 --out "$RECORDINGS"
recording --start 1700000100 --seconds 5 --offset 11200 --out "$RECORDINGS"
recording --start 1700000200 --seconds 1 --sparse 4000000000 --offset 11000 --out "$RECORDINGS"
"$BUILD/bin/kavlor-prefs" --write --recording-folder "$RECORDINGS" --demod-folder "$DEMODS" >/dev/null
printf '7110\t7113\tUSB\t0\n7109\t7112.5\tLSB\t0\n' >"$WORK/setup.txt"

WID=""
BATCH=""
main_window_shown() {
    WID=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n 1)
    [ -n "$WID" ]
}
batch_shown() {
    BATCH=$(xdotool search --onlyvisible --name '^Demodulate Multiple Files$' 2>/dev/null | head -n 1)
    [ -n "$BATCH" ]
}
open_dialog_shown() {
    xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1
}
open_dialog_gone() {
    ! open_dialog_shown
}
# A click in the batch window at design place X, Y.
batch_click() {
    xdotool mousemove --window "$BATCH" "$1" $((BATCH_BAR + $2)) click 1
}

# 1.
(cd "$RUN" && exec "$BUILD/bin/kavlor") >"$WORK/out.txt" 2>&1 &
KAVLOR_PID=$!
wait_until 60 main_window_shown || fail "no main window appeared"
eval "$(xdotool getwindowgeometry --shell "$WID")"
MAIN_BAR=$((HEIGHT - MAIN_HEIGHT))

# 2. "Demodulate Multiple Files..." is the Edit menu's last item. The click
# on the list's empty part gives the main window the keyboard first.
for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$WID" 100 $((MAIN_BAR + 800)) click 1
    xdotool key alt+e
    sleep 0.3
    xdotool key Up Return
    wait_until 10 batch_shown && break
    xdotool key Escape Escape
done
batch_shown || fail "Demodulate Multiple Files... did not open the window"
eval "$(xdotool getwindowgeometry --shell "$BATCH")"
BATCH_BAR=$((HEIGHT - BATCH_HEIGHT))
echo "ok: Demodulate Multiple Files... opened its window"

# "Load Demod Multiple Files Setup..." is the fourth item from the File
# menu's end; the open dialog takes the path typed into its name field.
for _ in 1 2 3 4 5; do
    batch_click 1000 800
    xdotool key alt+f
    sleep 0.3
    xdotool key Up Up Up Up Return
    wait_until 10 open_dialog_shown && break
    xdotool key Escape Escape
done
open_dialog_shown || fail "Load Demod Multiple Files Setup... showed no open dialog"
sleep 0.5
xdotool type "$WORK/setup.txt"
xdotool key Return
wait_until 20 open_dialog_gone || fail "the open dialog stayed"

# The two short recordings: the first row, then Shift+Down.
batch_click 100 28
xdotool key shift+Down
sleep 0.5
batch_click 815 488
echo "ok: the setup file loaded, both recordings selected, Start All pressed"

# 3.
A="14-Nov-2023 22.13.20"
B="14-Nov-2023 22.15.00"
EXPECTED="7110.0 USB $A.wav|1000
7110.0 USB $B.wav|1200
7112.5 LSB $A.wav|1500
7112.5 LSB $B.wav|1300"
all_written() {
    [ "$(ls "$DEMODS" | grep -c '\.wav$')" -ge 4 ] && [ "$(ls "$DEMODS" | grep -c '\.tmp$')" -eq 0 ]
}
wait_until 180 all_written || fail "after Start All the demod folder holds: $(ls "$DEMODS")"
# The run's last job may still be polled; a moment lets it settle.
sleep 3
[ "$(ls -A "$DEMODS" | wc -l)" -eq 4 ] || fail "the demod folder holds more than the four WAVs: $(ls -A "$DEMODS")"
echo "ok: Start All wrote four WAVs and no .tmp:"
echo "$EXPECTED" | while IFS='|' read -r name hz; do
    file="$DEMODS/$name"
    [ -f "$file" ] || fail "no '$name' among: $(ls "$DEMODS")"
    "$BUILD/bin/kavlor-wavtone" --trim 0.2 "$file" >"$WORK/tone" || fail "kavlor-wavtone could not measure '$name'"
    eval "$(cat "$WORK/tone")"
    awk -v s="$seconds" 'BEGIN { exit !(s >= 4.95 && s <= 5.05) }' || fail "'$name' lasts $seconds s, want 5"
    [ "$rate" -eq 48000 ] && [ "$channels" -eq 1 ] && [ "$pcm16" -eq 1 ] ||
        fail "'$name' is $rate Hz, $channels channels, pcm16=$pcm16; want 48000 Hz mono 16-bit"
    awk -v f="$tone_hz" -v want="$hz" 'BEGIN { exit !(f >= want - 5 && f <= want + 5) }' ||
        fail "'$name': tone at $tone_hz Hz, want $hz"
    awk -v s="$snr_db" 'BEGIN { exit !(s >= 30) }' || fail "'$name': SNR $snr_db dB, want at least 30"
    echo "    $name: $seconds s, tone $tone_hz Hz at $tone_dbfs dBFS, SNR $snr_db dB"
done

# 4. The long recording is the third row (its start is the latest).
batch_click 100 28
xdotool key Down Down
sleep 0.5
batch_click 815 488
LONG="7110.0 USB 14-Nov-2023 22.16.40.wav"
# The job writes its ".tmp" through a hidden file of libsolkat's beside it.
job_running() {
    [ "$(ls -A "$DEMODS" | wc -l)" -gt 4 ]
}
wait_until 60 job_running || fail "Start All began no job on the long recording: $(ls -A "$DEMODS")"
batch_click 916 488
job_gone() {
    ! job_running
}
wait_until 10 job_gone || fail "Abort left: $(ls -A "$DEMODS")"
sleep 3
job_gone || fail "after Abort the demod folder holds: $(ls -A "$DEMODS")"
echo "ok: Abort during the long job left neither a .tmp nor '$LONG'"

# 5.
STATUS=0
stop_kavlor || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "kavlor ended with status $STATUS after the quit request"
echo "ok: the quit ended with status 0"
