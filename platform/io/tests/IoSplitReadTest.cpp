// Large reads and copies are done in shares by several threads: the caller of a read still gets
// what one read loop gives, up to the end of the file or the error at the first offset that
// fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Io.h"
#include "platform/io/IoSplitRead.h"
#include "platform/io/tests/IoTestSupport.h"

namespace {

namespace pr = host::splitread;
constexpr size_t kMiB = size_t{1} << 20;

// The host read of the shares: at most g_chunk bytes a call, EINTR on every g_eintr-th call,
// and a bad block at g_failAt: a read stops short before it, one that starts there fails (as
// a disk's does). Past the end there is no bad block.
std::atomic<size_t> g_chunk{0};
std::atomic<unsigned> g_eintr{0}, g_calls{0};
std::atomic<off_t> g_failAt{-1};

ssize_t faultyRead(int fd, void* out, size_t size, off_t at) {
    if (g_eintr != 0 && ++g_calls % g_eintr == 0) {
        errno = EINTR;
        return -1;
    }
    if (at >= lseek(fd, 0, SEEK_END))
        return 0;
    const off_t bad = g_failAt.load();
    if (bad >= 0 && at >= bad) {
        errno = EIO;
        return -1;
    }
    if (bad >= 0)
        size = std::min(size, static_cast<size_t>(bad - at));
    if (g_chunk != 0)
        size = std::min(size, g_chunk.load());
    return ::pread(fd, out, size, at);
}

uint8_t byteAt(size_t i) {
    return static_cast<uint8_t>(i * 131 + i / 4093);
}

class SplitRead : public IoMedia {
  protected:
    void SetUp() override {
        IoMedia::SetUp();
        g_chunk = 0;
        g_eintr = 0;
        g_calls = 0;
        g_failAt = -1;
        pr::setReadFunction(&faultyRead);
    }
    void TearDown() override {
        pr::setReadFunction(nullptr);
        IoMedia::TearDown();
    }
    // A disc file of `size` bytes, byteAt(i) at offset i.
    std::string make(size_t size) {
        std::string text(size, '\0');
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>(byteAt(i));
        put("disc/big.bin", text);
        return (base_ / "disc/big.bin").string();
    }
};

TEST_F(SplitRead, GivesWhatOneReadLoopGives) {
    struct Case {
        const char* what;
        size_t file, at, size;
        size_t chunk;    // most bytes one host read gives (0: all asked for)
        unsigned eintr;  // every n-th host read is interrupted (0: none)
        off_t failAt;    // a bad block (-1: none)
        ssize_t result;  // -1: fails with EIO
    };
    const Case cases[] = {
        {"whole", 4 * kMiB, 0, 4 * kMiB, 0, 0, -1, 4 * kMiB},
        {"odd offset and size", 5 * kMiB + 7, kMiB + 3, 4 * kMiB + 4, 0, 0, -1, 4 * kMiB + 4},
        {"end in a later part", 3 * kMiB + 123, 0, 8 * kMiB, 0, 0, -1, 3 * kMiB + 123},
        {"end at a MiB", 2 * kMiB, 0, 8 * kMiB, 0, 0, -1, 2 * kMiB},
        {"end one byte in", 1, 0, 8 * kMiB, 0, 0, -1, 1},
        {"from the end", 3 * kMiB, 3 * kMiB, 4 * kMiB, 0, 0, -1, 0},
        {"past the end", kMiB, 2 * kMiB, 4 * kMiB, 0, 0, -1, 0},
        {"short host reads", 3 * kMiB + 5, 1, 4 * kMiB, 4097, 0, -1, 3 * kMiB + 4},
        {"interrupted", 6 * kMiB, 11, 4 * kMiB, 65536, 3, -1, 4 * kMiB},
        {"small", 5000, 0, 8192, 1000, 2, -1, 5000},
        {"one share", 300000, 5, 100000, 4097, 3, -1, 100000},
        {"one share, end in it", 70000, 0, 131072, 0, 0, -1, 70000},
        {"one share, bad block", 200000, 0, 150000, 0, 0, 1000, -1},
        {"bad block at the start", 4 * kMiB, 0, 4 * kMiB, 0, 0, 0, -1},
        {"bad block early", 4 * kMiB, 0, 4 * kMiB, 0, 0, 100, -1},
        {"bad block late", 8 * kMiB, kMiB, 4 * kMiB, 0, 0, 5 * kMiB - 1, -1},
        {"bad block, short reads", 8 * kMiB, 0, 6 * kMiB, 65536, 5, 3 * kMiB + 17, -1},
        {"bad block past the read", 8 * kMiB, 0, 4 * kMiB, 0, 0, 4 * kMiB, 4 * kMiB},
        {"bad block past the end", 2 * kMiB + 9, 0, 4 * kMiB, 0, 0, 3 * kMiB, 2 * kMiB + 9},
    };
    // Read at once, and begun for the helpers and finished later (reads of 64 KiB or more).
    for (const bool begun : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (begun ? ", begun" : ""));
            g_chunk = c.chunk;
            g_eintr = c.eintr;
            g_failAt = c.failAt;
            const int fd = ::open(make(c.file).c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            std::vector<uint8_t> buf(c.size + 64, 0xEE);
            errno = 0;
            ssize_t n = 0;
            if (begun) {
                const bool begins = c.size >= 64 * 1024;
                ASSERT_EQ(pr::begin(fd, buf.data(), c.size, static_cast<off_t>(c.at)), begins);
                if (!begins) {
                    ::close(fd);
                    continue;
                }
                n = pr::finish();
            } else {
                n = pr::readAll(fd, buf.data(), c.size, static_cast<off_t>(c.at));
            }
            ::close(fd);
            ASSERT_EQ(n, c.result);
            if (n < 0) {
                EXPECT_EQ(errno, EIO);
                continue;
            }
            size_t wrong = 0;
            for (size_t i = 0; i < static_cast<size_t>(n); ++i)
                wrong += buf[i] != byteAt(c.at + i);
            EXPECT_EQ(wrong, 0u);
            size_t touched = 0;  // nothing past what was read
            for (size_t i = static_cast<size_t>(n); i < buf.size(); ++i)
                touched += buf[i] != 0xEE;
            EXPECT_EQ(touched, 0u);
        }
    }
}

