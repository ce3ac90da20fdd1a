/*
 * Checks how squad conditions become report rows. One test writes own and second conditions into
 * the global season state, collects them as one record per condition and passes the records on to
 * BuildPleconRows. The other hands single members to DecodeInjury and needs none of that state.
 */
#include "standard/menu/info/ConditionRecords.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_links.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// Place p's second condition record in its condition entry (byte 96 of 200).
void SetSecond(int place, int32_t kind, uint8_t amount, uint8_t marker) {
    // Fields go in by raw offset from the record: the kind as four bytes at 0, the amount at 4,
    // the marker at 32.
    uint8_t* e = sim_personal_record(place) + 96;
    std::memcpy(e, &kind, 4);
    e[4] = amount;
    e[32] = marker;
}

void SetMember(int place, int32_t id, int32_t position, int32_t kind, uint8_t b4 = 0,
               uint8_t b5 = 0, int32_t w8 = 0) {
    SquadMember& m = sim_state().own.squad.members[place];
    m.player_id = id;
    m.position = position;
    m.target_kind = kind;
    m.target_value = b4;
    m.target_met = b5;
    m.target_further = w8;
}

TEST(ConditionRecords, EachConditionIsOneRecordGroupedByPositionInSquadOrder) {
    sim_state_clear();
    SetMember(2, 101, 11, 2, 5, 1);  // attacker: own condition and a second one
    SetSecond(2, 3, 7, 0);
    SetMember(4, 102, 2, 0);  // defender: the second kind only
    SetSecond(4, 5, 9, 1);
    SetMember(6, 103, 0, 1, 0, 1);  // keeper: own condition
    SetMember(8, 104, 5, 0);        // midfielder without a condition
    SetMember(9, 0, 0, 3);          // no player: nothing
    SetSecond(9, 3, 1, 0);
    ConditionRecord records[46];
    const int32_t n = CollectConditionRecords(records);
    // Player 101 gives two records, 102 and 103 one each; 104 has no condition, and both kinds set
    // at place 9 are dropped with its id 0.
    ASSERT_EQ(n, 4);
    const int32_t players[4] = {103, 102, 101, 101};
    const int32_t ownKinds[4] = {1, 0, 2, 0};
    const int32_t secondKinds[4] = {0, 5, 0, 3};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].member.player_id, players[i]);
        // A record carries one condition and has the other kind at 0: player 101 gives (2, 0),
        // then (0, 3).
        EXPECT_EQ(records[i].member.target_kind, ownKinds[i]);
        EXPECT_EQ(records[i].second.kind, secondKinds[i]);
    }
    EXPECT_EQ(records[4].member.player_id, 0);
    PleconRow rows[46];
    ASSERT_EQ(BuildPleconRows(records, n, rows), 4);
    // {player, line, kind, amount, marker, second}
    const PleconRow expected[4] = {
        {103, 0, 1, 0, 1, 0}, {102, 1, 5, 0, 1, 1}, {101, 3, 2, 5, 1, 0}, {101, 3, 3, 7, 0, 1}};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The compare covers the whole row, so a field or padding added to PleconRow takes part in
        // it.
        EXPECT_EQ(std::memcmp(&rows[i], &expected[i], sizeof rows[i]), 0)
            << rows[i].player << " " << rows[i].line << " " << rows[i].kind << " " << rows[i].amount
            << " " << rows[i].marker << " " << rows[i].second;
    }
}

TEST(ConditionRecords, OwnConditionAmountsAndMarkersByKind) {
    struct Case {
        int32_t kind;
        uint8_t b4, b5;
        int32_t w8;
        int32_t amount, marker;
    };
    // In these cases kind 2 takes its amount from b4, while kind 3 takes it from b5 when w8 is 1
    // and gives amount 0 with marker 1 when w8 is 2.
    const Case cases[] = {
        {1, 9, 1, 0, 0, 1}, {2, 6, 0, 0, 6, 0},  {3, 4, 8, 1, 8, 0},
        {3, 4, 8, 2, 0, 1}, {4, 0, 20, 0, 4, 0}, {4, 1, 20, 0, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << " " << int(k.b4) << " " << int(k.b5));
        SquadMember m{};
        m.target_kind = k.kind;
        m.target_value = k.b4;
        m.target_met = k.b5;
        m.target_further = k.w8;
        // No case expects -1, so an output that is left unwritten fails.
        int32_t amount = -1, marker = -1;
        DecodeInjury(m, &amount, &marker);
        EXPECT_EQ(amount, k.amount);
        EXPECT_EQ(marker, k.marker);
    }
}

}  // namespace
