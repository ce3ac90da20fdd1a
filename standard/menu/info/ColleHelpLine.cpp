/*
 * Feeds the message window from one text file: Acquire requests the file, Start builds the table
 * from it, and Show then sends a message only for a new id.
 */
#include "standard/menu/info/ColleHelpLine.h"

#include "standard/app/MenuTextFile.h"
#include "standard/ui/MenuCtrl.h"

void ColleHelpLine::Acquire(MenuCtrl& ctrl, int32_t file) {
    if (file_ == nullptr) {
        file_ = AcquireMenuTextFile(ctrl, file);
    }
}

void ColleHelpLine::Release(MenuCtrl& ctrl) {
    ReleaseMenuTextFile(ctrl, file_);
    table_ = MessageTable();
}

void ColleHelpLine::Start() {
    table_ = MenuTextFileTable(file_);
    // With -1 stored, the first Show of an id from 0 up is sent.
    last_ = -1;
    sends_ = 0;
}

void ColleHelpLine::Show(MenuCtrl& ctrl, int32_t id) {
    if (id == last_) {
        return;
    }
    last_ = id;
    ++sends_;
    message_ = MessageWindow::Message{&table_, id};
    ctrl.SetMessage(&message_, 0, 0);
}
