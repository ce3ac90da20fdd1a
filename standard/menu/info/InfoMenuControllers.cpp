/*
 * Makes the information and records menus available by name: each registration ties a controller
 * class to the string the menu controller factory knows it by. The last call hands over the topic
 * query, so code elsewhere can ask about topics without including the topic controller.
 */
#include "standard/menu/info/InfoMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionWeek.h"
#include "standard/menu/info/MenuCtrl_ClubRecord.h"
#include "standard/menu/info/MenuCtrl_Information.h"
#include "standard/menu/info/MenuCtrl_InformationCharaColle.h"
#include "standard/menu/info/MenuCtrl_InformationClubList.h"
#include "standard/menu/info/MenuCtrl_InformationClubScore.h"
#include "standard/menu/info/MenuCtrl_InformationDaihyou.h"
#include "standard/menu/info/MenuCtrl_InformationEveColle.h"
#include "standard/menu/info/MenuCtrl_InformationManagement.h"
#include "standard/menu/info/MenuCtrl_InformationMap.h"
#include "standard/menu/info/MenuCtrl_InformationPlecon.h"
#include "standard/menu/info/MenuCtrl_Magazine.h"
#include "standard/menu/info/MenuCtrl_MeikanSelect.h"
#include "standard/menu/info/MenuCtrl_SpVoice.h"
#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"
#include "standard/menu/info/MenuCtrl_Topic.h"
#include "standard/menu/info/MenuCtrl_TrinfoCombo.h"

void RegisterInfoMenuControllers() {
    // The string is written out apart from the template argument, so the compiler does not notice
    // a mismatch, and renaming a class leaves its registered name as it was. A new controller
    // needs its header included above, as its type is named here.
    RegisterMenuController<MenuCtrl_TeamDetailOther>("MenuCtrl_TeamDetailOther");
    RegisterMenuController<MenuCtrl_ClubRecord>("MenuCtrl_ClubRecord");
    RegisterMenuController<MenuCtrl_Information>("MenuCtrl_Information");
    RegisterMenuController<MenuCtrl_InformationMap>("MenuCtrl_InformationMap");
    RegisterMenuController<MenuCtrl_InformationDaihyou>("MenuCtrl_InformationDaihyou");
    RegisterMenuController<MenuCtrl_InformationPlecon>("MenuCtrl_InformationPlecon");
    RegisterMenuController<MenuCtrl_InformationClubList>("MenuCtrl_InformationClubList");
    RegisterMenuController<MenuCtrl_InformationClubScore>("MenuCtrl_InformationClubScore");
    RegisterMenuController<MenuCtrl_InformationManagement>("MenuCtrl_InformationManagement");
    RegisterMenuController<MenuCtrl_Magazine>("MenuCtrl_Magazine");
    RegisterMenuController<MenuCtrl_Topic>("MenuCtrl_Topic");
    RegisterMenuController<MenuCtrl_TrinfoCombo>("MenuCtrl_TrinfoCombo");
    RegisterMenuController<MenuCtrl_InformationEveColle>("MenuCtrl_InformationEveColle");
    RegisterMenuController<MenuCtrl_InformationCharaColle>("MenuCtrl_InformationCharaColle");
    RegisterMenuController<MenuCtrl_MeikanSelect>("MenuCtrl_MeikanSelect");
    RegisterMenuController<MenuCtrl_SpVoice>("MenuCtrl_SpVoice");
    // Passes the function's address, not its result: nothing about topics is evaluated during
    // registration.
    SetTopicsToShowQuery(&MenuCtrl_Topic::HasTopicsToShow);
}
