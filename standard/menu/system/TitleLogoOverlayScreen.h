#pragma once
// TitleLogoOverlayScreen: the logo overlay, whose opening replays now and then (pack 226).
// Module of the start and system menus.
#include "standard/menu/system/PackViewScreen.h"

class TitleLogoOverlayScreen : public PackViewScreen {
  public:
    TitleLogoOverlayScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PackViewScreen(owner, id, heap, {226, "logo_layout", "logo_parts", 2, 0, 0, 0, 2}) {}
};
