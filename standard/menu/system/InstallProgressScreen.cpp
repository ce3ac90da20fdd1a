/*
 * Connects the percent display to its pack's layouts; the display is cleared before the control it
 * was built into is released.
 */
#include "standard/menu/system/InstallProgressScreen.h"

void InstallProgressScreen::ReleaseResources() {
    display_.Clear();
    control.Release();
    pack_.Release(*this);
}

void InstallProgressScreen::OnStart() {
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    display_.Build(control, pack_.Item(1, 0), pack_.Set(1), pack_.Item(0, 0), pack_.Set(0),
                   pack_.Item(1, 6), Input(), heap);
}
