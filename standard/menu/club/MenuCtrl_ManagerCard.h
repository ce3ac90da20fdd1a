#pragma once
// MenuCtrl_ManagerCard: the manager card, the child controller that shows one manager on four
// pages (profile, tactics, formations, traits) turned with the L and R buttons. Its parent
// makes it with MenuCtrl::CreateManagerCard, gives it the manager, club and photo slot with
// SetManager, runs it with MenuCtrl::RunChild and waits until it is no longer the active child.
// Module of the club management menus; it uses the staff card base and the manager pages.
#include <cstdint>

#include "standard/menu/club/StaffCardCtrl.h"

class MenuCtrl_ManagerCard : public StaffCardCtrl {
  public:
    // Resource set 274 ("manager_detail"): pack 241 and files 428, 332, 334.
    static constexpr int32_t kResourceSet = 274;
    static constexpr int32_t kPages = 4;
    enum Page : int32_t { kProfile = 0, kTactics = 1, kFormations = 2, kTraits = 3 };

    MenuCtrl_ManagerCard(TaskBase* owner, CHeap* heap);

    void SetManager(const StaffEntry* entry, int32_t clubId, int32_t photoSlot) {
        SetStaff(entry, clubId, photoSlot);
    }

  protected:
    int32_t AddTabScreen() override;
    int32_t AddPage(int32_t i) override;
};
