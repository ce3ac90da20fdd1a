// The best-eleven player slot: its name drawable and its emblem's layout texture.
#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/event/BestElevenPlayerSlot.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/QlvTextureSet.h"

// Follows one emblem through its life: no layout texture before it is created, one set that
// carries the emblem's texture id and is returned again on a second bind, and none after the
// release.
TEST(BestElevenPlayerSlot, EmblemTextureIsBoundAndReleasedWithTheSlot) {
    host::resetPlatform();
    GetMemoryManager().Init();
    {
        CHeap* heap = MemRootHeap(kHeapMode);
        HeapScope scope(heap);
        gTextureManager = new TextureManager;
        auto* slot = new BestElevenPlayerSlot;
        EXPECT_EQ(slot->name.font, &slot->nameFont);
        // No emblem registered yet: no layout texture.
        EXPECT_EQ(slot->BindEmblem(heap), nullptr);

        slot->emblemTexture.CreateTexture();
        const int32_t id = slot->emblemTexture.GetTextureId();
        ASSERT_GE(id, 0);
        QlvSingleTexture* set = slot->BindEmblem(heap);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetImage(), id);
        EXPECT_EQ(set->FindSlot(3), 0);
        EXPECT_NE(set->GetTable()->entries[0].width, 0);
        EXPECT_EQ(slot->BindEmblem(heap), set);  // bound once

        slot->Release();
        EXPECT_EQ(slot->emblemSet, nullptr);
        // The release must also take the texture out of the manager, not just clear the slot's
        // pointer.
        EXPECT_EQ(gTextureManager->Find(id), nullptr);
        EXPECT_EQ(slot->BindEmblem(heap), nullptr);
        slot->Release();  // a second release is harmless
        // The slot is deleted while the texture manager still exists.
        delete slot;
        delete gTextureManager;
        gTextureManager = nullptr;
    }
    // The inner block has closed by now, so the heap scope ends before the memory manager is shut
    // down.
    GetMemoryManager().Term();
}
