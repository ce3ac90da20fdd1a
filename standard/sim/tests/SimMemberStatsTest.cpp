#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

void ownClubIsClub1() {
    for (int club = 1; club < 40; ++club) {
        FillRosterFromMaster(club);
    }
    sim_build_squad_ex(sim_state().own.squad, 1, nullptr);
    sim_state().own.club_record = *sim_club_record(1);
}

// Names "P<id>" for the ranked lists, and none for player 999.
const uint16_t* testName(int32_t person) {
    static uint16_t buffer[24];
    if (person == 999) {
        return nullptr;
    }
    const std::string s = "P" + std::to_string(person);
    std::memset(buffer, 0, sizeof buffer);
    for (size_t i = 0; i < s.size(); ++i) {
        buffer[i] = static_cast<uint16_t>(s[i]);
    }
    return buffer;
}

struct Names {
    Names() { sim_set_person_name_source(testName); }
    ~Names() { sim_set_person_name_source(nullptr); }
};

// A played home match of the own club (club 1) against club 2.
struct OwnResult {
    FixtureRecord fixture{};
    MatchResultBlock block{};
    OwnResult(int competition, int goals_for, int goals_against) {
        fixture.step = 20;
        fixture.home = 1;
        fixture.away = 2;
        block.competition = competition;
        block.sides[0].clubId = 1;
        block.sides[1].clubId = 2;
        block.sides[0].periodGoals[0] = static_cast<uint8_t>(goals_for);
        block.sides[1].periodGoals[0] = static_cast<uint8_t>(goals_against);
        block.outcome = goals_for == goals_against ? 1 : goals_for > goals_against ? 2 : 3;
        block.bestSide = 1;
    }
    MatchResultPlayer& play(int slot, int role, int minutes, int rating) {
        MatchResultPlayer& p = block.sides[0].players[slot];
        p.playerId = sim_state().own.squad.members[slot].player_id;
        p.role = role;
        p.minutes = static_cast<uint8_t>(minutes);
        p.rating = static_cast<uint8_t>(rating);
        p.mainPosition = 5;
        return p;
    }
    void event(int minute, int side, int type, int player, int detail) {
        for (MatchResultEvent& e : block.events) {
            if (e.type == 0) {
                e = {minute, side, type, player, {}, {}};
                e.SetDetailWord(detail);
                return;
            }
        }
    }
    void record() {
        sim_match_record(block.competition, &fixture, &block, nullptr, nullptr, nullptr, 0);
    }
};

int keys(int list, int entry) {
    return static_cast<int>(sim_ranked_list(list)[entry].key);
}

}  // namespace

