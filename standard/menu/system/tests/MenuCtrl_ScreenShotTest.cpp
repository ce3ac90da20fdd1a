/*
 * Checks the screenshot board first through its static helpers, which turn counts and counters
 * into slot values, and then through the whole menu running frame by frame. The menu tests run in
 * a guest thread, fill the global season state before opening the menu, and follow the
 * controller's phases: 1 while the message is up, 3 once the board takes input, 4 after a cancel.
 * Task row 17 has to be bound before the menu opens, since the tests look the screenshot task up
 * there.
 */
#include "standard/menu/system/MenuCtrl_ScreenShot.h"

#include <vector>

#include "platform/kernel/Kernel.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskScreenshot.h"
#include "standard/menu/system/ScreenShotBoardScreen.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"

namespace {

// Totals of six or fewer pass unchanged. Above that, a side with fewer than three keeps them all
// and the other gets the rest: 1 and 6 give 1 and 6 - 1 = 5, while 5 and 4 give 3 and 3.
TEST(ScreenShotBoard, TransfersShareTheSixPanels) {
    const struct {
        int32_t arrivals, departures, shownArrivals, shownDepartures;
    } cases[] = {
        {5, 4, 3, 3},  // total 9, b = 1: departures fewer
        {4, 5, 3, 3},  // the other way round
        {6, 6, 3, 3}, {1, 6, 1, 5}, {6, 1, 5, 1},
        {0, 6, 0, 6}, {2, 3, 2, 3},  // six or fewer: all of them
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, which no case expects, so an output left unwritten fails.
        int32_t a = -1, d = -1;
        ScreenShotBoardScreen::SplitTransfers(c.arrivals, c.departures, &a, &d);
        EXPECT_EQ(a, c.shownArrivals) << c.arrivals << "/" << c.departures;
        EXPECT_EQ(d, c.shownDepartures) << c.arrivals << "/" << c.departures;
        EXPECT_LE(a + d, 6);
    }
}

// The board shows the counter plus one, and -1 marks a hidden digit. Counter 9 becomes 10, so only
// the hundreds are hidden and the zero after the 1 stays. Counter 1000 expects 9, 0, 1, which is
// 1001 with its hundreds held at 9.
TEST(ScreenShotBoard, TheSeasonCounterHidesLeadingZeros) {
    const struct {
        int32_t counter;
        int32_t digits[3];
    } cases[] = {
        {4, {-1, -1, 5}}, {9, {-1, 1, 0}}, {0, {-1, -1, 1}}, {99, {1, 0, 0}}, {1000, {9, 0, 1}},
    };
    for (const auto& c : cases) {
        // Filled with -2 because -1 is a valid result here.
        int32_t digits[3] = {-2, -2, -2};
        ScreenShotBoardScreen::CounterDigits(c.counter, digits);
        EXPECT_EQ(std::vector<int32_t>(digits, digits + 3),
                  std::vector<int32_t>(c.digits, c.digits + 3))
            << c.counter;
    }
}

// A single digit goes alone into the third slot; two digits fill the first two and leave the third
// at -1. Values are held to 0 to 99, so 150 reads as 99 and -3 as 0.
TEST(ScreenShotBoard, TwoDigitValuesUseTheirThreeSlots) {
    const struct {
        int32_t value;
        int32_t slots[3];
    } cases[] = {
        {0, {-1, -1, 0}}, {7, {-1, -1, 7}},  {10, {1, 0, -1}},
        {99, {9, 9, -1}}, {150, {9, 9, -1}}, {-3, {-1, -1, 0}},
    };
    for (const auto& c : cases) {
        int32_t slots[3] = {-2, -2, -2};
        ScreenShotBoardScreen::TwoDigitSlots(c.value, slots);
        EXPECT_EQ(std::vector<int32_t>(slots, slots + 3),
                  std::vector<int32_t>(c.slots, c.slots + 3))
            << c.value;
    }
}

// The rank slots read the own club's place in its division's league table.
TEST(ScreenShotBoard, TheRankIsThePlaceInTheDivisionsLeague) {
    sim_state_clear();
    sim_state().own.club_record.club_id = 9;
    sim_state().div1[0] = 9;
    EXPECT_EQ(ScreenShotBoardScreen::OwnLeagueRank(), 0);  // no league running
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    league->clubs[0] = 5;
    league->clubs[1] = 9;
    league->clubs[2] = 6;
    // Club 5 wins twice, club 9 once and club 6 never, which puts the own club, 9, second.
    const int32_t games[3][2] = {{5, 9}, {5, 6}, {9, 6}};  // home wins 1-0
    for (int32_t g = 0; g < 3; ++g) {
        FixtureRecord& f = league->fixtures[g];
        f.step = static_cast<uint8_t>(1 + g);
        f.home = games[g][0];
        f.away = games[g][1];
        f.outcome = 2;
        f.home_goals[0] = 1;
    }
    EXPECT_EQ(ScreenShotBoardScreen::OwnLeagueRank(), 2);
    // The season state is global, so this league would otherwise outlive the test.
    sim_state_clear();
}

// The menu on a real menu task with the screenshot task: a message first, then the board.
class ScreenShotMenuTest : public MenuTaskTestOf<MenuCtrl_ScreenShot> {
  protected:
    void SetUp() override {
        MenuTaskTestOf::SetUp();
        TaskManager::BindRow(17, &CreateRowTask<TaskScreenshot>);
        // Microseconds per frame, about 30 frames a second.
        frameMicros_ = 33333;
    }
    void TearDown() override {
        MenuTaskTestOf::TearDown();
        TaskManager::BindRow(17, nullptr);
    }
    // The pack and the message file are entered in the slot's heap before the controller is
    // created on that same heap.
    MenuCtrl_ScreenShot* Open() {
        CHeap* heap = OpenSlot("SCREENSHOT", 1048576);
        Enter<QlvPack>(heap, 240, stdfix::screenshotBoardPack());
        Enter<FileBase>(heap, 341, stdfix::menuMessageFile());
        Push(MenuCtrl::Create<MenuCtrl_ScreenShot>(menu_, heap));
        return ctrl_;
    }
    // Looks at the phase before running a frame, so a phase already reached costs none. Gone()
    // comes first because ctrl_ must not be read once the menu has left. The limit of 300 frames
    // turns a stuck menu into a failure.
    bool UntilPhase(int32_t phase) {
        for (int n = 0; n < 300; ++n) {
            if (Gone()) {
                return false;
            }
            if (ctrl_->GetPhase() == phase) {
                return true;
            }
            Frame();
        }
        return false;
    }
    TaskScreenshot* Shot() const { return static_cast<TaskScreenshot*>(gTaskManager->GetTask(17)); }
};

constexpr uint32_t kEnter = 1u << kPadEnter;
constexpr uint32_t kCancel = 1u << kPadCancel;

// Enter with the analog stick down takes a picture and the board stays.
TEST_F(ScreenShotMenuTest, EnterWithTheStickDownTakesAPictureAndStays) {
    host::startGuestThread("screenshot", [this] {
        // EXPECT is used throughout the thread body because gtest's ASSERT macros return void, and
        // this lambda returns an int.
        EXPECT_NE(Open(), nullptr);
        EXPECT_NE(Shot(), nullptr);
        EXPECT_TRUE(UntilPhase(1));
        Frame(kEnter);  // closes the message only
        EXPECT_EQ(ctrl_->GetPhase(), 2);
        EXPECT_TRUE(UntilPhase(3));
        Frame(kEnter, 1u << kPadStickDown);
        EXPECT_EQ(ctrl_->GetPhase(), 3);
        EXPECT_EQ(ctrl_->PicturesRequested(), 1);
        EXPECT_EQ(Shot()->GetState() != 0, true);
        // The utility now owns the screen (run mode 1 from the next frame).
        Frame();
        EXPECT_EQ(gTaskManager->GetRunMode(), 1);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// Cancel leaves, with the stick down as well; the board shows the transfers of the season.
TEST_F(ScreenShotMenuTest, CancelLeavesEvenWithTheStickDown) {
    host::startGuestThread("screenshot", [this] {
        // Five arrivals and four departures: three of each are shown.
        int32_t lists[24] = {};
        // The list holds six pairs of arrivals followed by six of departures, with the player id
        // first in each pair. Departures therefore start at index 12, and unused pairs stay zero.
        for (int32_t i = 0; i < 5; ++i) {
            lists[i * 2] = 100 + i;
        }
        for (int32_t i = 0; i < 4; ++i) {
            lists[12 + i * 2] = 200 + i;
        }
        std::memcpy(sim_state().own.transfer_lists, lists, sizeof lists);
        // Shown plus one, as 10: the tens and ones checked below are 1 and 0.
        sim_state().date.year_index = 9;
        sim_state().own.secretary_seasons = 12;
        sim_state().div1[0] = sim_state().own.club_record.club_id = 5;
        for (int32_t k = 0; k < 11; ++k) {
            sim_state().own.squad.members[k].player_id = 300 + k;
            sim_state().own.squad.members[k].position = k == 0 ? 0 : 5;
        }
        TacticRecord& tactic = sim_active_tactic(sim_state().own.squad);
        tactic.entries[3].position = 5;
        tactic.entries[3].column = 10;
        tactic.entries[3].row = 17;
        tactic.formation_id = 4;
        EXPECT_NE(Open(), nullptr);
        EXPECT_TRUE(UntilPhase(1));
        auto* board = static_cast<ScreenShotBoardScreen*>(ctrl_->GetScreen(ctrl_->BoardHandle()));
        EXPECT_NE(board, nullptr);
        if (board != nullptr) {
            EXPECT_EQ(board->ShownArrivals(), 3);
            EXPECT_EQ(board->ShownDepartures(), 3);
            EXPECT_EQ(board->SeasonDigits()[1], 1);
            EXPECT_EQ(board->SeasonDigits()[2], 0);
            // 12 seasons with the secretary on slots 7 and 8; the first division; no league
            // table, so no rank; formation 4 (4-4-2) and its icon; the emblem.
            const int32_t header[] = {54 + 1, 54 + 2, -1, 104, -1, -1, 108 + 4, 0x20000, 0x10000};
            // Slot 9 is the third slot of the two-digit layout, so it stays empty for 12, whose
            // digits give animations 55 and 56 in slots 7 and 8.
            const int32_t slots[] = {7, 8, 9, 10, 11, 12, 13, 14, 15};
            for (int32_t i = 0; i < 9; ++i) {
                EXPECT_EQ(board->HeaderSlotAnimation(slots[i]), header[i]) << slots[i];
            }
        }
        // In phase 1 a cancel only closes the message; the menu still goes on to the board.
        Frame(kCancel);
        EXPECT_TRUE(UntilPhase(3));
        if (board != nullptr) {
            // Starter 3 at column 10, row 17: halfway across, on the far line of the pitch.
            EXPECT_TRUE(board->IsPlaced());
            // Columns 0 to 20 span x 40 to 240 and rows 0 to 17 span y 60 to 230, so this starter
            // stands at 140, 230.
            EXPECT_FLOAT_EQ(board->StarterPlace(3)[0], 40 + (240 - 40) * 10 / 20.0f);
            EXPECT_FLOAT_EQ(board->StarterPlace(3)[1], 60 + (230 - 60) * 17 / 17.0f);
        }
        Frame(kCancel, 1u << kPadStickDown);
        EXPECT_EQ(ctrl_->GetPhase(), 4);
        EXPECT_EQ(ctrl_->PicturesRequested(), 0);
        // The menu needs further frames to leave after phase 4 begins; board and ctrl_ are not
        // used from here on.
        for (int n = 0; n < 300 && !Gone(); ++n) {
            Frame();
        }
        EXPECT_TRUE(Gone());
        EXPECT_EQ(gTaskManager->GetTask(17), nullptr);  // deleted with the screens
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

}  // namespace
