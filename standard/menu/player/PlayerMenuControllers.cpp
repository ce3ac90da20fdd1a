/*
 * Registers the controller classes of the player management menus under text names, so that a menu
 * can be made from its name. All of it happens in one function, which lists the classes one by one
 * and then calls two further functions for the player card and the promotion menus. It keeps no
 * state of its own.
 */
#include "standard/menu/player/PlayerMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/player/MenuCtrl_BuyRental.h"
#include "standard/menu/player/MenuCtrl_CheckOffer.h"
#include "standard/menu/player/MenuCtrl_ClubMemList.h"
#include "standard/menu/player/MenuCtrl_GrowListCompe.h"
#include "standard/menu/player/MenuCtrl_GrowthList.h"
#include "standard/menu/player/MenuCtrl_JinjiClubList.h"
#include "standard/menu/player/MenuCtrl_JinjiFa.h"
#include "standard/menu/player/MenuCtrl_JinjiPlayerList.h"
#include "standard/menu/player/MenuCtrl_JinjiStudyIseki.h"
#include "standard/menu/player/MenuCtrl_JinjiTeamSelect.h"
#include "standard/menu/player/MenuCtrl_NationSelect.h"
#include "standard/menu/player/MenuCtrl_NationTeamSelect.h"
#include "standard/menu/player/MenuCtrl_Person.h"
#include "standard/menu/player/MenuCtrl_PlayerEdit.h"
#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/menu/player/MenuCtrl_PlayerListEdit.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/menu/player/MenuCtrl_PlayerListUp.h"
#include "standard/menu/player/MenuCtrl_RenewalSalary.h"
#include "standard/menu/player/MenuCtrl_Retire.h"
#include "standard/menu/player/MenuCtrl_RookieKakutoku.h"
#include "standard/menu/player/MenuCtrl_RookieKakutokuResult.h"
#include "standard/menu/player/MenuCtrl_ScoutOrder.h"
#include "standard/menu/player/MenuCtrl_SearchPlayer.h"
#include "standard/menu/player/MenuCtrl_SebangoSetting.h"
#include "standard/menu/player/MenuCtrl_TradePlayerList.h"
#include "standard/menu/player/MenuCtrl_YouthMenu.h"
#include "standard/menu/player/PlayerCardCtrl.h"
#include "standard/menu/player/PromoMenuControllers.h"

// Each line ties a class to a string spelled exactly like it. The compiler checks the class but
// not the string, so a misspelt name still builds and registers the controller under the wrong
// key. A new controller needs its header included above and a line here.
void RegisterPlayerMenuControllers() {
    RegisterMenuController<MenuCtrl_Person>("MenuCtrl_Person");
    RegisterMenuController<MenuCtrl_SearchPlayer>("MenuCtrl_SearchPlayer");
    RegisterMenuController<MenuCtrl_ScoutOrder>("MenuCtrl_ScoutOrder");
    RegisterMenuController<MenuCtrl_PlayerEdit>("MenuCtrl_PlayerEdit");
    RegisterMenuController<MenuCtrl_PlayerListEdit>("MenuCtrl_PlayerListEdit");
    RegisterMenuController<MenuCtrl_PlayerList>("MenuCtrl_PlayerList");
    RegisterMenuController<MenuCtrl_PlayerListOtr>("MenuCtrl_PlayerListOtr");
    // Has no include of its own above; the same goes for MenuCtrl_BuyRentalList and the three
    // MenuCtrl_JinjiStudyIseki classes.
    RegisterMenuController<MenuCtrl_PlayerListOtrEx>("MenuCtrl_PlayerListOtrEx");
    RegisterMenuController<MenuCtrl_PlayerListUp>("MenuCtrl_PlayerListUp");
    RegisterMenuController<MenuCtrl_CheckOffer>("MenuCtrl_CheckOffer");
    RegisterMenuController<MenuCtrl_ClubMemList>("MenuCtrl_ClubMemList");
    RegisterMenuController<MenuCtrl_JinjiFa>("MenuCtrl_JinjiFa");
    RegisterMenuController<MenuCtrl_RenewalSalary>("MenuCtrl_RenewalSalary");
    RegisterMenuController<MenuCtrl_BuyRental>("MenuCtrl_BuyRental");
    RegisterMenuController<MenuCtrl_BuyRentalList>("MenuCtrl_BuyRentalList");
    RegisterMenuController<MenuCtrl_JinjiClubList>("MenuCtrl_JinjiClubList");
    RegisterMenuController<MenuCtrl_JinjiTeamSelect>("MenuCtrl_JinjiTeamSelect");
    RegisterMenuController<MenuCtrl_NationSelect>("MenuCtrl_NationSelect");
    RegisterMenuController<MenuCtrl_JinjiPlayerList>("MenuCtrl_JinjiPlayerList");
    RegisterMenuController<MenuCtrl_TradePlayerList>("MenuCtrl_TradePlayerList");
    RegisterMenuController<MenuCtrl_NationTeamSelect>("MenuCtrl_NationTeamSelect");
    RegisterMenuController<MenuCtrl_YouthMenu>("MenuCtrl_YouthMenu");
    RegisterMenuController<MenuCtrl_Retire>("MenuCtrl_Retire");
    RegisterMenuController<MenuCtrl_RookieKakutoku>("MenuCtrl_RookieKakutoku");
    RegisterMenuController<MenuCtrl_RookieKakutokuResult>("MenuCtrl_RookieKakutokuResult");
    RegisterMenuController<MenuCtrl_SebangoSetting>("MenuCtrl_SebangoSetting");
    // This name and the next differ in more than their ending, GrowthList against GrowListCompe,
    // so copy them with care.
    RegisterMenuController<MenuCtrl_GrowthList>("MenuCtrl_GrowthList");
    RegisterMenuController<MenuCtrl_GrowListCompe>("MenuCtrl_GrowListCompe");
    // The three steps of this group are registered separately, each with its own suffix; the bare
    // name MenuCtrl_JinjiStudyIseki is not registered here.
    RegisterMenuController<MenuCtrl_JinjiStudyIsekiPlList>("MenuCtrl_JinjiStudyIsekiPlList");
    RegisterMenuController<MenuCtrl_JinjiStudyIsekiRegion>("MenuCtrl_JinjiStudyIsekiRegion");
    RegisterMenuController<MenuCtrl_JinjiStudyIsekiClubList>("MenuCtrl_JinjiStudyIsekiClubList");
    // The player card and the promotion menus register through their own functions, so their
    // classes are added there and not in the list above.
    RegisterPlayerCardMaker();
    RegisterPromotionMenuControllers();
}
