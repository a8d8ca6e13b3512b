#!/bin/sh
# The run script's first-start step (scripts/firststart.sh) in a scratch home:
#   - with no preferences file it makes the demo folder in the data folder,
#     writes preferences that list it (read back with kavlor-prefs) and says
#     so in one line; a second run changes nothing;
#   - XDG_CONFIG_HOME and XDG_DATA_HOME are followed;
#   - preferences that are there already (in the preferences folder, in the
#     working folder, or a link to nothing) are left alone and no folder is made;
#   - a demo folder that is there already is listed and left as it is;
#   - where no demo folder can be made (the data folder not writable, or not a
#     folder), status 1 and one line on standard error that says why;
#   - a first start killed while it makes the demo folder leaves a hidden
#     folder that the next first start removes once nothing holds it any more,
#     while hidden folders and files of the same kind of name that are not
#     such a leftover are kept byte for byte;
#   - a demo folder that appears while ours is made stands and is listed.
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

# 5. No demo folder can be made: status 1, and one line on standard error
# that says why; no preferences written.
# Runs the step as another user when this is root (whom no folder mode stops).
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else
        "$@"
    fi
}
no_demo_folder() {
    what="$1"
    H="$2"
    why="$3"
    mkdir -p "$H/work" "$H/conf"
    [ "$(id -u)" -ne 0 ] || chown 65534:65534 "$H/work" "$H/conf"
    STATUS=0
    (cd "$H/work" && as_user env -u XDG_CONFIG_HOME HOME="$H" XDG_CONFIG_HOME="$H/conf" XDG_DATA_HOME="$H/data" \
        sh "$USER_STEP" "$USER_BUILD" >"$SCRATCH/out" 2>"$SCRATCH/err") || STATUS=$?
    if [ "$STATUS" -eq 1 ] && [ ! -s "$SCRATCH/out" ] && [ "$(wc -l <"$SCRATCH/err")" -eq 1 ] &&
        grep -qxF "Kavlor: first start without demo recordings: $why" "$SCRATCH/err" &&
        [ -z "$(find "$H/conf" -name Kavlor-Prefs)" ]; then
        pass "$what: status 1 and one line: $(cat "$SCRATCH/err")"
    else
        fail "$what: status $STATUS, said '$(cat "$SCRATCH/out")' and '$(cat "$SCRATCH/err")'"
    fi
}
chmod 711 "$SCRATCH"
# The other user runs copies of the step and of the one tool it runs before
# it stops here: the checkout may lie in a folder only its owner can enter.
USER_STEP="$STEP"
USER_BUILD="$BUILD"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$SCRATCH/as-user/build/bin"
    cp "$STEP" "$SCRATCH/as-user/firststart.sh"
    cp "$PREFS_TOOL" "$SCRATCH/as-user/build/bin/"
    chmod -R a+rX "$SCRATCH/as-user"
    USER_STEP="$SCRATCH/as-user/firststart.sh"
    USER_BUILD="$SCRATCH/as-user/build"
fi
H="$SCRATCH/read-only"
mkdir -p "$H/data"
chmod 555 "$H/data"
no_demo_folder "a data folder that is not writable" "$H" "$H/data is not writable"
H="$SCRATCH/not-a-folder"
mkdir -p "$H"
printf 'mine' >"$H/data"
no_demo_folder "a data folder that is a file" "$H" "$H/data is not a folder"
[ "$(cat "$H/data")" = mine ] || fail "the file in place of the data folder changed"

