#include "tarn/slg/ai/AISystem.h"

namespace {
AISystem* g_ai = nullptr;
}  // namespace

AISystem* AISystem::GetInstance() {
    return g_ai;
}

AISystem* AISystem::Create() {
    if (!g_ai)
        g_ai = new AISystem();
    return g_ai;
}

void AISystem::Destroy() {
    delete g_ai;
    g_ai = nullptr;
}

int AISystem::IsActive() {
    return g_ai && g_ai->force_ != -1;
}
