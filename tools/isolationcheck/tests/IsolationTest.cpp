// The host layer's memory is its own: with the program's operator new sending guest-thread
// allocations to a game heap, everything the platform keeps must survive that heap going away.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/base/HostAllocator.h"
#include "platform/display/Display.h"
#include "platform/ge/Ge.h"
#include "platform/ge/GeCommands.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/CriFs.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/module/Module.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

// A game heap: a bump arena that is poisoned and made inaccessible when the game destroys it.
struct Arena {
    static constexpr size_t kSize = size_t(32) << 20;
    uint8_t* base = nullptr;
    size_t used = 0;
    size_t allocations = 0;
    bool current = false;  // allocations on guest threads come from here
    bool destroyed = false;

    void create();
    // The region stays mapped (inaccessible) so that late uses fault instead of reading reused
    // memory.
    void destroy() {
        current = false;
        destroyed = true;
        std::memset(base, 0xDD, kSize);
        if (mprotect(base, kSize, PROT_NONE) != 0)
            std::abort();
    }
    bool contains(const void* p) const { return base != nullptr && within(base, p); }
    static bool within(const uint8_t* region, const void* p) {
        const auto* b = static_cast<const uint8_t*>(p);
        return b >= region && b < region + kSize;
    }
    void* take(size_t n) {
        const size_t at = (used + 15) & ~size_t(15);
        if (at + n > kSize)
            return nullptr;
        used = at + (n == 0 ? 1 : n);
        ++allocations;
        return base + at;
    }
};

Arena g_heap;  // the screen heap that gets destroyed
Arena g_next;  // the heap of the next screen, current after that

// Every region ever made: their blocks are never given to free().
uint8_t* g_regions[16];
int g_regionCount = 0;

void Arena::create() {
    if (g_regionCount == 16)
        std::abort();
    void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        std::abort();
    base = g_regions[g_regionCount++] = static_cast<uint8_t*>(p);
    used = allocations = 0;
    destroyed = false;
    current = true;
}

bool inAnyRegion(const void* p) {
    for (int i = 0; i < g_regionCount; ++i)
        if (Arena::within(g_regions[i], p))
            return true;
    return false;
}

void* gameNew(size_t n) {
    for (Arena* a : {&g_heap, &g_next}) {
        if (a->current && host::onGuestThread()) {
            if (void* p = a->take(n))
                return p;
        }
    }
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void gameDelete(void* p) noexcept {
    if (p == nullptr || inAnyRegion(p))
        return;  // freed with its heap
    std::free(p);
}

}  // namespace

void* operator new(size_t n) {
    return gameNew(n);
}
void* operator new[](size_t n) {
    return gameNew(n);
}
void operator delete(void* p) noexcept {
    gameDelete(p);
}
void operator delete[](void* p) noexcept {
    gameDelete(p);
}
void operator delete(void* p, size_t) noexcept {
    gameDelete(p);
}
void operator delete[](void* p, size_t) noexcept {
    gameDelete(p);
}

