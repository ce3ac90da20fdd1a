/*
 * Leads from one step of versus club making to the next by way of a talk screen. A talk value
 * becomes a class name, the factory makes that controller on the heap of a newly opened slot, and
 * the menu task pushes it. The step screens reach the shared club image through the running
 * mission, so a null has to be expected there.
 */
#include "standard/menu/system/VsclubMakingFlow.h"

#include <cstdio>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionVersusEdit.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/MenuCtrl.h"

namespace {

constexpr int32_t kKeepBackground = 39;
constexpr int32_t kManagerBackgroundMode = 1;
constexpr uint32_t kReplace = TaskMenu::kCoverRelease | TaskMenu::kCoverReplace;

}  // namespace

const char* VsclubTalkClass(VsclubTalk talk) {
    switch (talk) {
        case VsclubTalk::kToPlayerStep:
            return "MenuCtrl_EvVsclubMakingToRequest2";
        case VsclubTalk::kToManager:
            return "MenuCtrl_EvVsclubMakingToManager";
        case VsclubTalk::kToName:
            return "MenuCtrl_EvVsclubMakingToName";
        case VsclubTalk::kToNameAgain:
            return "MenuCtrl_EvVsclubMakingToName2";
        case VsclubTalk::kToFinishing:
            return "MenuCtrl_EvVsclubMakingToEtc";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "MenuCtrl_EvVsclubMaking";
}

bool OpenVsclubTalk(MenuCtrl& from, VsclubTalk talk) {
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot("EV_VSCLUB_MAKING", kVsclubTalkSlotBytes, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "EV_VSCLUB_MAKING: no menu slot of %u bytes\n", kVsclubTalkSlotBytes);
        return false;
    }
    MenuCtrl* next = CreateMenuCtrl(VsclubTalkClass(talk), menu, nullptr, 4, &s->heap);
    const bool pushed = next != nullptr &&
                        (talk == VsclubTalk::kToName
                             ? menu->PushScreenBgMode(next, kManagerBackgroundMode, kReplace, slot)
                             : menu->PushScreen(next, kKeepBackground, kReplace, slot));
    if (!pushed) {
        // A controller that was made but not pushed still belongs to this function. It lives on
        // the slot's heap, so it is destroyed with that heap in scope and before the slot is
        // closed.
        if (next != nullptr) {
            HeapScope scope(&s->heap);
            MenuCtrl::Destroy(next);
        }
        menu->CloseMenuSlot(slot);
        std::fprintf(stderr, "EV_VSCLUB_MAKING: %s not opened\n", VsclubTalkClass(talk));
        return false;
    }
    return true;
}

// The cast also gives null when the current mission is of another kind, so one null test covers
// all cases.
MissionVersusEdit* VsclubMission() {
    return gMissionManager != nullptr
               ? dynamic_cast<MissionVersusEdit*>(gMissionManager->GetCurrent())
               : nullptr;
}

VersusSideImage* VsclubWorkImage() {
    MissionVersusEdit* mission = VsclubMission();
    return mission != nullptr ? mission->GetSideImage() : nullptr;
}
