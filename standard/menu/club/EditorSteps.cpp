/*
 * Shared steps for opening an editor's screens and prompts, reading their answers, and releasing
 * them. Callers hold screens by handle, and EditorAsk finishes through EditorShow.
 */
#include "standard/menu/club/EditorSteps.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/YesNoPrompt.h"

int32_t EditorAnswer(const MenuCtrl& ctrl, int32_t handle) {
    MenuScreen* s = ctrl.GetScreen(handle);
    if (s == nullptr || s->TestFlags(MenuScreen::kFlagHidden) != 0) {
        return -1;
    }
    const int32_t status = s->GetStatus();
    return status == 4 || status == 5 ? s->GetDecidedIndex() : -1;
}

void EditorShow(MenuCtrl& ctrl, int32_t handle) {
    ctrl.ClearScreenFlags(handle, 0xFFFFFFFFu);
    ctrl.OpenScreen(handle);
}

void EditorAsk(MenuCtrl& ctrl, int32_t prompt, const MessageTable& table, int32_t id) {
    if (auto* p = dynamic_cast<YesNoPrompt*>(ctrl.GetScreen(prompt))) {
        p->SetMessageText(MessageTableGetTextOrBlank(table, id));
    }
    // Set before the prompt opens, so an answer left from an earlier question is not preselected.
    ctrl.SetScreenCursor(prompt, 0);
    EditorShow(ctrl, prompt);
}

bool EditorPromptClosed(const MenuCtrl& ctrl, int32_t prompt) {
    MenuScreen* p = ctrl.GetScreen(prompt);
    return p == nullptr || p->TestFlags(MenuScreen::kFlagHidden) != 0 || p->GetStatus() == 6;
}

void EditorGuide::Show(MenuCtrl& ctrl, const MessageTable* table, int32_t n) {
    // Only the number is compared, not the table; call Forget before showing the same number from
    // another table.
    if (n == shown_) {
        return;
    }
    shown_ = n;
    // A member holds the message, so the address passed on outlives this call.
    message_ = {table, n};
    ctrl.SetMessage(&message_, 0, 0);
}

void EditorReleaseFile(MenuCtrl& ctrl, FileBase*& file) {
    if (file != nullptr) {
        // The wait goes first, while the file pointer is still valid.
        ctrl.RemoveResourceWait(file);
        ScreenReleaseResource(ctrl.Owner(), file);
        file = nullptr;
    }
}

void EditorReleaseScreens(MenuCtrl& ctrl, int32_t* handles, int32_t count) {
    ctrl.ReleaseScreenHandles();
    for (int32_t i = 0; i < count; ++i) {
        handles[i] = -1;
    }
}
