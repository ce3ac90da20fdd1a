#include <gtest/gtest.h>

#include "standard/app/GameFlowRequest.h"

#include <array>
#include <cstring>
#include <vector>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The own club plays as club 1; every roster is filled from the master table.
void ownClubIsClub1() {
    for (int club = 1; club < 40; ++club) {
        FillRosterFromMaster(club);
    }
    sim_build_squad_ex(sim_state().own.squad, 1, nullptr);
    sim_state().own.club_record = *sim_club_record(1);
}

// A squad of two members, players 100 and 200, without a manager.
void twoMembers(SquadRecord& q, int club) {
    std::memset(&q, 0, sizeof q);
    q.club_id = club;
    q.members[0].player_id = 100;
    q.members[5].player_id = 200;
}

int formValue(const SquadMember& m) {
    return m.condition_bonus != 0 ? 50 + m.condition_bonus : 50 - m.fatigue;
}

// A played own match of competition `competition` (own club at home unless `away`).
struct OwnResult {
    FixtureRecord fixture{};
    MatchResultBlock block{};
    OwnResult(int competition, bool away, int goals_for, int goals_against) {
        fixture.step = 20;
        fixture.home = away ? 2 : 1;
        fixture.away = away ? 1 : 2;
        const int own = away ? 1 : 0;
        block.competition = competition;
        block.sides[own].clubId = 1;
        block.sides[1 - own].clubId = 2;
        block.sides[own].periodGoals[0] = static_cast<uint8_t>(goals_for);
        block.sides[1 - own].periodGoals[1] = static_cast<uint8_t>(goals_against);
        block.outcome = goals_for == goals_against             ? 1
                        : (goals_for > goals_against) == !away ? 2
                                                               : 3;
        block.bestSide = 1 - own;
    }
    void record() {
        sim_match_record(block.competition, &fixture, &block, nullptr, nullptr, nullptr, 0);
    }
};

}  // namespace

TEST(SimOwnMatch, PreFormIsFixedBySideAndSequence) {
    LoadedArchive archive;
    ownClubIsClub1();
    sim_state().own.club_record.reserved13[0] = 10;  // the own club's two home bytes
    sim_state().own.club_record.reserved13[1] = 5;
    FixtureRecord f{};
    f.step = 9;
    f.home = 1;
    f.away = 2;
    ASSERT_EQ(sim_fixture_label(&f), 0);
    SquadRecord q, other;
    twoMembers(other, kSimOwnClubAlias);
    struct Case {
        int club;
        int v[2];
    } cases[] = {
        {kSimOwnClubAlias, {68, 83}},  // home: + 10 + 5
        {2, {38, 53}},                 // away: minus the home club's bytes
        {3, {53, 68}},                 // neither side: base 0
    };
    for (const Case& c : cases) {
        twoMembers(q, c.club);
        sim_match_pre_form(q, other, 1, &f, 0);
        EXPECT_EQ(formValue(q.members[0]), c.v[0]) << c.club;
        EXPECT_EQ(formValue(q.members[5]), c.v[1]) << c.club;
        // Every preparation gives the same form, whatever the random streams did in between.
        const SquadRecord first = q;
        RandomStreams::Next(1);
        RandomStreams::Next(5);
        q.members[0].fatigue = 99;
        q.members[5].mood = 7;
        sim_match_pre_form(q, other, 1, &f, 0);
        for (int s : {0, 5}) {
            EXPECT_EQ(q.members[s].fatigue, first.members[s].fatigue);
            EXPECT_EQ(q.members[s].condition_bonus, first.members[s].condition_bonus);
            EXPECT_EQ(q.members[s].mood, first.members[s].mood);
        }
    }
}

