#pragma once
// What the club's editors (the club editor, the emblem and kit designers) do with their screens at
// each step: read a screen's answer once it decided, show a screen afresh, send the guide line
// again only when its number changes, and release their files and screens.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

// The screen's decided index while it reports a decision (status 4 or 5); -1 before, and for a
// missing or hidden screen.
int32_t EditorAnswer(const MenuCtrl& ctrl, int32_t handle);
// The screen's flags cleared, then opened.
void EditorShow(MenuCtrl& ctrl, int32_t handle);
// The yes/no prompt asks message id of the table, its cursor on yes.
void EditorAsk(MenuCtrl& ctrl, int32_t prompt, const MessageTable& table, int32_t id);
// No question is open: the prompt is missing, hidden or closed.
bool EditorPromptClosed(const MenuCtrl& ctrl, int32_t prompt);
// The file's resource wait dropped and the file released; the pointer cleared.
void EditorReleaseFile(MenuCtrl& ctrl, FileBase*& file);
// Every screen of the controller released and its count handles set to -1.
void EditorReleaseScreens(MenuCtrl& ctrl, int32_t* handles, int32_t count);

class EditorGuide {
  public:
    // Message n of the table in the controller's message window, unless it shows already.
    void Show(MenuCtrl& ctrl, const MessageTable* table, int32_t n);
    int32_t Shown() const { return shown_; }
    void Forget() { shown_ = -1; }

  private:
    int32_t shown_ = -1;
    MessageWindow::Message message_;
};
