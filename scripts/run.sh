#!/bin/sh
# Installs the dependencies, builds Kavlor and starts it. A first start (no
# preferences file yet) gets the demo recordings listed (scripts/firststart.sh).
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVLOR_TESTS=OFF
cmake --build build
# Kavlor starts without the demo recordings when they cannot be made.
sh scripts/firststart.sh build || true
exec build/bin/kavlor "$@"
