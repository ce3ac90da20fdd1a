#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Special matches 5 (takes a million off the crowd) and 6 (adds 500, away grounds only).
simtables::World worldWithSpecials() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 56;
    t.rows.assign(65, std::vector<uint8_t>(56, 0));
    const int32_t minus = -1000000;
    std::memcpy(t.rows[5].data() + 20, &minus, 4);
    const int32_t plus = 500;
    const int32_t awayRule = 3;
    std::memcpy(t.rows[6].data() + 20, &plus, 4);
    std::memcpy(t.rows[6].data() + 16, &awayRule, 4);
    w.raw[38] = t;
    return w;
}

}  // namespace

TEST(SimCrowd, SpecialMatchesOfTheStep) {
    LoadedArchive archive(worldWithSpecials());
    ASSERT_EQ(archive.status, 0);
    for (int club = 1; club < 40; ++club) {
        FillRosterFromMaster(club);
    }
    sim_state().own.club_record = *sim_club_record(1);
    FixtureRecord f{};
    f.step = 10;
    f.home = 1;
    f.away = 6;
    struct Case {
        int item;
        bool crowd, extra;
    } cases[] = {{0, true, false}, {6, true, true}, {5, false, false}};
    for (const Case& c : cases) {
        sim_calendar_step_at(10)->schedule[0] = {c.item, -1, 0};
        FixtureCrowd out;
        sim_fixture_crowd_estimate(&out, 1, &f, 0);
        EXPECT_EQ(out.crowd > 0, c.crowd) << c.item;
        EXPECT_EQ(out.extra_crowd, c.extra ? 500 : 0) << c.item;
        EXPECT_FALSE(sim_match_squads_in_use());
    }
    // The step's entries: one already decided stays, an open one is decided when the venue of
    // the own match fits its rule.
    sim_state().date.step = 10;
    sim_calendar_step_at(10)->schedule[0] = {6, -1, 0};
    sim_calendar_step_at(10)->schedule[1] = {6, 7, 0};
    sim_match_day_crowd()->venue_kind = 2;  // the own club hosts: rule 3 does not fit
    sim_step_special_matches();
    EXPECT_EQ(sim_calendar_step_at(10)->schedule[0].outcome, -1);
    sim_match_day_crowd()->venue_kind = 3;
    sim_step_special_matches();
    EXPECT_EQ(sim_calendar_step_at(10)->schedule[0].outcome, 1);
    EXPECT_EQ(sim_calendar_step_at(10)->schedule[1].outcome, 7);
    EXPECT_EQ(sim_step_has_schedule_item(1, 1, 0, 6), 1);
    EXPECT_EQ(sim_step_has_schedule_item(1, 1, 1, 6), 0);
}
