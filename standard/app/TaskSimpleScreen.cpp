/*
 * Makes one menu screen as a node in Init, starts and opens it from Update when its status reads
 * 1, and destroys it in Term.
 */
#include "standard/app/TaskSimpleScreen.h"

#include "platform/ge/Ge.h"
#include "standard/app/PlainScreenStandIn.h"
#include "standard/app/TaskNodeMaking.h"
#include "standard/ui/MenuScreen.h"

namespace {

TaskSimpleScreen::ScreenMaker gScreenMaker = nullptr;

}  // namespace

void TaskSimpleScreen::SetScreenMaker(ScreenMaker make) {
    // Read when Init runs, so a maker set later affects only tasks initialised after that.
    gScreenMaker = make;
}

void TaskSimpleScreen::Init() {
    screenId = AddMadeNode(this, workHeap, [&](int32_t id) -> MenuScreen* {
        if (gScreenMaker != nullptr) {
            return gScreenMaker(this, id, workHeap);
        }
        return new PlainScreenStandIn(this, id, workHeap);
    });
}

MenuScreen* TaskSimpleScreen::Screen() const {
    return screenId != -1 ? static_cast<MenuScreen*>(FindNode(screenId)) : nullptr;
}

void TaskSimpleScreen::Update() {
    MenuScreen* s = Screen();
    if (s != nullptr && s->GetStatus() == 1) {
        s->Start();
        s->ResetDecision();
        s->SetSortLayer(240);
        s->Open();
    }
}

void TaskSimpleScreen::Term() {
    if (screenId != -1) {
        // Wait for the GE to finish its display lists, which may still use the screen's data.
        sceGeDrawSync(0);
        DestroyNode(screenId);
        screenId = -1;
    }
}
