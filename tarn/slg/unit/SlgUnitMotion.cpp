/*
 * Picks the motion a unit's body should play and follows the running motion to make the sounds and
 * dust of movement. A play request flows through one chain: a base id is chosen, the posture rule
 * swaps it for a variant, and the behaviour receives the result. The movement sound object works
 * by repeated updates, comparing the playing set's time with marks on its timed events so that an
 * event sounds once per pass. Members with flag 0x10 get an engine sound and effect instead of
 * footsteps.
 */
#include "tarn/slg/unit/SlgUnitMotion.h"

#include <cmath>

#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/battle/BmBhvEffectInfo.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kBattleMoveState = 8;
constexpr uint32_t kTwistNode = 0x323001;

// The remaining move is compared with 0.001 in either sign, because a float that has been counted
// down rarely lands on exactly zero.
int stillInMove(SlgUnit* unit) {
    if (!unit || !unit->member || std::fabs(unit->member->GetRemainingMove()) >= 0.001f)
        return 0;
    const SlgSysState* s = g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
    return s && s->GetNumber() == kBattleMoveState;
}

const uint8_t* characterRecord(SlgUnit* unit) {
    const BmUnitLink* link = unit ? unit->GetLink() : nullptr;
    const BmCharacterEntry* c = link ? link->GetCharacterEntry() : nullptr;
    return c ? c->record : nullptr;
}

void positionOf(SlgUnit* unit, float out[3]) {
    const SvVector* p = unit->GetPositionRef();
    out[0] = p->x;
    out[1] = p->y;
    out[2] = p->z;
}

}  // namespace

int32_t SlgPostureMotion(int32_t id, int f8, int f10, int still) {
    // In this range each ten holds two halves five apart. With either flag 112 becomes 117, while
    // 117 is already in the upper half and stays.
    if (id >= 100 && id <= 157)
        return (f8 || f10) && id % 10 < 5 ? id + 5 : id;
    // Flag 0x10 is tested first and each case returns, so a unit with both flags gets 5 for id 0,
    // not 3 or 4.
    if (f10) {
        switch (id) {
            case 0:
                return 5;
            case 10:
                return 12;
            case 15:
                return 17;
            case 30:
                return 35;
            default:
                return id;
        }
    }
    if (f8) {
        switch (id) {
            case 0:
                return still ? 4 : 3;
            case 10:
                return 11;
            case 15:
                return 16;
            case 30:
                return 31;
            default:
                return id;
        }
    }
    // With neither flag set only the stand id reacts to being out of move: 0 becomes 1.
    return id == 0 && still ? 1 : id;
}

uint32_t SlgUnitClassFlags(SlgUnit* unit) {
    return unit ? unit->GetStatusWord() : 0u;
}

int32_t SlgUnitGetPostureMotion(SlgUnit* unit, int32_t id) {
    if (!unit)
        return id;
    const uint32_t w = SlgUnitClassFlags(unit);
    return SlgPostureMotion(id, (w & 0x8u) != 0, (w & 0x10u) != 0, stillInMove(unit));
}

// Without a motion unit the behaviour takes the request itself and the mode has no effect. The
// result 4 stands for no behaviour at all, the same value SlgPlayUnitMotion returns for null
// arguments.
int32_t SlgChangeUnitMotion(SlgBehaviour* behaviour, int32_t id, int32_t mode) {
    CBmBhvMotUnit* bhv = behaviour ? behaviour->GetBhvUnit() : nullptr;
    if (!bhv)
        return behaviour ? behaviour->RequestMotion(id) : 4;
    return mode == 1 ? bhv->RequestBehavior(id) : bhv->ChangeMotionSet(id);
}

int32_t SlgPlayUnitMotion(int32_t id, int32_t* outId, SlgUnit* unit, SlgBehaviour* behaviour,
                          int32_t mode) {
    if (!unit || !behaviour)
        return 4;
    const int32_t m = SlgUnitGetPostureMotion(unit, id);
    // The caller learns the adjusted id whatever the request then returns; on the early exit above
    // it keeps its old value.
    if (outId)
        *outId = m;
    return SlgChangeUnitMotion(behaviour, m, mode);
}