TEST(SimMemberStats, RankedListKeepsEachNameOnceAtItsBestKey) {
    LoadedArchive archive;
    Names names;
    struct Step {
        int player;
        uint32_t key;
        int top[3];  // keys of entries 9, 8, 7 afterwards
        int player9;
    } steps[] = {
        {10, 5, {5, 0, 0}, 10},   {11, 8, {8, 5, 0}, 11},
        {12, 5, {8, 5, 5}, 11},    // equal to an entry: below it
        {10, 3, {8, 5, 5}, 11},    // a smaller key for a listed name changes nothing
        {10, 9, {9, 8, 5}, 10},    // a larger one moves him up and leaves one entry of his
        {999, 20, {9, 8, 5}, 10},  // no name: nothing entered
    };
    for (const Step& s : steps) {
        sim_ranked_list_add(2, s.player, 0, s.key, true);
        EXPECT_EQ(keys(2, 9), s.top[0]) << s.player << " " << s.key;
        EXPECT_EQ(keys(2, 8), s.top[1]) << s.player << " " << s.key;
        EXPECT_EQ(keys(2, 7), s.top[2]) << s.player << " " << s.key;
        EXPECT_EQ(sim_ranked_list(2)[9].player_id, s.player9);
    }
    int entries = 0;
    for (int e = 0; e < kSimRankedEntries; ++e) {
        entries += sim_ranked_list(2)[e].player_id == 10 ? 1 : 0;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(sim_ranked_list(2)[6].key, 0u);
}

TEST(SimMemberStats, KeeperMinutesWithoutConceding) {
    LoadedArchive archive;
    struct Goal {
        int minute, side;
    };
    struct Case {
        int run;
        int role, minutes, on_minute;  // on_minute >= 0: came on then
        Goal goals[3];
        int recorded, run_after;
    } cases[] = {
        {100, 2, 90, -1, {}, 190, 190},                      // nothing conceded
        {30, 2, 90, -1, {{20, 1}, {70, 1}}, 50, 20},         // run 30 + 20, gap 50, 20 after
        {0, 2, 90, -1, {{10, 1}, {15, 0}, {85, 1}}, 75, 5},  // the gap; own goals do not count
        {40, 1, 30, 60, {{50, 1}, {80, 1}}, 60, 10},         // before he came on: not his
        {9990, 2, 90, -1, {}, 9999, 9999},                   // capped
    };
    for (const Case& c : cases) {
        MatchResultBlock block{};
        MatchResultPlayer& p = block.sides[0].players[3];
        p.role = c.role;
        p.minutes = static_cast<uint8_t>(c.minutes);
        int n = 0;
        if (c.on_minute >= 0) {
            block.events[n] = {c.on_minute, 0, 3, 3, {}, {}};
            block.events[n++].SetDetailWord(7);
        }
        for (const Goal& g : c.goals) {
            if (g.minute > 0) {
                block.events[n++] = {g.minute, g.side, 1, 0, {}, {}};
            }
        }
        uint16_t run = static_cast<uint16_t>(c.run);
        EXPECT_EQ(sim_keeper_clean_minutes(run, &block, 0, 3), c.recorded) << c.run;
        EXPECT_EQ(run, c.run_after) << c.run;
    }
}

TEST(SimMemberStats, AMatchFillsTheMonthEntryAndTheSeasonRecord) {
    LoadedArchive archive;
    Names names;
    ownClubIsClub1();
    sim_state().div1[0] = 1;  // the own club's division is the first
    // The league block lists the own club: slot 0's first appearance in it.
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    league->clubs[0] = 1;
    league->records[0][0].matches = 1;
    league->records[0][5].matches = 4;
    SquadMember* m = sim_state().own.squad.members;
    m[0].condition_bonus = 0;
    OwnResult r(1, 2, 0);
    MatchResultPlayer& a = r.play(0, 2, 90, 70);
    a.goals = 2;
    a.assists = 1;
    a.yellowCards = 1;
    a.kind14 = 40;
    r.play(5, 1, 20, 60);
    r.play(6, 1, 0, 0);  // on the bench
    // Slot 6 had a run of appearances; slot 5's month entry held another player.
    uint8_t* season6 = sim_own_member_stats(6);
    std::memcpy(season6, &m[6].player_id, 4);
    season6[10] = 4;
    uint8_t* month5 = sim_current_season_entry(5);
    const int32_t stranger = 77;
    std::memcpy(month5, &stranger, 4);
    month5[5] = 9;
    r.record();

    const uint8_t* m0 = sim_current_season_entry(0);
    int32_t id;
    std::memcpy(&id, m0, 4);
    EXPECT_EQ(id, m[0].player_id);
    // listed, appearances, goals, assists, rating, yellow, red, league listed, counting listed,
    // counting appearances, first averaged byte
    const int at[11] = {4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16};
    const int month0[11] = {1, 1, 2, 1, 70, 1, 0, 1, 1, 1, 40};
    const int month5Expected[11] = {1, 1, 0, 0, 60, 0, 0, 1, 1, 1, 0};
    const int month6[11] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0};
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(m0[at[k]], month0[k]) << at[k];
        EXPECT_EQ(sim_current_season_entry(5)[at[k]], month5Expected[k]) << at[k];
        EXPECT_EQ(sim_current_season_entry(6)[at[k]], month6[k]) << at[k];
    }
    const uint8_t* s0 = sim_own_member_stats(0);
    // appearances, appearance run, longest run, goals, scoring run, longest, assists
    EXPECT_EQ(sim_stat16(s0, 8), 1);
    EXPECT_EQ(sim_stat16(s0, 10), 1);
    EXPECT_EQ(sim_stat16(s0, 12), 1);
    EXPECT_EQ(sim_stat16(s0, 16), 2);
    EXPECT_EQ(sim_stat16(s0, 18), 1);
    EXPECT_EQ(sim_stat16(s0, 20), 1);
    EXPECT_EQ(sim_stat16(s0, 22), 1);
    EXPECT_EQ(s0[24], 70);
    EXPECT_EQ(sim_stat16(sim_own_member_stats(6), 10), 0);  // listed, not played: run reset
    EXPECT_EQ(m[0].condition_bonus, 4);                     // 4 x his run of 1
    // Member event bits: every appearance 21, a starter 24, the first counting appearance 22,
    // the first division every time 11 and the first time 13.
    for (int bit : {21, 22, 24, 11, 13}) {
        EXPECT_NE(sim_member_event_bit(0, bit), 0u) << bit;
    }
    EXPECT_NE(sim_member_event_bit(5, 11), 0u);
    EXPECT_EQ(sim_member_event_bit(5, 13), 0u);  // his fourth match in the league
    EXPECT_EQ(sim_member_event_bit(5, 24), 0u);
    EXPECT_EQ(sim_member_event_bit(6, 21), 0u);
    // The record tables: goals and assists of slot 0 lead their lists.
    EXPECT_EQ(sim_ranked_list(kSimListGoals)[9].player_id, m[0].player_id);
    EXPECT_EQ(sim_ranked_list(kSimListGoals)[9].key, 2u);
    EXPECT_EQ(sim_ranked_list(kSimListGoals)[9].value, m[0].natural_position);
    EXPECT_EQ(sim_ranked_list(kSimListAppearances)[8].key, 1u);  // slots 0 and 5
}

