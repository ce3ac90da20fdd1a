/*
 * Adds a card screen to a controller through a registered maker function, or adds a
 * PlayerStyleCard while none is registered. The maker has to be set before AddGrowthPlayerCard is
 * called to have an effect on that card.
 */
#include "standard/menu/player/GrowthPlayerCard.h"

#include <cstdio>

#include "standard/app/SystemScreenAdd.h"
#include "standard/ui/MenuCtrl.h"

namespace {

GrowthPlayerCardMaker gMaker = nullptr;
bool gMissingLogged = false;

}  // namespace

void SetGrowthPlayerCardMaker(GrowthPlayerCardMaker maker) {
    gMaker = maker;
}

int32_t AddGrowthPlayerCard(MenuCtrl& ctrl) {
    if (gMaker == nullptr) {
        if (!gMissingLogged) {
            std::fprintf(stderr, "growth lists: no growth card registered; the style card shown\n");
            gMissingLogged = true;
        }
        return AddSystemScreen<PlayerStyleCard>(ctrl);
    }
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (hooks.addNode == nullptr) {
        return -1;
    }
    const int32_t id = hooks.addNode(ctrl.Owner(), ctrl.Heap(), gMaker);
    // A negative id is no screen, so it is returned without being added to the controller.
    if (id >= 0) {
        ctrl.AddScreenHandle(id);
    }
    return id;
}
