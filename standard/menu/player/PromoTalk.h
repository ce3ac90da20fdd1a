#pragma once
// What the promotion menus share of their talk: the secretary's motion follows the message
// window (it plays while the window is closed, started once, and is stopped while the window
// shows), and a guide line of a table and id (the window takes a changed guide by its record,
// so another text goes into the other of two records).
// Module of the player management menus; it uses the event person and the controller base.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class PromoGuide {
  public:
    void Show(MenuCtrl& ctrl, int32_t style, const MessageTable* table, int32_t id) {
        if (records_[slot_].table != table || records_[slot_].messageId != id) {
            slot_ ^= 1;
            records_[slot_] = MessageWindow::Message{table, id};
        }
        ctrl.SetGuide(style, &records_[slot_], 0);
    }

  private:
    MessageWindow::Message records_[2];
    int32_t slot_ = 0;
};

inline void PromoFollowTalk(const MenuCtrl& ctrl, MenuPerson& person, bool& talking) {
    if (ctrl.IsMessageWindowClosed() && !talking) {
        person.PlayMotion();
        talking = true;
    } else if (!ctrl.IsMessageWindowClosed() && talking) {
        person.StopMotion();
        talking = false;
    }
}
