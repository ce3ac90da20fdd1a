#!/usr/bin/env bash
# Puts the club editor's presses (tools/club-editor.presses) into pad scripts of a new game with
# a new club: the comment "# Club editor..." and the press after it, at the presses' anchor
# frame, give way to the presses' lines, and every later press, and every frame number of 4 or
# more digits after the anchor in a comment (not a message or guide number),
# moves by the presses' shift. With --conf, shifts a replay.conf instead: its frames=
# and check= frames and the frame numbers of its comments, from the anchor on.
# Usage: tools/insert-club-editor.sh [--conf] FILE...   (each file is rewritten in place)
set -euo pipefail
cd "$(dirname "$0")/.."
presses=tools/club-editor.presses
anchor=$(sed -n 's/^anchor \([0-9][0-9]*\)$/\1/p' "$presses")
shift_by=$(sed -n 's/^shift \([0-9][0-9]*\)$/\1/p' "$presses")
[ -n "$anchor" ] && [ -n "$shift_by" ] || { echo "$presses: needs anchor and shift lines" >&2; exit 2; }
mode=pad
if [ "${1:-}" = "--conf" ]; then
  mode=conf
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--conf] FILE..." >&2; exit 2; }
for file in "$@"; do
  tmp=$(mktemp)
  if ! awk -v mode="$mode" -v anchor="$anchor" -v by="$shift_by" -v presses="$presses" '
    # Frame numbers of a comment from the anchor on, except ids named before them.
    function shiftText(s,   out, pre, num, word) {
      out = ""
      while (match(s, /[0-9][0-9][0-9][0-9]+/)) {
        pre = substr(s, 1, RSTART - 1)
        num = substr(s, RSTART, RLENGTH)
        s = substr(s, RSTART + RLENGTH)
        word = ""
        if (match(pre, /[A-Za-z]+ $/)) word = substr(pre, RSTART, RLENGTH - 1)
        if (num + 0 > anchor && word !~ /^(message|messages|guide|id|funds)$/ &&
            substr(s, 1, 1) !~ /[0-9A-Za-z_]/ && substr(pre, length(pre), 1) !~ /[A-Za-z_.]/)
          num = num + by
        out = out pre num
      }
      return out s
    }
    # A press line: "N ..." or "A-B ...", moved when it lies after the anchor.
    function shiftPress(line,   head, rest, a, b, parts) {
      head = line
      sub(/[ \t].*/, "", head)
      rest = substr(line, length(head) + 1)
      if (split(head, parts, "-") == 2) {
        a = parts[1] + 0; b = parts[2] + 0
        if (a > anchor) { a += by; b += by }
        return a "-" b rest
      }
      a = head + 0
      if (a > anchor) a += by
      return a rest
    }
    # The lines after the shift line, comments and presses, go in as they stand.
    BEGIN { while ((getline l < presses) > 0) { if (taking) text[n++] = l; if (l ~ /^shift /) taking = 1 } }
    mode == "conf" {
      if ($0 ~ /^frames=/) { v = substr($0, 8) + 0; print "frames=" (v > anchor ? v + by : v); next }
      if ($0 ~ /^check=/) {
        k = split(substr($0, 7), f, " "); out = "check="
        for (i = 1; i <= k; ++i) out = out (i > 1 ? " " : "") (f[i] + 0 > anchor ? f[i] + by : f[i])
        print out; next
      }
      if ($0 ~ /^#/) { print shiftText($0); next }
      print; next
    }
    !done && /^# Club editor/ { marker = 1; next }
    marker {
      head = $0; sub(/[ \t].*/, "", head); split(head, p, "-")
      if (p[1] + 0 != anchor) { print "the press after the club editor comment is not at frame " anchor > "/dev/stderr"; exit 1 }
      for (i = 0; i < n; ++i) print text[i]
      marker = 0; done = 1; next
    }
    /^#/ { print shiftText($0); next }
    /^[0-9]/ { print shiftPress($0); next }
    { print }
    END { if (mode == "pad" && !done) { print "no \"# Club editor\" comment" > "/dev/stderr"; exit 1 } }
  ' "$file" >"$tmp"; then
    rm -f "$tmp"
    echo "$file: left as it was" >&2
    exit 1
  fi
  cat "$tmp" >"$file"
  rm -f "$tmp"
done
