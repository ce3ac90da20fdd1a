/*
 * Opens a slot, makes the controller with that slot's heap and pushes it, undoing the earlier
 * steps when a later one fails.
 */
#include "standard/app/MenuPushController.h"

#include <cstdio>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/MenuCtrl.h"

bool MenuPushController(MenuCtrl& from, const char* who, const MenuPushRequest& r) {
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot(r.screenId, r.heapBytes, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "%s: no menu slot for %s\n", who, r.screenId);
        return false;
    }
    MenuCtrl* next = CreateMenuCtrl(r.className, menu, r.block, r.size, &s->heap);
    if (next == nullptr || !menu->PushScreen(next, r.background, r.flags, slot)) {
        if (next != nullptr) {
            // The controller was made with the slot's heap, so it is destroyed with that heap
            // current and before the slot is closed.
            HeapScope scope(&s->heap);
            MenuCtrl::Destroy(next);
        }
        menu->CloseMenuSlot(slot);
        return false;
    }
    return true;
}
