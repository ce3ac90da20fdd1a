#pragma once
// SystemDialogYesNoScreen: the yes/no grid the system-dialog task shows in its own layout
// (pack 137): main item 4 on part 3 of "layout", cells at parts 6 and 7. The cursor starts on
// the first cell; a cancel decides 2.
// Module of the start and system menus.
#include "standard/menu/system/TwoButtonGridScreen.h"

class SystemDialogYesNoScreen : public TwoButtonGridScreen {
  public:
    static constexpr int32_t kPack = 137;
    SystemDialogYesNoScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TwoButtonGridScreen(owner, id, heap, kPack, {4, 3, 6, 7}) {}
};
