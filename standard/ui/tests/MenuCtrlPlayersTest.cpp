#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

namespace {

PlayerListEntry Entry(int32_t id, int32_t position, int32_t tag) {
    PlayerListEntry e;
    std::memset(&e, 0, sizeof e);
    e.member.player_id = id;
    e.member.position = position;
    e.club_id = tag;  // travels with the whole record
    e.tint[3] = static_cast<float>(tag);
    return e;
}

}  // namespace

TEST(MenuCtrlPlayers, SortGroupsByLineKeepingInputOrder) {
    // {player id, position}: lines 0 keeper, 1..3 defence, 4..9 midfield, 10..12 attack.
    const struct {
        int32_t id, position;
    } rows[] = {
        {10, 11},      // attack
        {11, 0},       // keeper
        {0, 0},        // id 0: dropped
        {12, 5},       // midfield
        {13, 2},       // defence
        {14320, 0},    // past the last player id: dropped
        {0xffff, 12},  // edit player: kept
        {15, 0},       // keeper
        {16, 3},       // defence
        {55532, 9},    // edit player with face: midfield
        {14319, 1},    // the last player id: defence
    };
    std::vector<PlayerListEntry> in(60, Entry(0, 0, 0));
    for (size_t i = 0; i < std::size(rows); ++i) {
        in[i] = Entry(rows[i].id, rows[i].position, static_cast<int32_t>(100 + i));
    }
    in[55] = Entry(17, 0, 155);  // past the first 50: never read
    const int32_t expected[] = {11, 15, 13, 16, 14319, 12, 55532, 10, 0xffff};

    std::vector<PlayerListEntry> out(60, Entry(-5, 0, 0));
    EXPECT_EQ(MenuCtrl::SortPlayersByPosition(out.data(), in.data(), 60), 9);
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(out[k].member.player_id, expected[k]) << k;
    }
    EXPECT_EQ(out[9].member.player_id, -5);  // nothing written past the valid entries
    EXPECT_EQ(out[0].club_id, 101);
    EXPECT_FLOAT_EQ(out[0].tint[3], 101.0f);

    // In place, the same order.
    EXPECT_EQ(MenuCtrl::SortPlayersByPosition(in.data(), in.data(), 60), 9);
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(in[k].member.player_id, expected[k]) << k;
        EXPECT_EQ(in[k].club_id, out[k].club_id) << k;
    }
    EXPECT_EQ(MenuCtrl::SortPlayersByPosition(out.data(), in.data(), 0), 0);
    EXPECT_EQ(MenuCtrl::SortPlayersByPosition(out.data(), in.data(), -3), 0);
}
