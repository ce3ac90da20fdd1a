#pragma once
// Whether the resident top bar has finished changing its funds figure (status 4); with no top
// bar there is nothing to wait for.
// Module of the club management menus; it uses the screen framework's task hooks.
#include "standard/ui/MenuCtrl.h"

inline bool TopBarIdle(const MenuCtrl& c) {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    const bool bar = hooks.residentTopBar != nullptr && hooks.residentTopBar() != nullptr;
    return !bar || c.IsTopBarStatus4();
}
