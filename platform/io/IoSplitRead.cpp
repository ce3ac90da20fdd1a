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

// Reads this large are split, in shares of kShareBytes (more when that makes more than
// kMaxShares): the caller and the helpers take them one at a time, so that a helper that wakes
// late takes only what is left. Copies are split from kCopySplitFrom. (Smaller reads gain nothing
// measurable: a helper asleep takes longer to wake than their copy.)
constexpr size_t kSplitFrom = size_t{1} << 20;
constexpr size_t kCopySplitFrom = size_t{1} << 20;
// Reads begun from this size, in shares of kShareBytes: the helpers read them while their time
// runs, or share them with the caller at their end (when the game had nothing to do meanwhile,
// their time passes at once); smaller ones are read by the caller at their end.
constexpr size_t kBeginFrom = size_t{64} << 10;
constexpr size_t kShareBytes = size_t{128} << 10;
constexpr size_t kMaxShares = 32;
constexpr size_t kHelpers = 3;  // besides the caller

struct Share {
    int fd = -1;
    const uint8_t* from = nullptr;  // a copy's bytes (null: a read of `fd` at `at`)
    uint8_t* out = nullptr;
    size_t size = 0;
    off_t at = 0;
    size_t done = 0;  // bytes read
    int error = 0;    // the error that stopped it, 0 at the end of the file or when whole
};

using Shares = std::array<Share, kMaxShares>;

// The round's claims in one word: its number, its count of shares and the next share to take.
constexpr uint64_t kNextBits = 8, kCountBits = 8;
constexpr uint64_t kFieldMask = 0xff;
static_assert(kMaxShares <= kFieldMask, "a share's number fits its field");

struct Pool {
    HOST_ALLOCATED
    std::mutex lock;
    std::condition_variable work;  // helpers wait for a round's shares
    std::condition_variable idle;  // the caller waits for them to be done
    Shares shares;
    std::atomic<uint64_t> claims{0};
    std::atomic<size_t> left{0};  // shares of the round not done yet
    bool round = false;           // a caller's shares are out (under the lock)
    size_t asleep = 0;            // helpers waiting on `work`
    bool callerAsleep = false;    // the caller waits on `idle`
    size_t early = 0;             // shares of a read begun and not finished (under the lock)
    size_t helpers = 0;           // threads started
    bool tried = false;           // starting them was tried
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

bool claimable(uint64_t c) {
    return (c & kFieldMask) < ((c >> kNextBits) & kFieldMask);
}

// Takes the round's next share and does it; false when none is left to take. The one who does
// its last share wakes the caller if it sleeps.
bool doNextShare(Pool& p) {
    uint64_t c = p.claims.load(std::memory_order_acquire);
    do {
        if (!claimable(c))
            return false;
    } while (!p.claims.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel));
    doShare(readFunction(p), p.shares[c & kFieldMask]);
    if (p.left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
        wb::lock(held);
        const bool wake = p.callerAsleep;
        p.callerAsleep = false;
        held.unlock();
        if (wake)
            p.idle.notify_one();
    }
    return true;
}

