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
work="$(realpath "$build")/bench-runs"
rm -rf "$work"
mkdir -p "$work"
# Each benchmark runs in a process of its own, as each test case does: the benchmarks of a
# running program (the application's frame, its season) start the program's state afresh.
run_one() {
  local bench=$1 work=$2
  local name
  name=$(basename "$bench")
  local names
  if ! names=$(cd "$work" && "$bench" --benchmark_list_tests 2>"$work/$name.log"); then
    echo "run-benches: $name could not list its benchmarks:" >&2
    tail -n 20 "$work/$name.log" >&2
    return 1
  fi
  local count=0 i=0 one
  while IFS= read -r one; do
    [ -n "$one" ] || continue
    i=$((i + 1))
    local out="$name.$i.json" filter
    filter="^$(printf '%s' "$one" | sed 's/[][\\.^$*+?(){}|]/\\&/g')\$"
    if ! (cd "$work" && "$bench" --benchmark_min_time=0.001 --benchmark_filter="$filter" \
      --benchmark_out="$out" --benchmark_out_format=json >"$name.$i.log" 2>&1); then
      echo "run-benches: $name: $one exited with an error:" >&2
      tail -n 20 "$work/$name.$i.log" >&2
      return 1
    fi
    if grep -q '"error_occurred": true' "$work/$out"; then
      echo "run-benches: $name: $one reported an error:" >&2
      grep -B2 -A3 '"error_occurred": true' "$work/$out" | grep -E '"name"|"error_message"' >&2
      return 1
    fi
    count=$((count + $(grep -c '"run_name"' "$work/$out")))
  done <<<"$names"
  echo "run-benches: $name ran $count benchmarks"
}
export -f run_one
printf '%s\n' "${benches[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$work"
