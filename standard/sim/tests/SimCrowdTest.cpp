#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Schedule items 5 (level 1: public +40 %) and 6 (level 1: public +20 %; away grounds only).
simtables::World worldWithSpecials() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 56;
    t.rows.assign(65, std::vector<uint8_t>(56, 0));
    const int32_t plus40 = 61;
    const int32_t plus20 = 60;
    const int32_t awayRule = 3;
    std::memcpy(t.rows[5].data() + 32, &plus40, 4);
    std::memcpy(t.rows[6].data() + 32, &plus20, 4);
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
    // An entry still to be judged changes nothing; a judged one raises the crowd word by its
    // public percent when the estimate asks for it.
    struct Case {
        int item;
        int level;
        int flag;
        bool extra;
    } cases[] = {
        {0, -1, 1, false}, {6, -1, 1, false}, {6, 1, 0, false}, {6, 1, 1, true}, {5, 1, 1, true}};
    int extra6 = 0;
    for (const Case& c : cases) {
        sim_calendar_step_at(10)->schedule[0] = {c.item, c.level, 0};
        FixtureCrowd out;
        sim_fixture_crowd_estimate(&out, 1, &f, c.flag);
        EXPECT_GT(out.crowd, 0) << c.item;
        EXPECT_EQ(out.extra_crowd > 0, c.extra) << c.item << " " << c.flag;
        if (c.item == 6 && c.extra) {
            extra6 = out.extra_crowd;
        } else if (c.item == 5) {
            EXPECT_GT(out.extra_crowd, extra6);  // 40 % against 20 %
        }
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
    EXPECT_EQ(sim_step_has_item(1, 1, 0, 6), 1);
    EXPECT_EQ(sim_step_has_item(1, 1, 1, 6), 0);
}
