#include "tarn/slg/map/SlgGimmickState.h"

#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgGimmickMapLookups g_lookups = {};

}  // namespace

void SlgGimmickSetMapLookups(const SlgGimmickMapLookups* lookups) {
    g_lookups = lookups ? *lookups : SlgGimmickMapLookups{};
}

SlgGimmickState::SlgGimmickState(int32_t instanceId)
    : KdUnit(SlgGimmickStateServer::GetInstance()) {
    SetTag(YqMakeTag("MGSB"));
    if (instanceId == 0)
        return;
    if (SlgMapDataServer* data = SlgMapDataServer::GetInstance())
        mapObject_ = data->Find(instanceId);
    if (g_lookups.findEntity)
        mapEntity_ = g_lookups.findEntity(instanceId);
    if (g_lookups.findCollision)
        mapCollision_ = g_lookups.findCollision(instanceId);
    if (SlgGimmickStateServer* server = SlgGimmickStateServer::GetInstance())
        server->Append(this);
}

SlgGimmickState::~SlgGimmickState() {
    // A state deleted with its parent's subtree may still be listed.
    if (SlgGimmickStateServer* server = SlgGimmickStateServer::GetInstance())
        server->Remove(this);
}

void SlgGimmickState::Kill() {
    if (GetFlags() & kKilled)
        return;
    if (SlgGimmickStateServer* server = SlgGimmickStateServer::GetInstance())
        server->Remove(this);
    KdUnit::Kill();
}

int32_t SlgGimmickState::GetInstanceId() const {
    return mapObject_ ? mapObject_->instanceId : 0;
}

int32_t SlgGimmickState::GetArea() const {
    return mapObject_ ? mapObject_->area : 0;
}
