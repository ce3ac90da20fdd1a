/*
 * Hands a mine from the map's parameters to the mine manager and then removes itself. Phase2Begin
 * tells Update whether the scene has resolved its random selection. Before that, Update attaches a
 * data object and leaves; afterwards it goes on if the data server still finds the object, and the
 * leader requests the mine.
 */
#include "tarn/slg/map/EnMapPresetMine.h"

#include <cstring>

#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kPayloadSize = 48;
constexpr uint16_t kPlaced = 0x1;

// With no network process the local machine counts as leader, so the mine is still laid.
bool isLeader() {
    const NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

}  // namespace

EnMapPresetMine::EnMapPresetMine(Task* parent) : SlgMapObjectEntity(parent) {
    SetTag(YqMakeTag("GPME"));
    block_.Read(this, "EnMapPresetMine", 0);
    Task::ClearFlags(kSkipPhase2);
}

KdEntity* EnMapPresetMine::Create(Task* parent) {
    return new EnMapPresetMine(parent);
}

bool EnMapPresetMine::attach() {
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    const int32_t sceneCode = scene ? scene->GetSceneCode() : 0;
    const int32_t area = scene ? scene->GetCurrentArea() : 0;
    if (!Attach(0, static_cast<int32_t>(GetRecordId()), sceneCode, area, kPayloadSize))
        return false;
    SlgMapDataObject* o = GetDataObject();
    if (!o || !o->GetPayload() || o->GetPayloadSize() < uint32_t(kPayloadSize))
        return false;
    uint8_t* p = o->GetPayload();
    // The payload is cleared before the kind goes to byte 32 and the owner to byte 44. The owner
    // is cut to its low byte, so 257 would be stored as 1; the placing request masks it in the
    // same way.
    std::memset(p, 0, kPayloadSize);
    const int32_t kind = block_.GetInt(kKind);
    std::memcpy(p + 32, &kind, 4);
    p[44] = uint8_t(block_.GetInt(kOwner));
    return true;
}

void EnMapPresetMine::Phase2Begin() {
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    Update(scene && (scene->GetSceneFlags() & SlgMapScene::kResolved));
}

void EnMapPresetMine::Update(bool resolved) {
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    const int32_t sceneCode = scene ? scene->GetSceneCode() : 0;
    const int32_t area = scene ? scene->GetCurrentArea() : 0;
    if (step_ == 0) {
        if (!resolved) {
            // Before the selection the data object is only kept for it.
            attach();
            MarkForRemoval();
            return;
        }
        SlgMapDataServer* data = SlgMapDataServer::GetInstance();
        // This lookup has to come before attach(), which supplies a data object itself and would
        // hide that the selection had dropped this one.
        if (!data ||
            !data->FindObjectByEntity(static_cast<int32_t>(GetRecordId()), sceneCode, area, true)) {
            MarkForRemoval();
            return;
        }
        if (!attach()) {
            MarkForRemoval();
            return;
        }
        step_ = 1;
    }
    if (step_ == 1) {
        SlgMapDataObject* o = GetDataObject();
        // kPlaced lives in the data object, not in the entity, so an entity made again over the
        // same object does not ask for a second mine. A machine that is not the leader falls
        // through to the removal.
        if (o && !(o->GetStateWord() & kPlaced) && isLeader()) {
            // A disabled object is left without kPlaced, as no mine was requested for it.
            if (o->IsDisabled()) {
                MarkForRemoval();
                step_ = 2;
                return;
            }
            SlgMapMineManager* mines = SlgMapMineManager::GetInstance();
            const float position[3] = {block_.GetFloat(16), block_.GetFloat(20),
                                       block_.GetFloat(24)};
            if (mines)
                mines->RequestPlaceMine(block_.GetInt(kOwner) & 0xFF, block_.GetInt(kKind), area,
                                        position, SlgDegreesToAngle(block_.GetFloat(36)));
            o->SetStateWordBits(kPlaced, true);
        }
        MarkForRemoval();
        step_ = 2;
    }
}
