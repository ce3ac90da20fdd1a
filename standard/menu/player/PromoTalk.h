#pragma once
// The secretary's motion in the promotion menus follows the message window: it plays while the
// window is closed (started once) and is stopped while the window shows.
// Module of the player management menus; it uses the event person and the controller base.
#include "standard/app/MenuPerson.h"
#include "standard/ui/MenuCtrl.h"

inline void PromoFollowTalk(const MenuCtrl& ctrl, MenuPerson& person, bool& talking) {
    if (ctrl.IsMessageWindowClosed() && !talking) {
        person.PlayMotion();
        talking = true;
    } else if (!ctrl.IsMessageWindowClosed() && talking) {
        person.StopMotion();
        talking = false;
    }
}
