#include "standard/menu/system/NewGameSteps.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/ui/MenuCtrl.h"

namespace {

NewGameStepHooks gHooks;

constexpr uint32_t kEventSlotSize = 0x100000;
// Keeps the background of the entry below.
constexpr int32_t kKeepBackground = 39;
constexpr uint32_t kReplaceFlags = 5;

}  // namespace

void SetNewGameStepHooks(const NewGameStepHooks& hooks) {
    gHooks = hooks;
}

bool NewGameExistingClub() {
    return gHooks.existingClub != nullptr && gHooks.existingClub();
}

bool NewGameReturnToSetupMenu() {
    return gHooks.returnToSetupMenu != nullptr && gHooks.returnToSetupMenu();
}

bool OpenClubEvent(MenuCtrl& from, ClubEventNext next) {
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot("EVENT_CLIB_EDIT_END", kEventSlotSize, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        return false;
    }
    const auto variant = static_cast<int32_t>(next);
    MenuCtrl* ctrl =
        CreateMenuCtrl("MenuCtrl_EventClibEditEnd", menu, &variant, sizeof variant, &s->heap);
    if (ctrl == nullptr) {
        menu->CloseMenuSlot(slot);
        return false;
    }
    if (!menu->PushScreen(ctrl, kKeepBackground, kReplaceFlags, slot)) {
        MenuCtrl::Destroy(ctrl);
        menu->CloseMenuSlot(slot);
        return false;
    }
    return true;
}
