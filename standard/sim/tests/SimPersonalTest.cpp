/*
 * Checks how own squad members and their personal records change through level points, concerns,
 * promises, the step upkeep and the monthly review, and also covers club figures, league lists,
 * youth players and the clamping of a loaded state. Most tests use a fixture that loads a sample
 * archive and fills own slots 0 to 2. They write straight into the shared state behind
 * sim_state(), run one simulation call and read the same state back. Tests that need a special
 * world, a league table or an otherwise plain state load an archive of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_month_end_squad.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_year_awards.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Own slots 0..2 hold three sample players, available, of grade 5.
struct OwnSquad : testing::Test {
    // Members are initialised in the order they are declared, so the archive is loaded before the
    // constructor body asks for master records.
    LoadedArchive archive;
    SeasonState& s = sim_state();
    OwnSquad() {
        for (int slot = 0; slot < 3; ++slot) {
            SquadMember& m = s.own.squad.members[slot];
            sim_build_member(m, sim_player_master(1 + slot), 25);
            m.exp_grade = 5;
        }
    }
};

TEST_F(OwnSquad, LevelPointsStayWithinTheirRangeAndAbsentPlayersChangeNothing) {
    SquadMember& m = s.own.squad.members[1];
    struct Case {
        int start;
        int amount;
        int expected;
    };
    // 65530 + 10 would be 65540 and not fit the 16-bit field, so it stops at 65534, one below the
    // type's maximum. 100 - 70000 stops at 0 instead of wrapping.
    for (const Case& c : {Case{65530, 10, 65534}, Case{100, -70000, 0}, Case{5, 7, 12}}) {
        m.level_points = static_cast<uint16_t>(c.start);
        sim_member_add_level_points(m.player_id, c.amount);
        EXPECT_EQ(m.level_points, c.expected) << c.start << " " << c.amount;
    }
    m.status = 2;  // not available
    sim_member_add_level_points(m.player_id, 10);
    // 12 is what the table's last row left, so the 10 points for the unavailable member were
    // dropped.
    EXPECT_EQ(m.level_points, 12);
    // A player outside the own squad: slot 0 is not written, but reads answer slot 0.
    SquadMember& first = s.own.squad.members[0];
    // 40 is a figure that a stray write of 10 points would visibly turn into 50.
    first.level_points = 40;
    sim_member_add_level_points(9999, 10);
    EXPECT_EQ(first.level_points, 40);
    sim_member_season_mark_set_by_player(9999, 0x400);
    EXPECT_EQ(sim_personal(0).season_marks, 0u);
    sim_member_timed_mark_set(9999, 3);
    EXPECT_EQ(first.flags & 0x1000u, 0u);
    sim_personal(0).season_marks = 0x400;
    EXPECT_TRUE(sim_member_season_mark_test_by_player(9999, 0x400));
    sim_member_season_mark_set_by_player(m.player_id, 0x800);
    EXPECT_EQ(sim_personal(1).season_marks, 0x800u);
}

TEST_F(OwnSquad, ConcernClearsTakeTheirDataAndReleaseFollowers) {
    PersonalRecord& leader = sim_personal(0);
    leader.concerns = 0x8 | 0x10 | 0x100 | kSimConcernLinked;
    leader.promise.time_kind = 3;
    leader.link_player_id = s.own.squad.members[0].player_id;
    const int leaderId = s.own.squad.members[0].player_id;
    // Both followers point at the leader's player id, not at his slot, so the release has to find
    // them by that id.
    for (int slot : {1, 2}) {
        sim_personal(slot).concerns = 0x1 | kSimConcernLinked;
        sim_personal(slot).link_player_id = leaderId;
        sim_personal(slot).link_months = 3;
    }
    // Slot 2 differs from slot 1 only by the closed bit, which is why it must keep its link when
    // slot 1 loses his.
    sim_personal(2).concerns |= kSimConcernClosed;
    // Clearing 0x8 leaves 0x10 of the group 0x38 standing, so the promise data stays with it.
    sim_member_concern_clear(leaderId, 0x8);
    EXPECT_EQ(leader.concerns & 0x38u, 0x10u);
    EXPECT_EQ(leader.promise.time_kind, 3);
    // The mask names neither 0x100 nor the linked bit, yet the whole word is expected at 0: the
    // reset reaches past the mask once the group is gone.
    sim_member_concern_clear(leaderId, 0x38);
    // No concern is left: the record is reset and the open follower released.
    EXPECT_EQ(leader.concerns, 0u);
    EXPECT_EQ(leader.promise.time_kind, 0);
    EXPECT_EQ(sim_personal(1).link_player_id, 0);
    EXPECT_EQ(sim_personal(1).concerns & kSimConcernLinked, 0u);
    EXPECT_EQ(sim_personal(2).link_player_id, leaderId);
}

TEST_F(OwnSquad, PromisesAndMarkBytes) {
    struct Case {
        int week, half;
        uint32_t concerns;
        int kind;
        int steps;
    };
    // The third row carries 0x2 together with 0x80 and gives kind 4, while 0x80 alone gives kind
    // 7, so 0x2 decides when both are set. 0x200 brings no promise, and kind and steps must then
    // read 0.
    const Case cases[] = {{3, 1, 0x8, 6, 3},
                          {0, 0, 0x20, 6, 16},
                          {1, 0, 0x2 | 0x80, 4, 8},
                          {2, 1, 0x80, 7, 24},
                          {0, 0, 0x200, 0, 0}};
    for (const Case& c : cases) {
        s.date.week = static_cast<uint8_t>(c.week);
        s.date.half = static_cast<uint8_t>(c.half);
        sim_personal(1).concerns = c.concerns;
        Promise p;
        EXPECT_EQ(sim_concern_promise(&p, 1), c.kind != 0 ? 1 : 0);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.steps_left, c.steps);
    }
    sim_member_mark_byte_set(1, 2, 4);
    // Index 2 took the value 4 above; index 3 with the value 5 must be dropped and its byte stay
    // 0.
    sim_member_mark_byte_set(1, 3, 5);
    EXPECT_EQ(sim_personal(1).mark_bytes[2], 4);
    EXPECT_EQ(sim_personal(1).mark_bytes[3], 0);
    EXPECT_TRUE(sim_member_mark_byte_active(1, 2));
    // Own slots run from 0 to 22, so 23 is the first one outside and must answer false.
    EXPECT_FALSE(sim_member_mark_byte_active(23, 2));
}

TEST_F(OwnSquad, ConcernCandidatesOfTheFirstPass) {
    const int other = s.own.squad.members[0].player_id;
    struct Case {
        uint32_t concerns;
        int month;
        int person;
        bool listed;
    };
    const Case cases[] = {
        {0x2, 3, 0, true},      // reason 1 alone
        {0x4, 3, 0, true},      // reason 2 alone
        {0x8, 5, 0, false},     // reasons 3-5 alone in month 5
        {0x10, 4, 0, true},     // ... in another month
        {0x1, 3, 0, false},     // reason 0 without a valid other person
        {0x1, 3, other, true},  // ... with one
        {0x1 | 0x8, 5, other, true},
    };
    for (const Case& c : cases) {
        s.date.month = static_cast<uint8_t>(c.month);
        // The closed bit is set in every row, so that only the reasons, the month and the other
        // person decide.
        sim_personal(1).concerns = c.concerns | kSimConcernClosed;
        sim_personal(1).promise.player_id = c.person;
        int32_t list[23];
        const int count = sim_concern_candidates(list);
        EXPECT_EQ(count, c.listed ? 1 : 0) << std::hex << c.concerns << " month " << c.month;
        // The list holds slots, not player ids: 1 is the slot under test, and -1 marks an empty
        // list.
        EXPECT_EQ(list[0], c.listed ? 1 : -1) << std::hex << c.concerns;
    }
    // Without the top bit nothing is voiced.
    sim_personal(1).concerns = 0x2;
    int32_t list[23];
    EXPECT_EQ(sim_concern_candidates(list), 0);
}

TEST_F(OwnSquad, StepUpkeepEndsMoodsAndTimedMarks) {
    struct Case {
        int mood;
        int weeks;
        int mood_after;
        uint32_t mark;
    };
    // A mood with 1 week left ends in this step, but one with 0 weeks stays as it is. Mood 1
    // leaves the mark 0x80 and mood 4 leaves 0x100, even in the step in which it ends; mood 3
    // leaves neither.
    const Case cases[] = {{3, 1, 0, 0}, {3, 0, 3, 0}, {1, 2, 1, 0x80}, {4, 1, 0, 0x100}};
    for (const Case& c : cases) {
        SquadMember& m = s.own.squad.members[2];
        m.mood = c.mood;
        m.mood_weeks = static_cast<uint8_t>(c.weeks);
        sim_personal(2).season_marks = 0;
        s.own.attention_bonus = 2;
        // The upkeep hands the current notice on as the last step's and starts the new one at 0.
        s.own.step_notice = 0x44;
        sim_own_squad_step_upkeep();
        EXPECT_EQ(m.mood, c.mood_after) << c.mood << " " << c.weeks;
        EXPECT_EQ(sim_personal(2).season_marks & 0x180u, c.mark) << c.mood;
        EXPECT_EQ(s.own.attention_bonus, 1);
        EXPECT_EQ(s.own.last_step_notice, 0x44);
        EXPECT_EQ(s.own.step_notice, 0);
    }
    sim_member_timed_mark_set(s.own.squad.members[0].player_id, 1);
    EXPECT_NE(s.own.squad.members[0].flags & 0x1000u, 0u);
    sim_own_squad_step_upkeep();
    EXPECT_EQ(s.own.squad.members[0].flags & 0x1000u, 0u);
}

TEST_F(OwnSquad, APlayerPromiseIsKeptOnceThePlayerLeaves) {
    Promise p{};
    p.kind = 3;
    p.steps_left = 8;
    p.player_id = s.own.squad.members[2].player_id;
    sim_promise_store(1, &p);
    // While the named player is still in slot 2, the upkeep only counts the steps down from 8 to
    // 7. Emptying his slot is what fulfils the promise at the next upkeep.
    sim_own_squad_step_upkeep();
    EXPECT_EQ(sim_personal(1).promise.fulfilled, 0);
    EXPECT_EQ(sim_personal(1).promise.steps_left, 7);
    s.own.squad.members[2].player_id = 0;
    sim_own_squad_step_upkeep();
    EXPECT_EQ(sim_personal(1).promise.fulfilled, 1);
}

TEST_F(OwnSquad, ClubFiguresAndFlagWords) {
    struct Case {
        int start;
        int amount;
        int expected;
    };
    // 3 + 20 = 23 stops at 15, and 3 - 5 stops at 0.
    for (const Case& c : {Case{3, 20, 15}, Case{3, -5, 0}, Case{3, 4, 7}}) {
        s.own.attention_bonus = static_cast<uint8_t>(c.start);
        sim_club_attention_add(c.amount);
        EXPECT_EQ(s.own.attention_bonus, c.expected);
    }
    for (const Case& c : {Case{65530, 10, 65534}, Case{10, -20, 0}}) {
        s.own.fame_points = static_cast<uint16_t>(c.start);
        sim_club_fame_add(c.amount);
        EXPECT_EQ(s.own.fame_points, c.expected);
    }
    // Flags are packed 32 to a word: 33 = 32 + 1 is bit 1 of word 1, which reads as 2.
    sim_game_flag_set(33);
    EXPECT_EQ(s.own.game_flags[1], 2);
    sim_step_notice_set(8);
    EXPECT_TRUE(sim_step_notice_test(8));
    EXPECT_FALSE(sim_step_notice_test(4));
    sim_history_record_ago(2)->flags = 4096;
    EXPECT_TRUE(sim_season_flag_test(4096, 2));
    EXPECT_FALSE(sim_season_flag_test(4096, 1));
    EXPECT_FALSE(sim_staff_candidate_possible(1, 43));
}

// Two members with relation class 4 between every pair of player kinds, far enough apart.
simtables::World RelatedWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 20;
    for (int r = 0; r < 5; ++r) {
        std::vector<uint8_t> row(20, 0);
        for (int e = 0; e < 5; ++e) {
            // An entry is four bytes wide and only its first byte is set, so five entries fill the
            // 20 bytes of a row.
            row[4 * e] = 4;
        }
        t.rows.push_back(row);
    }
    w.raw[83] = t;
    return w;
}

TEST(MonthlyReview, AHomeDistanceAbove32765MakesAPlayerConcern) {
    struct Case {
        int distance;
        bool concern;
    };
    for (const Case& c : {Case{32766, true}, Case{32765, false}}) {
        LoadedArchive archive{RelatedWorld()};
        SeasonState& s = sim_state();
        for (int slot = 0; slot < 2; ++slot) {
            SquadMember& m = s.own.squad.members[slot];
            sim_build_member(m, sim_player_master(1 + slot), 25);
            // With slot 0 at x 0 and both members at y 0, the distance between the two is the
            // case's own figure.
            m.home_x = static_cast<uint16_t>(slot == 0 ? 0 : c.distance);
            m.home_y = 0;
            m.exp_grade = 1;
            const uint16_t months = 4;
            // The months in the squad stand at bytes 30 and 31 of the member's statistics. Four
            // are enough for concerns to be judged, and the review then counts the month on to 5.
            std::memcpy(sim_own_member_stats(slot) + 30, &months, 2);
        }
        // A manager whose home cell lies next to the members: no manager concern.
        sim_monthly_concerns_review();
        const PersonalRecord& r = sim_personal(0);
        EXPECT_EQ((r.concerns & 0x1u) != 0, c.concern) << c.distance;
        EXPECT_EQ(r.promise.player_id, c.concern ? s.own.squad.members[1].player_id : 0);
        EXPECT_EQ(LeU16(sim_own_member_stats(0) + 30), 5);
        // The season mark 0x200 goes with the concerns in 0xbf, a mask that leaves 0x40 out.
        EXPECT_EQ((r.season_marks & 0x200u) != 0, (r.concerns & 0xbfu) != 0);
    }
}

TEST(MonthlyReview, ThreeMonthsInTheSquadKeepTheConcernsAsTheyAre) {
    LoadedArchive archive{RelatedWorld()};
    SeasonState& s = sim_state();
    for (int slot = 0; slot < 2; ++slot) {
        sim_build_member(s.own.squad.members[slot], sim_player_master(1 + slot), 25);
        // 60000 lies far above the limit of 32765, so only the three months can keep concern 0x1
        // from appearing.
        s.own.squad.members[slot].home_x = static_cast<uint16_t>(slot * 60000);
        const uint16_t months = 3;
        std::memcpy(sim_own_member_stats(slot) + 30, &months, 2);
    }
    sim_personal(0).concerns = 0x4;
    sim_monthly_concerns_review();
    EXPECT_EQ(sim_personal(0).concerns, 0x4u);
}

TEST(LineList, TwelveRoundsHalveSevenMatchesButNotEight) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    LeagueBlock* b = sim_league_block_at(0);
    b->competition = 1;
    b->match_days = 12;
    b->clubs[0] = 226;
    s.own.club_record.club_id = 226;
    for (int slot = 0; slot < 2; ++slot) {
        SquadMember& m = s.own.squad.members[slot];
        sim_build_member(m, sim_player_master(1 + slot), 25);
        m.natural_position = 0;  // keeper
        // The two keepers differ only in their matches, seven against eight, so a difference in
        // their keys comes from that count.
        b->records[0][slot] = {static_cast<uint8_t>(7 + slot), 0, 0, 60, 0};
    }
    LeagueStatEntry list[10];
    int32_t keys[10];
    EXPECT_EQ(sim_league_line_list(list, keys, 1, 0, 45), 2);
    // 40 x 60 + 30 x 7 = 2610, halved; 40 x 60 + 30 x 8 = 2640.
    EXPECT_EQ(keys[9], 2640);
    // The list is filled from its end: the best player stands at index 9 and the next at 8.
    EXPECT_EQ(list[9].player, s.own.squad.members[1].player_id);
    EXPECT_EQ(keys[8], 1305);
    // The rating list skips the first and keeps the second.
    LeagueStatEntry ratings[10];
    sim_league_rating_list(ratings, 10, 1, 0, 0, 45);
    EXPECT_EQ(ratings[9].player, s.own.squad.members[1].player_id);
    EXPECT_EQ(ratings[8].player, 0);
}

TEST(StateValidate, ClampsTheClubOrderAndThePersonalRecordIds) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    int32_t* order = reinterpret_cast<int32_t*>(s.club_order);
    order[5] = 900;
    order[240] = -4;  // a regional entry's club id
    sim_personal(3).link_player_id = -1;
    sim_personal(3).promise.kind = 99;
    s.regional_placeholder = 5000;
    EXPECT_GE(sim_state_validate(s), 4);
    // An id above the range drops to 237, the highest club id, while a negative one becomes 0.
    EXPECT_EQ(order[5], 237);
    EXPECT_EQ(order[240], 0);
    EXPECT_EQ(sim_personal(3).link_player_id, 0);
    EXPECT_EQ(sim_personal(3).promise.kind, 7);
    EXPECT_EQ(s.regional_placeholder, 237);
}

}  // namespace

namespace {

TEST_F(OwnSquad, YouthReadyListNamesTheYouthWithinFifteenOfAnAvailableMember) {
    SquadMember* youth = s.own.youth_record.members;
    for (int k = 0; k < 2; ++k) {
        // Both youths start as copies of the available member in slot 0, so youth 500 is level
        // with him and only the cleared parameters set 501 apart.
        youth[k] = s.own.squad.members[0];
        youth[k].player_id = 500 + k;
    }
    std::memset(youth[1].params, 0, sizeof youth[1].params);
    int32_t list[15];
    EXPECT_EQ(sim_youth_ready_list(list), 1);
    EXPECT_EQ(list[0], 500);
    EXPECT_EQ(list[1], 0);
    for (int slot = 0; slot < 3; ++slot) {
        s.own.squad.members[slot].status = 2;  // nobody available
    }
    EXPECT_EQ(sim_youth_ready_list(list), 0);
    // The first call left 500 here, so an empty result has to write the list as well.
    EXPECT_EQ(list[0], 0);
}

}  // namespace
