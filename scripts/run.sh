#!/bin/sh
# Installs the dependencies, builds Kavlor and starts it.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVLOR_TESTS=OFF
cmake --build build
exec build/bin/kavlor "$@"
