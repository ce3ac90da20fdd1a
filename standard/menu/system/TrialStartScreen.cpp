/*
 * Builds the control from "parts" and places it on "layout"; release drops the control before the
 * pack it was built from.
 */
#include "standard/menu/system/TrialStartScreen.h"

void TrialStartScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void TrialStartScreen::OnStart() {
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    control.Create(pack_.Item(1, 12), pack_.Set(1), Input(), 0, 4, heap);
    control.CreatePartsInstance(pack_.Item(0, 0), pack_.Set(0), 1);
}
