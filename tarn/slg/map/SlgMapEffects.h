#pragma once
// The battle effects the map gimmicks start (dust, break and construct effects), reached
// through hooks the effect folder installs, since it builds on the map. Without hooks no effect
// starts: a start gives -1 and a handle counts as ended.
#include <cstdint>

struct SvMatrix;

struct SlgMapEffectHooks {
    // Starts effect `kind` at a matrix (the further arguments as the effect manager takes
    // them); its handle or -1.
    int32_t (*createEffectAt)(int32_t kind, const SvMatrix* matrix, int32_t a, int32_t b,
                              int32_t c);
    // 1 when the effect of the handle no longer plays.
    int (*isEffectEnd)(int32_t handle);
    void (*stopEffect)(int32_t handle);
};
void SlgMapSetEffectHooks(const SlgMapEffectHooks* hooks);

int32_t SlgMapCreateEffectAt(int32_t kind, const SvMatrix* matrix);
int SlgMapIsEffectEnd(int32_t handle);
void SlgMapStopEffect(int32_t handle);
