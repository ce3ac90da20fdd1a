#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The sample world with one event type per dispatch phase (type = phase), so the phases a
// call runs can be seen.
simtables::World PhaseWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 20;
    for (int32_t p = 0; p <= 38; ++p) {
        std::vector<uint8_t> bytes(20, 0);
        const int32_t words[5] = {p, 0, p, 1, 0};
        std::memcpy(bytes.data(), words, 20);
        t.rows.push_back(bytes);
    }
    w.raw[90] = t;
    return w;
}

std::vector<int> gPhases;
int32_t Record(const EventTypeMaster* row) {
    gPhases.push_back(row->phase);
    return 0;
}

bool ran(int phase) {
    return std::find(gPhases.begin(), gPhases.end(), phase) != gPhases.end();
}

// Club 1 is the own club; its squad's members are valid players aged 30 on growth curve 0
// (the sample curve's value 10 there: growth factor 1.0), of grade 5 with 1000 points.
struct EndOfSeason {
    LoadedArchive archive{PhaseWorld()};
    SimEventHandler table[kSimEventTypes];
    EndOfSeason() {
        for (SimEventHandler& h : table) {
            h = Record;
        }
        sim_set_event_handlers(table);
        gPhases.clear();
        SeasonState& s = sim_state();
        s.own.club_record.club_id = 1;
        s.own.history_index = 1;  // record 0 is last season
        s.date.year_index = 3;
        for (int slot = 0; slot < 23; ++slot) {
            SquadMember& m = s.own.squad.members[slot];
            m.player_id = 100 + slot;
            m.age = 30;
            m.growth_curve = 0;
            m.exp_grade = 5;
            m.exp_points = 1000;
            m.position = 6;
            std::memcpy(sim_season_entry(slot, 0), &m.player_id, 4);
        }
    }
    ~EndOfSeason() { sim_set_event_handlers(nullptr); }
};

// A league of three (four rounds) with the own club first, at its end.
LeagueBlock* EndingLeague(int id) {
    LeagueBlock* l = sim_league_block_at(0);
    std::memset(l, 0, sizeof *l);
    l->competition = id;
    l->clubs[0] = 1;
    l->clubs[1] = 5;
    l->clubs[2] = 6;
    l->fixtures[0].home = 1;
    l->fixtures[0].away = 5;
    l->fixtures[0].home_goals[0] = 2;
    l->fixtures[0].outcome = 2;
    l->match_days = 4;
    return l;
}

uint32_t Distinctions(int slot) {
    uint32_t v;
    std::memcpy(&v, sim_personal_record(slot) + 52, 4);
    return v;
}

uint32_t EverGiven(int slot) {
    uint32_t v;
    std::memcpy(&v, sim_personal_record(slot) + 56, 4);
    return v;
}

int32_t DistinctionYear(int slot, int index) {
    int32_t v;
    std::memcpy(&v, sim_personal_record(slot) + 60 + 4 * index, 4);
    return v;
}

void Hold(int slot, uint32_t bits) {
    std::memcpy(sim_personal_record(slot) + 52, &bits, 4);
    std::memcpy(sim_personal_record(slot) + 56, &bits, 4);
    const int32_t year = 1;
    for (int i = 0; i < 5; ++i) {
        if ((bits & (2u << i)) != 0) {
            std::memcpy(sim_personal_record(slot) + 60 + 4 * i, &year, 4);
        }
    }
}

// This season's and last season's entry bytes of a slot: the same value in both.
void Entry(int slot, int byte, int value) {
    sim_season_entry(slot, 0)[byte] = static_cast<uint8_t>(value);
    sim_season_entry(slot, 1)[byte] = static_cast<uint8_t>(value);
}

// A regular of both seasons (listed 20, played 20, mean rating `rating`), with a season
// record that counts.
void Regular(int slot, int rating) {
    Entry(slot, 4, 20);
    Entry(slot, 5, 20);
    Entry(slot, 8, rating);
    sim_own_member_stats(slot)[6] = 1;
}

}  // namespace