// A begun read is one at a time: another begin waits its turn (refused), a read or copy
// meanwhile is done by its caller alone, and a finish with nothing begun fails.
TEST_F(SplitRead, ABegunReadLeavesOtherReadsWhole) {
    errno = 0;
    EXPECT_EQ(pr::finish(), -1);
    EXPECT_EQ(errno, EINVAL);
    const int fd = ::open(make(6 * kMiB).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> a(4 * kMiB), b(2 * kMiB), c(2 * kMiB);
    ASSERT_TRUE(pr::begin(fd, a.data(), a.size(), 1));
    EXPECT_FALSE(pr::begin(fd, b.data(), b.size(), 0));
    EXPECT_EQ(pr::readAll(fd, b.data(), b.size(), 4 * kMiB), static_cast<ssize_t>(b.size()));
    pr::copyAll(c.data(), b.data(), b.size());
    EXPECT_EQ(pr::finish(), static_cast<ssize_t>(a.size()));
    size_t wrong = 0;
    for (size_t i = 0; i < a.size(); ++i)
        wrong += a[i] != byteAt(1 + i);
    for (size_t i = 0; i < b.size(); ++i)
        wrong += b[i] != byteAt(4 * kMiB + i) || c[i] != b[i];
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(pr::begin(fd, a.data(), a.size(), 0));  // the turn is over
    EXPECT_EQ(pr::finish(), static_cast<ssize_t>(a.size()));
    ::close(fd);
}

// A copy, split or not, gives every byte at its place and touches nothing around it.
TEST_F(SplitRead, CopiesEveryByteAndNothingElse) {
    const size_t sizes[] = {0, 1, kMiB - 1, kMiB, 3 * kMiB + 7, 9 * kMiB + 4093};
    std::vector<uint8_t> in(10 * kMiB);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = byteAt(i);
    for (const size_t size : sizes) {
        SCOPED_TRACE(size);
        const size_t from = size % 13, to = 5;  // neither aligned
        std::vector<uint8_t> out(size + 64, 0xEE);
        pr::copyAll(out.data() + to, in.data() + from, size);
        size_t wrong = 0, touched = 0;
        for (size_t i = 0; i < size; ++i)
            wrong += out[to + i] != byteAt(from + i);
        for (size_t i = 0; i < out.size(); ++i)
            touched += (i < to || i >= to + size) && out[i] != 0xEE;
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(touched, 0u);
    }
}

// Rounds one after another, some as the helpers fall asleep after the one before: each is
// done whole.
TEST_F(SplitRead, RoundsAsTheHelpersFallAsleepAreDone) {
    std::vector<uint8_t> in(kMiB + 3), out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = byteAt(i);
    size_t wrong = 0;
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < round % 7 * 60; ++i)
            std::this_thread::yield();
        std::fill(out.begin(), out.end(), 0);
        pr::copyAll(out.data(), in.data(), in.size());
        wrong += out != in;
    }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(SplitRead, AFileReadsToItsEndAndFailsAtABadBlock) {
    make(3 * kMiB + 5);
    std::vector<uint8_t> buf(8 * kMiB);
    SceUID fd = sceIoOpen("disc0:/big.bin", PSP_O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceIoRead(fd, buf.data(), 2 * kMiB), static_cast<int>(2 * kMiB));
    EXPECT_EQ(sceIoRead(fd, buf.data() + 2 * kMiB, 6 * kMiB), static_cast<int>(kMiB + 5));
    EXPECT_EQ(sceIoRead(fd, buf.data(), 6 * kMiB), 0);
    size_t wrong = 0;
    for (size_t i = 0; i < 3 * kMiB + 5; ++i)
        wrong += buf[i] != byteAt(i);
    EXPECT_EQ(wrong, 0u);
    // A failed read leaves the position where it was.
    g_failAt = 2 * kMiB + 1;
    EXPECT_EQ(sceIoLseek32(fd, 0, PSP_SEEK_SET), 0);
    EXPECT_EQ(sceIoRead(fd, buf.data(), 3 * kMiB), static_cast<int>(0x80010005));
    EXPECT_EQ(sceIoLseek32(fd, 0, PSP_SEEK_CUR), 0);
    EXPECT_EQ(sceIoRead(fd, buf.data(), 2 * kMiB + 1), static_cast<int>(2 * kMiB + 1));
    EXPECT_EQ(sceIoClose(fd), 0);
}

