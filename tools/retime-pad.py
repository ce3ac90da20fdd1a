#!/usr/bin/env python3
"""Re-times a long Standard pad script after a content change moved its screens.

Usage: tools/retime-pad.py BIN_DIR PAD FROM [--learn-from FRAME] [--until FRAME] [--tail FRAME]
       [-o OUT] [OPTION...]

The presses before FROM are kept as they stand, and those from --learn-from FRAME on teach the
retimer its screens: for each of them the frame before the press is shot and its picture (a 60x34 grid of block averages) is
remembered with the press's key. From FROM on, the pad's presses are a guess of the frames:
the run is played with them, and each press is checked in turn: the screen must have been still
for 10 frames before it (the game waits for input) and, where the screen looks like one learned
(few blocks differ), the press must be the one learned for it. A press after which the screen stays as it was for 400 frames is made again (once). The first press
that fails is
placed anew: a probe run without it finds the next still screen (32 frames without a change,
not black) after the screen has changed, the press goes 30 frames into it with the learned key (or the pad's own key on a
screen not learned), and the later presses move by the same shift. Presses at or after
--tail FRAME of the pad (its own navigation at its end) are not checked but move with the
shift of the last checked press. Prints the re-timed pad (to OUT with -o) and each placed press on
stderr. OPTIONs go to the game (e.g. --set standard.first_request=1).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

BLACK = None  # hash of an all-black frame, found from the run's first frame
GRID = (60, 34)
STILL_BEFORE = 10
STILL_PROBE = 32
PRESS_INTO = 30
PROBE_WINDOW = 3000
IGNORED = 400  # frames without a change after a press that changed nothing
SAME_SCREEN = 120  # blocks (of 2040) that may differ on one learned screen


def parse(path):
    items = []  # [frame, length, key, text, comments]
    comments = []
    with open(path) as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('#') or not line.strip():
                comments.append(line)
                continue
            m = re.match(r'(\d+)(?:-(\d+))?\s+(.*)$', line)
            if not m:
                sys.exit('bad pad line: ' + line)
            a = int(m.group(1))
            b = int(m.group(2)) if m.group(2) else a
            items.append([a, b - a, m.group(3), comments])
            comments = []
    return items, comments


def write(items, trailing, out):
    for a, length, key, comments, *_ in items:
        for c in comments:
            out.write(c + '\n')
        out.write(('%d-%d %s\n' % (a, a + length, key)) if length else ('%d %s\n' % (a, key)))
    for c in trailing:
        out.write(c + '\n')


def renumber(comments, shift):
    # Frames named in a comment move with its presses.
    if shift == 0:
        return comments
    return [re.sub(r'\((\d{4,})\b', lambda m: '(%d' % (int(m.group(1)) + shift), c)
            for c in comments]


class Runner:
    def __init__(self, bindir, options):
        self.bin = bindir
        self.options = options
        self.work = tempfile.mkdtemp(prefix='retime.')
        self.disc = os.path.join(self.work, 'disc')
        subprocess.run([os.path.join(bindir, 'mkdisc'), self.disc], check=True,
                       stdout=subprocess.DEVNULL)
        self.runs = 0

    def run(self, items, frames, shots):
        pad = os.path.join(self.work, 'pad')
        with open(pad, 'w') as f:
            write(items, [], f)
        ms = os.path.join(self.work, 'ms')
        sdir = os.path.join(self.work, 'shots')
        for d in (ms, sdir):
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
        hashes = os.path.join(self.work, 'hashes')
        cmd = [os.path.join(self.bin, 'standard'), '--disc', self.disc, '--ms', ms, '--frames',
               str(frames), '--input', pad, '--frame-hashes', hashes] + self.options
        shots = sorted(set(s for s in shots if 0 < s <= frames))
        if shots:
            cmd += ['--shots', sdir, '--shot-frames', ','.join(map(str, shots))]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.runs += 1
        h = [None]
        with open(hashes) as f:
            for line in f:
                h.append(line.split()[1])
        cache = {}

        def sig(s):
            if s not in cache:
                cache[s] = self.signature(os.path.join(sdir, 'frame_%06d.png' % s))
            return cache[s]
        return h, sig

    @staticmethod
    def signature(png):
        if not os.path.exists(png):
            return None
        raw = subprocess.run(['convert', png, '-alpha', 'off', '-scale', '%dx%d!' % GRID,
                              '-depth', '8', 'rgb:-'], check=True, capture_output=True).stdout
        return raw


def differ(a, b):
    d = [abs(x - y) for x, y in zip(a, b)]
    return sum(1 for i in range(0, len(d), 3) if d[i] + d[i + 1] + d[i + 2] > 48)


def learned_key(learned, sig, previous):
    # A learned list is left by cross (to its leave row), then circle: a screen learned with both
    # keys, or with cross, takes circle right after a cross.
    ds = [(differ(s, sig), key) for s, key in learned]
    if not ds:
        return None
    best = min(d for d, _ in ds)
    if best > SAME_SCREEN:
        return None
    keys = set(k for d, k in ds if d <= min(best + 40, SAME_SCREEN))
    if {'CROSS', 'CIRCLE'} <= keys:
        return 'CIRCLE' if previous == 'CROSS' else 'CROSS'
    key = min(ds)[1]
    return 'CIRCLE' if key == 'CROSS' and previous == 'CROSS' else key


def still_since(h, frame):
    # First frame of the still stretch that frame belongs to.
    f = frame
    while f > 1 and h[f - 1] == h[frame]:
        f -= 1
    return f


def main():
    args = sys.argv[1:]
    if len(args) < 3:
        sys.exit(__doc__)
    bindir, padpath, start = args[0], args[1], int(args[2])
    args = args[3:]
    until = tail = None
    learn_from = 600
    out = None
    options = []
    while args:
        a = args.pop(0)
        if a == '--until':
            until = int(args.pop(0))
        elif a == '--tail':
            tail = int(args.pop(0))
        elif a == '--learn-from':
            learn_from = int(args.pop(0))
        elif a == '-o':
            out = args.pop(0)
        else:
            options.append(a)
    items, trailing = parse(padpath)
    runner = Runner(bindir, options)
    fixed = [it for it in items if it[0] < start]
    guess = [it + [tail is not None and it[0] >= tail] for it in items if it[0] >= start]
    presses = [it for it in fixed if it[1] > 0]
    h, sigs = runner.run(fixed, start, [it[0] - 1 for it in presses])
    global BLACK
    BLACK = h[1]
    learned = [(sigs(it[0] - 1), it[2]) for it in presses
               if it[0] >= learn_from and sigs(it[0] - 1)]
    print('learned %d screens' % len(learned), file=sys.stderr)
    done = list(fixed)
    last_end = fixed[-1][0] + fixed[-1][1] if fixed else 0
    shift = 0
    tried = set()
    stop = None
    while guess:
        if until is not None and guess[0][0] >= until:
            break
        if tail is not None and guess[0][4]:
            done += guess
            guess = []
            break
        checked = [it for it in guess if it[1] > 0 and not it[4]]
        frames = min(checked[-1][0] + 1, (until or 10**9)) if checked else guess[-1][0] + 1
        h, sigs = runner.run(done + guess, frames, [it[0] - 1 for it in checked[:400]])
        ok = 0
        failed = None
        previous = done[-1][2]
        previous_ignored = False
        for it in guess:
            if it[1] == 0:
                ok += 1
                continue
            if it not in checked[:400] or it[0] - 1 >= len(h):
                break
            p = it[0]
            sig = sigs(p - 1)
            since = still_since(h, p - 1)
            still = all(h[p - 1 - k] == h[p - 1] for k in range(STILL_BEFORE)) and \
                (since > last_end or p - 1 - last_end >= IGNORED) and h[p - 1] != BLACK
            want = learned_key(learned, sig, previous) if sig else None
            ignored = since <= last_end
            if ignored and previous_ignored:
                still = False
            if still and (want is None or want == it[2]):
                previous_ignored = ignored
                last_end = p + it[1]
                previous = it[2]
                ok += 1
                continue
            failed = it
            break
        done += guess[:ok]
        guess = guess[ok:]
        if failed is None:
            continue
        # Place the failed press anew after the last good one.
        probe_to = last_end + PROBE_WINDOW
        shots = list(range(last_end + 8, probe_to, 8))
        h, sigs = runner.run(done, probe_to, shots)
        f = last_end + 1
        while f < len(h) and h[f] == h[last_end]:
            f += 1
        g = None
        if f - last_end > IGNORED:
            # The last press changed nothing: press again on the same screen.
            f = last_end + 1
            g = last_end + IGNORED + 1
        while g is None and f + STILL_PROBE < len(h):
            s = still_since(h, f + STILL_PROBE)
            if s <= f and h[f] != BLACK:
                g = f + PRESS_INTO
                break
            f += 1
        if g is None:
            stop = 'no still screen within %d frames after %d' % (PROBE_WINDOW, last_end)
            break
        sig = None
        for s in shots:
            if s >= f and h[s] == h[f]:
                sig = sigs(s)
                break
        want = learned_key(learned, sig, done[-1][2]) if sig else None
        key = want or failed[2]
        if (g, key) in tried:
            stop = 'the press at %d (%s) fails again: place it by hand' % (g, key)
            break
        tried.add((g, key))
        delta = g - failed[0]
        shift += delta
        print('%d %s -> %d %s' % (failed[0], failed[2], g, key), file=sys.stderr)
        guess = [[a + delta, n, k, renumber(c, delta), t] for a, n, k, c, t in guess]
        guess[0][2] = key
    done += guess
    with (open(out, 'w') if out else sys.stdout) as o:
        write(done, trailing, o)
    print('%d runs' % runner.runs, file=sys.stderr)
    shutil.rmtree(runner.work, ignore_errors=True)
    if stop:
        sys.exit(stop + ' (the pad is written as far as it goes)')


if __name__ == '__main__':
    main()
