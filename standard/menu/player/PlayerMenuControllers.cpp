#include "standard/menu/player/PlayerMenuControllers.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/player/MenuCtrl_Person.h"
#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/menu/player/PlayerCardCtrl.h"

void RegisterPlayerMenuControllers() {
    RegisterMenuController<MenuCtrl_Person>("MenuCtrl_Person");
    RegisterMenuController<MenuCtrl_PlayerList>("MenuCtrl_PlayerList");
    RegisterPlayerCardMaker();
}
