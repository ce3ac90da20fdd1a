/*
 * Checks three display screens of the tactics menus: the header, the top bar and the graph. Each
 * is given its squad through SetSquads before it is started. The tests then edit the fixture's
 * work copy in place and call Refresh, so the expected values are taken from the same squad record
 * that the screen reads.
 */
#include "standard/menu/match/tactics/TacticsViewScreens.h"

#include <gtest/gtest.h>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_tactics_views.h"

namespace {

using TacticsViewTest = TacticsScreenTest;

// Everything but the squad and the mode stays zero. The record carries a pointer, so the squad
// must outlive the screen's use of it.
TacticsScreenParams Record(SquadRecord* squad, int32_t mode) {
    TacticsScreenParams r = {};
    r.workingSquad = squad;
    r.mode = mode;
    return r;
}

TEST_F(TacticsViewTest, TheHeaderShowsEachListsFirstMemberAndThePlansState) {
    LineupSet& set = sim_active_lineup(work_);
    int32_t* list = set.order_lists[2];
    const int32_t first = list[0];
    const int32_t second = list[1];
    ASSERT_FALSE(sim_squad_slot_empty(work_, first));
    ASSERT_FALSE(sim_squad_slot_empty(work_, second));
    // The states differ so that the two modes give different answers: mode 1 shows the first
    // member whatever his state, mode 2 passes over him to the second. They are set before the
    // start because ShownSlot is read without a refresh.
    work_.members[first].match_state = 0;
    work_.members[second].match_state = 2;
    for (int32_t mode : {1, 2}) {
        TopWindowHeaderScreen* s = MakeOwned<TopWindowHeaderScreen>();
        s->SetSquads(Record(&work_, mode));
        Start(*s);
        // In a match the first listed member in match state 2 is shown.
        EXPECT_EQ(s->ShownSlot(2), mode == 2 ? second : first) << mode;
        struct Case {
            int32_t usage;
            int32_t on[3];
            int32_t state;
        };
        // With usage 1, a taker in the last set piece alone turns 38 into 37. Usage 2 gives 38
        // even with all three set.
        const Case cases[] = {{0, {1, 0, 0}, 39},
                              {1, {0, 0, 0}, 38},
                              {1, {0, 0, 1}, 37},
                              {2, {1, 1, 1}, 38},
                              {-1, {1, 0, 0}, 38}};
        for (const Case& c : cases) {
            // Each case writes the usage and all three takers, so nothing left by an earlier case
            // or mode affects it.
            set.plan_usage = c.usage;
            for (int32_t p = 0; p < 3; ++p) {
                set.set_pieces[p].takers[0] = c.on[p];
            }
            s->Refresh();
            EXPECT_EQ(s->PlanState(), c.state) << c.usage;
        }
        Free(s);
    }
}

TEST_F(TacticsViewTest, TheTopBarShowsTheSystemsIconAndPartAndTheStyleName) {
    TacticsTopbarScreen* s = MakeOwned<TacticsTopbarScreen>();
    s->SetSquads(Record(&work_, 0));
    Start(*s);
    for (int32_t system : {0, 3, 7}) {
        sim_active_tactic(work_).formation_id = system;
        s->Refresh();
        const bool mastered =
            sim_manager_masters_system(sim_manager_master_of(work_.manager), system);
        // Icons come in steps of three per system: system 3 gives 34 when mastered and 35 when
        // not, with part 11.
        EXPECT_EQ(s->SlotAnimation(0), mastered ? 25 + 3 * system : 26 + 3 * system) << system;
        EXPECT_EQ(s->SlotAnimation(1), 8 + system) << system;
        EXPECT_EQ(s->StyleShown(), sim_tactic_style(work_));
    }
    // A selection other than 0 or 1 shows nothing new.
    s->SelectSquad(5);
    EXPECT_EQ(s->Selected(), nullptr);
    sim_active_tactic(work_).formation_id = 2;
    s->Refresh();
    // 15 is 8 + 7, left from the loop's last system. System 2 would have given 10.
    EXPECT_EQ(s->SlotAnimation(1), 15);
    Free(s);
}

TEST_F(TacticsViewTest, TheGraphSetsTheStartersSubRatingsOnItsAxes) {
    GraphScreen* s = MakeOwned<GraphScreen>();
    s->SetSquads(Record(&work_, 0));
    Start(*s);
    uint8_t r[6];
    sim_lineup_mean_ratings(r, work_);
    // The squad's sub-ratings differ where the axis order moves them.
    EXPECT_NE(r[5], r[2]);
    // If these pairs were equal, swapped axes would pass the loop below unnoticed.
    EXPECT_NE(r[4], r[3]);
    // Axes 0..5 show r0, r2, r5, r1, r3, r4 times 0.86868685.
    const int32_t order[6] = {0, 2, 5, 1, 3, 4};
    // Axis 2, for example, takes r[5]; a rating of 99 there would give a radius of about 86.
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(s->Chart().Radius(k), static_cast<float>(r[order[k]]) * 0.86868685f) << k;
    }
    Free(s);
}

}  // namespace
