// The game-over controller on the real menu task: the message by the step of the year, the
// two-part jingle and its stop at the close.
#include <gtest/gtest.h>

#include "standard/menu/event/MenuCtrl_GameOver.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/sound.h"

namespace {

class GameOver : public EventTest {
  protected:
    MenuCtrl_GameOver* OpenGameOver() {
        return Open<MenuCtrl_GameOver>("MenuCtrl_GameOver", "GAMEOVER", nullptr, 0);
    }
    // The jingle's bank, as the game-over mission selects it.
    void SelectJingleBank() {
        sound_select_bank(10);
        ASSERT_TRUE(Until([] { return sound_selected_bank_ready() != 0; }));
    }
    // Answers the message; the press's frames stop once the screen has opened (state 6).
    void Answer(MenuCtrl_GameOver* g) {
        ASSERT_TRUE(Until([&] {
            const MessageWindow* w = g->GetMessageWindow();
            return w != nullptr && w->IsTextComplete() != 0 && g->IsMessageWindowOpen();
        }));
        Press({"CIRCLE"}, [&] { return g->State() == 6; });
    }
};

// Step 95 is the last step of a season year: message 751; every other step 750.
TEST_F(GameOver, MessageByStepOfYear) {
    for (const auto& c : {std::pair{95, 751}, {94, 750}, {0, 750}, {47, 750}}) {
        const int32_t step = c.first;
        const int32_t message = c.second;
        SCOPED_TRACE(step);
        Run([&](AppSystem&) {
            sim_state().date.step = static_cast<uint8_t>(step);
            auto* g = OpenGameOver();
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->SeasonEnd(), step == 95 ? 1 : 0);
            ASSERT_TRUE(Until([&] { return g->State() == 2; }, 900));
            EXPECT_EQ(g->ShownMessage(), message);
            // The window shows that message of the file, not a missing one.
            const MessageWindow* w = g->GetMessageWindow();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->GetMessage().messageId + w->GetPage(), message);
            int32_t n = 0;
            EXPECT_NE(std::u16string(MessageTable::GetText(w->GetMessage().table, message, &n)),
                      std::u16string(u"!"));
            // The screen stays hidden while the secretary speaks.
            EXPECT_EQ(g->Screen()->TestFlags(MenuScreen::kFlagHidden), 1);
        });
    }
}

// The second part starts once, after the first has ended; the close stops it and pops.
TEST_F(GameOver, SecondPartAfterTheFirstAndStoppedAtTheClose) {
    Run([&](AppSystem&) {
        SelectJingleBank();
        auto* g = OpenGameOver();
        ASSERT_NE(g, nullptr);
        Answer(g);
        ASSERT_TRUE(Until([&] { return g->State() == 6; }, 900));
        const int32_t first = g->FirstVoice();
        ASSERT_GE(first, 0);
        ASSERT_LT(first, 32);
        EXPECT_EQ(g->SecondStarts(), 0);
        ASSERT_TRUE(Until([&] { return g->SecondStarts() == 1; }, 1200));
        EXPECT_NE(sound_voice_ended(first), 0);
        EXPECT_GE(g->SecondVoice(), 0);
        // It never starts again, also once it has ended itself.
        Until([] { return false; }, 240);
        EXPECT_EQ(g->SecondStarts(), 1);
        EXPECT_EQ(g->State(), 6);
        EXPECT_EQ(g->Screen()->TestFlags(MenuScreen::kFlagHidden), 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return g->State() == 9; }));
        EXPECT_EQ(g->SecondStops(), 1);
        EXPECT_EQ(g->SecondVoice(), -1);
        ASSERT_TRUE(Until([&] { return Gone(); }, 900));
    });
}

// Confirming while the first part has not ended closes without the second part. The sample
// jingle ends within a frame, so the first part here is one that could not play (its bank is
// not loaded): a voice outside 0..31 never counts as ended.
TEST_F(GameOver, ConfirmBeforeTheFirstEndsSkipsTheSecond) {
    Run([&](AppSystem&) {
        sound_unload_banks();
        auto* g = OpenGameOver();
        ASSERT_NE(g, nullptr);
        Answer(g);
        ASSERT_TRUE(Until([&] { return g->State() == 6; }, 900));
        EXPECT_EQ(g->FirstVoice(), -1);
        Until([] { return false; }, 60);
        EXPECT_EQ(g->SecondStarts(), 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return g->State() == 9; }));
        EXPECT_EQ(g->SecondStarts(), 0);
        EXPECT_EQ(g->SecondStops(), 0);
        ASSERT_TRUE(Until([&] { return Gone(); }, 900));
    });
}

}  // namespace
