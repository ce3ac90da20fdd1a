#include "standard/menu/system/SaveMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/system/MenuCtrl_MainMenu.h"
#include "standard/menu/system/MenuCtrl_OptMenu.h"
#include "standard/menu/system/MenuCtrl_ScreenShot.h"
#include "standard/menu/system/MenuCtrl_SettingSave.h"
#include "standard/menu/system/MenuCtrl_SettingsMenu.h"

void RegisterSaveMenuControllers() {
    RegisterMenuController<MenuCtrl_SettingSave>("MenuCtrl_SettingSave");
    RegisterMenuController<MenuCtrl_ScreenShot>("MenuCtrl_ScreenShot");
    RegisterMenuController<MenuCtrl_OptMenu>("MenuCtrl_OptMenu");
    RegisterMenuController<MenuCtrl_SettingsMenu>("MenuCtrl_SettingsMenu");
    RegisterMenuController<MenuCtrl_MainMenu>("MenuCtrl_MainMenu");
}
