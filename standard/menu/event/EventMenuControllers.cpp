#include "standard/menu/event/EventMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/event/MenuCtrl_EvTutorial.h"

void RegisterEventMenuControllers() {
    RegisterMenuController<MenuCtrl_EvTutorial>("MenuCtrl_EvTutorial");
}
