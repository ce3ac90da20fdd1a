#!/usr/bin/env bash
# Sets up the machine, checks the formatting, builds the test flavour with GCC and with Clang
# (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors) and the release flavour with
# its benchmarks, and runs every test (each case on its own, the replays among them) under both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-host.sh
jobs=$(nproc)
bash tools/check-format.sh
cmake -S . -B build/test -G Ninja -DSANITIZE=ON -DWERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >/dev/null
cmake --build build/test -j "$jobs"
CC=clang-14 CXX=clang++-14 cmake -S . -B build/clang -G Ninja -DSANITIZE=ON -DWERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/clang -j "$jobs"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON -DWERROR=ON \
  >/dev/null
cmake --build build/release -j "$jobs"
# The guest threads switch stacks by hand: ASan must not move locals off them.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test -j "$jobs" --output-on-failure
ctest --test-dir build/clang -j "$jobs" --output-on-failure
