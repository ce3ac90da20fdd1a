/*
 * Checks the two adapters through their engine-side base types, as the engine would call them. The
 * allocator is given no heap and has to find the one made current by a scope, while the pad reads
 * a state the test keeps changing behind it. Both are also given a null pointer, which must do no
 * harm.
 */
#include "standard/app/AppPkbInterfaces.h"

#include <gtest/gtest.h>

#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "standard/core/CHeap.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/InputManager.h"

namespace {

TEST(AppPkbAllocator, AllocatesFromTheCurrentHeapAndIgnoresNull) {
    host::resetMemoryBlocks();
    const SceUID block =
        sceKernelAllocPartitionMemory(kPartitionUser, "pkb", PSP_SMEM_Low, 0x10000, nullptr);
    ASSERT_GT(block, 0);
    {
        // The inner block ends the heap scope before the partition memory under the heap is reset.
        CHeap heap;
        heap.Init(nullptr, "MATCH", 3, sceKernelGetBlockHeadAddr(block), 0x8000, 16);
        // This scope is the only link between the allocator and the heap, so the Holds checks
        // below fail if memory comes from anywhere else.
        HeapScope scope(&heap);
        AppPkbAllocator allocator;
        PkbAllocator& engine = allocator;
        void* a = engine.Alloc(100);
        void* b = engine.AllocAligned(64, 64);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(heap.Holds(a));
        EXPECT_TRUE(heap.Holds(b));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
        engine.Free(a);
        engine.Free(b);
        // There is no result to check here; the test passes this step by not crashing.
        engine.Free(nullptr);
        heap.Term();
    }
    host::resetMemoryBlocks();
}

TEST(AppPkbPad, AnswersEachButtonFromThePadStateAndNothingWhileConsumed) {
    PadState state;
    // The pad holds the state's address, so each later write to the state shows in the next answer
    // without a new pad.
    AppPkbPad pad(&state);
    const PkbPad& engine = pad;
    struct Case {
        int32_t button;
        bool (PkbPad::*held)() const;
        bool (PkbPad::*pressed)() const;
        bool (PkbPad::*repeating)() const;
    };
    const Case cases[] = {
        {kPadCross, &PkbPad::CrossHeld, &PkbPad::CrossPressed, &PkbPad::CrossRepeating},
        {kPadCircle, &PkbPad::CircleHeld, &PkbPad::CirclePressed, &PkbPad::CircleRepeating},
        {kPadR, &PkbPad::RTriggerHeld, &PkbPad::RTriggerPressed, &PkbPad::RTriggerRepeating},
        {kPadL, &PkbPad::LTriggerHeld, &PkbPad::LTriggerPressed, &PkbPad::LTriggerRepeating},
        {kPadSquare, &PkbPad::SquareHeld, &PkbPad::SquarePressed, &PkbPad::SquareRepeating},
        {kPadTriangle, &PkbPad::TriangleHeld, &PkbPad::TrianglePressed, &PkbPad::TriangleRepeating},
        {kPadUp, &PkbPad::UpHeld, &PkbPad::UpPressed, &PkbPad::UpRepeating},
        {kPadDown, &PkbPad::DownHeld, &PkbPad::DownPressed, &PkbPad::DownRepeating},
        {kPadRight, &PkbPad::RightHeld, &PkbPad::RightPressed, &PkbPad::RightRepeating},
        {kPadLeft, &PkbPad::LeftHeld, &PkbPad::LeftPressed, &PkbPad::LeftRepeating},
        {kPadSelect, &PkbPad::SelectHeld, &PkbPad::SelectPressed, &PkbPad::SelectRepeating},
        {kPadStart, &PkbPad::StartHeld, &PkbPad::StartPressed, &PkbPad::StartRepeating},
    };
    for (const Case& c : cases) {
        // Button constants are bit numbers, not masks, hence the shift. Held and repeat are set
        // with pressed clear, so the answers must be true, false, true.
        state.held = 1u << c.button;
        state.pressed = 0;
        state.repeat = 1u << c.button;
        EXPECT_TRUE((engine.*c.held)()) << c.button;
        EXPECT_FALSE((engine.*c.pressed)()) << c.button;
        EXPECT_TRUE((engine.*c.repeating)()) << c.button;
        state.repeat = 0;
        // Held is still set here, which shows that holding a button alone does not count as
        // repeating.
        EXPECT_FALSE((engine.*c.repeating)()) << c.button;
        state.pressed = 1u << c.button;
        EXPECT_TRUE((engine.*c.pressed)()) << c.button;
        // Repeat is 0 at this point, so the true answer comes from the pressed bit: a first press
        // counts as a repeat too.
        EXPECT_TRUE((engine.*c.repeating)()) << c.button;
        // Another button's bits answer nothing for this one.
        state.held = state.pressed = state.repeat = ~(1u << c.button);
        EXPECT_FALSE((engine.*c.held)()) << c.button;
        EXPECT_FALSE((engine.*c.repeating)()) << c.button;
        state.held = state.pressed = state.repeat = 1u << c.button;
        // All three words still carry the button's bit, so only the consumed flag can turn the
        // answers false.
        state.consumed = 1;
        EXPECT_FALSE((engine.*c.held)()) << c.button;
        EXPECT_FALSE((engine.*c.pressed)()) << c.button;
        EXPECT_FALSE((engine.*c.repeating)()) << c.button;
        // Left set, the flag would silence the next button and fail its first held check.
        state.consumed = 0;
    }
    AppPkbPad none(nullptr);
    EXPECT_FALSE(none.CrossHeld());
}

}  // namespace
