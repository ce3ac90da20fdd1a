// Large writes of new files go to a host thread: every call that can see such a file sees the
// bytes written before it, the host's errors come back, and nothing is left when the run ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/io/IoWriteBehind.h"
#include "platform/io/tests/IoTestSupport.h"
#include "platform/mem/GuestMemory.h"

namespace {

namespace wb = host::writebehind;

// The writer's write call: held while the gate is shut, failing with `failWith` when set.
std::atomic<bool> g_open{true};
std::atomic<int> g_failWith{0};
// The writer's make call, the same for files.
std::atomic<bool> g_makeOpen{true};
std::atomic<int> g_makeFailWith{0};
// The names made, in the order they were.
std::mutex g_madeLock;
std::vector<std::string> g_made;
int gatedMake(int folder, const char* name, int flags) {
    while (!g_makeOpen.load())
        std::this_thread::yield();
    {
        std::lock_guard<std::mutex> held(g_madeLock);
        g_made.push_back(name);
    }
    if (const int e = g_makeFailWith.load()) {
        errno = e;
        return -1;
    }
    return ::openat(folder, name, flags, 0644);
}

ssize_t gatedWrite(int fd, const void* data, size_t size, off_t at) {
    while (!g_open.load())
        std::this_thread::yield();
    if (const int e = g_failWith.load()) {
        errno = e;
        return -1;
    }
    return ::pwrite(fd, data, size, at);
}

class WriteBehind : public IoMedia {
  public:
    char* data_ = nullptr;
    std::string bytes(size_t from, size_t n) const { return std::string(data_ + from, n); }
    static constexpr size_t kSize = 40000;
    // `text` copied into guest main memory, where a game's bytes lie (only those are queued).
    static const char* inGuest(const std::string& text) {
        auto* at = static_cast<char*>(guest::toHost(guest::kUserBase + 0x300000));
        std::memcpy(at, text.data(), text.size());
        return at;
    }

