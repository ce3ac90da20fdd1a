/*
 * Runs the frame manager against a fake GE device that logs most of its calls as strings and keeps
 * the vertical blank count as a plain number, so call order and pacing can be compared exactly.
 * The tests that need a device run their body as a guest thread under the host scheduler. There
 * Init comes first, then each frame goes BeginFrame, EndUpdate, BeginDraw, EndDraw, Present, and
 * Term closes the run. The viewport test calls a static function and needs neither device nor
 * thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/tests/TestSupport.h"

namespace {

// Records the calls of the frame manager; the GE finishes every list the moment it is sent.
class RecordingDevice : public GeFrameDevice {
  public:
    std::vector<std::string> calls;
    uint32_t vcount = 0;
    uint64_t now = 0;
    // Mode of the last StartList. FinishList reads it to decide whether the finish callback fires
    // there or waits for SendList.
    bool immediate = false;
    FinishCallback cb = nullptr;
    void* cbArg = nullptr;
    // Two different offsets, so that a swap shows up in the logged draw buffer calls.
    uint32_t drawBuffer = 0, displayBuffer = 0x88000;

    void Init() override { calls.push_back("init"); }
    void StartList(bool imm, void*, uint32_t) override {
        immediate = imm;
        calls.push_back(imm ? "start immediate" : "start send");
    }
    // An immediate list counts as run once it is finished, so its callback fires here. A send list
    // must not report yet, because the GE has not been given it; SendList does that.
    uint32_t FinishList(int signal) override {
        calls.push_back("finish " + std::to_string(signal));
        if (immediate && cb != nullptr) {
            cb(signal, cbArg);
        }
        return 64;
    }
    void SendList(void*) override {
        // The callback runs inside the call, with signal 1, so a wait for the GE that follows
        // finds the list already done.
        calls.push_back("send");
        if (cb != nullptr) {
            cb(1, cbArg);
        }
    }
    void SyncList() override {}
    void SyncDraw() override { calls.push_back("sync"); }
    void SetFinishCallback(FinishCallback c, void* a) override {
        cb = c;
        cbArg = a;
    }
    void DrawBuffer(int, uint32_t offset, int) override {
        calls.push_back("draw buffer " + std::to_string(offset));
    }
    void DispBuffer(int, int, uint32_t, int) override {}
    void DepthBuffer(uint32_t, int) override {}
    void ApplyState(const GeRenderState& s) override {
        calls.push_back("state " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    void Clear(uint32_t, uint32_t, uint32_t, bool c, bool d, bool s, bool) override {
        calls.push_back(std::string("clear") + (c ? " c" : "") + (d ? " d" : "") + (s ? " s" : ""));
    }
    void StencilTarget(int, int, int) override { calls.push_back("stencil"); }
    void CopyImage(int, uint32_t, int, uint32_t, int, int, int) override {
        calls.push_back("copy");
    }
    void DisplayOn() override {}
    uint32_t SwapBuffers() override {
        std::swap(drawBuffer, displayBuffer);
        calls.push_back("swap");
        return drawBuffer;
    }
    // The count moves here and where a test adds to it, never by real time, so its value after
    // Present tells exactly how many blanks were waited for.
    void WaitVblankStartCB() override { ++vcount; }
    uint32_t VblankCount() override { return vcount; }
    uint64_t NowUs() override { return now; }
};

// Runs the body to its end before returning, so locals of the test may be used after it. The stop
// reason is checked because a body stuck in a wait would otherwise pass without reaching its
// expectations.
template <class F>
void RunGuest(F body) {
    host::resetKernel();
    host::startGuestThread("main", [body] {
        body();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

struct Frame {
    GeFrameManager& ge;
    void Run(RecordingDevice& dev, uint32_t extraVblanks = 0) {
        ge.BeginFrame();
        // Added between BeginFrame and EndUpdate, so the lost blanks fall inside the update part
        // of the frame.
        dev.vcount += extraVblanks;  // a slow update
        ge.EndUpdate();
        ge.BeginDraw();
        ge.EndDraw();
        ge.Present();
    }
};

TEST(GeFrameManager, FirstFrameOnlyClearsAndPresentsAtTheFirstVblank) {
    FrameManagers managers;
    RunGuest([] {
        RecordingDevice dev;
        std::vector<uint8_t> lists(GeFrameManager::ListMemorySize());
        GeFrameManager ge;
        ge.Init(&dev, lists.data());
        // Drops what Init logged, leaving the calls of BeginFrame alone in the comparison.
        dev.calls.clear();
        ge.BeginFrame();
        // No earlier frame has built a list to send yet, so an immediate list holding just the
        // clear takes its place.
        EXPECT_EQ(dev.calls,
                  (std::vector<std::string>{"start immediate", "clear c d s", "finish 1"}));
        ge.EndUpdate();
        ge.BeginDraw();
        ge.EndDraw();
        ge.Present();
        EXPECT_EQ(dev.vcount, 1u);
        // The target is the blank of this Present plus two: 1 + 2 = 3, which is where the second
        // frame lands below.
        EXPECT_EQ(ge.GetPacingTarget(), 3u);
        // The second frame sends the first frame's list, drawn into the buffer shown next.
        dev.calls.clear();
        ge.BeginFrame();
        EXPECT_EQ(dev.calls, (std::vector<std::string>{"send"}));
        ge.EndUpdate();
        ge.BeginDraw();
        // The log was cleared before BeginFrame, so entry 0 is the "send" and entry 2 falls in
        // EndUpdate or BeginDraw.
        EXPECT_EQ(dev.calls[2], "draw buffer 0");
        ge.EndDraw();
        ge.Present();
        EXPECT_EQ(dev.vcount, 3u);
        ge.Term();
    });
}

TEST(GeFrameManager, PacesToTwoVblanksAndCatchesUpAfterASlowFrame) {
    FrameManagers managers;
    RunGuest([] {
        RecordingDevice dev;
        std::vector<uint8_t> lists(GeFrameManager::ListMemorySize());
        GeFrameManager ge;
        ge.Init(&dev, lists.data());
        Frame f{ge};
        std::vector<uint32_t> presented;
        for (int i = 0; i < 4; ++i) {
            f.Run(dev);
            presented.push_back(dev.vcount);
        }
        // The first frame waits for one blank, the later ones for two each.
        EXPECT_EQ(presented, (std::vector<uint32_t>{1, 3, 5, 7}));
        // An update that ran past its two vertical blanks waits only for the next one.
        f.Run(dev, 5);
        // The count was 7 and the target 9. The update adds 5, giving 12, which is past the
        // target, so Present waits once and ends at 13. The new target counts from there, 13 + 2 =
        // 15, so the delay is not made up by shorter frames.
        EXPECT_EQ(dev.vcount, 13u);
        EXPECT_EQ(ge.GetPacingTarget(), 15u);
        f.Run(dev);
        EXPECT_EQ(dev.vcount, 15u);
        EXPECT_EQ(ge.FramesPresented(), 6u);
        // Between frames the GE is idle: waiting for it and saving the screen return at once.
        ge.WaitDrawIdle();
        ge.SaveScreen();
        f.Run(dev);
        // 15 + 2 = 17: the two idle calls before this frame used up no blank.
        EXPECT_EQ(dev.vcount, 17u);
        ge.Term();
    });
}

TEST(GeFrameManager, SkipClearLastsOneFrameAndTheWorkAreaLendsOnce) {
    FrameManagers managers;
    RunGuest([] {
        RecordingDevice dev;
        std::vector<uint8_t> lists(GeFrameManager::ListMemorySize());
        GeFrameManager ge;
        ge.Init(&dev, lists.data());
        Frame f{ge};
        // Gets the special first frame, with its immediate clear, out of the way before clears are
        // counted.
        f.Run(dev);
        // Counts full clears of colour, depth and stencil; a partial clear logs another string and
        // is not counted.
        auto clears = [&dev] {
            int n = 0;
            for (const auto& c : dev.calls) {
                n += c == "clear c d s";
            }
            return n;
        };
        ge.SetSkipClear();
        dev.calls.clear();
        f.Run(dev);
        EXPECT_EQ(clears(), 0);
        dev.calls.clear();
        f.Run(dev);
        EXPECT_EQ(clears(), 1);

        uint32_t c = 0, d = 0;
        int stride = 0;
        ASSERT_TRUE(ge.BorrowWorkArea(90, 112, 0x8003, &c, &d, &stride));
        EXPECT_EQ(c % 0x4000, 0u);
        // The stride is rounded up from the width: 90 gives 128 here, and 240 gives 256 for the
        // capture area below.
        EXPECT_EQ(stride, 128);
        uint32_t c2, d2;
        // Refused while the first loan is out. The outputs c2 and d2 have no value yet at this
        // point and must not be read after a refusal.
        EXPECT_FALSE(ge.BorrowWorkArea(90, 112, 0x8003, &c2, &d2, &stride));
        ge.ReturnWorkArea(c, d);
        EXPECT_TRUE(ge.BorrowWorkArea(90, 112, 3, &c2, &d2, &stride));
        ge.ReturnWorkArea(c2, d2);
        EXPECT_FALSE(ge.BorrowWorkArea(512, 512, 3, &c2, &d2, &stride));  // too big
        EXPECT_FALSE(ge.BorrowWorkArea(16, 16, 9, &c2, &d2, &stride));    // unknown format
        // A capture area is the work area of a 16-bit frame: lent once until freed.
        int32_t line = 0;
        ASSERT_TRUE(GeCaptureAlloc(&ge, 240, 136, 32769, &c, &d, &line));
        EXPECT_EQ(line, 256);
        // The second offset lies one image after the first: 256 pixels a line, 136 lines, 2 bytes
        // a pixel, 69632 bytes.
        EXPECT_EQ(d - c, 256u * 136u * 2u);
        EXPECT_FALSE(GeCaptureAlloc(&ge, 240, 136, 32769, &c2, &d2, &line));
        GeCaptureFree(&ge, c, d);
        EXPECT_TRUE(GeCaptureAlloc(&ge, 210, 100, 32769, &c2, &d2, &line));
        GeCaptureFree(&ge, c2, d2);
        EXPECT_FALSE(GeCaptureAlloc(nullptr, 240, 136, 32769, &c2, &d2, &line));
        ge.Term();
    });
}

TEST(GeFrameManager, SubRectangleScissorsAroundItsCentreClampedAtZero) {
    // The inputs are a centre and a size. For the first case the start is 240 - 100 / 2 = 190 and
    // 136 - 50 / 2 = 111, and the offsets are 2048 - 240 = 1808 and 2048 - 136 = 1912. The end is
    // the start before clamping plus the size: in the second case -30 + 100 = 70, while the start
    // itself becomes 0. In the third, 481 / 2 drops its half, so the start is 0 and the end 481.
    const struct {
        int x, y, w, h;
        int sx, sy, ex, ey, ox, oy;
    } cases[] = {
        {240, 136, 100, 50, 190, 111, 290, 161, 1808, 1912},
        {20, 10, 100, 50, 0, 0, 70, 35, 2028, 2038},  // reaches past the top left
        {240, 136, 481, 272, 0, 0, 481, 272, 1808, 1912},
    };
    for (const auto& c : cases) {
        GeRenderState st;
        GeFrameManager::ViewportForRect(&st, c.x, c.y, c.w, c.h);
        EXPECT_EQ((std::vector<int>{st.scissorX, st.scissorY, st.scissorEndX, st.scissorEndY}),
                  (std::vector<int>{c.sx, c.sy, c.ex, c.ey}))
            << c.x << "," << c.y;
        EXPECT_EQ(st.offsetX, c.ox);
        EXPECT_EQ(st.offsetY, c.oy);
        // The viewport centre stays put for every rectangle; the offset carries the move.
        EXPECT_EQ(st.viewportCentreX, 2048);
        EXPECT_EQ(st.width, c.w);
        EXPECT_EQ(st.height, c.h);
    }
}

}  // namespace
