/*
 * Tests the graphics device and the system around it: buffer layout in VRAM, GE registers, frame
 * memory, guards, command lists, pacing, signals, callbacks and statistics. SvDeviceTest makes a
 * bare device on a scratch block, while the SvGraphicsSystemTest cases bring up the whole system
 * and run frames through it. Frames driven by hand go through SvBeginFrame, SvEndFrame,
 * SvFinishFrame, SvFrameSync and SvFrameFlip in that order, as far as the test needs them. Fatal
 * checks reach a trap hook that throws, so a test can see a frame stop and then run another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "platform/kernel/Kernel.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/system/SvCommandBuffer.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

using namespace svtest;

namespace {

// A GE command word carries the command number in its top 8 bits; the mask leaves the 24-bit
// argument.
uint32_t arg(int cmd) {
    return sceGeGetCmd(cmd) & 0xFFFFFF;
}
// GE floats are the upper 24 bits of an IEEE single, so shifting left by 8 restores the value with
// its lowest mantissa bits zero. For example 240.0f is 0x43700000, stored as 0x437000.
float floatArg(int cmd) {
    uint32_t bits = arg(cmd) << 8;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

class SvDeviceTest : public GraphicsFixture {
  protected:
    // A device made on its own, with temporary GE lists in a scratch block.
    SvDevice* create(uint32_t mode) {
        // A second call replaces the scratch block and frees the former one, so a test destroys
        // its device before it calls this again.
        scratch_ = std::make_unique<tarnfix::GuestBuffer>(0x10000);
        SvScratchInit(scratch_->data(), 0x10000);
        const SvDeviceConfig config{480, 272, mode, 256, 0};
        return SvDeviceCreate(&config);
    }
    void TearDown() override {
        // The device goes before the scratch memory it was made with. Some tests have already
        // destroyed theirs, so this call also runs with no device left.
        SvDeviceDestroy();
        SvScratchReset();
        GraphicsFixture::TearDown();
    }
    std::unique_ptr<tarnfix::GuestBuffer> scratch_;
};

TEST_F(SvDeviceTest, LaysOutTheBuffersByPixelMode) {
    struct Case {
        uint32_t mode, frameBytes, bits;
    };
    // One colour buffer is 512 * 272 pixels: times 4 bytes that is 557056, times 2 bytes it is
    // 278528. The width counted is the 512-pixel stride, not the 480 visible pixels.
    for (const Case& c :
         {Case{3, 557056, 32}, Case{0, 278528, 16}, Case{1, 278528, 16}, Case{2, 278528, 16}}) {
        SCOPED_TRACE(c.mode);
        // Both colour buffers start out black whatever VRAM held.
        std::memset(guest::toHost(guest::kVramBase), 0xAB, guest::kVramSize);
        SvDevice* d = create(c.mode);
        ASSERT_NE(d, nullptr);
        const uint32_t base = guest::kVramBase;
        EXPECT_EQ(d->vramBase, base);
        EXPECT_EQ(d->bufferWidth, 512u);
        EXPECT_EQ(d->bitsPerPixel, c.bits);
        EXPECT_EQ(d->drawBuffer, base);
        EXPECT_EQ(d->displayBuffer, base + c.frameBytes);
        EXPECT_EQ(d->depthBuffer, base + 2 * c.frameBytes);
        // Depth is 16 bits a pixel in every mode, so 512 * 272 * 2 bytes follow the two colour
        // buffers and frame memory begins after them.
        EXPECT_EQ(d->allocator->start, base + 2 * c.frameBytes + 512 * 272 * 2);
        const uint8_t* colour = guest::toHost<uint8_t>(base);
        size_t nonzero = 0;
        const uint32_t pixelBytes = c.bits / 8;
        // Only the 480 visible columns of each row are counted; the 32 pixels of padding up to the
        // stride are not checked.
        for (uint32_t buffer = 0; buffer < 2; ++buffer)
            for (uint32_t y = 0; y < 272; ++y)
                for (uint32_t x = 0; x < 480 * pixelBytes; ++x)
                    nonzero += colour[buffer * c.frameBytes + y * 512 * pixelBytes + x] != 0;
        EXPECT_EQ(nonzero, 0u);
        SvDeviceDestroy();
    }
    // 2 * 557056 for colour plus 278528 for depth makes 1392640. TearDown destroys this last
    // device.
    EXPECT_EQ(create(3)->allocator->start - guest::kVramBase, 1392640u);
}

TEST_F(SvDeviceTest, ProgramsTheDefaultGeState) {
    ASSERT_NE(create(3), nullptr);
    // The offsets centre the screen in the GE's 4096-wide drawing space, in units of 1/16 pixel:
    // 2048 - 480 / 2 = 1808 and 2048 - 272 / 2 = 1912.
    EXPECT_EQ(arg(ge::OFFSETX), 1808u << 4);
    EXPECT_EQ(arg(ge::OFFSETY), 1912u << 4);
    EXPECT_EQ(floatArg(ge::VPXCENTER), 2048.0f);
    EXPECT_EQ(floatArg(ge::VPYCENTER), 2048.0f);
    EXPECT_EQ(floatArg(ge::VPXSCALE), 240.0f);
    // The y scale is negative because screen rows count downwards while clip-space y points up.
    EXPECT_EQ(floatArg(ge::VPYSCALE), -136.0f);
    EXPECT_EQ(arg(ge::MINZ), 0u);
    EXPECT_EQ(arg(ge::MAXZ), 65000u);
    // Centre and scale are half of 65000. The negative scale gives near points the larger depth,
    // which is why the depth test is 7, greater or equal.
    EXPECT_EQ(floatArg(ge::VPZCENTER), 32500.0f);
    EXPECT_EQ(floatArg(ge::VPZSCALE), -32500.0f);
    EXPECT_EQ(arg(ge::ZTESTFUNC), 7u);
    EXPECT_EQ(arg(ge::ALPHATEST) & 1, 1u);
    EXPECT_EQ(arg(ge::DEPTHTEST) & 1, 1u);
    EXPECT_EQ(arg(ge::BLEND) & 1, 0u);
    EXPECT_EQ(arg(ge::TEXTURE) & 1, 0u);
    EXPECT_EQ(arg(ge::LIGHTING) & 1, 0u);
}

TEST_F(SvDeviceTest, FrameMemoryComesFromTheRestOfVramAndLeaksAreReported) {
    SvDevice* d = create(3);
    const uint32_t a = SvDeviceAllocFrameMemory(d, 0x1000);
    const uint32_t b = SvDeviceAllocFrameMemory(d, 0x100);
    EXPECT_EQ(a, guest::kVramBase + guest::kVramSize - 0x1000);  // placed at the high end
    EXPECT_EQ(b, a - 0x100);
    // A request that cannot fit returns 0.
    EXPECT_EQ(SvDeviceAllocFrameMemory(d, guest::kVramSize), 0u);
    // Only the first block is freed, so the second is still allocated when the device goes and
    // causes the report.
    SvDeviceFreeFrameMemory(d, a);
    SvDeviceDestroy();
    EXPECT_TRUE(reports_.has(3, 26));
}

TEST_F(SvDeviceTest, ChangeModeRelaysTheBuffersAndRefusesUnknownModes) {
    SvDevice* d = create(1);
    EXPECT_EQ(SvDeviceChangeMode(d, 0), 1);
    EXPECT_EQ(d->pixelMode, 0u);
    EXPECT_EQ(d->displayBuffer, guest::kVramBase + 278528);
    // A 32-bit mode does not fit the area reserved for 16-bit buffers: the second colour
    // buffer comes from frame memory.
    EXPECT_EQ(SvDeviceChangeMode(d, 3), 1);
    // Mode 1 reserved 2 * 278528 bytes for colour and 278528 for depth, 835584 in all. One 32-bit
    // colour buffer (557056) and the depth buffer (278528) fill exactly that, leaving no room for
    // the second colour buffer.
    EXPECT_EQ(d->depthBuffer, guest::kVramBase + 557056);
    EXPECT_NE(d->extraBlock, 0u);
    EXPECT_EQ(d->displayBuffer % 8192, 0u);
    // The result is 1 here too, so it does not tell a caller that the mode was refused; pixelMode
    // does.
    EXPECT_EQ(SvDeviceChangeMode(d, 7), 1);  // refused: back to the default mode
    EXPECT_EQ(d->pixelMode, 1u);
    EXPECT_EQ(d->extraBlock, 0u);
}

struct TrapHit {};

class SvGraphicsSystemTest : public GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvSetErrorTrap(YqErrorTrap);
        // Throwing is what brings control back from the trap to frameStops. TearDown removes the
        // hook, so later tests do not inherit it.
        YqSetErrorTrapHook([] { throw TrapHit{}; });
    }
    void TearDown() override {
        YqSetErrorTrapHook(nullptr);
        SvSetErrorTrap(nullptr);
        GraphicsFixture::TearDown();
    }
    // Runs one frame; true when its end stopped the program (with the trap's line printed).
    bool frameStops(const std::function<void()>& body = {}) {
        // The capture is closed on both paths, after the try block, because a capture left open
        // would break the next call.
        testing::internal::CaptureStdout();
        bool stopped = false;
        try {
            frame(body);
        } catch (const TrapHit&) {
            stopped = true;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        if (stopped) {
            EXPECT_NE(out.find("YqErrorTrap: Stop.\n"), std::string::npos);
        }
        return stopped;
    }
};

TEST(SvSystemWorkSize, GameConfiguration) {
    const SvSystemConfig game{{480, 272, 1, 256, 0, 0x426FC28F, 2, 0x660000, 0x260000, 1024,
                               0x10000, 0x80000, 0x10000, 0x1E0000, 4096, 256}};
    EXPECT_EQ(SvSystemGetWorkSize(&game), 12190528u);
    EXPECT_EQ(SvSystemGetWorkSize(nullptr), 0u);
}

TEST_F(SvGraphicsSystemTest, GuardBlocksStopTheFrameOnlyAtTheirFirstAndLastWord) {
    start(3);
    for (int g = 0; g < 8; ++g) {
        uint32_t* guard = SvGetGuardBlock(g);
        ASSERT_NE(guard, nullptr);
        for (int w = 0; w < 16; ++w)
            ASSERT_EQ(guard[w], 0x55464741u) << g << " " << w;
    }
    EXPECT_EQ(SvGetGuardBlock(8), nullptr);
    for (int g = 0; g < 8; ++g) {
        uint32_t* guard = SvGetGuardBlock(g);
        for (int w = 0; w < 16; ++w) {
            guard[w] = 0;
            // Just the first and the last of the 16 words are compared at a frame's end, so damage
            // to words 1 to 14 goes unnoticed. Each word is restored before the next is tried, so
            // every frame tests one damaged word.
            EXPECT_EQ(frameStops(), w == 0 || w == 15) << g << " " << w;
            guard[w] = 0x55464741u;
        }
    }
    EXPECT_TRUE(reports_.hasObject(4, 10));
    EXPECT_FALSE(frameStops());
}

TEST_F(SvGraphicsSystemTest, FrameWorkRoundsTo64AndAFullFrameWorkStops) {
    start(3);
    const uint32_t capacity = SvFrameWorkGetCapacity();
    ASSERT_EQ(capacity, 0x10000u);
    EXPECT_FALSE(frameStops([] {
        // One byte takes a whole 64-byte unit. The next request would need 64 + 65536 bytes, so it
        // returns null and leaves the used count alone.
        ASSERT_NE(SvFrameAlloc(1), nullptr);
        EXPECT_EQ(SvFrameWorkGetUsed(), 64u);
        EXPECT_EQ(SvFrameAlloc(0x10000), nullptr);  // would pass the capacity
        EXPECT_EQ(SvFrameWorkGetUsed(), 64u);
    }));
    EXPECT_TRUE(reports_.hasObject(3, 11));
    // Frame work stays counted after the frame's end; this call is what sets it back to zero.
    SvFinishFrame();
    EXPECT_EQ(SvFrameWorkGetUsed(), 0u);
    // Filling it exactly succeeds, but the frame's end stops the program.
    EXPECT_TRUE(frameStops([] { EXPECT_NE(SvFrameAlloc(0x10000), nullptr); }));
    EXPECT_TRUE(reports_.hasObject(4, 9));
}

TEST_F(SvGraphicsSystemTest, CommandListOverrunAndCrushedGuardStop) {
    start(3);
    EXPECT_FALSE(frameStops());
    // A list written up to its size.
    EXPECT_TRUE(frameStops([] {
        const SvCommandList& list = SvGetCommandBuffer()->lists[SvGetCommandBuffer()->current];
        // The pointer is moved to the last word of the list: the first command fills that word and
        // the second lands just past the end.
        sceGuSetListPointer(reinterpret_cast<uint32_t*>(list.start + list.size - 4));
        sceGuSendCommandi(0, 0);
        sceGuSendCommandi(0, 0);
    }));
    EXPECT_TRUE(reports_.has(2, 55));
    EXPECT_FALSE(frameStops());
    auto* guard = reinterpret_cast<uint8_t*>(SvGetCommandBuffer()->guards[1]);
    // One flipped bit is enough, even in the middle of the guard (byte 21), unlike the guard
    // blocks that are compared only at their ends. Flipping it again restores the guard.
    guard[21] ^= 0x80;
    EXPECT_TRUE(frameStops());
    EXPECT_TRUE(reports_.has(2, 56));
    guard[21] ^= 0x80;
    EXPECT_FALSE(frameStops());
}

TEST_F(SvGraphicsSystemTest, IntervalTwoPacesThirtyFramesASecond) {
    start(3);
    SvSetFrameInterval(2);
    host::startDisplay();
    // Waiting for a blank suspends the caller, so the frames run on a guest thread that
    // runScheduler drives until it ends.
    host::startGuestThread("Pacing", [] {
        const auto cycle = [](int extraBlanks) {
            SvBeginFrame();
            for (int i = 0; i < extraBlanks; ++i)
                sceDisplayWaitVblankStart();
            SvEndFrame();
            SvFinishFrame();
            SvFrameSync();
            SvFrameFlip();
        };
        // An unmeasured first cycle lines the thread up with a blank, so the counts start right
        // after a flip.
        cycle(0);
        const unsigned v0 = sceDisplayGetVcount();
        const uint32_t w0 = SvGetFrameSyncWaits();
        const uint64_t t0 = sceKernelGetSystemTimeWide();
        for (int i = 0; i < 30; ++i)
            cycle(0);
        // 30 frames at 2 blanks each give 60 blanks, with one semaphore wait a frame. At 59.94 Hz
        // that lasts about 1,001,001 microseconds, checked to within 200.
        EXPECT_EQ(sceDisplayGetVcount() - v0, 60u);
        EXPECT_EQ(SvGetFrameSyncWaits() - w0, 30u);
        EXPECT_NEAR(double(sceKernelGetSystemTimeWide() - t0), 1e6 * 60 / 59.94, 200.0);
        // A frame that took 5 blanks: the sync finds them in the semaphore and does not wait.
        SvBeginFrame();
        for (int i = 0; i < 5; ++i)
            sceDisplayWaitVblankStart();
        SvEndFrame();
        SvFinishFrame();
        const unsigned v1 = sceDisplayGetVcount();
        SvFrameSync();
        // Five blanks have already passed and two are wanted, so the sync returns at once. The
        // flip still waits for the next blank, which accounts for the one counted below.
        EXPECT_EQ(sceDisplayGetVcount(), v1);
        SvFrameFlip();
        EXPECT_EQ(sceDisplayGetVcount(), v1 + 1);
        // Interval 1 (and 0) makes no semaphore wait.
        for (int interval : {1, 0}) {
            SvSetFrameInterval(interval);
            const uint32_t w = SvGetFrameSyncWaits();
            const unsigned v = sceDisplayGetVcount();
            cycle(0);
            EXPECT_EQ(SvGetFrameSyncWaits(), w);
            EXPECT_EQ(sceDisplayGetVcount() - v, 1u);
        }
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// The hook lambda captures nothing, so it records into this global, which the test clears first.
std::vector<int> g_signals;

TEST_F(SvGraphicsSystemTest, GeSignalsStampTheFrameAndOnlyListAndUserSignalsReachTheHook) {
    start(3);
    frame();
    EXPECT_LE(SvGetFrameStamp(0), SvGetFrameStamp(1));
    EXPECT_LE(SvGetFrameStamp(2), SvGetFrameStamp(3));
    EXPECT_EQ(SvIsGeDrawing(), 0);
    EXPECT_EQ(SvGetGeBusy(), 0);
    EXPECT_EQ(SvGetFrameStamp(20), 0u);
    g_signals.clear();
    SvSetGeSignalHook([](int id) { g_signals.push_back(id); });
    frame([] {
        // Ids 4 and 0x0FFF lie below the user range and are filtered out, while 0x1000 and 0x100F
        // pass. The 2 and 3 around them in the expected list come from the frame's own signals.
        for (int id : {4, 0x0FFF, 0x1000, 0x100F})
            sceGuSignal(2, id);
    });
    EXPECT_EQ(g_signals, (std::vector<int>{2, 0x1000, 0x100F, 3}));
    SvSetGeSignalHook(nullptr);
    // With the hook removed the frame must still run, and the recorded list keeps its four
    // entries.
    frame();  // the empty hook
    EXPECT_EQ(g_signals.size(), 4u);
}

TEST_F(SvGraphicsSystemTest, FrameBufferModeChangeClosesBothLists) {
    start(3);
    frame();
    SvCommandBuffer* b = SvGetCommandBuffer();
    const uint64_t begun = b->begun;
    EXPECT_EQ(SvChangeFrameBufferMode(1), 1);
    EXPECT_EQ(device_->pixelMode, 1u);
    EXPECT_EQ(b->begun, begun + 2);
    EXPECT_EQ(b->recording, 0);
    // Each holds signals 2 and 3 and the finish: 3 x 2 words.
    EXPECT_EQ(b->lists[0].used, 24u);
    EXPECT_EQ(b->lists[1].used, 24u);
    frame();
    SvBeginFrame();
    // Inside a frame the change is refused with 0 and the frame can still be ended normally.
    EXPECT_EQ(SvChangeFrameBufferMode(3), 0);  // not inside a frame
    SvEndFrame();
}

TEST_F(SvGraphicsSystemTest, VblankSlotsAndClearColour) {
    start(3);
    EXPECT_EQ(SvAddVblankCallback([] {}), 32);
    // Slots are handed out from the top: the second call gets 31 and the thirty-second gets 1.
    // After that 0 means that no slot is free, so a valid handle is never 0.
    for (int i = 2; i <= 32; ++i)
        EXPECT_EQ(SvAddVblankCallback([] {}), 33 - i);
    EXPECT_EQ(SvAddVblankCallback([] {}), 0);
    EXPECT_EQ(SvRemoveVblankCallback(5), 1);
    EXPECT_EQ(SvAddVblankCallback([] {}), 5);
    // Shut-down clears every slot.
    SvSystemTerm();
    // SvSystemTerm has destroyed the device, so the fixture's pointer is cleared before start
    // makes a new one.
    device_ = nullptr;
    start(3);
    EXPECT_EQ(SvAddVblankCallback([] {}), 32);
    SvRemoveVblankCallback(32);
    SvSetClearColorF(1.0f, 0.5f, 0.0f, 1.0f);
    // Red sits in the low byte and alpha in the top one. Green 0.5 * 255 is 127.5, cut down to 127
    // (0x7F) rather than rounded up.
    EXPECT_EQ(SvGetClearColor(), 0xFF007FFFu);
    SvSetClearColor(0x12345678u);
    EXPECT_EQ(SvGetClearColor(), 0x12345678u);
}

TEST_F(SvGraphicsSystemTest, FramesAreClearedAndFlippedOnTheGe) {
    start(3);
    EXPECT_EQ(SvGetDisplayWidth(), 480.0f);
    const uint32_t first = device_->displayBuffer;
    SvSetClearColorF(0.0f, 1.0f, 0.0f, 1.0f);
    frame();
    // The fast clear writes the stencil value 0 into the alpha channel.
    EXPECT_EQ(shown(0, 0), 0x0000FF00u);
    EXPECT_EQ(shown(479, 271), 0x0000FF00u);
    EXPECT_NE(device_->displayBuffer, first);
    SvSetClearColorF(0.0f, 0.0f, 1.0f, 1.0f);
    frame();
    EXPECT_EQ(device_->displayBuffer, first);  // the two buffers take turns
    EXPECT_EQ(shown(240, 136), 0x00FF0000u);
    EXPECT_EQ(SvGetFlipCount(), 2u);
}

TEST_F(SvGraphicsSystemTest, StartUpBuildsTheGraphicsServices) {
    start(1);
    EXPECT_EQ(device_->pixelMode, 1u);
    EXPECT_EQ(device_->allocator->start, guest::kVramBase + 2 * 278528 + 512 * 272 * 2);
    EXPECT_EQ(SvGetPrintState().ready, 1);
    EXPECT_EQ(SvGetPrintWidth(), 12);
    EXPECT_TRUE(reports_.empty());
    SvSystemTerm();
    device_ = nullptr;
    EXPECT_EQ(SvGetDevice(), nullptr);
    EXPECT_EQ(SvGetPrintState().active, 0);
}

TEST_F(SvGraphicsSystemTest, ProcessStartUpKeepsTheScratchBlockAndTheSystemHeapHoldsItsRegion) {
    startProcess();
    EXPECT_EQ(SvProcessScratchSize(), 0x10000u);
    EXPECT_EQ(SvScratchGetSize(), 0x10000u);
    // A request for zero bytes still returns a usable block and takes 16 bytes.
    void* unit = SvScratchAlloc(0);
    EXPECT_EQ(SvScratchGetUsed(), 16u);
    EXPECT_TRUE(guest::contains(unit));
    SvScratchFree(unit);
    EXPECT_EQ(SvScratchGetUsed(), 0u);

    // The default heap serves a configuration without a system heap.
    tarnfix::GuestBuffer defaultArea(0x20000);
    YqHeap defaultHeap(defaultArea.data(), 0x20000, 16);
    YqSetDefaultHeap(&defaultHeap);
    struct Case {
        uint32_t systemHeap;
        bool own;
    };
    for (const Case& c : {Case{0x10000, true}, Case{0, false}}) {
        testConfig(config_, 3);
        // Word 13 is the system heap's size. It feeds into the work size, so it must be set before
        // the block is allocated; with 0 the system makes no heap of its own.
        config_.word[13] = c.systemHeap;
        block_ = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        EXPECT_EQ(SvGetSystemHeap() != nullptr, c.own);
        auto* p = static_cast<uint8_t*>(SvSystemAlloc(100));
        ASSERT_NE(p, nullptr);
        // The system heap's region lies between guard 0, which is 64 bytes long, and guard 1. An
        // address between them shows which heap served the request.
        const auto* low = reinterpret_cast<uint8_t*>(SvGetGuardBlock(0)) + 64;
        const auto* high = reinterpret_cast<uint8_t*>(SvGetGuardBlock(1));
        EXPECT_EQ(p >= low && p < high, c.own);
        EXPECT_EQ(guest::contains(p) && p >= defaultArea.data() &&
                      p < static_cast<uint8_t*>(defaultArea.data()) + 0x20000,
                  !c.own);
        SvSystemFree(p);
        EXPECT_EQ(SvGetPrintState().ready, 1);
        SvSystemTerm();
        EXPECT_EQ(SvGetSystemHeap(), nullptr);
    }
    // Both the heap object and its memory are local, so the global pointer is cleared before they
    // go away.
    YqSetDefaultHeap(nullptr);
}

TEST_F(SvGraphicsSystemTest, FrameStatisticsArePublishedAtTheNextFrameBegin) {
    start(3);
    frame([] {
        // 100 bytes round up to 128 and 1 byte to 64, which makes the 192 expected below.
        SvFrameAlloc(100);
        SvFrameAlloc(1);
        sceGuSignal(2, 0x1003);
    });
    SvFinishFrame();
    // This is a reference to the live statistics, so the later checks see new values without
    // fetching them again.
    const SvFrameStatistics& s = SvGetFrameStatistics();
    EXPECT_EQ(s.frameWorkUsed, 0u);  // not published before the next begin
    SvBeginFrame();
    EXPECT_EQ(s.frameWorkCapacity, 0x10000u);
    EXPECT_EQ(s.frameWorkUsed, 192u);
    EXPECT_EQ(s.frameWorkPeak, 192u);
    EXPECT_EQ(s.systemHeap[0], SvGetSystemHeap()->GetArea()->managedSize);
    EXPECT_EQ(s.scratch[0], 0x10000u);
    EXPECT_EQ(s.commandList[0], SvGetCommandBuffer()->capacity);
    EXPECT_GT(s.commandList[1], 0u);
    EXPECT_EQ(s.geTime, SvGetFrameStamp(3) - SvGetFrameStamp(2));
    EXPECT_EQ(s.userMarks[3], SvGetFrameStamp(7) - SvGetFrameStamp(2));
    SvEndFrame();
    SvFinishFrame();
    SvFrameFlip();
    SvBeginFrame();
    EXPECT_EQ(s.frameWorkUsed, 0u);
    // The second frame allocated nothing: the used figure drops to 0, but the peak keeps the
    // highest value so far.
    EXPECT_EQ(s.frameWorkPeak, 192u);
    SvEndFrame();
}

TEST_F(SvGraphicsSystemTest, DisplaySettingsKeepTheIntervalThreeWays) {
    testing::internal::CaptureStdout();
    start(3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\nSolvane Graphics library version 3.30.00\n"), std::string::npos);
    SvDisplaySettings d = SvGetDisplaySettings();
    EXPECT_FLOAT_EQ(d.refreshRate, 59.94f);
    EXPECT_EQ(d.interval, 1);
    EXPECT_EQ(d.intervalF, 1.0f);
    EXPECT_EQ(d.state, 0u);
    SvSetFrameInterval(2);
    SvSetRefreshRate(50.0f);
    // The settings are held as a copy, so they must be read again after a change.
    d = SvGetDisplaySettings();
    EXPECT_EQ(d.interval, 2);
    EXPECT_EQ(d.intervalF, 2.0f);
    EXPECT_EQ(SvGetFrameIntervalInt(), 2);
    EXPECT_EQ(SvGetFrameInterval(), 2.0f);
    EXPECT_EQ(SvGetRefreshRate(), 50.0f);
}

int g_blankCalls = 0;
int g_hookCalls = 0;
int g_finishCalls = 0;

TEST_F(SvGraphicsSystemTest, VblankHookAndGeFinishList) {
    start(3);
    g_blankCalls = g_hookCalls = g_finishCalls = 0;
    const int blank = SvAddVblankCallback([] { ++g_blankCalls; });
    const int finish = SvAddGeFinishCallback([] { ++g_finishCalls; });
    EXPECT_EQ(blank, 32);
    // Both kinds of callback draw on one pool of slots, so the finish callback gets the next one
    // down, and SvRemoveVblankCallback frees it below.
    EXPECT_EQ(finish, 31);
    host::startDisplay();
    host::startGuestThread("Blanks", [] {
        sceDisplayWaitVblankStart();
        sceDisplayWaitVblankStart();
        EXPECT_EQ(g_blankCalls, 2);
        // A hook of the program's own replaces the system's callback walk.
        SvSetVblankHook([](int kind, const void*) {
            g_hookCalls += kind;
            return 0;
        });
        sceDisplayWaitVblankStart();
        EXPECT_EQ(g_blankCalls, 2);
        EXPECT_EQ(g_hookCalls, 1);
        SvSetVblankHook(nullptr);
        sceDisplayWaitVblankStart();
        // The sum was already 2 + 1 before this blank, so with a null hook neither the hook nor
        // the callback list ran. Setting null does not bring the callback walk back.
        EXPECT_EQ(g_blankCalls + g_hookCalls, 3);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    frame();
    frame();
    EXPECT_EQ(g_finishCalls, 2);  // once at each list's end signal
    EXPECT_EQ(SvRemoveVblankCallback(finish), 1);
    frame();
    EXPECT_EQ(g_finishCalls, 2);
    EXPECT_EQ(SvAddVblankCallback([] {}), finish);  // the freed slot is handed out first
}

}  // namespace
