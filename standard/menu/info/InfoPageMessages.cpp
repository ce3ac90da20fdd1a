/*
 * Sets up the windows, message file and player card of an information page, then shows messages
 * from the file; Create comes first, Start once the file is loaded, then Show.
 */
#include "standard/menu/info/InfoPageMessages.h"

#include "standard/app/MenuTextFile.h"
#include "standard/ui/MenuCtrl.h"

void InfoPageMessages::Create(MenuCtrl& ctrl, int32_t file) {
    ctrl.CreateMessageWindow(ctrl.Heap());
    ctrl.CreateHelpWindow(ctrl.Heap());
    if (file_ == nullptr) {
        file_ = AcquireMenuTextFile(ctrl, file);
    }
    // Any existing child, not just a card, makes this skip both the allocation and the card.
    if (ctrl.ChildCount() == 0) {
        ctrl.AllocChildren(1);
        ctrl.CreatePlayerCard(0, 0, 0);
    }
}

void InfoPageMessages::Release(MenuCtrl& ctrl) {
    ReleaseMenuTextFile(ctrl, file_);
    table_ = MessageTable();
}

void InfoPageMessages::Start() {
    table_ = MenuTextFileTable(file_);
    last_ = -1;
}

void InfoPageMessages::Show(MenuCtrl& ctrl, int32_t n) {
    if (n == last_) {
        return;
    }
    last_ = n;
    message_ = MessageWindow::Message{&table_, n};
    ctrl.SetMessage(&message_, 0, 0);
}
