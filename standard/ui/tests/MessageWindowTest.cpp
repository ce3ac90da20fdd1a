/*
 * Drives one message window frame by frame and checks its styles, its opening and closing, typing,
 * paging and the timed message that interrupts another. The fixture builds a small message table
 * and a window, and Open picks a style, opens it and sets the text. Frame then advances the
 * window, with true as its second argument for enter held down, and TypePage counts frames until
 * the text is complete. Timed styles complete after a number of frames whatever enter does, while
 * the talk style tested here waits for enter to turn the page or acknowledge the last one.
 */
#include "standard/ui/MessageWindow.h"

#include "standard/ui/DrawObjectQlvBase.h"

#include <vector>

#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

class MessageWindowTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        // Ids 10 to 12 run in sequence because a page's text is the first id plus the page number:
        // with first id 10, page 1 types id 11. The table reads from table_, a member, so the
        // bytes stay in place while the window uses them.
        table_ = stdfix::messageTable({{10, stdfix::u16("First page"), {}, {}},
                                       {11, stdfix::u16("Second page"), {}, {}},
                                       {12, stdfix::u16("Third page"), {}, {}},
                                       {40, stdfix::u16("Saved"), {}, {}}});
        messages_ = MessageTable(table_.data(), static_cast<uint32_t>(table_.size()));
        HeapScope scope(heap_);
        window_ = new MessageWindow(nullptr, 1, heap_);
        window_->Create();
        Start(*window_);
    }
    void TearDown() override {
        {
            // The inner block ends the heap scope before the base class takes its own set-up down.
            // Destroy comes before delete, mirroring new and Create in SetUp.
            HeapScope scope(heap_);
            window_->Destroy();
            delete window_;
        }
        ResidentScreenTest::TearDown();
    }
    // Open in a style with the message of id `first` over `pages` pages.
    void Open(int32_t style, int32_t first, int32_t page, int32_t pages) {
        // OpenStyle takes no style of its own, so SetStyle has to come first. `page` counts from 0
        // and `pages` is the total, so page 1 of 3 is the middle one.
        window_->SetStyle(style, 1);
        window_->OpenStyle();
        window_->SetMessage({&messages_, first}, page, pages);
    }
    // Frames until the page is complete; the number of frames, -1 past `limit`.
    int32_t TypePage(int32_t limit = 100) {
        // The frame runs before the check, so the result is at least 1, even for a page that was
        // already complete.
        for (int32_t n = 1; n <= limit; ++n) {
            Frame(*window_);
            if (window_->IsTextComplete() != 0) {
                return n;
            }
        }
        return -1;
    }
    stdfix::Bytes table_;
    MessageTable messages_;
    MessageWindow* window_ = nullptr;
};

TEST_F(MessageWindowTest, StylesSetSpeedNamePlateAndColour) {
    struct Case {
        int32_t style, speed, namePlate, colourStyle, timed;
    };
    // Styles 0 and 1 are the timed ones, without a name plate; RestartPage returns 1 for them and
    // 0 for the others. Style 4 differs from 2 and 3 just in its text colour.
    const Case cases[] = {
        {0, 8, 0, 1, 1}, {1, 8, 0, 1, 1}, {2, 2, 1, 1, 0}, {3, 2, 1, 1, 0}, {4, 2, 1, 2, 0},
    };
    for (const Case& c : cases) {
        window_->SetStyle(c.style, 1);
        EXPECT_EQ(window_->GetStyle(), c.style);
        EXPECT_EQ(window_->GetTypingSpeed(), c.speed) << c.style;
        EXPECT_EQ(window_->HasNamePlate(), c.namePlate) << c.style;
        EXPECT_EQ(window_->GetTextColourStyle(), c.colourStyle) << c.style;
        EXPECT_EQ(window_->RestartPage(), c.timed) << c.style;
    }
    window_->SetStyle(5, 1);  // no such style
    // The refused call keeps the style set by the last round of the loop, which is 4.
    EXPECT_EQ(window_->GetStyle(), 4);
}

