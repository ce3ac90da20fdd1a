#!/usr/bin/env bash
# Sets up the machine, builds the test flavour (AddressSanitizer + UndefinedBehaviorSanitizer)
# and the release flavour with its benchmarks, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-host.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build build/release -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test -j "$jobs" --output-on-failure
