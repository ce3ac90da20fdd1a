#include "standard/menu/event/EventMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/event/MenuCtrl_EvLockerRoom.h"
#include "standard/menu/event/MenuCtrl_EvOther.h"
#include "standard/menu/event/MenuCtrl_EvSp.h"
#include "standard/menu/event/MenuCtrl_EvTutorial.h"
#include "standard/menu/event/MenuCtrl_EvVisit.h"

void RegisterEventMenuControllers() {
    RegisterMenuController<MenuCtrl_EvTutorial>("MenuCtrl_EvTutorial");
    RegisterMenuController<MenuCtrl_EvOther>("MenuCtrl_EvOther");
    RegisterMenuController<MenuCtrl_EvVisit>("MenuCtrl_EvVisit");
    RegisterMenuController<MenuCtrl_EvSp>("MenuCtrl_EvSp");
    RegisterMenuController<MenuCtrl_EvLockerRoom>("MenuCtrl_EvLockerRoom");
}
