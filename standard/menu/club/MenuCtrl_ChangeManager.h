#pragma once
// MenuCtrl_ChangeManager: screen id "CHANGE_MANAGER": the change of the club's manager (mode 0,
// from the personnel menu) or the year-end renewal of his contract (mode 1, menu 63). The offers
// are the renewal (not for managers 621 and 622 nor with flag bit 0), the scouting candidates,
// the former players (with the age the season keeps for them) and the special candidates; the
// hire is booked under expense category 11. START in mode 0 opens the scout order, square the
// club member list.
// Module of the club management menus; it uses the staff change base and the manager panels
// and card.
#include "standard/menu/club/StaffChangeCtrl.h"

class MenuCtrl_ChangeManager : public StaffChangeCtrl {
  public:
    MenuCtrl_ChangeManager(TaskBase* owner, CHeap* heap);

  protected:
    StaffEntry& Employed() const override;
    bool OffersRenewal(const StaffEntry& employed) const override;
    void RenewalOffer(int32_t* years, int32_t* salary) const override;
    void AddCandidates() override;
    void Write(const StaffEntry& entry, int32_t years, bool employed) override;
    int32_t AddCurrentPanel() override;
    int32_t AddCandidatePanel() override;
    MenuCtrl* CreateCard() override { return CreateManagerCard(1); }
    void SetCard(MenuCtrl* card, const StaffEntry* entry, int32_t club) override;
    bool OnStart() override;

  private:
    static const Kind kKind;
};
