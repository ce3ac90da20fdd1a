#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_pair.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Relation groups 0..3 of kinds 1, 2, 3, 4: groups 0 and 2 are active. Situation n has
// priority 1 (18 and 19 priority `high`) and value 100 + n.
simtables::World PairWorld(int high) {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable groups{16, {}};
    for (int32_t kind = 1; kind <= 4; ++kind) {
        std::vector<uint8_t> row(16, 0);
        std::memcpy(row.data(), &kind, 4);
        groups.rows.push_back(row);
    }
    w.raw[57] = groups;
    simtables::RawTable situations{8, {}};
    for (int32_t n = 0; n < 35; ++n) {
        std::vector<uint8_t> row(8, 0);
        row[0] = static_cast<uint8_t>(n == 18 || n == 19 ? high : 1);
        const int32_t value = 100 + n;
        std::memcpy(row.data() + 4, &value, 4);
        situations.rows.push_back(row);
    }
    w.raw[93] = situations;
    return w;
}

struct PairFixture {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    int slots[3] = {};  // member slots of three own players, none the first order pick
    int first = 0;      // the first order pick

    explicit PairFixture(int high = 1) : archive(PairWorld(high)) {
        BuildSeasonStartState();
        first = sim_lineup_order_pick(s.own.squad, 0, false);
        int n = 0;
        for (int m = 0; m < 23 && n < 3; ++m) {
            if (m != first && sim_is_valid_player_id(s.own.squad.members[m].player_id)) {
                slots[n++] = m;
            }
        }
        EXPECT_EQ(n, 3);
        for (int i = 0; i < 3; ++i) {
            clean(i);
        }
        std::memset(s.event_state.pair_slots, 0, sizeof s.event_state.pair_slots);
        RandomStreams::Seed(1, 7);
    }
    void clean(int i) {
        member(i).age = 25;
        member(i).flags &= ~(0x20u | 0x2000000u);
        marks(i) = 0;
    }
    SquadMember& member(int i) { return s.own.squad.members[slots[i]]; }
    int32_t id(int i) { return member(i).player_id; }
    uint32_t& marks(int i) {
        return reinterpret_cast<PersonalRecord*>(sim_personal_record(slots[i]))->season_marks;
    }
    void tie(int slot, int i, int group) { sim_pair_slot(slot) = {id(i), group, 0, -1}; }
};

}  // namespace

TEST(SimPair, ChoiceNeedsTwoPlayersOfOneActiveGroup) {
    // Player 0 is free of marks, player 1 carries 0x40: situation 18 when both are tied into
    // one active group.
    const struct {
        int groups[2];  // -1: slot left empty
        int third;      // the group of a third, unmarked player
        int expected;
    } cases[] = {
        {{-1, -1}, 0, 0}, {{0, -1}, 2, 0}, {{-1, 0}, 2, 0}, {{0, 2}, 3, 0},  // none pairs
        {{1, 1}, 0, 0},   {{3, 3}, 2, 0},  // kinds 2 and 4 take no part
        {{0, 0}, 2, 18},  {{2, 2}, 1, 18},
    };
    for (const auto& c : cases) {
        PairFixture f;
        f.marks(1) = 0x40;
        for (int i = 0; i < 2; ++i) {
            if (c.groups[i] >= 0) {
                f.tie(i, i, c.groups[i]);
            }
        }
        f.tie(2, 2, c.third);
        const int chosen = sim_pair_situation_choose();
        EXPECT_EQ(chosen, c.expected) << c.groups[0] << " " << c.groups[1];
        const int value = c.expected == 0 ? 0 : 100 + c.expected;
        for (int i = 0; i < 2; ++i) {
            if (c.groups[i] >= 0) {
                EXPECT_EQ(sim_pair_slot(i).situation_value, value) << i;
            } else {
                EXPECT_EQ(sim_pair_slot(i).situation_value, 0);
            }
        }
        EXPECT_EQ(sim_pair_slot(2).situation_value, 0);  // not one of the pair
        EXPECT_EQ(sim_pair_last_second_player(), c.expected == 0 ? 0 : f.id(1));
    }
}

TEST(SimPair, SituationTestsByMarksAgeAndStatus) {
    // A is player 0, B player 1, one active group; each row sets what the pair carries and
    // which of the four tests find (A, B).
    const struct {
        uint32_t marksA, marksB;
        int ageA, ageB;
        uint32_t flagsB;
        bool firstPickA;
        bool found[4];  // 18, 19, 20, 21
    } cases[] = {
        {0, 0x40, 25, 25, 0, false, {true, false, false, false}},
        {0x20, 0x40, 25, 25, 0, false, {false, false, false, false}},
        {0, 0, 25, 33, 0, false, {false, true, false, false}},
        {0, 0, 33, 33, 0, false, {false, false, false, false}},  // a veteran A
        {0x40, 0, 25, 33, 0, false, {false, false, false, false}},
        {0, 0, 25, 25, 0x20, false, {false, false, true, false}},
        {0, 0, 25, 25, 0x2000000, false, {false, false, true, false}},
        {0, 0x20, 25, 25, 0, false, {false, false, false, true}},
        {0x20, 0x60, 25, 25, 0, false, {false, false, false, true}},  // A may carry 0x20
        {0x40, 0x20, 25, 25, 0, false, {false, false, false, false}},
        {0, 0x40, 25, 25, 0, true, {false, false, false, false}},  // A is the first pick
    };
    for (const auto& c : cases) {
        PairFixture f;
        if (c.firstPickA) {
            f.slots[0] = f.first;
            f.clean(0);
        }
        f.marks(0) = c.marksA;
        f.marks(1) = c.marksB;
        f.member(0).age = static_cast<uint8_t>(c.ageA);
        f.member(1).age = static_cast<uint8_t>(c.ageB);
        f.member(1).flags |= c.flagsB;
        f.tie(0, 0, 0);
        f.tie(1, 1, 0);
        int (*const checks[4])(PairRecord*) = {sim_pair_check_record40, sim_pair_check_veteran,
                                               sim_pair_check_status, sim_pair_check_record20};
        for (int k = 0; k < 4; ++k) {
            PairRecord r{-1, -1, -1};
            const int found = checks[k](&r);
            EXPECT_EQ(found, c.found[k] ? 1 : 0) << "situation " << 18 + k << " row " << c.marksA
                                                 << "/" << c.marksB << "/" << c.ageB;
            if (c.found[k] && found == 1) {
                EXPECT_EQ(r.first_id, f.id(0));
                EXPECT_EQ(r.second_id, f.id(1));
                EXPECT_EQ(r.spare, 0);
            }
        }
    }
}

