#!/usr/bin/env python3
"""Moves the presses of tarn_psp pad scripts, and the frames of their replays, by a number of frames.

Usage: tools/shift-pad.py FROM BY FILE...

Every press of a pad script (lines "FRAME KEYS" or "FIRST-LAST KEYS") at or after frame FROM moves
BY frames later (a range moves whole when its first frame is at or after FROM); comment lines
stay as they are. A replay folder's replay.conf moves its checked frames at or after FROM and its
run length (frames=) by the same shift. Files are rewritten in place; each file's moved count is
printed.
"""
import os
import re
import sys

PRESS = re.compile(r"^(\d+)(?:-(\d+))?(\s.*)$")


def shift_pad(lines, start, by):
    out, moved = [], 0
    for line in lines:
        m = PRESS.match(line)
        if not m or int(m.group(1)) < start:
            out.append(line)
            continue
        first = int(m.group(1)) + by
        span = f"{first}" if m.group(2) is None else f"{first}-{int(m.group(2)) + by}"
        out.append(span + m.group(3) + "\n")
        moved += 1
    return out, moved


def shift_conf(lines, start, by):
    out, moved = [], 0
    for line in lines:
        if line.startswith("frames="):
            out.append(f"frames={int(line[7:]) + by}\n")
            moved += 1
        elif line.startswith("check="):
            frames = [int(f) for f in line[6:].split()]
            moved += sum(1 for f in frames if f >= start)
            out.append("check=" + " ".join(str(f + by if f >= start else f) for f in frames) + "\n")
        else:
            out.append(line)
    return out, moved


def main(argv):
    if len(argv) < 4 or not argv[1].isdigit() or not re.fullmatch(r"-?\d+", argv[2]):
        sys.stderr.write(__doc__)
        return 2
    start, by = int(argv[1]), int(argv[2])
    for path in argv[3:]:
        with open(path) as f:
            lines = f.readlines()
        conf = os.path.basename(path) == "replay.conf"
        out, moved = (shift_conf if conf else shift_pad)(lines, start, by)
        with open(path, "w") as f:
            f.writelines(out)
        print(f"{path}: {moved} moved")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
