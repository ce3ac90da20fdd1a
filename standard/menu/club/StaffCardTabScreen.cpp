/*
 * Builds the grid of page tabs from the card's pack: the pack is acquired first, and OnStart then
 * opens its two layouts and creates the grid, its carrier, its cells and its cursor frame on them.
 * Moving and deciding are left to the base grid screen.
 */
#include "standard/menu/club/StaffCardTabScreen.h"

#include <cstdio>

#include "standard/ui/GridControl.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kDirectionLR = 1;
constexpr int32_t kGlide = 3;

}  // namespace

StaffCardTabScreen::~StaffCardTabScreen() {
    StaffCardTabScreen::ReleaseResources();
}

void StaffCardTabScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, items_.pack, heap);
    AddResourceWait(pack_);
}

void StaffCardTabScreen::ReleaseResources() {
    // The grid goes first because it was built on the layouts' items, and the pack goes last
    // because the layouts were opened from it.
    control.Release();
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void StaffCardTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        // Without tabs the card cannot be turned or answered: hidden, it closes the card.
        std::fprintf(stderr, "staff card tabs: pack %d lacks its layouts\n",
                     static_cast<int>(items_.pack));
        SetFlags(kFlagHidden);
    }
    control.Create(parts_.Item(items_.gridItem), parts_.Set(), Input(), 0, kDirectionLR, 0,
                   kCancelAnswer, kGlide, heap, 1);
    control.CreateCarrierLayout(layout_.FirstItem(), layout_.Set(), items_.carrierPart);
    control.AllocCells(items_.cells);
    // Cell and part numbers run in step: with firstCell 4, cell 2 sits at part 6.
    for (int32_t i = 0; i < items_.cells; ++i) {
        control.AddCell(i, items_.firstCell + i, nullptr, items_.firstCell + i, 0);
    }
    control.CreateCursorFrame(parts_.Item(items_.frameItem), parts_.Set(), items_.framePart);
    control.SetPageAnimNames("L_move", "R_move");
}
