/*
 * Builds a two-cell grid that can be paged but neither decided nor cancelled.
 */
#include "standard/menu/system/DivisionTabScreen.h"

#include "standard/ui/GridControl.h"

void DivisionTabScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void DivisionTabScreen::OnStart() {
    pack_.Open(0, "team_layout", heap);
    pack_.Open(1, "team_parts", heap);
    control.Create(pack_.Item(1, 0), pack_.Set(1), Input(),
                   GridControl::kFlagNoDecide | GridControl::kFlagNoCancel, 1, 0, 2, 3, heap, 1);
    control.SetPageAnimNames("L_move", "R_move");
    control.CreateCarrierLayout(pack_.Item(0, 0), pack_.Set(0), 1);
    control.AllocCells(2);
    // Cell numbers 0 and 1 become the cursor values. Each cell sits on its own part, 4 or 5, and
    // has no state part.
    control.AddCell(0, 4, nullptr, 4, 0);
    control.AddCell(1, 5, nullptr, 5, 0);
}
