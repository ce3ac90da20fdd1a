#include "standard/menu/club/ClubMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/club/MenuCtrl_Camp.h"
#include "standard/menu/club/MenuCtrl_ManagerCard.h"
#include "standard/menu/club/MenuCtrl_MonthTitle.h"
#include "standard/menu/club/MenuCtrl_ScoutCard.h"

namespace {

// The maker of a staff card class: constructed with (owner, heap), set up with the block.
template <class Card>
StaffCardMaker MakerOf() {
    StaffCardMaker maker;
    maker.make = [](TaskBase* owner, CHeap* heap) -> MenuCtrl* { return new Card(owner, heap); };
    maker.setup = [](MenuCtrl* card, const int32_t block[3]) {
        static_cast<Card*>(card)->Setup(block);
    };
    return maker;
}

}  // namespace

void RegisterClubMenuControllers() {
    MenuCtrlSetStaffCardMaker(kManagerCardKind, MakerOf<MenuCtrl_ManagerCard>());
    MenuCtrlSetStaffCardMaker(kScoutCardKind, MakerOf<MenuCtrl_ScoutCard>());
    RegisterMenuController<MenuCtrl_MonthTitle>("MenuCtrl_MonthTitle");
    RegisterMenuController<MenuCtrl_Camp>("MenuCtrl_Camp");
}
