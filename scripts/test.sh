#!/bin/sh
# Installs the dependencies, builds Kavlor with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite. Every benchmark
# is built too (not run), so none stops building unseen.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVLOR_SANITIZE=ON -DKAVLOR_TESTS=ON -DKAVLOR_BENCH=ON
cmake --build build-test
cd build-test
QT_QPA_PLATFORM=offscreen KAVLOR_SOUND=null ctest --output-on-failure -j"$(nproc)"
