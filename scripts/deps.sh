#!/bin/sh
# Installs the Debian 12 packages Kavlor builds, runs and tests with.
set -e
# libclang-rt-14-dev holds clang's libFuzzer and sanitizer runtimes
# (-DKAVLOR_FUZZ=ON); clang only recommends it, and recommends are skipped.
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config qt6-base-dev libgl-dev libfftw3-dev libliquid-dev \
portaudio19-dev libsndfile1-dev libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool"
# zlib: the multi-file waterfall's PNG encoder; DejaVu Sans: the forms' design font.
PACKAGES="$PACKAGES zlib1g-dev fonts-dejavu-core"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
