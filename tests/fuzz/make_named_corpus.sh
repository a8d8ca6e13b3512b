#!/bin/sh
# Seeds of the OpenFile fuzz target for the formats whose start and centre
# frequency live in the file name, each in its recorder's own layout and
# behind the target's 8 control bytes (name index, forced format, flags,
# data offset, bandwidth, UTC offset, unused, unused).
# Usage: sh tests/fuzz/make_named_corpus.sh build/bin/kavlor-testgen
set -e
gen=${1:-build/bin/kavlor-testgen}
here=$(cd "$(dirname "$0")" && pwd)
out=$here/corpus/openfile
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# seed name, name index (the target's name table), UTC offset byte, then kavlor-testgen arguments
seed() {
    name=$1 index=$2 utc=$3
    shift 3
    "$gen" --out "$tmp/$name" --name f "$@" > /dev/null
    printf "$(printf '\\%03o\\000\\000\\000\\062\\%03o\\000\\000' "$index" "$utc")" > "$out/$name"
    cat "$tmp/$name/f" >> "$out/$name"
}

seed named-sdrconnect-junk 0 0 --format sdrconnect --rate 1000 --seconds 0.75
seed named-sdrconnect-ds64 0 0 --format sdrconnectrf64 --rate 1000 --bits 24 --seconds 0.5
seed named-sdrsharp 1 0 --format sdrsharp --rate 1000 --seconds 0.75
seed named-sdrpp 2 251 --format sdrpp --rate 1000 --seconds 0.75
seed named-kiwi-browser 3 0 --format kiwifilebrowser --rate 1000 --seconds 0.75
seed named-kiwirecorder 4 0 --format kiwirecorder --rate 1000 --seconds 0.75
seed named-gqrx 8 3 --format gqrx --rate 100 --bits 32 --float --seconds 4
seed named-sdrsharp-baseband 9 0 --format sdrsharpbaseband --rate 1000 --seconds 0.75
