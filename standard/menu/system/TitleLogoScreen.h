#pragma once
// TitleLogoScreen: the title logo; START ends its opening at once (pack 226).
// Module of the start and system menus.
#include "standard/menu/system/PackViewScreen.h"

class TitleLogoScreen : public PackViewScreen {
  public:
    TitleLogoScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PackViewScreen(
              owner, id, heap,
              {226, "logo_layout", "logo_parts", 0, ViewControl::kFlagStartSkips, 0, 0, 1}) {}
};
