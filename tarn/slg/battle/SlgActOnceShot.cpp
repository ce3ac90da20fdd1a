/*
 * Runs the shot as a ladder of states that one update can fall through to the done flag; the
 * effect is stopped before the subclass hears of its end.
 */
#include "tarn/slg/battle/SlgActOnceShot.h"

#include "tarn/slg/battle/SlgAttackKindHooks.h"

SlgActOnceShot::~SlgActOnceShot() {
    SlgKindStopEffect(&effect);
}

void SlgActOnceShot::Update() {
    switch (state) {
        case 0:
            state = 1;
            [[fallthrough]];
        case 1:
            Act();
            state = 2;
            [[fallthrough]];
        case 2:
            if (!SlgKindEffectEnded(effect))
                return;
            SlgKindStopEffect(&effect);
            EffectEnded();
            state = 3;
            [[fallthrough]];
        case 3:
            flags |= kDone;
            return;
        default:
            return;
    }
}
