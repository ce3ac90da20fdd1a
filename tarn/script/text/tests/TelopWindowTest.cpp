#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/text/TelopWindow.h"
#include "tarn/script/text/TextPager.h"
#include "tarn/script/text/TextSystemWindow.h"
#include "tarn/script/text/tests/TextWindowTestSupport.h"

namespace {

class TelopWindowTest : public iftest::IfTest {
  protected:
    void SetUp() override {
        iftest::IfTest::SetUp();
        if (HasFatalFailure())
            return;
        TextWindowsLink();
        manager_ = new iftest::TestManager(top_, 0);
    }
    void TearDown() override {
        IfSetProductMaker(2, nullptr);
        IfSetProductMaker(4, nullptr);
        iftest::IfTest::TearDown();
    }
    TelopWindow* open(const char* text, uint32_t options, float time) {
        IfMessage m(14);
        m.arg = 2;
        manager_->OnMessage(nullptr, &m);
        IfParts* root = manager_->FindChildById(2);
        auto* w = root ? dynamic_cast<TelopWindow*>(root->GetOwner()) : nullptr;
        if (!w)
            return nullptr;
        IfMessage o(115);
        o.arg = 2;
        o.At(48).p = text;
        o.At(60).i = int32_t(options);
        o.At(56).f = time;
        manager_->OnMessage(nullptr, &o);
        return w;
    }
    static void send(TelopWindow* w, int32_t id, int32_t sub = 0) {
        IfMessage m(id);
        m.sub = sub;
        w->OnMessage(w->GetRoot(), &m);
    }
    static std::string page(TelopWindow* w) {
        const char* t = w->GetTextPart()->GetText();
        return t ? t : "(null)";
    }
    iftest::TestManager* manager_ = nullptr;
};

TEST_F(TelopWindowTest, DarkPanelAndCentredTextThatShowsOnceOpened) {
    TelopWindow* w = open("first#second", 0x1, 0.0f);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetPanel(), nullptr);
    EXPECT_FLOAT_EQ(w->GetPanel()->GetWidth(), 480.0f);
    EXPECT_FLOAT_EQ(w->GetPanel()->GetHeight(), 272.0f);
    EXPECT_EQ(w->GetPanel()->GetColour(), 0xC0000000u);
    EXPECT_EQ(w->GetState(), TelopWindow::kWait | TelopWindow::kShown);
    EXPECT_EQ(manager_->GetLastValue(), 2);                     // opened without a reply target
    EXPECT_EQ(manager_->GetExclusiveProducts().GetCount(), 1);  // took the focus when made
    IfPartsWindowText* text = w->GetTextPart();
    EXPECT_FLOAT_EQ(text->GetFontSize(), 14.0f);
    EXPECT_EQ(page(w), "first");
    EXPECT_FLOAT_EQ(text->GetPosition().x, (480.0f - text->GetTextWidth()) / 2);
    EXPECT_FLOAT_EQ(text->GetPosition().y, (272.0f - text->GetTextHeight()) / 2);
    EXPECT_TRUE(w->GetRoot()->HasFlag(kIfTimer));
    EXPECT_FLOAT_EQ(w->GetRoot()->GetTimer(), 5.0f);
    EXPECT_TRUE(text->HasFlag(kIfNoDraw));
    send(w, 2, 1);  // the root opened
    EXPECT_FALSE(text->HasFlag(kIfNoDraw));
}

TEST_F(TelopWindowTest, TimerChecksCompleteThePageThenTurnIt) {
    // Untimed: the first check marks the page complete and waits; the next turns the page.
    TelopWindow* w = open("first#second", 0, 0.0f);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 3; ++i)  // the countdown of 5 runs out in the third frame
        frame();
    EXPECT_NE(w->GetState() & TelopWindow::kPageComplete, 0u);
    EXPECT_FALSE(w->GetRoot()->HasFlag(kIfTimer));
    EXPECT_EQ(page(w), "first");
    send(w, 3);
    EXPECT_EQ(page(w), "second");
    EXPECT_EQ(w->GetState() & TelopWindow::kPageComplete, 0u);
    EXPECT_FALSE(w->GetRoot()->HasFlag(kIfTimer));  // untimed: no new countdown
    send(w, 3);
    send(w, 3);  // after the last page: closed
    EXPECT_EQ(w->GetState() & TelopWindow::kShown, 0u);
    EXPECT_TRUE(w->GetTextPart()->HasFlag(kIfNoDraw));
    EXPECT_FALSE(w->GetRoot()->HasFlag(kIfActive));
    EXPECT_EQ(w->GetRoot()->GetState(), 2);  // the manager closes it
}

TEST_F(TelopWindowTest, TimedPagesTurnByThemselvesAndTheCloseTellsTheTarget) {
    TelopWindow* w = open("a#b", 0x10, 7.0f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetState(), TelopWindow::kTimed | TelopWindow::kShown);
    send(w, 3);  // all shown: complete, the page time runs
    EXPECT_FLOAT_EQ(w->GetRoot()->GetTimer(), 7.0f);
    send(w, 3);
    EXPECT_EQ(page(w), "b");
    EXPECT_FLOAT_EQ(w->GetRoot()->GetTimer(), 5.0f);  // timed: the check runs again
    // Frames run the countdowns: the last page closes the telop.
    for (int i = 0; i < 40 && (w->GetState() & TelopWindow::kShown); ++i)
        frame();
    EXPECT_EQ(w->GetState() & TelopWindow::kShown, 0u);
    manager_->SetLastValue(0);
    send(w, 2, 2);  // closed: the reply target hears 1
    EXPECT_EQ(manager_->GetLastValue(), 1);
}

TEST_F(TelopWindowTest, ThePageButtonsTurnAShownPageAtOnce) {
    TelopWindow* w = open("first#second", 0, 0.0f);
    ASSERT_NE(w, nullptr);
    send(w, 2, 1);                   // opened
    std::vector<std::string> pages;  // "" once the manager has let the closed telop go
    // Cross in frame 2, held to frame 4; circle in frame 7.
    kdtest::runWithPad(
        "2-4 CROSS\n7 CIRCLE\n",
        [&](const std::function<void()>& padFrame) {
            for (int i = 0; i < 10; ++i) {
                padFrame();
                const bool alive = manager_->FindChildById(2) != nullptr;
                pages.push_back(!alive                                        ? ""
                                : (w->GetState() & TelopWindow::kShown) == 0u ? "closed"
                                                                              : page(w));
            }
        },
        [this] { frame(); });
    // The press completes the shown page and turns it with the next check; holding does
    // nothing more. Without the press the first page would wait for a turn (see above).
    // The circle on the last page closes it, and its manager lets it go in that frame.
    const std::vector<std::string> expected = {"first",  "second", "second", "second",
                                               "second", "second", ""};
    ASSERT_GE(pages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(pages[i], expected[i]) << "frame " << i + 1;
}

TEST_F(TelopWindowTest, AnEmptyTextClosesOnTheFirstPageOn) {
    TelopWindow* w = open(nullptr, 0, 0.0f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetPager()->PageCount(), 0);
    send(w, 3);
    send(w, 3);
    EXPECT_EQ(w->GetState() & TelopWindow::kShown, 0u);
}

}  // namespace
