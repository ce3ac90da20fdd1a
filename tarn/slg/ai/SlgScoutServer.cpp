#include "tarn/slg/ai/SlgScoutServer.h"

namespace {
SlgScoutServer* g_scout = nullptr;
}  // namespace

SlgScoutServer* SlgScoutServer::GetInstance() {
    return g_scout;
}

SlgScoutServer* SlgScoutServer::Create() {
    if (!g_scout)
        g_scout = new SlgScoutServer();
    return g_scout;
}

void SlgScoutServer::Destroy() {
    delete g_scout;
    g_scout = nullptr;
}

int32_t SlgScoutServer::find(int32_t unitId) const {
    for (int32_t i = 0; i < count_; ++i)
        if (markers_[i].unitId == unitId)
            return i;
    return -1;
}

void* SlgScoutServer::CreateMarker(int32_t unitId) {
    const int32_t i = find(unitId);
    if (i >= 0)
        return &markers_[i];
    if (count_ >= kMaxMarkers)
        return nullptr;
    markers_[count_] = {unitId, 0, 0, 0, -1};
    return &markers_[count_++];
}

void SlgScoutServer::ReleaseMarker(int32_t unitId) {
    const int32_t i = find(unitId);
    if (i < 0)
        return;
    markers_[i] = markers_[--count_];
}

void SlgScoutServer::SetDiscovered(int32_t unitId, int32_t side, int on) {
    const int32_t i = find(unitId);
    if (i < 0 || side < 0 || side > 1)
        return;
    const auto bit = static_cast<uint8_t>(1u << side);
    markers_[i].discovered = on ? markers_[i].discovered | bit : markers_[i].discovered & ~bit;
}

int SlgScoutServer::IsDiscovered(int32_t unitId, int32_t side) const {
    const int32_t i = find(unitId);
    return i >= 0 && side >= 0 && side <= 1 && (markers_[i].discovered >> side & 1);
}

void SlgScoutServer::SetSeenByEnemy(int32_t unitId, int on) {
    const int32_t i = find(unitId);
    if (i >= 0)
        markers_[i].seen = on ? 1 : 0;
}

int SlgScoutServer::IsSeenByEnemy(int32_t unitId) const {
    const int32_t i = find(unitId);
    return i >= 0 && markers_[i].seen;
}

void SlgScoutServer::SetBlocked(int32_t viewer, int32_t target, int on) {
    const int32_t i = find(viewer);
    if (i >= 0)
        markers_[i].blocked = on ? target : -1;
}

int SlgScoutServer::CanSee(int32_t viewer, int32_t target) const {
    const int32_t i = find(viewer);
    return i < 0 || markers_[i].blocked != target;
}

int32_t SlgScoutServer::GetValue(int32_t unitId) const {
    const int32_t i = find(unitId);
    return i >= 0 ? markers_[i].value : 0;
}

void SlgScoutServer::SetValue(int32_t unitId, int32_t value) {
    const int32_t i = find(unitId);
    if (i >= 0)
        markers_[i].value = value;
}

int SlgScoutIsUnitDiscovered(int32_t unitId, int32_t side, int32_t unitSide) {
    if (!g_scout)
        return 0;
    if (side != -1)
        return g_scout->IsDiscovered(unitId, side);
    for (int32_t s = 0; s <= 1; ++s)
        if (s != unitSide && g_scout->IsDiscovered(unitId, s))
            return 1;
    return 0;
}

void SlgScoutDiscoverUnit(int32_t side, int32_t unitId, int32_t, int32_t) {
    if (g_scout && (side == 0 || side == 1))
        g_scout->SetDiscovered(unitId, side, 1);
}

bool SlgScoutServer::SetStronghold(int32_t instanceId, int32_t side, int32_t area,
                                   const float position[4]) {
    StrongholdPoint* p = nullptr;
    for (int32_t i = 0; i < strongholdCount_ && !p; ++i)
        if (strongholds_[i].instanceId == instanceId)
            p = &strongholds_[i];
    if (!p) {
        if (strongholdCount_ >= kMaxStrongholds)
            return false;
        p = &strongholds_[strongholdCount_++];
        p->instanceId = instanceId;
    }
    p->side = side;
    p->area = area;
    for (int32_t i = 0; i < 4; ++i)
        p->position[i] = position[i];
    return true;
}

void SlgScoutServer::RemoveStronghold(int32_t instanceId) {
    if (instanceId == 0) {
        strongholdCount_ = 0;
        return;
    }
    for (int32_t i = 0; i < strongholdCount_; ++i)
        if (strongholds_[i].instanceId == instanceId) {
            strongholds_[i] = strongholds_[--strongholdCount_];
            return;
        }
}

const SlgScoutServer::StrongholdPoint* SlgScoutServer::FindStronghold(int32_t instanceId) const {
    for (int32_t i = 0; i < strongholdCount_; ++i)
        if (strongholds_[i].instanceId == instanceId)
            return &strongholds_[i];
    return nullptr;
}

void SlgScoutSetStronghold(int32_t instanceId, int32_t side, int32_t area, float x, float y,
                           float z, float w) {
    const float position[4] = {x, y, z, w};
    if (g_scout)
        g_scout->SetStronghold(instanceId, side, area, position);
}

void SlgScoutRemoveStronghold(int32_t instanceId) {
    if (g_scout)
        g_scout->RemoveStronghold(instanceId);
}
