#include "platform/io/IoWriteBehind.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/base/HostAllocator.h"
#include "platform/base/HostThreadPlacement.h"
#include "platform/base/Log.h"
#include "platform/io/IoPath.h"
#include "platform/io/IoSplitRead.h"

namespace host::writebehind {

struct File {
    HOST_ALLOCATED
    int fd = -1;
    uint64_t dev = 0, ino = 0;
    HostString path;
    uint64_t last = 0;    // sequence number of its last queued job (0: none yet)
    int error = 0;        // first host error of its writes not reported yet
    bool closed = false;  // its handle is gone
    // A file the writer makes: until its make is done `fd` is -1; one not made keeps its error
    // in `error` for every later call (logged once) and has its other jobs skipped.
    iopath::DeferredCreate make;
    int makeFlags = 0;
    bool unmade = false;
    bool told = false;  // its make's error was reported
};

namespace {

// The staging ring: room for the largest writes the games make at once, so that the game
// rarely waits for the writer. It is faulted in a huge page at a time as the writes come near
// its end, by a thread of its own while the writer writes: a run with few large writes pays for
// little of it, and a page the host has to supply afresh (milliseconds) holds up no write.
constexpr size_t kRingBytes = size_t{16} << 20;
constexpr size_t kGrowBytes = size_t{2} << 20;
// A write is queued in chunks of at most this, so that the writer starts on its first chunk
// while the rest is still being copied.
constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr uint64_t kMaxJobs = 1024;
// The chunks of a write that fit in the ring one behind the other are copied at once (by
// several threads when large), at most this many.
constexpr size_t kBatchChunks = 8;
// Looks for a new job this often before the writer sleeps (about 100 us): the games queue a
// file's jobs a few at a time, a little apart. Only with this many cores or more: on fewer, a
// thread that spins holds up the one it waits for.
constexpr unsigned kIdleSpins = 4096;
constexpr int kSpinCores = 4;
// Tries this often for a lock found taken before blocking on it (a few microseconds).
constexpr unsigned kLockSpins = 128;

struct Job {
    File* file = nullptr;
    uint64_t dev = 0, ino = 0;  // its file's, kept after the file's record is gone
    size_t at = 0;              // in the ring
    size_t size = 0;            // bytes to write; a close has none
    size_t span = 0;  // ring bytes it holds, with what was skipped at the ring's end for it
    off_t offset = 0;
    bool close = false;
    bool make = false;
    // A make done ahead by the maker, or a write by the co-writer, before the writer comes to
    // it: its outcome, as doMake's or doJob's.
    enum Ahead : uint8_t { NotYet, Making, Made } ahead = NotYet;
    int aheadFd = -1;
    int aheadError = 0;
    struct stat aheadStat {};
};

struct Writer {
    HOST_ALLOCATED
    std::mutex lock;
    std::condition_variable work;      // the writer waits for jobs
    std::condition_variable progress;  // callers wait for jobs done
    std::condition_variable growth;    // the grower waits for writes near the ring's end
    std::condition_variable makes;     // the maker waits for makes
    std::condition_variable ahead;     // the co-writer waits for writes it may do ahead
    uint64_t makeScan = 0;             // jobs before this need nothing of the maker
    unsigned making = 0;               // makes under way whose file's identity is not known yet
    bool grower = false;               // a thread of its own grows the ring, not the writer
    bool started = false;
    std::atomic<bool> ringReady{false};
    uint8_t* ring = nullptr;
    size_t cap = 0;             // bytes of the ring faulted in and in use
    bool growing = false;       // the writer is faulting in more
    size_t head = 0, used = 0;  // where the next bytes go; bytes held (skipped ones too)
    size_t tail = 0;            // the end of the last write done: held bytes start here
    // Job n at n % kMaxJobs, each written when queued and read only after: left unset before
    // (the kept jobs' pages are met only as far as a run queues jobs).
    Job* jobs = nullptr;
    std::atomic<uint64_t> queued{
        0};  // jobs queued so far, numbered from 1 (changed under the lock)
    std::atomic<uint64_t> finished{0};
    bool running = false;     // a job is being done (by the writer or a waiting caller)
    HostVector<File*> files;  // every file with a handle or a queued job
    HostVector<File*> lost;   // closed files whose writes failed, to be logged
    std::atomic<bool> anyLost{false};
    std::atomic<uint64_t> waits{0};
    std::atomic<uint64_t> bytesQueued{0}, bytesDone{0};  // of the write jobs
    WriteFunction writeFn = nullptr;
    MakeFunction makeFn = nullptr;
    // Whether each thread sleeps on its condition: set by it before it waits, cleared by whoever
    // wakes it. A thread that does not sleep is not signalled.
    bool writerAsleep = false, makerAsleep = false, growerAsleep = false, coWriterAsleep = false;
    unsigned watchers = 0;  // callers waiting on `progress`
    // The signals due, sent once the lock is given up (see release()): the thread woken then
    // does not wait for the lock at once.
    uint8_t due = 0;
    // Bumped with every change a sleeper may wait for (a job queued or done, a file made, the ring
    // grown): watched a while before sleeping.
    std::atomic<uint64_t> news{0};
    std::atomic<unsigned> idleSpins{0};
};

enum : uint8_t {
    kWakeWriter = 1,
    kWakeMaker = 2,
    kWakeGrower = 4,
    kWakeCallers = 8,
    kWakeCoWriter = 16
};

unsigned spinsForCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const bool few =
        sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) < kSpinCores;
    return few ? 0 : kIdleSpins;
}

