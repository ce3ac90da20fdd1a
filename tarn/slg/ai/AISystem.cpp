#include "tarn/slg/ai/AISystem.h"

#include "tarn/slg/ai/SlgAiGrid.h"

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

int32_t AISystem::GetLandformCodeAt(const SvVector* position) {
    SlgAiGrid* grid = SlgAiGrid::GetInstance();
    const SlgAiGridCell* cell = grid && position ? grid->GetCell(position) : nullptr;
    if (!cell || cell->groundCode < 1 || cell->groundCode > 12)
        return -1;
    return cell->groundCode;
}

int AISystem::IsActive() {
    return g_ai && g_ai->force_ != -1;
}
