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
#   5. Entries made by hand: the first recording alone selected, "Clear", two
#      entries added with the list's contextual menu ("Add  Entry"), their
#      cells typed as a user types them (a click in the cell, the text, then
#      Enter or a click in another cell; a PBT typed and dropped with Escape),
#      their modes chosen from the Mode column's contextual menu: 7110.5 to
#      7113 USB and 7109 to 7111.8 LSB, the last High kHz still being typed
#      when "Start All" is clicked. The run writes "7110.5 USB ..." with a
#      500 Hz tone and "7111.8 LSB ..." with an 800 Hz one.
#   6. A PBT kHz cell typed and left open, then "Save Demod Multiple Files
#      Setup..." (File menu): the file holds the cells exactly as typed.
#   7. A quit ends with status 0.
#   sh tools/check-batch-demod.sh [build-dir]      (default: build)
set -e
cd "$(dirname "$0")/.."
BUILD="$(realpath -m "${1:-build}")"
. tools/virtualdisplay.sh
require_built "$BUILD" kavlor kavlor-testgen kavlor-prefs kavlor-wavtone
require_programs xdotool xprop xwininfo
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
wait_until 60 job_gone || fail "Abort left: $(ls -A "$DEMODS")"
sleep 3
job_gone || fail "after Abort the demod folder holds: $(ls -A "$DEMODS")"
echo "ok: Abort during the long job left neither a .tmp nor '$LONG'"

# 5. Places in the batch window's content: the entry list's columns are
# 100 pixels wide from x 775, its rows 14 high below a header ending at y 149.
entry_cell() {
    echo "$((825 + 100 * $2)) $((156 + 14 * $1))"
}
# context_choose X Y DOWNS: the contextual menu a right click at X, Y of the
# batch window's content opens, its DOWNS-th item chosen; the menu has closed
# when it returns.
context_choose() {
    open_popup "$BATCH" "$1" $((BATCH_BAR + $2)) 3
    xdotool key --repeat "$3" Down
    xdotool key Return
    wait_popup_closed
}
# type_cell ROW COLUMN TEXT: a click in the cell opens its editor with the
# text selected; the typing replaces it (the editor takes the keys that
# follow the click). The editor stays open.
type_cell() {
    batch_click $(entry_cell "$1" "$2")
    xdotool type -- "$3"
}
# choose_mode ROW DOWNS: the Mode cell's contextual menu, the DOWNS-th item.
choose_mode() {
    context_choose $(entry_cell "$1" 2) "$2"
}
batch_click 100 28
batch_click 1140 488
for _ in 1 2; do
    context_choose 825 400 1
done
type_cell 0 0 7110.5
xdotool key Return
type_cell 0 1 7113
type_cell 0 3 7
xdotool key Escape
choose_mode 0 5
type_cell 1 0 7109
xdotool key Return
choose_mode 1 6
type_cell 1 1 7111.8
batch_click 815 488
echo "ok: two entries added and typed by hand, the first recording selected, Start All pressed"
HAND="7110.5 USB $A.wav|500
7111.8 LSB $A.wav|800"
six_written() {
    [ "$(ls "$DEMODS" | grep -c '\.wav$')" -ge 6 ] && [ "$(ls "$DEMODS" | grep -c '\.tmp$')" -eq 0 ]
}
wait_until 120 six_written || fail "after Start All on the typed entries the demod folder holds: $(ls "$DEMODS")"
sleep 3
[ "$(ls -A "$DEMODS" | wc -l)" -eq 6 ] || fail "the demod folder holds more than the six WAVs: $(ls -A "$DEMODS")"
echo "ok: Start All on the typed entries wrote two WAVs:"
echo "$HAND" | while IFS='|' read -r name hz; do
    file="$DEMODS/$name"
    [ -f "$file" ] || fail "no '$name' among: $(ls "$DEMODS")"
    "$BUILD/bin/kavlor-wavtone" --trim 0.2 "$file" >"$WORK/tone" || fail "kavlor-wavtone could not measure '$name'"
    eval "$(cat "$WORK/tone")"
    awk -v f="$tone_hz" -v want="$hz" 'BEGIN { exit !(f >= want - 5 && f <= want + 5) }' ||
        fail "'$name': tone at $tone_hz Hz, want $hz"
    awk -v s="$snr_db" 'BEGIN { exit !(s >= 30) }' || fail "'$name': SNR $snr_db dB, want at least 30"
    echo "    $name: $seconds s, tone $tone_hz Hz at $tone_dbfs dBFS, SNR $snr_db dB"
done

# 6. "Save Demod Multiple Files Setup...", the third item from the File
# menu's end, with a cell still being typed; the path typed over the
# proposed name.
save_dialog_shown() {
    xdotool search --onlyvisible --name '^Save As$' >/dev/null 2>&1
}
save_dialog_gone() {
    ! save_dialog_shown
}
type_cell 0 3 0.25
# The menu is opened with the editor still open: open_menu gives the batch
# window the keyboard, which it has already.
for _ in 1 2 3 4 5; do
    choose_in_menu "$BATCH" alt+f Up Up Up Return
    wait_until 30 save_dialog_shown && break
done
save_dialog_shown || fail "Save Demod Multiple Files Setup... showed no save dialog"
type_in_dialog "$(xdotool search --onlyvisible --name '^Save As$' | head -n 1)" "$WORK/typed.txt" save_dialog_gone
wait_until 30 test -f "$WORK/typed.txt" || fail "the setup was not saved"
printf '7110.5\t7113\tUSB\t0.25\n7109\t7111.8\tLSB\t0\n' >"$WORK/want.txt"
cmp -s "$WORK/typed.txt" "$WORK/want.txt" || fail "the saved setup holds: $(od -c "$WORK/typed.txt")"
echo "ok: the saved setup holds the cells as typed, the one still open included"

# 7.
quit_kavlor_cleanly
echo "ok: the quit ended with status 0"
