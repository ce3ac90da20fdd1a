#include "standard/menu/match/MenuCtrl_MatchBefore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/matchui/MatchOptionControl.h"
#include "standard/menu/match/GameOptionScreen.h"
#include "standard/menu/match/MatchMenuControllers.h"
#include "standard/menu/match/MenuCtrl_Tactics.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/PlayerCard.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class MatchBeforeProgram : public MatchProgramTest {
  protected:
    // The own club at home to club 1 in round 4 of league 1; both match squads built and marked
    // for the match.
    void SetMatchDay() {
        sim_state().date.step = 9;
        LeagueBlock& b = *sim_league_block_at(0);
        std::memset(&b, 0, sizeof b);
        b.competition = 1;
        b.match_days = 3;
        for (int i = 0; i < 18; ++i) {
            b.clubs[i] = 1 + i;
        }
        b.clubs[17] = 226;
        b.fixtures[30] = MatchFixture(9, 226, 1, 0, 0, 0);
        OwnMatchEntry& e = sim_own_match_list()[0];
        e = OwnMatchEntry{};
        e.competition = 1;
        e.round = 3;
        e.fixture = &b.fixtures[30];
        sim_own_match_set_current(0);
        for (int s = 0; s < 2; ++s) {
            SquadRecord& q = *sim_match_squad(s);
            sim_build_squad_ex(q, s == 0 ? 226 : 1, nullptr);
            // The first eleven members start, the next twelve sit on the bench.
            LineupSet& set = sim_active_lineup(q);
            for (int k = 0; k < 11; ++k) {
                set.starters[k] = k;
            }
            for (int k = 0; k < 12; ++k) {
                set.bench[k] = 11 + k;
            }
            for (int k = 0; k < 23; ++k) {
                SquadMember& m = q.members[k];
                if (m.player_id == 0) {
                    m.player_id = 1 + 23 * s + k;
                }
                m.status = 0;
                m.flags = 0;
            }
        }
        sim_mark_match_eligibility(sim_match_squads(), 1, 1);
    }

    // The match day set up and its preview open, ready for the menu; null when it is not.
    MenuCtrl_MatchBefore* ReadyPreview() {
        SetMatchDay();
        MenuCtrl_MatchBefore* preview = OpenPreview();
        return preview != nullptr && Until([&] { return preview->State() == 1; }, 600) ? preview
                                                                                       : nullptr;
    }

    MenuCtrl_MatchBefore* OpenPreview() {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        menu_->OpenMenu(39);
        return dynamic_cast<MenuCtrl_MatchBefore*>(Top());
    }
};

// The season bytes apart from the match options (bytes 0..6 and the choice word 12..15).
std::vector<uint8_t> SeasonBytesButOptions() {
    const auto* p = reinterpret_cast<const uint8_t*>(&sim_state());
    std::vector<uint8_t> out(p, p + sizeof(SeasonState));
    const size_t at = static_cast<size_t>(MatchOptionBytes() - p);
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 12u, 13u, 14u, 15u}) {
        out[at + i] = 0;
    }
    return out;
}

// The preview of a home league match: the options screen writes the seven option bytes and
// the choice; the kick-off popup's second entry sets the kick-off choice and leaves the menu.
// Nothing else of the season changes.
TEST_F(MatchBeforeProgram, OptionsThenKickoffWriteOnlyTheirRecords) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetMatchDay();
        MenuCtrl_MatchBefore::SetKickoffChoice(0);
        const std::vector<uint8_t> before = SeasonBytesButOptions();
        MenuCtrl_MatchBefore* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->UserSide(), 0);
        EXPECT_EQ(preview->Competition(), 1);
        ASSERT_TRUE(Until([&] { return preview->State() == 1; }, 600));
        ASSERT_NE(gTaskManager->GetTask(3), nullptr);
        for (int n = 0; n < 20; ++n) {
            app.Frame();
        }
        SavePng("match_before.png");
        // Row 4: the options. Without the match's option pack the panel shows nothing but still
        // answers; its result bytes go back as 0 or 1 with the choice it answered.
        std::memset(MatchOptionBytes(), 7, 7);
        Press({"DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return preview->State() == 14; }));
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return preview->State() == 1; }, 600));
        auto* options = dynamic_cast<GameOptionScreen*>(
            preview->GetScreen(preview->Handle(MenuCtrl_MatchBefore::kOptions)));
        ASSERT_NE(options, nullptr);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(MatchOptionBytes()[i], options->AnswerRecord()[i] != 0 ? 1 : 0) << i;
        }
        EXPECT_TRUE(MatchOptionChoice() >= 0 && MatchOptionChoice() <= 2);
        // Row 0: the line-up passes; the popup's second entry kicks off.
        Press({"UP", "UP", "UP", "UP", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return preview->State() == 2; }));
        Press({"DOWN", "CIRCLE"}, [&] { return preview->State() == 4; });
        EXPECT_EQ(MenuCtrl_MatchBefore::KickoffChoice(), 1);
        ASSERT_TRUE(Until([&] { return MenuEnded(); }));
        EXPECT_EQ(SeasonBytesButOptions(), before);
    });
}

