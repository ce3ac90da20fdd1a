#pragma once
// VersusClubMenuGrid: the versus club menu: from a main save (0) or a registered team (1);
// cancel 3. Module of the start and system menus.
#include "standard/menu/system/EntryGridScreen.h"

class VersusClubMenuGrid : public EntryGridScreen {
  public:
    VersusClubMenuGrid(TaskBase* owner, int32_t id, CHeap* heap)
        : EntryGridScreen(
              owner, id, heap,
              {221, "layout", "parts", 7, 0, 3, 3, 2, 2, 2, {{9, 9, 11}, {10, 10, 11}}}) {}
};