TEST_F(SplitRead, ReadsAtOnceFromSeveralThreadsEachGetTheirOwnBytes) {
    make(6 * kMiB);
    const std::string path = (base_ / "disc/big.bin").string();
    std::atomic<size_t> wrong{0};
    auto reader = [&](size_t at) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::vector<uint8_t> buf(4 * kMiB);
        for (int round = 0; round < 8; ++round) {
            if (pr::readAll(fd, buf.data(), buf.size(), static_cast<off_t>(at)) !=
                static_cast<ssize_t>(buf.size()))
                ++wrong;
            for (size_t i = 0; i < buf.size(); i += 4093)
                wrong += buf[i] != byteAt(at + i);
        }
        ::close(fd);
    };
    // And a copy at the same time.
    auto copier = [&] {
        std::vector<uint8_t> in(3 * kMiB + 1), out(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = byteAt(i + 7);
        for (int round = 0; round < 8; ++round) {
            std::fill(out.begin(), out.end(), 0);
            pr::copyAll(out.data(), in.data(), in.size());
            wrong += out != in;
        }
    };
    std::thread a(reader, 0), b(reader, kMiB + 1), c(reader, 2 * kMiB - 3), d(copier);
    a.join();
    b.join();
    c.join();
    d.join();
    EXPECT_EQ(wrong.load(), 0u);
}

}  // namespace
