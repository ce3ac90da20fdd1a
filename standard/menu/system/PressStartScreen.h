#pragma once
// PressStartScreen: the press-start prompt, answered by START (pack 226).
// Module of the start and system menus.
#include "standard/menu/system/PackViewScreen.h"

class PressStartScreen : public PackViewScreen {
  public:
    PressStartScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PackViewScreen(owner, id, heap, {226, "menu_layout", "menu_parts", 0, 0, 6, 0, 1}) {}
};
