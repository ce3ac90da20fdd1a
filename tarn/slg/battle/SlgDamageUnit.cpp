/*
 * Keeps the installed damage and line-of-fire hooks in file-level state and routes unit lookups
 * and debug queries through them, answering null or 0 when no hook is set.
 */
#include "tarn/slg/battle/SlgDamageUnit.h"

#include "tarn/slg/battle/SlgLineOfFire.h"

namespace {
SlgDamageHooks g_hooks = {};
const SlgLineOfFireHooks* g_lineOfFire = nullptr;

template <class T>
void take(T& into, T from) {
    if (from)
        into = from;
}
}  // namespace

void SlgSetDamageHooks(const SlgDamageHooks& h) {
    take(g_hooks.findUnit, h.findUnit);
    take(g_hooks.debugValue, h.debugValue);
    take(g_hooks.notice, h.notice);
    take(g_hooks.eventActive, h.eventActive);
    take(g_hooks.addCondition, h.addCondition);
    take(g_hooks.influenceHasUnits, h.influenceHasUnits);
}

void SlgClearDamageHooks() {
    g_hooks = {};
}

const SlgDamageHooks& SlgGetDamageHooks() {
    return g_hooks;
}

SlgDamageUnit* SlgDamageFindUnit(int32_t unitId) {
    // Negative ids stand for no unit and never reach the hook.
    return unitId >= 0 && g_hooks.findUnit ? g_hooks.findUnit(unitId) : nullptr;
}

int SlgDamageDebugOn(const char* name) {
    return g_hooks.debugValue ? g_hooks.debugValue(name) : 0;
}

void SlgSetLineOfFireHooks(const SlgLineOfFireHooks* hooks) {
    // Only the pointer is kept, so the table must outlive its use here; null uninstalls it.
    g_lineOfFire = hooks;
}

const SlgLineOfFireHooks* SlgGetLineOfFireHooks() {
    return g_lineOfFire;
}
