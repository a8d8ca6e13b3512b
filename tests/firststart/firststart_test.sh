#!/bin/sh
# The run script's first-start step (scripts/firststart.sh) in a scratch home:
#   - with no preferences file it makes the demo folder in the data folder,
#     writes preferences that list it (read back with kavlor-prefs) and says
#     so in one line; a second run changes nothing;
#   - XDG_CONFIG_HOME and XDG_DATA_HOME are followed;
#   - preferences that are there already (in the preferences folder, in the
#     working folder, or a link to nothing) are left alone and no folder is made;
#   - a demo folder that is there already is listed and left as it is.
#   sh tests/firststart/firststart_test.sh SOURCE-DIR BUILD-DIR
set -e
SRC="$(realpath "$1")"
BUILD="$(realpath "$2")"
STEP="$SRC/scripts/firststart.sh"
PREFS_TOOL="$BUILD/bin/kavlor-prefs"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
FAILED=0
PASSED=0

fail() {
    echo "FAIL: $*"
    FAILED=$((FAILED + 1))
}
pass() {
    echo "ok: $*"
    PASSED=$((PASSED + 1))
}

# Runs a command in a fresh home (and working folder) of its own: HOME=$H,
# working folder $H/work, XDG folders unset unless given as VAR=value.
in_home() {
    H="$1"
    shift
    mkdir -p "$H/work"
    (cd "$H/work" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$H" "$@")
}

# What a folder holds, with sizes and times, to see that nothing changed.
listing() {
    (cd "$1" && find . -exec stat -c '%n %s %Y %a' {} + | sort)
}
# The difference between an earlier listing and the folder now.
changes() {
    printf '%s\n' "$1" >"$SCRATCH/listing.before"
    listing "$2" | diff "$SCRATCH/listing.before" - || true
}

# The names the generator gives the demo recordings.
in_home "$SCRATCH/reference" "$BUILD/bin/kavlor-testgen" --demo-folder "$SCRATCH/reference/demo" >/dev/null
EXPECTED_NAMES="$(ls "$SCRATCH/reference/demo")"
[ -n "$EXPECTED_NAMES" ] || fail "kavlor-testgen wrote no demo recordings"

# 1. A first start, then a second one.
H="$SCRATCH/fresh"
DEMO="$H/.local/share/kavlor/demo-recordings"
PREFS="$H/.config/kavlor/Kavlor-Prefs"
OUT="$(in_home "$H" sh "$STEP" "$BUILD")" || fail "first run ended with status $?"
if [ "$(printf '%s\n' "$OUT" | wc -l)" -eq 1 ] && [ -n "$OUT" ] && printf '%s' "$OUT" | grep -qF "$DEMO"; then
    pass "the first run says in one line where the demo recordings are: $OUT"
else
    fail "the first run said: '$OUT'"
fi
SHOWN="$(in_home "$H" "$PREFS_TOOL" --show)" || fail "no readable preferences after the first run"
printf '%s\n' "$SHOWN" | grep -qxF "file=$PREFS" || fail "the preferences are not at $PREFS: $SHOWN"
if printf '%s\n' "$SHOWN" | grep -qxF "recordingFolder=$DEMO"; then
    pass "the preferences list the demo folder"
else
    fail "the preferences do not list $DEMO: $SHOWN"
fi
if [ "$(ls "$DEMO")" = "$EXPECTED_NAMES" ] && [ -z "$(find "$DEMO" -type f -size 0)" ]; then
    pass "the demo folder holds the $(ls "$DEMO" | wc -l) demo recordings"
else
    fail "the demo folder holds: $(ls -la "$DEMO" 2>&1)"
fi
[ -z "$(ls -A "$H/.local/share/kavlor" | grep -v '^demo-recordings$')" ] ||
    fail "left beside the demo folder: $(ls -A "$H/.local/share/kavlor")"
cp "$PREFS" "$SCRATCH/prefs.first"
BEFORE="$(listing "$H")"
OUT="$(in_home "$H" sh "$STEP" "$BUILD")" || fail "second run ended with status $?"
if [ -z "$OUT" ] && cmp -s "$PREFS" "$SCRATCH/prefs.first" && [ "$(listing "$H")" = "$BEFORE" ]; then
    pass "a second run changes nothing and says nothing"
else
    fail "the second run said '$OUT' or changed: $(changes "$BEFORE" "$H")"
fi

# 2. The XDG folders, when set, are where things go.
H="$SCRATCH/xdg"
OUT="$(in_home "$H" XDG_CONFIG_HOME="$H/conf" XDG_DATA_HOME="$H/data" sh "$STEP" "$BUILD")" || fail "XDG run: status $?"
SHOWN="$(in_home "$H" XDG_CONFIG_HOME="$H/conf" "$PREFS_TOOL" --show)" || fail "XDG run: no preferences"
if printf '%s\n' "$SHOWN" | grep -qxF "file=$H/conf/kavlor/Kavlor-Prefs" &&
    printf '%s\n' "$SHOWN" | grep -qxF "recordingFolder=$H/data/kavlor/demo-recordings" &&
    [ "$(ls "$H/data/kavlor/demo-recordings")" = "$EXPECTED_NAMES" ] && [ ! -e "$H/.local" ]; then
    pass "XDG_CONFIG_HOME and XDG_DATA_HOME are followed"
else
    fail "with XDG folders set: $OUT / $SHOWN"
fi

# 3. Preferences that are there already: nothing happens.
existing_preferences_stand() {
    what="$1"
    H="$2"
    mkdir -p "$H/work"
    BEFORE="$(listing "$H")"
    OUT="$(in_home "$H" sh "$STEP" "$BUILD")" || fail "$what: status $?"
    if [ -z "$OUT" ] && [ "$(listing "$H")" = "$BEFORE" ] && [ ! -e "$H/.local/share/kavlor" ]; then
        pass "$what: left alone, no demo folder made"
    else
        fail "$what: said '$OUT' or changed: $(changes "$BEFORE" "$H")"
    fi
}
H="$SCRATCH/own"
mkdir -p "$H/recordings"
in_home "$H" "$PREFS_TOOL" --write --recording-folder "$H/recordings" >/dev/null
existing_preferences_stand "preferences of the user's own" "$H"
in_home "$H" "$PREFS_TOOL" --show | grep -qxF "recordingFolder=$H/recordings" || fail "the user's recording folder is gone"
H="$SCRATCH/working"
mkdir -p "$H/work"
printf 'not decoded here' >"$H/work/Kavlor-Prefs"
existing_preferences_stand "a Kavlor-Prefs in the working folder" "$H"
H="$SCRATCH/dangling"
mkdir -p "$H/.config/kavlor"
ln -s "$H/elsewhere" "$H/.config/kavlor/Kavlor-Prefs"
existing_preferences_stand "a link to nothing where the preferences go" "$H"

# 4. A demo folder that is there already is listed, not changed.
H="$SCRATCH/demo-there"
DEMO="$H/.local/share/kavlor/demo-recordings"
mkdir -p "$DEMO"
printf 'mine' >"$DEMO/notes.txt"
BEFORE="$(listing "$DEMO")"
OUT="$(in_home "$H" sh "$STEP" "$BUILD")" || fail "existing demo folder: status $?"
if [ "$(listing "$DEMO")" = "$BEFORE" ] &&
    in_home "$H" "$PREFS_TOOL" --show | grep -qxF "recordingFolder=$DEMO" &&
    printf '%s' "$OUT" | grep -qF "$DEMO"; then
    pass "a demo folder that is there already is listed and left as it is"
else
    fail "existing demo folder: said '$OUT'; now $(listing "$DEMO")"
fi

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