# 6. A first start killed while kavlor-testgen writes the demo folder; the
# stand-in generator writes a part, tells its caller's process and waits.
FAKE="$SCRATCH/killed-build"
mkdir -p "$FAKE/bin"
ln -s "$PREFS_TOOL" "$FAKE/bin/kavlor-prefs"
mkfifo "$SCRATCH/started" "$SCRATCH/release"
cat >"$FAKE/bin/kavlor-testgen" <<EOF
#!/bin/sh
[ "\$1" = --demo-folder ] || exit 2
printf 'part of a recording' >"\$2/part.bin"
echo "\$PPID \$2" >"$SCRATCH/started"
read -r line <"$SCRATCH/release"
EOF
chmod +x "$FAKE/bin/kavlor-testgen"
# And one that writes a small demo folder at once.
QUICK="$SCRATCH/quick-build"
mkdir -p "$QUICK/bin"
ln -s "$PREFS_TOOL" "$QUICK/bin/kavlor-prefs"
printf '#!/bin/sh\nprintf demo >"$2/demo.wav"\n' >"$QUICK/bin/kavlor-testgen"
chmod +x "$QUICK/bin/kavlor-testgen"
H="$SCRATCH/killed"
KAVLOR_DATA="$H/.local/share/kavlor"
# Opened for reading and writing, so that no writer waits for a reader: the
# first start's end also writes a line, so that one ending before its
# generator does is seen and not waited for.
exec 8<>"$SCRATCH/started"
{
    in_home "$H" sh "$STEP" "$FAKE" >/dev/null 2>&1 || true
    echo "ended" >"$SCRATCH/started"
} &
STARTED=$!
read -r STEP_PID LEFT <&8
if [ "$STEP_PID" = ended ]; then
    fail "the first start ended before its generator wrote anything"
    echo "$PASSED passed, $FAILED failed"
    exit 1
fi
kill -KILL "$STEP_PID"
wait "$STARTED" || true
exec 8<&-
case "$LEFT" in
"$KAVLOR_DATA"/.demo-recordings.*) ;;
*) fail "the killed first start made its folder at $LEFT" ;;
esac
[ -f "$LEFT/part.bin" ] || fail "the killed first start left no part behind: $(ls -A "$KAVLOR_DATA")"

# Hidden folders and files that look like such a leftover and are not one.
# Each is made by its name; a link's target is outside the data folder.
# The script's mark in a folder it is making, locked while it is being made.
MARK_FILE=.kavlor-first-start
[ -f "$LEFT/$MARK_FILE" ] || fail "the killed first start's folder has no mark: $(ls -A "$LEFT")"
OUTSIDE="$SCRATCH/outside"
mkdir -p "$OUTSIDE"
cp -R "$LEFT" "$OUTSIDE/part"
LOOKALIKES="nomark myfile linked lnmark wrongm longer-name"
[ "$(id -u)" -ne 0 ] || LOOKALIKES="$LOOKALIKES nobody nobmrk"
make_lookalike() {
    at="$KAVLOR_DATA/.demo-recordings.$1"
    case "$1" in
    nomark) mkdir "$at" && printf 'mine' >"$at/notes.txt" ;;               # no mark
    myfile) printf 'mine' >"$at" ;;                                        # a user's file
    linked) ln -s "$OUTSIDE/part" "$at" ;;                                 # a link to a marked folder
    lnmark) mkdir "$at" && ln -s "$OUTSIDE/part/$MARK_FILE" "$at/$MARK_FILE" ;; # the mark a link
    wrongm) mkdir "$at" && printf 'mine\n' >"$at/$MARK_FILE" ;;           # another text in the mark
    longer-name) cp -R "$LEFT" "$at" ;;                                    # not a name of ours
    nobody) cp -R "$LEFT" "$at" && chown -R 65534:65534 "$at" ;;           # another user's
    nobmrk) cp -R "$LEFT" "$at" && chown 65534:65534 "$at/$MARK_FILE" ;;   # the mark another user's
    esac
}
# Every name, kind, size, time, mode, owner and content under $1.
snapshot() {
    find "$1" -exec stat -c '%n %F %s %Y %a %u %g %N' {} + | sort
    find "$1" -type f -exec cksum {} + | sort
}
for name in $LOOKALIKES; do
    make_lookalike "$name"
done
lookalike_snapshots() {
    for name in $LOOKALIKES; do
        snapshot "$KAVLOR_DATA/.demo-recordings.$name" 2>&1
    done
    snapshot "$OUTSIDE"
}
LOOKALIKES_BEFORE="$(lookalike_snapshots)"
lookalikes_kept() {
    [ "$(lookalike_snapshots)" = "$LOOKALIKES_BEFORE" ]
}

