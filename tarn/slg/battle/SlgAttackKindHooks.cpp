/*
 * Holds one pointer to the installed hook table and guards each call through it, so a missing
 * table or entry gives a fixed answer. The table is not copied and must stay alive while
 * installed.
 */
#include "tarn/slg/battle/SlgAttackKindHooks.h"

namespace {
const SlgAttackKindHooks* g_kindHooks = nullptr;
}

void SlgSetAttackKindHooks(const SlgAttackKindHooks* hooks) {
    g_kindHooks = hooks;
}

const SlgAttackKindHooks* SlgGetAttackKindHooks() {
    return g_kindHooks;
}

int SlgKindEffectsPresent() {
    return g_kindHooks && g_kindHooks->effectsPresent && g_kindHooks->effectsPresent();
}

int SlgKindEffectEnded(int32_t handle) {
    return handle < 0 || !g_kindHooks || !g_kindHooks->isEffectEnd ||
           g_kindHooks->isEffectEnd(handle);
}

// Sets the handle to -1 even when no hook ran, so a second call does nothing.
void SlgKindStopEffect(int32_t* handle) {
    if (*handle >= 0 && g_kindHooks && g_kindHooks->stopEffect)
        g_kindHooks->stopEffect(*handle);
    *handle = -1;
}

int32_t SlgKindPlaySe(int32_t id, const SvVector* at) {
    if (id < 0 || !g_kindHooks || !g_kindHooks->playSe3D)
        return -1;
    return g_kindHooks->playSe3D(id, at);
}

// The cast cuts toward zero and does not wrap the result to 16 bits.
int32_t SlgKindAngle(float radians) {
    return static_cast<int32_t>(radians * kSvUnitsPerRadian);
}
