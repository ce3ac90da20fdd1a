#!/usr/bin/env bash
# Times the README's runs on the release build: each run for its own frame count, and each
# game's default run for 30,000 vertical blanks, with one raster thread and with every core.
# Prints vertical blanks a second divided by 60 (times real time) and the pixels each raster
# path drew per frame (from --ge-stats).
# Usage: tools/bench-runs.sh [BUILD_DIR] [REPEATS] [RUNS]  (default build/release, 1: the best
# of REPEATS timings is shown; RUNS, an extended regular expression, picks the runs by name)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
repeats=${2:-1}
only=${3:-}
bin=$build/bin
for p in standard tarn_psp mkdisc seasonsave; do
  [ -x "$bin/$p" ] || { echo "no $bin/$p: build the release flavour first" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-runs.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bin/mkdisc" "$work/disc" >/dev/null
# The disc variants some runs use, made once each.
for v in tarn-beyond-sight tarn-scenery tarn-briefing tarn-lost tarn-won standard-cup-final; do
  "$bin/mkdisc" "--$v" "$work/disc-$v" >/dev/null
done
# The discs' pages reach the disk before the first timing: their write-back would otherwise
# hold up the first runs' own writes.
sync

# name|program|frames|extra options (shell words: quote an argument that holds a space)|disc
# (a variant made above; the sample disc when empty)|stick (a program of the build and its
# options, run on each fresh stick before the game; none when empty)
runs=(
  "standard|standard|300|"
  "tarn_psp|tarn_psp|300|"
  "club|standard|600|--set standard.first_request=1"
  "trial-install|standard|660|--input tools/trial-install.pad"
  "data-install|standard|500|--input tools/data-install.pad --set standard.first_request=6"
  "load-game|standard|1200|--input tools/load-game.pad --set standard.first_request=1"
  "new-game|standard|14327|--input tools/new-game.pad --set standard.first_request=1 --set standard.quick_match=1"
  "topics|standard|7645|--input tools/topics.pad --set standard.first_request=1 --set standard.quick_match=1"
  "directory|standard|9871|--input tools/directory.pad --set standard.first_request=1 --set standard.quick_match=1"
  "promo-plan|standard|14571|--input tools/promo-plan.pad --set standard.first_request=1 --set standard.quick_match=1"
  "personnel|standard|12407|--input tools/personnel.pad --set standard.first_request=1 --set standard.quick_match=1"
  "transfers|standard|17367|--input tools/transfers.pad --set standard.first_request=1 --set standard.quick_match=1"
  "search|standard|21671|--input tools/search.pad --set standard.first_request=1 --set standard.quick_match=1"
  "information|standard|19611|--input tools/information.pad --set standard.first_request=1 --set standard.quick_match=1"
  "collections|standard|14811|--input tools/collections.pad --set standard.first_request=1 --set standard.quick_match=1"
  "national-team|standard|82574|--input tools/national-team.pad --set standard.first_request=1 --set standard.quick_match=1"
  "construction|standard|12107|--input tools/construction.pad --set standard.first_request=1 --set standard.quick_match=1"
  "youth|standard|19409|--input tools/youth.pad --set standard.first_request=1 --set standard.quick_match=1"
  "club-edit|standard|9100|--input tools/club-edit.pad --set standard.first_request=1"
  "takeover|standard|6990|--input tools/club-takeover.pad --set standard.first_request=1 --set standard.quick_match=1"
  "training|standard|8541|--input tools/training.pad --set standard.first_request=1"
  "rest-schedule|standard|11071|--input tools/rest-schedule.pad --set standard.first_request=1 --set standard.quick_match=1"
  "match-menus|standard|10335|--input tools/match-menus.pad --set standard.first_request=1 --set standard.quick_match=1"
  "staff|standard|11687|--input tools/staff.pad --set standard.first_request=1 --set standard.quick_match=1"
  "year-end|standard|73008|--input tools/year-end.pad --set standard.first_request=1 --set standard.quick_match=1"
  "game-over|standard|6300|--input tools/game-over.pad --set standard.first_request=1 --set standard.quick_match=1||seasonsave --in-debt"
  "edit-signing|standard|21132|--input tools/edit-signing.pad --set standard.first_request=1 --set standard.quick_match=1||seasonsave --edit-player"
  "ending|standard|19900|--input tools/ending.pad --set standard.first_request=1 --set standard.quick_match=1|standard-cup-final|seasonsave --cup-final"
  "tarn-front|tarn_psp|620|"
  "tarn-battle|tarn_psp|1906|--input tools/tarn-battle.pad --set tarn.log_level=3"
  "tarn-phase|tarn_psp|2166|--input tools/tarn-phase.pad --set tarn.log_level=3"
  "tarn-attack|tarn_psp|2106|--input tools/tarn-attack.pad --set tarn.log_level=3 --set tarn.debug_switches=CalcDamageLog"
  "tarn-hidden|tarn_psp|3200|--input tools/tarn-hidden.pad --set tarn.log_level=3|tarn-beyond-sight"
  "tarn-scenery|tarn_psp|1766|--input tools/tarn-scenery.pad --set tarn.log_level=3|tarn-scenery"
  "tarn-briefing|tarn_psp|1796|--input tools/tarn-briefing.pad --set tarn.log_level=3|tarn-briefing"
  "tarn-confirm|tarn_psp|2006|--input tools/tarn-confirm.pad --set tarn.log_level=3"
  "tarn-lost|tarn_psp|2440|--input tools/tarn-lost.pad --set tarn.log_level=3|tarn-lost"
  "tarn-won|tarn_psp|2410|--input tools/tarn-won.pad --set tarn.log_level=3|tarn-won"
  "tarn-options|tarn_psp|900|--input tools/tarn-options.pad"
  "tarn-guide|tarn_psp|960|--input tools/tarn-guide.pad"
  "network-test|tarn_psp|360|--input tools/network-test.pad NetworkTest"
  "vehicle|tarn_psp|200|--input tools/vehicle-checker.pad 'Vehicle Checker'"
  "standard-30k|standard|30000|"
  "tarn_psp-30k|tarn_psp|30000|"
)

# Runs one case on a fresh stick; prints the seconds of the best of $repeats runs and leaves
# the --ge-stats lines of the last in $work/stats.
timeRun() {
  local program=$1 frames=$2 threads=$3 extra=$4 disc=$5 stick=$6 best="" t
  local -a args prepare
  eval "args=($extra)"  # the table above, never outside input
  read -r -a prepare <<<"$stick"
  for ((i = 0; i < repeats; ++i)); do
    rm -rf "$work/ms" && mkdir -p "$work/ms"
    if ((${#prepare[@]})); then
      "$bin/${prepare[0]}" "${prepare[@]:1}" "$work/ms" >/dev/null
    fi
    # The shell's own clock: a clock program started before and after would add its start-up
    # (about 2 ms) to every timing.
    local start end
    start=$EPOCHREALTIME
    "$bin/$program" --disc "$disc" --ms "$work/ms" --frames "$frames" \
      --raster-threads "$threads" --ge-stats "${args[@]}" >/dev/null 2>"$work/stats"
    end=$EPOCHREALTIME
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
  done
  echo "$best"
}

paths=(clear sprite triangle triangle-affine triangle-fill sprite-general triangle-general line point
  clear-skipped)
printf '%-14s %7s %9s %9s' run frames "x(1 thr)" "x(all)"
for p in "${paths[@]}"; do printf ' %10s' "$p"; done
printf '\n'
for r in "${runs[@]}"; do
  IFS='|' read -r name program frames extra variant stick <<<"$r"
  if [ -n "$only" ] && ! [[ $name =~ ^($only)$ ]]; then continue; fi
  disc=$work/disc${variant:+-$variant}
  one=$(timeRun "$program" "$frames" 1 "$extra" "$disc" "$stick")
  all=$(timeRun "$program" "$frames" 0 "$extra" "$disc" "$stick")
  printf '%-14s %7d %9.1f %9.1f' "$name" "$frames" "$(echo "$frames / $one / 60" | bc -l)" \
    "$(echo "$frames / $all / 60" | bc -l)"
  for p in "${paths[@]}"; do
    px=$(awk -v p="$p" '$1 == "ge-stats:" && $2 == p { print $4 }' "$work/stats")
    printf ' %10.0f' "${px:-0}"
  done
  printf '\n'
done
echo "(x: vertical blanks a second / 60; path columns: pixels drawn per frame)"
