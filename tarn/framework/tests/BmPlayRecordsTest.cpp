/*
 * Tests the play records: a history of events and a set of counters kept in a byte area that the
 * caller owns. The free functions reach the records through g_pBmPlayRecords, so the fixture binds
 * an area and sets that pointer before each test. Events and counts are then read back from record
 * 0. The last test copies built bytes over the bound area and adds an event, so builder and live
 * functions must agree on the layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/framework/BmPlayRecords.h"
#include "tools/tarnfixtures/SaveBuilder.h"

namespace {

int32_t g_states[4];
int32_t memberState(int m) {
    return g_states[m];
}

class BmPlayRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fill comes before the bind, so zeros found later can only come from binding.
        std::memset(area_, 0xCD, sizeof(area_));
        BmPlayRecordsBind(&records_, area_);
        g_pBmPlayRecords = &records_;
        BmPlayRecordsSetMemberStateSource(nullptr);
    }
    // records_ ends with the fixture, so the global must not keep pointing at it.
    void TearDown() override { g_pBmPlayRecords = nullptr; }
    alignas(16) uint8_t area_[kBmPlayRecordsSize];
    BmPlayRecords records_;
    BmPlayRecord* r0() { return records_.Get(0); }
};

TEST_F(BmPlayRecordsTest, HistoryKeepsTheLastTwentyNewestFirst) {
    for (uint8_t b : area_)
        ASSERT_EQ(b, 0);  // binding clears the records
    EXPECT_EQ(reinterpret_cast<uint8_t*>(records_.Get(20)), area_ + 20 * 624);
    // Types 40 go to events 4, 9, 14 and 19. With 21 events in 20 slots, event i ends in slot 20 -
    // i, so event 19 is in slot 1.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(BmPlayRecordsAddEvent(i % 5 == 4 ? 40 : 1, 100 + i), 1);
    BmPlayRecord* r = r0();
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(r->markers[slot], kBmPlayRecordMarker);
        EXPECT_EQ(r->values[slot], 120 - slot);  // event 0 was pushed out
    }
    EXPECT_EQ(r->types[1], 40);  // event 19
    EXPECT_EQ(r->types[0], 1);
    BmPlayRecordsAddEvent(2, 0x12345);  // truncated to 16 bits
    EXPECT_EQ(static_cast<uint16_t>(r->values[0]), 0x2345);
    EXPECT_EQ(records_.Get(1)->markers[0], 0);
}

TEST_F(BmPlayRecordsTest, CountersByGroup) {
    struct Case {
        int32_t type;
        int flagged;
        int group;
    } cases[] = {{0, 0, 0},  {3, 0, 0},   {4, 0, 1},  {10, 0, 2}, {13, 0, 3},
                 {17, 0, 4}, {18, 0, 5},  {24, 0, 6}, {27, 0, 7}, {28, 0, 8},
                 {34, 0, 9}, {35, 0, -1}, {99, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int16_t before[11];
        std::memcpy(before, r0()->groupCounts, sizeof(before));
        BmPlayRecordsCount(c.type, c.flagged);
        // Group -1 equals no g, so type 35 must leave all eleven counters as they were.
        for (int g = 0; g < 11; ++g)
            EXPECT_EQ(r0()->groupCounts[g], before[g] + (g == c.group ? 1 : 0));
    }
    BmPlayRecordsIncrement();
    BmPlayRecordsIncrement();
    EXPECT_EQ(r0()->counter, 2);
}

TEST_F(BmPlayRecordsTest, NetworkTypesRecordTheJoinedMemberCount) {
    BmPlayRecordsAddEvent(9, 77);
    EXPECT_EQ(r0()->values[0], 0);  // no network: nobody joined
    // Three of the four states are 8, and type 13 stores that 3 in place of the 77 passed in. Type
    // 14 keeps its 77.
    int32_t states[4] = {8, 1, 8, 8};
    std::memcpy(g_states, states, sizeof(states));
    BmPlayRecordsSetMemberStateSource(&memberState);
    BmPlayRecordsAddEvent(13, 77);
    EXPECT_EQ(r0()->values[0], 3);
    BmPlayRecordsAddEvent(14, 77);
    EXPECT_EQ(r0()->values[0], 77);

    uint8_t save[64] = {};
    // The name is read from offset 8 of the save; 16 bytes are its 15 characters and the
    // terminator.
    std::memcpy(save + 8, "Commander Reyes", 16);
    BmPlayRecordsSetName(&records_, save);
    EXPECT_STREQ(r0()->name, "Commander Reyes");

    g_pBmPlayRecords = nullptr;
    EXPECT_EQ(BmPlayRecordsAddEvent(1, 1), 0);
}

// The builder the fuzz seeds use lays the records out as the game reads them.
TEST_F(BmPlayRecordsTest, BuiltRecordsReadInPlace) {
    const std::vector<uint8_t> bytes =
        tarnfix::playRecords("Kei", {{12, 3}, {40, -2}}, 7, {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 9});
    ASSERT_EQ(bytes.size(), 13104u);
    std::memcpy(area_, bytes.data(), bytes.size());
    BmPlayRecord* r = r0();
    EXPECT_STREQ(r->name, "Kei");
    EXPECT_EQ(r->markers[0], 20100101);
    EXPECT_EQ(r->markers[2], 0);
    EXPECT_EQ(r->types[1], 40);
    EXPECT_EQ(r->values[1], -2);
    EXPECT_EQ(r->counter, 7);
    EXPECT_EQ(r->groupCounts[1], 5);
    EXPECT_EQ(r->groupCounts[10], 9);
    BmPlayRecordsAddEvent(2, 11);  // pushes both stored events one place on
    EXPECT_EQ(r->types[2], 40);
    EXPECT_EQ(r->values[0], 11);
}

}  // namespace