TEST(SimOwnMatch, FindLeavesTheStepUnplayedAndPrepareSetsTheHeader) {
    LoadedArchive archive;
    ownClubIsClub1();
    CupGroupBlock* g = sim_cup_group_block_at(0);
    g->competition = 3;
    const int32_t clubs[16] = {1, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 0, 18, 21, 24, 0};
    std::memcpy(g->clubs, clubs, sizeof(clubs));
    sim_cup_groups_generate(g, 0);
    sim_state().date.month = 1;
    sim_state().date.half = 1;
    sim_state().date.step = 9;
    auto played = [&] {
        int n = 0;
        for (int group = 0; group < 4; ++group) {
            for (const FixtureRecord& f : g->fixtures[group]) {
                n += f.step == 9 && f.outcome != 0 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_EQ(sim_own_matches_find(), 1);
    EXPECT_EQ(played(), 0);
    EXPECT_EQ(sim_match_day_header()->competition, 3);
    EXPECT_EQ(sim_match_day_header()->prepared, 0);
    EXPECT_EQ(sim_own_matches_prepare(), 1);
    EXPECT_GE(played(), 4);
    const MatchDayHeader* h = sim_match_day_header();
    EXPECT_EQ(h->prepared, 1);
    EXPECT_GT(h->crowd, 0);
    const OwnMatchEntry* e = sim_own_match_current();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fixture->outcome, 0);
    const int home[4] = {1, 2, 1, 2};
    const int away[4] = {2, 1, 2, 1};
    const int* codes = e->fixture->home == 1 ? home : away;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h->side_codes[i], codes[i]);
    }
    // Kick-off: both match squads, the opponent's form and eligibility, and the header.
    RandomStreams::Seed(1, 7);
    sim_match_kickoff_setup();
    ASSERT_TRUE(sim_match_squads_in_use());
    SquadRecord* squads = sim_match_squads();
    const int own = e->fixture->home == 1 ? 0 : 1;
    EXPECT_EQ(squads[1 - own].club_id, own == 0 ? e->fixture->away : e->fixture->home);
    EXPECT_EQ(h->competition, 3);
    EXPECT_EQ(h->big_crowd, h->crowd / 4096 > 11 ? 1 : 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h->side_codes[i], codes[i]);
    }
    int starters = 0;
    for (const SquadMember& m : squads[1 - own].members) {
        starters += m.match_state == 2 ? 1 : 0;
    }
    EXPECT_EQ(starters, 11);
    SquadRecord again = squads[1 - own];
    sim_match_pre_form(again, squads[own], 3, e->fixture, h->big_crowd);
    for (int s = 0; s < kSimSquadSlots; ++s) {
        EXPECT_EQ(again.members[s].fatigue, squads[1 - own].members[s].fatigue);
        EXPECT_EQ(again.members[s].condition_bonus, squads[1 - own].members[s].condition_bonus);
    }
    // The match eligibility of the own side's match squad reaches the live squad, within the
    // bench of 7.
    const LineupSet& set = sim_active_lineup(squads[own]);
    const int late = set.bench[8];
    if (late >= 0) {
        squads[own].members[late].match_state = 1;
    }
    sim_match_eligibility_copy();
    for (int s = 0; s < kSimSquadSlots; ++s) {
        EXPECT_EQ(sim_state().own.squad.members[s].match_state, squads[own].members[s].match_state);
    }
    if (late >= 0) {
        EXPECT_EQ(sim_state().own.squad.members[late].match_state, 0);
    }
    sim_match_squads_clear();
    sim_own_match_day_close();
    EXPECT_EQ(h->prepared, 0);
}

TEST(SimOwnMatch, RecordCountsTheClubFigures) {
    LoadedArchive archive;
    ownClubIsClub1();
    const uint8_t* h = sim_current_history_record();
    const uint8_t* row = h + 14;  // the first division's row
    int32_t* all = sim_all_time_counters();
    OwnResult(1, false, 2, 0).record();  // home win 2-0
    OwnResult(1, true, 1, 1).record();   // away draw 1-1
    OwnResult(3, true, 0, 3).record();   // away loss 0-3 in a cup
    // Season figures: home/away games, home/away wins, losses, draws, goals for/against,
    // longest winning, losing, scoring and clean-sheet runs.
    const int season[13] = {1, 2, 1, 0, 1, 1, 3, 4, 0, 1, 1, 2, 1};
    const int league[14] = {1, 1, 1, 0, 0, 1, 3, 1, 0, 1, 0, 2, 1, 4};  // + points
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(h[i], season[i]) << i;
    }
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(row[i], league[i]) << i;
    }
    EXPECT_EQ(h[13], 0);  // points only in the league rows
    // All-time: home and away games, wins, losses, draws, goals for and against.
    const int totals[7] = {1, 2, 1, 1, 1, 3, 4};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(all[i], totals[i]) << i;
    }
    // Saturation: words stay at 99,999,999, history bytes at 255.
    all[2] = 99999999;
    sim_current_history_record()[2] = 255;
    OwnResult(1, false, 1, 0).record();
    EXPECT_EQ(all[2], 99999999);
    EXPECT_EQ(h[2], 255);
}

