/*
 * Builds small part trees from layout images made in memory, then checks the positions, animation
 * clock and sort values of the draw object, and the bars that ConnectorBars lays between its
 * parts. Each test resets the platform, starts the memory manager and works inside a HeapScope. An
 * image is loaded, an object is created from its item, and Update runs before positions are read.
 * Teardown goes the other way: object, image data, heap scope, memory manager.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/sys/tests/QlvImageTestSupport.h"
#include "standard/ui/ConnectorBars.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/StdFixtures.h"

TEST(DrawObjectQlvBase, TreeClockAndAnimations) {
    host::resetPlatform();
    GetMemoryManager().Init();
    // The root heap exists only after Init, and the inner block makes the HeapScope end before
    // Term.
    CHeap* heap = MemRootHeap(kHeapMode);
    {
        HeapScope scope(heap);
        // Root (5, 5) > A (1, 0) > A1 (0, 2); then B (10, 0) after A.
        stdfix::QlvItemDesc item{
            "item", {}, 0, {{{}, "open", 0x10002, 6}, {{}, "idle", 0x10001, 0}}};
        // A part lists its first child and next sibling by index, and after 0xFFFF its id and its
        // x and y offset. Index 0 is the root, which is nobody's child or sibling, so 0 can mean
        // none.
        item.parts.push_back({1, 0, 0xFFFF, 100, 5, 5});
        item.parts.push_back({3, 2, 0xFFFF, 7, 1, 0});
        item.parts.push_back({0, 0, 0xFFFF, 9, 10, 0});
        item.parts.push_back({0, 0, 0xFFFF, 7, 0, 2});
        uint8_t* data = nullptr;
        // The returned pointer is the item to build from; data receives the block that MemFree
        // gives back at the end.
        const uint8_t* first = LoadQlvImage(stdfix::qlvLayout({item}, {}), &data);
        ASSERT_NE(first, nullptr);
        DrawObjectQlvBase* o = QlvManager::CreateDrawObject(first, nullptr, heap);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->PartCount(), 4);
        o->Update();
        // Pre-order: A is found before its child of the same id; positions add down the tree.
        float x;
        float y;
        QlvPart* a = o->FindPartById(7);
        ASSERT_NE(a, nullptr);
        a->GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(x, 6.0f);
        EXPECT_FLOAT_EQ(y, 5.0f);
        // A1 has the same id 7 as A, so the search by id stops at A and the test gets to A1
        // through the child pointer. Its y is 5 + 0 + 2 = 7.
        a->child->GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(x, 6.0f);
        EXPECT_FLOAT_EQ(y, 7.0f);
        // B is A's sibling, so only the root's offset is added: 5 + 10 = 15, without A's 1.
        o->FindPartById(9)->GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(x, 15.0f);
        EXPECT_EQ(o->FindPartById(8), nullptr);
        // Without an animation the clock always reports finished.
        EXPECT_EQ(o->Advance(), 1);
        EXPECT_EQ(o->SelectAnimationById(0x10002), 0);
        EXPECT_EQ(o->GetTime(), 0);
        // Each Advance moves the clock by 2: the first two calls leave it at 4, and the third
        // reaches 6 and reports the end.
        EXPECT_EQ(o->Advance(), 0);
        EXPECT_EQ(o->Advance(), 0);
        EXPECT_EQ(o->SelectAnimationByName("open"), 0);  // already current: time kept
        EXPECT_EQ(o->GetTime(), 4);
        EXPECT_EQ(o->Advance(), 1);  // end frame 6
        // Selecting a different animation starts again from 0, unlike selecting the current one
        // above.
        EXPECT_EQ(o->SelectAnimationByName("idle"), 0);
        EXPECT_EQ(o->GetTime(), 0);
        EXPECT_EQ(o->GetAnimationId(), 0x10001);
        // An unknown name returns 1 and also drops the current animation, so the id becomes -1
        // instead of staying on "idle".
        EXPECT_EQ(o->SelectAnimationByName("none"), 1);
        EXPECT_EQ(o->GetAnimationId(), -1);
        // The layer goes into sort byte 3 of the parts and leaves A's priority at 1.
        o->SetPartsSortLayer(9);
        EXPECT_EQ(a->GetSortByte(3), 9);
        EXPECT_EQ(a->GetSortPriority(), 1);
        DrawObjectQlvBase::Destroy(o);
        MemFree(data);
    }
    GetMemoryManager().Term();
}

// A sibling chain that leads back to a part already reached ends there, each part built once;
// the walk after it, of the same item and of another, finds every part again.
TEST(DrawObjectQlvBase, APartReachedTwiceEndsItsChainAndLaterWalksSeeEveryPart) {
    host::resetPlatform();
    GetMemoryManager().Init();
    CHeap* heap = MemRootHeap(kHeapMode);
    {
        HeapScope scope(heap);
        // Root > A, then A's siblings B and C, C's sibling back to A.
        stdfix::QlvItemDesc looped{"looped", {}, 0, {}};
        looped.parts.push_back({1, 0, 0xFFFF, 100});
        looped.parts.push_back({0, 2, 0xFFFF, 1});
        looped.parts.push_back({0, 3, 0xFFFF, 2});
        looped.parts.push_back({0, 0, 0xFFFF, 3});
        stdfix::QlvItemDesc plain{"plain", {}, 0, {}};
        // This tree reuses indices 1 to 3 in another shape and adds a fourth, so a mark left
        // behind by the looped walk would cost it a part and the count of 5 would fail.
        plain.parts.push_back({1, 0, 0xFFFF, 100});
        plain.parts.push_back({2, 3, 0xFFFF, 1});
        plain.parts.push_back({0, 4, 0xFFFF, 2});
        plain.parts.push_back({0, 0, 0xFFFF, 3});
        plain.parts.push_back({0, 0, 0xFFFF, 4});
        uint8_t* loopedData = nullptr;
        uint8_t* plainData = nullptr;
        const uint8_t* loopedItem = LoadQlvImage(stdfix::qlvLayout({looped}, {}), &loopedData);
        const uint8_t* plainItem = LoadQlvImage(stdfix::qlvLayout({plain}, {}), &plainData);
        ASSERT_NE(loopedItem, nullptr);
        ASSERT_NE(plainItem, nullptr);
        // The loop is made after the check, which refuses it: C's sibling (at 46 of its 48-byte
        // record) becomes A.
        uint32_t records;
        // Byte 8 of the item holds the address of its part records as a guest address, which
        // toHost turns into a pointer this code can write through.
        std::memcpy(&records, loopedItem + 8, 4);
        const uint16_t toA = 1;
        // 3 x 48 + 46 = 190 is the sibling index of record 3, which is C; writing 1 there sends
        // the chain back to A.
        std::memcpy(static_cast<uint8_t*>(guest::toHost(records)) + 3 * 48 + 46, &toA, 2);
        // The second round walks the looped item again after both objects are gone, and in each
        // round b is built while a still exists.
        for (int round = 0; round < 2; ++round) {
            DrawObjectQlvBase* a = QlvManager::CreateDrawObject(loopedItem, nullptr, heap);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->PartCount(), 4) << round;
            DrawObjectQlvBase* b = QlvManager::CreateDrawObject(plainItem, nullptr, heap);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->PartCount(), 5) << round;
            EXPECT_NE(b->FindPartById(4), nullptr) << round;
            DrawObjectQlvBase::Destroy(b);
            DrawObjectQlvBase::Destroy(a);
        }
        MemFree(plainData);
        MemFree(loopedData);
    }
    GetMemoryManager().Term();
}

TEST(ConnectorBars, BarsRunBetweenNeighbouringParts) {
    host::resetPlatform();
    GetMemoryManager().Init();
    CHeap* heap = MemRootHeap(kHeapMode);
    {
        HeapScope scope(heap);
        stdfix::QlvItemDesc item{"boxes", {}, 0, {}};
        item.parts.push_back({1, 0, 0xFFFF, 1});
        item.parts.push_back({0, 2, 0xFFFF, 10, 100, 50});
        item.parts.push_back({0, 3, 0xFFFF, 11, 100, 80});
        item.parts.push_back({0, 0, 0xFFFF, 12, 160, 80});
        uint8_t* data = nullptr;
        const uint8_t* first = LoadQlvImage(stdfix::qlvLayout({item}, {}), &data);
        ASSERT_NE(first, nullptr);
        DrawObjectQlvBase* o = QlvManager::CreateDrawObject(first, nullptr, heap);
        ASSERT_NE(o, nullptr);
        // The bars are laid out from part positions, so the object is updated first.
        o->Update();
        ConnectorBars bars;
        // Down from 10 to 11 (vertical), right from 11 to 12, then to a missing part.
        const ConnectorPoint points[] = {{10, 0x10}, {11, 4}, {12, 0}, {99, 0}};
        // Four points make three pairs. The pair from 12 to 99 is still counted, but part 99 is
        // not found, so only two bars come out.
        bars.SetPoints(points, 4);
        EXPECT_EQ(bars.PairCount(), 3);
        bars.Layout(o);
        ASSERT_EQ(bars.BarCount(), 2);
        const ConnectorBar& down = bars.Bar(0);
        EXPECT_FLOAT_EQ(down.x1 - down.x0, 2.0f);  // a vertical bar is 2 pixels wide
        // A bar stops one pixel short of each part's position: from 50 + 1 to 80 - 1 here, and
        // from 100 + 1 to 160 - 1 for the one to the right.
        EXPECT_FLOAT_EQ(down.y0, 51.0f);
        EXPECT_FLOAT_EQ(down.y1, 79.0f);
        const ConnectorBar& right = bars.Bar(1);
        EXPECT_FLOAT_EQ(right.x0, 101.0f);
        EXPECT_FLOAT_EQ(right.x1, 159.0f);
        EXPECT_FLOAT_EQ(right.y1 - right.y0, 2.0f);
        // One point makes no pair, and the new Layout must also drop the two bars of the previous
        // one.
        bars.SetPoints(points, 1);
        bars.Layout(o);
        EXPECT_EQ(bars.BarCount(), 0);
        EXPECT_EQ(bars.GetColourWord(), 0xFF00007Du);
        // The colour word follows SetColour at once, with no further Layout.
        bars.SetColour(1);
        EXPECT_EQ(bars.GetColourWord(), 0xFF0850FFu);
        DrawObjectQlvBase::Destroy(o);
        MemFree(data);
    }
    GetMemoryManager().Term();
}
