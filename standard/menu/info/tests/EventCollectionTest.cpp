/*
 * Checks the event collection menu from its static cell and icon tables, through the story queries
 * it shares the season state with, up to the running screen. The screen tests set the story words
 * first, then open the menu and compare icons, part animations and help lines with those words.
 * The story and character words are global, so a test resets the ones it depends on before writing
 * its own.
 */
#include "standard/menu/info/MenuCtrl_InformationEveColle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/sim/sim_collection.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_state.h"

namespace {

// Fifteen cells cover series 0 to 16 with two gaps, so the series runs one ahead from cell 2
// (series 3) and two ahead from cell 9 (series 11).
TEST(EveColleGrid, CellsSkipSeriesTwoTenAndSeventeen) {
    const int32_t series[15] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
    for (int32_t c = 0; c < 15; ++c) {
        EXPECT_EQ(EveColleGridScreen::CellToSeries(c), series[c]) << c;
    }
    EXPECT_EQ(EveColleGridScreen::CellToSeries(-1), -1);
    EXPECT_EQ(EveColleGridScreen::CellToSeries(15), -1);
    // {step count, first icon slot}
    const int32_t slots[][2] = {{3, 8}, {4, 1}, {5, 7}, {6, 0}, {7, 6}, {2, -1}, {8, -1}};
    // Even step counts start in slots 0 to 5 and odd ones in 6 to 12, centred: four icons fill 1
    // to 4, five fill 7 to 11. Counts outside 3 to 7 have no first slot.
    for (const auto& s : slots) {
        EXPECT_EQ(EveColleGridScreen::FirstIconSlot(s[0]), s[1]) << s[0];
    }
}

TEST(EventSeries, QueriesStayInsideTheSeriesAndTheWord) {
    SeasonState& s = sim_state();
    std::memset(&s.event_state, 0, sizeof s.event_state);
    sim_story_begin(18, 1);  // a story past the series
    EXPECT_FALSE(sim_event_series_done(18));
    EXPECT_FALSE(sim_event_series_started(-1));
    sim_story_begin(3, 2);
    EXPECT_TRUE(sim_event_series_done(3));
    EXPECT_TRUE(sim_event_series_started(3));
    EXPECT_TRUE(sim_event_series_end_bit(3, 2));
    // 34 is 32 + 2, so a shift count that wrapped would hit bit 2, which is set here; the query
    // has to answer false.
    EXPECT_FALSE(sim_event_series_end_bit(3, 34));
    EXPECT_FALSE(sim_event_series_step_seen(3, 2));  // a begun step is not yet in the done word
    sim_story_advance(3, 3);
    EXPECT_TRUE(sim_event_series_step_seen(3, 3));
    // Characters 1..15 of the met set; bits outside the word are never set.
    for (int n : {1, 15, 31}) {
        EXPECT_FALSE(sim_character_flag_test(n));
        sim_character_flag_set(n);
        EXPECT_TRUE(sim_character_flag_test(n));
    }
    sim_character_flag_set(32);
    sim_character_flag_set(-1);
    // Bits 1, 15 and 31 give 0x2 + 0x8000 + 0x80000000. A wrapped 32 would show up as bit 0.
    EXPECT_EQ(s.event_state.character_met, 0x80008002u);
    std::memset(&s.event_state, 0, sizeof s.event_state);
}

class EventCollection : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
    }
    MenuCtrl_InformationEveColle* Open() {
        auto* c = Push<MenuCtrl_InformationEveColle>("INFORMATION_EVECOLLE", 2 * 1024,
                                                     "MenuCtrl_InformationEveColle");
        EXPECT_TRUE(Reach(c, 2));
        return c;
    }
    // Clears only the story runs and their done words; the rest of the event state keeps its
    // values.
    static void ClearSeries() {
        SimEventState& e = sim_state().event_state;
        std::memset(e.stories, 0, sizeof e.stories);
        std::memset(e.story_done, 0, sizeof e.story_done);
    }
};

