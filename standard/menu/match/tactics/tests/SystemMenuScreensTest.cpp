/*
 * Checks that moving through the system lists writes the formation under the cursor into the
 * squad's active tactic. The main menu applies one formation for each of its eight systems, and
 * the option screen lists the formations of one system within a group. The tests compare the
 * screen's last applied number and also the tactic's places, since the number alone would not show
 * that the squad was changed.
 */
#include "standard/menu/match/tactics/SystemMenuScreens.h"

#include <gtest/gtest.h>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_solver.h"
#include "standard/sys/InputManager.h"

namespace {

using SystemMenuTest = TacticsScreenTest;

// Whether the squad's active tactic holds formation template f's places.
bool HasFormation(const SquadRecord& squad, int32_t f) {
    FormationEntry want[11];
    // The template goes into a local array, so the check leaves the squad as it is; one differing
    // position, column or row among the eleven entries is enough to fail it.
    sim_template_entries(want, nullptr, f, 11);
    const TacticRecord& t = sim_active_tactic(squad);
    for (int32_t i = 0; i < 11; ++i) {
        if (t.entries[i].position != want[i].position || t.entries[i].column != want[i].column ||
            t.entries[i].row != want[i].row) {
            return false;
        }
    }
    return true;
}

TEST_F(SystemMenuTest, MovingDownTheSystemsAppliesEachFirstFormation) {
    SystemMenuScreen* s = MakeOwned<SystemMenuScreen>();
    s->SetSquad(&work_);
    Start(*s);
    ASSERT_TRUE(Until(*s, 3));
    EXPECT_EQ(s->control.GetEntryCount(), 8);
    const int32_t firsts[8] = {3, 9, 13, 18, 22, 26, 31, 33};
    // No key has been pressed yet: opening the menu already applies the formation of row 0.
    EXPECT_EQ(s->LastApplied(), firsts[0]);
    EXPECT_TRUE(HasFormation(work_, firsts[0]));
    for (int32_t row = 1; row < 8; ++row) {
        Repeat(*s, kPadDown);
        EXPECT_EQ(s->control.GetCursor(), row);
        EXPECT_EQ(s->LastApplied(), firsts[row]);
        EXPECT_TRUE(HasFormation(work_, firsts[row])) << row;
    }
    // Taking back a decision re-applies the formation under the cursor.
    sim_lineup_apply_formation(work_, 0, 11);
    Press(*s, {kPadCircle});
    ASSERT_TRUE(Until(*s, 4));
    EXPECT_EQ(s->GetDecidedIndex(), 7);
    s->ResetDecision();
    Press(*s, {});
    EXPECT_EQ(s->LastApplied(), 33);
    EXPECT_TRUE(HasFormation(work_, 33));
    Free(s);
}

TEST_F(SystemMenuTest, TheSystemTablesAndTheGroupLists) {
    struct Case {
        int32_t row, group, first, system;
    };
    // Rows 8 and -1 lie just outside the eight systems and give group 3, one past the real groups
    // 0 to 2, with formation 0 and system 0.
    const Case cases[] = {{0, 0, 3, 0},  {2, 0, 13, 2}, {3, 1, 18, 3}, {5, 1, 26, 5},
                          {6, 2, 31, 6}, {7, 2, 33, 7}, {8, 3, 0, 0},  {-1, 3, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SystemListScreenBase::GroupOfRow(c.row), c.group) << c.row;
        EXPECT_EQ(SystemListScreenBase::FirstFormationOfRow(c.row), c.first) << c.row;
        EXPECT_EQ(SystemListScreenBase::SystemOfRow(c.row), c.system) << c.row;
    }
    // A system that is not in the table falls back to index 0.
    EXPECT_EQ(SystemListScreenBase::IndexOfSystem(9), 0);
    EXPECT_EQ(SystemListScreenBase::IndexOfSystem(4), 4);
    const int32_t rows[3] = {6, 5, 4};
    for (int32_t g = 0; g < 3; ++g) {
        // Declared before the screen, the scope is destroyed after it, so the screen is also torn
        // down inside the scope.
        HeapScope scope(heap_);
        SystemMenuOptionScreen s(task_, 1, heap_, g);
        EXPECT_EQ(s.RowCount(), rows[g]) << g;
    }
    // Group 1: system 3 shows three formations (16..18), system 4 five (19..23); a system of
    // another group changes nothing.
    SystemMenuOptionScreen* o = nullptr;
    {
        HeapScope scope(heap_);
        o = new SystemMenuOptionScreen(task_, 1, heap_, 1);
        o->Create();
    }
    o->SetSquad(&work_);
    Start(*o);
    ASSERT_TRUE(Until(*o, 3));
    EXPECT_EQ(o->System(), 3);
    EXPECT_EQ(o->control.GetEntryCount(), 3);
    EXPECT_EQ(o->FormationAt(0), 16);
    EXPECT_EQ(o->FormationAt(2), 18);
    // Index 3 is one past the last of the three rows and gives 36, not the next formation, 19.
    EXPECT_EQ(o->FormationAt(3), 36);
    // The option list starts system 3 at formation 16, while the main menu applies 18 for the same
    // system.
    EXPECT_EQ(o->LastApplied(), 16);
    EXPECT_TRUE(HasFormation(work_, 16));
    o->SetSystem(4);
    EXPECT_EQ(o->control.GetEntryCount(), 5);
    EXPECT_EQ(o->FormationAt(4), 23);
    o->SetSystem(7);
    EXPECT_EQ(o->System(), 4);
    // System 4 begins at 19, so one step down from its first row applies 20; the refused system 7
    // has not disturbed the list.
    Repeat(*o, kPadDown);
    EXPECT_EQ(o->LastApplied(), 20);
    EXPECT_TRUE(HasFormation(work_, 20));
    Free(o);
}

}  // namespace
