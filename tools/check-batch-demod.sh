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

write_demod_preferences "$BUILD"
recording() {
    "$BUILD/bin/kavlor-testgen" --format perseus --rate 125000 --freq 7100000 --mod none --amplitude 0.05 \
        --noise 0.001 "$@" >/dev/null
}
recording --start 1700000000 --seconds 5 --offset 11000 --out "$RECORDINGS"
recording --start 1700000100 --seconds 5 --offset 11200 --out "$RECORDINGS"
recording --start 1700000200 --seconds 1 --sparse 4000000000 --offset 11000 --out "$RECORDINGS"
printf '7110\t7113\tUSB\t0\n7109\t7112.5\tLSB\t0\n' >"$WORK/setup.txt"

# 1., 2.
start_kavlor_untitled "$BUILD"
open_batch_window
echo "ok: Demodulate Multiple Files... opened its window"
load_batch_setup "$WORK/setup.txt"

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
quit_kavlor_cleanly
echo "ok: the quit ended with status 0"
