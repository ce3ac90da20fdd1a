/*
 * Hands the step to the shared one-menu sequence and passes Ready and Menu as callbacks, so that a
 * derived class's overrides take effect.
 */
#include "standard/app/MissionMenuOnly.h"

#include "standard/app/MissionSteps.h"

bool MissionMenuOnly::Ready() const {
    return MissionResidentReady();
}

void MissionMenuOnly::Update() {
    MissionOneMenuUpdate(
        step, [this] { return Ready(); }, [this] { return Menu(); });
}
