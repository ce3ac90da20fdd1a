/*
 * Forwards the map's effect calls to a copied table of hooks and tests the one pointer each call
 * needs, so a table may be partly filled and null empties it.
 */
#include "tarn/slg/map/SlgMapEffects.h"

namespace {
SlgMapEffectHooks g_hooks = {};
}  // namespace

void SlgMapSetEffectHooks(const SlgMapEffectHooks* hooks) {
    g_hooks = hooks ? *hooks : SlgMapEffectHooks{};
}

int32_t SlgMapCreateEffectAt(int32_t kind, const SvMatrix* matrix) {
    return g_hooks.createEffectAt ? g_hooks.createEffectAt(kind, matrix, 1, 1, 0) : -1;
}

int SlgMapIsEffectEnd(int32_t handle) {
    return handle < 0 || !g_hooks.isEffectEnd ? 1 : g_hooks.isEffectEnd(handle);
}

void SlgMapStopEffect(int32_t handle) {
    if (handle >= 0 && g_hooks.stopEffect)
        g_hooks.stopEffect(handle);
}