Writer* makeWriter() {
    auto* w = new Writer;
    w->jobs = static_cast<Job*>(hostAlloc(sizeof(Job) * kMaxJobs, alignof(Job)));
    w->idleSpins.store(spinsForCores(), std::memory_order_relaxed);
    return w;
}

Writer& writer() {
    static Writer* w = makeWriter();
    return *w;
}

void send(Writer& w, uint8_t due) {
    if (due & kWakeWriter)
        w.work.notify_one();
    if (due & kWakeMaker)
        w.makes.notify_one();
    if (due & kWakeGrower)
        w.growth.notify_one();
    if (due & kWakeCallers)
        w.progress.notify_all();
    if (due & kWakeCoWriter)
        w.ahead.notify_one();
}

// Sends the signals due now, the lock held (before the caller sleeps).
void signal(Writer& w) {
    send(w, w.due);
    w.due = 0;
}

// Gives up the lock, then sends the signals due.
void release(Writer& w, std::unique_lock<std::mutex>& held) {
    const uint8_t due = w.due;
    w.due = 0;
    held.unlock();
    send(w, due);
}

// The lock taken by a caller, given up with its signals sent.
struct Held {
    Writer& w;
    std::unique_lock<std::mutex> lock;
    explicit Held(Writer& writer) : w(writer), lock(writer.lock, std::defer_lock) {
        writebehind::lock(lock);
    }
    ~Held() {
        if (lock.owns_lock())
            release(w, lock);
    }
};

// Wakes the writer if it sleeps (it looks for work before it does).
void wakeWriter(Writer& w) {
    if (w.writerAsleep) {
        w.writerAsleep = false;
        w.due |= kWakeWriter;
    }
}

// Tells the callers waiting that jobs were done.
void tellCallers(Writer& w) {
    if (w.watchers != 0)
        w.due |= kWakeCallers;
}

void logError(const File& f, int err, const char* when) {
    host::log(host::LogLevel::Error, "%s %s failed%s: %s", f.unmade ? "making" : "writing",
              f.path.c_str(), when, std::strerror(err));
}

// The closed files' errors: logged here, on the caller's thread.
void logLost(Writer& w, std::unique_lock<std::mutex>& held) {
    if (!w.anyLost.load(std::memory_order_acquire))
        return;
    HostVector<File*> files;
    files.swap(w.lost);
    w.anyLost.store(false, std::memory_order_relaxed);
    release(w, held);
    for (File* f : files) {
        logError(*f, f->error, " after its file was closed");
        delete f;
    }
    lock(held);
}

int makeAt(int folder, const char* name, int flags) {
    return ::openat(folder, name, flags, 0644);
}

// Makes the file of a make job: its descriptor and status in `fd`, `st`. Returns the error.
int doMake(MakeFunction fn, File& f, int& fd, struct stat& st) {
    fd = iopath::makeDeferred(f.make, f.makeFlags, fn != nullptr ? fn : &makeAt);
    if (fd < 0)
        return errno;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        fd = -1;
        return err;
    }
    return 0;
}

