/*
 * Checks which allocator serves new and delete once a game heap hook is installed: guest threads
 * draw on the game's heap, host threads on the host allocator, and requests a full heap turns away
 * are counted. The fixture places a small fake heap in a guest memory block and installs its hook
 * before each test. Tests run their allocations on a guest thread through onGuest(), then read
 * what the hook recorded in the global g_heap. The last test goes through programMain() to see the
 * fallback count become an exit status.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/host/GameAllocator.h"
#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace {

// A bump heap of 256 bytes in a guest memory block that records what the hook sees.
struct FakeHeap {
    uint8_t* base = nullptr;
    size_t used = 0;
    size_t capacity = 256;
    int allocations = 0;
    // Blocks in the order they were released, so a test can compare the whole sequence.
    std::vector<void*> released;
    const void* lastCaller = nullptr;
    bool declines = false;  // returns nullptr without calling itself full
};
// Global because the hook is made of plain functions that carry no context pointer.
FakeHeap g_heap;

// Has three outcomes: a block, nullptr with *heapFull set (a fallback that is counted), and
// nullptr with the flag untouched (a fallback that is not).
void* fakeAllocate(std::size_t size, const void* caller, bool* heapFull) {
    g_heap.lastCaller = caller;
    if (g_heap.declines)
        return nullptr;
    // Tests the unrounded size. As `used` and the capacity are multiples of 16, rounding up
    // afterwards cannot pass the end: at 240 a request for 10 fits and moves `used` to 256.
    if (g_heap.used + size > g_heap.capacity) {
        *heapFull = true;
        return nullptr;
    }
    void* p = g_heap.base + g_heap.used;
    // Rounds up to 16 bytes: 4 takes 16, and 17 takes 32.
    g_heap.used += (size + 15) & ~size_t(15);
    ++g_heap.allocations;
    return p;
}
// Only records the pointer. `used` does not go down, so released room is not handed out again.
void fakeRelease(void* p, const void*) {
    g_heap.released.push_back(p);
}
const char* fakeName() {
    return "FAKE";
}
const host::GameAllocator kFake{fakeAllocate, fakeRelease, fakeName};

class GameAllocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetKernel();
        host::resetHeapFallbacks();
        // The 256 bytes must match FakeHeap's default capacity, which is the bound fakeAllocate()
        // checks.
        const SceUID block = sceKernelAllocPartitionMemory(2, "fake heap", 0, 256, nullptr);
        ASSERT_GE(block, 0);
        block_ = block;
        // Drops the records of the test before. The hook is installed only after `base` is set, so
        // it never hands out addresses from an old block.
        g_heap = FakeHeap{};
        g_heap.base = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(block));
        host::setGameAllocator(&kFake);
    }
    void TearDown() override {
        // The hook goes before the block it allocates from, or a later allocation could land in
        // freed memory.
        host::setGameAllocator(nullptr);
        sceKernelFreePartitionMemory(block_);
        host::resetHeapFallbacks();
    }
    // Runs `body` on a guest thread until every guest thread ended.
    static void onGuest(host::HostFunction<int()> body) {
        // The body runs inside runScheduler(), which returns before this function does, so bodies
        // may capture the test's locals by reference.
        host::startGuestThread("alloc", std::move(body));
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    SceUID block_ = -1;
};

TEST_F(GameAllocatorTest, GuestThreadsUseTheGameHeapAndHostThreadsTheHostAllocator) {
    // The test body itself is no guest thread, so this is the host side of the rule.
    int* onHost = new int(7);
    EXPECT_FALSE(guest::contains(onHost));
    EXPECT_EQ(g_heap.allocations, 0);
    delete onHost;
    EXPECT_TRUE(g_heap.released.empty());

    // One block for each form of new: plain, array, and both again with nothrow.
    void* fromGuest[4] = {};
    onGuest([&] {
        fromGuest[0] = new int(1);
        fromGuest[1] = new int[4]{};
        fromGuest[2] = new (std::nothrow) int(3);
        fromGuest[3] = new (std::nothrow) int[2]{};
        return 0;
    });
    EXPECT_EQ(g_heap.allocations, 4);
    EXPECT_NE(g_heap.lastCaller, nullptr);
    for (void* p : fromGuest)
        EXPECT_TRUE(guest::contains(p));
    // Every delete form hands a guest block back to the game, whichever thread deletes it.
    delete static_cast<int*>(fromGuest[0]);
    delete[] static_cast<int*>(fromGuest[1]);
    ::operator delete(fromGuest[2], std::nothrow);
    ::operator delete[](fromGuest[3], std::nothrow);
    // The deletes ran on the host thread, so the block decides where it goes back to, not the
    // thread.
    EXPECT_EQ(g_heap.released, std::vector<void*>(fromGuest, fromGuest + 4));
    EXPECT_EQ(host::heapFallbacks().count, 0u);
}

TEST_F(GameAllocatorTest, AFullHeapFallsBackCountedAndLoggedOnce) {
    // The expected bytes are the two requests below, 200 + 400 = 600.
    struct Case {
        bool declines;
        uint64_t count;
        uint64_t bytes;
        const char* heap;
        bool logged;
    } cases[] = {
        {true, 0, 0, "", false},  // no game heap yet: silently the host allocator
        {false, 2, 600, "FAKE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declines ? "declines" : "full");
        host::resetHeapFallbacks();
        g_heap.declines = c.declines;
        // Without this the 200 byte request would fit into the 256 byte heap.
        g_heap.used = g_heap.capacity;
        std::vector<char*> blocks;
        blocks.reserve(2);  // the guest body allocates nothing but the two blocks
        ::testing::internal::CaptureStderr();
        onGuest([&] {
            blocks.push_back(new char[200]);
            blocks.push_back(static_cast<char*>(::operator new(400, std::nothrow)));
            return 0;
        });
        const std::string err = ::testing::internal::GetCapturedStderr();
        for (char* b : blocks) {
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(guest::contains(b));
            b[0] = 1;
        }
        delete[] blocks[0];
        ::operator delete(blocks[1]);
        // The hook is still installed here, yet blocks that came from the host allocator must not
        // be handed to it.
        EXPECT_TRUE(g_heap.released.empty());
        const host::HeapFallbacks f = host::heapFallbacks();
        EXPECT_EQ(f.count, c.count);
        EXPECT_EQ(f.bytes, c.bytes);
        EXPECT_EQ(f.lastHeap, c.heap);
        // Two allocations fall back, but the whole of stderr must equal this single line.
        const std::string line =
            "[host] game heap \"FAKE\" is full: allocations fall back to the host allocator\n";
        EXPECT_EQ(err, c.logged ? line : std::string()) << err;
    }
}

// The sound mixer works in host memory, also when a guest thread's output makes it run: the
// game's heap (here 256 bytes) is not the place for its grains.
TEST_F(GameAllocatorTest, SoundOutputTakesNothingFromTheGameHeap) {
    host::resetAudio();
    onGuest([] {
        // Static, so the test's own buffer takes nothing from a heap: 256 stereo samples are 512
        // values.
        static int16_t grain[2 * 256];
        for (int16_t& s : grain)
            s = 1000;
        const int ch = sceAudioChReserve(PSP_AUDIO_NEXT_CHANNEL, 256, PSP_AUDIO_FORMAT_STEREO);
        EXPECT_GE(ch, 0);
        sceKernelDelayThread(20000);  // the mixer is idle: silence for the time passed
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(sceAudioOutputBlocking(ch, PSP_AUDIO_VOLUME_MAX, grain), 256);
        sceKernelDelayThread(20000);
        EXPECT_EQ(sceAudioChRelease(ch), 0);
        return 0;
    });
    // Both checks are needed: a small allocation would show up here, one too large for the heap in
    // the fallback count.
    EXPECT_EQ(g_heap.allocations, 0);
    EXPECT_EQ(host::heapFallbacks().count, 0u);
    host::resetAudio();
}

TEST_F(GameAllocatorTest, WithoutAHookGuestThreadsUseTheHostAllocator) {
    // Undoes the installation in SetUp(), leaving the heap ready but unreachable.
    host::setGameAllocator(nullptr);
    int* p = nullptr;
    onGuest([&] {
        p = new int(5);
        return 0;
    });
    EXPECT_FALSE(guest::contains(p));
    EXPECT_EQ(g_heap.allocations, 0);
    delete p;
}

// The program's run fails with its own status when the game heap overflowed.
char* volatile g_sink;  // keeps the compiler from leaving out a new/delete pair
// Fills the heap from inside the run, so the one 100 byte request falls back and is reported as 1
// allocation of 100 bytes.
int overflowStart(SceSize, void*) {
    g_heap.used = g_heap.capacity;
    g_sink = new char[100];
    delete[] g_sink;
    sceKernelExitGame();
    return 0;
}
// Needs room in the heap, so its case must come before overflowStart's, which leaves the heap full
// for whatever follows.
int quietStart(SceSize, void*) {
    g_sink = new char[1];
    delete[] g_sink;
    sceKernelExitGame();
    return 0;
}

TEST_F(GameAllocatorTest, ProgramExitStatusReportsTheHeapBudget) {
    namespace fs = std::filesystem;
    const fs::path disc = fs::path(TEST_TMP_ROOT) / "allocator" / "disc";
    fs::create_directories(disc / "PSP_GAME");
    struct Case {
        SceKernelThreadEntry start;
        int status;
        const char* report;
    } cases[] = {
        {quietStart, 0, ""},
        {overflowStart, 72,
         "[host] heap budget exceeded: 1 allocations (100 bytes) from the host allocator, heap "
         "\"FAKE\"\n"},
    };
    for (const Case& c : cases) {
        // Named strings give programMain() the writable char pointers its argv asks for.
        std::string a0 = "prog", a1 = "--disc", a2 = disc.string();
        char* argv[] = {a0.data(), a1.data(), a2.data()};
        ::testing::internal::CaptureStderr();
        const int status =
            host::programMain(3, argv, {"alloc", c.start, 32, 0x4000, PSP_THREAD_ATTR_USER});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        // The report is the last thing printed, so everything from its start to the end of stderr
        // must match.
        const size_t at = err.find("[host] heap budget");
        EXPECT_EQ(at == std::string::npos ? std::string() : err.substr(at), c.report) << err;
    }
}

}  // namespace
