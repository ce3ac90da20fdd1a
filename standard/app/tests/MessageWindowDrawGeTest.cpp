// The message window in a talk style, its page typed out under its name plate, drawn from the
// sample common pack through the GE.
#include <gtest/gtest.h>

#include <vector>

#include "standard/app/tests/GeFrameHarness.h"
#include "standard/ui/MessageWindow.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

class MessageWindowDrawGe : public ResidentScreenTest, protected GeFrameHarness {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        HeapScope scope(heap_);
        StartGe();
        CollectSceneLinks();
        table_ = stdfix::messageTable({{10, stdfix::u16("Welcome"), {}, {}}});
        messages_ = MessageTable(table_.data(), static_cast<uint32_t>(table_.size()));
        window_ = new MessageWindow(nullptr, 1, heap_);
        window_->Create();
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            window_->Destroy();
            delete window_;
            StopGe();
        }
        ResidentScreenTest::TearDown();
    }
    // One frame of the window: its update, then its scene objects sorted and drawn.
    std::vector<uint8_t> Render() {
        Frame(*window_);
        BeginFrame();
        window_->Draw(6);
        DrawLinked();
        return EndFrame();
    }
    // Pixels in the box whose colour leans clearly to blue (the text) or to red (the name).
    enum Lean { kBlue, kRed };
    static int Count(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, Lean lean) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = Pixel(rgba, x, y);
                const int r = int(c >> 16 & 0xFF);
                const int b = int(c & 0xFF);
                n += (lean == kBlue ? b - r : r - b) > 40 ? 1 : 0;
            }
        }
        return n;
    }
    stdfix::Bytes table_;
    MessageTable messages_;
    MessageWindow* window_ = nullptr;
};

}  // namespace

TEST_F(MessageWindowDrawGe, TalkStyleShowsFrameTextAndNamePlateAtTheirParts) {
    Start(*window_);
    window_->SetStyle(2, 1);
    window_->OpenStyle();
    window_->SetNameText(u"Coach");
    window_->SetMessage({&messages_, 10}, 0, 1);
    // The first frame types two glyphs ("We"); the rest of the line is still empty.
    const std::vector<uint8_t> typing = Render();
    Write(typing, "message-window-typing.png");
    EXPECT_EQ(window_->GetTypedCount(), 2);
    EXPECT_GT(Count(typing, 32, 208, 48, 224, kBlue), 5);
    EXPECT_EQ(Count(typing, 52, 208, 100, 224, kBlue), 0);
    for (int n = 0; n < 12 && window_->IsTextComplete() == 0; ++n) {
        Frame(*window_);
    }
    ASSERT_EQ(window_->IsTextComplete(), 1);
    const std::vector<uint8_t> shot = Render();
    Write(shot, "message-window-style2.png");
    // The window (448 x 64, white) sits on frame part 4 at (16, 196); the text starts at its
    // text part (16, 12) inside it, the name plate at (8, -14), above the window.
    EXPECT_EQ(Pixel(shot, 400, 250), 0xFFFFFFu);
    EXPECT_EQ(Pixel(shot, 8, 250), 0x101010u);
    // The text is blue, the name plate orange (the colours of their parts).
    EXPECT_GT(Count(shot, 32, 208, 100, 224, kBlue), 20);
    EXPECT_EQ(Count(shot, 100, 208, 480, 272, kBlue), 0);  // nothing past the short text
    EXPECT_EQ(Count(shot, 0, 0, 32, 272, kBlue), 0);
    EXPECT_GT(Count(shot, 24, 182, 72, 196, kRed), 20);
    EXPECT_EQ(Count(shot, 0, 0, 480, 180, kRed), 0);
    EXPECT_EQ(Count(shot, 0, 196, 480, 272, kRed), 0);
}
