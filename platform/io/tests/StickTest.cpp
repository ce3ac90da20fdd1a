#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/io/IoWriteBehind.h"
#include "platform/mem/GuestMemory.h"

#include "platform/io/tests/IoTestSupport.h"

namespace {

using Stick = IoMedia;

std::vector<int> g_events;

int onStick(int /*count*/, int arg, void* /*common*/) {
    g_events.push_back(arg);
    return 0;
}

int stickAnswer() {
    int answer = 0;
    EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, &answer, 4), 0);
    return answer;
}

// Taking the stick out fires the callback and fails its files; putting it back recovers.
TEST_F(Stick, RemovalAndInsertionFireCallbacksAndRecover) {
    put("ms/save.bin", "0123456789");
    g_events.clear();
    runGuest([] {
        const SceUID cb = sceKernelCreateCallback("FatmsCallBack", onStick, nullptr);
        SceUID arg = cb;
        EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlRegisterStickCallback, &arg, 4, nullptr, 0), 0);
        sceKernelCheckCallback();
        EXPECT_EQ(g_events, std::vector<int>{kStickCallbackInserted});  // told at once
        EXPECT_EQ(stickAnswer(), 1);

        const SceUID held = sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0);
        const SceUID busy = sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0);
        EXPECT_GE(held, 0);
        char buf[4];
        EXPECT_EQ(sceIoReadAsync(busy, buf, 4), 0);  // in flight during the removal

        host::removeMemoryStick();
        sceKernelDelayThreadCB(1000);
        EXPECT_EQ(g_events, (std::vector<int>{1, kStickCallbackRemoved}));
        EXPECT_EQ(stickAnswer(), 2);
        EXPECT_EQ(sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0), kErrorIoNoDevice);
        EXPECT_EQ(sceIoRead(held, buf, 4), kErrorIoNoMedium);
        SceInt64 res = 0;
        EXPECT_EQ(sceIoWaitAsync(busy, &res), 0);
        EXPECT_EQ(res, kErrorIoNoMedium);
        SceIoStat st;
        EXPECT_EQ(sceIoGetstat("ms0:/save.bin", &st), kErrorIoNoDevice);

        EXPECT_TRUE(host::insertMemoryStick());
        sceKernelCheckCallback();
        EXPECT_EQ(g_events, (std::vector<int>{1, 2, kStickCallbackInserted}));
        EXPECT_EQ(stickAnswer(), 1);
        // Old handles stay dead and can only be closed; new opens work.
        EXPECT_EQ(sceIoRead(held, buf, 4), kErrorIoNoMedium);
        EXPECT_EQ(sceIoClose(held), 0);
        EXPECT_EQ(sceIoClose(busy), 0);
        const SceUID fresh = sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0);
        EXPECT_EQ(sceIoRead(fresh, buf, 4), 4);
        sceIoClose(fresh);

        // Unregistered callbacks hear nothing more.
        EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlUnregisterStickCallback, &arg, 4, nullptr, 0), 0);
        EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlUnregisterStickCallback, &arg, 4, nullptr, 0),
                  kErrorIoBadArgument);
        host::removeMemoryStick();
        sceKernelCheckCallback();
        EXPECT_EQ(g_events.size(), 3u);
        SceUID bogus = 12345;
        EXPECT_LT(sceIoDevctl("fatms0:", kDevctlRegisterStickCallback, &bogus, 4, nullptr, 0), 0);
        return 0;
    });
}

struct SpaceCase {
    uint64_t total;
    uint64_t free;
    uint32_t maxClusters, freeClusters, maxSectors;
};

// Whole 32 KiB clusters of 512-byte sectors; counts capped so that the sectors fit 32 bits.
TEST(StickFreeSpace, RecordFromDiskSizes) {
    const SpaceCase cases[] = {
        {1073741824, 536870912, 32768, 16384, 2097152},             // 1 GiB, half free
        {100000, 40000, 3, 1, 192},                                 // partial clusters dropped
        {65536, 1ull << 40, 2, 2, 128},                             // free never above the maximum
        {0, 0, 0, 0, 0},                                            // nothing there
        {1ull << 44, 1ull << 43, 67108863, 67108863, 4294967232u},  // 16 TiB disk
        {2199023222784ull, 32768, 67108863, 1, 4294967232u},        // the largest exact size
        {2199023255552ull, 65536, 67108863, 2, 4294967232u},        // one cluster more: capped
    };
    for (const SpaceCase& c : cases) {
        const SceIoDevctlFreeSpace r = host::stickFreeSpace(c.total, c.free);
        EXPECT_EQ(r.maxClusters, c.maxClusters) << c.total;
        EXPECT_EQ(r.freeClusters, c.freeClusters) << c.total;
        EXPECT_EQ(r.maxSectors, c.maxSectors) << c.total;
        EXPECT_EQ(r.sectorSize, 512u);
        EXPECT_EQ(r.sectorsPerCluster, 64u);
    }
}

