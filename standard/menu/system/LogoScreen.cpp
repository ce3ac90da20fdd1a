/*
 * Shows one of two logos from a shared pack, the variant choosing both the item and its carrier
 * part.
 */
#include "standard/menu/system/LogoScreen.h"

void LogoScreen::AcquireResources() {
    // Any other variant acquires no pack.
    if (variant_ == 0 || variant_ == 1) {
        pack_.Acquire(*this, kPack);
    }
}

void LogoScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void LogoScreen::OnStart() {
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    control.Create(pack_.Item(1, variant_ == 1 ? 2 : 0), pack_.Set(1), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(0, 0), pack_.Set(0), variant_ == 1 ? 2 : 1);
}