# While the generator it started still runs, the killed first start's folder
# is still being made: a first start meanwhile leaves it.
LEFT_BEFORE="$(snapshot "$LEFT")"
OUT="$(in_home "$H" XDG_CONFIG_HOME="$H/conf-during" sh "$STEP" "$QUICK")" || fail "first start beside a folder being made: status $?"
if [ "$(snapshot "$LEFT" 2>&1)" = "$LEFT_BEFORE" ] && lookalikes_kept &&
    [ "$(ls -A "$KAVLOR_DATA/demo-recordings")" = demo.wav ]; then
    pass "a folder still being made stays, and the demo folder is made beside it"
else
    fail "beside a folder being made: said '$OUT'; now $(ls -A "$KAVLOR_DATA")"
fi

# Once nothing holds it, the next first start removes it and only it.
echo >"$SCRATCH/release"
[ ! -f "$LEFT/$MARK_FILE" ] || flock "$LEFT/$MARK_FILE" true # until the generator has ended
OUT="$(in_home "$H" XDG_CONFIG_HOME="$H/conf-after" sh "$STEP" "$BUILD" 2>&1)" || fail "first start after the killed one: status $?"
if [ ! -e "$LEFT" ] && [ ! -L "$LEFT" ]; then
    pass "the next first start removes the folder the killed one left"
else
    fail "the killed first start's folder is still there: $(ls -A "$LEFT")"
fi
if lookalikes_kept; then
    pass "what only looks like such a leftover is kept byte for byte: $LOOKALIKES"
else
    printf '%s\n' "$LOOKALIKES_BEFORE" >"$SCRATCH/lookalikes.before"
    fail "look-alikes changed: $(lookalike_snapshots | diff "$SCRATCH/lookalikes.before" - || true)"
fi
[ "$(id -u)" -eq 0 ] || echo "note: not root, so no folder or mark of another user was tried"
if printf '%s' "$OUT" | grep -qF "demo recordings found in $KAVLOR_DATA/demo-recordings" &&
    [ "$(printf '%s\n' "$OUT" | wc -l)" -eq 1 ]; then
    pass "and lists the demo folder that is there"
else
    fail "after the killed first start: said '$OUT'"
fi

# 7. A demo folder that appears while ours is made (another first start's)
# stands as it is and is listed; ours is removed.
APPEARS="$SCRATCH/appears-build"
mkdir -p "$APPEARS/bin"
ln -s "$PREFS_TOOL" "$APPEARS/bin/kavlor-prefs"
cat >"$APPEARS/bin/kavlor-testgen" <<'EOF'
#!/bin/sh
printf demo >"$2/demo.wav"
mkdir "$(dirname "$2")/demo-recordings"
printf mine >"$(dirname "$2")/demo-recordings/notes.txt"
EOF
chmod +x "$APPEARS/bin/kavlor-testgen"
H="$SCRATCH/appears"
KAVLOR_DATA="$H/.local/share/kavlor"
OUT="$(in_home "$H" sh "$STEP" "$APPEARS")" || fail "a demo folder appearing meanwhile: status $?"
if [ "$(ls -A "$KAVLOR_DATA")" = demo-recordings ] && [ "$(ls -A "$KAVLOR_DATA/demo-recordings")" = notes.txt ] &&
    [ "$(cat "$KAVLOR_DATA/demo-recordings/notes.txt")" = mine ] &&
    in_home "$H" "$PREFS_TOOL" --show | grep -qxF "recordingFolder=$KAVLOR_DATA/demo-recordings" &&
    printf '%s' "$OUT" | grep -qF "demo recordings found in $KAVLOR_DATA/demo-recordings"; then
    pass "a demo folder that appears meanwhile stands and is listed; ours is removed"
else
    fail "a demo folder appearing meanwhile: said '$OUT'; now $(ls -AR "$KAVLOR_DATA")"
fi

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