// The stick has its own capacity (--set ms_size_mb, 1024 by default): its free space is that less
// what its folder holds in whole 32 KiB clusters, a cluster for each folder, whatever the host
// disk holds.
TEST_F(Stick, FreeSpaceIsTheStickCapacityLessItsFiles) {
    struct SizeCase {
        const char* setting;  // nullptr: default
        uint32_t maxClusters;
    };
    const SizeCase sizes[] = {{nullptr, 32768},
                              {"ms_size_mb=64", 2048},
                              {"ms_size_mb=0", 32768},
                              {"ms_size_mb=x", 32768}};
    for (const SizeCase& c : sizes) {
        host::HostOptions o = host::options();
        o.settings.clear();
        if (c.setting != nullptr)
            o.settings.push_back(c.setting);
        host::setOptions(o);
        std::filesystem::remove_all(base_ / "ms");
        std::filesystem::create_directories(base_ / "ms");
        uint32_t s_max = 0, s_free[2] = {};
        runGuest([&] {
            SceIoDevctlFreeSpace record{};
            uint32_t addr = guest::toGuest(&record);
            EXPECT_EQ(sceIoDevctl("ms0:", 0x02425818, &addr, 4, nullptr, 0), 0);
            s_max = record.maxClusters;
            s_free[0] = record.freeClusters;
            return 0;
        });
        put("ms/PSP/one.bin", std::string(40000, 'a'));  // 2 clusters, 1 folder
        put("ms/empty.bin", "");                         // no cluster
        runGuest([&] {
            SceIoDevctlFreeSpace record{};
            uint32_t addr = guest::toGuest(&record);
            EXPECT_EQ(sceIoDevctl("ms0:", 0x02425818, &addr, 4, nullptr, 0), 0);
            s_free[1] = record.freeClusters;
            return 0;
        });
        const char* name = c.setting != nullptr ? c.setting : "default";
        EXPECT_EQ(s_max, c.maxClusters) << name;
        EXPECT_EQ(s_free[0], c.maxClusters) << name;
        EXPECT_EQ(s_free[1], c.maxClusters - 3) << name;
    }
}

// The device control fills the record named by a guest pointer word; bad arguments are refused.
TEST_F(Stick, FreeSpaceDeviceControl) {
    runGuest([] {
        SceIoDevctlFreeSpace record{};
        uint32_t addr = guest::toGuest(&record);
        for (const char* dev : {"ms0:", "fatms0:"}) {
            record = SceIoDevctlFreeSpace{};
            EXPECT_EQ(sceIoDevctl(dev, 0x02425818, &addr, 4, nullptr, 0), 0) << dev;
            EXPECT_EQ(record.sectorSize, 512u);
            EXPECT_EQ(record.sectorsPerCluster, 64u);
            EXPECT_GT(record.maxClusters, 0u);
            EXPECT_LE(record.freeClusters, record.maxClusters);
            EXPECT_EQ(record.maxSectors, record.maxClusters * 64u);
        }
        uint32_t zero = 0;
        struct Bad {
            const char* device;
            void* in;
            int inlen;
            int code;
        };
        const Bad bad[] = {
            {"ms0:", nullptr, 4, static_cast<int>(0x80020324)},
            {"ms0:", &addr, 2, static_cast<int>(0x80020324)},
            {"ms0:", &zero, 4, static_cast<int>(0x80020324)},
            {"disc0:", &addr, 4, static_cast<int>(0x80020325)},
            {"xx0:", &addr, 4, static_cast<int>(0x80020321)},
        };
        for (const Bad& b : bad)
            EXPECT_EQ(sceIoDevctl(b.device, 0x02425818, b.in, b.inlen, nullptr, 0), b.code)
                << b.device << " " << b.inlen;
        host::removeMemoryStick();
        EXPECT_EQ(sceIoDevctl("ms0:", 0x02425818, &addr, 4, nullptr, 0),
                  static_cast<int>(0x80020321));
        return 0;
    });
}

