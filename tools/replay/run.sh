#!/usr/bin/env bash
# Runs one replay headless and compares the frame hashes at its checked frames with the expected
# ones; with --update, writes the hashes it saw as the new expected values instead.
# Usage: tools/replay/run.sh BIN_DIR REPLAY_DIR WORK_DIR [--update]
#   BIN_DIR     folder of mkdisc and the game programs
#   REPLAY_DIR  replay.conf (program, frames, check; optional: options, the program's extra
#               options, disc_options, mkdisc's options before its folder, and stick_files, a
#               memory-stick folder and the number of files it must hold after the run, and
#               prepare, a program of BIN_DIR run on the fresh
#               memory-stick folder before the game, such as versussave, with
#               prepare_options, its options before the folder), input.txt (pad
#               script), expected.txt (the checked frames' hashes, then the game's state
#               digests at the run's end), and optionally log.txt (lines, `#` comments aside,
#               that the program's standard output must show in this order); with peer.txt, a
#               second program (its pad script; `peer_options`, its extra options) runs beside
#               the first on a stick of its own, the two in turns over loopback
#               (adhoc_lockstep), and its checked frames follow as "peer FRAME HASH" lines
set -euo pipefail
bin=$1
replay=$2
work=$3
update=${4:-}
conf="$replay/replay.conf"
value() { sed -n "s/^$1[[:space:]]*=[[:space:]]*//p" "$conf" | head -n 1; }
program=$(value program)
frames=$(value frames)
check=$(value check)
read -r -a options <<<"$(value options)"
read -r -a disc_options <<<"$(value disc_options)"
case "$program" in
  standard | tarn_psp) ;;
  *) echo "replay: $conf names no known program ('$program')" >&2; exit 2 ;;
esac
if ! [[ "$frames" =~ ^[0-9]+$ ]] || [ -z "$check" ]; then
  echo "replay: $conf needs frames=N and check=F1 F2 ..." >&2
  exit 2
fi
rm -rf "$work"
mkdir -p "$work/ms"
"$bin/mkdisc" ${disc_options[@]+"${disc_options[@]}"} "$work/disc" >/dev/null
prepare=$(value prepare)
read -r -a prepare_options <<<"$(value prepare_options)"
if [ -n "$prepare" ]; then
  if ! [[ "$prepare" =~ ^[a-z0-9_-]+$ ]] ||
    ! "$bin/$prepare" ${prepare_options[@]+"${prepare_options[@]}"} "$work/ms" >/dev/null; then
    echo "replay: the stick's preparation '$prepare' failed" >&2
    exit 1
  fi
fi
status=0
peer_status=0
if [ -f "$replay/peer.txt" ]; then
  # Ports of this run alone: its datagram range and, above it, the turns' meeting port.
  base=$((40000 + ($$ % 600) * 40))
  read -r -a peer_options <<<"$(value peer_options)"
  link=(--set "adhoc_port_base=$base" --set "adhoc_lockstep=$((base + 33))")
  options+=("${link[@]}")
  peer_options+=("${link[@]}")
  mkdir -p "$work/ms-peer"
  if [ -n "$prepare" ] &&
    ! "$bin/$prepare" ${prepare_options[@]+"${prepare_options[@]}"} "$work/ms-peer" >/dev/null; then
    echo "replay: the peer stick's preparation '$prepare' failed" >&2
    exit 1
  fi
  "$bin/$program" --disc "$work/disc" --ms "$work/ms-peer" --frames "$frames" \
    --input "$replay/peer.txt" --frame-hashes "$work/peer-hashes.txt" "${peer_options[@]}" \
    >"$work/peer-stdout.txt" 2>"$work/peer-stderr.txt" &
  peer_pid=$!
fi
"$bin/$program" --disc "$work/disc" --ms "$work/ms" --frames "$frames" \
  --input "$replay/input.txt" --frame-hashes "$work/hashes.txt" ${options[@]+"${options[@]}"} \
  >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
if [ -n "${peer_pid:-}" ]; then
  wait "$peer_pid" || peer_status=$?
fi
if [ "$status" -ne 0 ] || [ "$peer_status" -ne 0 ]; then
  echo "replay: $program exited with status $status, its peer $peer_status (72: a game heap overflowed)" >&2
  tail -n 20 "$work/stderr.txt" >&2
  [ -f "$work/peer-stderr.txt" ] && tail -n 20 "$work/peer-stderr.txt" >&2
  exit 1
fi
read -r stick_folder stick_count <<<"$(value stick_files)"
if [ -n "${stick_folder:-}" ]; then
  held=$(find "$work/ms/$stick_folder" -maxdepth 1 -type f 2>/dev/null | wc -l)
  if [ "$held" -ne "${stick_count:-0}" ]; then
    echo "replay: ms0:/$stick_folder holds $held files, not ${stick_count:-0}" >&2
    exit 1
  fi
fi
# The log lines the replay names, in their order (each found after the one before it).
if [ -f "$replay/log.txt" ] && [ "$update" != "--update" ]; then
  if ! awk 'NR == FNR { if ($0 !~ /^#/ && length($0)) want[n++] = $0; next }
            i < n && index($0, want[i]) { i++ }
            END { if (i < n) { print "replay: the log lacks, in order: " want[i] > "/dev/stderr"; exit 1 } }' \
      "$replay/log.txt" "$work/stdout.txt"; then
    exit 1
  fi
fi
# The checked frames' lines, "frame hash", in the order the replay lists them.
seen="$work/seen.txt"
: >"$seen"
for f in $check; do
  line=$(awk -v f="$f" '$1 == f { print; exit }' "$work/hashes.txt")
  if [ -z "$line" ]; then
    echo "replay: frame $f was not presented (the run showed $(wc -l <"$work/hashes.txt"))" >&2
    exit 1
  fi
  echo "$line" >>"$seen"
done
# The game's state digests at the run's end ("NAME HASH" lines after the frames').
awk '$1 !~ /^[0-9]+$/' "$work/hashes.txt" >>"$seen"
if [ -n "${peer_pid:-}" ]; then
  for f in $check; do
    line=$(awk -v f="$f" '$1 == f { print; exit }' "$work/peer-hashes.txt")
    if [ -z "$line" ]; then
      echo "replay: the peer did not present frame $f" >&2
      exit 1
    fi
    echo "peer $line" >>"$seen"
  done
fi
if [ "$update" = "--update" ]; then
  cp "$seen" "$replay/expected.txt"
  echo "replay: wrote $replay/expected.txt"
  exit 0
fi
if ! diff -u "$replay/expected.txt" "$seen" >"$work/diff.txt"; then
  echo "replay: $(basename "$replay") differs from its expected frame hashes:" >&2
  cat "$work/diff.txt" >&2
  echo "replay: if the change is intended, run tools/replay/update.sh" >&2
  exit 1
fi
echo "replay: $(basename "$replay"): $(wc -l <"$seen") frames and state digests as expected"
