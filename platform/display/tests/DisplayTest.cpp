/*
 * Tests the display in virtual time: guest threads call the sceDisplay functions while a recording
 * backend stands in for the presenter. The fixture builds a fresh kernel, arena, backend and
 * display timer for each test, and the frames handed over collect in a vector shared by the tests.
 * A typical test starts its guest threads, lets the scheduler run until it stops, and then checks
 * the stop reason and the recorded frames. Expectations about return values and blank counts
 * mostly sit inside the guest threads, because the waits need a thread to block.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace {

// One call of presentFrame. The picture is kept as a digest taken during the call, so a later
// change to the guest's buffer does not alter what was recorded.
struct Presented {
    uint64_t frame;
    // Virtual time, so the expected value is exact and does not depend on how fast the host runs.
    uint64_t timeUs;
    uint64_t hash;
    int format;
};

// A digest of the picture as shown (RGBA), the same whatever the buffer's pixel format.
uint64_t shownPicture(const host::FrameView& view) {
    // Hashing the converted pixels and not the raw buffer is what lets frames of different formats
    // or strides compare equal.
    const std::vector<uint8_t> rgba = host::frameToRgba(view);
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : rgba)
        h = (h ^ b) * 0x100000001b3ull;
    // The multiply after each XOR makes the result depend on byte order, so the same rows shown
    // upside down give another digest.
    return h;
}

// A backend without window or sound. It records each frame and plays a user who presses nothing
// and accepts the fallback answer.
class Recorder : public host::Backend {
  public:
    explicit Recorder(std::vector<Presented>* out) : out_(out) {}
    void presentFrame(uint64_t frame, const host::FrameView& view) override {
        out_->push_back({frame, host::nowUs(), shownPicture(view), view.format});
    }
    void queueAudio(const int16_t*, size_t) override {}
    uint32_t pollButtons() override { return 0; }
    // Tests set `open` to false to act as a user closing the window.
    bool running() override { return open; }
    bool ask(const std::string&, bool fallback) override { return fallback; }
    void flush() override {}
    bool open = true;

  private:
    // Not owned; it points at g_frames, which outlives each backend.
    std::vector<Presented>* out_;
};

std::vector<Presented> g_frames;
// A plain pointer to the recorder whose ownership SetUp passes to the host. Use it only between
// SetUp and TearDown.
Recorder* g_recorder;

class Display : public ::testing::Test {
  protected:
    // The kernel is reset before startDisplay puts its timer on it, and the backend is in place
    // before the first blank can present.
    void SetUp() override {
        host::setOptions(host::HostOptions{});
        guest::clearArena();
        host::resetKernel();
        // Cleared by hand, since the vector is global and would still hold the frames of the test
        // before.
        g_frames.clear();
        auto r = std::make_unique<Recorder>(&g_frames);
        // Taken before the move below, which leaves `r` empty.
        g_recorder = r.get();
        host::setBackend(std::move(r));
        host::startDisplay();
    }
    void TearDown() override {
        // The kernel goes before the backend: some tests stop with a thread still in an endless
        // loop, and nothing of that run should be left when the recorder goes away.
        host::resetKernel();
        host::setBackend(nullptr);
        host::setOptions(host::HostOptions{});
    }
};

// Host pointer to a byte offset in video memory, the kind of address the frame buffer calls take.
void* vram(uint32_t offset) {
    return guest::toHost(guest::kVramBase + offset);
}

// Follows the count over five blanks: the mode set ends at blank 1, the loop covers blanks 2 to 4,
// and the last wait ends at blank 5.
TEST_F(Display, WaitsForVerticalBlanksAndPresentsEachFrame) {
    // The thread body returns int, so it can use only the EXPECT macros; the ASSERT ones need a
    // function returning void.
    host::startGuestThread("t", [] {
        EXPECT_EQ(sceDisplaySetFrameBuf(vram(0), 512, PSP_DISPLAY_PIXEL_FORMAT_8888,
                                        PSP_DISPLAY_SETBUF_IMMEDIATE),
                  0);
        // Virtual time starts outside a blank.
        EXPECT_EQ(sceDisplayIsVblank(), 0);
        EXPECT_EQ(sceDisplaySetMode(0, 480, 272), 0);  // returns at the blank
        EXPECT_EQ(sceDisplayGetVcount(), 1u);
        for (unsigned i = 2; i <= 4; ++i) {
            EXPECT_EQ(sceDisplayWaitVblankStart(), 0);
            EXPECT_EQ(sceDisplayGetVcount(), i);
            EXPECT_EQ(sceDisplayIsVblank(), 1);
        }
        // 2000 us is longer than the blank but far shorter than the period, so the thread is now
        // between blanks 4 and 5.
        sceKernelDelayThread(2000);
        EXPECT_EQ(sceDisplayIsVblank(), 0);
        EXPECT_EQ(sceDisplayWaitVblankCB(), 0);
        EXPECT_EQ(sceDisplayGetVcount(), 5u);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_EQ(g_frames.size(), 5u);
    EXPECT_EQ(g_frames[0].frame, 1u);
    // One period at 59.94 Hz is 1000000 / 59.94006, about 16683.3 us, and the first blank starts
    // one whole period after the display does.
    EXPECT_EQ(g_frames[0].timeUs, 16683u);
    EXPECT_EQ(g_frames[4].frame, 5u);
    EXPECT_EQ(host::presentedFrames(), 5u);
}

// The three frames are the 8888 buffer, the latched 565 buffer and no picture, each set between
// two blanks.
TEST_F(Display, NextFrameBufferTakesEffectAtTheBlank) {
    auto* a = static_cast<uint32_t*>(vram(0));
    // 512 pixels x 272 rows x 4 bytes is 0x88000, so the second buffer begins right behind the
    // first.
    auto* b = static_cast<uint16_t*>(vram(0x88000));
    // Both values are pure red: 8888 keeps red in the lowest byte, 565 in the lowest five bits.
    a[0] = 0xFF0000FF;
    b[0] = 0x001F;
    host::startGuestThread("t", [a, b] {
        sceDisplaySetFrameBuf(a, 512, PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_IMMEDIATE);
        sceDisplayWaitVblankStart();
        EXPECT_EQ(sceDisplaySetFrameBuf(b, 512, PSP_DISPLAY_PIXEL_FORMAT_565,
                                        PSP_DISPLAY_SETBUF_NEXTFRAME),
                  0);
        // Between the latched set and the blank the two kinds of query differ in the address
        // alone.
        void* top = nullptr;
        int width = 0, format = -1;
        sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_IMMEDIATE);
        EXPECT_EQ(top, a);
        EXPECT_EQ(format, PSP_DISPLAY_PIXEL_FORMAT_565);  // the format counts at once
        sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_NEXTFRAME);
        EXPECT_EQ(top, b);
        EXPECT_EQ(format, PSP_DISPLAY_PIXEL_FORMAT_565);
        sceDisplayWaitVblankStart();
        sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_IMMEDIATE);
        EXPECT_EQ(top, b);
        EXPECT_EQ(sceDisplaySetFrameBuf(nullptr, 512, PSP_DISPLAY_PIXEL_FORMAT_565,
                                        PSP_DISPLAY_SETBUF_IMMEDIATE),
                  0);
        sceDisplayWaitVblankStart();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_EQ(g_frames.size(), 3u);
    EXPECT_EQ(g_frames[0].format, PSP_DISPLAY_PIXEL_FORMAT_8888);
    EXPECT_EQ(g_frames[1].format, PSP_DISPLAY_PIXEL_FORMAT_565);
    // Both show a red top-left pixel on black: the same picture in two formats.
    EXPECT_EQ(g_frames[0].hash, g_frames[1].hash);
    // A view without a buffer gives the digest of the empty picture, which is what the immediate
    // nullptr set must show.
    EXPECT_EQ(g_frames[2].hash, shownPicture(host::FrameView{nullptr}));
}

// These calls run on the test's own thread and the scheduler is never started, so only argument
// checks and their codes are under test.
TEST_F(Display, RefusesBadFrameBuffers) {
    // Ordinary host memory, outside the guest's, which must give the pointer error.
    uint32_t hostPixels[16];
    struct Case {
        void* top;
        int width, format, sync, result;
    } cases[] = {
        {vram(0), 512, 3, 2, kErrorDisplayInvalidMode},
        {vram(0), 512, 4, 0, kErrorDisplayInvalidFormat},
        {vram(0), 500, 3, 0, kErrorDisplayInvalidSize},
        {vram(0), 250, 3, 1, kErrorDisplayInvalidSize},
        {hostPixels, 512, 3, 0, kErrorDisplayInvalidPointer},
        {vram(0x1FF000), 512, 3, 0, 0},  // runs past VRAM's end: those rows show black
        {vram(0x100000), 512, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sceDisplaySetFrameBuf(c.top, c.width, c.format, c.sync), c.result) << c.width;
    EXPECT_EQ(sceDisplaySetMode(1, 480, 272), kErrorDisplayInvalidMode);
    EXPECT_EQ(sceDisplaySetMode(0, 320, 240), kErrorDisplayInvalidSize);
}

TEST_F(Display, StopsAfterTheFrameLimit) {
    // The limit is set after SetUp has already started the display, so it has to take effect on a
    // display that is running.
    host::HostOptions o;
    o.frames = 5;
    host::setOptions(o);
    // The thread never ends by itself, so the scheduler can return only because the limit asks it
    // to.
    host::startGuestThread("loop", [] {
        for (;;)
            sceDisplayWaitVblankStartCB();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::Requested);
    EXPECT_EQ(host::presentedFrames(), 5u);
}

int g_exitCalls;
// A plain function pointer is registered, hence the global counter instead of a capture.
int onExit(int, int, void*) {
    ++g_exitCalls;
    sceKernelExitGame();
    return 0;
}

// The window closes after blank 10. Blank 11 is still presented, then the exit callback runs once
// and ends the game, which gives 11 frames.
TEST_F(Display, ClosingTheWindowNotifiesTheExitCallback) {
    g_exitCalls = 0;
    host::startGuestThread("callbacks", [] {
        sceKernelRegisterExitCallback(sceKernelCreateCallback("exit", onExit, nullptr));
        // Sleeping in the CB form lets the callback run on this thread; a plain sleep would not
        // deliver it.
        return sceKernelSleepThreadCB();
    });
    host::startGuestThread("main", [] {
        for (;;) {
            // The count is read before each wait, so the window closes between blanks 10 and 11.
            if (sceDisplayGetVcount() == 10)
                g_recorder->open = false;
            sceDisplayWaitVblankStart();
        }
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::GameExited);
    EXPECT_EQ(g_exitCalls, 1);
    EXPECT_EQ(host::presentedFrames(), 11u);
}

// The codes lie above INT_MAX, and inside a braced list the implicit conversion to int would be a
// narrowing error.
constexpr int code(uint32_t c) {
    return static_cast<int>(c);
}

// Mode setting waits for a blank; the blank wait returns 1 at once inside one; several blanks.
TEST_F(Display, VblankWaitsAndRate) {
    struct Step {
        const char* what;
        std::function<int()> call;
        int result;
        uint64_t vcount;  // after the call
    };
    // The steps share one running count, so inserting or removing one shifts the expected values
    // of those after it. A return from the set-mode or start-wait calls does not count as a wait
    // in that blank: the next sceDisplayWaitVblank still goes on to the following one. Refused
    // calls leave the count alone.
    const Step steps[] = {
        {"set mode", [] { return sceDisplaySetMode(0, 480, 272); }, 0, 1},
        {"first wait inside a blank", [] { return sceDisplayWaitVblank(); }, 0, 2},
        {"again in that blank", [] { return sceDisplayWaitVblank(); }, 1, 2},
        {"CB wait in that blank", [] { return sceDisplayWaitVblankCB(); }, 1, 2},
        {"leave the blank", [] { return sceKernelDelayThread(2000); }, 0, 2},
        {"wait outside", [] { return sceDisplayWaitVblank(); }, 0, 3},
        {"CB wait in the blank it ended in", [] { return sceDisplayWaitVblankCB(); }, 1, 3},
        {"start wait", [] { return sceDisplayWaitVblankStart(); }, 0, 4},
        {"first wait in this blank", [] { return sceDisplayWaitVblankCB(); }, 0, 5},
        {"three blanks", [] { return sceDisplayWaitVblankStartMulti(3); }, 0, 8},
        {"no blank", [] { return sceDisplayWaitVblankStartMulti(0); }, code(0x800001FE), 8},
        {"two blanks with callbacks", [] { return sceDisplayWaitVblankStartMultiCB(2); }, 0, 10},
        {"refused mode", [] { return sceDisplaySetMode(1, 480, 272); }, code(0x80000107), 10},
    };
    // Capturing by reference is fine because runScheduler returns before the table goes out of
    // scope.
    host::startGuestThread("t", [&steps] {
        for (const Step& s : steps) {
            EXPECT_EQ(s.call(), s.result) << s.what;
            EXPECT_EQ(sceDisplayGetVcount(), s.vcount) << s.what;
        }
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(sceDisplayGetFramePerSec(), 59.940060f);
}

// Runs accepted and refused sets in sequence. Immediate cases are judged against the stride and
// format of the last accepted set, so their order matters.
TEST_F(Display, FrameBufferStridesAlignmentAndChanges) {
    host::startGuestThread("t", [] {
        struct Case {
            void* top;
            int width, format, sync, result;
        };
        const Case cases[] = {
            {vram(0), 512, 3, 0, 0},
            {vram(8), 512, 3, 0, code(0x80000103)},  // not 16-byte aligned
            {vram(8), 512, 3, 1, code(0x80000103)},
            {vram(0x10), 512, 3, 0, 0},               // a new address alone
            {vram(0), 1024, 3, 0, code(0x80000107)},  // immediate stride change
            {vram(0), 512, 1, 0, code(0x80000107)},   // immediate format change
            {vram(0), 100, 3, 1, code(0x80000104)},   // not a multiple of 64
            {vram(0), 64, 3, 1, 0},                   // latched: any multiple of 64 but 0
            {vram(0), 0, 3, 1, code(0x80000104)},
            {vram(0), 32, 3, 1, code(0x80000104)},
            {vram(0), -64, 3, 1, 0},
            {vram(0x87800), -512, 3, 1, 0},  // bottom row first
            {vram(0x1000), -512, 3, 1, 0},   // rows below VRAM show black
            {vram(0), 1024, 1, 1, 0},
        };
        for (const Case& c : cases)
            EXPECT_EQ(sceDisplaySetFrameBuf(c.top, c.width, c.format, c.sync), c.result)
                << c.width << " " << c.sync;
        sceDisplayWaitVblankStart();
        // Turning the picture off at once keeps the stride and the format.
        EXPECT_EQ(sceDisplaySetFrameBuf(nullptr, 0, 1, PSP_DISPLAY_SETBUF_IMMEDIATE),
                  code(0x80000107));
        // The last accepted case left stride 1024 and format 1, so nullptr passes with these while
        // stride 0 above is a mode error.
        EXPECT_EQ(sceDisplaySetFrameBuf(nullptr, 1024, 1, PSP_DISPLAY_SETBUF_IMMEDIATE), 0);
        // Starts as a real address so that the nullptr expected below must have been written by
        // the getter.
        void* top = vram(0);
        int width = 0, format = 0;
        sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_IMMEDIATE);
        EXPECT_EQ(top, nullptr);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(format, 1);
        EXPECT_EQ(sceDisplaySetFrameBuf(vram(0), 1024, 1, PSP_DISPLAY_SETBUF_IMMEDIATE), 0);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// Stride and format of a latched set count at once, in both getters and for the immediate
// sets that follow; its address waits for the blank.
TEST_F(Display, LatchedStrideAndFormatCountAtOnce) {
    host::startGuestThread("t", [] {
        struct Step {
            void* top;
            int width, format, sync, result;
            void* shownTop;  // the getters after the call
            void* nextTop;
            int getWidth, getFormat;
        };
        // Each row builds on the state the earlier ones left. After a refused set both getters
        // must answer as before. Stride 0 shows the difference between the errors: with nullptr it
        // is a mode error while the last stride is 1024 and accepted once a latched set has made
        // it 0, but with a picture it is a size error even then.
        const Step steps[] = {
            {vram(0), 512, 3, 0, 0, vram(0), vram(0), 512, 3},
            {vram(0x88000), 512, 0, 1, 0, vram(0), vram(0x88000), 512, 0},
            {vram(0x44000), 512, 0, 0, 0, vram(0x44000), vram(0x44000), 512, 0},  // 565 at once
            {vram(0), 512, 3, 0, code(0x80000107), vram(0x44000), vram(0x44000), 512, 0},
            {vram(0), 1024, 0, 1, 0, vram(0x44000), vram(0), 1024, 0},
            {vram(0), 1024, 0, 0, 0, vram(0), vram(0), 1024, 0},
            {nullptr, 0, 0, 0, code(0x80000107), vram(0), vram(0), 1024, 0},
            {nullptr, 0, 0, 1, 0, vram(0), nullptr, 0, 0},  // no picture, stride 0
            {nullptr, 0, 0, 0, 0, nullptr, nullptr, 0, 0},
            {vram(0), 0, 0, 0, code(0x80000104), nullptr, nullptr, 0, 0},
            {vram(0), -64, 3, 1, 0, nullptr, vram(0), -64, 3},
        };
        for (const Step& st : steps) {
            SCOPED_TRACE(std::to_string(st.width) + " " + std::to_string(st.format) + " " +
                         std::to_string(st.sync));
            EXPECT_EQ(sceDisplaySetFrameBuf(st.top, st.width, st.format, st.sync), st.result);
            for (const int sync : {PSP_DISPLAY_SETBUF_IMMEDIATE, PSP_DISPLAY_SETBUF_NEXTFRAME}) {
                // Values that no step expects, so an output the getter leaves unwritten fails the
                // test.
                void* top = vram(0x1234);
                int width = 7, format = 7;
                EXPECT_EQ(sceDisplayGetFrameBuf(&top, &width, &format, sync), 0);
                EXPECT_EQ(top, sync == 0 ? st.shownTop : st.nextTop) << sync;
                EXPECT_EQ(width, st.getWidth) << sync;
                EXPECT_EQ(format, st.getFormat) << sync;
            }
        }
        sceDisplayWaitVblankStart();  // rows above VRAM's start show black
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    // The steps take no blank themselves; only the wait after them presents a frame.
    ASSERT_EQ(g_frames.size(), 1u);
}

// A negative stride shows the rows from the bottom of memory up.
TEST_F(Display, NegativeStrideShowsRowsUpwards) {
    auto* px = static_cast<uint32_t*>(vram(0));
    auto* flipped = static_cast<uint32_t*>(vram(0x100000));
    for (int y = 0; y < 272; ++y) {
        for (int x = 0; x < 480; ++x) {
            // The row number reaches 271 and needs nine bits; from row 256 on the top bit falls
            // into the blue byte, so no two rows are alike.
            const uint32_t c = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x & 0xFF);
            px[y * 512 + x] = c;
            flipped[(271 - y) * 512 + x] = c;
        }
    }
    host::startGuestThread("t", [px, flipped] {
        sceDisplaySetFrameBuf(px, 512, 3, PSP_DISPLAY_SETBUF_NEXTFRAME);
        sceDisplayWaitVblankStart();
        // The address is that of the top row shown, which is the last in memory: 271 x 512 pixels
        // further on, or 0x87800 bytes.
        EXPECT_EQ(sceDisplaySetFrameBuf(flipped + 271 * 512, -512, 3, PSP_DISPLAY_SETBUF_NEXTFRAME),
                  0);
        sceDisplayWaitVblankStart();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_EQ(g_frames.size(), 2u);
    EXPECT_EQ(g_frames[1].hash, g_frames[0].hash);
}

}  // namespace
