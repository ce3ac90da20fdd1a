#pragma once
// Large writes of new files done beside the game: the bytes are copied into a bounded staging
// ring and written, and the file closed (and new files of listed folders made first), by a host
// thread in the order they came. The caller has
// reserved the blocks, so the write cannot run out of room; whatever can observe the file waits
// for its queued writes first (doing them itself while the writer does none). A host error in a
// queued write is kept for the file's next call, or logged when its handle is gone. Part of
// platform/io; it uses platform/base and the C library.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/io/IoPath.h"

namespace host::writebehind {

// The queued writes of one host file.
struct File;

// True when writes can be queued now. The first call starts the writer, which readies its ring
// beside the caller; until then writes are the caller's to do.
bool ready();

// A record for the host file open on `fd` (device and inode `dev`, `ino`); `path` names it in
// messages.
File* track(int fd, uint64_t dev, uint64_t ino, const std::string& path);

// Queues `size` bytes of `data` for `at` in `file`. The bytes are copied before it returns
// (waiting for room in the ring when it is full).
void write(File& file, const void* data, size_t size, off_t at);

// Waits until the file's queued writes are done. Returns the first host error (errno) of its
// writes not reported yet, 0 when none; the error is then reported (logged once).
int wait(File& file);

// The first error of the file's finished writes not reported yet (0 when none), without waiting.
int takeError(File& file);

// Hands the file's descriptor to the writer, which closes it after the file's writes; `file` is
// gone. Returns an error of its writes known now (errno), else 0. An error that comes later is
// logged.
int close(File* file);

// Waits for the queued writes of each file that is the host file `dev`, `ino`. True when there
// were any.
bool waitFor(uint64_t dev, uint64_t ino);

// Jobs done so far: taken before a host file's status is read, it tells queuedEnd() which jobs
// that status may not show.
uint64_t doneSoFar();

// Whether the host file `dev`, `ino` may have changed since its status was read when doneSoFar()
// was `since`: a job of it was done since, or is still queued. `end` takes the furthest end of its
// queued writes (0 when none): its size once they are done is at least that.
bool queuedEnd(uint64_t since, uint64_t dev, uint64_t ino, uint64_t& end);

// A record for the host file open on `fd` (`dev`, `ino`, `path` as for track()), opened again
// while jobs of its earlier handles are queued: its writes are queued after them, and waiting for
// its writes waits for theirs too. Null, with nothing made, when the file has no such jobs or a
// record of it has its handle still open.
File* adopt(int fd, uint64_t dev, uint64_t ino, const std::string& path);

// A record for a file the writer makes from `d` with host `flags` (see iopath::deferCreate)
// before the writes queued for it; `path` names it in messages, `job` takes the number of the
// make (see waitMade). When it cannot be made, its error comes back from every later call on the
// record (logged once) and its writes are dropped.
File* make(iopath::DeferredCreate d, int flags, const std::string& path, uint64_t& job);

// Waits until the file of a record from make() is made. Returns 0 with its descriptor in `fd`
// (the record's still: it is closed with the record), or the error of its make.
int made(File& file, int& fd);

// Waits until the file of make job number `job` is made, and so those of every make before it
// (files are made in order, possibly ahead of the jobs queued before them).
void waitMade(uint64_t job);

// Bytes of queued writes not written yet (at most).
uint64_t bytesNotWritten();

// Waits for every queued write and close; logs the errors of files whose handles are gone.
void drain();

// Queued jobs not done yet (a write or a close each).
uint64_t pending();

// How often a caller has had to wait for the writer so far.
uint64_t waits();

// The writer's write call (tests put errors in through it); nullptr restores pwrite.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size, off_t at);
void setWriteFunction(WriteFunction f);
// The writer's make call (openat's arguments, as iopath::makeDeferred's); nullptr restores openat.
using MakeFunction = iopath::MakeFunction;
void setMakeFunction(MakeFunction f);

// How often a host thread of the writer's or the split read's, and a caller waiting for one,
// looks for work before sleeping (pause()s): none when the process has few cores.
unsigned idleSpins();
// Sets that count; returns the count before. For tests.
unsigned setIdleSpins(unsigned spins);

// Starts a detached host thread of `main` beside the caller; false (errno set) when it cannot.
bool startThread(void* (*main)(void*));

// Lets the core rest a moment in a spin.
void pause();

// Looks at `ready` until it holds, at most `spins` times (taken off it), a pause() between
// looks; true once it holds. A thread that spins a little before it sleeps is rarely asleep when
// the next work comes, so that whoever brings it needs no host call to wake it.
template <class Ready>
bool spinUntil(unsigned& spins, Ready&& ready) {
    for (; spins > 0; --spins) {
        if (ready())
            return true;
        pause();
    }
    return ready();
}

// Takes `held`'s mutex, trying a while before it blocks: the host threads' locks are held for
// a few lines of bookkeeping, so one found taken is soon free, and neither side then makes a
// host call (to sleep, and to wake the sleeper).
void lock(std::unique_lock<std::mutex>& held);

}  // namespace host::writebehind