  protected:
    void SetUp() override {
        IoMedia::SetUp();
        g_open = true;
        g_failWith = 0;
        g_makeOpen = true;
        g_makeFailWith = 0;
        wb::setWriteFunction(&gatedWrite);
        wb::setMakeFunction(&gatedMake);
        host::setLogLevel(host::LogLevel::Error);
        while (!wb::ready())  // the writer's ring is made once, beside the first caller
            std::this_thread::yield();
        // The bytes lie in guest main memory, as a game's do.
        data_ = static_cast<char*>(guest::toHost(guest::kUserBase + 0x100000));
        for (size_t i = 0; i < kSize; ++i)
            data_[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
        ASSERT_EQ(sceIoMkdir("ms0:/Q", 0777), 0);
    }
    void TearDown() override {
        g_open = true;
        g_makeOpen = true;
        host::finishIoWrites();
        wb::setWriteFunction(nullptr);
        wb::setMakeFunction(nullptr);
        host::setLogLevel(host::LogLevel::Quiet);
        IoMedia::TearDown();
    }
    // Makes ms0:/Q/<name> and queues kSize bytes for it, which the shut gate holds.
    SceUID queued(const std::string& name, int flags = PSP_O_WRONLY | PSP_O_CREAT) {
        const SceUID fd = sceIoOpen(("ms0:/Q/" + name).c_str(), flags, 0777);
        EXPECT_GE(fd, 0);
        while (!std::filesystem::exists(base_ / "ms/Q" / name))  // made on the writer
            std::this_thread::yield();
        g_open = false;
        EXPECT_EQ(sceIoWrite(fd, data_, kSize), static_cast<int>(kSize));
        EXPECT_GT(wb::pending(), 0u) << "the write was not queued";
        return fd;
    }
    // Runs `call` with the gate shut; it opens once `call` waits for the writer (or returns).
    static void whileHeld(const std::function<void()>& call, std::atomic<bool>& gate = g_open) {
        std::atomic<bool> over{false};
        const uint64_t waits = wb::waits();
        std::thread opener([&] {
            while (!over.load() && wb::waits() == waits)
                std::this_thread::yield();
            gate = true;
        });
        call();
        over = true;
        opener.join();
    }
};

TEST_F(WriteBehind, EveryCallThatSeesTheFileSeesTheQueuedBytes) {
    const std::string whole(kSize, '\0');
    struct Case {
        const char* name;
        bool closeFirst;  // the file's handle closed before the call
        // The call under test; returns what it saw, checked against `expect`.
        std::function<std::string(WriteBehind&, SceUID)> call;
        std::function<std::string(WriteBehind&)> expect;
        // The file's host bytes once everything is written ("" when not checked).
        std::function<std::string(WriteBehind&)> after;
    };
    auto readAll = [](SceUID fd) {
        std::string got(kSize + 10, '\0');
        const int n = sceIoRead(fd, got.data(), static_cast<SceSize>(got.size()));
        got.resize(n < 0 ? 0 : static_cast<size_t>(n));
        return got;
    };
    auto readPath = [&](const char* path) {
        const SceUID fd = sceIoOpen(path, PSP_O_RDONLY, 0);
        if (fd < 0)
            return std::string("open failed");
        const std::string got = readAll(fd);
        sceIoClose(fd);
        return got;
    };
    auto all = [](WriteBehind& t) { return t.bytes(0, kSize); };
    // Another handle opens the file, then the first writes more: the second reads it all.
    auto sharedThenWritten = [&](int flags) {
        return [&, flags](WriteBehind& t, SceUID fd) {
            const SceUID other = sceIoOpen("ms0:/Q/F.BIN", flags, 0);
            g_open = false;  // what is queued from now on stays queued
            sceIoLseek(fd, kSize, PSP_SEEK_SET);
            sceIoWrite(fd, t.data_, kSize);
            std::string got = readAll(other);
            g_open = true;
            sceIoClose(other);
            return got;
        };
    };
    auto twice = [](WriteBehind& t) { return t.bytes(0, kSize) + t.bytes(0, 10); };
    auto size = [](size_t n) { return std::to_string(n); };
    // Opens the file again (after removing it, with `removed`) and writes `text` through it.
    auto writeThrough = [&](int flags, const char* text, bool removed) {
        return [=](WriteBehind&, SceUID) {
            if (removed)
                sceIoRemove("ms0:/Q/F.BIN");
            const SceUID fd = sceIoOpen("ms0:/Q/F.BIN", flags, 0);
            const int n = sceIoWrite(fd, text, static_cast<SceSize>(std::strlen(text)));
            sceIoClose(fd);
            return size(n);
        };
    };
    const Case cases[] = {
        {"getstat", true,
         [&](WriteBehind&, SceUID) {
             SceIoStat st{};
             return sceIoGetstat("ms0:/Q/F.BIN", &st) == 0 ? size(st.st_size) : "error";
         },
         [&](WriteBehind&) { return size(kSize); }, nullptr},
        {"read through another handle", false,
         [&](WriteBehind&, SceUID) { return readPath("ms0:/Q/F.BIN"); }, all, nullptr},
        {"read through a name in another case", true,
         [&](WriteBehind&, SceUID) { return readPath("ms0:/q/f.bin"); }, all, nullptr},
        {"read on the same handle", false,
         [&](WriteBehind&, SceUID fd) {
             sceIoLseek(fd, 0, PSP_SEEK_SET);
             return readAll(fd);
         },
         all, nullptr},
        {"seek from the end", false,
         [&](WriteBehind&, SceUID fd) { return size(sceIoLseek(fd, 0, PSP_SEEK_END)); },
         [&](WriteBehind&) { return size(kSize); }, nullptr},
        {"folder listing", true,
         [&](WriteBehind&, SceUID) {
             const SceUID d = sceIoDopen("ms0:/Q");
             SceIoDirent e{};
             std::string seen;
             while (sceIoDread(d, &e) > 0) {
                 if (std::strcmp(e.d_name, "F.BIN") == 0)
                     seen = size(e.d_stat.st_size);
             }
             sceIoDclose(d);
             return seen;
         },
         [&](WriteBehind&) { return size(kSize); }, nullptr},
        {"free space", true,
         [&](WriteBehind&, SceUID) {
             auto* record = static_cast<SceIoDevctlFreeSpace*>(guest::toHost(guest::kUserBase));
             uint32_t addr = guest::kUserBase;
             sceIoDevctl("ms0:", kDevctlStickFreeSpace, &addr, 4, nullptr, 0);
             return size(record->maxClusters - record->freeClusters);
         },
         [&](WriteBehind&) { return size(3); }, nullptr},  // the folder and two clusters
        {"rename of a save's new file", true,
         [&](WriteBehind&, SceUID) {
             if (sceIoRename("ms0:/Q/F.BIN", "ms0:/Q/G.BIN") != 0)
                 return std::string("rename failed");
             return readPath("ms0:/Q/G.BIN");
         },
         all, nullptr},
        {"size cut", true,
         [&](WriteBehind&, SceUID) {
             SceIoStat st{};
             st.st_size = 100;
             return size(sceIoChstat("ms0:/Q/F.BIN", &st, SCE_CST_SIZE));
         },
         [&](WriteBehind&) { return size(0); }, [&](WriteBehind& t) { return t.bytes(0, 100); }},
        {"open that truncates", true, writeThrough(PSP_O_WRONLY | PSP_O_TRUNC, "new", false),
         [&](WriteBehind&) { return size(3); }, [&](WriteBehind&) { return std::string("new"); }},
        {"append", true, writeThrough(PSP_O_WRONLY | PSP_O_APPEND, "end", false),
         [&](WriteBehind&) { return size(3); },
         [&](WriteBehind& t) { return t.bytes(0, kSize) + "end"; }},
        {"small write over it on the same handle", false,
         [&](WriteBehind&, SceUID fd) {
             sceIoLseek(fd, 10, PSP_SEEK_SET);
             return size(sceIoWrite(fd, "over", 4));
         },
         [&](WriteBehind&) { return size(4); },
         [&](WriteBehind& t) { return t.bytes(0, 10) + "over" + t.bytes(14, kSize - 14); }},
        {"read through a handle opened before a second write", false,
         sharedThenWritten(PSP_O_RDONLY), twice, nullptr},
        {"read through a handle for both opened before a second write", false,
         sharedThenWritten(PSP_O_RDWR), twice, nullptr},
        {"remove and make again", true, writeThrough(PSP_O_WRONLY | PSP_O_CREAT, "again", true),
         [&](WriteBehind&) { return size(5); }, [&](WriteBehind&) { return std::string("again"); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(base_ / "ms/Q");
        std::filesystem::create_directories(base_ / "ms/Q");
        const SceUID fd = queued("F.BIN", PSP_O_RDWR | PSP_O_CREAT);
        if (c.closeFirst) {
            EXPECT_EQ(sceIoClose(fd), 0) << c.name;
        }
        std::string seen;
        whileHeld([&] { seen = c.call(*this, fd); });
        EXPECT_TRUE(seen == c.expect(*this)) << c.name << ": saw " << seen.size() << " bytes";
        if (!c.closeFirst) {
            EXPECT_EQ(sceIoClose(fd), 0) << c.name;
        }
        if (c.after) {
            const std::string host = get("ms/Q/F.BIN");
            EXPECT_TRUE(host == c.after(*this))
                << c.name << ": the file holds " << host.size() << " bytes";
        }
    }
}

// A file whose handles are all closed with writes still queued: its status is told without
// waiting, and a handle that opens it again to write queues its writes after them; one that
// opens it while another handle has it open waits for them first.
TEST_F(WriteBehind, AFileOpenedAgainQueuesAfterItsClosedHandles) {
    const std::string twice = bytes(0, kSize) + bytes(0, kSize);
    const auto sizeOf = [](const char* path) {
        SceIoStat st{};
        return sceIoGetstat(path, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    };
    EXPECT_EQ(sceIoClose(queued("F.BIN")), 0);
    const uint64_t waits = wb::waits();
    EXPECT_EQ(sizeOf("ms0:/Q/F.BIN"), static_cast<int64_t>(kSize));
    SceIoStat attr{};
    EXPECT_EQ(sceIoChstat("ms0:/Q/F.BIN", &attr, SCE_CST_ATTR), 0);
    const SceUID fd = sceIoOpen("ms0:/Q/F.BIN", PSP_O_RDWR | PSP_O_CREAT, 0777);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceIoLseek(fd, kSize, PSP_SEEK_SET), static_cast<SceOff>(kSize));
    const uint64_t before = wb::pending();
    EXPECT_EQ(sceIoWrite(fd, data_, kSize), static_cast<int>(kSize));
    EXPECT_GT(wb::pending(), before) << "the write was not queued";
    EXPECT_EQ(sizeOf("ms0:/q/f.bin"), static_cast<int64_t>(2 * kSize));
    EXPECT_EQ(wb::waits(), waits) << "a call waited for the writer";
    // A read through the handle waits for every write queued before it, its own and the rest.
    std::string got(2 * kSize, '\0');
    whileHeld([&] {
        sceIoLseek(fd, 0, PSP_SEEK_SET);
        EXPECT_EQ(sceIoRead(fd, got.data(), static_cast<SceSize>(got.size())),
                  static_cast<int>(2 * kSize));
    });
    EXPECT_TRUE(got == twice);
    EXPECT_EQ(sceIoClose(fd), 0);
    host::finishIoWrites();
    EXPECT_TRUE(get("ms/Q/F.BIN") == twice);

    // A read before any write of its own waits for the closed handle's writes too.
    EXPECT_EQ(sceIoClose(queued("H.BIN")), 0);
    const SceUID again = sceIoOpen("ms0:/Q/H.BIN", PSP_O_RDWR, 0);
    ASSERT_GE(again, 0);
    std::string head(kSize, '\0');
    whileHeld([&] {
        EXPECT_EQ(sceIoRead(again, head.data(), static_cast<SceSize>(kSize)),
                  static_cast<int>(kSize));
    });
    EXPECT_TRUE(head == bytes(0, kSize));
    EXPECT_EQ(sceIoClose(again), 0);

    // With the first handle still open, a second one waits for its writes, then writes itself.
    const SceUID first = queued("G.BIN", PSP_O_RDWR | PSP_O_CREAT);
    SceUID second = -1;
    whileHeld([&] { second = sceIoOpen("ms0:/Q/G.BIN", PSP_O_RDWR, 0); });
    ASSERT_GE(second, 0);
    EXPECT_EQ(wb::pending(), 0u);
    sceIoLseek(second, kSize, PSP_SEEK_SET);
    EXPECT_EQ(sceIoWrite(second, data_, kSize), static_cast<int>(kSize));
    EXPECT_EQ(wb::pending(), 0u) << "written beside a handle that can still queue";
    EXPECT_EQ(sceIoClose(second), 0);
    EXPECT_EQ(sceIoClose(first), 0);
    host::finishIoWrites();
    EXPECT_TRUE(get("ms/Q/G.BIN") == twice);
}

// A status read before a job of its file was done may not show it: queuedEnd() tells so, even
// when nothing of the file is queued any more.
TEST_F(WriteBehind, AStatusReadBeforeAWriteIsDoneIsToldStale) {
    const uint64_t since = wb::doneSoFar();
    const SceUID fd = queued("F.BIN");
    struct stat st {};
    ASSERT_EQ(::stat((base_ / "ms/Q/F.BIN").c_str(), &st), 0);
    uint64_t end = 0;
    EXPECT_TRUE(wb::queuedEnd(since, st.st_dev, st.st_ino, end));
    EXPECT_EQ(end, kSize);
    g_open = true;
    host::finishIoWrites();
    EXPECT_TRUE(wb::queuedEnd(since, st.st_dev, st.st_ino, end));
    EXPECT_EQ(end, 0u);
    EXPECT_FALSE(wb::queuedEnd(wb::doneSoFar(), st.st_dev, st.st_ino, end));
    EXPECT_EQ(sceIoClose(fd), 0);
    // Told so too once more jobs have been done since than are kept.
    for (int i = 0; i < 520; ++i) {
        const std::string name = "ms0:/Q/M" + std::to_string(i);
        const SceUID other = sceIoOpen(name.c_str(), PSP_O_WRONLY | PSP_O_CREAT, 0777);
        ASSERT_EQ(sceIoWrite(other, data_, 16384), 16384);
        ASSERT_EQ(sceIoClose(other), 0);
    }
    host::finishIoWrites();
    EXPECT_TRUE(wb::queuedEnd(since, st.st_dev, st.st_ino, end));
    EXPECT_EQ(end, 0u);
}

TEST_F(WriteBehind, HostErrorsComeBackFromTheNextCallOrAreLogged) {
    // An error before the next call on the handle: that call returns it, once.
    auto failed = [&](const char* name, int error) {
        g_failWith = error;
        const SceUID fd = queued(name);
        g_open = true;
        while (wb::pending() != 0)
            std::this_thread::yield();
        return fd;
    };
    const SceUID fd = failed("A.BIN", ENOSPC);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_SET), kErrorIoNoSpace);
    EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_SET), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Q/A.BIN"), std::string::npos) << err;
    EXPECT_EQ(sceIoClose(fd), 0);

