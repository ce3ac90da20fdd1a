/*
 * Opens the save and load screen, product 9, hands it a table of slots and checks which lines can
 * be chosen, how play times are split and what is left in BmIfSaveLoadResult. The table must
 * follow the opening as message 140, because the screen closes by itself without one. Mode 0 loads
 * and mode 1 saves, which decides whether an empty slot can be chosen. The result is global and is
 * read even after the screen has gone.
 */
#include <functional>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

class BmIfSaveLoadTest : public MenuTest {
  protected:
    BmIfSaveLoad* screen() { return product<BmIfSaveLoad>(9); }
    // Opens the screen and hands it the table (message 140), as its caller does.
    void openWith(int32_t mode, int32_t count) {
        open(9);
        IfMessage m(140);
        m.arg = 9;
        // The screen gets a pointer to the fixture's own array, so a test fills its slots with
        // used() before this call.
        m.At(48).p = slots_;
        m.At(52).i = mode;
        m.At(56).i = count;
        manager_->OnMessage(nullptr, &m);
    }
    void built() {
        // Step 6 is the point from which the lines and times can be read; a screen that closed
        // early fails in the first assertion.
        for (int i = 0; i < 40 && !(screen() && screen()->GetStep() == 6); ++i)
            step();
        ASSERT_NE(screen(), nullptr);
        ASSERT_TRUE(screen()->IsBuilt());
    }
    void used(int i, uint64_t playTime) {
        // Cleared first, so nothing but these three fields is set. A slot that never passes
        // through here stays zero and counts as empty.
        slots_[i] = {};
        slots_[i].flags = 0x2;
        slots_[i].playTime = playTime;
        slots_[i].number = 1;
    }
    BmIfSaveSlot slots_[4] = {};
};

TEST_F(BmIfSaveLoadTest, NoSlotsInSaveModeGiveFourBlankLinesNoneSelectable) {
    openWith(1, 0);
    ASSERT_NO_FATAL_FAILURE(built());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(screen()->GetLineValue(i), -1) << i;
}

TEST_F(BmIfSaveLoadTest, EmptySlotsBelowTheCountCanBeSavedInto) {
    used(0, 60);
    openWith(1, 3);
    ASSERT_NO_FATAL_FAILURE(built());
    EXPECT_EQ(screen()->GetLineValue(0), 0);
    EXPECT_EQ(screen()->GetLineValue(1), 1);
    EXPECT_EQ(screen()->GetLineValue(2), 2);
    EXPECT_EQ(screen()->GetLineValue(3), -1);  // beyond the count
}

TEST_F(BmIfSaveLoadTest, PlayTimesSplitIntoHoursMinutesAndSecondsWithinTheirParts) {
    // Times count 60 to the second, so an hour is 216000. A thousand hours is shown as 999, with
    // minutes and seconds taken from the remainder, here 0.
    used(0, 216000ull * 1000);
    used(1, 59);
    // One hour, two minutes of 3600 and three seconds of 60; the last 59 do not fill a second and
    // are dropped.
    used(2, 216000ull + 3600 * 2 + 60 * 3 + 59);
    used(3, 0);
    openWith(0, 4);
    ASSERT_NO_FATAL_FAILURE(built());
    const int32_t expected[4][3] = {{999, 0, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t f = 0; f < 3; ++f)
            EXPECT_EQ(screen()->GetShownTime(i, f), expected[i][f]) << i << " " << f;
}

TEST_F(BmIfSaveLoadTest, AnEmptySlotInLoadModeCannotBeChosenButTheCursorPassesIt) {
    used(0, 100);
    used(1, 100);
    used(3, 100);
    openWith(0, 4);
    std::vector<int32_t> cursors;
    int32_t stateAfterDecide = -1;
    bool inputAfterDecide = false;
    // Two DOWN presses put the cursor on empty slot 2, CIRCLE at 58 is refused there, and DOWN at
    // 62 shows that the cursor still moves.
    kdtest::runWithPad(
        "50-50 DOWN\n54-54 DOWN\n58-58 CIRCLE\n62-62 DOWN\n",
        [&](const std::function<void()>& padFrame) {
            for (int f = 1; f <= 70; ++f) {
                padFrame();
                if (screen() && (cursors.empty() || cursors.back() != screen()->GetCursor()))
                    cursors.push_back(screen()->GetCursor());
                // One frame after the refused press and before the next one, so both values show
                // the effect of the refusal alone.
                if (f == 59) {
                    inputAfterDecide = screen()->GetRoot()->HasFlag(kIfActive);
                    stateAfterDecide = BmIfSaveLoadResult.decided;
                }
            }
        },
        [this] { step(); });
    EXPECT_EQ(screen()->GetLineValue(2), -1);
    EXPECT_EQ(cursors, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(inputAfterDecide);  // the refusal leaves the input on
    EXPECT_EQ(stateAfterDecide, 0);
}

TEST_F(BmIfSaveLoadTest, AChosenSlotIsAskedAboutAndLeftInTheResult) {
    used(0, 100);
    used(1, 100);
    openWith(0, 2);
    int32_t questions = 0;
    kdtest::runWithPad(
        "50-50 DOWN\n54-54 CIRCLE\n",
        [&](const std::function<void()>& padFrame) {
            for (int f = 1; f <= 80; ++f) {
                padFrame();
                IfParts* q = manager_->FindChildById(5);
                auto* p = q ? dynamic_cast<IfRequestProduct*>(q->GetOwner()) : nullptr;
                // The count rises once for each new question, so each is answered a single time
                // although the window is looked at in every frame.
                if (p && p->GetRequestCount() > questions) {
                    questions = p->GetRequestCount();
                    send(19, 9, 3);  // yes
                }
            }
        },
        [this] { step(); });
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(BmIfSaveLoadResult.decided, 1);
    EXPECT_EQ(BmIfSaveLoadResult.slot, 2);
    // The test plays the caller's part here and sends the closing message once the choice is made.
    send(141, 9);
    step(40);
    EXPECT_EQ(screen(), nullptr);
}

TEST_F(BmIfSaveLoadTest, InputComesBackOnlyOnceTheInterfaceExists) {
    open(9);
    send(142, 9);  // no table yet, nothing built: nothing happens
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(screen()->IsBuilt());
    EXPECT_FALSE(screen()->GetRoot()->HasFlag(kIfActive));
    // Without a table the screen closes at once once its files are in.
    step(40);
    EXPECT_EQ(screen(), nullptr);
    // Closing without a table must leave no choice behind, since a caller reads this after the
    // screen has gone.
    EXPECT_EQ(BmIfSaveLoadResult.decided, 0);
}

}  // namespace
