#pragma once
// MenuCtrl_ChangeScout: screen id "CHANGE_SCOUT": the change of the club's scout (mode 0, from
// the personnel menu) or the year-end renewal of his contract (mode 1, menu 64). The offers are
// the renewal (not with flag bit 0) and the four scout candidates; the hire is booked under
// expense category 12; square opens the club member list.
// Module of the club management menus; it uses the staff change base and the scout panels and
// card.
#include "standard/menu/club/StaffChangeCtrl.h"

class MenuCtrl_ChangeScout : public StaffChangeCtrl {
  public:
    MenuCtrl_ChangeScout(TaskBase* owner, CHeap* heap);

  protected:
    StaffEntry& Employed() const override;
    bool OffersRenewal(const StaffEntry& employed) const override;
    void RenewalOffer(int32_t* years, int32_t* salary) const override;
    void AddCandidates() override;
    void Write(const StaffEntry& entry, int32_t years, bool employed) override;
    int32_t AddCurrentPanel() override;
    int32_t AddCandidatePanel() override;
    MenuCtrl* CreateCard() override { return CreateScoutCard(1); }
    void SetCard(MenuCtrl* card, const StaffEntry* entry, int32_t club) override;

  private:
    static const Kind kKind;
};
