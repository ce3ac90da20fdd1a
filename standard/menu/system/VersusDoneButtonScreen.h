#pragma once
// VersusDoneButtonScreen: the one button under the two lists of the versus club making's
// player step that ends the step. It decides 0, or 10000 when cancelled.
// Module of the start and system menus; it uses the one-button list and the versus player
// list pack (222).
#include <cstdint>

#include "standard/menu/system/OneButtonListScreen.h"

class VersusDoneButtonScreen : public OneButtonListScreen {
  public:
    static constexpr int32_t kPack = 222;

    VersusDoneButtonScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : OneButtonListScreen(owner, id, heap, {kPack, 22, 8, 0, 1, 29, 30, 32, 33}) {}
};
