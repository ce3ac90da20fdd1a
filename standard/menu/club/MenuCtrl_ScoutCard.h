#pragma once
// MenuCtrl_ScoutCard: the scout card, the child controller that shows one scout on three pages
// (profile, regions, features) turned with the L and R buttons. Its parent makes it with
// MenuCtrl::CreateScoutCard, gives it the scout, club and photo slot with SetScout, runs it with
// MenuCtrl::RunChild and waits until it is no longer the active child.
// Module of the club management menus; it uses the staff card base and the scout pages.
#include <cstdint>

#include "standard/menu/club/StaffCardCtrl.h"

class MenuCtrl_ScoutCard : public StaffCardCtrl {
  public:
    // Resource set 286 ("scout_detail"): file 393.
    static constexpr int32_t kResourceSet = 286;
    static constexpr int32_t kPages = 3;
    enum Page : int32_t { kProfile = 0, kRegions = 1, kFeatures = 2 };

    MenuCtrl_ScoutCard(TaskBase* owner, CHeap* heap);

    void SetScout(const StaffEntry* entry, int32_t clubId, int32_t photoSlot) {
        SetStaff(entry, clubId, photoSlot);
    }

  protected:
    int32_t AddTabScreen() override;
    int32_t AddPage(int32_t i) override;
};