// A starting eleven without its keeper (and no bench to fill the place) is refused before the
// popup with message 11001; the competition information of competition 6 is refused with 10000.
TEST_F(MatchBeforeProgram, KickoffRefusedWithoutAKeeper) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetMatchDay();
        LineupSet& set = sim_active_lineup(*sim_match_squad(0));
        set.starters[sim_lineup_keeper_position(*sim_match_squad(0))] = -1;
        for (int32_t& b : set.bench) {
            b = -1;
        }
        MenuCtrl_MatchBefore* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(Until([&] { return preview->State() == 1; }, 600));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return preview->LastTimedMessage() >= 0; }));
        EXPECT_EQ(preview->LastTimedMessage(), 11001);
        EXPECT_EQ(preview->State(), 1);
        EXPECT_EQ(MenuCtrl_MatchBefore::KickoffMessage(4), 11000);
        EXPECT_EQ(MenuCtrl_MatchBefore::KickoffMessage(3), 11002);
    });
}

// Row 1 pushes the tactics menu of the tactics task (mode 1, background 9); leaving it comes
// back to the preview's menu.
TEST_F(MatchBeforeProgram, TacticsAndBack) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MenuCtrl_MatchBefore* preview = ReadyPreview();
        ASSERT_NE(preview, nullptr);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return dynamic_cast<MenuCtrl_Tactics*>(Top()) != nullptr; }, 600));
        auto* tactics = static_cast<MenuCtrl_Tactics*>(Top());
        EXPECT_EQ(tactics->Params().mode, 1);
        EXPECT_EQ(menu_->Current()->backgroundImage, 9);
        ASSERT_TRUE(Until([&] { return tactics->State() == 1; }));
        Press({"CROSS"}, [&] { return Top() == preview; });
        ASSERT_TRUE(Until([&] { return Top() == preview && preview->State() == 1; }));
    });
}

// Row 3 shows the opponent on the tactics task's board (its opponent mode) in place of the
// preview, the card on the opponent's member under the cursor; the pad's R hides the board and
// shows it again; the player-card child shows the member under the cursor; the board's back
// returns to the preview and the menu. Nothing is written.
TEST_F(MatchBeforeProgram, OpponentOnTheBoardAndBack) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MenuCtrl_MatchBefore* preview = ReadyPreview();
        ASSERT_NE(preview, nullptr);
        const auto before = SeasonDigest();
        Press({"DOWN", "DOWN", "DOWN", "CIRCLE"}, [&] { return preview->State() >= 6; });
        ASSERT_TRUE(Until([&] { return preview->State() == 8; }));
        auto* tactics = dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(3));
        ASSERT_NE(tactics, nullptr);
        auto* board = dynamic_cast<TopWindowFormationScreen*>(tactics->GetScreen(0));
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetMode(), 11);
        EXPECT_EQ(board->Shown(), tactics->GetOpponentSquad());
        MenuScreen* view = preview->GetScreen(preview->Handle(MenuCtrl_MatchBefore::kPreview));
        EXPECT_TRUE(view->TestFlags(MenuScreen::kFlagHidden));
        ASSERT_TRUE(Until([&] { return preview->CardSlot() >= 0; }));
        const SquadRecord* opponent = tactics->GetOpponentSquad();
        // The match-day card, with the member's nation flag.
        auto* card = dynamic_cast<PlayerCardMatchScreen*>(
            preview->GetScreen(preview->Handle(MenuCtrl_MatchBefore::kCard)));
        ASSERT_NE(card, nullptr);
        const int32_t shown = opponent->members[preview->CardSlot()].player_id;
        EXPECT_EQ(card->GetDisplay().playerId, shown);
        EXPECT_EQ(card->GetNation(), sim_player_master(shown)->country_id);
        EXPECT_TRUE(preview->BoardUp());
        Press({"R"});
        ASSERT_TRUE(Until([&] { return !preview->BoardUp(); }));
        EXPECT_TRUE(board->TestFlags(MenuScreen::kFlagHidden));
        Press({"R"});
        ASSERT_TRUE(Until([&] { return preview->BoardUp(); }));
        // The help window's detail answer (the triangle) runs the player-card child on the
        // member under the cursor, which closes the board; after the child R shows it again,
        // taking its answers.
        const int32_t under = board->SlotAtCursor(board->cursor);
        Press({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return preview->DetailSlot() >= 0; }));
        EXPECT_EQ(preview->DetailSlot(), under);
        ASSERT_TRUE(Until([&] { return !preview->BoardUp(); }));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return preview->GetActiveChild() == nullptr; }));
        EXPECT_EQ(preview->State(), 8);
        Press({"R"});
        ASSERT_TRUE(Until([&] { return preview->BoardUp(); }));
        EXPECT_FALSE(board->TestFlags(MenuScreen::kFlagNoEnterCancel));
        Press({"CROSS"}, [&] { return preview->State() != 8; });
        ASSERT_TRUE(Until([&] { return preview->State() == 1; }));
        EXPECT_FALSE(view->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_TRUE(board->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_EQ(board->GetMode(), 0);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// The opener's block of menu 39: the current match day's index, the two sides, the user's side
// (0 at home) and no rule pair; without a current match day the index says none.
TEST_F(MatchBeforeProgram, BlockOfTheCurrentMatchDay) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetMatchDay();
        uint32_t words[5] = {9, 9, 9, 9, 9};
        MenuCtrl_MatchBefore::FillBlock(words);
        EXPECT_EQ(std::vector<uint32_t>(words, words + 5), (std::vector<uint32_t>{0, 0, 1, 0, 0}));
        MenuCtrl_MatchBefore* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->UserSide(), 0);
        EXPECT_EQ(preview->Competition(), 1);
        sim_own_match_set_current(-1);
        MenuCtrl_MatchBefore::FillBlock(words);
        EXPECT_EQ(words[0], 0xFFFFFFFFu);
    });
}

}  // namespace