namespace {

namespace fs = std::filesystem;

// Failures seen on guest threads, reported from the host thread (gtest allocates).
struct Record {
    int failures = 0;
    int firstLine = 0;
    int lastLine = 0;
    void check(bool ok, int line) {
        lastLine = line;
        if (!ok && failures++ == 0)
            firstLine = line;
    }
};
Record g_record;
#define GUEST_CHECK(cond) g_record.check(static_cast<bool>(cond), __LINE__)

fs::path scratch() {
    const fs::path dir = fs::path(TEST_TMP_ROOT) / "isolation";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder_with_a_rather_long_name");
    std::ofstream(dir / "a_file_with_a_name_longer_than_small_strings.bin", std::ios::binary)
        << std::string(4096, 'q');
    std::ofstream(dir / "folder_with_a_rather_long_name" / "another_long_file_name.dat") << "x";
    return dir;
}

uint32_t* guestWords(uint32_t offset, size_t count) {
    auto* p = guest::toHost<uint32_t>(guest::kUserBase + offset);
    std::memset(p, 0, count * 4);
    return p;
}

struct Scenario {
    SceUID sema = 0, flag = 0, callback = 0, worker = 0, alarmThread = 0;
    SceKernelLwMutexWork* lw = nullptr;
    SceUID file = 0, dir = 0, asyncFile = 0;
    int geList = 0;
    int audioChannel = -1;
    int callbackRuns = 0;
    int timerRuns = 0;
    int vblanks = 0;
    int workerDone = 0;
    int32_t bindId = 0;
    CrifsBinder binder = nullptr;
    CrifsLoader loader = nullptr;
};
Scenario g_s;

int onCallback(int, int arg2, void*) {
    g_s.callbackRuns += arg2;
    return 0;
}

int workerMain(SceSize, void*) {
    // Waits across the heap's destruction, then answers through the event flag.
    GUEST_CHECK(sceKernelWaitSema(g_s.sema, 1, nullptr) == 0);
    GUEST_CHECK(sceKernelLockLwMutex(g_s.lw, 1, nullptr) == 0);
    GUEST_CHECK(sceKernelUnlockLwMutex(g_s.lw, 1) == 0);
    g_s.workerDone = 1;
    GUEST_CHECK(sceKernelSetEventFlag(g_s.flag, 0x2) == 0);
    return 7;
}

void createEverything(const kitbuild::Bytes& cpk) {
    (void)cpk;
    // The game's own allocations go to its heap.
    auto* mine = new std::string(200, 'g');
    GUEST_CHECK(g_heap.contains(mine) && g_heap.contains(mine->data()));

    g_s.sema = sceKernelCreateSema("ScreenSemaphoreWithALongName", 0, 0, 4, nullptr);
    g_s.flag = sceKernelCreateEventFlag("ScreenEventFlagWithALongName", 0, 0, nullptr);
    g_s.callback = sceKernelCreateCallback("ScreenCallbackWithALongName", onCallback, nullptr);
    g_s.lw = guest::toHost<SceKernelLwMutexWork>(guest::kUserBase + 0x1000);
    GUEST_CHECK(sceKernelCreateLwMutex(g_s.lw, "ScreenLwMutexWithALongName", 0, 0, nullptr) == 0);
    g_s.worker =
        sceKernelCreateThread("ScreenWorkerThreadLongName", workerMain, 40, 0x4000, 0, nullptr);
    GUEST_CHECK(g_s.sema > 0 && g_s.flag > 0 && g_s.callback > 0 && g_s.worker > 0);
    GUEST_CHECK(sceKernelStartThread(g_s.worker, 0, nullptr) == 0);

    // Timers and listeners with captures too big for any small-object buffer.
    struct Big {
        int* counter;
        uint64_t pad[6];
    } big{&g_s.timerRuns, {1, 2, 3, 4, 5, 6}};
    host::scheduleAt(host::nowUs() + 50000, [big] { *big.counter += int(big.pad[5]) - 5; });
    host::addVblankListener(
        [big, counter = &g_s.vblanks](uint64_t) { *counter += int(big.pad[0]); });

    // Files: a host folder file half read, an open folder listing.
    g_s.file =
        sceIoOpen("host0:/a_file_with_a_name_longer_than_small_strings.bin", PSP_O_RDONLY, 0);
    GUEST_CHECK(g_s.file >= 0);
    char buf[1000];
    GUEST_CHECK(sceIoRead(g_s.file, buf, sizeof buf) == 1000);
    g_s.dir = sceIoDopen("host0:/folder_with_a_rather_long_name");
    GUEST_CHECK(g_s.dir >= 0);
    // An asynchronous read still queued when the heap goes.
    g_s.asyncFile =
        sceIoOpen("host0:/a_file_with_a_name_longer_than_small_strings.bin", PSP_O_RDONLY, 0);
    GUEST_CHECK(sceIoReadAsync(g_s.asyncFile, guest::toHost(guest::kUserBase + 0x30000), 2048) ==
                0);

    // A utility module.
    GUEST_CHECK(sceUtilityLoadModule(PSP_MODULE_AV_AVCODEC) == 0);

    // A GE list that stalls at its start.
    uint32_t* list = guestWords(0x10000, 4);
    list[0] = uint32_t(ge::FINISH) << 24;
    list[1] = uint32_t(ge::END) << 24;
    g_s.geList = sceGeListEnQueue(list, list, -1, nullptr);
    GUEST_CHECK(g_s.geList >= 0);

    // An audio channel (the first one registers the outputs with the mixer).
    g_s.audioChannel = sceAudioChReserve(PSP_AUDIO_NEXT_CHANNEL, 256, PSP_AUDIO_FORMAT_STEREO);
    GUEST_CHECK(g_s.audioChannel >= 0);

    // A memory block with a long name.
    GUEST_CHECK(sceKernelAllocPartitionMemory(kPartitionUser, "ScreenBlockWithAVeryLongName",
                                              PSP_SMEM_Low, 0x1000, nullptr) > 0);

    // A kit archive bound from the host folder, with a loader.
    GUEST_CHECK(crifs_BinderCreate(&g_s.binder) == CRIFS_OK);
    int32_t need = 0;
    GUEST_CHECK(crifs_BindWorkSize(g_s.binder, "host0:/ARCHIVE.CPK", &need) == CRIFS_OK);
    auto* work = guest::toHost<uint8_t>(guest::kUserBase + 0x100000);
    GUEST_CHECK(crifs_BindCpk(g_s.binder, "host0:/ARCHIVE.CPK", work, need, &g_s.bindId) ==
                CRIFS_OK);
    for (int i = 0; i < 4; ++i)
        crifs_ExecServer();
    int32_t status = 0;
    crifs_BindStatus(g_s.bindId, &status);
    GUEST_CHECK(status == CRIFS_BIND_STAT_COMPLETE);
    GUEST_CHECK(crifs_LoaderCreate(&g_s.loader) == CRIFS_OK);
}

void useEverything(const kitbuild::Bytes& member) {
    // Kernel objects: wake the worker across the destroyed heap, get its answer.
    GUEST_CHECK(sceKernelSignalSema(g_s.sema, 1) == 0);
    SceUInt bits = 0;
    GUEST_CHECK(sceKernelWaitEventFlag(g_s.flag, 0x2, PSP_EVENT_WAITAND, &bits, nullptr) == 0);
    GUEST_CHECK(g_s.workerDone == 1 && (bits & 0x2));
    // The records still hold their names.
    SceKernelSemaInfo semaInfo{};
    semaInfo.size = sizeof semaInfo;
    GUEST_CHECK(sceKernelReferSemaStatus(g_s.sema, &semaInfo) == 0);
    GUEST_CHECK(std::strcmp(semaInfo.name, "ScreenSemaphoreWithALongName") == 0);
    SceKernelEventFlagInfo flagInfo{};
    flagInfo.size = sizeof flagInfo;
    GUEST_CHECK(sceKernelReferEventFlagStatus(g_s.flag, &flagInfo) == 0);
    GUEST_CHECK(std::strcmp(flagInfo.name, "ScreenEventFlagWithALongName") == 0);
    SceKernelThreadInfo threadInfo{};
    threadInfo.size = sizeof threadInfo;
    GUEST_CHECK(sceKernelReferThreadStatus(g_s.worker, &threadInfo) == 0);
    GUEST_CHECK(std::strcmp(threadInfo.name, "ScreenWorkerThreadLongName") == 0);
    GUEST_CHECK(host::describeThreads().find("ScreenWorkerThreadLongName") != std::string::npos);
    GUEST_CHECK(sceKernelWaitThreadEnd(g_s.worker, nullptr) == 7);
    GUEST_CHECK(sceKernelDeleteThread(g_s.worker) == 0);
    GUEST_CHECK(sceKernelNotifyCallback(g_s.callback, 5) == 0);
    GUEST_CHECK(sceKernelCheckCallback() == 1 && g_s.callbackRuns == 5);
    GUEST_CHECK(host::describeThreads().find("ScreenWorkerThreadLongName") == std::string::npos);

    // Time passes: the timer fires, vertical blanks reach the listener.
    GUEST_CHECK(sceKernelDelayThread(100000) == 0);
    GUEST_CHECK(g_s.timerRuns == 1);
    const int before = g_s.vblanks;
    for (int i = 0; i < 3; ++i)
        sceDisplayWaitVblankStart();
    GUEST_CHECK(g_s.vblanks >= before + 3);

    // Files.
    char buf[4096];
    GUEST_CHECK(sceIoRead(g_s.file, buf, sizeof buf) == 4096 - 1000);
    GUEST_CHECK(sceIoClose(g_s.file) == 0);
    SceIoDirent entry{};
    bool listed = false;
    while (sceIoDread(g_s.dir, &entry) > 0)
        listed = listed || std::strcmp(entry.d_name, "another_long_file_name.dat") == 0;
    GUEST_CHECK(listed);
    GUEST_CHECK(sceIoDclose(g_s.dir) == 0);
    SceInt64 asyncResult = 0;
    GUEST_CHECK(sceIoWaitAsync(g_s.asyncFile, &asyncResult) == 0 && asyncResult == 2048);
    GUEST_CHECK(sceIoClose(g_s.asyncFile) == 0);
    GUEST_CHECK(host::isUtilityModuleLoaded(PSP_MODULE_AV_AVCODEC));
    GUEST_CHECK(sceUtilityUnloadModule(PSP_MODULE_AV_AVCODEC) == 0);

    // The GE list runs once its stall goes.
    GUEST_CHECK(sceGeListUpdateStallAddr(g_s.geList, nullptr) == 0);
    GUEST_CHECK(sceGeListSync(g_s.geList, 0) >= 0);
    GUEST_CHECK(sceGeDrawSync(0) >= 0);

    // Audio plays through the channel.
    int16_t* pcm = guest::toHost<int16_t>(guest::kUserBase + 0x20000);
    for (int i = 0; i < 512; ++i)
        pcm[i] = int16_t(i * 16);
    for (int i = 0; i < 3; ++i)
        GUEST_CHECK(sceAudioOutputBlocking(g_s.audioChannel, 0x8000, pcm) >= 0);
    for (int i = 0; i < 100 && sceAudioGetChannelRestLen(g_s.audioChannel) > 0; ++i)
        sceKernelDelayThread(1000);
    GUEST_CHECK(sceAudioChRelease(g_s.audioChannel) == 0);

    // The kit archive still reads.
    auto* out = guest::toHost<uint8_t>(guest::kUserBase + 0x200000);
    GUEST_CHECK(crifs_LoaderStart(g_s.loader, g_s.binder, "data/member_with_long_name.bin", 0,
                                  int64_t(member.size()), out, int64_t(member.size())) == CRIFS_OK);
    for (int i = 0; i < 4; ++i)
        crifs_ExecServer();
    int32_t status = 0;
    crifs_LoaderStatus(g_s.loader, &status);
    GUEST_CHECK(status == CRIFS_LOAD_STAT_COMPLETE);
    GUEST_CHECK(std::memcmp(out, member.data(), member.size()) == 0);
    GUEST_CHECK(crifs_LoaderDestroy(g_s.loader) == CRIFS_OK);
    GUEST_CHECK(crifs_Unbind(g_s.bindId) == CRIFS_OK);
    GUEST_CHECK(crifs_BinderDestroy(g_s.binder) == CRIFS_OK);

    // Objects go away.
    GUEST_CHECK(sceKernelDeleteSema(g_s.sema) == 0);
    GUEST_CHECK(sceKernelDeleteEventFlag(g_s.flag) == 0);
    GUEST_CHECK(sceKernelDeleteLwMutex(g_s.lw) == 0);
    GUEST_CHECK(sceKernelDeleteCallback(g_s.callback) == 0);
    // New objects after the heap is gone.
    const SceUID again = sceKernelCreateSema("AfterTheScreenHeapWasFreed", 0, 1, 1, nullptr);
    GUEST_CHECK(again > 0 && sceKernelWaitSema(again, 1, nullptr) == 0);
}

class IsolationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        host::startDisplay();
        g_record = Record{};
        g_s = Scenario{};
        dir_ = scratch();
        ASSERT_TRUE(host::mapDevice("host0:", dir_.string()));
    }
    void TearDown() override { host::resetPlatform(); }
    fs::path dir_;
};

