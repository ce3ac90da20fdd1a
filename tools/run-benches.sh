#!/usr/bin/env bash
# Runs every benchmark program of a build once, each benchmark for a minimal time, so one that
# no longer runs through (an error or a crash) fails. Timings are not checked.
# Usage: tools/run-benches.sh [BUILD_DIR]   (default build/release, built with BUILD_BENCHMARKS)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
mapfile -t benches < <(find "$(realpath "$build")" -type f -name '*_bench' -perm -u+x | sort)
if [ ${#benches[@]} -eq 0 ]; then
  echo "run-benches: no benchmark programs under $build (configure with -DBUILD_BENCHMARKS=ON)" >&2
  exit 2
fi
work="$build/bench-runs"
rm -rf "$work"
mkdir -p "$work"
run_one() {
  local bench=$1 work=$2
  local name
  name=$(basename "$bench")
  local out="$work/$name.json"
  if ! (cd "$work" && "$bench" --benchmark_min_time=0.001 --benchmark_out="$name.json" \
    --benchmark_out_format=json >"$name.log" 2>&1); then
    echo "run-benches: $name exited with an error:" >&2
    tail -n 20 "$work/$name.log" >&2
    return 1
  fi
  if grep -q '"error_occurred": true' "$out"; then
    echo "run-benches: $name: a benchmark reported an error:" >&2
    grep -B2 -A3 '"error_occurred": true' "$out" | grep -E '"name"|"error_message"' >&2
    return 1
  fi
  echo "run-benches: $name ran $(grep -c '"run_name"' "$out") benchmarks"
}
export -f run_one
printf '%s\n' "${benches[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$work"
