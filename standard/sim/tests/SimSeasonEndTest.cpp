/*
 * Checks what happens to the books when a season ends: the ring of 50 history records, the club
 * order, the division lists, promotion and relegation, cup qualifiers, club level, verdicts and
 * running totals. The tests work on one global state, reached as s: they fill its tables by hand,
 * run a step and read the outcome back from that state. FinalTable writes finished standings and
 * LiveLeague a live block, and some tests set up both for the same competition. The lists carry
 * the own club as 226, while club_record.club_id holds the club it stands for. Loops over cases
 * reuse the state, so a pass has to reset what the pass before it changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_season_close.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_turnover.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// A final league table in archive slot `slot`.
void FinalTable(int slot, int id, const std::vector<int>& clubs) {
    LeagueTable* t = reinterpret_cast<LeagueTable*>(sim_state().league_tables) + slot;
    // Clearing first leaves club 0, the empty mark, in the rows after the given clubs, so a short
    // list such as {1, 5, 2} is a valid table. The slot and the number of clubs are not checked
    // against the array bounds.
    std::memset(t, 0, sizeof *t);
    t->competition = id;
    for (size_t i = 0; i < clubs.size(); ++i) {
        t->rows[i].club = clubs[i];
    }
}

// A live league block in pool slot `slot` that lists the clubs.
void LiveLeague(int slot, int id, const std::vector<int>& clubs) {
    LeagueBlock* b = sim_league_block_at(slot);
    // This also wipes the block's player records, so a test that needs scorers must fill them
    // after this call.
    std::memset(b, 0, sizeof *b);
    b->competition = id;
    b->finished = 1;
    for (size_t i = 0; i < clubs.size(); ++i) {
        b->clubs[i] = clubs[i];
    }
}

// Consecutive club ids, with the count as second argument and not the last id: Range(21, 20) gives
// 21 to 40.
std::vector<int> Range(int first, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(first + i);
    }
    return v;
}

// Members are built in the order they are declared, so the archive is loaded before s is bound to
// the global state. GoogleTest makes a new fixture for each test, which reloads the archive.
struct SeasonEnd : testing::Test {
    LoadedArchive archive;
    SeasonState& s = sim_state();
};

TEST_F(SeasonEnd, TheRingReadsBackAndTurnsOverOnceASeason) {
    s.own.history_index = 10;
    EXPECT_EQ(sim_history_record_ago(0),
              reinterpret_cast<SeasonHistoryRecord*>(sim_current_history_record()));
    const SeasonHistoryRecord* ring = reinterpret_cast<SeasonHistoryRecord*>(s.own.history);
    // With the index at 10, one back is record 9 and 49 back wraps to 10 - 49 + 50 = 11. A
    // negative distance gives the current record, as 0 does.
    EXPECT_EQ(sim_history_record_ago(1), ring + 9);
    EXPECT_EQ(sim_history_record_ago(49), ring + 11);
    EXPECT_EQ(sim_history_record_ago(60), ring + 11);  // clamped to 49 back
    EXPECT_EQ(sim_history_record_ago(-3), ring + 10);

    // The non-zero fill makes the final check meaningful: a record that reads as zero must have
    // been cleared by a rollover.
    std::memset(s.own.history, 0x5a, sizeof(s.own.history));
    s.div1[0] = 12;
    for (int n = 1; n <= 50; ++n) {
        // Both counters are set again in every pass, so each rollover has to clear them itself.
        // The index passes through 0 at n = 40 and is back at 10 after 50 rollovers.
        s.own.season_counter_a = 7;
        s.own.rollover_counter = 3;
        sim_history_record_rollover();
        EXPECT_EQ(s.own.history_index, (10 + n) % 50);
        EXPECT_EQ(s.own.season_counter_a, 0);
        EXPECT_EQ(s.own.rollover_counter, 0);
    }
    // Every record was reused: the ring is back at its index and holds only zeroed records.
    EXPECT_EQ(s.own.history_index, 10);
    EXPECT_TRUE(std::all_of(s.own.history, s.own.history + sizeof(s.own.history),
                            [](uint8_t b) { return b == 0; }));
    // The own club plays in the second division (absent from both): its head is the record's.
    int32_t head;
    // The head is the first four bytes of the record. They are copied out, which needs no
    // assumption about the field's type or alignment.
    std::memcpy(&head, s.own.division_head_record, 4);
    EXPECT_EQ(head, s.div2[0]);
}

// The entries stand in the order of the final placings, worst first, and halve from block to
// block: 1 to 16 went out in round 1, 17 to 24 in round 2, 25 to 28 in round 3, 29 and 30 in round
// 4. The last two entries give 0, the same answer as for a club that is not found.
TEST_F(SeasonEnd, AKnockoutExitRoundIsTheBlockOfThePlacings) {
    struct Case {
        int entry;  // 1-based
        int round;
    };
    const Case cases[] = {{1, 1},  {16, 1}, {17, 2}, {24, 2}, {25, 3},
                          {28, 3}, {29, 4}, {30, 4}, {31, 0}, {32, 0}};
    for (const Case& c : cases) {
        int32_t entries[32] = {};
        entries[c.entry - 1] = 77;
        EXPECT_EQ(sim_knockout_exit_round(entries, 32, 77), c.round) << c.entry;
    }
    int32_t entries[32] = {};
    // The array holds nothing but zeros, so a plain search for club 0 would hit entry 1 and report
    // round 1. The function has to refuse club 0 before or during the search.
    EXPECT_EQ(sim_knockout_exit_round(entries, 32, 0), 0);  // an empty club is never found
}

// A lower value is better, and the best one a club earned counts. Second-division places start at
// 175 for the champion, so ninth place is 174 + 9 = 183. A club without any result gets 238,
// behind everything else here.
TEST_F(SeasonEnd, AchievementValuesTakeTheBestOfTheSeason) {
    // Club 1 won the first division and competition 4; club 2 was third; club 3 ninth in the
    // second division; club 4 took part in nothing.
    LiveLeague(0, 1, {1, 2});
    LiveLeague(1, 2, {3});
    FinalTable(0, 1, {1, 5, 2});
    FinalTable(1, 2, Range(100, 8));
    // Rows count from 0, so row 8 is ninth place. Range(100, 8) has filled rows 0 to 7.
    reinterpret_cast<LeagueTable*>(s.league_tables)[1].rows[8].club = 3;
    KnockoutPlaces* cup = reinterpret_cast<KnockoutPlaces*>(s.knockout_places);
    cup->competition = 4;
    sim_knockout_set_winner(cup, sim_competition_club_count(4), 1);
    EXPECT_EQ(sim_club_achievement_value(1), 110);
    EXPECT_EQ(sim_club_achievement_value(2), 125);
    EXPECT_EQ(sim_club_achievement_value(3), 183);
    EXPECT_EQ(sim_club_achievement_value(4), 238);
}

// Two clubs can aim for the same position in the order. The own club then keeps its target, 100,
// and the rival goes to 101, with the other clubs moved around them so that no entry is
// overwritten.
TEST_F(SeasonEnd, EqualTargetsMoveTheRivalOnePlaceOn) {
    // Own club 2nd-division champion at order 25 (175 + 25) / 2 = 100; the rival runner-up at
    // order 24 (176 + 24) / 2 = 100 too.
    s.own.club_record.club_id = 226;
    s.extra_club_flag = 0;
    sim_club_order_init();
    ClubOrderTable& t = sim_club_order_table();
    // The rival must be a different club from the own one, so the neighbouring entry is taken if
    // 226 already stands at 24.
    const int rival = t.order[24] == 226 ? t.order[23] : t.order[24];
    // Put the own club at 25 and the rival at 24.
    std::vector<int32_t> rest;
    for (int32_t c : t.order) {
        if (c != 0 && c != 226 && c != rival) {
            rest.push_back(c);
        }
    }
    // The rival goes in first: the later insertion at 25 lies behind it and leaves it at 24. In
    // the other order the rival's insertion would push 226 to 26, and the two targets would no
    // longer be equal.
    rest.insert(rest.begin() + 24, rival);
    rest.insert(rest.begin() + 25, 226);
    std::fill(t.order, t.order + 238, 0);
    std::copy(rest.begin(), rest.end(), t.order);
    s.rival_club_id = rival;
    s.rival_club_2 = 49;
    s.rival_club_3 = 64;
    LiveLeague(0, 2, {226, rival});
    FinalTable(0, 2, {226, rival});
    sim_club_order_update();
    EXPECT_EQ(t.order[100], 226);
    EXPECT_EQ(t.order[101], rival);
    EXPECT_EQ(sim_club_order_own(), 100);
    EXPECT_EQ(s.own.club_order_place, 100);
    // Every club is still listed once.
    std::vector<int32_t> listed(t.order, t.order + 238);
    // Sorting brings equal ids together, so one pass over neighbours finds a club listed twice.
    // Zeros are empty entries and may repeat, hence the a != 0 condition.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end(),
                                 [](int32_t a, int32_t b) { return a != 0 && a == b; }),
              listed.end());
}

// The update moves points to last_points, stores this season's points and orders the clubs by the
// sum: club 68 has 200 + 500 = 700 and passes 140 with 300.
TEST_F(SeasonEnd, TheRegionalRebuildTotalsTwoSeasons) {
    s.own.club_record.club_id = 226;
    sim_club_order_init();
    ClubOrderTable& t = sim_club_order_table();
    // Club 68 finished third in regional A last season (200) and wins it now (500).
    t.regional_points[0].points = 200;
    FinalTable(0, 7, {68, 140, 69, 71, 127, 145, 70, 131, 117, 202, 128, 209});
    sim_history_record_ago(0)->results[7][0] = 1;
    sim_club_order_update();
    EXPECT_EQ(t.regional_points[0].club, 68);
    EXPECT_EQ(t.regional_points[0].last_points, 200);
    EXPECT_EQ(t.regional_points[0].points, 500);
    EXPECT_EQ(t.order[0], 68);   // 700
    EXPECT_EQ(t.order[1], 140);  // 300
    // The place counts from 0 here. The twelfth club of competition 8 gets 26 and the first of
    // competition 9 gets 24, so the lower league stays behind the higher one. A competition that
    // is not regional gives 0.
    EXPECT_EQ(sim_regional_points(8, 11), 26);
    EXPECT_EQ(sim_regional_points(9, 0), 24);
    EXPECT_EQ(sim_regional_points(2, 0), 0);
}

// With 228 left out, every club behind it moves up one, which takes 226 from 224 to 223. When the
// own club is an existing one, 226 takes over its position, 184 for club 12, and the old id
// disappears so that the club is not listed twice.
TEST_F(SeasonEnd, AFoundedClubLeaves228OutOfTheOrderAndAnExistingOneKeepsIt) {
    struct Case {
        int real;
        int extra;
        int own_at;  // expected position of 226
        bool has228;
    };
    // The default order lists 12 at position 184 and 226 at position 224, behind 228.
    const Case cases[] = {{226, 0, 223, false}, {12, 1, 184, true}};
    for (const Case& c : cases) {
        s.own.club_record.club_id = c.real;
        s.extra_club_flag = static_cast<uint8_t>(c.extra);
        sim_club_order_init();
        const ClubOrderTable& t = sim_club_order_table();
        EXPECT_EQ(sim_club_order_own(), c.own_at) << c.real;
        // sim_club_order returns 238, one past the last position, for a club that is not in the
        // order.
        EXPECT_EQ(sim_club_order(228) != 238, c.has228) << c.real;
        EXPECT_EQ(std::count(t.order, t.order + 238, 226), 1) << c.real;
        EXPECT_EQ(std::count(t.order, t.order + 238, 12), c.real == 12 ? 0 : 1) << c.real;
        EXPECT_EQ(s.own.club_order_place, c.own_at);
    }
}

// A new club 226 takes index 18 of the second division, where 228 stands otherwise. An existing
// club is replaced by 226 at its own index: 2 in the first division for club 12, 6 in the second
// for club 8.
TEST_F(SeasonEnd, NewGameListsPutTheOwnClubInItsRealPlace) {
    struct Case {
        int real;
        int div1_at;  // -1: not in the first division
        int div2_226;
        int div2_228;
    };
    const Case cases[] = {{226, -1, 18, -1}, {12, 2, -1, 18}, {8, -1, 6, 18}};
    for (const Case& c : cases) {
        s.own.club_record.club_id = c.real;
        sim_division_lists_init();
        const int32_t* d1 = s.div1;
        const int32_t* d2 = s.div2;
        // std::find returns the end of the range for an absent club, so -1 in a case is compared
        // as the list length, 18 or 20.
        EXPECT_EQ(std::find(d1, d1 + 18, 226) - d1, c.div1_at < 0 ? 18 : c.div1_at) << c.real;
        EXPECT_EQ(std::find(d2, d2 + 20, 226) - d2, c.div2_226 < 0 ? 20 : c.div2_226) << c.real;
        EXPECT_EQ(std::find(d2, d2 + 20, 228) - d2, c.div2_228 < 0 ? 20 : c.div2_228) << c.real;
        EXPECT_EQ(std::count(d1, d1 + 18, c.real) + std::count(d2, d2 + 20, c.real),
                  c.real == 226 ? 1 : 0);
    }
}

// The own club trades rows with the fourth, club 18, so it does not start a new game as last
// season's leader. This applies to rows 0, 1 and 2 alike. Each pass expects 18 in a different row,
// so the init must rebuild the default table and not work on the one already changed.
TEST_F(SeasonEnd, AFictitiousChampionOwnClubBecomesFourth) {
    struct Case {
        int real;
        int row;
    };
    // 1, 6 and 12 lead the default first division.
    for (const Case& c : {Case{1, 0}, Case{6, 1}, Case{12, 2}}) {
        s.own.club_record.club_id = c.real;
        sim_division_lists_init();
        const LeagueTable* t = sim_final_league_table(1);
        EXPECT_EQ(t->rows[3].club, 226) << c.real;
        EXPECT_EQ(t->rows[c.row].club, 18) << c.real;  // the old fourth
    }
    // The national cup's fictitious winner 10 exchanges with the third when it is the own club.
    s.own.club_record.club_id = 10;
    sim_division_lists_init();
    const KnockoutPlaces* cup = sim_final_knockout_places(5);
    const int n = sim_competition_club_count(5);
    // Winner 10 is now 226 and sits in third place, the old third, club 2, has won, and the
    // runner-up keeps its place.
    EXPECT_EQ(sim_knockout_winner(cup, n), 2);
    EXPECT_EQ(sim_knockout_third(cup, n), 226);
    EXPECT_EQ(sim_knockout_runner_up(cup, n), 5);
}

// Final tables of the five leagues in their list order; the own club plays nowhere.
struct Turnover : SeasonEnd {
    Turnover() {
        s.own.club_record.club_id = 226;
        FinalTable(0, 1, Range(1, 18));
        FinalTable(1, 2, Range(21, 20));
        FinalTable(2, 7, Range(101, 12));
        FinalTable(3, 8, Range(121, 12));
        FinalTable(4, 9, Range(141, 12));
    }
};

// Clubs coming down are put at the front of the lower list and clubs going up at the end of the
// higher one. Regional B gets both: 110 to 112, then its own 124 to 129, then 141 to 143, which is
// again 12 clubs.
TEST_F(Turnover, ThreeClubsGoUpAndDownBetweenNeighbouringLeagues) {
    sim_season_turnover();
    const std::vector<int> div1(s.div1, s.div1 + 18);
    const std::vector<int> div2(s.div2, s.div2 + 20);
    EXPECT_EQ(div1[14], 15);
    EXPECT_EQ(std::vector<int>(div1.begin() + 15, div1.end()), (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(std::vector<int>(div2.begin(), div2.begin() + 3), (std::vector<int>{16, 17, 18}));
    EXPECT_EQ(div2[3], 24);
    EXPECT_EQ(std::vector<int>(s.regional_a + 9, s.regional_a + 12),
              (std::vector<int>{121, 122, 123}));
    EXPECT_EQ(std::vector<int>(s.regional_b, s.regional_b + 3), (std::vector<int>{110, 111, 112}));
    EXPECT_EQ(std::vector<int>(s.regional_b + 9, s.regional_b + 12),
              (std::vector<int>{141, 142, 143}));
    EXPECT_EQ(std::vector<int>(s.regional_c, s.regional_c + 3), (std::vector<int>{130, 131, 132}));
    // No exchange between the second division and regional A.
    EXPECT_EQ(div2[19], 40);
    EXPECT_EQ(s.regional_a[0], 101);
    // The heads of the season just ended are kept.
    EXPECT_EQ(s.division_heads[0], 0);  // the lists were empty before
}

// The own club is second in regional C, so it lands at 9 + 1 = 10 in regional B. Promotion sets
// history flags 4 and 0x40 and resets the count of seasons without promotion from 4 to 0.
TEST_F(Turnover, PromotionFromRegionalCFlagsTheOwnClub) {
    FinalTable(4, 9, {141, 226, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152});
    s.own.promotion_count = 4;
    sim_season_turnover();
    EXPECT_EQ(s.regional_b[10], 226);
    EXPECT_TRUE(sim_game_flag_test(2));
    EXPECT_TRUE(sim_history_flag_test(4));
    EXPECT_TRUE(sim_history_flag_test(0x40));
    EXPECT_FALSE(sim_history_flag_test(128));
    EXPECT_EQ(s.own.promotion_count, 0);
}

TEST_F(Turnover, RelegationAndAStandstillCountTheSeasonsWithoutPromotion) {
    struct Case {
        int row;  // of the own club in the first division
        uint32_t flag;
        int count;
    };
    // Row 16 is 17th place and goes down: flags 8 and 128, and the count grows by 2. Row 5 stays
    // in the division: flag 64, and the count grows by 1.
    for (const Case& c : {Case{16, 8u | 128u, 2}, Case{5, 64u, 1}}) {
        std::vector<int> clubs = Range(1, 18);
        clubs[c.row] = 226;
        FinalTable(0, 1, clubs);
        // Flags left by the previous pass would mix with the new ones, so the current record is
        // cleared before its place is written.
        std::memset(sim_history_record_ago(0), 0, 1032);
        sim_history_record_ago(0)->results[1][0] = static_cast<uint8_t>(c.row + 1);
        sim_history_record_ago(1)->results[1][0] = static_cast<uint8_t>(c.row + 1);
        s.own.promotion_count = 0;
        // The turnover of the previous pass rewrote the list, so it is restored before the own
        // club is put into its row.
        std::memcpy(s.div1, Range(1, 18).data(), 18 * 4);
        s.div1[c.row] = 226;
        sim_season_turnover();
        EXPECT_EQ(sim_history_record_ago(0)->flags & 0xffu, c.flag) << c.row;
        EXPECT_EQ(s.own.promotion_count, c.count) << c.row;
    }
}

TEST_F(Turnover, TheCupWinnerQualifiesOnlyWhenItPlaysInTheFirstDivision) {
    KnockoutPlaces* cup = reinterpret_cast<KnockoutPlaces*>(s.knockout_places);
    cup->competition = 5;
    const int n = sim_competition_club_count(5);
    struct Case {
        int winner;
        int runner_up;
        int expected;  // the fourth qualifier
    };
    const Case cases[] = {
        {24, 5, 5},    // second division, 4th: the runner-up of the first division instead
        {23, 24, 23},  // second division, 3rd: promoted, qualifies
        {24, 25, 4},   // neither plays in the first division: the fourth of the table
        {2, 5, 4},     // already among the first three: the fourth
        {17, 6, 6},    // among the first division's last three
    };
    for (const Case& c : cases) {
        // The placings of the previous case are overwritten, and the final tables stay as the
        // fixture made them. Club 23 is not in the first-division list but is third in the second
        // division's table, while 17 is in the list but in a relegation row.
        sim_knockout_set_winner(cup, n, c.winner);
        sim_knockout_set_runner_up(cup, n, c.runner_up);
        std::memcpy(s.div1, Range(1, 18).data(), 18 * 4);
        std::memcpy(s.div2, Range(21, 20).data(), 20 * 4);
        EXPECT_TRUE(sim_qualifies_for(5, c.expected)) << c.winner;
        for (const int other : {c.winner, c.runner_up, 4}) {
            // Clubs 1 to 3 qualify through their league place whatever happens in the cup, so they
            // cannot serve as counterexamples. The rest must be refused unless the case names
            // them.
            if (other != c.expected && other > 3) {
                EXPECT_FALSE(sim_qualifies_for(5, other)) << c.winner << " " << other;
            }
        }
        EXPECT_TRUE(sim_qualifies_for(5, 1));
        EXPECT_TRUE(sim_qualifies_for(1, 3));
        EXPECT_FALSE(sim_qualifies_for(1, 4));
    }
}

// A rise can skip levels: the champion goes from 5 straight to 13 in one update. The fall shown is
// a single step, from 12 to 11. year_index counts from 0, so 3 is the fourth season.
TEST_F(SeasonEnd, ClubLevelRisesToTheHighestConditionThatHolds) {
    struct Case {
        int level;
        int year;
        int ago;  // record with the result, 0 = this season
        int id;
        int place;
        int expected;
    };
    const Case cases[] = {
        {5, 4, 0, 1, 1, 13},    // first-division champion: 8, 9, 12 and 13 hold
        {5, 4, 0, 2, 2, 7},     // second division runner-up
        {12, 2, -1, 0, 0, 12},  // no cup 10 for three seasons, but only from the fourth season
        {12, 3, -1, 0, 0, 11}, {7, 3, 0, 2, 10, 7},  // second division, but only one season of it
        {3, 3, -1, 0, 0, 3},  // level 3 falls only when beyond 18 in two seasons
    };
    for (const Case& c : cases) {
        // An empty history stands for seasons without a result, which is what the cases with ago
        // -1 need.
        std::memset(s.own.history, 0, sizeof(s.own.history));
        s.own.squad.club_level = static_cast<uint8_t>(c.level);
        s.date.year_index = static_cast<uint16_t>(c.year);
        if (c.ago >= 0) {
            sim_history_record_ago(c.ago)->results[c.id][0] = static_cast<uint8_t>(c.place);
        }
        sim_club_level_update();
        EXPECT_EQ(s.own.squad.club_level, c.expected) << c.level << " " << c.place;
    }
}

TEST_F(SeasonEnd, SummaryCodes) {
    struct Case {
        int division;
        int place;
        int year;
        int last_division;
        int last_place;
        int code;
    };
    // The code depends on last season too. Sixth in the second division gives 25 after a ninth
    // place but 27 after a third; fifth in the first division gives 18 after a third place there
    // but 17 after a season in the second. In the first season the limit lies between places 8 and
    // 9.
    const Case cases[] = {
        {2, 5, 0, 0, 0, 26}, {2, 8, 0, 0, 0, 26}, {2, 9, 0, 0, 0, 30}, {2, 20, 3, 2, 1, 32},
        {2, 6, 2, 2, 9, 25}, {2, 6, 2, 2, 3, 27}, {1, 14, 2, 1, 3, 7}, {1, 5, 2, 1, 3, 18},
        {1, 5, 2, 2, 3, 17}, {1, 2, 2, 1, 1, 14},
    };
    for (const Case& c : cases) {
        std::memset(s.own.history, 0, sizeof(s.own.history));
        s.date.year_index = static_cast<uint16_t>(c.year);
        SeasonHistoryRecord* now = sim_history_record_ago(0);
        now->division = c.division;
        now->results[c.division][0] = static_cast<uint8_t>(c.place);
        SeasonHistoryRecord* last = sim_history_record_ago(1);
        last->division = c.last_division;
        if (c.last_division != 0) {
            last->results[c.last_division][0] = static_cast<uint8_t>(c.last_place);
        }
        EXPECT_EQ(sim_season_summary_code(), c.code) << c.division << " " << c.place;
    }
    // A first-division champion whose first title year is this year gets 10.
    std::memset(s.own.history, 0, sizeof(s.own.history));
    s.date.year_index = 4;
    sim_history_record_ago(0)->division = 1;
    sim_history_record_ago(0)->results[1][0] = 1;
    sim_history_record_ago(1)->division = 1;
    sim_history_record_ago(1)->results[1][0] = 1;
    // The stored year of the first title equals the current year_index, and that gives 10 even
    // though last season's record also shows a first place.
    sim_season_stats().competition_history[1][4] = 4;
    EXPECT_EQ(sim_season_summary_code(), 10);
}

TEST_F(SeasonEnd, BestRecordsKeepRatiosAndMaximaWithTheirYears) {
    SimBestRecord best{};
    s.date.year_index = 2;
    uint8_t f[14] = {10, 20, 5, 30, 0, 0, 0, 7, 8, 0, 9, 11, 12, 13};
    sim_best_record_update(&best, f);
    // Ratios are per thousand: byte 2 over byte 0 is 5 * 1000 / 10 = 500, and byte 3 over byte 1
    // is 30 * 1000 / 20 = 1500, above the limit of 1000.
    EXPECT_EQ(best.ratios[0], 500);
    EXPECT_EQ(best.ratios[1], 1000);  // 1500 clamped
    EXPECT_EQ(best.ratio_years[0], 2);
    // The maxima come from bytes 7, 8, 12, 13, 10 and 11 in this order, each stored with the year
    // it was reached.
    const int maxima[6] = {7, 8, 12, 13, 9, 11};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(best.maxima[k][0], maxima[k]) << k;
        EXPECT_EQ(best.maxima[k][1], 2) << k;
    }
    s.date.year_index = 3;
    f[0] = 0;
    sim_best_record_update(&best, f);  // byte 0 is 0: nothing changes
    f[0] = 10;
    // The new ratio of 4 in 10 is 400, below 500, so the old value keeps its year 2. Byte 7 rises
    // from 7 to 9, so that maximum moves to year 3. Each value carries its own year.
    f[2] = 4;
    f[7] = 9;
    sim_best_record_update(&best, f);
    EXPECT_EQ(best.ratios[0], 500);
    EXPECT_EQ(best.ratio_years[0], 2);
    EXPECT_EQ(best.maxima[0][0], 9);
    EXPECT_EQ(best.maxima[0][1], 3);
}

TEST_F(SeasonEnd, TheCloseAddsTheSeasonToTheTotalsAndKeepsItsSeedAndYear) {
    // Home games, away games, home wins, away wins, losses, draws, goals for, goals against.
    const uint8_t f[14] = {9, 8, 5, 3, 4, 5, 30, 21, 50, 4, 2, 6, 3, 0};
    std::memcpy(sim_history_record_ago(0)->header, f, 14);
    std::memcpy(sim_history_record_ago(0)->blocks[1], f, 14);
    SimBestRecord& all = sim_season_stats().header_best;
    // Adding 30 goals would wrap to 14. The total has to stop at 0xffffffff instead.
    all.totals[6] = 0xfffffff0u;  // goals for saturate
    s.date.year_index = 6;
    s.season_seed = 0x9e3779b9u;
    sim_season_close();
    // The totals hold draws before losses, the reverse of the record's bytes: 4 losses and 5 draws
    // come out as 5, 4.
    const uint32_t expected[8] = {9, 8, 5, 3, 5, 4, 0xffffffffu, 21};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(all.totals[k], expected[k]) << k;
    }
    EXPECT_EQ(sim_season_stats().block_bests[1].totals[0], 9u);
    EXPECT_EQ(sim_season_stats().block_bests[1].totals[7], 21u);
    EXPECT_EQ(sim_season_stats().block_bests[0].totals[0], 0u);
    EXPECT_EQ(sim_league_totals(1).draws, 5u);
    EXPECT_EQ(sim_league_totals(1).losses, 4u);
    EXPECT_EQ(static_cast<uint32_t>(sim_history_record_ago(0)->further_words[0]), 0x9e3779b9u);
    EXPECT_EQ(sim_history_record_ago(0)->further_words[1], 6);
    // A second season adds to the first.
    sim_history_record_rollover();
    std::memcpy(sim_history_record_ago(0)->blocks[1], f, 14);
    sim_season_close();
    EXPECT_EQ(sim_league_totals(1).home_games, 18u);
    EXPECT_EQ(sim_league_totals(1).away_wins, 6u);
}

TEST_F(SeasonEnd, TheCloseKeepsEditNamesToTheirFieldsAndMovesTheMarks) {
    // Both names fill all 18 units without a terminator. The close therefore has to give up the
    // last character: 17 are kept and the unit at index 17 becomes 0.
    for (int i = 0; i < 18; ++i) {
        s.own.edit_player.name[i] = static_cast<uint16_t>('A' + i);
        s.own.edit_player_2.name[i] = static_cast<uint16_t>('a' + i);
    }
    const int32_t word9 = 0x01020304;
    std::memcpy(reinterpret_cast<uint8_t*>(&s.own.edit_player) + 36, &word9, 4);
    std::memcpy(sim_personal_record(4) + 84, &word9, 4);
    s.own.secretary_seasons = 99;
    sim_season_close();
    const SeasonHistoryRecord* c = sim_history_record_ago(0);
    EXPECT_EQ(c->edit_word_1, word9);
    uint16_t name[18];
    std::memcpy(name, c->edit_name_1, 36);
    EXPECT_EQ(name[16], 'A' + 16);
    EXPECT_EQ(name[17], 0);  // terminated within its 36 bytes
    std::memcpy(name, c->edit_name_2, 36);
    EXPECT_EQ(name[0], 'a');
    EXPECT_EQ(name[17], 0);
    uint32_t marks[2];
    // The mark moves from offset 84 to offset 196, and the old place is cleared so that the next
    // season starts with an empty one.
    std::memcpy(&marks[0], sim_personal_record(4) + 84, 4);
    std::memcpy(&marks[1], sim_personal_record(4) + 196, 4);
    EXPECT_EQ(marks[0], 0u);
    EXPECT_EQ(marks[1], static_cast<uint32_t>(word9));
    // The counter was already at 99 and must not go past it.
    EXPECT_EQ(s.own.secretary_seasons, 99);
}

}  // namespace

namespace {

// A result of 1 counts as a title and as an entry. The own club's title also sets the game flag,
// the history flag and both notice bits, and marks its best scorer: slot 1 with 15 goals, not slot
// 0 with 3.
TEST_F(SeasonEnd, ALeagueTitleCountsOnceAndMarksTheOwnTopScorer) {
    ASSERT_TRUE(sim_competition_kind_is_1(1));
    s.date.year_index = 3;
    s.own.club_record.club_id = 226;
    LiveLeague(0, 1, {226, 5});
    LeagueBlock* b = sim_league_block_at(0);
    for (int slot = 0; slot < 2; ++slot) {
        sim_build_member(s.own.squad.members[slot], sim_player_master(1 + slot), 25);
    }
    b->records[0][1] = {20, 15, 2, 70, 0};  // slot 1 leads the scorers
    b->records[0][0] = {20, 3, 2, 60, 0};
    sim_set_person_name_source(nullptr);
    sim_competition_history_add(1, 1, 0);
    EXPECT_EQ(sim_competition_history_wins(1), 1);
    EXPECT_EQ(sim_competition_history_entries(1), 1);
    EXPECT_EQ(sim_season_stats().competition_history[1][4], 3);  // the first title's year
    EXPECT_TRUE(sim_game_flag_test(5));
    EXPECT_TRUE(sim_history_flag_test(0x200000));
    EXPECT_EQ(s.own.step_notice & 12, 12);
    EXPECT_TRUE(sim_member_season_mark_test(1, 0x4000));
    EXPECT_FALSE(sim_member_season_mark_test(0, 0x4000));
    // A second title keeps the first title's year; a result of 0 is no entry.
    s.date.year_index = 5;
    sim_competition_history_add(1, 1, 0);
    sim_competition_history_add(1, 0, 0);
    EXPECT_EQ(sim_competition_history_wins(1), 2);
    EXPECT_EQ(sim_competition_history_entries(1), 2);
    EXPECT_EQ(sim_season_stats().competition_history[1][4], 3);
    EXPECT_EQ(sim_club_title_total(), 2);
    // The title check reads the place in the season's record, not the counters raised above, so
    // the place has to be written here. Last season's record has no first place and gives false.
    sim_history_record_ago(0)->results[1][0] = 1;
    EXPECT_TRUE(sim_season_has_title(0));
    EXPECT_FALSE(sim_season_has_title(1));
}

}  // namespace

namespace {

TEST_F(SeasonEnd, SeasonVerdictsRateTheResultsForTheLevel) {
    struct Case {
        int level;
        int division;
        int regional;
        int id;
        int place;
        int verdict;
    };
    // Verdict 1 is good, 2 is bad and 0 is neither. The same division is judged by level: fifth in
    // the second division is good at level 0, while even first place there is bad at level 6.
    const Case cases[] = {
        {0, 2, 0, 2, 5, 1},  {0, 2, 0, 2, 14, 2}, {0, 2, 0, 2, 10, 0}, {0, 1, 0, 1, 15, 1},
        {6, 1, 0, 1, 14, 2}, {6, 2, 0, 2, 1, 2},  {6, 1, 0, 1, 8, 1},  {6, 0, 0, 0, 0, 0},
        {26, 0, 8, 8, 3, 1}, {26, 0, 9, 9, 1, 2}, {26, 0, 8, 8, 7, 0}, {30, 0, 7, 7, 1, 1},
    };
    s.date.year_index = 2;
    s.date.month = 8;
    for (const Case& c : cases) {
        std::memset(sim_history_record_ago(0), 0, 1032);
        SeasonHistoryRecord* r = sim_history_record_ago(0);
        r->division = c.division;
        r->regional_kind = c.regional;
        r->results[c.id][0] = static_cast<uint8_t>(c.place);
        s.own.squad.club_level = static_cast<uint8_t>(c.level);
        EXPECT_EQ(sim_season_verdict(), c.verdict) << c.level << " " << c.id << " " << c.place;
    }
    // Up to month 6 the verdict is last season's, with the level it ended with.
    s.date.month = 3;
    sim_history_record_ago(1)->division = 2;
    sim_history_record_ago(1)->results[2][0] = 2;
    // The squad still has level 30 from the last case. The verdict must use the level 1 stored in
    // the record, for which second place in the second division is good.
    sim_history_record_ago(1)->club_level = 1;
    EXPECT_EQ(sim_season_verdict(), 1);
    // In the first season there is no earlier one to judge, so the early months give 0.
    s.date.year_index = 0;
    EXPECT_EQ(sim_season_verdict(), 0);
    // Another club: its place in last season's final table of the second division.
    s.date.year_index = 2;
    // Club 34 is in row 4, so it finished fifth, which is good at level 0 as in the first case
    // above.
    FinalTable(0, 2, {30, 31, 32, 33, 34});
    s.rosters[34].club_level = 0;
    EXPECT_EQ(sim_club_season_verdict(34), 1);
    s.rosters[34].club_level = 6;  // class 3: a second-division club is judged bad
    EXPECT_EQ(sim_club_season_verdict(34), 2);
}

}  // namespace

namespace {

TEST_F(SeasonEnd, PlayerHistoryEntriesAndTheSeasonCompetitionList) {
    sim_build_member(s.own.squad.members[2], sim_player_master(7), 25);
    s.own.squad.members[2].shirt_number = 9;
    uint8_t* record = sim_own_member_stats(2);
    record[16] = 12;  // goals
    s.date.year_index = 4;
    // The entry gathers the player id, shirt number, year, goals and the given value 123, which
    // are then read back little-endian at offsets 0, 4, 8, 10 and 20.
    sim_player_history_write(s.own.squad.members[2].player_id, 123, 60);  // index clamped to 49
    uint8_t e[24];
    ASSERT_TRUE(sim_player_history_read(e, 49));
    EXPECT_EQ(LeI32(e), s.own.squad.members[2].player_id);
    EXPECT_EQ(e[4], 9);
    EXPECT_EQ(LeU16(e + 8), 4);
    EXPECT_EQ(LeU16(e + 10), 12);
    EXPECT_EQ(LeI32(e + 20), 123);
    EXPECT_TRUE(sim_game_flag_test(17));
    EXPECT_FALSE(sim_player_history_read(e, 3));
    // The buffer still held the entry from 49, so a read of an empty entry must also overwrite the
    // player id with 0.
    EXPECT_EQ(LeI32(e), 0);
    sim_player_history_write(9999, 1, 3);  // not in the own squad: nothing written
    EXPECT_FALSE(sim_player_history_read(e, 3));

    // Ids are kept in the order first noted and a repeat is dropped: the second 7 adds nothing, 11
    // becomes third, and 0 marks the free places.
    for (const int id : {7, 2, 7, 11}) {
        sim_season_competition_note(id);
    }
    const int32_t* listed = s.own.season_competitions;
    EXPECT_EQ(std::vector<int32_t>(listed, listed + 4), (std::vector<int32_t>{7, 2, 11, 0}));
}

}  // namespace
