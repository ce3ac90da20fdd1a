/*
 * Stands between a unit and its behaviour unit in both directions: requests and queries are
 * forwarded down, and the GetBhv callbacks are answered from the SlgUnit. Construction,
 * RequestMotion() and Update() end in refresh(), which copies the flags, the pending mark and the
 * current state id into fields of this object, so those fields are only as fresh as the last such
 * call. With no behaviour unit the object still works and gives fixed fallbacks, such as -1 for
 * the current motion.
 */
#include "tarn/slg/unit/SlgUnitBehaviour.h"

#include <cmath>

#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvModel.h"

SlgUnitBehaviour::SlgUnitBehaviour(SlgUnit* unit, int32_t id)
    : unit_(unit), id_(id), bhv_(GetBhvManager() ? GetBhvManager()->GetMotUnit(id) : nullptr) {
    if (bhv_)
        bhv_->BindOwner(this);
    refresh();
}

SlgUnitBehaviour::~SlgUnitBehaviour() {
    if (bhv_) {
        // The owner is cleared before the removal, so the behaviour unit no longer points at this
        // object while it is being destroyed.
        bhv_->BindOwner(nullptr);
        if (CBmBhvManager* m = GetBhvManager())
            m->RemoveUnit(id_);
    }
}

void SlgUnitBehaviour::refresh() {
    flagWord = bhv_ ? bhv_->flags : 0u;
    state = bhv_ && bhv_->pending ? 1 : 0;
    motion_ = bhv_ ? bhv_->GetCurrentStateId() : -1;
}

int32_t SlgUnitBehaviour::RequestMotion(int32_t motionId) {
    const int32_t r = bhv_ ? bhv_->RequestBehavior(motionId) : 4;
    // A request can leave the behaviour unit pending, and refreshing here shows that in state at
    // once instead of after the next Update().
    refresh();
    return r;
}

int32_t SlgUnitBehaviour::GetRequestStatus(int32_t motionId) const {
    return bhv_ ? bhv_->QueryState(motionId) : 0;
}

int32_t SlgUnitBehaviour::GetCurrentMotion() const {
    return bhv_ ? bhv_->GetCurrentStateId() : -1;
}

int SlgUnitBehaviour::IsBusy() const {
    return bhv_ && bhv_->QueryState(bhv_->GetCurrentStateId()) == 1;
}

int SlgUnitBehaviour::GetMotionDisplacement(int32_t key, SvVector* out) const {
    SvMotion* m = bhv_ ? bhv_->GetSetMotion(key, 0) : nullptr;
    if (!m || !m->valid || !out)
        return 0;
    SvJointPose first, last;
    // Node 0 is sampled at both ends and subtracted, so a motion that starts away from the origin
    // still gives only its travel: z from 2 to 14 gives 12. On a 0 return the output is left
    // untouched.
    m->GetNodeKeyAt(&first, 0, 0.0f);
    m->GetNodeKeyAt(&last, 0, m->GetLength());
    *out = {last.t.x - first.t.x, last.t.y - first.t.y, last.t.z - first.t.z, 1.0f};
    return 1;
}

void SlgUnitBehaviour::Update() {
    if (bhv_) {
        bhv_->Update();
        bhv_->ApplyTwist();
    }
    // Comes last so that the copied fields show the state this update reached.
    refresh();
}

void SlgUnitBehaviour::GetMotionVelocity(SvVector* out) const {
    const KdMotionPlayer* c = unit_->motionController;
    if (!c) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const SvVector& t = c->RootTranslation();
    // The yaw is held in angle units and divided into radians for the turn about the vertical
    // axis. At a quarter turn a root motion of (0, 0, 1) becomes (1, 0, 0); the height passes
    // through unturned.
    const float yaw = static_cast<float>(unit_->GetYaw()) / kSlgRadToAngle;
    const float cs = std::cos(yaw);
    const float sn = std::sin(yaw);
    *out = {t.x * cs + t.z * sn, t.y, -t.x * sn + t.z * cs, 0.0f};
}

float SlgUnitBehaviour::GetMotionLength(int32_t motionId) const {
    return bhv_ ? bhv_->GetSetDuration(motionId) : 0.0f;
}

float SlgUnitBehaviour::GetCurrentFrame() const {
    return bhv_ && bhv_->phase == 4 ? bhv_->time : 0.0f;
}

int32_t SlgUnitBehaviour::GetPlayPhase() const {
    return bhv_ ? bhv_->phase : 0;
}

void SlgUnitBehaviour::SetPlaySpeed(float speed) {
    // The base keeps the speed as well, because GetPlaySpeed() falls back to it when there is no
    // behaviour unit.
    SlgBehaviour::SetPlaySpeed(speed);
    if (bhv_)
        bhv_->playSpeed = speed;
}

float SlgUnitBehaviour::GetPlaySpeed() const {
    return bhv_ ? bhv_->playSpeed : SlgBehaviour::GetPlaySpeed();
}

KdMotionPlayer* SlgUnitBehaviour::GetBhvController() {
    return unit_->motionController;
}

SvMotion* SlgUnitBehaviour::GetBhvMotion(int32_t number) {
    return unit_->GetUnitMotion(number);
}

int SlgUnitBehaviour::IsPlayingMotion() {
    return unit_->GetMotion() != nullptr;
}

int32_t SlgUnitBehaviour::GetBhvMemberId() {
    return unit_->member ? unit_->member->GetMemberId() : -1;
}

int32_t SlgUnitBehaviour::GetBhvMoveSource(int32_t sideCheck) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgSave* slice = slg ? slg->GetSlice() : nullptr;
    SlgUnit* acting = slice ? SlgFindUnit(slice->actingUnitId) : nullptr;
    if (!acting)
        return -1;
    // The answer concerns the acting unit, which need not be this one: 1 only when the check is
    // asked for and that unit's side has the active phase, 0 otherwise, and -1 when nobody acts.
    return sideCheck && acting->GetSide() == slice->activePhase ? 1 : 0;
}

const SvModel* SlgUnitBehaviour::GetBhvModel() {
    return unit_->GetModel();
}

SvMatrix* SlgUnitBehaviour::GetBhvNodeMatrix(int32_t index) {
    return unit_->GetNodeMatrix(index);
}

float SlgUnitBehaviour::GetBhvFrameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

SlgUnitBehaviour* SlgCreateUnitBehaviour(SlgUnit* unit, uint8_t* image, size_t length) {
    CBmBhvManager* m = GetBhvManager();
    if (!unit || !m)
        return nullptr;
    auto* b = new SlgUnitBehaviour(unit, m->CreateUnit(image, length));
    // A unit's stand and walk follow the movement rate its states give, not the pad.
    if (CBmBhvMotUnit* bhv = b->GetBhvUnit())
        bhv->sideCheck = 0;
    // The unit must not keep pointing at its own old behaviour while that is deleted. A behaviour
    // set from elsewhere is not deleted here, only replaced by the new one below.
    if (unit->behaviour == unit->ownBehaviour)
        unit->behaviour = nullptr;
    delete unit->ownBehaviour;
    unit->ownBehaviour = b;
    unit->behaviour = b;
    return b;
}
