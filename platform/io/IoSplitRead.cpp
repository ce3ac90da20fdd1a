#include "platform/io/IoSplitRead.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/base/HostAllocator.h"
#include "platform/io/IoWriteBehind.h"

namespace host::splitread {

namespace {

namespace wb = host::writebehind;

// Reads this large are split; each share is at least kShareMin bytes (below that, waking a
// thread costs more than the copy it takes over).
constexpr size_t kSplitFrom = size_t{1} << 20;
constexpr size_t kShareMin = size_t{512} << 10;
// The same for copies, which take a core less long than reads of as many bytes.
constexpr size_t kCopySplitFrom = size_t{1} << 20;
constexpr size_t kCopyShareMin = size_t{256} << 10;
constexpr size_t kHelpers = 3;  // besides the caller, who reads the first share
// A helper looks for the next round this often before it sleeps (about 100 us), and so does a
// caller for the shares it waits for.
constexpr unsigned kIdleSpins = 4096;

struct Share {
    int fd = -1;
    const uint8_t* from = nullptr;  // a copy's bytes (null: a read of `fd` at `at`)
    uint8_t* out = nullptr;
    size_t size = 0;
    off_t at = 0;
    size_t done = 0;  // bytes read
    int error = 0;    // the error that stopped it, 0 at the end of the file or when whole
};

using Shares = std::array<Share, kHelpers + 1>;

struct Pool {
    HOST_ALLOCATED
    std::mutex lock;
    std::condition_variable work;  // helpers wait for a round's shares
    std::condition_variable idle;  // the caller waits for them to be done
    std::array<Share, kHelpers> shares;
    // Shares of this round not taken yet, from the back, and not done yet (changed under the
    // lock, watched without it).
    std::atomic<size_t> posted{0}, pending{0};
    bool round = false;         // a caller's shares are out
    size_t asleep = 0;          // helpers waiting on `work`
    bool callerAsleep = false;  // the caller waits on `idle`
    size_t helpers = 0;         // threads started
    bool tried = false;         // starting them was tried
    std::atomic<ReadFunction> readFn{nullptr};
};

Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

ReadFunction readFunction(const Pool& p) {
    const ReadFunction fn = p.readFn.load(std::memory_order_acquire);
    return fn != nullptr ? fn : &::pread;
}

void doShare(ReadFunction fn, Share& p) {
    p.done = 0;
    p.error = 0;
    if (p.from != nullptr) {
        std::memcpy(p.out, p.from, p.size);
        p.done = p.size;
        return;
    }
    while (p.done < p.size) {
        const ssize_t n =
            fn(p.fd, p.out + p.done, p.size - p.done, p.at + static_cast<off_t>(p.done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            p.error = errno;
            return;
        }
        if (n == 0)
            return;
        p.done += static_cast<size_t>(n);
    }
}

// Does the round's next share not taken yet (one is posted), with the lock given up meanwhile;
// wakes the caller when it was the last one and the caller sleeps.
void takeShare(Pool& p, std::unique_lock<std::mutex>& held) {
    Share& share = p.shares[p.posted.load(std::memory_order_relaxed) - 1];
    p.posted.fetch_sub(1, std::memory_order_relaxed);
    const ReadFunction fn = readFunction(p);
    held.unlock();
    doShare(fn, share);
    wb::lock(held);
    if (p.pending.fetch_sub(1, std::memory_order_release) == 1 && p.callerAsleep) {
        p.callerAsleep = false;
        held.unlock();
        p.idle.notify_one();
        wb::lock(held);
    }
}

void* helperMain(void*) {
    Pool& p = pool();
    std::unique_lock<std::mutex> held(p.lock);
    for (;;) {
        if (p.posted.load(std::memory_order_relaxed) == 0) {
            // A while looking for the next round, then asleep until one comes.
            held.unlock();
            unsigned spins = kIdleSpins;
            wb::spinUntil(spins, [&] { return p.posted.load(std::memory_order_acquire) != 0; });
            wb::lock(held);
            while (p.posted.load(std::memory_order_relaxed) == 0) {
                ++p.asleep;
                p.work.wait(held);
                --p.asleep;
            }
        }
        takeShare(p, held);
    }
}

// Starts the helpers once; returns how many run.
size_t helpers(Pool& p) {
    if (p.tried)
        return p.helpers;
    p.tried = true;
    for (size_t i = 0; i < kHelpers && wb::startThread(&helperMain); ++i)
        ++p.helpers;
    return p.helpers;
}

// Does `whole` in shares of at least `shareMin` bytes when it is `splitFrom` bytes or more and
// no other caller's shares are out, the caller doing the first (and those no helper has taken
// yet). Returns the count of shares, done in `shares`.
size_t share(const Share& whole, size_t splitFrom, size_t shareMin, Shares& shares) {
    Pool& p = pool();
    const ReadFunction fn = readFunction(p);
    std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
    size_t count = 1;  // a small one, or one while another caller's shares are out: done alone
    if (whole.size >= splitFrom) {
        wb::lock(held);
        if (!p.round)
            count = std::min(whole.size / shareMin, helpers(p) + 1);
    }
    const size_t each = whole.size / count;
    for (size_t i = 0; i < count; ++i) {
        Share& s = shares[i];
        const size_t from = i * each;
        s = whole;
        s.from = whole.from != nullptr ? whole.from + from : nullptr;
        s.out = whole.out + from;
        s.size = i + 1 == count ? whole.size - from : each;
        s.at = whole.at + static_cast<off_t>(from);
    }
    bool wake = false;
    if (count > 1) {
        for (size_t i = 1; i < count; ++i)
            p.shares[i - 1] = shares[i];
        p.pending.store(count - 1, std::memory_order_relaxed);
        p.posted.store(count - 1, std::memory_order_release);
        p.round = true;
        wake = p.asleep != 0;
    }
    if (held.owns_lock())
        held.unlock();
    if (wake)
        p.work.notify_all();
    doShare(fn, shares[0]);
    if (count == 1)
        return count;
    wb::lock(held);
    while (p.posted.load(std::memory_order_relaxed) != 0)
        takeShare(p, held);
    if (p.pending.load(std::memory_order_relaxed) != 0) {
        held.unlock();
        unsigned spins = kIdleSpins;
        wb::spinUntil(spins, [&] { return p.pending.load(std::memory_order_acquire) == 0; });
        wb::lock(held);
        while (p.pending.load(std::memory_order_relaxed) != 0) {
            p.callerAsleep = true;
            p.idle.wait(held);
        }
        p.callerAsleep = false;
    }
    for (size_t i = 1; i < count; ++i)
        shares[i] = p.shares[i - 1];
    p.round = false;
    return count;
}

}  // namespace

ssize_t readAll(int fd, void* out, size_t size, off_t at) {
    Share whole;
    whole.fd = fd;
    whole.out = static_cast<uint8_t*>(out);
    whole.size = size;
    whole.at = at;
    Shares shares;
    const size_t count = share(whole, kSplitFrom, kShareMin, shares);
    // What one read loop would have met first: the end of the file or an error.
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        if (shares[i].error != 0) {
            errno = shares[i].error;
            return -1;
        }
        total += shares[i].done;
        if (shares[i].done < shares[i].size)
            break;
    }
    return static_cast<ssize_t>(total);
}

void copyAll(void* out, const void* in, size_t size) {
    Share whole;
    whole.from = static_cast<const uint8_t*>(in);
    whole.out = static_cast<uint8_t*>(out);
    whole.size = size;
    Shares shares;
    share(whole, kCopySplitFrom, kCopyShareMin, shares);
}

void setReadFunction(ReadFunction f) {
    pool().readFn.store(f, std::memory_order_release);
}

}  // namespace host::splitread
