#!/bin/sh
# Pictures of the "Demodulate Multiple Files" window in the real program on a
# virtual X display (Xvfb, the xcb platform): the recording tree, a setup
# file of two entries loaded through the File menu, two recordings selected,
# first while "Start All" runs (batch-running.png), then when the run has
# written its four WAVs (batch-done.png), in FOLDER.
#   sh tools/screenshot-batch.sh [FOLDER] [build-dir]
# (defaults: <build-dir>, build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${2:-build}")"
. tools/virtualdisplay.sh
screenshot_folder "$1" "$BUILD"
build_missing "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-xgrab
require_programs xdotool
start_virtual_display
export TZ=UTC

write_demod_preferences "$BUILD"
for start in 1700000000 1700003600 1700007200; do
    "$BUILD/bin/kavlor-testgen" --format perseus --rate 250000 --freq 7100000 --start $start --seconds 30 \
        --offset 11000 --mod am --audio 700 --amplitude 0.2 --noise 0.01 --out "$RECORDINGS" >/dev/null
done
printf '7108\t7114\tAM\t0\n7110\t7113\tUSB\t0\n' >"$WORK/setup.txt"

start_kavlor_untitled "$BUILD"
open_batch_window
load_batch_setup "$WORK/setup.txt"
batch_click 100 28
xdotool key shift+Down
sleep 0.5
batch_click 815 488
job_running() {
    [ -n "$(ls -A "$DEMODS")" ]
}
wait_until 30 job_running || fail "Start All began no job"
sleep 0.5
"$BUILD/bin/kavlor-xgrab" grab "$BATCH" "$OUT/batch-running.png" >/dev/null
echo "$OUT/batch-running.png"
all_written() {
    [ "$(ls "$DEMODS" | grep -c '\.wav$')" -eq 4 ] && [ "$(ls -A "$DEMODS" | wc -l)" -eq 4 ]
}
wait_until 120 all_written || fail "the run wrote: $(ls -A "$DEMODS")"
sleep 2
"$BUILD/bin/kavlor-xgrab" grab "$BATCH" "$OUT/batch-done.png" >/dev/null
echo "$OUT/batch-done.png"
stop_kavlor || true