int32_t SlgPlayStandMotion(int32_t* outId, SlgUnit* unit, SlgBehaviour* behaviour, int32_t mode) {
    return SlgPlayUnitMotion(0, outId, unit, behaviour, mode);
}

int32_t SlgPlayMoveMotion(int32_t* outId, SlgUnit* unit, SlgBehaviour* behaviour, int32_t mode) {
    // Job word 10 and height class (body type) word 8 of the character record.
    const uint8_t* r = characterRecord(unit);
    const int32_t job = r ? BmRd32(r, 40) : -1;
    const int32_t height = r ? BmRd32(r, 32) : -1;
    // Job 3 uses motion 15 at any height, job 4 only at height 1. Without a record both values are
    // -1, which selects 10. The posture rule may still change the result, for example 15 to 16
    // under flag 0x8.
    const int32_t id = job == 3 || (job == 4 && height == 1) ? 15 : 10;
    return SlgPlayUnitMotion(id, outId, unit, behaviour, mode);
}

int32_t SlgSetUnitAimPose(SlgUnit* unit, int32_t mode, const SvVector* direction,
                          const BmWeaponEntry* weapon) {
    CBmBhvMotUnit* bhv = unit && unit->behaviour ? unit->behaviour->GetBhvUnit() : nullptr;
    if (!direction || !bhv)
        return 0;
    // A weapon passed by the caller takes precedence over the one the unit holds. Without a record
    // the type is -1, which gives 70.
    const BmWeaponEntry* w = weapon ? weapon : unit->GetWeapon(0x80);
    const int32_t type = w && w->record ? BmRd32(w->record, 16) : -1;
    const float second = type == 9 ? 50.0f : 70.0f;
    const float h = std::sqrt(direction->x * direction->x + direction->z * direction->z);
    // The angle is first cut to whole steps of 65536 per turn, then turned into degrees below. A
    // direction of (0, 1, 1) gives about 8192 steps, so about 45 degrees. With no horizontal part
    // atan2 still gives a quarter turn.
    const int32_t pitch = int32_t(std::atan2(direction->y, h) * 10430.378f);
    bhv->SetCustom(1, mode);
    const int index = bhv->SetTwistNode(kTwistNode);
    bhv->SetTwist(float(pitch) * 360.0f / 65536.0f, second, 70.0f);
    // The custom value and twist are set even when the node index is negative, so a result of 0
    // does not mean that nothing changed.
    return index >= 0 ? 1 : 0;
}

// The output matrix is written only on success; the node's matrix is combined with the unit's to
// place it in the world.
int SlgGetUnitNodeWorldMatrix(SlgUnit* unit, SvMatrix* out, uint32_t nodeId) {
    const SvModel* model = unit ? unit->GetModel() : nullptr;
    const int i = model && out ? model->FindNodeIndex(nodeId) : -1;
    const SvMatrix* node = i >= 0 ? unit->GetNodeMatrix(i) : nullptr;
    if (!node)
        return 0;
    SvMtxMultiply(out, node, unit->GetMatrix());
    return 1;
}

int32_t SlgFootstepSound(int32_t landform) {
    switch (landform) {
        case 1:
        case 2:
            return 301012;
        case 6:
        case 10:
        case 11:
            return 301014;
        default:
            return 301009;
    }
}

int32_t SlgFootstepDust(int32_t landform) {
    switch (landform) {
        case 3:
        case 4:
        case 5:
        case 9:
            return 3;
        case 7:
            return 44;
        case 10:
        case 11:
            return 9;
        default:
            return -1;
    }
}

// ---- Movement sounds ----

SlgUnitMoveSound::SlgUnitMoveSound(SlgUnit* u) : unit(u), behaviour(u ? u->behaviour : nullptr) {
    // Watchers are created even when there is no motion unit. Each shares its index with
    // kWatchedSets, which is how Update finds the watcher for the playing set.
    CBmBhvMotUnit* bhv = behaviour ? behaviour->GetBhvUnit() : nullptr;
    for (int i = 0; i < 6; ++i)
        watchers[i] = new CBmBhvEffectInfo(bhv, kWatchedSets[i]);
    currentSet = bhv && bhv->currentSet ? bhv->currentSet->id : -1;
}