// Each filled slot gains (grade base + the bonus of his appearances and rating) x (growth
// factor + 0.5) at the end of a competition, kept in his slot's record.
TEST(SimCompetitionEnd, MembersGainCompetitionExperience) {
    EndOfSeason season;
    struct Case {
        int appearances, rating, points;
    } cases[] = {
        {9, 70, 900},  // 400 + 200, the edge case of a grade-6 competition
        {0, 0, 645},  {10, 55, 780}, {19, 65, 870}, {25, 69, 1125}, {30, 54, 900}, {35, 100, 1350},
    };
    LeagueBlock* l = EndingLeague(1);  // grade 6 in the sample world: base 400
    for (int i = 0; i < 7; ++i) {
        l->records[0][i].matches = static_cast<uint8_t>(cases[i].appearances);
        l->records[0][i].rating = static_cast<uint8_t>(cases[i].rating);
    }
    // Growth curve 1 at 25 (value 11): factor 1.1, so 430 x 1.6.
    SquadMember& young = sim_state().own.squad.members[7];
    young.growth_curve = 1;
    young.age = 25;
    sim_state().own.squad.members[8].player_id = 0;  // an empty slot gains nothing
    sim_competitions_step_end();
    ASSERT_EQ(l->finished, 1);
    for (int i = 0; i < 7; ++i) {
        const SquadMember& m = sim_state().own.squad.members[i];
        EXPECT_EQ(m.exp_points, 1000 + cases[i].points) << i;
        const CompetitionExperienceRecord* r = sim_competition_experience_record(i);
        EXPECT_EQ(r->player_id, 100 + i);
        EXPECT_EQ(r->points, cases[i].points) << i;
        EXPECT_EQ(r->competition, 1);
    }
    EXPECT_EQ(young.exp_points, 1000 + 688);
    EXPECT_EQ(sim_competition_experience_record(8)->player_id, 0);
    EXPECT_EQ(sim_state().own.squad.members[8].exp_points, 1000);
    // The result is in the season record: place 1 in competition 1.
    EXPECT_EQ(sim_current_history_record()[808 + 2 * 1], 1);
    EXPECT_EQ(sim_state().own.season_competitions[0], 1);
}

// The end of a league runs the season distinctions (phase 14); a knockout's end gives the
// experience and the result bytes but no distinctions.
TEST(SimCompetitionEnd, OnlyALeagueEndUpdatesTheSeasonDistinctions) {
    EndOfSeason season;
    EndingLeague(7);  // a regional league kind
    sim_competitions_step_end();
    EXPECT_TRUE(ran(14));
    EXPECT_EQ(sim_competition_experience_record(0)->competition, 7);

    gPhases.clear();
    std::memset(sim_league_block_at(0), 0, sizeof(LeagueBlock));
    KnockoutBlock* k = sim_knockout_block_at(0);
    k->competition = 6;  // one leg, grade 4: base 80
    const int32_t clubs[4] = {1, 5, 6, 7};
    std::memcpy(k->clubs, clubs, sizeof clubs);
    sim_knockout_draw_round(k, 0, 0);
    FixtureRecord* semi = sim_knockout_fixture(k, 0, 0, 0);
    ASSERT_EQ(semi->home, 1);
    semi->away_goals[0] = 1;
    semi->outcome = 3;  // the own club goes out in round 1
    k->round = 2;
    k->records[0][0].matches = 1;
    k->records[0][0].rating = 60;
    sim_competitions_step_end();
    EXPECT_EQ(k->finished, 1);
    EXPECT_FALSE(ran(14));
    EXPECT_EQ(sim_competition_experience_record(0)->competition, 6);
    EXPECT_EQ(sim_competition_experience_record(0)->points, 240);  // (80 + 80) x 1.5
    EXPECT_EQ(sim_current_history_record()[808 + 2 * 6], 4);       // last four
    EXPECT_EQ(sim_current_history_record()[809 + 2 * 6], 1);       // out in round 1
}

// Drawing a knockout round at a step end clears the schedule entries of the drawn fixtures'
// calendar step, and no other step's.
TEST(SimCompetitionEnd, DrawingARoundClearsItsStepsSchedule) {
    EndOfSeason season;
    KnockoutBlock* k = sim_knockout_block_at(0);
    k->competition = 6;
    const int32_t clubs[4] = {1, 5, 6, 7};
    std::memcpy(k->clubs, clubs, sizeof clubs);
    sim_knockout_draw_round(k, 0, 0);
    sim_knockout_fixture(k, 0, 0, 0)->outcome = 2;
    sim_knockout_fixture(k, 0, 1, 0)->outcome = 2;
    k->round = 1;
    for (int step = 0; step < 96; ++step) {
        sim_calendar_step_at(step)->schedule[0] = {12, 1, 0};
        sim_calendar_step_at(step)->schedule[1] = {13, 0, 105};
    }
    sim_competitions_step_end();
    const FixtureRecord* final = sim_knockout_fixture(k, 1, 0, 0);
    ASSERT_EQ(final->home, 1);  // the final is drawn
    for (int step = 0; step < 96; ++step) {
        const CalendarStep* c = sim_calendar_step_at(step);
        const bool cleared = step == final->step;
        EXPECT_EQ(c->schedule[0].item, cleared ? 0 : 12) << step;
        EXPECT_EQ(c->schedule[1].item, cleared ? 0 : 13) << step;
        EXPECT_EQ(c->schedule[1].player_id, cleared ? 0 : 105) << step;
    }
}

