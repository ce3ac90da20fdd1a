#include "standard/menu/club/ClubMenuControllers.h"

#include "standard/menu/club/MenuCtrl_ManagerCard.h"

void RegisterClubMenuControllers() {
    StaffCardMaker manager;
    manager.make = [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
        return new MenuCtrl_ManagerCard(owner, heap);
    };
    manager.setup = [](MenuCtrl* card, const int32_t block[3]) {
        static_cast<MenuCtrl_ManagerCard*>(card)->Setup(block);
    };
    MenuCtrlSetStaffCardMaker(kManagerCardKind, manager);
}