TEST(SimMemberStats, FatigueAfterTheMatchAndFamiliarityOfThePlayers) {
    LoadedArchive archive;
    ownClubIsClub1();
    SquadMember* m = sim_state().own.squad.members;
    struct Case {
        int slot, role, minutes, apps_before, stamina, fatigue;
    } cases[] = {
        {0, 2, 90, 0, 50, 1},   // load 2, 2 for 80 minutes or more, -3 for stamina 50..59
        {1, 2, 60, 29, 20, 7},  // load 2, 1 for 46..79 minutes, 4 for his 30th appearance
        {2, 1, 90, 44, 95, 4},  // load 2, 2, 8 for his 45th appearance, -8 for stamina 90 and up
        {3, 1, 0, 9, 39, 1},    // load 2, -1 for stamina 30..39; no appearance: still 9
        {4, 0, 0, 0, 50, -8},   // not in the match squad
        {5, 2, 30, 0, 99, 0},   // load 2 - 8: never below 0
    };
    OwnResult r(1, 1, 0);
    for (const Case& c : cases) {
        r.play(c.slot, c.role, c.minutes, c.minutes > 0 ? 60 : 0);
        m[c.slot].params[22] = static_cast<uint8_t>(c.stamina);
        m[c.slot].fatigue = 20;
        uint8_t* month = sim_current_season_entry(c.slot);
        std::memcpy(month, &m[c.slot].player_id, 4);
        month[5] = static_cast<uint8_t>(c.apps_before);
    }
    const SquadRecord& squad = sim_state().own.squad;
    int32_t before[4][4];
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            before[a][b] = squad.pair_familiarity[a][b];
        }
    }
    MatchDayHeader header{};
    header.match_load = 2;
    sim_match_record(1, &r.fixture, &r.block, &header, nullptr, nullptr, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(m[c.slot].fatigue, 20 + c.fatigue) << c.slot;
    }
    // Slots 0, 1 and 2 played: each pair gains 300 by the class of the partner in his
    // personality row, doubled; slot 3 (no minutes) gains nothing.
    static const float kFactor[8] = {0.5f, 0.75f, 0.9f, 1.0f, 1.05f, 1.15f, 1.2f, 1.3f};
    for (int a = 0; a < 4; ++a) {
        const uint8_t* row = sim_table91_row(sim_player_personality(m[a].player_id));
        for (int b = 0; b < 4; ++b) {
            const int cls = row[sim_player_personality(m[b].player_id)];
            const int gain = a == b || a == 3 || b == 3
                                 ? 0
                                 : static_cast<int>(300 * kFactor[cls > 7 ? 7 : cls]) * 2;
            EXPECT_EQ(squad.pair_familiarity[a][b], before[a][b] + gain) << a << " " << b;
        }
    }
}

