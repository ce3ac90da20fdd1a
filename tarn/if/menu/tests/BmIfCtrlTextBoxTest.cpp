/*
 * Checks how the text box cuts a string into lines and which of them it hands to its text part,
 * and how IfCounter counts. The boxes get their parts from a factory that makes font text parts,
 * so the visible text can be read back. The area is set before the text because its width decides
 * the breaks, and the scroll line comes last. The counter test needs no box and watches the sound
 * play count instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/menu/BmIfCtrlTextBox.h"
#include "tarn/if/tests/IfTestSupport.h"

using namespace iftest;

namespace {

struct TextFactory : IfPartsFactory {
    IfParts* CreateText(const IfPartsDesc& d) override {
        return new IfPartsFontText(d.id, d.owner, d.sprite, d.texture);
    }
};

class BmIfCtrlTextBoxTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        if (HasFatalFailure())
            return;
        product_ = new RecordingProduct(top_, nullptr, 8, false);
    }
    // What the text part shows ("" when empty).
    static std::string shown(const BmIfCtrlTextBox& box) {
        const char* t = box.GetTextPart() ? box.GetTextPart()->GetText() : nullptr;
        return t ? t : "";
    }
    RecordingProduct* product_ = nullptr;
    TextFactory factory_;
};

TEST_F(BmIfCtrlTextBoxTest, LinesBreakAtFeedsAndPastTheWidth) {
    BmIfCtrlTextBox box(1, product_, nullptr, nullptr);
    ASSERT_EQ(box.CreateParts(&factory_), 1);
    box.SetTextArea(4, 3);
    const struct {
        const char* text;
        int32_t lines;
        std::vector<int32_t> starts;
    } cases[] = {
        {"\n\n\n", 4, {0, 1, 2, 3}},
        {"", 1, {0}},
        // width 4: a line broken by width holds six bytes
        {"abcdefghijk", 2, {0, 6}},
        {"abcdefghijkl", 3, {0, 6, 12}},
        {"ab\ncdefghij", 3, {0, 3, 9}},
    };
    // In the last case the feed at byte 2 starts a line at 3, and six bytes later the width starts
    // one at 9. Twelve bytes without a feed fill two lines exactly and still open an empty third
    // at 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box.SetText(c.text);
        EXPECT_EQ(box.GetLineCount(), c.lines);
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(box.GetLineStart(int32_t(i)), c.starts[i]);
        EXPECT_EQ(box.GetScrollBar()->GetTotal(), c.lines);
    }
    // Null has no lines at all, whereas the empty string above has one.
    box.SetText(nullptr);
    EXPECT_EQ(box.GetLineCount(), 0);
}

TEST_F(BmIfCtrlTextBoxTest, SixtyFeedsStopAtFiftyLines) {
    BmIfCtrlTextBox box(1, product_, nullptr, nullptr);
    ASSERT_EQ(box.CreateParts(&factory_), 1);
    box.SetTextArea(40, 4);
    const std::string text(60, '\n');
    box.SetText(text.c_str());
    EXPECT_EQ(box.GetLineCount(), 50);
    EXPECT_EQ(box.GetLineStart(49), 49);
    EXPECT_EQ(box.GetLineStart(50), -1);
    // Scrolled to the last recorded lines the end line lies past the table: nothing is shown.
    box.GetScrollBar()->SetTotal(50);
    box.SetScrollLine(47);
    EXPECT_EQ(shown(box), "");
}

TEST_F(BmIfCtrlTextBoxTest, VisibleLinesGoToTheTextPart) {
    BmIfCtrlTextBox box(1, product_, nullptr, nullptr);
    ASSERT_EQ(box.CreateParts(&factory_), 1);
    const struct {
        const char* what;
        const char* text;
        int32_t visible;
        int32_t top;
        const char* shown;
    } cases[] = {
        {"two of three lines", "one\ntwo\nsix", 2, 0, "one\ntwo"},
        {"scrolled", "one\ntwo\nsix", 2, 1, "two\nsix"},
        {"one visible line shows nothing", "one\ntwo\nsix", 1, 0, ""},
        {"trailing lead byte dropped", "AB\x82", 2, 0, "AB"},
        {"whole double-byte character kept", "A\x82\xa0", 2, 0, "A\x82\xa0"},
        {"last line up to the end", "\nab", 2, 0, "\nab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box.SetTextArea(40, c.visible);
        box.SetText(c.text);
        box.SetScrollLine(c.top);
        EXPECT_EQ(shown(box), c.shown);
    }
}

TEST_F(BmIfCtrlTextBoxTest, TickerCountsToItsLimitWithATickEachFrame) {
    IfCounter ticker;
    ticker.SetTarget(3);
    // A zero interval makes each running Step count once: three Steps reach the target of 3, and
    // the third still plays its tick as it ends the run.
    ticker.SetInterval(0.0f);
    // The count may hold plays from earlier tests, so it is cleared before the ticks are compared
    // with the frame number.
    IfResetSeCount();
    ticker.Step();  // not running: nothing
    EXPECT_EQ(IfSePlayCount(), 0);
    ticker.Start();
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(ticker.IsFinished());
        ticker.Step();
        EXPECT_EQ(IfSePlayCount(), frame);
        EXPECT_EQ(IfLastSe(), 700001);
    }
    EXPECT_TRUE(ticker.IsFinished());
    EXPECT_FALSE(ticker.IsRunning());
    EXPECT_EQ(ticker.GetCount(), 3);
    ticker.Step();
    EXPECT_EQ(IfSePlayCount(), 3);
}

}  // namespace
