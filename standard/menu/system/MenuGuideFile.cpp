/*
 * Binds a message table to a file that may still be loading. Acquire leaves it unbound, and the
 * first Message call that finds data builds the table; both ways of showing a page go through that
 * call.
 */
#include "standard/menu/system/MenuGuideFile.h"

#include "standard/menu/system/MenuFileRegistry.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl.h"

void MenuGuideFile::Acquire(MenuCtrl& ctrl, int32_t fileId) {
    file_ = MenuAcquireFile(ctrl.Owner(), fileId, ctrl.Heap());
    if (file_ != nullptr) {
        ctrl.AddResourceWait(file_);
    }
    bound_ = false;
    page_ = -1;
}

void MenuGuideFile::Release(MenuCtrl& ctrl) {
    if (file_ != nullptr) {
        ctrl.RemoveResourceWait(file_);
    }
    MenuReleaseFile(ctrl.Owner(), file_);
    file_ = nullptr;
    bound_ = false;
    message_ = {};
}

const MessageWindow::Message* MenuGuideFile::Message() {
    if (!bound_ && file_ != nullptr && file_->GetData() != nullptr) {
        table_ = MessageTable(file_->GetData(), static_cast<uint32_t>(file_->GetSize()));
        // Points into this object, so the object must stay in place while bound.
        message_.table = &table_;
        message_.messageId = 0;
        bound_ = true;
    }
    return bound_ ? &message_ : nullptr;
}

void MenuGuideFile::Show(MenuCtrl& ctrl, int32_t page) {
    if (page == page_) {
        return;
    }
    // Recorded before the table is known to be ready, so repeating the same page later sends
    // nothing unless Forget is called first.
    page_ = page;
    if (const MessageWindow::Message* m = Message()) {
        ctrl.SetMessage(m, page, page);
    }
}

bool MenuGuideFile::ShowTimed(MenuCtrl& ctrl, int32_t page, int32_t style) {
    const MessageWindow::Message* m = Message();
    if (m == nullptr) {
        return false;
    }
    ctrl.ShowTimedMessage(m, page, style);
    return true;
}