SlgUnitMoveSound::~SlgUnitMoveSound() {
    for (CBmBhvEffectInfo*& w : watchers) {
        delete w;
        w = nullptr;
    }
    if (engineEffect != -1)
        if (SlgEffectManager* e = SlgEffectManager::GetInstance())
            e->StopEffect(engineEffect, 1, 0, 60.0f);
}

// Time and marks are cleared together, since old marks would silence the events of the new pass.
void SlgUnitMoveSound::resetWatchers() {
    lastTime = 0.0f;
    for (CBmBhvEffectInfo* w : watchers)
        w->ResetMarks();
}

void SlgUnitMoveSound::footstep() {
    // A unit without a footing uses landform -1, which falls to the default sound and raises no
    // dust.
    SlgUnit* footing = unit->GetFootingUnit();
    const int32_t landform = footing ? footing->GetLandform() : -1;
    float at[3];
    positionOf(unit, at);
    BmSound::PlaySe3D(SlgFootstepSound(landform), at, 0, 0, 1.0f, 0.0f);
    ++steps_;
    const int32_t dust = SlgFootstepDust(landform);
    if (dust != -1)
        if (SlgEffectManager* e = SlgEffectManager::GetInstance())
            e->CreateEffectAt(dust, unit->GetMatrix(), 0, 0, 0);
}

void SlgUnitMoveSound::Update() {
    CBmBhvMotUnit* bhv = behaviour ? behaviour->GetBhvUnit() : nullptr;
    if (!unit || !bhv)
        return;
    const int32_t set = bhv->currentSet ? bhv->currentSet->id : -1;
    if (set != currentSet) {
        currentSet = set;
        resetWatchers();
    }
    if (SlgUnitClassFlags(unit) & 0x10u) {
        // Engine-moving members.
        if (set == 22 || unit->GetStateId() != kSlgUnitStateStay) {
            // The sound is started again whenever it has ended, at the unit's position of that
            // moment, which keeps the engine running as a loop. The effect below is created once
            // and kept by its handle.
            if (engineSound == -1 || !BmSound::IsSePlaying(engineSound)) {
                float at[3];
                positionOf(unit, at);
                engineSound = BmSound::PlaySe3D(kEngineSound, at, 0, 0, 1.0f, 0.0f);
            }
            if (engineEffect == -1)
                if (SlgEffectManager* e = SlgEffectManager::GetInstance())
                    engineEffect = e->CreateEffectOnUnit(4, unit, 0, 0, 0, 0);
        } else if (engineEffect != -1) {
            if (SlgEffectManager* e = SlgEffectManager::GetInstance())
                e->StopEffect(engineEffect, 1, 0, 60.0f);
            engineEffect = -1;
        }
        return;
    }
    CBmBhvEffectInfo* watcher = nullptr;
    for (int i = 0; i < 6; ++i)
        if (kWatchedSets[i] == set)
            watcher = watchers[i];
    if (!watcher)
        return;
    // Time running backwards means the set has started over. With a last time of 30 and a time of
    // 2 the marks are cleared, so its footsteps can sound again.
    if (lastTime > bhv->time)
        resetWatchers();
    for (int32_t i = 0; i < watcher->GetCount(); ++i) {
        const CBmBhvEffectEvent& e = watcher->events[size_t(i)];
        // An event counts as a footstep only when at least one value in its first list is above
        // zero.
        bool positive = false;
        for (int32_t v : e.first)
            positive = positive || v > 0;
        if (watcher->IsDone(i) || !positive || e.time > bhv->time)
            continue;
        watcher->MarkDone(i);
        footstep();
        // One update plays at most one footstep; another event already due stays unmarked for the
        // next update.
        break;
    }
    lastTime = bhv->time;
}
