#include "standard/menu/match/MatchMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"
#include "standard/menu/match/tactics/TacticsScreens.h"

void RegisterMatchMenuControllers() {
    // "MATCH_COMPEINFO" of the main menu.
    RegisterMenuController<MenuCtrl_MatchCompeInfoMenu>("MenuCtrl_MatchCompeInfo");
    // The tactics task's screens.
    InstallTacticsScreens();
}
