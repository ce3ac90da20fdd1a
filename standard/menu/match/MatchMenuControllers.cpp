#include "standard/menu/match/MatchMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/match/MenuCtrl_MatchBefore.h"
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"
#include "standard/menu/match/MenuCtrl_MatchResult.h"
#include "standard/menu/match/MenuCtrl_MatchSupporter.h"
#include "standard/menu/match/MenuCtrl_MatchSyushi.h"
#include "standard/menu/match/MenuCtrl_Tactics.h"
#include "standard/menu/match/MenuCtrl_TacticsInMatch.h"
#include "standard/menu/match/tactics/TacticsScreens.h"

void RegisterMatchMenuControllers() {
    // "MATCH_COMPEINFO" of the main menu.
    RegisterMenuController<MenuCtrl_MatchCompeInfoMenu>("MenuCtrl_MatchCompeInfo");
    // Menu 39, before the own club's match.
    RegisterMenuController<MenuCtrl_MatchBefore>("MenuCtrl_MatchBefore");
    // Menus 41 and 80, after a match; after a home match the supporter report, then the income
    // report.
    RegisterMenuController<MenuCtrl_MatchResult>("MenuCtrl_MatchResult");
    RegisterMenuController<MenuCtrl_MatchSupporter>("MenuCtrl_MatchSupporter");
    RegisterMenuController<MenuCtrl_MatchSyushi>("MenuCtrl_MatchSyushi");
    // The tactics menu the tactics task opens, and its entry during a match (menu 40).
    RegisterMenuController<MenuCtrl_Tactics>("MenuCtrl_Tactics");
    RegisterMenuController<MenuCtrl_TacticsInMatch>("MenuCtrl_TacticsInMatch");
    // The tactics task's screens.
    InstallTacticsScreens();
}
