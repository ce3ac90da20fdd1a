#include "platform/io/IoSplitRead.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/base/HostAllocator.h"
#include "platform/io/IoWriteBehind.h"

namespace host::splitread {

namespace {

// Reads this large are split; each share is at least kShareMin bytes (below that, waking a
// thread costs more than the copy it takes over).
constexpr size_t kSplitFrom = size_t{1} << 20;
constexpr size_t kShareMin = size_t{512} << 10;
constexpr size_t kHelpers = 3;  // besides the caller, who reads the first share

struct Share {
    int fd = -1;
    uint8_t* out = nullptr;
    size_t size = 0;
    off_t at = 0;
    size_t done = 0;  // bytes read
    int error = 0;    // the error that stopped it, 0 at the end of the file or when whole
};

struct Pool {
    HOST_ALLOCATED
    std::mutex lock;
    std::condition_variable work;  // helpers wait for a round's shares
    std::condition_variable idle;  // the caller waits for them to be read
    std::array<Share, kHelpers> shares;
    size_t posted = 0;   // shares of this round not taken yet, from the back
    size_t pending = 0;  // shares of this round not read yet
    bool round = false;  // a caller's shares are out
    size_t helpers = 0;  // threads started
    bool tried = false;  // starting them was tried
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

void readShare(ReadFunction fn, Share& p) {
    p.done = 0;
    p.error = 0;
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

void* helperMain(void*) {
    Pool& p = pool();
    std::unique_lock<std::mutex> held(p.lock);
    for (;;) {
        p.work.wait(held, [&] { return p.posted > 0; });
        Share& share = p.shares[--p.posted];
        const ReadFunction fn = readFunction(p);
        held.unlock();
        readShare(fn, share);
        held.lock();
        if (--p.pending == 0)
            p.idle.notify_one();
    }
}

// Starts the helpers once; returns how many run.
size_t helpers(Pool& p) {
    if (p.tried)
        return p.helpers;
    p.tried = true;
    for (size_t i = 0; i < kHelpers && host::writebehind::startThread(&helperMain); ++i)
        ++p.helpers;
    return p.helpers;
}

}  // namespace

ssize_t readAll(int fd, void* out, size_t size, off_t at) {
    Pool& p = pool();
    const ReadFunction fn = readFunction(p);
    std::unique_lock<std::mutex> held(p.lock, std::defer_lock);
    size_t count = 1;  // a small read, or one while another caller's shares are out: read alone
    if (size >= kSplitFrom) {
        held.lock();
        if (!p.round)
            count = std::min(size / kShareMin, helpers(p) + 1);
    }
    std::array<Share, kHelpers + 1> shares;
    const size_t each = size / count;
    for (size_t i = 0; i < count; ++i) {
        Share& share = shares[i];
        const size_t from = i * each;
        share.fd = fd;
        share.out = static_cast<uint8_t*>(out) + from;
        share.size = i + 1 == count ? size - from : each;
        share.at = at + static_cast<off_t>(from);
    }
    if (count > 1) {
        for (size_t i = 1; i < count; ++i)
            p.shares[i - 1] = shares[i];
        p.posted = p.pending = count - 1;
        p.round = true;
        p.work.notify_all();
    }
    if (held.owns_lock())
        held.unlock();
    readShare(fn, shares[0]);
    if (count > 1) {
        held.lock();
        p.idle.wait(held, [&] { return p.pending == 0; });
        for (size_t i = 1; i < count; ++i)
            shares[i] = p.shares[i - 1];
        p.round = false;
    }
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

void setReadFunction(ReadFunction f) {
    pool().readFn.store(f, std::memory_order_release);
}

}  // namespace host::splitread
