#include "standard/menu/system/MenuCtrl_AfterLoad.h"

#include "standard/app/TaskMenu.h"

int32_t MenuCtrl_AfterLoad::Update() {
    switch (step_) {
        case 0:
            // Nothing to load: ready at once.
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            // Steps 1..5 are the image steps 0..4; their end moves on to the pop.
            const int32_t next = images_.Step(step_ - 1);
            step_ = next == kLoadedDone ? 8 : next + 1;
            return 2;
        }
        case 8:
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->PopScreen();
            } else {
                PopAndCloseScreens();
            }
            return 3;
        default:
            return 2;
    }
}