TEST_F(IsolationTest, PlatformStateOutlivesTheGameHeapItWasMadeUnder) {
    const kitbuild::Bytes member(30000, 0x5A);
    const kitbuild::Bytes cpk =
        kitbuild::buildCpk({{"", "TOP.DAT", kitbuild::Bytes(3000, 1), false},
                            {"data", "member_with_long_name.bin", member, true}});
    std::ofstream(dir_ / "ARCHIVE.CPK", std::ios::binary)
        .write(reinterpret_cast<const char*>(cpk.data()), std::streamsize(cpk.size()));
    std::vector<uint8_t> kitWork(size_t(crifs_WorkSize(nullptr)));
    ASSERT_EQ(crifs_Init(nullptr, kitWork.data(), int32_t(kitWork.size())), CRIFS_OK);

    size_t madeUnderHeap = 0;
    host::startGuestThread("ScreenMainThreadWithALongName", [&] {
        g_heap.create();
        createEverything(cpk);
        madeUnderHeap = g_heap.allocations;
        // The game closes the screen: its heap is gone, the next screen's heap is current.
        g_heap.destroy();
        g_next.create();
        useEverything(member);
        return 0;
    });
    // A stuck scenario stops after ten seconds of virtual time instead of running on.
    host::scheduleAt(
        10'000'000, [] { host::requestStop(); }, false);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded)
        << host::describeThreads() << "last check at line " << g_record.lastLine;
    EXPECT_EQ(g_record.failures, 0) << "first failed check at line " << g_record.firstLine;
    EXPECT_GT(madeUnderHeap, 0u);  // the arena did receive the guest's allocations
    EXPECT_TRUE(g_heap.destroyed);
    crifs_Finish();
    g_next.current = false;
}

// The harness itself: guest allocations land in the game heap, host containers never do.
TEST_F(IsolationTest, GuestAllocationsGoToTheGameHeapButHostTypesDoNot) {
    bool vectorInHeap = false, stringInHeap = false, hostVectorInHeap = true,
         hostStringInHeap = true, hostUniqueInHeap = true;
    host::startGuestThread("probe", [&] {
        g_heap.create();
        std::vector<int> v(100);
        std::string s(100, 's');
        host::HostVector<int> hv(100);
        host::HostString hs(100, 's');
        auto hu = host::makeHostUnique<std::array<int, 64>>();
        vectorInHeap = g_heap.contains(v.data());
        stringInHeap = g_heap.contains(s.data());
        hostVectorInHeap = g_heap.contains(hv.data());
        hostStringInHeap = g_heap.contains(hs.data());
        hostUniqueInHeap = g_heap.contains(hu.get());
        g_heap.current = false;
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_TRUE(vectorInHeap);
    EXPECT_TRUE(stringInHeap);
    EXPECT_FALSE(hostVectorInHeap);
    EXPECT_FALSE(hostStringInHeap);
    EXPECT_FALSE(hostUniqueInHeap);
}

}  // namespace
