#!/bin/sh
# Regenerates the seed corpus of the OpenFile fuzz target: one small file per
# format (kavlor-testgen), each behind the target's 8 control bytes (file
# name index, forced format, flags, data offset, bandwidth, UTC offset), and
# the name-stamped formats in each recorder's own layout.
# Usage: sh tests/fuzz/make_corpus.sh build/bin/kavlor-testgen
set -e
gen=${1:-build/bin/kavlor-testgen}
here=$(cd "$(dirname "$0")" && pwd)
out=$here/corpus/openfile
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# seed name, name index, flags, UTC offset byte, then kavlor-testgen arguments
seed() {
    name=$1 index=$2 flags=$3 utc=$4
    shift 4
    "$gen" --out "$tmp/$name" --name f "$@" > /dev/null
    # control bytes: name, forced format 0 (Auto), flags, offset 0, bandwidth 50 (=0 %), UTC, 0, 0
    printf "$(printf '\\%03o\\000\\%03o\\000\\062\\%03o\\000\\000' "$index" "$flags" "$utc")" > "$out/$name"
    cat "$tmp/$name/f" >> "$out/$name"
}

seed perseus 12 0 0 --format perseus --rate 125000 --seconds 0.006
seed studio1 12 0 0 --format studio1 --rate 1000 --seconds 0.75
seed studio1-32 12 0 0 --format studio1 --rate 1000 --bits 32 --seconds 0.4
seed sdruno 10 0 0 --format studio1format2 --rate 1000 --seconds 0.75
seed elad 12 0 0 --format elad --rate 1000 --bits 24 --seconds 0.5
seed rfspace 12 0 0 --format rfspace --rate 1000 --seconds 0.75
seed rfspace-plain 12 0 0 --format rfspace1 --rate 1000 --seconds 0.75
seed sdrconsole 12 0 0 --format sdrconsole --rate 500 --seconds 0.8
seed sdrconsole-rf64 15 2 0 --format sdrconsolerf64 --rate 1000 --seconds 0.5
seed linrad 13 0 0 --format linrad --rate 1000 --channels 2 --seconds 0.4
seed winradio 6 0 0 --format winradio --rate 1000 --seconds 0.75
# File-name-stamped formats: a plain WAV under each recorder's name.
seed sdrconnect 0 0 0 --format rfspace1 --rate 1000 --seconds 0.75
seed sdrsharp 1 0 0 --format rfspace1 --rate 1000 --seconds 0.75
seed sdrpp 2 0 0 --format rfspace1 --rate 1000 --seconds 0.75
seed kiwisdr 3 0 0 --format rfspace1 --rate 1000 --seconds 0.75
seed kiwirecorder 4 0 0 --format rfspace1 --rate 1000 --seconds 0.75
seed gqrx 8 0 0 --format rfspace1 --rate 1000 --seconds 0.75
seed sdrsharp-baseband 9 0 0 --format rfspace1 --rate 1000 --seconds 0.75
# File-name-stamped formats in each recorder's own layout.
seed named-sdrconnect-junk 0 0 0 --format sdrconnect --rate 1000 --seconds 0.75
seed named-sdrconnect-ds64 0 0 0 --format sdrconnectrf64 --rate 1000 --bits 24 --seconds 0.5
seed named-sdrsharp 1 0 0 --format sdrsharp --rate 1000 --seconds 0.75
seed named-sdrpp 2 0 251 --format sdrpp --rate 1000 --seconds 0.75
seed named-kiwi-browser 3 0 0 --format kiwifilebrowser --rate 1000 --seconds 0.75
seed named-kiwirecorder 4 0 0 --format kiwirecorder --rate 1000 --seconds 0.75
seed named-gqrx 8 0 3 --format gqrx --rate 100 --bits 32 --float --seconds 4
seed named-sdrsharp-baseband 9 0 0 --format sdrsharpbaseband --rate 1000 --seconds 0.75
# Layouts as the recording programs really write them (kavlor-testgen --layout real and
# its variants), unfinalised and cut-short sizes, and the names they really give.
seed real-sdrsharp-khz-8u 16 0 0 --format sdrsharp --layout real --bits 8 --freq-unit kHz --freq 227360000 --rate 1000 --seconds 1.5
seed real-sdrsharp-early 17 0 254 --format sdrsharp --layout real --early-name --local-clock 2 --rate 1000 --seconds 0.75
seed real-sdrsharp-float-mhz 20 0 0 --format sdrsharp --layout real --bits 32 --float --freq-unit MHz --freq 137000000 --rate 1000 --seconds 0.4
seed real-sdrsharp-extensible 1 0 0 --format sdrsharp --layout real --extensible --rate 1000 --seconds 0.75
seed real-sdrsharp-unfinalised 1 0 0 --format sdrsharp --layout real --sizes zero --rate 1000 --seconds 0.75
seed real-kiwi-browser-host 18 0 0 --format kiwifilebrowser --layout real --host my_kiwi_sdr --khz-decimals 3 --freq 7074125 --rate 1000 --seconds 0.75
seed real-kiwirecorder-station 19 0 0 --format kiwirecorder --layout real --station my_station --rate 1000 --seconds 0.75
seed real-kiwirecorder-kiwiwav 19 0 0 --format kiwirecorder --layout kiwi-wav --station my_station --rate 1000 --seconds 1.5
seed real-kiwirecorder-unfinalised 4 0 0 --format kiwirecorder --layout real --sizes ones --rate 1000 --seconds 0.75
seed real-sdruno-cut-short 10 0 0 --format studio1format2 --layout real --sizes short --rate 1000 --seconds 0.75
seed real-rfspace-auxi72 12 0 0 --format rfspace --layout auxi72 --rate 1000 --seconds 0.75
seed real-sdrconsole-rf64 15 2 3 --format sdrconsolerf64 --layout real --rate 1000 --seconds 0.5
seed real-sdrconsole-rf64-unfinalised 15 2 0 --format sdrconsolerf64 --layout real --sizes ones --rate 1000 --seconds 0.5
seed real-sdrpp-8u 2 0 251 --format sdrpp --layout real --bits 8 --rate 1000 --seconds 1.5
seed real-sdrpp-32 2 0 0 --format sdrpp --layout real --bits 32 --rate 1000 --seconds 0.4
seed real-sdrpp-32f-extensible 2 0 0 --format sdrpp --layout real --bits 32 --float --extensible --rate 1000 --seconds 0.4
