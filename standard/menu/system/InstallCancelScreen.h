#pragma once
// InstallCancelScreen: the cancel confirmation of the trial installation (pack 137: main item
// 8 on part 4 of "layout", buttons at parts 10 and 11); it opens with the cursor on the second
// button, so that a hasty press does not cancel.
// Module of the start and system menus.
#include "standard/menu/system/TwoButtonGridScreen.h"

class InstallCancelScreen : public TwoButtonGridScreen {
  public:
    static constexpr int32_t kPack = 137;
    InstallCancelScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TwoButtonGridScreen(owner, id, heap, kPack, {8, 4, 10, 11}) {}
    void Open() override {
        SetCursor(1);
        TwoButtonGridScreen::Open();
    }
};