TEST_F(MessageWindowTest, NamePlateDrawsElevenByTwelveCells) {
    EXPECT_EQ(window_->GetNamePlate().GetCellWidth(), 11.0f);
    EXPECT_EQ(window_->GetNamePlate().GetCellHeight(), 12.0f);
    EXPECT_EQ(window_->GetNamePlate().GetCapacity(), 24);
}

TEST_F(MessageWindowTest, OpeningStyleRunsThroughTheStatuses) {
    EXPECT_EQ(window_->GetStatus(), 2);
    Open(2, 10, 0, 1);
    EXPECT_EQ(window_->GetStyleState(2), MessageWindow::kOpening);
    // Status 2 holds both before opening and while the style opens, so one frame is not enough to
    // leave it. After three more frames the style is open and the status is 3.
    Frame(*window_);
    EXPECT_EQ(window_->GetStatus(), 2);
    for (int i = 0; i < 3; ++i) {
        Frame(*window_);
    }
    EXPECT_EQ(window_->GetStyleState(2), MessageWindow::kOpen);
    EXPECT_EQ(window_->GetStatus(), 3);
    window_->Close();
    EXPECT_EQ(window_->GetStatus(), 5);
    for (int i = 0; i < 4; ++i) {
        Frame(*window_);
    }
    EXPECT_EQ(window_->GetStyleState(2), MessageWindow::kClosed);
    EXPECT_EQ(window_->GetStatus(), 6);
    window_->ResetDecision();  // opens again
    EXPECT_EQ(window_->GetStatus(), 2);
    EXPECT_EQ(window_->GetStyleState(2), MessageWindow::kOpening);
}

