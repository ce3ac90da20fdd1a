#include "standard/app/MissionMenuOnly.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/core/AppGlobals.h"

bool MissionMenuOnly::Ready() const {
    return MissionResidentReady();
}

void MissionMenuOnly::Update() {
    switch (step) {
        case 0:
            if (Ready()) {
                step = 1;
            }
            break;
        case 1:
            MenuStepOpen(Menu());
            step = 2;
            break;
        case 2:
            if (MenuStepClosed()) {
                step = 3;
            }
            break;
        case 3:
            if (MenuStepCovered()) {
                step = 4;
            }
            break;
        case 4:
            gGameFlowRequest->Request(3);
            break;
        default:
            break;
    }
}