    // An error known when the handle closes: the close returns it.
    const SceUID fd2 = failed("B.BIN", EIO);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sceIoClose(fd2), kErrorIoFailed);
    ::testing::internal::GetCapturedStderr();

    // An error after the close: logged, with the file's name, when the writes are finished.
    const SceUID fd3 = queued("C.BIN");
    EXPECT_EQ(sceIoClose(fd3), 0);
    ::testing::internal::CaptureStderr();
    whileHeld([] { host::finishIoWrites(); });
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Q/C.BIN"), std::string::npos) << err;
    EXPECT_NE(err.find("after its file was closed"), std::string::npos) << err;
}

// The writer's write call by the name of the host file: held while the name is held, failing
// with EIO for the name `g_failName`; the calls are noted in the order they come.
std::mutex g_namesLock;
std::set<std::string> g_heldNames;
std::string g_failName;
std::vector<std::string> g_writes;  // "NAME@offset"
std::string hostName(int fd) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    const std::string whole = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
    return whole.substr(whole.rfind('/') + 1);
}
ssize_t heldByName(int fd, const void* data, size_t size, off_t at) {
    const std::string name = hostName(fd);
    {
        std::lock_guard<std::mutex> held(g_namesLock);
        g_writes.push_back(name + "@" + std::to_string(at));
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> held(g_namesLock);
            if (g_heldNames.count(name) == 0)
                break;
        }
        std::this_thread::yield();
    }
    {
        std::lock_guard<std::mutex> held(g_namesLock);
        if (name == g_failName) {
            errno = EIO;
            return -1;
        }
    }
    return ::pwrite(fd, data, size, at);
}

