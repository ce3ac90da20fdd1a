#pragma once
// ColleHelpLine: the help or guide line of the collections and the directory selection: a
// message file of the controller, waited for, and the message of it in the message window, sent
// again only when its id changes.
// Module of the information and records menus; it uses the screen framework's controller.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class MenuCtrl;

class ColleHelpLine {
  public:
    void Acquire(MenuCtrl& ctrl, int32_t file);
    void Release(MenuCtrl& ctrl);
    // Reads the loaded file; nothing shown yet.
    void Start();
    void Show(MenuCtrl& ctrl, int32_t id);
    int32_t Last() const { return last_; }
    // Messages sent to the window since Start.
    int32_t Sends() const { return sends_; }

  private:
    FileBase* file_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_{};
    int32_t last_ = -1;
    int32_t sends_ = 0;
};
