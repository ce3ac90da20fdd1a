#pragma once
// The battle effect manager as the units use it: effects made on a unit by kind, answered by a
// handle, and stopped by handle (at once or with a fade). It keeps which effects run.
#include <cstdint>

class SlgEffectManager {
  public:
    static constexpr int32_t kMaxEffects = 64;

    static SlgEffectManager* GetInstance();
    static SlgEffectManager* Create();
    static void Destroy();

    // The handle of a new effect of `kind` on `unit` (-1 when the table is full).
    int32_t CreateEffectOnUnit(int32_t kind, const void* unit, int32_t node, int32_t a, int32_t b,
                               int32_t c);
    void StopEffect(int32_t handle, int32_t now, int32_t spare, int32_t fade);
    int IsActive(int32_t handle) const;
    int32_t GetKind(int32_t handle) const;
    int32_t GetLastFade() const { return lastFade_; }

  private:
    struct Effect {
        int32_t handle;
        int32_t kind;
        const void* unit;
    };
    Effect effects_[kMaxEffects] = {};
    int32_t count_ = 0;
    int32_t next_ = 1;
    int32_t lastFade_ = 0;
};