// While the writer is held on one file's write, the files queued after it are written beside
// it, each file's writes in their order; an error of one written so comes back from its file's
// next call; in the end every file is whole.
TEST_F(WriteBehind, LaterFilesAreWrittenWhileAnEarlierWriteIsHeld) {
    if (wb::idleSpins() == 0)
        GTEST_SKIP() << "few cores: one thread writes";
    {
        std::lock_guard<std::mutex> held(g_namesLock);
        g_heldNames = {"A.BIN"};
        g_failName = "D.BIN";
        g_writes.clear();
    }
    wb::setWriteFunction(&heldByName);
    auto open = [](const char* name) {
        const SceUID fd =
            sceIoOpen((std::string("ms0:/Q/") + name).c_str(), PSP_O_WRONLY | PSP_O_CREAT, 0777);
        EXPECT_GE(fd, 0) << name;
        return fd;
    };
    const SceUID a = open("A.BIN");
    EXPECT_EQ(sceIoWrite(a, data_, kSize), static_cast<int>(kSize));
    const SceUID b = open("B.BIN");
    EXPECT_EQ(sceIoWrite(b, data_, kSize), static_cast<int>(kSize));
    EXPECT_EQ(sceIoWrite(b, data_ + 1, kSize - 1), static_cast<int>(kSize - 1));
    EXPECT_EQ(sceIoClose(b), 0);
    const SceUID c = open("C.BIN");
    EXPECT_EQ(sceIoWrite(c, data_ + 2, kSize - 2), static_cast<int>(kSize - 2));
    EXPECT_EQ(sceIoClose(c), 0);
    const SceUID d = open("D.BIN");
    EXPECT_EQ(sceIoWrite(d, data_, kSize), static_cast<int>(kSize));
    // Polled on the host: a call that waits for the writer would do the jobs itself.
    const auto size = [this](const char* name) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(base_ / "ms/Q" / name, ec);
        return ec ? uintmax_t{0} : n;
    };
    const auto written = [&] {
        std::lock_guard<std::mutex> held(g_namesLock);
        return std::find(g_writes.begin(), g_writes.end(), "D.BIN@0") != g_writes.end();
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((size("B.BIN") < 2 * kSize - 1 || size("C.BIN") < kSize - 2 || !written()) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_EQ(size("B.BIN"), 2 * kSize - 1) << "not written while the write before it was held";
    EXPECT_EQ(size("C.BIN"), kSize - 2);
    EXPECT_TRUE(written());
    EXPECT_EQ(size("A.BIN"), 0u);
    {
        std::lock_guard<std::mutex> held(g_namesLock);
        g_heldNames.clear();
    }
    while (wb::pending() != 0)
        std::this_thread::yield();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sceIoLseek(d, 0, PSP_SEEK_SET), kErrorIoFailed);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Q/D.BIN"), std::string::npos) << err;
    EXPECT_EQ(sceIoClose(d), 0);
    EXPECT_EQ(sceIoClose(a), 0);
    host::finishIoWrites();
    EXPECT_EQ(get("ms/Q/A.BIN"), bytes(0, kSize));
    EXPECT_EQ(get("ms/Q/B.BIN"), bytes(0, kSize) + bytes(1, kSize - 1));
    EXPECT_EQ(get("ms/Q/C.BIN"), bytes(2, kSize - 2));
    std::lock_guard<std::mutex> held(g_namesLock);
    const auto at = [&](const std::string& w) {
        return std::find(g_writes.begin(), g_writes.end(), w) - g_writes.begin();
    };
    EXPECT_LT(at("B.BIN@0"), at("B.BIN@" + std::to_string(kSize)));
}

