#pragma once
// ManagementGraphScreen: the management history's four tabs on "management_graph_layout" and
// "management_graph_parts" of pack 195: L and R move the cursor, which selects the history
// list on show; cancelling answers.
// Module of the information and records menus; it uses the screen framework's grid.
#include <cstdint>

#include "standard/menu/event/ScreenTextFile.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuGridScreen.h"

class ManagementGraphScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 195;
    static constexpr int32_t kTabs = 4;
    static constexpr int32_t kCancel = 4;

    ManagementGraphScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~ManagementGraphScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenPack pack_;
    CommonPackLayout main_;
    CommonPackLayout parts_;
};
