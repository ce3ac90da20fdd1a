#!/usr/bin/env bash
# Sets up the machine, builds the release flavour, writes the sample disc and runs the games
# headless on it. Usage: tools/run-games.sh [FRAMES]  (default 300; the club path at least 600)
# Output: out/shots/<game>/*.png, out/<game>.hashes, out/<game>.wav; the club path of standard
# in out/shots/standard-club/ and out/standard-club.hashes
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-300}
bash tools/setup-host.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
bin=build/release/bin
if [ ! -x "$bin/mkdisc" ]; then
  echo "built; no sample-disc maker yet, so no game runs"
  exit 0
fi
rm -rf out && mkdir -p out/ms
"$bin/mkdisc" out/disc
for game in standard tarn_psp; do
  [ -x "$bin/$game" ] || continue
  mkdir -p "out/shots/$game"
  echo "== $game: $frames frames"
  "$bin/$game" --disc out/disc --ms out/ms --frames "$frames" --shots "out/shots/$game" \
    --shot-every 30 --frame-hashes "out/$game.hashes" --wav "out/$game.wav"
done
# The club path: the boot mission, the logo and the title hub (first request 1), shot often
# enough to catch the boot frames' loading animation and the boot messages. The hub's start
# menu first shows at frame 500, so this run lasts at least 600 frames.
club_frames=$((frames > 600 ? frames : 600))
if [ -x "$bin/standard" ]; then
  mkdir -p out/shots/standard-club out/ms-club
  echo "== standard (club path): $club_frames frames"
  "$bin/standard" --disc out/disc --ms out/ms-club --frames "$club_frames" \
    --shots out/shots/standard-club --shot-every 10 \
    --frame-hashes out/standard-club.hashes --set standard.first_request=1
fi
