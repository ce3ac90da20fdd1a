/*
 * Builds a grid of four tabs from two layouts in one resource pack. AcquireResources requests the
 * pack, OnStart opens both layouts from it and fills the control, and ReleaseResources lets go of
 * the control before the layouts and the pack it was built from.
 */
#include "standard/menu/info/ManagementGraphScreen.h"

#include <cstdio>

namespace {

constexpr int32_t kGridItem = 11;
constexpr uint32_t kGridFlags = 0x24;  // no decide, cancel at once
constexpr int32_t kDirectionTabs = 1;
constexpr int32_t kGlide = 3;
constexpr int32_t kFirstCell = 15;
constexpr int32_t kFrameItem = 19;

}  // namespace

ManagementGraphScreen::~ManagementGraphScreen() {
    // The qualified name calls this class's own version without virtual dispatch.
    ManagementGraphScreen::ReleaseResources();
}

void ManagementGraphScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
}

void ManagementGraphScreen::ReleaseResources() {
    control.Release();
    main_.Close();
    parts_.Close();
    pack_.Release(*this);
}

void ManagementGraphScreen::OnStart() {
    HeapScope scope(heap);
    // If either layout fails to open, the control is not created and the screen has no tabs.
    if (!main_.OpenIn(pack_.File(), "management_graph_layout", heap) ||
        !parts_.OpenIn(pack_.File(), "management_graph_parts", heap)) {
        std::fprintf(stderr, "management tabs: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
        return;
    }
    control.Create(parts_.Item(kGridItem), parts_.Set(), Input(), kGridFlags, kDirectionTabs, 0,
                   kCancel, kGlide, heap, 1);
    control.CreateCarrierLayout(main_.Item(0), main_.Set(), kFirstCell);
    control.AllocCells(kTabs);
    // Tabs 0 to 3 pass 15 to 18.
    for (int32_t i = 0; i < kTabs; ++i) {
        control.AddCell(i, kFirstCell + i, nullptr, kFirstCell + i, 0);
    }
    control.CreateCursorFrame(parts_.Item(kFrameItem), parts_.Set(), kFirstCell);
    control.SetPageAnimNames("L_move", "R_move");
}