TEST(SimPair, EachPlayerBothAAndBStillPairsTwoPlayers) {
    // Both carry 0x40 and not 0x20: each is the other's A and B for situation 18.
    PairFixture f;
    f.marks(0) = 0x40;
    f.marks(1) = 0x40;
    f.tie(0, 0, 0);
    f.tie(2, 1, 0);
    std::set<int32_t> firsts;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        RandomStreams::Seed(1, seed);
        PairRecord r{};
        ASSERT_EQ(sim_pair_check_record40(&r), 1);
        EXPECT_NE(r.first_id, r.second_id);
        firsts.insert(r.first_id);
    }
    EXPECT_EQ(firsts.size(), 2u);
}

TEST(SimPair, EqualPrioritiesDrawTheSameForTheSameRandomState) {
    // A free of marks, B a veteran with 0x40: situations 18 and 19 both apply.
    for (int high : {1, 5}) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            PairFixture f(high);
            f.marks(1) = 0x40;
            f.member(1).age = 33;
            f.tie(0, 0, 2);
            f.tie(1, 1, 2);
            RandomStreams::Seed(1, seed);
            const int first = sim_pair_situation_choose();
            RandomStreams::Seed(1, seed);
            EXPECT_EQ(sim_pair_situation_choose(), first) << seed;
            EXPECT_TRUE(first == 18 || first == 19) << first;
            seen.insert(first);
        }
        // Priority 1 for all: 18 and 19 are drawn between. Priority 5 for both: still both
        // (they outrank nothing else that applies).
        EXPECT_EQ(seen.size(), 2u) << high;
    }
}

TEST(SimPair, HigherPriorityWins) {
    // A free of marks, B a veteran: 19 (priority 5) against 20 (priority 1) through B's status.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        PairFixture f(5);
        f.member(1).age = 33;
        f.member(1).flags |= 0x20;
        f.tie(0, 0, 0);
        f.tie(1, 1, 0);
        RandomStreams::Seed(1, seed);
        EXPECT_EQ(sim_pair_situation_choose(), 19);
        EXPECT_EQ(sim_pair_slot(0).situation_value, 119);
        EXPECT_EQ(sim_pair_slot(1).situation_value, 119);
    }
}

TEST(SimPair, ParameterGap) {
    const struct {
        int a, b;
        int group, askGroup;
        bool found;
    } cases[] = {
        {40, 70, 0, 0, true},   // int(60) < 70 and 70 >= 70
        {46, 70, 0, 0, true},   // int(69) < 70
        {47, 70, 0, 0, false},  // int(70.5) = 70 is not below 70
        {30, 69, 0, 0, false},  // B below 70
        {40, 90, 0, 2, false},  // another group asked
        {40, 90, 1, 1, false},  // inactive group
        {40, 90, 2, 2, true},
    };
    constexpr int k = 12;
    for (const auto& c : cases) {
        PairFixture f;
        f.member(0).params[k] = static_cast<uint8_t>(c.a);
        f.member(1).params[k] = static_cast<uint8_t>(c.b);
        f.tie(0, 0, c.group);
        f.tie(1, 1, c.group);
        PairRecord r{-1, -1, -1};
        EXPECT_EQ(sim_pair_param_gap(&r, c.askGroup, k, false, false), c.found ? 1 : 0)
            << c.a << " " << c.b;
        if (c.found) {
            EXPECT_EQ(r.first_id, f.id(0));
            EXPECT_EQ(r.second_id, f.id(1));
        }
    }
}

TEST(SimPair, LeavingPlayerClearsHisSlotAndTheChoiceRuns) {
    PairFixture f;
    f.marks(1) = 0x40;
    f.tie(0, 0, 0);
    f.tie(1, 1, 0);
    sim_pair_situation_update();
    EXPECT_EQ(sim_pair_situation(), 18);
    sim_member_forget(f.member(1));
    EXPECT_EQ(sim_pair_slot(1).player_id, 0);
    EXPECT_EQ(sim_pair_situation(), 0);
    EXPECT_EQ(sim_pair_slot(0).situation_value, 0);
    // A loaded state's stored situation stays within 0..34.
    f.s.event_state.pair_situation = 90;
    EXPECT_GE(sim_state_validate(f.s), 1);
    EXPECT_EQ(f.s.event_state.pair_situation, 34);
}
