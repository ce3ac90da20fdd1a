/*
 * Builds a four-cell tab grid from two layouts of one pack and takes it down again.
 * AcquireResources has to come first, since OnStart opens both layouts inside pack_. The grid is
 * made from their items and sets, so ReleaseResources goes backwards: grid, layouts, pack.
 */
#include "standard/menu/player/CardTabScreen.h"

#include <cstdio>

#include "standard/ui/GridControl.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kFirstCell = 192;
constexpr int32_t kFrameItem = 196;
constexpr int32_t kDirectionLR = 1;
constexpr int32_t kGlide = 3;
constexpr uint32_t kFlags = GridControl::kFlagNoDecide | GridControl::kFlagTriangleCancels;

}  // namespace

CardTabScreen::~CardTabScreen() {
    CardTabScreen::ReleaseResources();
}

void CardTabScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    AddResourceWait(pack_);
}

void CardTabScreen::ReleaseResources() {
    control.Release();
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    // Cleared so that the destructor's own release, coming after an earlier one, no longer holds
    // the old pointer.
    pack_ = nullptr;
}

void CardTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "player card tabs: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
    }
    control.Create(layout_.FirstItem(), layout_.Set(), Input(), kFlags, kDirectionLR, 0,
                   kCancelAnswer, kGlide, heap, 1);
    control.AllocCells(kPages);
    // The cell index is the page index; page 2, for example, takes part 194.
    for (int32_t i = 0; i < kPages; ++i) {
        control.AddCell(i, kFirstCell + i, nullptr, kFirstCell + i, 0);
    }
    control.CreateCursorFrame(parts_.Item(kFrameItem), parts_.Set(), kFirstCell);
    control.SetPageAnimNames("L_move", "R_move");
}