TEST(SimMemberStats, HomeMatchIncomeKeepsCrowdsSupportersAndTotals) {
    LoadedArchive archive;
    ownClubIsClub1();
    struct Match {
        int step, crowd, change;
    } matches[] = {
        {16, 10000, 30},   // month 2, week 0
        {18, 20000, -10},  // month 2, week 1
        {27, 6000, -4},    // month 3
    };
    int gate = 0;
    for (const Match& c : matches) {
        OwnResult r(1, 1, 1);
        r.fixture.step = c.step;
        SupporterChangeRecord post{};
        post.change = c.change;
        AttendanceRecord& a = sim_match_day_attendance_record();
        a = AttendanceRecord{};
        a.public_count = c.crowd - 300;
        a.supporters[1] = 100;
        a.members[0] = 200;
        a.broadcast = 500;
        MatchIncomeRecord income{};
        income.gate = c.crowd * 3;
        gate += income.gate;
        sim_match_record(1, &r.fixture, &r.block, nullptr, &post, &income, 1);
    }
    EXPECT_EQ(sim_calendar_step_at(16)->income_value, 10000);
    EXPECT_EQ(sim_calendar_step_at(18)->income_value, 20000);
    EXPECT_EQ(sim_month_mean_crowd(2), 15000);
    EXPECT_EQ(sim_month_mean_crowd(3), 6000);
    EXPECT_EQ(sim_season_mean_crowd(), 12000);
    EXPECT_EQ(sim_month_supporter_tally(2), 20);
    EXPECT_EQ(sim_month_supporter_tally(3), -4);
    EXPECT_EQ(sim_supporter_loss_run(), 2);
    EXPECT_EQ(sim_season_gate_total(), gate);
    EXPECT_EQ(sim_season_broadcast_total(), 1500);
    // Without income nothing of it is kept.
    OwnResult r(1, 0, 0);
    r.fixture.step = 40;
    SupporterChangeRecord post{};
    post.change = 5;
    MatchIncomeRecord income{};
    sim_match_day_attendance_record().public_count = 9000;
    sim_match_record(1, &r.fixture, &r.block, nullptr, &post, &income, 0);
    EXPECT_EQ(sim_calendar_step_at(40)->income_value, 0);
    EXPECT_EQ(sim_supporter_loss_run(), 2);
}

TEST(SimMemberStats, SupportersStayWithinTheirRange) {
    LoadedArchive archive;
    struct Case {
        int before, change, after;
    } cases[] = {{100, -300, 0}, {199990, 50, 200000}, {5000, -20, 4980}};
    int total = 0;
    for (const Case& c : cases) {
        sim_state().own.supporter_figure = c.before;
        sim_supporters_add(c.change);
        total += c.change;
        EXPECT_EQ(sim_state().own.supporter_figure, c.after);
        EXPECT_EQ(sim_supporters_last_change(), c.change);
    }
    EXPECT_EQ(sim_season_supporter_total(), total);
}

