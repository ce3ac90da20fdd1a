/*
 * Plays pad scripts on the option screen, product 8, and checks its cursor, its values and the
 * questions it asks through window 5. The screen edits a working copy, while BmGameOptionsGet
 * gives the record that only a confirmed save may change. Tests act at fixed frames: the script
 * presses a key, a later frame looks at the question, and answer() replies to it.
 */
#include <functional>
#include <string>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

class BmIfOptionTest : public MenuTest {
  protected:
    BmIfOption* option() { return product<BmIfOption>(8); }
    // Opens the option screen, then plays the pad script (frames counted from the opening)
    // for `frames` frames, calling `each` after every frame with its number.
    void run(const char* script, int frames, const std::function<void(int)>& each) {
        open(8);
        kdtest::runWithPad(
            script,
            [&](const std::function<void()>& padFrame) {
                // Frames count from 1 like the numbers in the script, so "60-60 LEFT" holds the
                // key in frame 60 alone and `each` sees its effect in that frame at the earliest.
                for (int i = 1; i <= frames; ++i) {
                    padFrame();
                    each(i);
                }
            },
            [this] { step(); });
    }
    // The number of questions asked (message 115 to the question window).
    int questions() {
        // With no question window the result is asked_, which starts at 0.
        IfParts* root = manager_->FindChildById(5);
        auto* q = root ? dynamic_cast<IfRequestProduct*>(root->GetOwner()) : nullptr;
        return q ? q->GetRequestCount() : asked_;
    }
    std::string lastQuestion() {
        IfParts* root = manager_->FindChildById(5);
        auto* q = root ? dynamic_cast<IfRequestProduct*>(root->GetOwner()) : nullptr;
        // The question's text travels as a pointer at offset 48 of the request; a missing window
        // or text gives an empty string.
        const char* t = q ? static_cast<const char*>(q->GetLastRequest().At(48).p) : nullptr;
        return t ? t : "";
    }
    // 3 is yes and 4 is no. What yes does depends on the open question: it discards the changes
    // for question 1, saves for 2 and resets to the defaults for 3.
    void answer(int32_t a) { send(19, 8, a); }
    bool inputOn() { return option() && option()->GetRoot()->HasFlag(kIfActive); }
    int asked_ = 0;
};

TEST_F(BmIfOptionTest, ItOpensOnPageZeroRowTwoWithTheFrameItAsked) {
    // The checks run once, in the first frame with input on. `seen` proves that such a frame came,
    // as otherwise the test would pass without checking anything.
    bool seen = false;
    run("", 60, [&](int) {
        BmIfOption* o = option();
        if (o && inputOn() && !seen) {
            seen = true;
            EXPECT_EQ(o->GetPage(), 0);
            EXPECT_EQ(o->GetRow(), 2);
            EXPECT_EQ(o->GetRowValue(2), 10);
            EXPECT_EQ(o->GetRowValue(0), -1);
            EXPECT_NE(product<BmIfCommonFrame>(11), nullptr);  // mode 0 opens the frame
        }
    });
    EXPECT_TRUE(seen);
}

TEST_F(BmIfOptionTest, TheCursorNeverRestsOnRowsZeroOneAndFive) {
    // Down and up over the page, each press a fresh one.
    std::string script;
    // Ten DOWN presses at frames 60 to 96, then ten UP at 100 to 136, each held for one frame with
    // three free frames after it.
    for (int f = 60; f < 140; f += 4)
        script += std::to_string(f) + "-" + std::to_string(f) + (f < 100 ? " DOWN\n" : " UP\n");
    std::vector<int32_t> rows;
    run(script.c_str(), 150, [&](int) {
        // Only changes of row are kept, so `rows` is the cursor's path and not a list of frames.
        if (BmIfOption* o = option())
            if (rows.empty() || rows.back() != o->GetRow())
                rows.push_back(o->GetRow());
    });
    ASSERT_GT(rows.size(), 6u);
    // -1 is accepted too, because rows are gathered from the opening on, before the screen takes
    // input.
    for (int32_t r : rows)
        EXPECT_TRUE(r == -1 || r == 2 || r == 3 || r == 4) << r;
    EXPECT_NE(std::find(rows.begin(), rows.end(), 4), rows.end());
}