TEST_F(MessageWindowTest, TalkStyleTypesThenEnterPagesAndAcknowledges) {
    Open(2, 10, 0, 2);
    EXPECT_EQ(window_->IsTyping(), 1);
    // "First page" holds 10 glyphs (the space is one); two a frame.
    EXPECT_EQ(TypePage(), 5);
    EXPECT_EQ(window_->GetTypedCount(), 10);
    EXPECT_EQ(window_->IsAcknowledged(), 0);
    const DrawObjectQlvBase* arrow = window_->GetArrow();
    ASSERT_NE(arrow, nullptr);
    // SubmitCount is a running total, so an unchanged value after a frame means that the arrow was
    // not drawn in it.
    EXPECT_EQ(arrow->SubmitCount(), 1);  // drawn once the page is complete
    Frame(*window_, true);
    EXPECT_EQ(window_->GetPage(), 1);
    EXPECT_EQ(window_->IsTyping(), 1);
    EXPECT_EQ(arrow->SubmitCount(), 1);  // not while typing
    EXPECT_EQ(window_->IsAcknowledged(), 0);
    // Held enter types twice as fast: "Second page" (11 glyphs) in 3 frames.
    int32_t n = 0;
    // At four glyphs a frame the count goes 4, 8, 11, which takes three frames. The limit of 20
    // ends the loop if the text never completes.
    while (window_->IsTextComplete() == 0 && n < 20) {
        Frame(*window_, true);
        ++n;
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(window_->IsAcknowledged(), 0);
    // Enter still held from typing does not acknowledge the page in the frame that completes it.
    // The test lets go for one frame, and the next press counts.
    Frame(*window_);
    EXPECT_EQ(window_->IsAcknowledged(), 0);
    Frame(*window_, true);  // last page: acknowledged, no further page
    EXPECT_EQ(window_->IsAcknowledged(), 1);
    EXPECT_EQ(window_->GetPage(), 1);
    const int32_t shown = arrow->SubmitCount();
    Frame(*window_);
    EXPECT_EQ(arrow->SubmitCount(), shown);  // gone once acknowledged
}

TEST_F(MessageWindowTest, TimedStyleCompletesSixtyOneFramesAfterRestart) {
    Open(0, 10, 0, 1);
    for (int32_t n = 1; n <= 60; ++n) {
        // Enter is down on the even frames, which shows that presses do not shorten the wait.
        Frame(*window_, n % 2 == 0);
        ASSERT_EQ(window_->IsTextComplete(), 0) << n;
    }
    Frame(*window_);
    EXPECT_EQ(window_->IsTextComplete(), 1);
    Frame(*window_, true);  // enter neither pages nor acknowledges a timed style
    EXPECT_EQ(window_->IsAcknowledged(), 0);
}

TEST_F(MessageWindowTest, TimedMessageReturnsToTheInterruptedPageAndItsPageCount) {
    Open(3, 10, 1, 3);  // the second of three pages
    ASSERT_GT(TypePage(), 0);
    window_->ShowTimed({&messages_, 40}, 0, 1);
    EXPECT_EQ(window_->IsTimedStyleOne(), 1);
    EXPECT_EQ(window_->GetStyleState(3), MessageWindow::kClosing);
    EXPECT_EQ(window_->GetStyleState(1), MessageWindow::kOpening);
    window_->SetStyle(4, 0);  // only remembered while the timed message is up
    EXPECT_EQ(window_->GetStyle(), 1);
    EXPECT_EQ(window_->GetSavedStyle(), 4);
    // The timed message keeps style 1 and id 40 for 60 frames, and the 61st hands over. What
    // returns is message 10 at page 1 of 3, but in style 4, since SetStyle replaced the remembered
    // style 3 meanwhile.
    for (int32_t n = 1; n <= 60; ++n) {
        Frame(*window_);
        ASSERT_EQ(window_->GetStyle(), 1) << n;
        ASSERT_EQ(window_->GetMessage().messageId, 40) << n;
    }
    Frame(*window_);
    EXPECT_EQ(window_->GetStyle(), 4);
    EXPECT_EQ(window_->GetMessage().messageId, 10);
    EXPECT_EQ(window_->GetPage(), 1);
    EXPECT_EQ(window_->GetPageCount(), 3);
    EXPECT_EQ(window_->GetStyleState(4), MessageWindow::kOpening);
    EXPECT_EQ(window_->GetStyleState(1), MessageWindow::kClosing);
    // The third page still follows.
    ASSERT_GT(TypePage(), 0);
    Frame(*window_, true);
    EXPECT_EQ(window_->GetPage(), 2);
    EXPECT_EQ(window_->IsAcknowledged(), 0);
    ASSERT_GT(TypePage(), 0);
    Frame(*window_, true);
    EXPECT_EQ(window_->IsAcknowledged(), 1);
}

TEST_F(MessageWindowTest, MessageSetDuringTimedMessageComesBackAfterIt) {
    Open(2, 10, 0, 1);
    window_->ShowTimed({&messages_, 40}, 0, 1);
    EXPECT_EQ(window_->SetMessage({&messages_, 11}, 0, 2), 0);
    EXPECT_EQ(window_->GetMessage().messageId, 11);  // kept as the saved text
    // 61 frames use up the timed message, so the saved text is back when the loop ends.
    for (int32_t n = 0; n < 61; ++n) {
        Frame(*window_);
    }
    EXPECT_EQ(window_->GetStyle(), 2);
    EXPECT_EQ(window_->GetMessage().messageId, 11);
    // The count of 2 belongs to the message set during the interruption; the one opened first had
    // a single page.
    EXPECT_EQ(window_->GetPageCount(), 2);
}

TEST_F(MessageWindowTest, ArrowOffHidesTheArrowButPagingWorks) {
    window_->SetArrowOff(1);
    Open(2, 10, 0, 2);
    ASSERT_GT(TypePage(), 0);
    Frame(*window_);
    Frame(*window_, true);
    EXPECT_EQ(window_->GetPage(), 1);
    EXPECT_EQ(window_->GetArrow()->SubmitCount(), 0);
    // The style's own instance was drawn, so the arrow's zero comes from the switch and not from a
    // window that drew nothing.
    EXPECT_GT(window_->GetStyleInstance(2)->SubmitCount(), 0);
}

}  // namespace