TEST(SimMemberStats, LeagueStatisticsListsKeepTheLeaderLast) {
    LoadedArchive archive;
    ownClubIsClub1();
    LeagueStatEntry list[10] = {};
    const int values[] = {5, 3, 5, 0, 7};
    for (int i = 0; i < 5; ++i) {
        sim_league_stat_insert(list, 10, {i + 1, 100 + i, i, static_cast<uint8_t>(values[i]), {}});
    }
    // 7, then the first 5, the second 5, then 3; a 0 never enters.
    const int clubs[5] = {5, 1, 3, 2, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(list[9 - k].club, clubs[k]) << k;
    }
    // A league whose records are all 0 lists nobody; then its scorers in the order found.
    LeagueBlock* b = sim_league_block_at(1);
    b->competition = 2;
    const int32_t ids[4] = {2, 3, 4, 5};
    std::memcpy(b->clubs, ids, sizeof ids);
    LeagueStatEntry scorers[10];
    sim_league_top_scorers(scorers, 2);
    for (const LeagueStatEntry& e : scorers) {
        EXPECT_EQ(e.club, 0);
    }
    b->records[1][2].goals = 4;
    b->records[2][0].goals = 4;
    b->records[0][1].goals = 1;
    sim_league_top_scorers(scorers, 2);
    EXPECT_EQ(scorers[9].club, 3);
    EXPECT_EQ(scorers[9].slot, 2);
    EXPECT_EQ(scorers[8].club, 4);
    EXPECT_EQ(scorers[7].club, 2);
    EXPECT_EQ(scorers[7].value, 1);
    EXPECT_FALSE(sim_match_squads_in_use());
    // After 12 rounds the ratings list wants 12 / 3 x 2 = 8 matches.
    b->match_days = 12;
    b->records[0][0] = {7, 0, 0, 70, 0};
    b->records[0][1] = {8, 1, 0, 65, 0};
    LeagueStatEntry ratings[10];
    EXPECT_EQ(sim_league_rating_list(ratings, 10, 2, 0, 0, 45), 1);
    EXPECT_EQ(ratings[9].slot, 1);
    EXPECT_EQ(ratings[9].value, 65);
    EXPECT_EQ(ratings[8].club, 0);
}

// The own division's three lists, refreshed together, are the lists the scorers, assists and
// ratings of every age give one by one.
TEST(SimMemberStats, OneWalkGivesTheListsOneByOne) {
    LoadedArchive archive;
    ownClubIsClub1();
    SeasonState& st = sim_state();
    std::memset(st.div1, 0, sizeof st.div1);
    std::memset(st.div2, 0, sizeof st.div2);
    st.div1[0] = 1;
    ASSERT_EQ(sim_own_club_division(), 1);
    LeagueBlock* b = sim_league_block_at(0);
    b->competition = 1;
    uint32_t seed = 7;
    for (int c = 0; c < 20; ++c) {
        b->clubs[c] = c == 7 ? -1 : c + 1;  // a hole the walks pass over
        for (int s = 0; s < 23; ++s) {
            seed = seed * 1103515245u + 12345u;
            b->records[c][s] = {
                static_cast<uint8_t>((seed >> 8) % 13), static_cast<uint8_t>((seed >> 12) % 6),
                static_cast<uint8_t>((seed >> 16) % 5), static_cast<uint8_t>((seed >> 20) % 90), 0};
        }
    }
    for (int days : {12, 6}) {  // after 10 rounds the ratings want two thirds of the matches
        b->match_days = days;
        LeagueStatEntry scorers[10], assists[10], ratings[10];
        sim_league_top_scorers(scorers, 1);
        sim_league_top_assists(assists, 1);
        sim_league_top_ratings(ratings, 1, 0, 0, 45);
        EXPECT_NE(ratings[9].player, 0);
        std::memset(sim_league_stat_list(0), 0xab, 3 * sizeof scorers);
        sim_league_stat_lists_refresh(1);
        EXPECT_EQ(std::memcmp(sim_league_stat_list(0), scorers, sizeof scorers), 0) << days;
        EXPECT_EQ(std::memcmp(sim_league_stat_list(1), assists, sizeof assists), 0) << days;
        EXPECT_EQ(std::memcmp(sim_league_stat_list(2), ratings, sizeof ratings), 0) << days;
        EXPECT_FALSE(sim_match_squads_in_use());
        LeagueStatEntry lists[3][10];
        std::memset(lists, 0xab, sizeof lists);
        sim_league_top_lists(lists[0], lists[1], lists[2], 1);
        EXPECT_EQ(std::memcmp(lists[0], scorers, sizeof scorers), 0) << days;
        EXPECT_EQ(std::memcmp(lists[1], assists, sizeof assists), 0) << days;
        EXPECT_EQ(std::memcmp(lists[2], ratings, sizeof ratings), 0) << days;
        EXPECT_FALSE(sim_match_squads_in_use());
    }
    // A competition that is no league of the season gives three empty lists.
    LeagueStatEntry lists[3][10], empty[3][10] = {};
    std::memset(lists, 0xab, sizeof lists);
    sim_league_top_lists(lists[0], lists[1], lists[2], 0);
    EXPECT_EQ(std::memcmp(lists, empty, sizeof lists), 0);
}

