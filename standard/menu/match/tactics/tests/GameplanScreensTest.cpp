#include "standard/menu/match/tactics/GameplanScreens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sys/InputManager.h"

namespace {

using GameplanTest = TacticsScreenTest;

// Word w of plan p as the line-up set's bytes hold it: three plans of 38 words in its last 456
// bytes (the set is 1448 bytes).
int32_t PlanWord(const SquadRecord& squad, int32_t p, int32_t w) {
    const auto* set = reinterpret_cast<const uint8_t*>(&sim_active_lineup(squad));
    int32_t v;
    std::memcpy(&v, set + 1448 - 456 + 38 * 4 * p + 4 * w, 4);
    return v;
}

TEST_F(GameplanTest, TheEditorsWriteTheirPlansWordsClampedAndAnswer20000OnCancel) {
    int32_t slot = 0;
    while (sim_squad_slot_empty(work_, slot)) {
        ++slot;
    }
    GameplanRowScreen* editors[3] = {MakeOwned<GameplanRowScreen1>(),
                                     MakeOwned<GameplanRowScreen2>(),
                                     MakeOwned<GameplanRowScreen3>()};
    for (int32_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        GameplanRowScreen* e = editors[p];
        // Without a squad the getters answer -1 and the setters refuse.
        EXPECT_EQ(e->GetField(0), -1);
        EXPECT_EQ(e->SetField(0, 1), 0);
        e->SetSquad(&work_);
        ASSERT_TRUE(Opened(*e));
        // Cells: conditions and values in five rows of two, option, mode; 7 and 9 are skipped.
        const int32_t choices[10] = {1, 2, 1, 2, 1, 2, 0, 4, 3, 4};
        for (int32_t c = 0; c < 10; ++c) {
            EXPECT_EQ(e->FieldChoiceKind(c), choices[c]) << c;
        }
        struct Set {
            int32_t cell, value, word, stored;
        };
        const Set sets[] = {{0, 9, 1, 6},  {0, -1, 1, 0}, {1, 3, 2, 3},   {2, 7, 5, 6},
                            {5, 2, 10, 2}, {6, 9, 13, 3}, {6, -4, 13, 0}, {8, 5, 14, 2}};
        for (const Set& s : sets) {
            EXPECT_EQ(e->SetField(s.cell, s.value), 1) << s.cell;
            EXPECT_EQ(PlanWord(work_, p, s.word), s.stored) << s.cell;
            EXPECT_EQ(e->GetField(s.cell), s.stored) << s.cell;
        }
        // The mode is copied to each condition.
        EXPECT_EQ(PlanWord(work_, p, 3), 2);
        EXPECT_EQ(PlanWord(work_, p, 7), 2);
        EXPECT_EQ(PlanWord(work_, p, 11), 2);
        EXPECT_EQ(e->SetField(7, 1), 0);
        EXPECT_EQ(e->GetField(7), -1);
        EXPECT_EQ(e->GetField(10), -1);
        // Condition cells take a member's player id; value cells and empty slots are refused.
        EXPECT_EQ(e->SetFieldPlayer(4, slot), 1);
        EXPECT_EQ(PlanWord(work_, p, 12), sim_squad_slot_player(work_, slot));
        EXPECT_EQ(e->SetFieldPlayer(1, slot), 0);
        EXPECT_EQ(e->SetFieldPlayer(0, 23), 0);
    }
    // The other plans' words stay: plan 1's editor wrote only its own 38 words.
    EXPECT_EQ(PlanWord(work_, 0, 14), 2);
    Press(*editors[1], {kPadCross});
    ASSERT_TRUE(Until(*editors[1], 4));
    EXPECT_EQ(editors[1]->GetDecidedIndex(), 20000);
    for (GameplanRowScreen* e : editors) {
        Free(e);
    }
}

TEST_F(GameplanTest, FieldsApplyOnlyAlongTheChainOfSetConditions) {
    GameplanRowScreen* e = MakeOwned<GameplanRowScreen1>();
    e->SetSquad(&work_);
    int32_t* plan = sim_active_lineup(work_).set_pieces[0].takers;
    std::memset(plan, 0, 15 * 4);
    ASSERT_TRUE(Opened(*e));
    struct Case {
        int32_t on, c1, c2, c3;
        bool enabled[8];
    };
    // The first condition is open in every plan that is on (an empty one too); each later one
    // only while the one before it is set.
    const Case cases[] = {{0, 3, 3, 3, {false, false, false, false, false, false, false, false}},
                          {1, 0, 0, 0, {true, true, true, false, false, false, false, true}},
                          {1, 0, 3, 3, {true, true, true, false, false, false, false, true}},
                          {1, 2, 0, 5, {true, true, true, true, true, false, false, true}},
                          {1, 2, 1, 0, {true, true, true, true, true, true, true, true}},
                          {1, 2, 1, 6, {true, true, true, true, true, true, true, true}}};
    for (const Case& c : cases) {
        plan[0] = c.on;
        plan[1] = c.c1;
        plan[5] = c.c2;
        plan[9] = c.c3;
        e->Refresh();
        for (int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(e->KindEnabled(k), c.enabled[k]) << c.on << c.c1 << c.c2 << c.c3 << " " << k;
        }
        // The switch turns to the plan's state and settles there.
        for (int n = 0; n < 12; ++n) {
            Press(*e, {});
        }
        EXPECT_EQ(e->SwitchAnimation(), c.on != 0 ? 0x10001 : 78);
    }
    Free(e);
}

TEST_F(GameplanTest, ThePlanListAndThePickListsAnswerTheirCellsAndCancelValues) {
    GameplanScreen* plans = MakeOwned<GameplanScreen>();
    ASSERT_TRUE(Opened(*plans));
    Repeat(*plans, kPadDown);
    Press(*plans, {kPadCircle});
    ASSERT_TRUE(Until(*plans, 4));
    EXPECT_EQ(plans->GetDecidedIndex(), 1);
    Free(plans);
    struct Case {
        GameplanPickScreen* screen;
        int32_t cells;
    };
    const Case cases[] = {{MakeOwned<GameplanOptionPick>(), 4},
                          {MakeOwned<GameplanConditionPick>(), 7},
                          {MakeOwned<GameplanValuePick>(), 7},
                          {MakeOwned<GameplanModePick>(), 3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Opened(*c.screen));
        EXPECT_EQ(c.screen->control.CellCount(), c.cells);
        EXPECT_EQ(c.screen->ValueOf(c.cells - 1), c.cells - 1);
        EXPECT_EQ(c.screen->ValueOf(c.cells), -1);
        EXPECT_EQ(c.screen->ValueOf(-1), -1);
        Press(*c.screen, {kPadCross});
        ASSERT_TRUE(Until(*c.screen, 4));
        EXPECT_EQ(c.screen->GetDecidedIndex(), 30000);
        Free(c.screen);
    }
}

}  // namespace
