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
set -e
BIN="$(realpath -m "${1:?usage: sh scripts/firststart.sh BUILD-DIR}")/bin"

# The preferences the program would read, or one of any kind where it writes.
if "$BIN/kavlor-prefs" --where >/dev/null; then
    exit 0
fi

# XDG says a relative XDG_DATA_HOME is to be ignored.
case "${XDG_DATA_HOME:-}" in
/*) DATA="$XDG_DATA_HOME" ;;
*)
    case "${HOME:-}" in
    /*) DATA="$HOME/.local/share" ;;
    *)
        echo "Kavlor: first start without demo recordings: HOME is not set" >&2
        exit 1
        ;;
    esac
    ;;
esac
DEMO="$DATA/kavlor/demo-recordings"

if [ -e "$DEMO" ] || [ -L "$DEMO" ]; then
    MADE="found"
else
    # Made whole under a name of our own, then renamed into place: a folder
    # cut short by a failure is never listed, and one that appeared meanwhile
    # is not replaced (mv -n), only our own copy removed.
    mkdir -p "$DATA/kavlor"
    PART="$(mktemp -d "$DATA/kavlor/.demo-recordings.XXXXXX")"
    if ! "$BIN/kavlor-testgen" --demo-folder "$PART" >/dev/null; then
        rm -rf "$PART"
        echo "Kavlor: first start without demo recordings: kavlor-testgen could not write them" >&2
        exit 1
    fi
    chmod "$(umask -S)" "$PART"
    mv -n -T "$PART" "$DEMO"
    [ ! -d "$PART" ] || rm -rf "$PART"
    MADE="made"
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