// No file control is served: each is refused with the console's code, bad handles first.
TEST_F(Stick, IoctlRefusesCommands) {
    put("ms/f.bin", "abc");
    runGuest([] {
        const SceUID fd = sceIoOpen("ms0:/f.bin", PSP_O_RDONLY, 0);
        const SceUID dir = sceIoDopen("ms0:/");
        char out[16] = {};
        EXPECT_EQ(sceIoIoctl(fd, 0x01020001, nullptr, 0, out, 16), static_cast<int>(0x80020325));
        EXPECT_EQ(sceIoIoctl(fd, 0x01020001, nullptr, 0, out, 16), static_cast<int>(0x80020325));
        EXPECT_EQ(sceIoIoctl(fd, 0x00000000, nullptr, 0, nullptr, 0), static_cast<int>(0x80020325));
        EXPECT_EQ(sceIoIoctl(dir, 0x01020001, nullptr, 0, out, 16), static_cast<int>(0x80020323));
        EXPECT_EQ(sceIoIoctl(999, 0x01020001, nullptr, 0, out, 16), static_cast<int>(0x80020323));
        EXPECT_EQ(sceIoRead(fd, out, 3), 3);  // the handle is unharmed
        sceIoClose(fd);
        sceIoDclose(dir);
        return 0;
    });
}

// The writer's calls for the stick's queue states: held while their gate is shut, failing
// with the error set.
std::atomic<bool> g_writesOpen{true}, g_makesOpen{true};
std::atomic<int> g_writeError{0}, g_makeError{0};
// The host makes the next file to be made, with 40000 bytes, just before the writer does.
std::atomic<bool> g_hostMakesFirst{false};

ssize_t heldWrite(int fd, const void* data, size_t size, off_t at) {
    while (!g_writesOpen.load())
        std::this_thread::yield();
    if (const int e = g_writeError.load()) {
        errno = e;
        return -1;
    }
    return ::pwrite(fd, data, size, at);
}

int heldMake(int folder, const char* name, int flags) {
    while (!g_makesOpen.load())
        std::this_thread::yield();
    if (g_hostMakesFirst.exchange(false)) {
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(::ftruncate(fd, 40000), 0);
        ::close(fd);
    }
    if (const int e = g_makeError.load()) {
        errno = e;
        return -1;
    }
    return ::openat(folder, name, flags, 0644);
}

class StickQueue : public IoMedia {
  protected:
    void SetUp() override {
        IoMedia::SetUp();
        host::HostOptions o = host::options();
        o.settings = {"ms_size_mb=64"};  // 2048 clusters
        host::setOptions(o);
        host::writebehind::setWriteFunction(&heldWrite);
        host::writebehind::setMakeFunction(&heldMake);
        host::setLogLevel(host::LogLevel::Error);
        while (!host::writebehind::ready())  // the writer's ring is made beside the first caller
            std::this_thread::yield();
        data_ = static_cast<char*>(guest::toHost(guest::kUserBase + 0x100000));
        std::memset(data_, 'q', 200000);
    }
    void TearDown() override {
        g_writesOpen = g_makesOpen = true;
        g_writeError = g_makeError = 0;
        host::finishIoWrites();
        host::writebehind::setWriteFunction(nullptr);
        host::writebehind::setMakeFunction(nullptr);
        host::setLogLevel(host::LogLevel::Quiet);
        IoMedia::TearDown();
    }
    // The free clusters the device control answers.
    static uint32_t freeClusters() {
        auto* record =
            static_cast<SceIoDevctlFreeSpace*>(guest::toHost(guest::kUserBase + 0x80000));
        *record = SceIoDevctlFreeSpace{};
        uint32_t addr = guest::kUserBase + 0x80000;
        EXPECT_EQ(sceIoDevctl("ms0:", 0x02425818, &addr, 4, nullptr, 0), 0);
        EXPECT_EQ(record->maxClusters, 2048u);
        return record->freeClusters;
    }
    // Makes `path` (waiting until the host has it when `made`) and writes `size` bytes to it.
    SceUID written(const char* path, size_t size, bool made) {
        const SceUID fd = sceIoOpen(path, PSP_O_WRONLY | PSP_O_CREAT, 0777);
        EXPECT_GE(fd, 0) << path;
        while (made && !std::filesystem::exists(base_ / "ms" / (path + 5)))
            std::this_thread::yield();
        EXPECT_EQ(sceIoWrite(fd, data_, static_cast<SceSize>(size)), static_cast<int>(size));
        return fd;
    }
    // The free clusters the device control answers with the gates shut: they open once it
    // waits for the writer.
    static uint32_t freeClustersOnceWaited() {
        const uint64_t waits = host::writebehind::waits();
        std::atomic<bool> over{false};
        std::thread opener([&] {
            while (!over.load() && host::writebehind::waits() == waits)
                std::this_thread::yield();
            g_writesOpen = g_makesOpen = true;
        });
        const uint32_t n = freeClusters();
        over = true;
        opener.join();
        EXPECT_GT(host::writebehind::waits(), waits);
        return n;
    }
    char* data_ = nullptr;
};

