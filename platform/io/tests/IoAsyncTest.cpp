/*
 * Runs asynchronous file requests from a guest thread and checks their codes, their results, the
 * time they take and the order they finish in. The tests put files behind a device, start a
 * request, which answers at once, and then collect its outcome through a wait, poll or stat call
 * that fills res. A handle carries one request at a time, and collecting the result frees it for
 * the next call, so starts and collects have to come in pairs. One read is left uncollected on
 * purpose, to see what a reset does with it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/io/IoSplitRead.h"
#include "platform/io/tests/IoTestSupport.h"
#include "platform/mem/GuestMemory.h"

namespace {

using IoAsync = IoMedia;

TEST_F(IoAsync, RequestLifecycleAndCodes) {
    put("disc/f.bin", std::string(1000, 'z'));
    runGuest([] {
        SceInt64 res = -1;
        const uint64_t t0 = host::nowUs();
        // The handle comes back before the open has finished. Its outcome arrives later in res,
        // which holds the same handle on success.
        const SceUID fd = sceIoOpenAsync("disc0:/f.bin", PSP_O_RDONLY, 0);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(sceIoPollAsync(fd, &res), 1);  // running
        // A null buffer with no size still gets the busy code, so the pending open is what decides
        // the answer.
        EXPECT_EQ(sceIoRead(fd, nullptr, 0), kErrorIoAsyncBusy);
        EXPECT_EQ(sceIoReadAsync(fd, nullptr, 0), kErrorIoAsyncBusy);
        EXPECT_EQ(sceIoClose(fd), kErrorIoAsyncBusy);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, fd);
        // Checked for equality, so nothing that takes time may be put between t0 and the wait. An
        // open moves no data, hence the size of 0.
        EXPECT_EQ(host::nowUs() - t0, host::ioRequestDurationUs("disc0:", 0));
        EXPECT_EQ(sceIoPollAsync(fd, &res), kErrorIoNoAsyncOp);  // already collected
        EXPECT_EQ(sceIoWaitAsync(fd, &res), kErrorIoNoAsyncOp);

        // A read polled until done, as a frame loop would.
        std::vector<char> buf(2000);
        const uint64_t t1 = host::nowUs();
        EXPECT_EQ(sceIoReadAsync(fd, buf.data(), 2000), 0);
        int polls = 0;
        int r;
        while ((r = sceIoPollAsync(fd, &res)) == 1) {
            ++polls;
            // Poll does not wait, so this delay is what lets the request get on between two looks.
            sceKernelDelayThread(100);
        }
        EXPECT_EQ(r, 0);
        EXPECT_EQ(res, 1000);  // short: only 1000 bytes in the file
        EXPECT_EQ(buf[999], 'z');
        // Two or more polls found it running, so the read outlasts at least one delay of 100.
        EXPECT_GT(polls, 1);
        // The time goes by the 2000 bytes asked for, not the 1000 delivered. The loop may notice
        // the end late, so this is a lower bound.
        EXPECT_GE(host::nowUs() - t1, host::ioRequestDurationUs("disc0:", 2000));

        EXPECT_EQ(sceIoLseekAsync(fd, 10, PSP_SEEK_SET), 0);
        EXPECT_EQ(sceIoWaitAsyncCB(fd, &res), 0);
        EXPECT_EQ(res, 10);
        // A bad offset is accepted at the start, and its error comes as the result, unlike the
        // path errors that sceIoOpenAsync returns directly.
        EXPECT_EQ(sceIoLseek32Async(fd, -20, PSP_SEEK_SET), 0);
        // With 0 the call brings back the result of the seek just started, as a wait does. That
        // collects it, so the next call finds no request.
        EXPECT_EQ(sceIoGetAsyncStat(fd, 0, &res), 0);
        EXPECT_EQ(res, kErrorIoInvalid);
        EXPECT_EQ(sceIoGetAsyncStat(fd, 1, &res), kErrorIoNoAsyncOp);

        // Close: done with 0, then the handle is gone.
        EXPECT_EQ(sceIoCloseAsync(fd), 0);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, 0);
        EXPECT_EQ(sceIoPollAsync(fd, &res), kErrorIoBadHandle);
        EXPECT_EQ(sceIoCloseAsync(fd), kErrorIoBadHandle);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), kErrorIoBadHandle);
        return 0;
    });
}

// A large disc read is read beside the game while its time runs: the game gets the same bytes,
// count, position and time; the disc taken out meanwhile fails it; a reset with one running
// leaves none under way.
TEST_F(IoAsync, LargeDiscReadsGoBesideTheGame) {
    constexpr size_t kMiB = size_t{1} << 20;
    // The file is 3145733 bytes, which is off a MiB boundary and shorter than the 4 MiB asked for
    // below, so the read has to stop part way through its last piece.
    std::string text(3 * kMiB + 5, '\0');
    // The term i * 7 alone repeats every 256 bytes. Adding i / 1021 shifts the pattern, so a piece
    // read from the wrong offset shows: byte 0 is 0, while byte 1024 is 7168 + 1, which is cut to
    // 1.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 7 + i / 1021);
    put("disc/big.bin", text);
    runGuest([&text] {
        auto* buf = static_cast<char*>(guest::toHost(guest::kUserBase + 0x200000));
        // Cleared beyond the largest request, so that the zero check just after the file's last
        // byte means something.
        std::memset(buf, 0, 4 * kMiB + 16);
        SceInt64 res = -1;
        const SceUID fd = sceIoOpen("disc0:/big.bin", PSP_O_RDONLY, 0);
        EXPECT_GE(fd, 0);
        const uint64_t t0 = host::nowUs();
        EXPECT_EQ(sceIoReadAsync(fd, buf, 4 * kMiB), 0);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, static_cast<SceInt64>(text.size()));
        EXPECT_EQ(host::nowUs() - t0, host::ioRequestDurationUs("disc0:", 4 * kMiB));
        EXPECT_EQ(std::memcmp(buf, text.data(), text.size()), 0);
        EXPECT_EQ(buf[text.size()], 0);  // nothing past the end
        EXPECT_EQ(sceIoReadAsync(fd, buf, 2 * kMiB), 0);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, 0);  // from the end of the file
        // The disc goes while a read runs.
        EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_SET), 0);
        EXPECT_EQ(sceIoReadAsync(fd, buf, 2 * kMiB), 0);
        // The start has already returned 0, so the missing disc can be reported only through res.
        host::setDeviceReady("disc0:", false);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, kErrorIoNoMedium);
        host::setDeviceReady("disc0:", true);
        // One left running.
        const SceUID other = sceIoOpen("disc0:/big.bin", PSP_O_RDONLY, 0);
        EXPECT_GE(other, 0);
        // Not waited for: the guest ends with this read under way, which is the state the reset
        // below has to clear up.
        EXPECT_EQ(sceIoReadAsync(other, buf, 2 * kMiB), 0);
        return 0;
    });
    host::resetIo();
    std::vector<char> mine(2 * kMiB);
    const int fd = ::open((base_ / "disc/big.bin").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // finish() takes nothing that tells one read from another, so a read left over from the guest
    // would get in the way of this one. A full 2 MiB count shows that it has gone.
    EXPECT_TRUE(host::splitread::begin(fd, mine.data(), mine.size(), 0));
    EXPECT_EQ(host::splitread::finish(), static_cast<ssize_t>(mine.size()));
    ::close(fd);
}

TEST_F(IoAsync, FailedOpenAndWrites) {
    runGuest([] {
        SceInt64 res = 0;
        // The open's failure comes with the result, and the handle ends with it.
        SceUID fd = sceIoOpenAsync("ms0:/missing.bin", PSP_O_RDONLY, 0);
        // Even a missing file yields a handle here, because the lookup's failure belongs to the
        // request and not to the call.
        EXPECT_GE(fd, 0);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, kErrorIoNotFound);
        EXPECT_EQ(sceIoReadAsync(fd, &res, 4), kErrorIoBadHandle);
        EXPECT_EQ(sceIoCloseAsync(fd), kErrorIoBadHandle);
        // Errors known at once are returned at once.
        EXPECT_EQ(sceIoOpenAsync("ms0:/../x", PSP_O_RDONLY, 0), kErrorIoBadPath);
        EXPECT_EQ(sceIoOpenAsync("xx0:/x", PSP_O_RDONLY, 0), kErrorIoNoDevice);

        fd = sceIoOpenAsync("ms0:/out.bin", PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, fd);
        EXPECT_EQ(sceIoWriteAsync(fd, "abcdef", 6), 0);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
        EXPECT_EQ(res, 6);
        EXPECT_EQ(sceIoClose(fd), 0);
        return 0;
    });
    EXPECT_EQ(get("ms/out.bin"), "abcdef");
}

// Requests on one medium run one at a time; waiting ones go by handle priority, then order.
TEST_F(IoAsync, PriorityOrdersQueuedRequests) {
    put("disc/f.bin", std::string(64 * 1024, 'q'));
    std::vector<int> order;
    runGuest([&order] {
        SceUID fds[4];
        SceInt64 res;
        for (SceUID& fd : fds) {
            fd = sceIoOpen("disc0:/f.bin", PSP_O_RDONLY, 0);
            EXPECT_GE(fd, 0);
        }
        EXPECT_EQ(sceIoChangeAsyncPriority(fds[0], 40), 0);
        EXPECT_EQ(sceIoChangeAsyncPriority(fds[1], 50), 0);
        EXPECT_EQ(sceIoChangeAsyncPriority(fds[2], 20), 0);
        EXPECT_EQ(sceIoChangeAsyncPriority(fds[3], -1), 0);  // this thread's: 32
        // The refused value leaves the 32 set just before: fds[3] still finishes ahead of fds[1]
        // with its 50.
        EXPECT_EQ(sceIoChangeAsyncPriority(fds[3], 200), kErrorIllegalPriority);
        EXPECT_EQ(sceIoChangeAsyncPriority(99, 20), kErrorIoBadHandle);
        static char buf[4][1024];
        // Nothing runs when the first read starts, so fds[0] takes the medium whatever its
        // priority. The other three queue behind it.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sceIoReadAsync(fds[i], buf[i], 1024), 0);
        // fds[0] runs at once; then 20 (fds[2]), 32 (fds[3]), 50 (fds[1]).
        std::vector<bool> done(4, false);
        // The done flags keep a collected handle from being polled again. Two requests that finish
        // within one delay would be recorded by index, so the delay must stay shorter than a
        // request.
        while (order.size() < 4) {
            for (int i = 0; i < 4; ++i) {
                if (!done[i] && sceIoPollAsync(fds[i], &res) == 0) {
                    EXPECT_EQ(res, 1024);
                    done[i] = true;
                    order.push_back(i);
                }
            }
            sceKernelDelayThread(50);
        }
        for (SceUID fd : fds)
            sceIoClose(fd);
        return 0;
    });
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1}));
}

TEST_F(IoAsync, CallbackWaitRunsCallbacks) {
    put("disc/f.bin", std::string(4096, 'c'));
    static int calls = 0;
    // The count is static because a callback without captures has to reach it, so it must be set
    // back for a repeated run.
    calls = 0;
    runGuest([] {
        const SceUID cb = sceKernelCreateCallback(
            "cb",
            [](int, int, void*) -> int {
                ++calls;
                return 0;
            },
            nullptr);
        const SceUID fd = sceIoOpen("disc0:/f.bin", PSP_O_RDONLY, 0);
        static char buf[4096];
        SceInt64 res;
        EXPECT_EQ(sceIoReadAsync(fd, buf, sizeof(buf)), 0);
        // Notified while the read runs, the callback stays pending through the plain wait and runs
        // in the callback wait further down.
        sceKernelNotifyCallback(cb, 7);
        EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);  // not a callback wait
        EXPECT_EQ(calls, 0);
        // The first read took all 4096 bytes, so this one ends with 0 bytes and no error.
        EXPECT_EQ(sceIoReadAsync(fd, buf, sizeof(buf)), 0);
        EXPECT_EQ(sceIoWaitAsyncCB(fd, &res), 0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(res, 0);  // at the end of the file
        sceIoClose(fd);
        sceKernelDeleteCallback(cb);
        return 0;
    });
}

}  // namespace
