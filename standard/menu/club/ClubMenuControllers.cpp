/*
 * Connects the club menus to the rest of the program in a single call. Each controller class is
 * registered under a name string, the two staff cards are registered by kind through a maker, and
 * a filler and the personnel queries are installed as hooks. The code here only hands over
 * functions and types: no menu is built until a maker or factory is used. A new club menu needs
 * its header included above and its own line in the function below.
 */
#include "standard/menu/club/ClubMenuControllers.h"

#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuOpeners.h"
#include "standard/menu/club/MenuCtrl_Camp.h"
#include "standard/menu/club/MenuCtrl_ChangeManager.h"
#include "standard/menu/club/MenuCtrl_ChangeScout.h"
#include "standard/menu/club/MenuCtrl_ClubEdit.h"
#include "standard/menu/club/MenuCtrl_ClubEditSub.h"
#include "standard/menu/club/MenuCtrl_ClubFacility.h"
#include "standard/menu/club/MenuCtrl_Construction.h"
#include "standard/menu/club/MenuCtrl_ConstructionTop.h"
#include "standard/menu/club/MenuCtrl_EmblemEdit.h"
#include "standard/menu/club/MenuCtrl_HishoSelect.h"
#include "standard/menu/club/MenuCtrl_HisyoHello.h"
#include "standard/menu/club/MenuCtrl_ManagerCard.h"
#include "standard/menu/club/MenuCtrl_MonthTitle.h"
#include "standard/menu/club/MenuCtrl_Schedule.h"
#include "standard/menu/club/MenuCtrl_ScheduleTalk.h"
#include "standard/menu/club/MenuCtrl_ScoutCard.h"
#include "standard/menu/club/MenuCtrl_Sponsor.h"
#include "standard/menu/club/MenuCtrl_TeamDetail.h"
#include "standard/menu/club/MenuCtrl_Training.h"
#include "standard/menu/club/PersonnelQueries.h"
#include "standard/sim/sim_state.h"

namespace {

// The maker of a staff card class: constructed with (owner, heap), set up with the block.
template <class Card>
StaffCardMaker MakerOf() {
    StaffCardMaker maker;
    // The lambdas capture nothing; the card's class is fixed by the template argument, so each
    // card type gets its own pair.
    maker.make = [](TaskBase* owner, CHeap* heap) -> MenuCtrl* { return new Card(owner, heap); };
    maker.setup = [](MenuCtrl* card, const int32_t block[3]) {
        // The cast is not checked at run time. setup must be given a card that came from make of
        // the same maker, since another class would be undefined behaviour.
        static_cast<Card*>(card)->Setup(block);
    };
    return maker;
}

// Menu 5's block: the schedule from the month hub.
void FillScheduleFromHub(uint32_t words[8], bool promotionTutorialSeen) {
    // The month is read when the filler is called, not at registration, so the schedule follows
    // the current date.
    const ScheduleArgs a = ScheduleArgsFor(1, sim_state().date.month, promotionTutorialSeen);
    // ScheduleArgs must be trivially copyable and fit the block's eight words, 32 bytes. Words
    // beyond its size keep what the caller put there.
    std::memcpy(words, &a, sizeof a);
}

}  // namespace

void RegisterClubMenuControllers() {
    // The kind and the card class are paired only here; swapping the two classes would still
    // compile and open the wrong card.
    MenuCtrlSetStaffCardMaker(kManagerCardKind, MakerOf<MenuCtrl_ManagerCard>());
    MenuCtrlSetStaffCardMaker(kScoutCardKind, MakerOf<MenuCtrl_ScoutCard>());
    // The compiler does not tie the string to the class. When a class is renamed, the string and
    // whatever looks it up have to be kept in step by hand.
    RegisterMenuController<MenuCtrl_MonthTitle>("MenuCtrl_MonthTitle");
    RegisterMenuController<MenuCtrl_Camp>("MenuCtrl_Camp");
    RegisterMenuController<MenuCtrl_Schedule>("MenuCtrl_Schedule");
    RegisterMenuController<MenuCtrl_ScheduleTalk>("MenuCtrl_ScheduleTalk");
    RegisterMenuController<MenuCtrl_ConstructionTop>("MenuCtrl_ConstructionTop");
    RegisterMenuController<MenuCtrl_Construction>("MenuCtrl_Construction");
    RegisterMenuController<MenuCtrl_ClubFacility>("MenuCtrl_ClubFacility");
    RegisterMenuController<MenuCtrl_Training>("MenuCtrl_Training");
    RegisterMenuController<MenuCtrl_TeamDetail>("MenuCtrl_TeamDetail");
    RegisterMenuController<MenuCtrl_Sponsor>("MenuCtrl_Sponsor");
    RegisterMenuController<MenuCtrl_ChangeManager>("MenuCtrl_ChangeManager");
    RegisterMenuController<MenuCtrl_ChangeScout>("MenuCtrl_ChangeScout");
    RegisterMenuController<MenuCtrl_EmblemEdit>("MenuCtrl_EmblemEdit");
    RegisterMenuController<MenuCtrl_ClubEditSub>("MenuCtrl_ClubEditSub");
    RegisterMenuController<MenuCtrl_HishoSelect>("MenuCtrl_HishoSelect");
    RegisterMenuController<MenuCtrl_HisyoHello>("MenuCtrl_HisyoHello");
    RegisterMenuController<MenuCtrl_ClubEdit>("MenuCtrl_ClubEdit");
    // The re-edit has its own name and class, although no header of that name is included; its
    // declaration comes in through one of the headers above.
    RegisterMenuController<MenuCtrl_ClubReEdit>("MenuCtrl_ClubReEdit");
    // Passes the function itself, to be run later with the caller's block.
    SetScheduleSetupFiller(FillScheduleFromHub);
    InstallPersonnelQueries();
}
