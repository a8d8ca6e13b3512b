#!/bin/sh
# A first start's recordings: when the user has no preferences file yet, makes
# the demo folder (one recording of each format, made by kavlor-testgen) in the
# user's data folder and writes preferences that list it, so that Kavlor opens
# on recordings; says so in one line. An existing preferences file, or demo
# folder, is never touched: with a preferences file nothing happens at all,
# and a demo folder that is there already is listed as it is.
#   sh scripts/firststart.sh BUILD-DIR
# Run it in the folder Kavlor starts in: a "Kavlor-Prefs" there is the one
# Kavlor reads. The demo folder is ${XDG_DATA_HOME:-~/.local/share}/kavlor/demo-recordings.
# Exit status 0 when there are preferences for Kavlor to read (there already,
# or written now), else 1 after one line on standard error that says why.
#
# The demo folder is made whole in a hidden folder beside it,
# .demo-recordings.XXXXXX, renamed into place when complete. A first start
# killed meanwhile leaves that folder behind; the next first start removes it
# and touches nothing else in the data folder: only a folder of that name, not
# a link, of this user, holding our mark (see mark_part) that no process holds
# locked any more, is removed.
set -e
BIN="$(realpath -m "${1:?usage: sh scripts/firststart.sh BUILD-DIR}")/bin"
MARK=.kavlor-first-start
MARK_TEXT="Kavlor first start: demo recordings being made here"

# The preferences the program would read, or one of any kind where it writes.
if "$BIN/kavlor-prefs" --where >/dev/null; then
    exit 0
fi

without_demo() {
    echo "Kavlor: first start without demo recordings: $*" >&2
    exit 1
}

# Why nothing can be made in the folder $1: the nearest part of its path that
# is there is no folder, or not writable.
why_not() {
    p="$1"
    while [ ! -e "$p" ] && [ ! -L "$p" ]; do
        p="$(dirname "$p")"
    done
    if [ ! -d "$p" ]; then
        echo "$p is not a folder"
    elif [ ! -w "$p" ] || [ ! -x "$p" ]; then
        echo "$p is not writable"
    else
        echo "no folder could be made in $1"
    fi
}

# Marks the folder $1 as one a first start is making: our mark file, locked
# (flock) for as long as this script or the generator it starts runs, so that
# no other first start takes it for a leftover. The mark gets its name only
# once locked. Without flock there is no mark, and no leftover is removed.
mark_part() {
    command -v flock >/dev/null 2>&1 || return 0
    exec 9>"$1/$MARK.new"
    flock -n 9
    echo "$MARK_TEXT" >&9
    mv "$1/$MARK.new" "$1/$MARK"
}

# Whether $1 is a folder a first start made and left: a folder, not a link,
# of this user, holding our mark (a file, not a link, of this user).
is_ours() {
    [ -d "$1" ] && [ ! -L "$1" ] && [ -f "$1/$MARK" ] && [ ! -L "$1/$MARK" ] &&
        [ -n "$(find "$1" "$1/$MARK" -prune -user "$(id -u)" | sed -n 2p)" ] &&
        [ "$(head -n 1 "$1/$MARK")" = "$MARK_TEXT" ]
}

# Removes the folders first starts killed while making the demo folder left
# in $1; one still being made (its mark locked) stays.
remove_leftovers() {
    command -v flock >/dev/null 2>&1 || return 0
    for part in "$1"/.demo-recordings.[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]; do
        is_ours "$part" 2>/dev/null || continue
        # Locked, and checked again: the mark that is locked is the one there.
        (exec 9<"$part/$MARK" && flock -n 9 &&
            [ "$(stat -L -c %d:%i "$part/$MARK")" = "$(stat -L -c %d:%i /dev/fd/9)" ] && is_ours "$part" &&
            rm -rf "$part") 2>/dev/null || true
    done
}

# XDG says a relative XDG_DATA_HOME is to be ignored.
case "${XDG_DATA_HOME:-}" in
/*) DATA="$XDG_DATA_HOME" ;;
*)
    case "${HOME:-}" in
    /*) DATA="$HOME/.local/share" ;;
    *) without_demo "HOME is not set" ;;
    esac
    ;;
esac
DEMO="$DATA/kavlor/demo-recordings"

[ ! -d "$DATA/kavlor" ] || remove_leftovers "$DATA/kavlor"
if [ -e "$DEMO" ] || [ -L "$DEMO" ]; then
    MADE="found"
else
    MADE="made"
    # Made whole under a name of our own, then renamed into place: a folder
    # cut short by a failure is never listed, and one that appeared meanwhile
    # is not replaced (mv -n), only our own copy removed.
    mkdir -p "$DATA/kavlor" 2>/dev/null || without_demo "$(why_not "$DATA/kavlor")"
    PART="$(mktemp -d "$DATA/kavlor/.demo-recordings.XXXXXX" 2>/dev/null)" ||
        without_demo "$(why_not "$DATA/kavlor")"
    mark_part "$PART"
    if ! "$BIN/kavlor-testgen" --demo-folder "$PART" >/dev/null; then
        rm -rf "$PART"
        without_demo "kavlor-testgen could not write them"
    fi
    chmod "$(umask -S)" "$PART"
    mv -n -T "$PART" "$DEMO" 2>/dev/null || true
    if [ ! -d "$PART" ]; then
        rm -f "$DEMO/$MARK"
    elif [ -e "$DEMO" ] || [ -L "$DEMO" ]; then
        rm -rf "$PART"
        MADE="found"
    else
        rm -rf "$PART"
        without_demo "$PART could not be renamed to $DEMO"
    fi
    exec 9>&-
fi

# --new writes only where no file is, and never replaces one.
STATUS=0
PREFS="$("$BIN/kavlor-prefs" --write --new --recording-folder "$DEMO" 2>/dev/null)" || STATUS=$?
case $STATUS in
0) echo "Kavlor: first start: demo recordings $MADE in $DEMO and listed (preferences written to $PREFS)" ;;
3) ;; # preferences appeared meanwhile: they stand
*)
    echo "Kavlor: first start: could not write preferences that list $DEMO" >&2
    exit 1
    ;;
esac
