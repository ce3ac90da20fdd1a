#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/system/MenuCtrl_VsclubMakingBase.h"
#include "standard/menu/system/MenuCtrl_VsclubMakingPlayer.h"
#include "standard/menu/system/VsclubMakingFlow.h"

void RegisterVsclubMakingControllers() {
    RegisterMenuController<MenuCtrl_VsclubMakingBase>("MenuCtrl_VsclubMakingBase");
    RegisterMenuController<MenuCtrl_VsclubMakingPlayer>("MenuCtrl_VsclubMakingPlayer");
}
