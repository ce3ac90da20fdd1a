#pragma once
// SaveFinishButtonScreen: the one button under the slot list that ends the storing of a
// versus team. It decides 0, or 10000 when cancelled.
// Module of the start and system menus; it uses the one-button list and the save pack.
#include <cstdint>

#include "standard/menu/system/OneButtonListScreen.h"

class SaveFinishButtonScreen : public OneButtonListScreen {
  public:
    static constexpr int32_t kPack = 242;

    SaveFinishButtonScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : OneButtonListScreen(owner, id, heap, {kPack, 78, 2, 23, 80, 80, 82, 84, 85}) {}
};
