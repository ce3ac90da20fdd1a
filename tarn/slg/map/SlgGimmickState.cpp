/*
 * Binds a gimmick state to the data object, entity and collision that share its instance id. Each
 * is looked up once, in the constructor, and kept as a plain pointer that stays null when there is
 * no server to ask. Joining the state server there is paired with RemoveState in both Kill and the
 * destructor. Derived states do their work at once or hand it to themselves through
 * PostOwnMessage.
 */
#include "tarn/slg/map/SlgGimmickState.h"

#include <cstring>

#include "tarn/framework/MessageServer.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/yq/YqTag.h"

SlgGimmickEntity* SlgGimmickEntityOf(SlgMapEntity* link) {
    // A null link gives null here, so callers pass an unbound entity without testing it first.
    return dynamic_cast<SlgGimmickEntity*>(link);
}

SlgGimmickCollision* SlgGimmickCollisionOf(SlgMapCollision* collision) {
    return dynamic_cast<SlgGimmickCollision*>(collision);
}

SlgGimmickState::SlgGimmickState(int32_t instanceId)
    : KdUnit(SlgGimmickStateServer::GetInstance()) {
    SetTag(YqMakeTag("MGSB"));
    // Id 0 makes an unbound state: the three pointers stay null and the server does not list it.
    if (instanceId == 0)
        return;
    if (SlgMapDataServer* data = SlgMapDataServer::GetInstance())
        mapObject_ = data->FindObject(instanceId, false);
    if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
        mapEntity_ = entities->FindEntity(instanceId);
    if (SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
        mapCollision_ = collisions->FindCollision(instanceId);
    if (SlgGimmickStateServer* server = SlgGimmickStateServer::GetInstance())
        server->AddState(this);
}

// After a Kill this is the second RemoveState for the same state, so the server has to accept one
// it no longer lists.
SlgGimmickState::~SlgGimmickState() {
    // A state deleted with its parent's subtree may still be listed.
    if (SlgGimmickStateServer* server = SlgGimmickStateServer::GetInstance())
        server->RemoveState(this);
}

void SlgGimmickState::Kill() {
    if (GetFlags() & kKilled)
        return;
    if (SlgGimmickStateServer* server = SlgGimmickStateServer::GetInstance())
        server->RemoveState(this);
    KdUnit::Kill();
}

int32_t SlgGimmickState::GetInstanceId() const {
    return mapObject_ ? mapObject_->instanceId : 0;
}

int32_t SlgGimmickState::GetArea() const {
    return mapObject_ ? mapObject_->area : 0;
}

bool SlgGimmickState::PostOwnMessage(int32_t id) {
    KdMessageRecord* m = g_pMessageServer ? g_pMessageServer->AllocMessage(id) : nullptr;
    if (!m)
        return false;
    std::memset(m->ints, 0, sizeof m->ints);
    std::memset(m->floats, 0, sizeof m->floats);
    Receive(m);
    g_pMessageServer->ReleaseMessage(m);
    return true;
}