// The free space with files still to be made and writes still queued is what it is once they
// are done: what the writer makes and writes meanwhile counts, what it fails to does not.
TEST_F(StickQueue, FreeSpaceWithWritesQueuedIsTheSpaceOnceTheyAreDone) {
    struct Case {
        const char* name;
        std::function<void(std::vector<SceUID>&)> queue;  // runs with the gates shut
        uint32_t used;                                    // clusters, the folder Q's own among them
    };
    const Case cases[] = {
        {"files still to be made",
         [this](std::vector<SceUID>& fds) {
             g_makesOpen = false;
             fds.push_back(written("ms0:/Q/A.BIN", 40000, false));  // 2 clusters
             fds.push_back(written("ms0:/Q/B.BIN", 0, false));      // none
             fds.push_back(written("ms0:/Q/C.BIN", 32768, false));  // 1
         },
         4},
        {"a made file's queued write past its end",
         [this](std::vector<SceUID>& fds) {
             g_writesOpen = false;
             fds.push_back(written("ms0:/Q/A.BIN", 70000, true));  // 3
         },
         4},
        {"a queued write inside the file",
         [this](std::vector<SceUID>& fds) {
             const SceUID fd = written("ms0:/Q/A.BIN", 100000, true);  // 4
             while (host::writebehind::pending() != 0)
                 std::this_thread::yield();
             g_writesOpen = false;
             EXPECT_EQ(sceIoLseek(fd, 4096, PSP_SEEK_SET), 4096);
             EXPECT_EQ(sceIoWrite(fd, data_, 20000), 20000);
             fds.push_back(fd);
         },
         5},
        {"files closed with writes queued",
         [this](std::vector<SceUID>&) {
             g_writesOpen = false;
             EXPECT_EQ(sceIoClose(written("ms0:/Q/A.BIN", 40000, true)), 0);  // 2
             g_makesOpen = false;
             EXPECT_EQ(sceIoClose(written("ms0:/Q/B.BIN", 10, false)), 0);  // 1
         },
         4},
        {"a make that fails",
         [this](std::vector<SceUID>& fds) {
             g_makesOpen = false;
             g_makeError = EACCES;
             fds.push_back(written("ms0:/Q/A.BIN", 40000, false));
         },
         1},
        {"a queued write that fails",
         [this](std::vector<SceUID>& fds) {
             g_writesOpen = false;
             g_writeError = EIO;
             fds.push_back(written("ms0:/Q/A.BIN", 40000, true));
         },
         1},
        {"files to be made in a folder below, beside files already there",
         [this](std::vector<SceUID>& fds) {
             put("ms/Q/SUB/OLD.BIN", std::string(33000, 'o'));  // 2, and the folder's 1
             put("ms/Q/SUB/ZERO.BIN", "");
             g_makesOpen = false;
             fds.push_back(written("ms0:/Q/SUB/NEW.BIN", 1, false));    // 1
             fds.push_back(written("ms0:/Q/SUB/A.BIN", 65537, false));  // 3
         },
         8},
        {"a name the host makes before the writer",
         [this](std::vector<SceUID>& fds) {
             g_makesOpen = false;
             g_hostMakesFirst = true;
             fds.push_back(written("ms0:/Q/A.BIN", 1, false));  // not made: the host's 2
         },
         3},
    };
    for (const Case& c : cases) {
        host::finishIoWrites();
        std::filesystem::remove_all(base_ / "ms" / "Q");
        ASSERT_EQ(sceIoMkdir("ms0:/Q", 0777), 0);
        EXPECT_EQ(freeClusters(), 2047u) << c.name;
        std::vector<SceUID> fds;
        c.queue(fds);
        EXPECT_GT(host::writebehind::pending(), 0u) << c.name << ": nothing queued";
        const uint32_t queued = freeClustersOnceWaited();
        g_writeError = g_makeError = 0;
        for (const SceUID fd : fds)
            sceIoClose(fd);
        host::finishIoWrites();
        EXPECT_EQ(queued, 2048u - c.used) << c.name;
        EXPECT_EQ(freeClusters(), 2048u - c.used) << c.name;
    }
}

// A queued write that fails after its file was closed is logged by the device control, which
// waits for it, as by every call that waits for the writes.
TEST_F(StickQueue, AFailedWriteOfAClosedFileIsLoggedByTheFreeSpace) {
    ASSERT_EQ(sceIoMkdir("ms0:/Q", 0777), 0);
    g_writesOpen = false;
    g_writeError = ENOSPC;
    EXPECT_EQ(sceIoClose(written("ms0:/Q/LOST.BIN", 40000, true)), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(freeClustersOnceWaited(), 2047u);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Q/LOST.BIN"), std::string::npos) << err;
}

}  // namespace
