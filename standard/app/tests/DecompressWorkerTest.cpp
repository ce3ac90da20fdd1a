/*
 * Packs small buffers with zlib and has DecompressWorker unpack them. One case never starts the
 * worker, so that the ring and its ticket numbers can be checked with nothing taken out. The
 * others run as a guest thread, where the worker gets its turn once the test waits on a ticket.
 * They place source and destination in guest memory, submit, wait, then compare the result and the
 * bytes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "standard/app/DecompressWorker.h"

namespace {

std::vector<uint8_t> Gzip(const std::vector<uint8_t>& data) {
    z_stream z{};
    // Window bits 31 are 15 + 16: a 32 KB window, with a gzip header and trailer in place of
    // zlib's.
    deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // compressBound counts on zlib's smaller wrapper; the 64 spare bytes hold the gzip one, so a
    // single deflate call with Z_FINISH can end the stream.
    std::vector<uint8_t> out(compressBound(data.size()) + 64);
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Guest memory for sources and destinations.
uint8_t* GuestBlock(uint32_t size) {
    // The block id is dropped here, so a test cannot free its blocks one by one; they last until
    // the fixture resets the memory blocks.
    const SceUID id =
        sceKernelAllocPartitionMemory(kPartitionUser, "dz", PSP_SMEM_Low, size, nullptr);
    return static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(id));
}

class Decompress : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetKernel();
        host::resetMemoryBlocks();
    }
    void TearDown() override { host::resetMemoryBlocks(); }
    template <class F>
    void RunGuest(F body) {
        host::startGuestThread("test", [body] {
            body();
            return 0;
        });
        // The run has to end with all threads ended, the worker's included, which is why each body
        // that calls Start also calls Stop.
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
};

TEST_F(Decompress, RingRefusesTheNinthAndCountsTicketsWithWrap) {
    DecompressWorker w;  // no thread: requests stay queued
    uint8_t dst[4];
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(w.Submit(dst, 4, dst), i);
    }
    EXPECT_EQ(w.Submit(dst, 4, dst), 0);
    EXPECT_FALSE(w.Release(3));  // still queued
    EXPECT_EQ(w.Count(), 8);
    // This frees a place in the full ring as well as the number 1. The last ticket is then set to
    // the largest int32_t, and the next one is 1 again: 0 means refused, so it is passed over.
    w.Cancel(1);
    w.SetLastTicket(0x7fffffff);
    EXPECT_EQ(w.Submit(dst, 4, dst), 1);
    // Unknown and non-positive tickets answer at once.
    EXPECT_FALSE(w.Wait(12345));
    EXPECT_FALSE(w.Wait(0));
    EXPECT_FALSE(w.IsDone(-1));
    EXPECT_EQ(w.GetResult(999), DecompressWorker::kUnknownTicket);
}

TEST_F(Decompress, WorkerUnpacksInOrderAndReleaseOfTheMiddleKeepsOrder) {
    RunGuest([] {
        std::vector<uint8_t> plain(5000);
        for (size_t i = 0; i < plain.size(); ++i) {
            // The i / 13 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but
            // byte 256 is 1792 + 19, cut to 19.
            plain[i] = static_cast<uint8_t>(i * 7 + i / 13);
        }
        const std::vector<uint8_t> gz = Gzip(plain);
        uint8_t* src = GuestBlock(static_cast<uint32_t>(gz.size()) + 16);
        std::memcpy(src, gz.data(), gz.size());
        uint8_t* dst[3];
        for (auto& d : dst) {
            d = GuestBlock(8192);
        }
        DecompressWorker w;
        w.Start();
        int32_t t[3];
        for (int i = 0; i < 3; ++i) {
            // Submit gets the room at the destination but no source length, so the end of the
            // input has to come from the gzip stream itself.
            t[i] = w.Submit(dst[i], 8192, src);
        }
        EXPECT_EQ(t[0], 1);
        EXPECT_EQ(t[1], 2);
        EXPECT_EQ(t[2], 3);
        // Waiting for the last ticket covers the earlier two, as requests are worked off in order.
        EXPECT_TRUE(w.Wait(t[2]));   // not done yet: waits
        EXPECT_FALSE(w.Wait(t[2]));  // done: returns at once
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(w.IsDone(t[i]));
            EXPECT_EQ(w.GetResult(t[i]), 5000);
            EXPECT_EQ(std::memcmp(dst[i], plain.data(), plain.size()), 0);
        }
        EXPECT_TRUE(w.Release(t[1]));
        int32_t order[8];
        ASSERT_EQ(w.OrderedTickets(order), 2);
        EXPECT_EQ(order[0], 1);
        EXPECT_EQ(order[1], 3);
        EXPECT_FALSE(w.Release(t[1]));
        w.Stop();
    });
}

TEST_F(Decompress, CorruptDataIsDoneWithItsFailureKept) {
    RunGuest([] {
        std::vector<uint8_t> plain(3000, 0x41);
        std::vector<uint8_t> gz = Gzip(plain);
        // Damage starts behind the 10-byte gzip header, so the data is still recognised as gzip
        // and fails later, in the packed data or the trailer.
        for (size_t i = 12; i < gz.size(); i += 3) {
            gz[i] ^= 0x5a;
        }
        uint8_t* src = GuestBlock(static_cast<uint32_t>(gz.size()) + 16);
        std::memcpy(src, gz.data(), gz.size());
        uint8_t* dst = GuestBlock(4096);
        uint8_t* small = GuestBlock(4096);
        DecompressWorker w;
        w.Start();
        const int32_t bad = w.Submit(dst, 4096, src);
        w.Wait(bad);
        // A failed request counts as done too; only the result tells them apart, negative here and
        // the unpacked size (5000 above) on success.
        EXPECT_TRUE(w.IsDone(bad));
        EXPECT_LT(w.GetResult(bad), 0);
        // A destination too small is a failure too, and nothing is written past it.
        const std::vector<uint8_t> good = Gzip(plain);
        uint8_t* src2 = GuestBlock(static_cast<uint32_t>(good.size()) + 16);
        std::memcpy(src2, good.data(), good.size());
        // The text is all 0x41, so a write past the 100 bytes allowed would show as a changed 0xee
        // at index 100.
        std::memset(small, 0xee, 4096);
        const int32_t tiny = w.Submit(small, 100, src2);
        w.Wait(tiny);
        EXPECT_LT(w.GetResult(tiny), 0);
        EXPECT_EQ(small[100], 0xee);
        w.Stop();
    });
}

TEST_F(Decompress, CancelOfQueuedRemovesItBeforeTheWorkerSeesIt) {
    RunGuest([] {
        std::vector<uint8_t> plain(2000, 7);
        const std::vector<uint8_t> gz = Gzip(plain);
        uint8_t* src = GuestBlock(static_cast<uint32_t>(gz.size()) + 16);
        std::memcpy(src, gz.data(), gz.size());
        uint8_t* a = GuestBlock(4096);
        uint8_t* b = GuestBlock(4096);
        // Unpacking would put 7 here, so a 0 left after the wait shows that the cancelled request
        // never ran.
        std::memset(b, 0, 4096);
        DecompressWorker w;
        w.Start();
        const int32_t ta = w.Submit(a, 4096, src);
        const int32_t tb = w.Submit(b, 4096, src);
        // The worker (priority 33) has not run yet: both are queued.
        w.Cancel(tb);
        EXPECT_EQ(w.Count(), 1);
        w.Wait(ta);
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(a[1999], 7);
        w.Stop();
    });
}

}  // namespace