TEST(SimOwnMatch, EveryFourthStraightLeagueLossSetsEventBit42) {
    LoadedArchive archive;
    ownClubIsClub1();
    for (int loss = 1; loss <= 8; ++loss) {
        sim_state().event_state.game_bits[1] = 0;
        OwnResult(2, loss % 2 == 0, 0, 1).record();
        EXPECT_EQ(sim_game_event_bit(42) != 0, loss == 4 || loss == 8) << loss;
    }
    EXPECT_EQ(sim_current_history_record()[28 + 10], 8);  // longest losing run of the row
    // A cup loss in between keeps the league run.
    OwnResult(4, false, 0, 2).record();
    sim_state().event_state.game_bits[1] = 0;
    for (int loss = 9; loss <= 12; ++loss) {
        OwnResult(2, false, 0, 1).record();
    }
    EXPECT_NE(sim_game_event_bit(42), 0u);
}

TEST(SimOwnMatch, LeagueRunsWithoutAWinOrAGoalStopAt255) {
    LoadedArchive archive;
    ownClubIsClub1();
    uint8_t* runs = sim_own_match_run_counters();
    // League home matches without a win, league matches without a win, without a goal.
    for (int at : {24, 25, 26}) {
        runs[at] = 254;
    }
    for (int k = 0; k < 2; ++k) {
        OwnResult(1, false, 0, 0).record();
        for (int at : {24, 25, 26}) {
            EXPECT_EQ(runs[at], 255) << at;
        }
    }
    OwnResult(1, false, 1, 0).record();
    for (int at : {24, 25, 26}) {
        EXPECT_EQ(runs[at], 0) << at;
    }
}

TEST(SimOwnMatch, RecordMovesTheMembersMeters) {
    LoadedArchive archive;
    ownClubIsClub1();
    SquadRecord& squad = sim_state().own.squad;
    OwnResult r(1, false, 1, 0);
    struct Case {
        int slot, minutes, rating, role, slump, peak;
    } cases[] = {
        {0, 90, 57, 2, 50, 50},  // nothing
        {1, 90, 80, 2, 60, 20},  // slump +10, peak -30
        {2, 0, 0, 1, 38, 38},    // listed, not played: both -12
        {3, 90, 70, 2, 50, 0},   // man of the match: peak -20 and -100
    };
    for (const Case& c : cases) {
        ASSERT_NE(squad.members[c.slot].player_id, 0);
        squad.members[c.slot].flags |= 0x8000000u | 0x40000u;
        sim_personal_record(c.slot)[80] = 50;
        sim_personal_record(c.slot)[81] = 50;
        MatchResultPlayer& p = r.block.sides[0].players[c.slot];
        p.playerId = squad.members[c.slot].player_id;
        p.minutes = static_cast<uint8_t>(c.minutes);
        p.rating = static_cast<uint8_t>(c.rating);
        p.role = c.role;
    }
    r.block.bestSide = 0;
    r.block.bestIndex = 3;
    r.record();
    for (const Case& c : cases) {
        EXPECT_EQ(sim_personal_record(c.slot)[80], c.slump) << c.slot;
        EXPECT_EQ(sim_personal_record(c.slot)[81], c.peak) << c.slot;
    }
    EXPECT_NE(sim_member_event_bit(3, 74), 0u);
    EXPECT_EQ(sim_member_event_bit(1, 74), 0u);
}

namespace {

std::vector<std::array<uint8_t, 44>> gReports;

void keepReport(const uint8_t* record) {
    std::array<uint8_t, 44> r;
    std::memcpy(r.data(), record, 44);
    gReports.push_back(r);
}

void noAge() {}

}  // namespace

