#include "standard/menu/match/MatchMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuOpeners.h"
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
    // After a home match's result: the supporter report, then the income report.
    RegisterMenuController<MenuCtrl_MatchSupporter>("MenuCtrl_MatchSupporter");
    RegisterMenuController<MenuCtrl_MatchSyushi>("MenuCtrl_MatchSyushi");
    // The tactics menu the tactics task opens.
    RegisterMenuController<MenuCtrl_Tactics>("MenuCtrl_Tactics");
    // The tactics task's screens.
    InstallTacticsScreens();
}

void RegisterMatchDayControllers() {
    // Menu 39 before the own club's match, 40 the tactics during it, 41 and 80 after it.
    RegisterMenuController<MenuCtrl_MatchBefore>("MenuCtrl_MatchBefore");
    SetMatchBeforeSetupFiller(MenuCtrl_MatchBefore::FillBlock);
    RegisterMenuController<MenuCtrl_TacticsInMatch>("MenuCtrl_TacticsInMatch");
    RegisterMenuController<MenuCtrl_MatchResult>("MenuCtrl_MatchResult");
}