TEST_F(WriteBehind, FinishingLeavesEveryFileWhole) {
    // Files of every size the writer splits (through a ring that grows and wraps as they come),
    // the last one closed with its writes still held.
    const size_t sizes[] = {3u << 20, 9u << 20, kSize};
    auto* big = static_cast<char*>(guest::toHost(guest::kUserBase + 0x200000));
    for (size_t i = 0; i < (9u << 20); ++i)
        big[i] = static_cast<char>(i * 31 + i / 4093);
    for (size_t i = 0; i < 3; ++i) {
        if (i == 2) {
            host::finishIoWrites();  // room for the last one, which is held
            g_open = false;
        }
        const std::string name = "ms0:/Q/W" + std::to_string(i) + ".BIN";
        const SceUID fd = sceIoOpen(name.c_str(), PSP_O_WRONLY | PSP_O_CREAT, 0777);
        ASSERT_EQ(sceIoWrite(fd, big, static_cast<SceSize>(sizes[i])), static_cast<int>(sizes[i]));
        EXPECT_EQ(sceIoClose(fd), 0);
    }
    whileHeld([] { host::finishIoWrites(); });
    EXPECT_EQ(wb::pending(), 0u);
    for (size_t i = 0; i < 3; ++i) {
        std::ifstream in(base_ / "ms/Q" / ("W" + std::to_string(i) + ".BIN"), std::ios::binary);
        const std::string got(std::istreambuf_iterator<char>(in), {});
        EXPECT_TRUE(got == std::string(big, sizes[i])) << i << ": " << got.size() << " bytes";
    }
}

