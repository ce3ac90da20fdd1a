/*
 * Opens the set-up screen that follows, as chosen by the record's flags; false tells the caller
 * that nothing was opened. The manager start needs a menu slot first, then a controller in that
 * slot's heap, then the push.
 */
#include "standard/app/NewGameSetup.h"

#include <cstdio>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/ui/MenuCtrl.h"

NewGameSetup* gNewGameSetup = nullptr;

namespace {

constexpr int32_t kClubRecordKind = 8;
constexpr int32_t kKeepBackground = 3;

}  // namespace

bool NewGameSetup::PushClubRecordStep(const NewGameSetup& record, TaskMenu& menu) {
    if (record.clubRecord == 0) {
        return false;
    }
    const int32_t block = 0;
    return menu.PushParamsBgMode(kClubRecordKind, &block, sizeof block, kKeepBackground, 0);
}

MenuCtrl* CreateStartManagerCtrl(TaskMenu* menu, const void* block, CHeap* heap) {
    return CreateMenuCtrl("MenuCtrl_StartManager", menu, block, 4, heap);
}

bool NewGameSetup::OpenStartManagerStep(const NewGameSetup& record, TaskMenu& menu) {
    if (record.existingClub == 0 || record.clubRecord == 0) {
        return false;
    }
    const int32_t slot = menu.OpenMenuSlot("STARTMANAGER", 0, 16);
    MenuSlot* s = menu.GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "new game: no menu slot for STARTMANAGER\n");
        return false;
    }
    const int32_t block = 0;
    MenuCtrl* next = CreateStartManagerCtrl(&menu, &block, &s->heap);
    if (next == nullptr || !menu.PushScreenBgMode(next, 1, 5, slot)) {
        // The controller lives in the slot's heap, so it is destroyed with that heap current and
        // before the slot closes. If creation failed, only the slot has to be given back.
        if (next != nullptr) {
            HeapScope scope(&s->heap);
            MenuCtrl::Destroy(next);
        }
        menu.CloseMenuSlot(slot);
        return false;
    }
    return true;
}
