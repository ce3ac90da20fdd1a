/*
 * Opens a pack's base and parts layouts, builds the control from the parts item and hangs it on a
 * part of the base item.
 */
#include "standard/menu/system/PackViewScreen.h"

void PackViewScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void PackViewScreen::OnStart() {
    pack_.Open(0, layout_.baseLayout, heap);
    pack_.Open(1, layout_.partsLayout, heap);
    control.Create(pack_.Item(1, layout_.mainItem), pack_.Set(1), Input(), layout_.flags,
                   layout_.answerMode, heap);
    control.CreatePartsInstance(pack_.Item(0, layout_.baseItem), pack_.Set(0), layout_.rootPart);
}
