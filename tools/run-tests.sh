#!/usr/bin/env bash
# Sets up the machine, checks the formatting, builds the test flavour with GCC and with Clang
# (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors) and the release flavour with
# its benchmarks, runs every test (each case on its own, the replays among them) under both, and
# runs every benchmark once. Prints each phase's wall time at the end.
# Compiles go through ccache (kept outside the clone, in ~/.cache/ccache unless CCACHE_DIR says
# otherwise), so a rerun on the same machine is warm.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
phases=()
start_all=$(date +%s)
report() {
  local status=$?
  printf '\n%-28s %8s\n' "phase" "wall"
  local p
  for p in "${phases[@]}"; do
    printf '%-28s %7ss\n' "${p%%=*}" "${p#*=}"
  done
  printf '%-28s %7ss\n' "total" "$(($(date +%s) - start_all))"
  [ "$status" -eq 0 ] || echo "run-tests: failed (status $status)" >&2
}
trap report EXIT
phase() {
  local name=$1
  shift
  local t0
  t0=$(date +%s)
  "$@"
  phases+=("$name=$(($(date +%s) - t0))")
}
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DWERROR=ON "$@" >/dev/null
}
phase "setup" bash tools/setup-host.sh
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
if command -v ccache >/dev/null; then
  ccache --max-size=20G >/dev/null
fi
phase "format check" bash tools/check-format.sh
phase "gcc sanitizer configure" configure build/test -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase "gcc sanitizer build" cmake --build build/test -j "$jobs"
phase "clang sanitizer configure" env CC=clang-14 CXX=clang++-14 \
  bash -c "$(declare -f configure); configure build/clang -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"
phase "clang sanitizer build" cmake --build build/clang -j "$jobs"
# The release flavour is the programs and their benchmarks; the tests run in the two above.
phase "release configure" configure build/release -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_BENCHMARKS=ON -DBUILD_TESTS=OFF
phase "release build" cmake --build build/release -j "$jobs"
# The guest threads switch stacks by hand: ASan must not move locals off them.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "gcc tests" ctest --test-dir build/test -j "$jobs" --output-on-failure
phase "clang tests" ctest --test-dir build/clang -j "$jobs" --output-on-failure
phase "benchmarks (once each)" bash tools/run-benches.sh build/release
