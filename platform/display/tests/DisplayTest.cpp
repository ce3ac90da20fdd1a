#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace {

struct Presented {
    uint64_t frame;
    uint64_t timeUs;
    uint64_t hash;
    int format;
};

// A digest of the picture as shown (RGBA), the same whatever the buffer's pixel format.
uint64_t shownPicture(const host::FrameView& view) {
    const std::vector<uint8_t> rgba = host::frameToRgba(view);
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : rgba)
        h = (h ^ b) * 0x100000001b3ull;
    return h;
}

class Recorder : public host::Backend {
  public:
    explicit Recorder(std::vector<Presented>* out) : out_(out) {}
    void presentFrame(uint64_t frame, const host::FrameView& view) override {
        out_->push_back({frame, host::nowUs(), shownPicture(view), view.format});
    }
    void queueAudio(const int16_t*, size_t) override {}
    uint32_t pollButtons() override { return 0; }
    bool running() override { return open; }
    bool ask(const std::string&, bool fallback) override { return fallback; }
    void flush() override {}
    bool open = true;

  private:
    std::vector<Presented>* out_;
};

std::vector<Presented> g_frames;
Recorder* g_recorder;

class Display : public ::testing::Test {
  protected:
    void SetUp() override {
        host::setOptions(host::HostOptions{});
        guest::clearArena();
        host::resetKernel();
        g_frames.clear();
        auto r = std::make_unique<Recorder>(&g_frames);
        g_recorder = r.get();
        host::setBackend(std::move(r));
        host::startDisplay();
    }
    void TearDown() override {
        host::resetKernel();
        host::setBackend(nullptr);
        host::setOptions(host::HostOptions{});
    }
};

void* vram(uint32_t offset) {
    return guest::toHost(guest::kVramBase + offset);
}

TEST_F(Display, WaitsForVerticalBlanksAndPresentsEachFrame) {
    host::startGuestThread("t", [] {
        EXPECT_EQ(sceDisplaySetMode(0, 480, 272), 0);
        EXPECT_EQ(sceDisplaySetFrameBuf(vram(0), 512, PSP_DISPLAY_PIXEL_FORMAT_8888,
                                        PSP_DISPLAY_SETBUF_IMMEDIATE),
                  0);
        EXPECT_EQ(sceDisplayIsVblank(), 0);
        for (unsigned i = 1; i <= 3; ++i) {
            EXPECT_EQ(sceDisplayWaitVblankStart(), 0);
            EXPECT_EQ(sceDisplayGetVcount(), i);
            EXPECT_EQ(sceDisplayIsVblank(), 1);
            EXPECT_EQ(sceDisplayWaitVblank(), 0);  // already in the blank: no wait
            EXPECT_EQ(sceDisplayGetVcount(), i);
        }
        sceKernelDelayThread(2000);
        EXPECT_EQ(sceDisplayIsVblank(), 0);
        EXPECT_EQ(sceDisplayWaitVblankCB(), 0);
        EXPECT_EQ(sceDisplayGetVcount(), 4u);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_EQ(g_frames.size(), 4u);
    EXPECT_EQ(g_frames[0].frame, 1u);
    EXPECT_EQ(g_frames[0].timeUs, 16683u);
    EXPECT_EQ(g_frames[3].frame, 4u);
    EXPECT_EQ(host::presentedFrames(), 4u);
}

TEST_F(Display, NextFrameBufferTakesEffectAtTheBlank) {
    auto* a = static_cast<uint32_t*>(vram(0));
    auto* b = static_cast<uint16_t*>(vram(0x88000));
    a[0] = 0xFF0000FF;
    b[0] = 0x001F;
    host::startGuestThread("t", [a, b] {
        sceDisplaySetFrameBuf(a, 512, PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_IMMEDIATE);
        sceDisplayWaitVblankStart();
        EXPECT_EQ(sceDisplaySetFrameBuf(b, 512, PSP_DISPLAY_PIXEL_FORMAT_565,
                                        PSP_DISPLAY_SETBUF_NEXTFRAME),
                  0);
        void* top = nullptr;
        int width = 0, format = -1;
        sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_IMMEDIATE);
        EXPECT_EQ(top, a);
        EXPECT_EQ(format, PSP_DISPLAY_PIXEL_FORMAT_8888);
        sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_NEXTFRAME);
        EXPECT_EQ(top, b);
        EXPECT_EQ(format, PSP_DISPLAY_PIXEL_FORMAT_565);
        sceDisplayWaitVblankStart();
        sceDisplayGetFrameBuf(&top, &width, &format, PSP_DISPLAY_SETBUF_IMMEDIATE);
        EXPECT_EQ(top, b);
        sceDisplaySetFrameBuf(nullptr, 0, 0, PSP_DISPLAY_SETBUF_IMMEDIATE);
        sceDisplayWaitVblankStart();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_EQ(g_frames.size(), 3u);
    EXPECT_EQ(g_frames[0].format, PSP_DISPLAY_PIXEL_FORMAT_8888);
    EXPECT_EQ(g_frames[1].format, PSP_DISPLAY_PIXEL_FORMAT_565);
    // Both show a red top-left pixel on black: the same picture in two formats.
    EXPECT_EQ(g_frames[0].hash, g_frames[1].hash);
    EXPECT_EQ(g_frames[2].hash, shownPicture(host::FrameView{nullptr}));
}

TEST_F(Display, RefusesBadFrameBuffers) {
    uint32_t hostPixels[16];
    struct Case {
        void* top;
        int width, format, sync, result;
    } cases[] = {
        {vram(0), 512, 3, 2, kErrorDisplayInvalidMode},
        {vram(0), 512, 4, 0, kErrorDisplayInvalidFormat},
        {vram(0), 500, 3, 0, kErrorDisplayInvalidSize},
        {vram(0), 256, 3, 0, kErrorDisplayInvalidSize},
        {hostPixels, 512, 3, 0, kErrorDisplayInvalidPointer},
        {vram(0x1FF000), 512, 3, 0, kErrorDisplayInvalidPointer},  // runs past VRAM's end
        {vram(0x100000), 512, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sceDisplaySetFrameBuf(c.top, c.width, c.format, c.sync), c.result) << c.width;
    EXPECT_EQ(sceDisplaySetMode(1, 480, 272), kErrorDisplayInvalidMode);
    EXPECT_EQ(sceDisplaySetMode(0, 320, 240), kErrorDisplayInvalidSize);
}

TEST_F(Display, StopsAfterTheFrameLimit) {
    host::HostOptions o;
    o.frames = 5;
    host::setOptions(o);
    host::startGuestThread("loop", [] {
        for (;;)
            sceDisplayWaitVblankStartCB();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::Requested);
    EXPECT_EQ(host::presentedFrames(), 5u);
}

int g_exitCalls;
int onExit(int, int, void*) {
    ++g_exitCalls;
    sceKernelExitGame();
    return 0;
}

TEST_F(Display, ClosingTheWindowNotifiesTheExitCallback) {
    g_exitCalls = 0;
    host::startGuestThread("callbacks", [] {
        sceKernelRegisterExitCallback(sceKernelCreateCallback("exit", onExit, nullptr));
        return sceKernelSleepThreadCB();
    });
    host::startGuestThread("main", [] {
        for (;;) {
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

}  // namespace
