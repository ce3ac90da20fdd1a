/*
 * Registers the promotion and loan report controllers with the menu factory under their class
 * names, and installs the callback that tells whether a promotion result is there to show.
 */
#include "standard/menu/player/PromoMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionWeek.h"
#include "standard/menu/player/MenuCtrl_LoanHoukoku.h"
#include "standard/menu/player/MenuCtrl_PromoPlan.h"
#include "standard/menu/player/MenuCtrl_PromoPlayer.h"
#include "standard/menu/player/MenuCtrl_PromoResult.h"
#include "standard/menu/player/PromoCalendar.h"

void RegisterPromotionMenuControllers() {
    RegisterMenuController<MenuCtrl_PromoPlan>("MenuCtrl_PromoPlan");
    RegisterMenuController<MenuCtrl_PromoResult>("MenuCtrl_PromoResult");
    RegisterMenuController<MenuCtrl_LoanHoukoku>("MenuCtrl_LoanHoukoku");
    RegisterMenuController<MenuCtrl_PromoPlayer>("MenuCtrl_PromoPlayer");
    RegisterMenuController<MenuCtrl_PromoPlayerList>("MenuCtrl_PromoPlayerList");
    // Mode 0 asks about off-day promotions; every other value, not just 1, asks about match-day
    // ones.
    SetPromoResultQuery([](int32_t mode) {
        return mode == 0 ? PromoCalendar::HasOffDayPromotion()
                         : PromoCalendar::HasMatchDayPromotion();
    });
}