// A new file of a save is made on the writer: its open returns at once, and every call that can
// see the file, on its handle or by its name, sees it made with the bytes written before.
TEST_F(WriteBehind, AFileMadeLaterIsSeenMadeByEveryCall) {
    auto size = [](int64_t n) { return std::to_string(n); };
    auto readPath = [](const char* path) {
        const SceUID fd = sceIoOpen(path, PSP_O_RDONLY, 0);
        if (fd < 0)
            return std::string("open failed");
        std::string got(16, '\0');
        const int n = sceIoRead(fd, got.data(), 16);
        sceIoClose(fd);
        got.resize(n < 0 ? 0 : static_cast<size_t>(n));
        return got;
    };
    auto statSize = [&](const char* path) {
        SceIoStat st{};
        const int r = sceIoGetstat(path, &st);
        return r == 0 ? size(st.st_size) : size(r);
    };
    struct Case {
        const char* name;
        std::function<std::string(SceUID)> call;  // returns what it saw
        std::string expect;
        const char* after;  // the host file once all is done (nullptr: not there)
    };
    const Case cases[] = {
        {"status", [&](SceUID) { return statSize("ms0:/Q/N.BIN"); }, "5", "hello"},
        {"status in another case", [&](SceUID) { return statSize("ms0:/q/n.bin"); }, "5", "hello"},
        {"status of a name below it", [&](SceUID) { return statSize("ms0:/Q/N.BIN/X"); },
         size(kErrorIoNotDirectory), "hello"},
        {"read through another handle", [&](SceUID) { return readPath("ms0:/Q/N.BIN"); }, "hello",
         "hello"},
        {"read on its handle",
         [&](SceUID fd) {
             sceIoLseek(fd, 1, PSP_SEEK_SET);
             std::string got(8, '\0');
             got.resize(static_cast<size_t>(std::max(0, sceIoRead(fd, got.data(), 8))));
             return got;
         },
         "ello", "hello"},
        {"seek from the end", [&](SceUID fd) { return size(sceIoLseek(fd, 0, PSP_SEEK_END)); }, "5",
         "hello"},
        {"exclusive make",
         [&](SceUID) {
             return size(sceIoOpen("ms0:/Q/N.BIN", PSP_O_WRONLY | PSP_O_CREAT | PSP_O_EXCL, 0));
         },
         size(kErrorIoExists), "hello"},
        {"made again through another handle",
         [&](SceUID) {
             const SceUID other = sceIoOpen("ms0:/Q/n.bin", PSP_O_WRONLY | PSP_O_CREAT, 0);
             const int n = sceIoWrite(other, inGuest("J"), 1);
             sceIoClose(other);
             return size(n);
         },
         "1", "Jello"},
        {"remove",
         [&](SceUID) {
             const int r = sceIoRemove("ms0:/Q/N.BIN");
             return size(r) + " " + statSize("ms0:/Q/N.BIN");
         },
         "0 " + size(kErrorIoNotFound), nullptr},
        {"rename",
         [&](SceUID) {
             const int r = sceIoRename("ms0:/Q/N.BIN", "M.BIN");
             return size(r) + " " + readPath("ms0:/Q/M.BIN");
         },
         "0 hello", nullptr},
        {"rename onto it",
         [&](SceUID) {
             const SceUID other = sceIoOpen("ms0:/Q/O.BIN", PSP_O_WRONLY | PSP_O_CREAT, 0);
             sceIoClose(other);
             return size(sceIoRename("ms0:/Q/O.BIN", "ms0:/Q/N.BIN"));
         },
         size(kErrorIoExists), "hello"},
        {"folder of that name", [&](SceUID) { return size(sceIoMkdir("ms0:/Q/N.BIN", 0777)); },
         size(kErrorIoExists), "hello"},
        {"removal of its folder", [&](SceUID) { return size(sceIoRmdir("ms0:/Q")); },
         size(kErrorIoAccessDenied), "hello"},
        {"folder listing",
         [&](SceUID) {
             const SceUID d = sceIoDopen("ms0:/Q");
             SceIoDirent e{};
             std::string seen;
             while (sceIoDread(d, &e) > 0) {
                 if (e.d_name[0] != '.')
                     seen += std::string(e.d_name) + "=" + size(e.d_stat.st_size) + " ";
             }
             sceIoDclose(d);
             return seen;
         },
         "N.BIN=5 ", "hello"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(base_ / "ms/Q");
        std::filesystem::create_directories(base_ / "ms/Q");
        EXPECT_EQ(statSize("ms0:/Q/N.BIN"), size(kErrorIoNotFound)) << c.name;
        g_makeOpen = false;
        const SceUID fd = sceIoOpen("ms0:/Q/N.BIN", PSP_O_RDWR | PSP_O_CREAT | PSP_O_TRUNC, 0777);
        ASSERT_GE(fd, 0) << c.name;
        EXPECT_EQ(sceIoWrite(fd, inGuest("hello"), 5), 5) << c.name;
        EXPECT_FALSE(std::filesystem::exists(base_ / "ms/Q/N.BIN")) << c.name << ": made at once";
        std::string seen;
        whileHeld([&] { seen = c.call(fd); }, g_makeOpen);
        EXPECT_EQ(seen, c.expect) << c.name;
        EXPECT_EQ(sceIoClose(fd), 0) << c.name;
        host::finishIoWrites();
        if (c.after != nullptr)
            EXPECT_EQ(get("ms/Q/N.BIN"), c.after) << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(base_ / "ms/Q/N.BIN")) << c.name;
    }
}

