#include "tarn/slg/battle/SlgPotentialManager.h"

namespace {
SlgPotentialManager* g_potentials = nullptr;
}  // namespace

SlgPotentialManager* SlgPotentialManager::GetInstance() {
    return g_potentials;
}

SlgPotentialManager* SlgPotentialManager::Create() {
    if (!g_potentials)
        g_potentials = new SlgPotentialManager();
    return g_potentials;
}

void SlgPotentialManager::Destroy() {
    delete g_potentials;
    g_potentials = nullptr;
}

int SlgPotentialManager::Activate(const void* unit, int32_t potential) {
    if (!unit || potential < 0 || IsActive(unit, potential) || count_ >= kMaxActive)
        return 0;
    active_[count_++] = {unit, potential};
    return 1;
}

int SlgPotentialManager::End(const void* unit, int32_t potential, int32_t) {
    int changed = 0;
    for (int32_t i = 0; i < count_;) {
        if (active_[i].unit == unit && (potential == -1 || active_[i].potential == potential)) {
            active_[i] = active_[--count_];
            changed = 1;
        } else {
            ++i;
        }
    }
    return changed;
}

int SlgPotentialManager::IsActive(const void* unit, int32_t potential) const {
    for (int32_t i = 0; i < count_; ++i)
        if (active_[i].unit == unit && active_[i].potential == potential)
            return 1;
    return 0;
}

namespace {
SlgPotentialManager::Evaluator g_evaluator = nullptr;
}  // namespace

void SlgPotentialManager::SetEvaluator(Evaluator evaluator) {
    g_evaluator = evaluator;
}

int SlgPotentialManager::Trigger(int32_t timing, int32_t value) {
    return g_evaluator ? g_evaluator(timing, value) : 0;
}
