#include "tarn/slg/effect/SlgEffectManager.h"

namespace {
SlgEffectManager* g_effects = nullptr;
}  // namespace

SlgEffectManager* SlgEffectManager::GetInstance() {
    return g_effects;
}

SlgEffectManager* SlgEffectManager::Create() {
    if (!g_effects)
        g_effects = new SlgEffectManager();
    return g_effects;
}

void SlgEffectManager::Destroy() {
    delete g_effects;
    g_effects = nullptr;
}

int32_t SlgEffectManager::CreateEffectOnUnit(int32_t kind, const void* unit, int32_t, int32_t,
                                             int32_t, int32_t) {
    if (count_ >= kMaxEffects)
        return -1;
    const int32_t handle = next_;
    next_ = next_ == 0x7fffffff ? 1 : next_ + 1;
    effects_[count_++] = {handle, kind, unit};
    return handle;
}

void SlgEffectManager::StopEffect(int32_t handle, int32_t, int32_t, int32_t fade) {
    for (int32_t i = 0; i < count_; ++i)
        if (effects_[i].handle == handle) {
            effects_[i] = effects_[--count_];
            lastFade_ = fade;
            return;
        }
}

int SlgEffectManager::IsActive(int32_t handle) const {
    return GetKind(handle) != -1;
}

int32_t SlgEffectManager::GetKind(int32_t handle) const {
    for (int32_t i = 0; i < count_; ++i)
        if (effects_[i].handle == handle)
            return effects_[i].kind;
    return -1;
}
