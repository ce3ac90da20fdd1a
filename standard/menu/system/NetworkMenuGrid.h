#pragma once
// NetworkMenuGrid: the network menu: versus play (0) or versus club making (1); cancel 4.
// Module of the start and system menus.
#include "standard/menu/system/EntryGridScreen.h"

class NetworkMenuGrid : public EntryGridScreen {
  public:
    NetworkMenuGrid(TaskBase* owner, int32_t id, CHeap* heap)
        : EntryGridScreen(owner, id, heap,
                          {221, "layout", "parts", 0, 0, 2, 4, 2, 1, 2, {{3, 3, 5}, {4, 4, 5}}}) {}
};
