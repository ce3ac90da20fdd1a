/*
 * Checks packed colour arithmetic, the numbering and sort keys of lineup slots, and the mapping of
 * formation cells to screen points. The first two tests run tables of plain values and need no
 * set-up. The formation test builds a small layout in memory and reads part positions from its
 * draw object, so it alone starts the host platform and the memory manager.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/system/SlotHelpers.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/sys/tests/QlvImageTestSupport.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/StdFixtures.h"

TEST(SlotHelpers, PackedColours) {
    const struct {
        uint32_t a, b, weight, modulated, blended;
    } cases[] = {
        // White lowers each channel by one step: (c * 255) >> 8.
        {0xFFFFFFFFu, 0x80402010u, 255, 0x7F3F1F0Fu, 0xFEFEFEFEu},
        // A weight above 255 acts as 255; 0 gives nearly b.
        {0xFFFFFFFFu, 0x00000000u, 300, 0x00000000u, 0xFEFEFEFEu},
        {0x00000000u, 0xFF00FF00u, 0, 0x00000000u, 0xFE00FE00u},
        {0x10203040u, 0x80808080u, 128, 0x08101820u, 0x474F575Fu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourModulate(c.a, c.b), c.modulated) << std::hex << c.a;
        // Each channel is (a * weight + b * (255 - weight)) >> 8. In the last case the top one is
        // (16 * 128 + 128 * 127) >> 8 = 71, or 0x47.
        EXPECT_EQ(ColourBlend(c.a, c.b, c.weight), c.blended) << std::hex << c.a;
    }
}

TEST(SlotHelpers, LineupSlotsAndTheirKeys) {
    const struct {
        int32_t starter, bench;
        bool set;
        int32_t flat;
        uint8_t high, low;
    } cases[] = {
        {11, -1, false, -1, 0x00, 0x00},
        {3, -1, true, 3, 0x0D, 0x00},   // cell (5, 2): a 3, b 16: key 0x0D00
        {-1, 7, true, 18, 0x08, 0x20},  // bench 7: a 2, b 2: key 0x0820
        {-1, 12, false, -1, 0x00, 0x00},
        {-1, 0, true, 11, 0x04, 0x10},
    };
    const SlotFormationEntry cell{1, 5, 2, {0, 0}};
    for (const auto& c : cases) {
        LineupSlotRef ref;
        ref.starter = c.starter;
        ref.bench = c.bench;
        EXPECT_EQ(ref.IsSet(), c.set) << c.starter << "/" << c.bench;
        // Bench places are numbered after the 11 starters, so bench 7 is 11 + 7 = 18.
        EXPECT_EQ(ref.GetFlatIndex(), c.flat) << c.starter << "/" << c.bench;
        // Starting from 0xAA shows that an unset slot gets a key of 0 written, not its bytes left
        // alone.
        uint8_t high = 0xAA;
        uint8_t low = 0xAA;
        LineupSlotSortKey(&high, &low, &cell, ref);
        EXPECT_EQ(high, c.high) << c.starter << "/" << c.bench;
        EXPECT_EQ(low, c.low) << c.starter << "/" << c.bench;
        LineupSlotSortKey(nullptr, nullptr, &cell, ref);
    }
    LineupSlotRef ref{4, -1};
    ref.Clear();
    EXPECT_EQ(ref.GetStarter(), -1);
    EXPECT_FALSE(ref.IsSet());
}

TEST(SlotHelpers, FormationOnThePitch) {
    host::resetPlatform();
    GetMemoryManager().Init();
    CHeap* heap = MemRootHeap(kHeapMode);
    {
        HeapScope scope(heap);
        stdfix::QlvItemDesc item{"pitch", {}, 0, {}};
        item.parts.push_back({1, 0, 0xFFFF, 1});
        item.parts.push_back({0, 2, 0xFFFF, 10, 10, 20});
        item.parts.push_back({0, 3, 0xFFFF, 11, 110, 190});
        item.parts.push_back({0, 0, 0xFFFF, 12, 300, 5});
        uint8_t* data = nullptr;
        const uint8_t* first = LoadQlvImage(stdfix::qlvLayout({item}, {}), &data);
        ASSERT_NE(first, nullptr);
        DrawObjectQlvBase* o = QlvManager::CreateDrawObject(first, nullptr, heap);
        ASSERT_NE(o, nullptr);
        o->Update();
        SlotFormationEntry entries[11] = {};
        // Parts 10 and 11 are opposite corners, (10, 20) and (110, 190), of a 20 by 17 grid. Cell
        // (10, 17) gives x = 10 + 100 * 10 / 20 = 60 and y = 190.
        entries[0] = {1, 10, 17, {0, 0}};
        entries[1] = {1, 0, 0, {0, 0}};
        entries[2] = {1, 20, 0, {0, 0}};
        ScreenPoint points[11];
        ASSERT_TRUE(FormationToScreenPoints(points, entries, o, 10, 11, 12));
        const ScreenPoint expected[] = {{60, 190}, {10, 20}, {110, 20}, {300, 5}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << i;
        }
        // Entries with 0 in their first field go to part 12, while entry 1, also at cell (0, 0),
        // lands on the corner.
        EXPECT_FLOAT_EQ(points[10].x, 300.0f);
        ScreenPoint untouched[11] = {};
        EXPECT_FALSE(FormationToScreenPoints(untouched, entries, o, 10, 11, 99));
        EXPECT_FALSE(FormationToScreenPoints(untouched, entries, nullptr, 10, 11, 12));
        EXPECT_FLOAT_EQ(untouched[0].x, 0.0f);
        // The object and its layout data go back while the heap still exists, before Term.
        DrawObjectQlvBase::Destroy(o);
        MemFree(data);
    }
    GetMemoryManager().Term();
}
