/*
 * Enters the five controllers of versus club making in the menu controller factory, each under its
 * own class name as a string. Code that opens a step then needs only that name, so each string
 * must match the one asked for exactly.
 */
#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/system/MenuCtrl_VsClubMakingManager.h"
#include "standard/menu/system/MenuCtrl_VsclubMakingBase.h"
#include "standard/menu/system/MenuCtrl_VsclubMakingEtc.h"
#include "standard/menu/system/MenuCtrl_VsclubMakingName.h"
#include "standard/menu/system/MenuCtrl_VsclubMakingPlayer.h"
#include "standard/menu/system/VsclubMakingFlow.h"

void RegisterVsclubMakingControllers() {
    RegisterMenuController<MenuCtrl_VsclubMakingBase>("MenuCtrl_VsclubMakingBase");
    RegisterMenuController<MenuCtrl_VsclubMakingPlayer>("MenuCtrl_VsclubMakingPlayer");
    RegisterMenuController<MenuCtrl_VsClubMakingManager>("MenuCtrl_VsClubMakingManager");
    RegisterMenuController<MenuCtrl_VsclubMakingName>("MenuCtrl_VsclubMakingName");
    RegisterMenuController<MenuCtrl_VsclubMakingEtc>("MenuCtrl_VsclubMakingEtc");
}
