#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/StdFixtures.h"

TEST(DrawObjectQlvBase, TreeClockAndAnimations) {
    host::resetPlatform();
    GetMemoryManager().Init();
    CHeap* heap = MemRootHeap(kHeapMode);
    {
        HeapScope scope(heap);
        // Root (5, 5) > A (1, 0) > A1 (0, 2); then B (10, 0) after A.
        stdfix::QlvItemDesc item{
            "item", {}, 0, {{{}, "open", 0x10002, 6}, {{}, "idle", 0x10001, 0}}};
        item.parts.push_back({1, 0, 0xFFFF, 100, 5, 5});
        item.parts.push_back({3, 2, 0xFFFF, 7, 1, 0});
        item.parts.push_back({0, 0, 0xFFFF, 9, 10, 0});
        item.parts.push_back({0, 0, 0xFFFF, 7, 0, 2});
        const stdfix::Bytes image = stdfix::qlvLayout({item}, {});
        auto* data = static_cast<uint8_t*>(MemAllocAligned(image.size(), 16));
        std::memcpy(data, image.data(), image.size());
        const uint32_t base = guest::toGuest(data);
        ASSERT_TRUE(QlvLayoutCheck(data, static_cast<uint32_t>(image.size()), base));
        QlvLayoutRelocate(data, static_cast<uint32_t>(image.size()), base);
        uint32_t table;
        std::memcpy(&table, data + stdfix::kQlvItemTableField, 4);
        DrawObjectQlvBase* o = QlvManager::CreateDrawObject(
            static_cast<const uint8_t*>(guest::toHost(table)), nullptr, heap);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->PartCount(), 4);
        // Pre-order: A is found before its child of the same id; positions add down the tree.
        float x;
        float y;
        QlvPart* a = o->FindPartById(7);
        ASSERT_NE(a, nullptr);
        a->GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(x, 6.0f);
        EXPECT_FLOAT_EQ(y, 5.0f);
        a->child->GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(x, 6.0f);
        EXPECT_FLOAT_EQ(y, 7.0f);
        o->FindPartById(9)->GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(x, 15.0f);
        EXPECT_EQ(o->FindPartById(8), nullptr);
        // Without an animation the clock always reports finished.
        EXPECT_EQ(o->Advance(), 1);
        EXPECT_EQ(o->SelectAnimationById(0x10002), 0);
        EXPECT_EQ(o->GetTime(), 0);
        EXPECT_EQ(o->Advance(), 0);
        EXPECT_EQ(o->Advance(), 0);
        EXPECT_EQ(o->SelectAnimationByName("open"), 0);  // already current: time kept
        EXPECT_EQ(o->GetTime(), 4);
        EXPECT_EQ(o->Advance(), 1);  // end frame 6
        EXPECT_EQ(o->SelectAnimationByName("idle"), 0);
        EXPECT_EQ(o->GetTime(), 0);
        EXPECT_EQ(o->GetAnimationId(), 0x10001);
        EXPECT_EQ(o->SelectAnimationByName("none"), 1);
        EXPECT_EQ(o->GetAnimationId(), -1);
        o->SetPartsSortLayer(9);
        EXPECT_EQ(a->GetSortByte(3), 9);
        EXPECT_EQ(a->GetSortPriority(), 1);
        DrawObjectQlvBase::Destroy(o);
        MemFree(data);
    }
    GetMemoryManager().Term();
}