// Files made one after another in a folder, each written and closed before the next: in the
// end each holds its bytes and the folder lists them all.
TEST_F(WriteBehind, FilesMadeInARowKeepTheirOrder) {
    g_makeOpen = false;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "ms0:/Q/F" + std::to_string(i) + ".BIN";
        const SceUID fd = sceIoOpen(name.c_str(), PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
        ASSERT_GE(fd, 0);
        const std::string text = "file " + std::to_string(i);
        EXPECT_EQ(sceIoWrite(fd, inGuest(text), static_cast<SceSize>(text.size())),
                  static_cast<int>(text.size()));
        EXPECT_EQ(sceIoClose(fd), 0);
    }
    // Opened again by a name in another case: it waits for the make (and those before it).
    SceUID again = -1;
    whileHeld([&] { again = sceIoOpen("ms0:/Q/f7.bin", PSP_O_WRONLY | PSP_O_APPEND, 0); },
              g_makeOpen);
    ASSERT_GE(again, 0);
    EXPECT_EQ(sceIoWrite(again, inGuest("+"), 1), 1);
    EXPECT_EQ(sceIoClose(again), 0);
    const SceUID d = sceIoDopen("ms0:/Q");
    SceIoDirent e{};
    int listed = 0;
    while (sceIoDread(d, &e) > 0)
        listed += e.d_name[0] == 'F' ? 1 : 0;
    sceIoDclose(d);
    EXPECT_EQ(listed, 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(get("ms/Q/F" + std::to_string(i) + ".BIN"),
                  "file " + std::to_string(i) + (i == 7 ? "+" : ""));
    }
}

// Files are made while the writer is held on an earlier file's write, one after another in the
// order they were opened; their bytes and the held file's are all written in the end.
TEST_F(WriteBehind, FilesAreMadeWhileAnEarlierWriteWaits) {
    const SceUID held = queued("HELD.BIN");  // its write stays in the writer until the gate opens
    {
        std::lock_guard<std::mutex> lock(g_madeLock);
        g_made.clear();
    }
    const char* names[] = {"B1.BIN", "B2.BIN", "B3.BIN", "B4.BIN"};
    for (const char* name : names) {
        const SceUID fd = sceIoOpen((std::string("ms0:/Q/") + name).c_str(),
                                    PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(sceIoWrite(fd, inGuest(name), 6), 6);
        EXPECT_EQ(sceIoClose(fd), 0);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!exists("ms/Q/B4.BIN") && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_TRUE(exists("ms/Q/B4.BIN")) << "not made while the write before it waited";
    EXPECT_GT(wb::pending(), 0u);
    {
        std::lock_guard<std::mutex> lock(g_madeLock);
        EXPECT_EQ(g_made, std::vector<std::string>(std::begin(names), std::end(names)));
    }
    g_open = true;
    EXPECT_EQ(sceIoClose(held), 0);
    EXPECT_EQ(get("ms/Q/HELD.BIN"), bytes(0, kSize));
    for (const char* name : names)
        EXPECT_EQ(get(std::string("ms/Q/") + name), std::string(name, 6));
}

// A file the writer cannot make: the first call on its handle once that is known returns the
// console's code for the host's error, and so does every later one (the error logged once);
// no call finds the file. One closed before that has its error logged.
TEST_F(WriteBehind, AFileThatCannotBeMadeFailsItsNextCalls) {
    struct Case {
        int error;
        int code;
    };
    for (const Case c : {Case{ENOSPC, kErrorIoNoSpace}, Case{EACCES, kErrorIoAccessDenied}}) {
        g_makeOpen = false;
        g_makeFailWith = c.error;
        const SceUID fd = sceIoOpen("ms0:/Q/N.BIN", PSP_O_RDWR | PSP_O_CREAT, 0777);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(sceIoWrite(fd, inGuest("hello"), 5), 5);  // queued before the make
        ::testing::internal::CaptureStderr();
        SceIoStat st{};
        whileHeld([&] { EXPECT_EQ(sceIoGetstat("ms0:/Q/N.BIN", &st), kErrorIoNotFound); },
                  g_makeOpen);
        EXPECT_EQ(sceIoWrite(fd, inGuest("more"), 4), c.code);
        EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_SET), c.code);
        char buf[8];
        EXPECT_EQ(sceIoRead(fd, buf, sizeof buf), c.code);
        EXPECT_EQ(sceIoClose(fd), 0);  // already told
        host::finishIoWrites();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Q/N.BIN"), std::string::npos) << err;
        EXPECT_EQ(err.find("Q/N.BIN"), err.rfind("Q/N.BIN")) << err;
        EXPECT_EQ(sceIoGetstat("ms0:/Q/N.BIN", &st), kErrorIoNotFound);

        // Closed before the make failed: the close cannot tell, the error is logged.
        g_makeOpen = false;
        const SceUID closed = sceIoOpen("ms0:/Q/C.BIN", PSP_O_WRONLY | PSP_O_CREAT, 0777);
        ASSERT_GE(closed, 0);
        EXPECT_EQ(sceIoClose(closed), 0);
        ::testing::internal::CaptureStderr();
        whileHeld([] { host::finishIoWrites(); }, g_makeOpen);
        const std::string late = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(late.find("making"), std::string::npos) << late;
        EXPECT_NE(late.find("Q/C.BIN"), std::string::npos) << late;
        EXPECT_EQ(sceIoGetstat("ms0:/Q/C.BIN", &st), kErrorIoNotFound);

        // Known before the close: the close returns it.
        g_makeOpen = false;
        const SceUID told = sceIoOpen("ms0:/Q/T.BIN", PSP_O_WRONLY | PSP_O_CREAT, 0777);
        ASSERT_GE(told, 0);
        ::testing::internal::CaptureStderr();
        whileHeld([] { EXPECT_EQ(sceIoRemove("ms0:/Q/T.BIN"), kErrorIoNotFound); }, g_makeOpen);
        EXPECT_EQ(sceIoClose(told), c.code);
        ::testing::internal::GetCapturedStderr();
        g_makeFailWith = 0;
    }
}

}  // namespace

