/*
 * Keeps at most one panel screen and forwards settings to it through hooks held in file globals,
 * so all tasks of this class share them. CreatePanel makes the node, the setters store their
 * values and pass them on when both hook and panel exist, Update starts and closes the screen by
 * its status, and Term destroys it.
 */
#include "standard/app/TaskPanel.h"

#include "standard/app/PlainScreenStandIn.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskNodeMaking.h"
#include "standard/ui/MenuScreen.h"

namespace {

TaskPanel::PanelMaker gPanelMaker = nullptr;
TaskPanel::PanelContent gPanelContent = nullptr;
TaskPanel::PanelStep gPanelStep = nullptr;

}  // namespace

void TaskPanel::SetPanelMaker(PanelMaker make, PanelContent contentHook) {
    gPanelMaker = make;
    gPanelContent = contentHook;
}

void TaskPanel::SetPanelStepHook(PanelStep stepHook) {
    gPanelStep = stepHook;
}

TaskPanel* GetPanelTask() {
    return dynamic_cast<TaskPanel*>(TaskRow(13));
}

// Does nothing while a panel exists. If no node is made, panelId stays -1 and a later call can try
// again, as it can after Term.
void TaskPanel::CreatePanel(int32_t variant) {
    if (panelId != -1 || variant < 0 || variant > 2) {
        return;
    }
    panelId = AddMadeNode(this, ViewHeap(this), [&](int32_t id) -> MenuScreen* {
        if (gPanelMaker != nullptr) {
            return gPanelMaker(this, id, ViewHeap(this), variant);
        }
        return new PlainScreenStandIn(this, id, ViewHeap(this));
    });
}

MenuScreen* TaskPanel::Panel() const {
    return panelId != -1 ? static_cast<MenuScreen*>(FindNode(panelId)) : nullptr;
}

void TaskPanel::SetVisible(bool visible) {
    if (MenuScreen* p = Panel()) {
        if (visible) {
            p->ClearFlags(MenuScreen::kFlagHidden);
        } else {
            p->SetFlags(MenuScreen::kFlagHidden);
        }
    }
}

// The pair is kept even without a panel, because SetPanelData sends it again together with its
// pointer.
void TaskPanel::SetContent(int32_t a, int32_t b) {
    content[0] = a;
    content[1] = b;
    if (gPanelContent != nullptr && Panel() != nullptr) {
        gPanelContent(Panel(), a, b, nullptr);
    }
}

void TaskPanel::SetPanelData(const void* panelData) {
    data = panelData;
    if (gPanelContent != nullptr && Panel() != nullptr) {
        gPanelContent(Panel(), content[0], content[1], panelData);
    }
}

void TaskPanel::SetStep(int32_t n) {
    step = n;
    if (gPanelStep != nullptr && Panel() != nullptr) {
        gPanelStep(Panel(), n);
    }
}

void TaskPanel::SetColors(int32_t a, int32_t b) {
    SetContent(a, b);
}

// Status 1 leads to Start and status 4 to Close; other statuses are left alone. The node itself
// stays until Term.
void TaskPanel::Update() {
    MenuScreen* p = Panel();
    if (p == nullptr) {
        return;
    }
    const int32_t status = p->GetStatus();
    if (status == 1) {
        p->Start();
    } else if (status == 4) {
        p->Close();
    }
}

void TaskPanel::Term() {
    if (panelId != -1) {
        DestroyNode(panelId);
        panelId = -1;
    }
}