// The host write call of the jobs (pwrite unless a test set another).
WriteFunction writeFunction(const Writer& w) {
    return w.writeFn != nullptr ? w.writeFn : &::pwrite;
}

// Writes the bytes of write job `j` to `fd`. Returns the error.
int writeOut(WriteFunction fn, int fd, const uint8_t* ring, const Job& j) {
    size_t done = 0;
    while (done < j.size) {
        const ssize_t n =
            fn(fd, ring + j.at + done, j.size - done, j.offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int doJob(WriteFunction fn, const uint8_t* ring, const Job& j) {
    if (j.file->fd < 0)
        return 0;  // of a file not made: its make's error stands for it
    if (j.close)
        return ::close(j.file->fd) == 0 ? 0 : errno;
    return writeOut(fn, j.file->fd, ring, j);
}

// The ring's mapping, on huge pages where the host has them (faulted in a tenth of the time of
// small ones). Null when there is no room.
uint8_t* makeRing() {
    constexpr size_t kHugePage = size_t{2} << 20;
    void* map = mmap(nullptr, kRingBytes + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED)
        return nullptr;
    const uintptr_t at = (reinterpret_cast<uintptr_t>(map) + kHugePage - 1) & ~(kHugePage - 1);
    auto* ring = reinterpret_cast<uint8_t*>(at);
    madvise(ring, kRingBytes, MADV_HUGEPAGE);
    return ring;
}

// Faults in `size` bytes at `at`, so that the game's copies into them take no faults.
void faultIn(uint8_t* at, size_t size) {
    if (madvise(at, size, MADV_POPULATE_WRITE) == 0)
        return;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (size_t i = 0; i < size; i += page)
        at[i] = 0;
}

// Whether the ring should grow now: the writes come near its end, and none of its held bytes
// lie past that end's wrap (what is held is one run from `tail` to `head`).
bool canGrow(const Writer& w) {
    return w.cap < kRingBytes && !w.growing && (w.used == 0 || w.tail < w.head) &&
           w.head + 2 * kChunkBytes > w.cap;
}

// Wakes the thread that grows the ring when it should grow and that thread sleeps.
void wakeGrower(Writer& w) {
    if (!canGrow(w))
        return;
    if (!w.grower) {
        wakeWriter(w);
    } else if (w.growerAsleep) {
        w.growerAsleep = false;
        w.due |= kWakeGrower;
    }
}

// Faults in the ring's next part (canGrow() holds), with the lock given up meanwhile.
void grow(Writer& w, std::unique_lock<std::mutex>& held) {
    w.growing = true;
    uint8_t* const at = w.ring + w.cap;
    release(w, held);
    faultIn(at, kGrowBytes);
    lock(held);
    w.cap += kGrowBytes;
    w.growing = false;
    w.news.fetch_add(1, std::memory_order_release);
    tellCallers(w);
}

// Whether the next job can be taken: there is one, and no one is doing one (jobs are done one
// at a time, in order).
bool canRun(const Writer& w) {
    const uint64_t next = w.finished.load(std::memory_order_relaxed) + 1;
    return !w.running && w.queued.load(std::memory_order_relaxed) >= next &&
           w.jobs[next % kMaxJobs].ahead != Job::Making;
}

// The job number of the make the maker may do next, 0 for none: the first make not done yet,
// once every make before it is done (files are made one at a time, in order), and not the one
// the writer is doing.
uint64_t nextMake(Writer& w) {
    const uint64_t finished = w.finished.load(std::memory_order_relaxed);
    const uint64_t queued = w.queued.load(std::memory_order_relaxed);
    w.makeScan = std::max(w.makeScan, finished + 1);
    for (; w.makeScan <= queued; ++w.makeScan) {
        const Job& j = w.jobs[w.makeScan % kMaxJobs];
        if (!j.make || j.ahead == Job::Made)
            continue;
        if (j.ahead == Job::Making || (w.makeScan == finished + 1 && w.running))
            return 0;
        return w.makeScan;
    }
    return 0;
}

// Wakes the maker if it sleeps.
void wakeMaker(Writer& w) {
    if (w.makerAsleep) {
        w.makerAsleep = false;
        w.due |= kWakeMaker;
    }
}

// Wakes the co-writer if it sleeps.
void wakeCoWriter(Writer& w) {
    if (w.coWriterAsleep) {
        w.coWriterAsleep = false;
        w.due |= kWakeCoWriter;
    }
}

// Jobs past the next one that the co-writer looks at for a write it may do ahead.
constexpr uint64_t kAheadScan = 64;

// The descriptor the write job `seq` can go to ahead of the jobs before it, -1 when it has to
// wait for them: a file's jobs reach the host in their order, so its file must be made (or made
// ahead) and every earlier job of that host file done, or done ahead (no close among them).
int aheadFd(const Writer& w, uint64_t seq) {
    const Job& j = w.jobs[seq % kMaxJobs];
    const File& f = *j.file;
    if (f.unmade)
        return -1;
    const bool known = j.dev != 0 || j.ino != 0;
    int fd = f.fd;
    for (uint64_t n = w.finished.load(std::memory_order_relaxed) + 1; n < seq; ++n) {
        const Job& e = w.jobs[n % kMaxJobs];
        if (e.file != j.file && !(known && e.dev == j.dev && e.ino == j.ino))
            continue;
        if (e.ahead != Job::Made || e.close)
            return -1;
        if (e.make) {
            if (e.file != j.file || e.aheadFd < 0)
                return -1;
            fd = e.aheadFd;
        }
    }
    return fd;
}

// The write job the co-writer may do next (0 for none), with the descriptor it goes to: the
// first one in the jobs after the next (the writer's) that can go ahead.
uint64_t nextAhead(const Writer& w, int& fd) {
    const uint64_t finished = w.finished.load(std::memory_order_relaxed);
    const uint64_t queued =
        std::min(w.queued.load(std::memory_order_relaxed), finished + 1 + kAheadScan);
    for (uint64_t n = finished + 1; n <= queued; ++n) {
        const Job& j = w.jobs[n % kMaxJobs];
        if (j.make || j.close || j.size == 0 || j.ahead != Job::NotYet ||
            (n == finished + 1 && w.running))
            continue;
        fd = aheadFd(w, n);
        if (fd >= 0)
            return n;
    }
    return 0;
}

// Gives `f`, made by job `seq` with status `st`, its identity, and so its jobs still queued.
void identify(Writer& w, File& f, uint64_t seq, const struct stat& st) {
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    for (uint64_t n = seq; n <= w.queued.load(std::memory_order_relaxed); ++n) {
        Job& j = w.jobs[n % kMaxJobs];
        if (j.file == &f) {
            j.dev = f.dev;
            j.ino = f.ino;
        }
    }
}

// Takes the outcome of job `seq`, the make of `f`: its descriptor `fd` (-1: not made) with
// status `st`.
void madeFile(Writer& w, File& f, uint64_t seq, int fd, const struct stat& st) {
    if (fd < 0) {
        f.unmade = true;
        return;
    }
    f.fd = fd;
    identify(w, f, seq, st);
}

// Does the next job (canRun() holds), with the lock given up meanwhile.
void runNext(Writer& w, std::unique_lock<std::mutex>& held) {
    const uint64_t seq = w.finished.load(std::memory_order_relaxed) + 1;
    const Job j = w.jobs[seq % kMaxJobs];
    const WriteFunction fn = writeFunction(w);
    const MakeFunction makeFn = w.makeFn;
    w.running = true;
    // A make queued behind this job is done by the maker meanwhile, a write of another file by
    // the co-writer.
    if (nextMake(w) != 0)
        wakeMaker(w);
    if (w.queued.load(std::memory_order_relaxed) > seq)
        wakeCoWriter(w);
    int made = j.aheadFd;
    struct stat st = j.aheadStat;
    int err = j.aheadError;
    if (j.ahead != Job::Made) {
        w.making += j.make ? 1 : 0;
        release(w, held);
        err = j.make ? doMake(makeFn, *j.file, made, st) : doJob(fn, w.ring, j);
        lock(held);
        w.making -= j.make ? 1 : 0;
    }
    w.running = false;
    File* f = j.file;
    if (j.make)
        madeFile(w, *f, seq, made, st);
    if (err != 0 && f->error == 0)
        f->error = err;
    if (!j.close && !j.make)
        w.bytesDone.fetch_add(j.size, std::memory_order_relaxed);
    w.used -= j.span;
    if (!j.close && !j.make)
        w.tail = j.at + j.size;
    w.finished.store(seq, std::memory_order_release);
    if (j.close) {
        w.files.erase(std::find(w.files.begin(), w.files.end(), f));
        if (f->error != 0 && !f->told) {
            w.lost.push_back(f);
            w.anyLost.store(true, std::memory_order_release);
        } else {
            delete f;
        }
    }
    w.news.fetch_add(1, std::memory_order_release);
    tellCallers(w);
    if (canRun(w))
        wakeWriter(w);  // after a job a waiting caller did
    wakeGrower(w);      // the held bytes may no longer wrap
    if (w.queued.load(std::memory_order_relaxed) > seq + 1)
        wakeCoWriter(w);  // a write of the file just done may go ahead now
}

// Watches `news` without the lock until it changes or `spins` run out.
void lookForNews(Writer& w, std::unique_lock<std::mutex>& held, unsigned& spins) {
    const uint64_t seen = w.news.load(std::memory_order_relaxed);
    release(w, held);
    spinUntil(spins, [&] { return w.news.load(std::memory_order_acquire) != seen; });
    lock(held);
}

// Makes files ahead of the writer, so that it writes on while they are made.
void* makerMain(void*) {
    Writer& w = writer();
    std::unique_lock<std::mutex> held(w.lock);
    for (;;) {
        uint64_t seq = 0;
        while ((seq = nextMake(w)) == 0) {
            signal(w);
            w.makerAsleep = true;
            w.makes.wait(held);
        }
        w.makerAsleep = false;
        Job& j = w.jobs[seq % kMaxJobs];
        j.ahead = Job::Making;
        ++w.making;
        File& f = *j.file;
        const MakeFunction fn = w.makeFn;
        release(w, held);
        int fd = -1;
        struct stat st {};
        const int err = doMake(fn, f, fd, st);
        lock(held);
        j.aheadFd = fd;
        j.aheadStat = st;
        if (fd >= 0)
            identify(w, f, seq, st);  // as soon as the host has the file
        j.aheadError = err;
        j.ahead = Job::Made;
        --w.making;
        w.news.fetch_add(1, std::memory_order_release);
        if (seq == w.finished.load(std::memory_order_relaxed) + 1)
            wakeWriter(w);
        tellCallers(w);
        wakeCoWriter(w);  // the file's writes may go ahead now
    }
}

// Writes files' bytes ahead of the writer while it writes another file's (the host takes the
// writes of two files at once faster than one after the other).
void* coWriterMain(void*) {
    Writer& w = writer();
    std::unique_lock<std::mutex> held(w.lock);
    for (;;) {
        int fd = -1;
        uint64_t seq = nextAhead(w, fd);
        for (unsigned spins = w.idleSpins.load(std::memory_order_relaxed); seq == 0 && spins > 0;) {
            lookForNews(w, held, spins);
            seq = nextAhead(w, fd);
        }
        while (seq == 0) {
            signal(w);
            w.coWriterAsleep = true;
            w.ahead.wait(held);
            w.coWriterAsleep = false;
            seq = nextAhead(w, fd);
        }
        Job& j = w.jobs[seq % kMaxJobs];
        j.ahead = Job::Making;
        const Job job = j;
        const WriteFunction fn = writeFunction(w);
        release(w, held);
        const int err = writeOut(fn, fd, w.ring, job);
        lock(held);
        j.aheadError = err;
        j.ahead = Job::Made;
        w.news.fetch_add(1, std::memory_order_release);
        if (seq == w.finished.load(std::memory_order_relaxed) + 1)
            wakeWriter(w);
        tellCallers(w);
    }
}

void* growerMain(void*) {
    Writer& w = writer();
    std::unique_lock<std::mutex> held(w.lock);
    for (;;) {
        while (!(w.grower && canGrow(w))) {
            signal(w);
            w.growerAsleep = true;
            w.growth.wait(held);
        }
        w.growerAsleep = false;
        grow(w, held);
    }
}

void* writerMain(void*) {
    Writer& w = writer();
    uint8_t* ring = makeRing();
    if (ring == nullptr) {
        host::log(host::LogLevel::Warning, "no room to stage file writes (%s): they stay inline",
                  std::strerror(errno));
        return nullptr;
    }
    faultIn(ring, kGrowBytes);
    std::unique_lock<std::mutex> held(w.lock);
    w.ring = ring;
    w.cap = kGrowBytes;
    w.ringReady.store(true, std::memory_order_release);
    held.unlock();
    const bool grower = startThread(&growerMain);  // else the writer grows the ring itself
    startThread(&makerMain);                       // else the writer makes every file
    if (spinsForCores() != 0)
        startThread(&coWriterMain);  // with few cores the writer writes every file
    lock(held);
    w.grower = grower;
    wakeGrower(w);
    const auto busy = [&] { return (!w.grower && canGrow(w)) || canRun(w); };
    for (;;) {
        if (!w.grower && canGrow(w)) {
            grow(w, held);
            continue;
        }
        if (canRun(w)) {
            runNext(w, held);
            continue;
        }
        // Nothing to do: a while looking for news, then asleep until woken.
        for (unsigned spins = w.idleSpins.load(std::memory_order_relaxed); spins > 0 && !busy();)
            lookForNews(w, held, spins);
        while (!busy()) {
            signal(w);
            w.writerAsleep = true;
            w.work.wait(held);
        }
        w.writerAsleep = false;
    }
}

void start(Writer& w) {
    w.started = true;
    if (!startThread(&writerMain))
        host::log(host::LogLevel::Warning,
                  "cannot start the file writer (error %d): writes stay "
                  "inline",
                  errno);
}

// Blocks the caller until `done`, counting the waits. A caller that waits does the next jobs
// itself while the writer does none (it may not have a core to run on).
template <class Done>
void waitUntil(Writer& w, std::unique_lock<std::mutex>& held, Done&& done) {
    if (done())
        return;
    w.waits.fetch_add(1, std::memory_order_relaxed);
    unsigned spins = w.idleSpins.load(std::memory_order_relaxed);
    while (!done()) {
        if (canRun(w)) {
            runNext(w, held);
            continue;
        }
        // A make the maker can do while the job under way goes on.
        if (nextMake(w) != 0)
            wakeMaker(w);
        // What is under way is often soon done: looked for a while before sleeping.
        if (spins > 0) {
            lookForNews(w, held, spins);
            continue;
        }
        signal(w);
        ++w.watchers;
        w.progress.wait(held);
        --w.watchers;
    }
}

// Queues `j` (its bytes already in the ring).
void publish(Writer& w, std::unique_lock<std::mutex>&, const Job& j) {
    const uint64_t seq = w.queued.load(std::memory_order_relaxed) + 1;
    w.queued.store(seq, std::memory_order_release);
    Job& kept = w.jobs[seq % kMaxJobs];
    kept = j;
    if (j.file != nullptr) {
        kept.dev = j.file->dev;
        kept.ino = j.file->ino;
        j.file->last = seq;
    }
    w.news.fetch_add(1, std::memory_order_release);
    wakeWriter(w);
    if (j.size != 0 && w.running)
        wakeCoWriter(w);
    // A make waits for no job under way: the maker does it meanwhile. Else it is woken by
    // whoever takes the next job, or the writer makes the file itself.
    if (j.make && w.running && nextMake(w) != 0)
        wakeMaker(w);
    wakeGrower(w);
}

void waitForRoom(Writer& w, std::unique_lock<std::mutex>& held) {
    waitUntil(w, held, [&] {
        return w.queued.load(std::memory_order_relaxed) -
                   w.finished.load(std::memory_order_relaxed) <
               kMaxJobs;
    });
}

int take(File& f) {
    const int e = f.error;
    if (f.unmade) {
        if (!f.told)
            logError(f, e, "");
        f.told = true;
        return e;
    }
    f.error = 0;
    if (e != 0)
        logError(f, e, "");
    return e;
}

}  // namespace

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

void lock(std::unique_lock<std::mutex>& held) {
    unsigned spins = kLockSpins;
    if (spinUntil(spins, [&] { return held.try_lock(); }))
        return;
    held.lock();
}

bool startThread(void* (*main)(void*)) {
    // pthreads rather than std::thread: std::thread allocates its state through operator new,
    // which on a guest thread is the game's heap.
    pthread_t thread;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    host::placeBesideCaller(attr);
    const int rc = pthread_create(&thread, &attr, main, nullptr);
    pthread_attr_destroy(&attr);
    if (rc != 0)
        errno = rc;
    return rc == 0;
}

bool ready() {
    Writer& w = writer();
    if (w.ringReady.load(std::memory_order_acquire)) {
        if (w.anyLost.load(std::memory_order_acquire)) {
            Held h(w);
            std::unique_lock<std::mutex>& held = h.lock;
            logLost(w, held);
        }
        return true;
    }
    const Held held(w);
    if (!w.started)
        start(w);
    return false;
}

File* track(int fd, uint64_t dev, uint64_t ino, const std::string& path) {
    Writer& w = writer();
    auto* f = new File;
    f->fd = fd;
    f->dev = dev;
    f->ino = ino;
    f->path = path;
    const Held held(w);
    w.files.push_back(f);
    return f;
}

void write(File& file, const void* data, size_t size, off_t at) {
    Writer& w = writer();
    const auto* in = static_cast<const uint8_t*>(data);
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    for (size_t done = 0; done < size;) {
        const size_t n = std::min(size - done, kChunkBytes);
        bool wrap = false;  // the chunk goes at the ring's start, what is left at its end skipped
        size_t skip = 0;
        waitUntil(w, held, [&] {
            if (w.used == 0)
                w.head = w.tail = 0;
            wrap = w.head + n > w.cap;
            skip = wrap ? w.cap - w.head : 0;
            // No wrap while the ring grows: the new part would lie inside what is held.
            return !(wrap && w.growing) && w.used + skip + n <= w.cap &&
                   w.queued.load(std::memory_order_relaxed) -
                           w.finished.load(std::memory_order_relaxed) <
                       kMaxJobs;
        });
        // With the chunks after it that fit behind it in the ring, copied at once.
        std::array<Job, kBatchChunks> batch;
        size_t count = 0, bytes = 0;
        for (size_t chunk = n; chunk != 0;) {
            Job& j = batch[count];
            j.file = &file;
            j.at = count == 0 && wrap ? 0 : w.head;
            j.size = chunk;
            j.span = (count == 0 ? skip : 0) + chunk;
            j.offset = at + static_cast<off_t>(done + bytes);
            w.bytesQueued.fetch_add(chunk, std::memory_order_relaxed);
            w.head = j.at + chunk;
            w.used += j.span;
            bytes += chunk;
            chunk = std::min(size - done - bytes, kChunkBytes);
            if (++count == kBatchChunks || w.head + chunk > w.cap || w.used + chunk > w.cap ||
                w.queued.load(std::memory_order_relaxed) -
                        w.finished.load(std::memory_order_relaxed) + count >=
                    kMaxJobs)
                break;
        }
        // The region is this caller's until it is queued: copied without the lock.
        release(w, held);
        splitread::copyAll(w.ring + batch[0].at, in + done, bytes);
        lock(held);
        for (size_t i = 0; i < count; ++i)
            publish(w, held, batch[i]);
        done += bytes;
    }
}

int wait(File& file) {
    Writer& w = writer();
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    waitUntil(w, held, [&] { return w.finished.load(std::memory_order_relaxed) >= file.last; });
    return take(file);
}

int takeError(File& file) {
    Writer& w = writer();
    const Held held(w);
    return take(file);
}

int close(File* file) {
    Writer& w = writer();
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    const bool told = file->told;
    const int e = told ? 0 : take(*file);
    file->closed = true;
    waitForRoom(w, held);
    Job j;
    j.file = file;
    j.close = true;
    publish(w, held, j);
    return e;
}

bool waitFor(uint64_t dev, uint64_t ino) {
    Writer& w = writer();
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    // A file the host has from a make under way is known by its identity once the make is done.
    waitUntil(w, held, [&] { return w.making == 0; });
    uint64_t last = 0;
    for (const File* f : w.files) {
        if (f->dev == dev && f->ino == ino)
            last = std::max(last, f->last);
    }
    if (last <= w.finished.load(std::memory_order_relaxed))
        return false;
    waitUntil(w, held, [&] { return w.finished.load(std::memory_order_relaxed) >= last; });
    return true;
}

uint64_t doneSoFar() {
    return writer().finished.load(std::memory_order_acquire);
}

bool queuedEnd(uint64_t since, uint64_t dev, uint64_t ino, uint64_t& end) {
    Writer& w = writer();
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    waitUntil(w, held, [&] { return w.making == 0; });  // as waitFor
    end = 0;
    const uint64_t queued = w.queued.load(std::memory_order_relaxed);
    // The last kMaxJobs jobs are kept (those not done yet among them): one done since and no
    // longer kept may have been of this file.
    const uint64_t kept = queued > kMaxJobs ? queued - kMaxJobs : 0;
    bool touched = since < kept;
    const uint64_t done = w.finished.load(std::memory_order_relaxed);
    for (uint64_t seq = std::max(since, kept) + 1; seq <= queued; ++seq) {
        const Job& j = w.jobs[seq % kMaxJobs];
        if (j.dev != dev || j.ino != ino)
            continue;
        touched = true;
        if (seq > done && !j.close)
            end = std::max<uint64_t>(end, static_cast<uint64_t>(j.offset) + j.size);
    }
    return touched;
}

File* adopt(int fd, uint64_t dev, uint64_t ino, const std::string& path) {
    Writer& w = writer();
    const Held held(w);
    bool earlier = false;
    for (const File* f : w.files) {
        if (f->dev == dev && f->ino == ino) {
            if (!f->closed)
                return nullptr;
            earlier = true;
        }
    }
    if (!earlier)
        return nullptr;
    auto* f = new File;
    f->fd = fd;
    f->dev = dev;
    f->ino = ino;
    f->path = path;
    f->last = w.queued.load(std::memory_order_relaxed);  // jobs run in order: theirs come first
    w.files.push_back(f);
    return f;
}

void drain() {
    Writer& w = writer();
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    waitUntil(w, held, [&] {
        return w.finished.load(std::memory_order_relaxed) ==
               w.queued.load(std::memory_order_relaxed);
    });
    logLost(w, held);
}

uint64_t pending() {
    Writer& w = writer();
    // finished first: it never passes queued
    const uint64_t done = w.finished.load(std::memory_order_acquire);
    return w.queued.load(std::memory_order_acquire) - done;
}

uint64_t waits() {
    return writer().waits.load(std::memory_order_relaxed);
}

File* make(iopath::DeferredCreate d, int flags, const std::string& path, uint64_t& job) {
    Writer& w = writer();
    auto* f = new File;
    f->path = path;
    f->make = std::move(d);
    f->makeFlags = flags;
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    w.files.push_back(f);
    waitForRoom(w, held);
    Job j;
    j.file = f;
    j.make = true;
    publish(w, held, j);
    job = f->last;
    return f;
}

int made(File& file, int& fd) {
    Writer& w = writer();
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    if (file.fd < 0 && !file.unmade)
        waitUntil(w, held, [&] { return file.fd >= 0 || file.unmade; });
    fd = file.fd;
    return file.unmade ? take(file) : 0;
}

void waitMade(uint64_t job) {
    Writer& w = writer();
    Held h(w);
    std::unique_lock<std::mutex>& held = h.lock;
    waitUntil(w, held, [&] {
        return w.finished.load(std::memory_order_relaxed) >= job ||
               w.jobs[job % kMaxJobs].ahead == Job::Made;
    });
}

uint64_t bytesNotWritten() {
    Writer& w = writer();
    const uint64_t done = w.bytesDone.load(std::memory_order_acquire);  // first: never passes
    return w.bytesQueued.load(std::memory_order_acquire) - done;
}

void setMakeFunction(MakeFunction f) {
    Writer& w = writer();
    const Held held(w);
    w.makeFn = f;
}

unsigned idleSpins() {
    return writer().idleSpins.load(std::memory_order_relaxed);
}

unsigned setIdleSpins(unsigned spins) {
    return writer().idleSpins.exchange(spins);
}

void setWriteFunction(WriteFunction f) {
    Writer& w = writer();
    const Held held(w);
    w.writeFn = f;
}

}  // namespace host::writebehind