TEST(SimOwnMatch, InjuriesOfTheMatchAreGivenAndReported) {
    LoadedArchive archive;
    ownClubIsClub1();
    sim_set_report_sink(keepReport, noAge);
    SquadRecord& squad = sim_state().own.squad;
    struct Case {
        int kind, half, min_weeks, max_weeks;
        bool training_kept;
    } cases[] = {
        {2, 0, 12, 48, false},  // serious: 12 weeks and more, the training place is lost
        {1, 1, 2, 4, true},     // light, in a week's second half: one week less reported
    };
    for (const Case& c : cases) {
        gReports.clear();
        sim_state().date.half = static_cast<uint8_t>(c.half);
        const int id = squad.members[4].player_id;
        ASSERT_NE(id, 0);
        squad.members[4].status = 0;
        sim_special_training_slot(0).player_id = id;
        OwnResult r(1, false, 1, 0);
        MatchResultPlayer& p = r.block.sides[0].players[4];
        p.playerId = id;
        p.role = 2;
        p.minutes = 30;
        p.rating = 60;
        p.statsWord = c.kind;
        r.record();
        const SquadMember& m = squad.members[4];
        EXPECT_EQ(m.status, c.kind);
        EXPECT_GE(m.status_weeks, c.min_weeks);
        EXPECT_LE(m.status_weeks, c.max_weeks);
        EXPECT_EQ(sim_special_training_slot_used(0), c.training_kept);
        ASSERT_EQ(gReports.size(), 1u);
        int32_t w[4];
        std::memcpy(w, gReports[0].data(), 16);
        EXPECT_EQ(w[0], 1);
        EXPECT_EQ(w[2], id);
        EXPECT_EQ(w[3], c.kind);
        EXPECT_EQ(gReports[0][16], m.status_weeks - c.half);
    }
    sim_set_report_sink(flow_notice_add, flow_notice_age);  // the frame's notice table again
}

TEST(SimOwnMatch, DerbyManOfTheMatchCountsConsecutiveAwards) {
    LoadedArchive archive;
    ownClubIsClub1();
    sim_state().rival_club_id = 2;
    const SquadRecord& squad = sim_state().own.squad;
    const uint8_t* runs = sim_own_match_run_counters();
    auto derby = [&](int best_side, int slot) {
        OwnResult r(1, false, 1, 0);
        r.fixture.home = kSimOwnClubAlias;  // the own club under its alias
        ASSERT_NE(sim_fixture_label(&r.fixture), 0);
        for (int s : {3, 6}) {
            MatchResultPlayer& p = r.block.sides[0].players[s];
            p.playerId = squad.members[s].player_id;
            p.role = 2;
            p.minutes = 90;
            p.rating = 70;
        }
        r.block.bestSide = best_side;
        r.block.bestIndex = slot;
        r.record();
    };
    auto held = [&] {
        int32_t v[2];
        std::memcpy(v, runs + 32, 8);
        return std::array<int32_t, 2>{v[0], v[1]};
    };
    const int32_t a = squad.members[3].player_id;
    const int32_t b = squad.members[6].player_id;
    for (int k = 1; k <= 12; ++k) {
        derby(0, 3);
        EXPECT_EQ(held(), (std::array<int32_t, 2>{a, k < 10 ? k : 10})) << k;
    }
    derby(0, 6);  // another player starts again from 1
    EXPECT_EQ(held(), (std::array<int32_t, 2>{b, 1}));
    derby(1, 0);  // the other side's man of the match clears both
    EXPECT_EQ(held(), (std::array<int32_t, 2>{0, 0}));
}

namespace {

// A league of clubs 1 (the own club), 6, 7 and 8, two legs (6 rounds): club 1 has won 5 of
// its games, the others drew among themselves.
LeagueBlock* leagueWithALeader() {
    LeagueBlock* b = sim_league_block_at(0);
    std::memset(b, 0, sizeof(*b));
    b->competition = 1;
    const int32_t clubs[4] = {1, 6, 7, 8};
    std::memcpy(b->clubs, clubs, sizeof clubs);
    const int games[8][4] = {{1, 6, 2, 0}, {1, 7, 1, 0}, {1, 8, 3, 1}, {6, 1, 0, 1},
                             {7, 1, 0, 2}, {6, 7, 1, 1}, {7, 8, 0, 0}, {6, 8, 2, 2}};
    for (int i = 0; i < 8; ++i) {
        FixtureRecord& f = b->fixtures[i];
        f.home = games[i][0];
        f.away = games[i][1];
        f.home_goals[0] = static_cast<uint8_t>(games[i][2]);
        f.away_goals[0] = static_cast<uint8_t>(games[i][3]);
        f.outcome = games[i][2] > games[i][3] ? 2 : games[i][2] < games[i][3] ? 3 : 1;
    }
    return b;
}

}  // namespace