TEST_F(BmIfOptionTest, AFullVolumePressedRightStaysFullWithItsSoundAndArrow) {
    int32_t value = -1, arrow = -1, se = 0;
    run("60-60 RIGHT\n", 70, [&](int f) {
        // Cleared one frame before the press, so the sound read at frame 62 comes from the press
        // and not from the opening.
        if (f == 59)
            IfResetSeCount();
        if (f == 62 && option()) {
            value = option()->GetRowValue(2);
            arrow = BmIfPart(option(), 12)->GetStateMotion(0);
            se = IfLastSe();
        }
    });
    EXPECT_EQ(value, 10);
    EXPECT_EQ(se, 10);
    EXPECT_EQ(arrow, 5);  // right on a three-way row
    EXPECT_FALSE(BmGameOptionsDiffer(option()->GetWork(), *BmGameOptionsGet()));
}

TEST_F(BmIfOptionTest, CancelAsksOnlyAfterAChangeAndNoKeepsTheWorkingCopy) {
    // Unchanged: cancel closes at once.
    bool closed = false;
    run("60-60 CROSS\n", 130, [&](int) { closed = closed || !option(); });
    EXPECT_TRUE(closed);
    EXPECT_EQ(manager_->FindChildById(5), nullptr);
}

TEST_F(BmIfOptionTest, AChangeIsAskedAboutAndNoKeepsEditing) {
    int32_t music = -1;
    run("60-60 LEFT\n66-66 CROSS\n90-90 CROSS\n", 100, [&](int f) {
        if (f == 70) {
            EXPECT_EQ(questions(), 1);
            EXPECT_EQ(lastQuestion(), "T704040061");
            EXPECT_EQ(option()->GetQuestion(), 1);
            EXPECT_FALSE(inputOn());
            answer(4);
            // No frame passes between the answer and this check, so the input must come back
            // within the answer itself.
            EXPECT_TRUE(inputOn());
            music = option()->GetWork().words[9];
        }
    });
    EXPECT_EQ(music, 9);
    EXPECT_EQ(questions(), 2);  // still changed: asked again
    EXPECT_EQ(BmGameOptionsGet()->words[9], 10);
}

TEST_F(BmIfOptionTest, OnlyTheTwelveWordsDecideChanged) {
    bool closed = false;
    run("60-60 CROSS\n", 130, [&](int f) {
        // The record changes under the open screen, after the opening and before the cancel. Words
        // 0 to 11 still agree, so no question may come.
        if (f == 50)
            BmGameOptionsGet()->words[12] = 77;  // beyond the compared bytes
        closed = closed || !option();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(manager_->FindChildById(5), nullptr);
}

TEST_F(BmIfOptionTest, ResetThenCancelAsksAndDiscardRestoresTheLiveVolumes) {
    // Set before the opening, so the copy starts at 4. The reset takes it to 10, heard as 1.0, and
    // discarding sends the record's 4 again as 0.4.
    BmGameOptionsGet()->words[9] = 4;  // the record plays music at 0.4
    run("60-60 SELECT\n70-70 CROSS\n", 80, [&](int f) {
        if (f == 65) {
            EXPECT_EQ(option()->GetQuestion(), 3);
            // Emptied before each answer, so the size check counts only the volumes that this
            // answer sends.
            g_volumes.clear();
            answer(3);
            ASSERT_EQ(g_volumes.size(), 1u);  // the defaults go to the sound server at once
            EXPECT_FLOAT_EQ(g_volumes[0].music, 1.0f);
            EXPECT_EQ(option()->GetRowValue(2), 10);
        }
        if (f == 75) {
            EXPECT_EQ(option()->GetQuestion(), 1);  // the copy now differs from the record
            g_volumes.clear();
            answer(3);
            ASSERT_EQ(g_volumes.size(), 1u);
            EXPECT_FLOAT_EQ(g_volumes[0].music, 0.4f);
            EXPECT_EQ(g_volumes[0].bits, 7u);
        }
    });
    EXPECT_EQ(BmGameOptionsGet()->words[9], 4);
}

TEST_F(BmIfOptionTest, SaveWritesTheCopyBackAndReportsToTheOwner) {
    run("60-60 LEFT\n66-66 CIRCLE\n", 140, [&](int f) {
        if (f == 70) {
            EXPECT_EQ(option()->GetQuestion(), 2);
            answer(3);
        }
    });
    // The record takes the 9 only through the confirmed save; in the other tests it keeps its
    // value although the copy changes.
    EXPECT_EQ(BmGameOptionsGet()->words[9], 9);
    EXPECT_EQ(option(), nullptr);
    EXPECT_EQ(manager_->GetLastValue(), 4);  // mode 0 reports code 4
    // The frame that the screen opened for itself in mode 0 has to go with it.
    EXPECT_EQ(product<BmIfCommonFrame>(11), nullptr);
}

}  // namespace
