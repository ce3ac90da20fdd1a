#pragma once
// StartTopMenuScreen: the titled two-entry menu of the first-squad contract step, built from the
// common pack's "cmn_menu_layout" and "cmn_menu_parts": the title (system text 309) and the
// entries "choose players" (310) and "done" (311). Its decision is the entry index; it takes no
// cancel.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class StartTopMenuScreen : public MenuListScreen {
  public:
    static constexpr int32_t kEntries = 2;
    StartTopMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~StartTopMenuScreen() override { ReleaseResources(); }

    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
    ListPart title_;
    ListPart entries_[kEntries];
    bool made_ = false;
};
