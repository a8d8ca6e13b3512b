#!/bin/sh
# The look at the program's output that every check of the real program makes
# after each end of the program (check_program_output in
# tools/virtualdisplay.sh): a report of AddressSanitizer, LeakSanitizer,
# UndefinedBehaviorSanitizer or ThreadSanitizer (a race, and also its report
# of a deadly signal, a fatal error or a failed check) fails it, with the
# output printed; an output without one, and no output at all, pass.
#   sh tests/checkoutput/check_output_test.sh SOURCE-DIR
set -e
cd "$1"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
FAILED=0
PASSED=0

PLAIN='qt.qpa.xcb: X server does not support XInput 2
kavlor: the waterfall of a.wav is ready (runtime 2.1 s, no error)'
# name|want|report line (empty for none)
CASES="asan|fails|==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010
lsan|fails|==4242==ERROR: LeakSanitizer: detected memory leaks
ubsan|fails|src/mainwindow/mainwindow.cpp:120:17: runtime error: signed integer overflow: 2147483647 + 1
tsan|fails|WARNING: ThreadSanitizer: data race (pid=4242)
tsan-signal|fails|==4242==ERROR: ThreadSanitizer: SEGV on unknown address 0x000000000000 (pc 0x562f9220e1b8 bp 0x7ffd3af05bb0 sp 0x7ffd3af05b80 T4242)
tsan-fatal|fails|FATAL: ThreadSanitizer: unexpected memory mapping 0x7f5e2c000000-0x7f5e2c021000
tsan-check|fails|ThreadSanitizer: CHECK failed: tsan_rtl.cpp:512 ((s)) != ((0)) (0x0, 0x0)
plain|passes|"

# judge FILE WANT WHAT: check_program_output run on FILE (or, with FILE
# empty, on $WORK/out.txt) in a shell of its own.
judge() {
    status=0
    (
        . tools/virtualdisplay.sh
        WORK="$SCRATCH/work"
        if [ -n "$1" ]; then check_program_output "$1"; else check_program_output; fi
    ) >"$SCRATCH/said" 2>&1 || status=$?
    case "$2" in
    fails)
        if [ "$status" -ne 1 ]; then
            echo "FAIL: $3: status $status, want 1"
            FAILED=$((FAILED + 1))
            return
        fi
        if [ -n "$4" ] && ! grep -qxF "$4" "$SCRATCH/said"; then
            echo "FAIL: $3: the report was not printed: $(cat "$SCRATCH/said")"
            FAILED=$((FAILED + 1))
            return
        fi
        ;;
    passes)
        if [ "$status" -ne 0 ]; then
            echo "FAIL: $3: status $status, want 0: $(cat "$SCRATCH/said")"
            FAILED=$((FAILED + 1))
            return
        fi
        ;;
    esac
    echo "ok: $3 $2"
    PASSED=$((PASSED + 1))
}

echo "$CASES" | while IFS='|' read -r name want report; do
    { echo "$PLAIN"; [ -z "$report" ] || printf '%s\n    #0 0x4f00 in main\n' "$report"; } >"$SCRATCH/$name.txt"
done
while IFS='|' read -r name want report; do
    judge "$SCRATCH/$name.txt" "$want" "an output with $name" "$report"
done <<LIST
$CASES
LIST
mkdir -p "$SCRATCH/work"
cp "$SCRATCH/tsan.txt" "$SCRATCH/work/out.txt"
judge "" fails "\$WORK/out.txt with a ThreadSanitizer report" "WARNING: ThreadSanitizer: data race (pid=4242)"
rm "$SCRATCH/work/out.txt"
judge "" passes "no output file"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