// Distinction 2 goes to the candidate with the best score, from the holder; without a
// candidate the holder keeps it while his goals hold up.
TEST(SimCompetitionEnd, SeasonDistinctionTwoChangesHands) {
    EndOfSeason season;
    for (int s = 0; s < 3; ++s) {
        Regular(s, 70);
    }
    Entry(0, 6, 12);  // 24 goals over the two seasons
    Entry(1, 6, 15);  // 30: the best score
    Entry(2, 6, 5);   // the holder
    Hold(2, 2);
    sim_season_distinctions_update();
    EXPECT_EQ(Distinctions(1) & 2u, 2u);
    EXPECT_EQ(DistinctionYear(1, 0), 3);
    EXPECT_EQ(EverGiven(1) & 2u, 2u);
    EXPECT_NE(sim_member_event_bit(1, 1), 0u);
    EXPECT_NE(sim_member_event_bit(1, 77), 0u);
    EXPECT_EQ(Distinctions(2) & 2u, 0u);
    EXPECT_EQ(DistinctionYear(2, 0), 0);
    EXPECT_EQ(Distinctions(0) & 2u, 0u);
    EXPECT_TRUE(ran(14));

    // Nobody qualifies any more (too few appearances): the holder keeps the bit with 10 goals
    // in a season, and loses it with 9 in each.
    struct Case {
        int goals;
        bool keeps;
    } cases[] = {{10, true}, {9, false}};
    for (const Case& c : cases) {
        for (int s = 0; s < 3; ++s) {
            Entry(s, 5, 0);
        }
        Hold(1, 2);
        Entry(1, 6, c.goals);
        sim_season_distinctions_update();
        EXPECT_EQ((Distinctions(1) & 2u) != 0, c.keeps) << c.goals;
    }
}

// Nobody holds distinction 32 and the holders of 2 and 4 stand above 61 in both seasons: the
// holder of 2 gets it. A long-serving holder of a distinction aged over 24 gets 64.
TEST(SimCompetitionEnd, AllRoundAndVeteranDistinctions) {
    EndOfSeason season;
    // Holders that keep 2 and 4 (goals, assists and a steady line-up share), nobody else
    // qualifies (no appearances).
    Entry(0, 6, 10);
    Entry(0, 8, 70);
    Entry(1, 7, 8);
    Entry(1, 8, 70);
    for (int s = 0; s < 2; ++s) {
        Entry(s, 11, 10);
        Entry(s, 12, 10);
    }
    Hold(0, 2);
    Hold(1, 4);
    SquadMember& veteran = sim_state().own.squad.members[1];
    veteran.flags |= 0x200000;
    sim_own_member_stats(1)[6] = 5;
    sim_season_distinctions_update();
    EXPECT_EQ(Distinctions(0), 2u | 32u);
    EXPECT_EQ(DistinctionYear(0, 4), 3);
    EXPECT_NE(sim_member_event_bit(0, 5), 0u);
    EXPECT_EQ(Distinctions(1), 4u | 64u);
    EXPECT_NE(sim_member_event_bit(1, 6), 0u);
    EXPECT_NE(sim_member_event_bit(1, 77), 0u);
}

// The milestones of the club's rise, at every step end, from the season flags and the result
// bytes of the current season record.
TEST(SimCompetitionEnd, ProgressMilestones) {
    struct Case {
        int club;  // 1 is of the fixed first division, 25 is not
        uint32_t season_flags;
        int cup11, cup12, league1;  // result bytes of competitions 11, 12 and 1
        bool preset19;
        bool f19, f20, f21, event46;
    } cases[] = {
        {1, 1024, 1, 1, 0, false, true, true, true, true},
        {1, 0, 1, 1, 0, false, false, false, false, false},
        {1, 1024, 0, 1, 0, false, true, false, false, true},
        {1, 1024, 1, 1, 0, true, true, true, true, false},  // 19 was set: no second event
        {25, 4096 | 1024, 1, 0, 0, false, true, true, true, true},
        {25, 4096 | 1024, 1, 0, 3, false, true, true, false, true},
        {25, 1024, 1, 0, 0, false, false, false, false, false},
        {25, 4096, 1, 0, 0, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        EndOfSeason season;
        sim_state().own.club_record.club_id = c.club;
        sim_history_flag_set(c.season_flags);
        uint8_t* record = sim_current_history_record();
        record[808 + 2 * 11] = static_cast<uint8_t>(c.cup11);
        record[808 + 2 * 12] = static_cast<uint8_t>(c.cup12);
        record[808 + 2 * 1] = static_cast<uint8_t>(c.league1);
        if (c.preset19) {
            sim_game_flag_set(19);
        }
        sim_competitions_step_end();
        const int at = static_cast<int>(&c - cases);
        EXPECT_EQ(sim_game_flag_test(19), c.f19) << at;
        EXPECT_EQ(sim_game_flag_test(20), c.f20) << at;
        EXPECT_EQ(sim_game_flag_test(21), c.f21) << at;
        EXPECT_EQ(sim_game_event_bit(46) != 0, c.event46) << at;
        EXPECT_EQ(sim_game_event_bit(47) != 0, c.f20) << at;
        EXPECT_EQ((sim_state().own.step_notice & 2) != 0, c.f21) << at;
    }
}
