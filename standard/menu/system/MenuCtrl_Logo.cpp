/*
 * Plays two screens in turn through the counter step_. Steps 1 to 4 show, await, hold and close
 * the first handle, and steps 5 to 8 do the same with the second. CreateScreens has to fill the
 * handles before Start hides both and sets step 1. Update returns 2 while this runs and 3 from
 * step 9 on.
 */
#include "standard/menu/system/MenuCtrl_Logo.h"

#include "standard/menu/system/LogoScreen.h"

namespace {

// The variant is a template argument because the hook takes a plain factory pointer, which has no
// room for an extra value.
template <int32_t Variant>
TaskNode* MakeLogo(TaskBase* task, int32_t id, CHeap* heap) {
    return new LogoScreen(task, id, heap, Variant);
}

}  // namespace

void MenuCtrl_Logo::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
}

void MenuCtrl_Logo::CreateScreens() {
    AllocScreenHandles(2);
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (hooks.addNode == nullptr) {
        return;
    }
    handles_[0] = hooks.addNode(Owner(), Heap(), &MakeLogo<0>);
    handles_[1] = hooks.addNode(Owner(), Heap(), &MakeLogo<1>);
    for (int32_t h : handles_) {
        if (h >= 0) {
            AddScreenHandle(h);
        }
    }
}

void MenuCtrl_Logo::Start() {
    StartScreens();
    SetScreensFlags(MenuScreen::kFlagHidden);
    step_ = 1;
}

int32_t MenuCtrl_Logo::Update() {
    // Step 4 still waits for the first screen to close, so the switch to the second handle comes
    // at step 5.
    const int32_t screen = step_ <= 4 ? handles_[0] : handles_[1];
    switch (step_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
        case 5:
            ClearScreenFlags(screen, MenuScreen::kFlagHidden);
            OpenScreen(screen);
            ++step_;
            break;
        case 2:
        case 6:
            if (IsScreenStatus(screen, 3)) {
                countdown_ = kHoldFrames;
                ++step_;
            }
            break;
        case 3:
        case 7:
            // Counts from the next Update after the screen has opened: 60 falls to 0 on the 60th
            // pass, which closes it.
            if (--countdown_ <= 0) {
                CloseScreen(screen);
                ++step_;
            }
            break;
        case 4:
            if (IsScreenStatus(screen, 6)) {
                SetScreenFlags(screen, MenuScreen::kFlagHidden);
                step_ = 5;
            }
            break;
        case 8:
            if (IsScreenStatus(screen, 6)) {
                SetScreenFlags(screen, MenuScreen::kFlagHidden);
                if (MenuCtrlGetTaskHooks().popScreen != nullptr) {
                    MenuCtrlGetTaskHooks().popScreen(Owner());
                }
                step_ = 9;
            }
            break;
        case 9:
            return 3;
        default:
            break;
    }
    return 2;
}
