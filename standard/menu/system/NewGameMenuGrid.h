#pragma once
// NewGameMenuGrid: the new-game menu: a new club (0) or an existing one (1); cancel ends at once
// (3). Module of the start and system menus.
#include "standard/menu/system/EntryGridScreen.h"

class NewGameMenuGrid : public EntryGridScreen {
  public:
    NewGameMenuGrid(TaskBase* owner, int32_t id, CHeap* heap)
        : EntryGridScreen(owner, id, heap,
                          {226,
                           "menu_layout",
                           "menu_parts",
                           15,
                           GridControl::kFlagCancelAtOnce,
                           2,
                           3,
                           1,
                           3,
                           2,
                           {{19, 17, 22}, {20, 18, 23}}}) {}
};