void* helperMain(void*) {
    Pool& p = pool();
    std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
    for (;;) {
        if (doNextShare(p))
            continue;
        // A while looking for the next round, then asleep until one comes.
        unsigned spins = wb::idleSpins();
        if (wb::spinUntil(spins,
                          [&] { return claimable(p.claims.load(std::memory_order_acquire)); }))
            continue;
        wb::lock(held);
        while (!claimable(p.claims.load(std::memory_order_acquire))) {
            ++p.asleep;
            p.work.wait(held);
            --p.asleep;
        }
        const bool next = p.asleep != 0;
        held.unlock();
        if (next)
            p.work.notify_one();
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

// `whole` cut into `count` shares.
void cut(const Share& whole, size_t count, Shares& shares) {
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
}

// Puts the `count` shares of `shares` out to the helpers (the lock `held`, taken, is given up).
void putOut(Pool& p, std::unique_lock<std::mutex>& held, const Shares& shares, size_t count) {
    std::copy(shares.begin(), shares.begin() + count, p.shares.begin());
    p.round = true;
    p.left.store(count, std::memory_order_relaxed);
    const uint64_t number =
        (p.claims.load(std::memory_order_relaxed) >> (kNextBits + kCountBits)) + 1;
    p.claims.store((number << (kNextBits + kCountBits)) | (count << kNextBits),
                   std::memory_order_release);
    // One helper woken (a host call that takes the caller a while): it wakes the next.
    const bool wake = p.asleep != 0;
    held.unlock();
    if (wake)
        p.work.notify_one();
}

// Does the shares of the round out that no helper has taken, waits for the others and takes
// the `count` of them back into `shares`; the round is over.
void takeBack(Pool& p, Shares& shares, size_t count) {
    std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
    while (doNextShare(p)) {
    }
    unsigned spins = wb::idleSpins();
    const auto done = [&] { return p.left.load(std::memory_order_acquire) == 0; };
    wb::spinUntil(spins, done);
    wb::lock(held);
    while (!done()) {
        p.callerAsleep = true;
        p.idle.wait(held);
    }
    p.callerAsleep = false;
    std::copy(p.shares.begin(), p.shares.begin() + count, shares.begin());
    p.round = false;
    held.unlock();
}

// The count of shares `whole` goes out in, at least `fewest`, when it is `splitFrom` bytes or
// more, helpers run and no other caller's shares are out (the lock then held in `held`); 1
// otherwise, `held` not held (a small one, or one while another caller's shares are out: done
// alone).
size_t shareCount(Pool& p, std::unique_lock<std::mutex>& held, const Share& whole, size_t splitFrom,
                  size_t fewest) {
    if (whole.size >= splitFrom) {
        wb::lock(held);
        const size_t count = std::clamp<size_t>(whole.size / kShareBytes, 1, kMaxShares);
        if (!p.round && count >= fewest && helpers(p) != 0)
            return count;
        held.unlock();
    }
    return 1;
}

// Does `whole` in shares when shareCount() allows; the caller does them too. Returns the count
// of shares, done and in order in `shares`.
size_t share(const Share& whole, size_t splitFrom, Shares& shares) {
    Pool& p = pool();
    std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
    const size_t count = shareCount(p, held, whole, splitFrom, 2);
    cut(whole, count, shares);
    if (count == 1) {
        doShare(readFunction(p), shares[0]);
        return count;
    }
    putOut(p, held, shares, count);
    takeBack(p, shares, count);
    return count;
}

// What one read loop would have met first in `count` shares done in order: the end of the file
// or an error (-1, errno set).
ssize_t readResult(const Shares& shares, size_t count) {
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

// The whole of a read of `size` bytes at `at` of `fd` into `out`.
Share readOf(int fd, void* out, size_t size, off_t at) {
    Share whole;
    whole.fd = fd;
    whole.out = static_cast<uint8_t*>(out);
    whole.size = size;
    whole.at = at;
    return whole;
}

}  // namespace

ssize_t readAll(int fd, void* out, size_t size, off_t at) {
    const Share whole = readOf(fd, out, size, at);
    Shares shares;
    const size_t count = share(whole, kSplitFrom, shares);
    return readResult(shares, count);
}

bool begin(int fd, void* out, size_t size, off_t at) {
    const Share whole = readOf(fd, out, size, at);
    Pool& p = pool();
    std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
    const size_t count = shareCount(p, held, whole, kBeginFrom, 1);
    if (!held.owns_lock())
        return false;
    Shares shares;
    cut(whole, count, shares);
    p.early = count;
    putOut(p, held, shares, count);
    return true;
}

ssize_t finish() {
    Pool& p = pool();
    size_t count = 0;
    {
        std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
        wb::lock(held);
        count = p.early;
        p.early = 0;
    }
    if (count == 0) {
        errno = EINVAL;  // nothing begun
        return -1;
    }
    Shares shares;
    takeBack(p, shares, count);
    return readResult(shares, count);
}

void copyAll(void* out, const void* in, size_t size) {
    Share whole;
    whole.from = static_cast<const uint8_t*>(in);
    whole.out = static_cast<uint8_t*>(out);
    whole.size = size;
    Shares shares;
    share(whole, kCopySplitFrom, shares);
}

void setReadFunction(ReadFunction f) {
    pool().readFn.store(f, std::memory_order_release);
}

}  // namespace host::splitread
