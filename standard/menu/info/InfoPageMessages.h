#pragma once
// What the information pages with a player card share: the message and help windows, the
// page's message file on the wait list with the message shown from it, and the player card as
// child 0.
// Module of the information and records menus; it uses the screen framework's controller.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class MenuCtrl;

class InfoPageMessages {
  public:
    // The two windows, the message file `file` (once) and the card child (once).
    void Create(MenuCtrl& ctrl, int32_t file);
    void Release(MenuCtrl& ctrl);
    // The loaded file's table; nothing shown yet.
    void Start();
    // Message n of the file in the message window, unless it is the one shown.
    void Show(MenuCtrl& ctrl, int32_t n);
    int32_t Last() const { return last_; }

  private:
    FileBase* file_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_{};
    int32_t last_ = -1;
};
