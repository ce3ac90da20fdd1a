/*
 * Drives the system text window through its whole life: opening, turning pages, replacing the text
 * and closing. The window is opened by the interface request, found again as the owner of the
 * manager's child 4, and then fed messages directly, so a test needs no real page time. Results
 * are read from the window's state bits, its parts, and the manager, which hears the replies and
 * counts the products holding the focus. The model set has to be loaded before a window is made,
 * or only its root is built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/script/talk/IfFramePart.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/text/TextPager.h"
#include "tarn/script/text/TextSystemWindow.h"
#include "tarn/script/text/tests/TextWindowTestSupport.h"
#include "tarn/yq/YqFile.h"

namespace fs = std::filesystem;

namespace {

// A manager in the first slot with the window resource (slot 0) loaded from a host folder.
class TextSystemWindowTest : public texttest::WindowTest {
  protected:
    void SetUp() override {
        texttest::WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(loadModelSet());
        manager_ = new iftest::TestManager(top_, 0);
    }
    // Opens the window through the interface request.
    TextSystemWindow* show(const char* text, uint32_t flags, int16_t x, int16_t y, int16_t columns,
                           int16_t lines, float time = 0.0f) {
        IfShowMessageWindow(text, flags, 0, x, y, 0, columns, lines, time);
        IfParts* root = manager_->FindChildById(4);
        return root ? dynamic_cast<TextSystemWindow*>(root->GetOwner()) : nullptr;
    }
    // Goes straight to OnMessage and past the manager. Slot 48 carries the text for message 116
    // and is null for the others.
    static void send(TextSystemWindow* w, int32_t id, const char* text = nullptr) {
        IfMessage m(id);
        m.At(48).p = text;
        w->OnMessage(w->GetRoot(), &m);
    }
    iftest::TestManager* manager_ = nullptr;
};

// The text makes three pages, "X", "Y#Z" and "". The empty one after the last mark counts too, so
// it takes two page turns and then a third timer message to close.
TEST_F(TextSystemWindowTest, PagesAtMarksAndClosesAfterTheLastPage) {
    TextSystemWindow* w = show("X#Y##Z#", 0x1, 0, 0, 0, 0, 3.0f);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->GetRoot()->GetName(), "text_system");
    ASSERT_NE(w->GetTextPart(), nullptr);
    ASSERT_NE(w->GetFrame(), nullptr);
    ASSERT_NE(w->GetMarker(), nullptr);
    // Option 0x1 gives the centred bit, and the page time of 3 gives the timed bit.
    EXPECT_EQ(w->GetState(), TextSystemWindow::kOpen | TextSystemWindow::kCentred |
                                 TextSystemWindow::kTimed | TextSystemWindow::kShown);
    EXPECT_EQ(manager_->GetLastValue(), 2);                     // opened without a reply target
    EXPECT_EQ(manager_->GetExclusiveProducts().GetCount(), 1);  // took the focus
    EXPECT_TRUE(w->GetRoot()->HasFlag(kIfTimer));
    EXPECT_FALSE(w->GetMarker()->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(w->GetTextPart()->GetFontSize(), 14.0f);
    std::vector<std::string> pages{w->GetTextPart()->GetText()};
    for (int i = 0; i < 2; ++i) {
        send(w, 3);  // the page time ran out
        pages.push_back(w->GetTextPart()->GetText() ? w->GetTextPart()->GetText() : "(null)");
        EXPECT_EQ(w->GetState() & TextSystemWindow::kOpen, TextSystemWindow::kOpen);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"X", "Y#Z", ""}));
    send(w, 3);  // after the last page: close
    EXPECT_EQ(w->GetState() & TextSystemWindow::kOpen, 0u);
    EXPECT_TRUE(w->GetMarker()->HasFlag(kIfNoDraw));
    EXPECT_EQ(manager_->GetExclusiveProducts().GetCount(), 0);  // focus given back
    EXPECT_EQ(w->GetRoot()->GetState(), 2);                     // closing
}

TEST_F(TextSystemWindowTest, SizesAndPlacesTheFrameByItsOptions) {
    struct Case {
        uint32_t flags;
        int16_t x, y, columns, lines;
        float textW, textH, frameW, frameH, frameX, frameY;
    };
    const std::vector<Case> cases = {
        {0x1, 0, 0, 10, 2, 140, 29, 176, 65, 152, 103.5f},    // centred
        {0x4, 0, 0, 10, 2, 280, 44, 316, 80, 164, 176},       // bottom right: fixed size
        {0x8, 240, 200, 10, 7, 140, 104, 176, 140, 152, 96},  // next to a point
        {0x0, 0, 0, 3, 1, 42, 14, 78, 50, 0, 0},              // none: at the origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        // No page time is passed, which is why the timer message further down has no effect.
        TextSystemWindow* w = show("one page", c.flags | 0x20, c.x, c.y, c.columns, c.lines);
        ASSERT_NE(w, nullptr);
        IfFramePart* frame = w->GetFrame();
        IfPartsWindowText* text = w->GetTextPart();
        EXPECT_FLOAT_EQ(frame->GetFrameWidth(), c.frameW);
        EXPECT_FLOAT_EQ(frame->GetFrameHeight(), c.frameH);
        EXPECT_FLOAT_EQ(frame->GetPosition().x, c.frameX);
        EXPECT_FLOAT_EQ(frame->GetPosition().y, c.frameY);
        EXPECT_FLOAT_EQ(text->GetWidth(), c.textW);
        EXPECT_FLOAT_EQ(text->GetHeight(), c.textH);
        EXPECT_FLOAT_EQ(text->GetPosition().x, c.frameX + (c.frameW - c.textW) / 2);
        EXPECT_FLOAT_EQ(text->GetPosition().y, c.frameY + (c.frameH - c.textH) / 2);
        // The marker sits 16 in from the frame's bottom right corner: 152 + 176 - 16 = 312 in the
        // first case.
        EXPECT_FLOAT_EQ(w->GetMarker()->GetPosition().x, c.frameX + c.frameW - 16);
        EXPECT_FLOAT_EQ(w->GetMarker()->GetPosition().y, c.frameY + c.frameH - 16);
        EXPECT_EQ(manager_->GetExclusiveProducts().GetCount(), 0);  // quiet: no focus
        // One page: the first page-on closes. The manager reaps the closed product.
        send(w, 3);  // not timed: ignored
        EXPECT_NE(w->GetState() & TextSystemWindow::kOpen, 0u);
        send(w, 116, nullptr);  // no text: close
        EXPECT_EQ(w->GetState() & TextSystemWindow::kOpen, 0u);
        // Bounded, so a window that never goes away fails the test and does not hang it.
        for (int i = 0; i < 40 && manager_->FindChildById(4); ++i)
            step();
        // The next case opens under the same id, so a window left over would take the new text in
        // place of a fresh one being made.
        ASSERT_EQ(manager_->FindChildById(4), nullptr);
    }
}

TEST_F(TextSystemWindowTest, ASecondOpenReplacesTheTextAndTellsTheOldTarget) {
    TextSystemWindow* w = show("first#second", 0x1, 0, 0, 0, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(manager_->GetExclusiveProducts().GetCount(), 1);
    IfMessage again(115);
    again.At(48).p = "again";
    again.At(60).i = 0x1;
    IfParts target(9, nullptr, kIfKindSprite);
    again.value.p = &target;
    // Sent to the open window itself, so it has to handle an open while one is already running.
    w->OnMessage(nullptr, &again);
    EXPECT_EQ(w->GetReplyTarget(), &target);
    // The first open named no target, so its replies land in the manager. The 3 has to go out
    // before the new target is stored, or the manager would still hold 2.
    EXPECT_EQ(manager_->GetLastValue(), 3);                     // the old target heard 3
    EXPECT_EQ(manager_->GetExclusiveProducts().GetCount(), 1);  // gave and took the focus
    EXPECT_STREQ(w->GetTextPart()->GetText(), "again");
    EXPECT_EQ(w->GetPager()->PageCount(), 1);
    // New text by message 116 shows its first page.
    send(w, 116, "p1#p2");
    EXPECT_STREQ(w->GetTextPart()->GetText(), "p1");
    EXPECT_TRUE(w->GetPager()->HasNextPage());
}

TEST_F(TextSystemWindowTest, WithoutTheWindowResourceOnlyTheRootIsBuilt) {
    // Undoes the load from SetUp. It has to come before the maker runs, since the parts are built
    // or left out when the window is made.
    server_->ReleaseResources(0, 1);
    auto* w = static_cast<TextSystemWindow*>(IfGetProductMaker(4)(manager_, 4, nullptr));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetFrame(), nullptr);
    EXPECT_EQ(w->GetTextPart(), nullptr);
    EXPECT_EQ(w->GetMarker(), nullptr);
    IfMessage open(115);
    open.At(48).p = "text";
    EXPECT_EQ(w->OnMessage(nullptr, &open), 1);  // nothing to show, nothing broken
    EXPECT_EQ(w->GetState() & TextSystemWindow::kShown, 0u);
}

}  // namespace
