#pragma once
// MenuCtrl_InformationMap (INFORMATION_MAP): the regions on the area map with their list;
// deciding a region opens its club list (INFORMATION_CLUBLIST). It owns the exit word handed
// down the chain: once the deepest page sets it, each level closes on its return, back to the
// hub.
// Module of the information and records menus; it uses the player menus' area chooser and the
// menu task's push.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_SelectListBase.h"

class MenuCtrl_InformationMap : public MenuCtrl_SelectListBase {
  public:
    MenuCtrl_InformationMap(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_InformationMap() override = default;

    int32_t Update() override;
    int32_t OnDecide() override { return OpenClubList(); }
    int32_t OnResume() override;

    // Pushes the club list of the decided region; 3 once pushed, else 1 (the list again).
    int32_t OpenClubList();
    int32_t ExitAll() const { return exitAll_; }

  private:
    int32_t exitAll_ = 0;
    int32_t reopen_ = 0;
};