// Jobs queued at any moment of the writer's idling (while it looks for work, as it falls asleep,
// once asleep) are done with no caller waiting for them; so are files made one by one while the
// writer is held on an earlier write, the maker falling asleep between them.
TEST_F(WriteBehind, AJobQueuedAsAThreadFallsAsleepIsDone) {
    // Polled, not waited for through a call: a caller that waits does the jobs itself.
    auto settles = [](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return done();
    };
    auto gap = [](int yields) {
        for (int i = 0; i < yields; ++i)
            std::this_thread::yield();
    };
    std::vector<std::string> names;
    // A new file named after its place in `names`, which its bytes are.
    auto open = [&](const char* prefix) {
        names.push_back(prefix + std::to_string(names.size()) + ".BIN");
        return sceIoOpen(("ms0:/Q/" + names.back()).c_str(),
                         PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
    };
    auto writeName = [&](SceUID fd) {
        const auto size = static_cast<SceSize>(names.back().size());
        return sceIoWrite(fd, inGuest(names.back()), size) == static_cast<int>(size);
    };
    const unsigned before = wb::setIdleSpins(0);
    for (const unsigned spins : {0u, 1u, 40u, before}) {
        wb::setIdleSpins(spins);
        for (int i = 0; i < 30; ++i) {
            const SceUID fd = open("S");
            ASSERT_GE(fd, 0);
            gap(i % 5 * 30);
            EXPECT_TRUE(writeName(fd));
            gap(i % 3 * 30);
            EXPECT_EQ(sceIoClose(fd), 0);
            ASSERT_TRUE(settles([] { return wb::pending() == 0; }))
                << names.back() << ": left queued, " << spins << " spins";
        }
    }
    const SceUID held = queued("HELD.BIN");
    for (const unsigned spins : {0u, before}) {
        wb::setIdleSpins(spins);
        for (int i = 0; i < 10; ++i) {
            const SceUID fd = open("M");
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(settles([&] { return exists("ms/Q/" + names.back()); }))
                << names.back() << ": not made, " << spins << " spins";
            EXPECT_TRUE(writeName(fd));
            EXPECT_EQ(sceIoClose(fd), 0);
            gap(i % 4 * 30);
        }
    }
    EXPECT_GT(wb::pending(), 0u);
    g_open = true;
    EXPECT_TRUE(settles([] { return wb::pending() == 0; }));
    wb::setIdleSpins(before);
    EXPECT_EQ(sceIoClose(held), 0);
    EXPECT_EQ(get("ms/Q/HELD.BIN"), bytes(0, kSize));
    for (const std::string& name : names)
        EXPECT_EQ(get("ms/Q/" + name), name);
}