TEST(SimMemberStats, MatchExperienceNeedsFifteenMinutes) {
    LoadedArchive archive;
    ownClubIsClub1();
    SquadMember* m = sim_state().own.squad.members;
    for (int minutes : {14, 15}) {
        OwnResult r(1, 1, 0);
        MatchResultPlayer& p = r.play(0, 2, minutes, 60);
        p.mainPosition = m[0].natural_position;
        int32_t before[55];
        std::memcpy(before, m[0].param_values, sizeof before);
        sim_match_experience_apply(&r.block);
        EXPECT_EQ(std::memcmp(before, m[0].param_values, sizeof before) != 0, minutes == 15)
            << minutes;
    }
    // Only the own side is credited.
    OwnResult other(1, 1, 0);
    other.block.sides[0].clubId = 3;
    other.play(1, 2, 90, 60);
    int32_t before[55];
    std::memcpy(before, m[1].param_values, sizeof before);
    sim_match_experience_apply(&other.block);
    EXPECT_EQ(std::memcmp(before, m[1].param_values, sizeof before), 0);
}

TEST(SimMemberStats, RegularsTakeDistinctionOne) {
    LoadedArchive archive;
    ownClubIsClub1();
    struct Case {
        int slot, listed, played;
        uint32_t held_before;
        bool held, event;
    } cases[] = {
        {0, 20, 10, 0, true, true},
        {1, 20, 9, 0, false, false},  // one appearance short
        {2, 19, 12, 0, false, false},
        {3, 30, 30, 1, true, false},  // held already: no new event
    };
    for (const Case& c : cases) {
        uint8_t* entry = sim_current_season_entry(c.slot);
        entry[14] = static_cast<uint8_t>(c.listed);
        entry[15] = static_cast<uint8_t>(c.played);
        std::memcpy(sim_personal_record(c.slot) + 52, &c.held_before, 4);
    }
    sim_regular_distinction_update();
    for (const Case& c : cases) {
        uint32_t held;
        uint32_t ever;
        std::memcpy(&held, sim_personal_record(c.slot) + 52, 4);
        std::memcpy(&ever, sim_personal_record(c.slot) + 56, 4);
        EXPECT_EQ((held & 1u) != 0, c.held) << c.slot;
        EXPECT_EQ((ever & 1u) != 0, c.event) << c.slot;
        EXPECT_EQ(sim_member_event_bit(c.slot, 0) != 0, c.event) << c.slot;
    }
}