TEST_F(EventCollection, ANewGameShowsNothingSeenAndTheFirstHelpLines) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        ClearSeries();
        MenuCtrl_InformationEveColle* c = Open();
        ASSERT_NE(c, nullptr);
        EveColleGridScreen* g = c->Grid();
        ASSERT_NE(g, nullptr);
        for (int32_t i = 0; i < 17; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g->PartAnimation(i), 23);
            EXPECT_EQ(g->Record(i).state, 0);
            EXPECT_EQ(c->LastSeen(i), 0);
            // Slot 13 holds a pattern of the series itself, 46 + i, apart from the step icons in
            // slots 0 to 12.
            EXPECT_EQ(g->SlotPattern(i, 13), 46 + i);
            for (int32_t s = 0; s < 13; ++s) {
                const int32_t p = g->SlotPattern(i, s);
                EXPECT_TRUE(p == -1 || p == 42) << s;
            }
        }
        EXPECT_EQ(c->LastHelp(), 10);
        // Walking every cell: the help line of its series, never series 2, 10 or 17.
        std::set<int32_t> seen;
        // Sixteen visits over fifteen cells: at least one series repeats, which the set absorbs.
        for (int32_t n = 0; n < 16; ++n) {
            const int32_t series =
                EveColleGridScreen::CellToSeries(c->GetScreenCursor(c->GridHandle()));
            ASSERT_TRUE(Until([&] { return c->LastHelp() == 10 * (series + 1); }, 10)) << series;
            seen.insert(series);
            Press({"RIGHT"});
            // A condition that is never true makes Until run its full count, so this is a plain
            // wait between presses.
            Until([] { return false; }, 6);
        }
        EXPECT_EQ(seen.size(), 15u);
        for (int32_t never : {2, 10, 17}) {
            EXPECT_EQ(seen.count(never), 0u) << never;
        }
    });
}

TEST_F(EventCollection, AnEndedSeriesShowsItsEndingAndAnyAnswerEndsTheMenu) {
    for (const char* button : {"CIRCLE", "CROSS"}) {
        SCOPED_TRACE(button);
        RunInApp([&](AppSystem& app) {
            Begin(app);
            ClearSeries();
            // Series 1 (four steps): all four seen, the run in progress has reached steps 1
            // and 2. Series 4 (five steps): step 3 seen in an earlier run.
            sim_story_begin(1, 1);
            sim_story_advance(1, 2);
            // 0x1E sets bits 1 to 4, one for each step. It is assigned after the advance because
            // sim_story_advance writes the done word too.
            sim_state().event_state.story_done[1] = 0x1E;
            sim_state().event_state.story_done[4] = 1u << 3;
            // Taken after the story words are set, so the final compare covers only what the menu
            // does.
            const auto before = SeasonDigest();
            MenuCtrl_InformationEveColle* c = Open();
            ASSERT_NE(c, nullptr);
            EveColleGridScreen* g = c->Grid();
            ASSERT_NE(g, nullptr);
            // 43 marks a step reached by the run in progress and 41 one that is only in the done
            // word; 42 below is an unseen step.
            const int32_t ended[4] = {43, 43, 41, 41};
            for (int32_t k = 0; k < 4; ++k) {
                EXPECT_EQ(g->SlotPattern(1, 1 + k), ended[k]) << k;
                EXPECT_EQ(EveColleGridScreen::StepPattern(g->Record(1), k), ended[k]) << k;
            }
            EXPECT_EQ(g->Record(1).state, 3);
            EXPECT_EQ(g->PartAnimation(1), 20);
            EXPECT_EQ(g->Record(1).words[12], 2);
            // With a run in progress its step counts, 2, although step 4 is done as well. Series 4
            // has no run, so its done step 3 is given.
            EXPECT_EQ(c->LastSeen(1), 2);
            const int32_t one[5] = {42, 42, 41, 42, 42};
            for (int32_t k = 0; k < 5; ++k) {
                EXPECT_EQ(g->SlotPattern(4, 7 + k), one[k]) << k;
            }
            EXPECT_EQ(g->Record(4).state, 1);
            EXPECT_EQ(g->PartAnimation(4), 22);
            EXPECT_EQ(c->LastSeen(4), 3);
            Press({"RIGHT"});
            // 22 is 10 * (1 + 1) for series 1 plus its last seen step 2.
            ASSERT_TRUE(Until([&] { return c->LastHelp() == 22; }));
            if (std::string(button) == "CIRCLE") {
                Until([] { return false; }, 20);
                SavePng("eve_colle_grid.png");
                EXPECT_GT(CountPixelsOtherThan(0, 30, 480, 260, 0x000000), 1000);
            }
            // Either button has to leave state 2; the menu then closes until the held entry is on
            // top again.
            Press({button}, [&] { return c->GetState() != 2; });
            ASSERT_TRUE(Until([&] { return Top() == hold_; })) << c->GetState();
            EXPECT_EQ(SeasonDigest(), before);
        });
    }
}

}  // namespace
