/*
 * Checks how PkbMatchWork hands out its records by kind and index, what they hold when fresh, and
 * how initialising and clearing change them. Records are reached through GetSubTable as untyped
 * pointers into the work object, so each cast must fit the kind asked for.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/pkb/model/PkbMatchWork.h"

namespace {

bool AllZero(const void* p, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST(MatchWork, SubTables) {
    PkbMatchWork work;
    EXPECT_EQ(work.GetSubTable(11, 0), nullptr);
    EXPECT_EQ(work.GetSubTable(-1, 0), nullptr);
    auto* players = static_cast<PkbPlayerRecord*>(work.GetSubTable(6, 0));
    ASSERT_NE(players, nullptr);
    // Side 1's member slot 0 follows side 0's 23 records.
    EXPECT_EQ(work.GetSubTable(6, 23), &players[23]);
    // Two sides of 23 make 46 records, so 45 is the last valid index.
    EXPECT_EQ(work.GetSubTable(6, 46), nullptr);
    EXPECT_EQ(work.GetSubTable(8, 11), static_cast<PkbBodyRecord*>(work.GetSubTable(8, 0)) + 11);
    // Kind 0 accepts an index as high as 99, unlike kind 6, which returns null past its end.
    EXPECT_NE(work.GetSubTable(0, 99), nullptr);
}

TEST(MatchWork, FreshWorkReadsZeros) {
    PkbMatchWork work;
    EXPECT_EQ(work.GetId(), -1);
    for (int32_t kind = 1; kind <= 10; ++kind) {
        // Indexed by kind; the leading 0 only fills the place of kind 0, which the loop skips.
        const int32_t counts[] = {0, 1, 1, 1, 1, 2, 46, 2, 22, 1, 2};
        for (int32_t n = 0; n < counts[kind]; ++n) {
            const void* record = work.GetSubTable(kind, n);
            ASSERT_NE(record, nullptr) << kind << " " << n;
        }
    }
    const auto* team = static_cast<PkbTeamRecord*>(work.GetSubTable(5, 1));
    EXPECT_EQ(team->levelNow, 0);
    EXPECT_EQ(team->levelNext, 0);
    EXPECT_TRUE(AllZero(work.GetSubTable(6, 45), sizeof(PkbPlayerRecord)));
}

TEST(MatchWork, ClearAndInit) {
    PkbMatchWork work;
    auto* player = static_cast<PkbPlayerRecord*>(work.GetSubTable(6, 5));
    player->InitForMatch();
    EXPECT_EQ(player->stamina, 9999.0f);
    EXPECT_EQ(player->memberSlot, -1);
    EXPECT_EQ(player->status, -1);
    for (int32_t level : player->instruction) {
        EXPECT_EQ(level, 3);
    }
    for (const auto& grade : player->grades) {
        EXPECT_EQ(grade.id, 255);
    }
    // Set up next to the cleared record so that a clear running past its end would show here.
    auto* neighbour = static_cast<PkbPlayerRecord*>(work.GetSubTable(6, 6));
    neighbour->InitForMatch();
    work.ClearSubTable(6, 5);
    EXPECT_TRUE(AllZero(player, sizeof(*player)));
    EXPECT_EQ(neighbour->stamina, 9999.0f);
    // An unknown kind clears nothing.
    work.ClearSubTable(11, 0);
    EXPECT_EQ(neighbour->stamina, 9999.0f);

    auto* team = static_cast<PkbTeamRecord*>(work.GetSubTable(5, 0));
    team->InitForMatch();
    EXPECT_EQ(team->levelNow, 1);
    EXPECT_EQ(team->levelNext, 1);
    for (const auto& list : team->lists) {
        for (const auto& entry : list) {
            EXPECT_EQ(entry.words[0], -1);
            EXPECT_EQ(entry.words[5], -1);
            EXPECT_EQ(entry.words[1], 0);
        }
    }
    // Kind 0 clears across kinds: the player and team records both return to zeros, not to their
    // InitForMatch values, and the pointers taken earlier stay usable.
    work.ClearSubTable(0, 0);
    EXPECT_EQ(neighbour->stamina, 0.0f);
    EXPECT_EQ(team->levelNow, 0);
}

}  // namespace