TEST(SimOwnMatch, LeaguePlaceTestsAndTheSeasonFlagsTheyRaise) {
    LoadedArchive archive;
    ownClubIsClub1();
    const LeagueBlock* b = leagueWithALeader();
    ASSERT_EQ(sim_league_round_count(b), 6);
    // Points (games left): club 1 15 (1), 6 2 (2), 7 2 (2), 8 2 (3).
    struct Case {
        int club;
        bool title_secured, title_possible, top3_secured, top3_possible, bottom3_certain;
    } cases[] = {
        {1, true, true, true, true, false},
        {6, false, false, false, true, true},    // 8 at best, below club 1 even then
        {8, false, false, false, true, true},    // 11 at best, below club 1 even then
        {9, false, false, false, false, false},  // not listed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim_league_title_secured(b, c.club), c.title_secured) << c.club;
        EXPECT_EQ(sim_league_title_possible(b, c.club), c.title_possible) << c.club;
        EXPECT_EQ(sim_league_top3_secured(b, c.club), c.top3_secured) << c.club;
        EXPECT_EQ(sim_league_top3_possible(b, c.club), c.top3_possible) << c.club;
        EXPECT_EQ(sim_league_bottom3_certain(b, c.club), c.bottom3_certain) << c.club;
    }
    // The own club in the first division: the title flag, its event bits and the first-title
    // game flag, once.
    sim_state().div1[0] = 1;
    OwnResult r(1, false, 1, 0);
    r.record();
    EXPECT_TRUE(sim_history_flag_test(1024));
    EXPECT_NE(sim_game_event_bit(19), 0u);
    EXPECT_NE(sim_game_event_bit(51), 0u);
    EXPECT_TRUE(sim_game_flag_test(34));
    EXPECT_FALSE(sim_history_flag_test(0x10000));
    sim_state().event_state.game_bits[0] = 0;
    r.record();
    EXPECT_EQ(sim_game_event_bit(19), 0u);
}

TEST(SimOwnMatch, RecordCountsTheListedMembersMonthAndSeason) {
    LoadedArchive archive;
    ownClubIsClub1();
    SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        squad.members[s].position = 100 + s;
        squad.members[s].mood = 0;
        std::memset(sim_personal_record(s), 0, 200);
    }
    squad.members[1].position = 50;  // slots 1 and 2 share a position
    squad.members[2].position = 50;
    squad.members[4].mood = 1;
    OwnResult r(1, false, 1, 0);
    struct Case {
        int slot, role, minutes, position;
        // month_matches, month_count_b, month_count_c, month_total_a, month_count_d,
        // month_total_b, month_count_e, season_count, position mask, month and season
        // counters of the position played (the mask held bit 2 before)
        int expect[11];
    } cases[] = {
        {0, 2, 90, 3, {1, 1, 1, 90, 1, 90, 0, 1, 0xc, 1, 1}},  // a starter
        {1, 1, 20, 5, {1, 0, 1, 20, 0, 0, 0, 0, 0x4, 0, 0}},   // a substitute, shared position
        {3, 1, 0, 5, {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}},       // on the bench only
        {4, 2, 90, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0x5, 1, 1}},    // in a bad mood
    };
    for (const Case& c : cases) {
        MatchResultPlayer& p = r.block.sides[0].players[c.slot];
        p.playerId = squad.members[c.slot].player_id;
        p.role = c.role;
        p.minutes = static_cast<uint8_t>(c.minutes);
        p.rating = c.minutes > 0 ? 60 : 0;
        p.mainPosition = c.position;
        const uint32_t before = 0x4;
        std::memcpy(sim_personal_record(c.slot) + 28, &before, 4);
    }
    r.record();
    auto u16 = [](const uint8_t* at) { return at[0] | at[1] << 8; };
    auto u32 = [](const uint8_t* at) {
        uint32_t v;
        std::memcpy(&v, at, 4);
        return static_cast<int>(v);
    };
    for (const Case& c : cases) {
        const uint8_t* pr = sim_personal_record(c.slot);
        const int got[11] = {pr[4],
                             pr[5],
                             pr[6],
                             u16(pr + 8),
                             pr[10],
                             u16(pr + 12),
                             u32(pr + 32),
                             u32(pr + 132),
                             u32(pr + 28),
                             pr[15 + c.position],
                             u32(pr + 136 + 4 * c.position)};
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(got[k], c.expect[k]) << "slot " << c.slot << " field " << k;
        }
    }
}

