#pragma once
// MenuGuideFile: a controller's message file (guide lines and notices): taken through the
// owner task's registry and waited for with the controller's resources, its pages shown in
// the controller's message window.
// Module of the start and system menus; it uses the screen controller base, the owner task's
// registry and the message tables.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class MenuCtrl;

class MenuGuideFile {
  public:
    // Takes file `fileId` and adds it to the controller's wait list.
    void Acquire(MenuCtrl& ctrl, int32_t fileId);
    // Leaves the wait list and drops the reference.
    void Release(MenuCtrl& ctrl);
    // The file's messages once it is loaded; null before (or without the file).
    const MessageWindow::Message* Message();
    // Shows `page` unless it is the page shown last; the page is kept even without the file.
    void Show(MenuCtrl& ctrl, int32_t page);
    // Shows `page` for a while (style `style`); false, and nothing shown, without the file.
    bool ShowTimed(MenuCtrl& ctrl, int32_t page, int32_t style);
    int32_t Page() const { return page_; }
    // The next Show shows its page even when it is the last one.
    void Forget() { page_ = -1; }

  private:
    FileBase* file_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    bool bound_ = false;
    int32_t page_ = -1;
};
