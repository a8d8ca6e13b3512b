#!/bin/sh
# Pictures of the real program on a virtual X display (Xvfb, the xcb
# platform, the null sound output): the main window playing a span of a
# generated recording (clock and S-meter running, Play down), and the
# "Demodulating to File" progress window in front of it while a long span is
# written to "Demod.wav". Saved as main-playing.png, demod-progress.png and
# main-demodulating.png in FOLDER.
#   sh tools/screenshot-playback.sh [FOLDER] [build-dir]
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
# An AM carrier in a little noise for 60 s at 250 kS/s, then silence (sparse)
# to 600 s: a span long enough to watch being written.
"$BUILD/bin/kavlor-testgen" --format perseus --rate 250000 --freq 7100000 --start 1700000000 --seconds 60 \
    --sparse 600000000 --offset 11000 --mod am --audio 700 --amplitude 0.2 --noise 0.01 --out "$RECORDINGS" >/dev/null

grab() {
    "$BUILD/bin/kavlor-xgrab" grab "$1" "$OUT/$2" >/dev/null || fail "no picture $2"
    echo "$OUT/$2"
}

start_kavlor_untitled "$BUILD"
choose_first_recording

set_span 5 50 7108 7114 AM
click_at 642 21
xdotool mousemove --window "$WID" 700 $((BAR + 600))
sleep 3
grab "$WID" main-playing.png
# Play raised stops the playback; Demod is not taken while playing.
click_at 642 21
sleep 2

# Demod on 5 to 600 s; the progress window shows while it is written.
set_field 187 136 600
click_at 1150 21
wait_until 30 progress_shown || fail "no progress window appeared ($(ls "$DEMODS"))"
sleep 0.5
grab "$PROGRESS" demod-progress.png
grab "$WID" main-demodulating.png
stop_kavlor || true
