/*
 * Checks when a club counts as marked, which marked clubs are listed under a key, how a member
 * ranks against another club's line, and what training at another club adds. The relation byte in
 * club_bytes and the mark bit together decide whether a club counts, and the listing follows the
 * same rule. The archive must be loaded before the season start state is built; AwayFixture does
 * both, while the listing test does so by hand because it needs its own table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "standard/sim/sim_away.h"
#include "standard/sim/sim_camp.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

struct AwayFixture {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    AwayFixture() { BuildSeasonStartState(); }
};

}  // namespace

TEST(SimAway, ClubMarksNeedTheRelation) {
    AwayFixture f;
    // The state is the relation byte divided by 64: 192 and 255 give 3, 128 gives 2 and 63 gives
    // 0. State 3 counts without the mark, state 2 needs it, and state 0 fails even with it.
    const struct {
        int relation;
        bool marked, expected;
    } cases[] = {
        {192, false, true},  // state 3 without its bit
        {255, true, true},   {128, true, true},
        {128, false, false}, {63, true, false},  // a marked club of state 0
    };
    for (const auto& c : cases) {
        f.s.own.club_bytes[12] = static_cast<uint8_t>(c.relation);
        if (c.marked) {
            sim_club_mark_set(12);
        } else {
            sim_club_mark_clear(12);
        }
        EXPECT_EQ(sim_club_mark_test(12), c.expected) << c.relation << " " << c.marked;
    }
}

TEST(SimAway, ListingTakesMarkedClubsOfAKey) {
    simtables::World w = simtables::defaultWorld();
    auto pair = [](int32_t key, int32_t club) {
        std::vector<uint8_t> row(8);
        std::memcpy(row.data(), &key, 4);
        std::memcpy(row.data() + 4, &club, 4);
        return row;
    };
    w.raw[103] = simtables::RawTable{
        8, {pair(7, 12), pair(7, kStartOwnClub), pair(8, 13), pair(7, 14), pair(7, 15)}};
    LoadedArchive archive(w);
    BuildSeasonStartState();
    SeasonState& s = sim_state();
    std::memset(s.own.club_bytes, 0, sizeof s.own.club_bytes);
    int32_t list[37];
    std::fill(list, list + 37, -1);
    // With all relations at zero nothing is listed, and the call still overwrites the first entry
    // with 0.
    EXPECT_EQ(sim_club_list_marked(list, 7), 0);
    EXPECT_EQ(list[0], 0);
    for (int club : {12, 13, 14, kStartOwnClub}) {
        // 200 / 64 is state 3, so these clubs count without a mark. Club 13 is still left out
        // because its row has key 8, and the own club is left out although its row has key 7.
        s.own.club_bytes[club] = 200;
    }
    s.own.club_bytes[15] = 100;  // marked below: state 1
    sim_club_mark_set(15);
    ASSERT_EQ(sim_club_list_marked(list, 7), 3);
    EXPECT_EQ(list[0], 12);
    EXPECT_EQ(list[1], 14);
    EXPECT_EQ(list[2], 15);
}

TEST(SimAway, LineRankClassAgainstAClubsLine) {
    AwayFixture f;
    const SquadMember& m = f.s.own.squad.members[0];
    // A club without players gives class 50.
    std::memset(&f.s.rosters[100], 0, sizeof f.s.rosters[100]);
    EXPECT_EQ(sim_member_line_rank_class(m.player_id, 100), 50);
    // The roster has to be filled first, since a line without players would give the fixed 50
    // again.
    FillRosterFromMaster(5);
    const int c = sim_member_line_rank_class(m.player_id, 5);
    EXPECT_TRUE(c == 90 || c == 70 || c == 50 || c == 30 || c == 10) << c;
}

TEST(SimAway, ClubTrainingAddsPeriodsOfPoints) {
    AwayFixture f;
    SquadMember& m = f.s.own.squad.members[2];
    // Parameter 28 has an aptitude of 39 and must gain nothing, while 29 at 60 gains. The
    // aptitudes are in params and the points are added to param_values.
    m.params[28] = 39;
    m.params[29] = 60;
    int32_t before[55];
    std::memcpy(before, m.param_values, sizeof before);
    const AwayEntry entry{m.player_id, 5, 0, 50, 2, 0};
    sim_club_training_apply(entry);
    EXPECT_EQ(m.param_values[28], before[28]);
    const ClubRecord* club = sim_club_record(5);
    const uint8_t* a = sim_training_weights(club->training_policy);
    const uint8_t* b = sim_position_weights(sim_position_group(m.natural_position));
    for (int j : {0, 29}) {
        // The second product is halved and cut to a whole number before it is multiplied by 16. A
        // weight of 3 with factor 1 gives 1.5, then 1, then 16 points and not 24; cutting at the
        // end would give a different sum.
        const int expected = before[j] + a[j] * club->loan_training_factor * 16 +
                             static_cast<int>(b[j] * club->loan_training_factor_2 * 0.5f) * 16;
        EXPECT_EQ(m.param_values[j], expected) << j;
    }
}
