/*
 * Builds a two-button grid from the pack's layouts and the item numbers set beforehand; release
 * drops the control before the pack it was built from.
 */
#include "standard/menu/system/TwoButtonGridScreen.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursor = 2;

}  // namespace

void TwoButtonGridScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

// The item numbers are read only here, so a SetItems call after this does not change the grid
// already built.
void TwoButtonGridScreen::OnStart() {
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    // The cursor comes from the common pack, whatever pack id the screen was given.
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    control.Create(pack_.Item(kParts, items_.mainItem), pack_.Set(kParts), Input(), 0, 2, 0,
                   kCancelled, 3, heap, 1);
    control.CreateCarrierLayout(pack_.Item(kLayout, 0), pack_.Set(kLayout), items_.carrierPart);
    control.AllocCells(2);
    control.AddCell(0, items_.firstButton, nullptr, items_.firstButton, 0);
    control.AddCell(1, items_.secondButton, nullptr, items_.secondButton, 0);
    control.CreateCursorFrame(pack_.ItemByName(kCursor, "yes_no_cursor"), pack_.Set(kCursor),
                              items_.firstButton);
    control.SetPageAnimNames("L_move", "R_move");
}
