#pragma once
// TrialYesNoScreen: the install questions of the trial installer (pack 139). Variants 0 (install),
// 1 (install again) and 2 select the main item {0, 4, 8}, the carrier part {1, 2, 3} and the
// buttons {2, 6, 10} / {3, 7, 11} of "parts".
// Module of the start and system menus.
#include "standard/menu/system/TwoButtonGridScreen.h"

class TrialYesNoScreen : public TwoButtonGridScreen {
  public:
    static constexpr int32_t kPack = 139;
    TrialYesNoScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : TwoButtonGridScreen(owner, id, heap, kPack, ItemsOf(0)) {}
    // Before the screen starts.
    void SetVariant(int32_t variant) { SetItems(ItemsOf(variant)); }

  private:
    static Items ItemsOf(int32_t variant) {
        const int32_t v = variant < 0 || variant > 2 ? 0 : variant;
        return {4 * v, 1 + v, 2 + 4 * v, 3 + 4 * v};
    }
};