namespace {

// The own club's current match: fixture f of competition c with the result's goals.
MatchResultBlock currentMatch(int competition, FixtureRecord* f, int home_goals, int away_goals) {
    OwnMatchEntry* list = sim_own_match_list();
    std::memset(list, 0, sizeof(OwnMatchEntry) * kSimOwnMatchEntries);
    list[0].competition = competition;
    list[0].fixture = f;
    sim_own_match_set_current(0);
    MatchResultBlock r{};
    r.competition = competition;
    r.sides[0].clubId = f->home;
    r.sides[1].clubId = f->away;
    r.sides[0].periodGoals[1] = static_cast<uint8_t>(home_goals);
    r.sides[1].periodGoals[1] = static_cast<uint8_t>(away_goals);
    r.outcome = home_goals > away_goals ? 2 : home_goals < away_goals ? 3 : 1;
    return r;
}

}  // namespace

TEST(SimOwnMatch, TheMatchThatDecidesACompetition) {
    LoadedArchive archive;
    ownClubIsClub1();
    // A league of clubs 1, 6, 7 and 8 over two legs: club 1 has 12 points with two games left,
    // club 6 9 with two, club 8 none with four; club 1 plays at club 6.
    LeagueBlock* league = sim_league_block_at(0);
    std::memset(league, 0, sizeof(*league));
    league->competition = 1;
    const int32_t clubs[4] = {1, 6, 7, 8};
    std::memcpy(league->clubs, clubs, sizeof clubs);
    const int games[7][4] = {{1, 6, 2, 0}, {1, 7, 1, 0}, {7, 1, 0, 2}, {8, 1, 0, 1},
                             {6, 7, 1, 0}, {6, 8, 2, 0}, {7, 6, 0, 1}};
    for (int i = 0; i < 7; ++i) {
        FixtureRecord& f = league->fixtures[i];
        f.home = games[i][0];
        f.away = games[i][1];
        f.home_goals[0] = static_cast<uint8_t>(games[i][2]);
        f.away_goals[0] = static_cast<uint8_t>(games[i][3]);
        f.outcome = games[i][2] > games[i][3] ? 2 : 3;
    }
    // Those results are the stored standings of before the step; this step's round (the
    // fifth of six) has only the own match.
    sim_league_table_build(&league->table, league);
    league->match_days = 5;
    FixtureRecord* atSix = &league->fixtures[40];
    atSix->home = 6;
    atSix->away = 1;
    // The super cup of two clubs: its one match is the final.
    KnockoutBlock* cup = sim_knockout_block_at(0);
    std::memset(cup, 0, sizeof(*cup));
    cup->competition = 6;
    cup->clubs[0] = 1;
    cup->clubs[1] = 9;
    FixtureRecord* final = sim_knockout_fixture(cup, 0, 0, 0);
    final->home = 1;
    final->away = 9;
    // The league cup of eight: a quarter-final decides nothing.
    KnockoutBlock* eight = sim_knockout_block_at(1);
    std::memset(eight, 0, sizeof(*eight));
    eight->competition = 4;
    for (int i = 0; i < 8; ++i) {
        eight->clubs[i] = i == 0 ? 1 : 10 + i;
    }
    FixtureRecord* quarter = sim_knockout_fixture(eight, 0, 0, 0);
    quarter->home = 1;
    quarter->away = 11;
    struct Case {
        int competition;
        FixtureRecord* fixture;
        int home_goals, away_goals, side;
    } cases[] = {
        {1, atSix, 0, 1, 1},  // the away win makes club 1 champion
        {1, atSix, 1, 0, 2},  // club 6 wins: both still have games to catch up
        {1, atSix, 1, 1, 2}, {6, final, 2, 1, 0}, {6, final, 0, 3, 1}, {4, quarter, 3, 0, 2},
    };
    for (const Case& c : cases) {
        const FixtureRecord before = *c.fixture;
        MatchResultBlock r = currentMatch(c.competition, c.fixture, c.home_goals, c.away_goals);
        EXPECT_EQ(sim_match_decides_competition(&r), c.side)
            << c.competition << " " << c.home_goals << "-" << c.away_goals;
        EXPECT_EQ(std::memcmp(&before, c.fixture, sizeof before), 0);  // read only
        EXPECT_FALSE(sim_league_title_secured(league, 1));
    }
    // A block for another competition than the current match, or none.
    MatchResultBlock other = currentMatch(6, final, 1, 0);
    other.competition = 1;
    EXPECT_EQ(sim_match_decides_competition(&other), 2);
    other.competition = 0;
    EXPECT_EQ(sim_match_decides_competition(&other), 2);
    sim_own_match_set_current(-1);
}
