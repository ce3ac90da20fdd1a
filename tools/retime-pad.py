#!/usr/bin/env python3
"""Re-times a long Standard pad script after a content change moved its menus.

Usage: tools/retime-pad.py BIN_DIR PAD --timed-on OLD_BIN_DIR [--keep KEEP_PAD FRAME --at INDEX]
       [--window N] [--prepare 'PROGRAM [ARG...]'] [--list] [-o OUT] [OPTION...]

PAD is the script as it was timed on the build in OLD_BIN_DIR (e.g. an older revision's pad
and programs). Both builds print "menu: open N NAME (vblank F)" at --log-level 4 each time the
menu task opens a menu; the retimer plays PAD on OLD_BIN_DIR and cuts its presses into
segments, one per menu opened: a press belongs to the last menu opened before it and keeps its
distance from that opening. On BIN_DIR it then lays the segments one after the other, each at
the frame where the new build opens that segment's menu. Where the new build opens a menu
before a segment's presses are done, the rest of them are dropped; where it opens none after
them, the segment's last press is repeated at its own pace until a menu opens (at most 40
times); where it opens another menu than the next segment's, the segment after that is taken
if it is that menu (the new season lacks one), else a copy of the latest segment of that menu
is put in (the new season has one more). The last segment is laid as it stands (the script's
own end). Each dropped, repeated, skipped or added step is printed on stderr. Each pass lays
all the segments left at their old distances first and takes, in one run, every one whose next
menu opens where it did; only the first one that meets another menu or frame is settled alone.

--keep KEEP_PAD FRAME keeps KEEP_PAD's presses before FRAME (a script already timed on BIN_DIR
that far); the first menu BIN_DIR opens after them is PAD's segment INDEX (--at; --list prints
PAD's segments with their indices and frames and stops). Without --keep, the presses before
PAD's first menu are kept and the segments start at 0. --window N (default 1500) is how long
after a segment's last press a menu may take to open. OPTIONs go to both programs (e.g. --set
standard.first_request=1). --prepare runs PROGRAM of each BIN_DIR with its ARGs on every run's
fresh memory-stick folder before the game (a replay's prepare and prepare_options).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

OPENED = re.compile(r'menu: open (\d+) (\S+) \(vblank (\d+)\)')
MAX_REPEATS = 40
PACE = 160  # frames between repeats when a segment has a single press


def parse(path):
    items = []  # [frame, length, key, comments]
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
    for a, length, key, comments in items:
        for c in comments:
            out.write(c + '\n')
        out.write(('%d-%d %s\n' % (a, a + length, key)) if length else ('%d %s\n' % (a, key)))
    for c in trailing:
        out.write(c + '\n')


def renumber(comments, shift):
    # Frames named in a comment, as "(12345", move with its presses.
    if shift == 0:
        return comments
    return [re.sub(r'\((\d{4,})\b', lambda m: '(%d' % (int(m.group(1)) + shift), c)
            for c in comments]


class Runner:
    def __init__(self, bindir, options, work, prepare):
        self.bin = bindir
        self.options = options
        self.prepare = prepare
        self.work = work
        self.disc = os.path.join(work, 'disc')
        os.makedirs(work)
        subprocess.run([os.path.join(bindir, 'mkdisc'), self.disc], check=True,
                       stdout=subprocess.DEVNULL)
        self.runs = 0

    def events(self, items, frames):
        # The menus opened in a run of `frames` vertical blanks: [(frame, number, name)].
        pad = os.path.join(self.work, 'pad')
        with open(pad, 'w') as f:
            write(items, [], f)
        ms = os.path.join(self.work, 'ms')
        shutil.rmtree(ms, ignore_errors=True)
        os.makedirs(ms)
        if self.prepare:
            subprocess.run([os.path.join(self.bin, self.prepare[0])] + self.prepare[1:] + [ms],
                           check=True, stdout=subprocess.DEVNULL)
        cmd = [os.path.join(self.bin, 'standard'), '--disc', self.disc, '--ms', ms, '--frames',
               str(frames), '--input', pad, '--log-level', '4'] + self.options
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit('%s failed (%d): %s' % (cmd[0], run.returncode, run.stderr[-400:]))
        self.runs += 1
        found = []
        for line in run.stderr.splitlines():
            m = OPENED.search(line)
            if m:
                found.append((int(m.group(3)), int(m.group(1)), m.group(2)))
        return found


def segments(items, events):
    # PAD's presses cut at each menu opening: [(number, name, opened, [[offset, length, key,
    # comments]], frames to the next opening)], and the presses before the first opening.
    before = [it for it in items if not events or it[0] < events[0][0]]
    segs = []
    for i, (frame, number, name) in enumerate(events):
        end = events[i + 1][0] if i + 1 < len(events) else None
        mine = [[it[0] - frame, it[1], it[2], it[3]] for it in items
                if it[0] >= frame and (end is None or it[0] < end)]
        segs.append((number, name, frame, mine, end - frame if end is not None else None))
    return before, segs


def lay(seg, at):
    return [[at + off, n, key, renumber(c, at - seg[2])] for off, n, key, c in seg[3]]


def repeat(presses, count):
    # The segment's last press again, `count` times at the pace of its last two presses.
    if not presses:
        return []
    last = presses[-1]
    pace = last[0] - presses[-2][0] if len(presses) > 1 else PACE
    pace = max(pace, 40)
    return [[last[0] + pace * (k + 1), last[1], last[2], []] for k in range(count)]


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    bindir, padpath = args[0], args[1]
    args = args[2:]
    old_bin = keep = keep_until = out = None
    at = 0
    window = 1500
    listing = False
    prepare = []
    options = []
    while args:
        a = args.pop(0)
        if a == '--timed-on':
            old_bin = args.pop(0)
        elif a == '--keep':
            keep, keep_until = args.pop(0), int(args.pop(0))
        elif a == '--at':
            at = int(args.pop(0))
        elif a == '--window':
            window = int(args.pop(0))
        elif a == '--prepare':
            prepare = args.pop(0).split()
            if not prepare or not re.fullmatch(r'[a-z0-9_-]+', prepare[0]):
                sys.exit('--prepare needs a program of BIN_DIR')
        elif a == '--list':
            listing = True
        elif a == '-o':
            out = args.pop(0)
        else:
            options.append(a)
    if old_bin is None:
        sys.exit('--timed-on OLD_BIN_DIR is needed\n' + __doc__)
    items, trailing = parse(padpath)
    work = tempfile.mkdtemp(prefix='retime.')
    try:
        old = Runner(old_bin, options, os.path.join(work, 'old'), prepare)
        last = max(it[0] + it[1] for it in items) if items else 0
        before, segs = segments(items, old.events(items, last + window))
        if listing:
            for i, (number, name, frame, presses) in enumerate(segs):
                print('%d %d %s %d (%d presses)' % (i, number, name, frame, len(presses)))
            return
        new = Runner(bindir, options, os.path.join(work, 'new'), prepare)
        if keep is not None:
            kept = [it for it in parse(keep)[0] if it[0] < keep_until]
        else:
            kept, at = before, 0
        done = list(kept)
        upto = (done[-1][0] + done[-1][1]) if done else 0
        opened = [e for e in new.events(done, upto + window) if e[0] > upto]
        if not opened or opened[0][1] != segs[at][0]:
            sys.exit('after the kept presses the new build opens %s, not segment %d (menu %d)' %
                     (opened[:1], at, segs[at][0]))
        frame = opened[0][0]
        queue = list(segs[at:])
        while queue:
            # First lay every segment at the distance it had on the old build: those whose next
            # menu opens just where it did are taken as they are, one run for all of them.
            plan, at_frame = [], frame
            for seg in queue:
                plan.append(lay(seg, at_frame))
                at_frame += seg[4] or 0
            found = new.events(done + [p for ps in plan for p in ps],
                               max([at_frame] + [p[0] + p[1] for ps in plan for p in ps]) + window)
            while len(queue) > 1:
                later = [e for e in found if e[0] > frame]
                if not later or later[0][0] != frame + queue[0][4] or later[0][1] != queue[1][0]:
                    break
                done += plan.pop(0)
                frame += queue.pop(0)[4]
            seg = queue.pop(0)
            presses = lay(seg, frame)
            if not queue:
                done += presses
                break
            nxt = None
            for extra in range(MAX_REPEATS + 1):
                trial = presses + repeat(presses, extra)
                end = max([frame] + [p[0] + p[1] for p in trial])
                later = [e for e in new.events(done + trial, end + window) if e[0] > frame]
                if later:
                    nxt = later[0]
                    if extra:
                        print('%d %s at %d: its last press %d more times' %
                              (seg[0], seg[1], frame, extra), file=sys.stderr)
                    presses = trial
                    break
            if nxt is None:
                sys.exit('%d %s at %d: no menu opens after its presses (the pad is not '
                         'written)' % (seg[0], seg[1], frame))
            dropped = [p for p in presses if p[0] >= nxt[0]]
            if dropped:
                print('%d %s at %d: %d presses dropped (%d %s opens at %d)' %
                      (seg[0], seg[1], frame, len(dropped), nxt[1], nxt[2], nxt[0]),
                      file=sys.stderr)
            done += [p for p in presses if p[0] < nxt[0]]
            frame = nxt[0]
            if nxt[1] == queue[0][0]:
                continue
            if len(queue) > 1 and nxt[1] == queue[1][0]:
                gone = queue.pop(0)
                print('%d %s: not opened by the new build, skipped (at %d)' %
                      (gone[0], gone[1], frame), file=sys.stderr)
                continue
            like = [s for s in segs if s[0] == nxt[1] and s[2] <= seg[2]] or \
                   [s for s in segs if s[0] == nxt[1]]
            if not like:
                sys.exit('%d %s opens at %d, and the pad has no presses for it' %
                         (nxt[1], nxt[2], frame))
            copy = like[-1]
            print('%d %s at %d: one more, with the presses of the one at %d' %
                  (nxt[1], nxt[2], frame, copy[2]), file=sys.stderr)
            queue.insert(0, (copy[0], copy[1], copy[2], [p[:3] + [[]] for p in copy[3]], copy[4]))
        with (open(out, 'w') if out else sys.stdout) as o:
            write(done, trailing, o)
        print('%d runs' % (old.runs + new.runs), file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
