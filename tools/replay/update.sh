#!/usr/bin/env bash
# Rewrites the expected frame hashes of the replays from a fresh run. Only run it when a change
# of the frames is intended (a new pixel rule, a new hash, new game code); review the diff.
# Usage: tools/replay/update.sh [BUILD_DIR [REPLAY...]]   (default build/test, every replay)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/test}
shift || true
cmake --build "$build" --target mkdisc standard tarn_psp versussave seasonsave
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=0}
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for d in tools/replay/*/; do
    [ -f "$d/replay.conf" ] && names+=("$(basename "$d")")
  done
fi
for name in "${names[@]}"; do
  bash tools/replay/run.sh "$build/bin" "tools/replay/$name" "$build/replay/$name" --update
done
