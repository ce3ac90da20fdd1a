#include "standard/human3d/PkbSlotTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "standard/human3d/PkbQueueEntry.h"

namespace {

TEST(PkbSlotTable, PlacesTheSixtyTwoEntriesOnPagesOfTwelve) {
    PkbSlotTable t;
    EXPECT_EQ(t.GetId(), -1);
    EXPECT_EQ(t.GetRegistry(), nullptr);
    struct Case {
        int32_t entry, category, flag, page, slot;
    };
    for (const Case& k : {
             Case{0, 0, 0, 0, 0},
             Case{4, 0, 1, 0, 4},
             Case{11, 0, 0, 0, 11},
             Case{12, 0, 0, 1, 0},
             Case{13, 0, 0, 1, 1},
             Case{14, 1, 0, 0, 0},
             Case{32, 1, 1, 1, 6},
             Case{36, 1, 0, 1, 10},
             Case{37, 2, 1, 0, 0},
             Case{48, 2, 1, 0, 11},
             Case{49, 2, 0, 1, 0},
             Case{51, 3, 1, 0, 1},
             Case{55, 4, 1, 0, 3},
             Case{57, 5, 0, 0, 1},
             Case{61, 6, 1, 0, 3},
         }) {
        const PkbSlotEntry& e = t.Entry(k.entry);
        EXPECT_EQ(e.category, k.category) << k.entry;
        EXPECT_EQ(e.flag, k.flag) << k.entry;
        EXPECT_EQ(e.page, k.page) << k.entry;
        EXPECT_EQ(e.slot, k.slot) << k.entry;
        EXPECT_EQ(t.State(k.entry), 0);
    }
    int flagged = 0;
    for (int32_t i = 14; i <= 36; ++i) {
        flagged += t.Entry(i).flag;
    }
    EXPECT_EQ(flagged, 1);  // entry 32 alone
    const int32_t pages[7] = {1, 1, 1, 0, 0, 0, 0};
    for (int32_t c = 0; c < 7; ++c) {
        EXPECT_EQ(t.CurrentPage(c), pages[c]) << c;
    }
    EXPECT_EQ(t.SlotCount(1, 0), 12);
    EXPECT_EQ(t.SlotCount(1, 1), 11);
    EXPECT_EQ(t.SlotCount(2, 1), 1);
    EXPECT_EQ(t.SlotCount(6, 0), 4);
}

TEST(PkbQueueEntry, ResetQueueAndShift) {
    PkbQueueEntry q;
    q.SetWindow(4.0f, 9.0f);
    q.Reset();
    EXPECT_EQ(q.state, 0);
    EXPECT_EQ(q.value, -1);
    EXPECT_EQ(q.targetA, -1);
    EXPECT_EQ(q.targetB, -1);
    EXPECT_EQ(q.codeA, -1);
    EXPECT_EQ(q.codeB, -1);
    EXPECT_EQ(q.start, 0.0f);
    // Not 0.0: the smallest normal float, 2^-126.
    EXPECT_EQ(q.previousStart, std::ldexp(1.0f, -126));
    EXPECT_EQ(q.previousEnd, std::ldexp(1.0f, -126));

    q.spare = 3.0f;
    q.SetQueued(7, 8, 0x12345, 0x1FF);
    EXPECT_EQ(q.state, 1);
    EXPECT_EQ(q.targetA, 7);
    EXPECT_EQ(q.targetB, 8);
    EXPECT_EQ(q.codeA, 0x2345);
    EXPECT_EQ(q.codeB, -1);
    EXPECT_EQ(q.spare, 0.0f);
    q.SetQueued(0, 0, 0x18000, 0x7F);
    EXPECT_EQ(q.codeA, -32768);
    EXPECT_EQ(q.codeB, 127);
    q.SetAssigned(5);
    EXPECT_EQ(q.state, 2);
    EXPECT_EQ(q.value, 5);

    q.SetWindow(1.0f, 3.0f);
    EXPECT_EQ(q.state, 3);
    q.Shift(2.0f);
    EXPECT_EQ(q.start, 3.0f);
    EXPECT_EQ(q.end, 5.0f);
    EXPECT_EQ(q.previousStart, 1.0f);
    EXPECT_EQ(q.previousEnd, 3.0f);
    q.SetState4();
    EXPECT_EQ(q.state, 4);
    q.SetState5();
    EXPECT_EQ(q.state, 5);
    q.Clear();
    EXPECT_EQ(q.state, 0);
    EXPECT_EQ(q.end, 0.0f);
}

}  // namespace
