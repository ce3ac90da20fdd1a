#include "tarn/slg/unit/SlgUnitSystem.h"

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/unit/SlgUnit.h"

namespace {
SlgUnitSystem* g_units = nullptr;
}  // namespace

SlgUnitSystem* SlgUnitSystem::GetInstance() {
    return g_units;
}

SlgUnitSystem* SlgUnitSystem::Create() {
    if (!g_units)
        g_units = new SlgUnitSystem();
    return g_units;
}

void SlgUnitSystem::Destroy() {
    delete g_units;
    g_units = nullptr;
}

int32_t SlgMakeUnitId(int32_t player, int32_t influence, int32_t serial, int32_t memberId) {
    return static_cast<int32_t>((static_cast<uint32_t>(player) & 15u) << 28 |
                                (static_cast<uint32_t>(influence) & 15u) << 24 |
                                (static_cast<uint32_t>(serial) & 0xffu) << 16 |
                                (static_cast<uint32_t>(memberId) & 0xffffu));
}

int SlgUnitSystem::AttachUnit(SlgUnit* unit) {
    if (!unit)
        return 0;
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i] == unit)
            return 1;
    if (count_ >= kMaxUnits)
        return 0;
    const int32_t player = unit->GetOwnerPlayerNo();
    unit->unitId = SlgMakeUnitId(player < 0 ? 0 : player, unit->GetBattlePhase(), unit->serial,
                                 unit->member ? unit->member->GetMemberId() : 0);
    units_[count_++] = unit;
    return 1;
}

void SlgUnitSystem::DetachUnit(SlgUnit* unit) {
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i] == unit) {
            for (int32_t j = i + 1; j < count_; ++j)
                units_[j - 1] = units_[j];
            units_[--count_] = nullptr;
            return;
        }
}

SlgUnit* SlgUnitSystem::FindUnit(int32_t id) const {
    if (id < 0)
        return nullptr;
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i]->unitId == id)
            return units_[i];
    return nullptr;
}

SlgUnit* SlgUnitSystem::GetActingUnit() const {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgSave* slice = slg ? slg->GetSlice() : nullptr;
    return slice ? FindUnit(slice->actingUnitId) : nullptr;
}

void SlgUnitSystem::EndOperation(SlgUnit* unit) {
    if (unit)
        unit->EndOperation();
}

SlgUnit* SlgFindUnit(int32_t unitId) {
    return g_units ? g_units->FindUnit(unitId) : nullptr;
}

void SlgUnitSystemFrameStep() {
    if (!g_units)
        return;
    for (int32_t i = 0; i < g_units->GetCount(); ++i)
        SlgUnitFrameStep(g_units->GetUnit(i));
}

void SlgUnitLink() {
    SlgSetUnitFrameStep(&SlgUnitSystemFrameStep);
}
