/*
 * Runs one soldier through the battle's frame phases. The first phase reads the ground under the
 * acting unit, keeps the aura in step with the hit points and turns a change of landform into a
 * status; the second decides whether the soldier is shown, and its end carries out a pending turn.
 * The phases hand results on through `charFlags`, `landform` and `auraEffect`, so Draw depends on
 * the kShown bit set earlier. BindModelNodes has to run before the head and centre nodes can be
 * used; without them the position getters fall back to the unit's position.
 */
#include "tarn/slg/unit/SlgCharacter.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/map/SlgConditionServer.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnitArms.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kLandformCondition = 11;
constexpr int32_t kLandformState = 25;

int32_t wrap(int32_t d) {
    if (d > 32767)
        d -= 65535;
    else if (d < -32768)
        d += 65535;
    return d;
}

}  // namespace

// The answer doubles as the test for a special character: the constructor sets `special` for an id
// that does not give -1. An id added here gets the aura and that flag together, while `specialA`
// and `specialB` depend on the constructor's own id test.
int32_t SlgCharacterAuraEffect(int32_t id) {
    switch (id) {
        case 106:
        case 107:
            return 91;
        case 109:
        case 110:
            return 88;
        case 112:
            return 89;
        default:
            return -1;
    }
}

SlgCharacter::SlgCharacter(Task* parent, BmMember* m) : SlgUnit(parent, m) {
    SetTag(YqMakeTag("SCHR"));
    memberCharacter = m && m->IsCharacter() ? BmGetCharacter(m->GetCharId()) : nullptr;
    // Starting from the present yaw leaves no difference to turn through.
    targetHeading = GetYaw() & 0xFFFF;
    const int32_t id = m && m->IsCharacter() ? m->GetCharId() : -1;
    special = SlgCharacterAuraEffect(id) != -1 ? 1 : 0;
    if (id == 109 || id == 110) {
        specialA = 1;
        // The gauge level is read once, at construction. Level 3 sets `specialB`, level 2 does
        // not, and it stays 0 when the side is neither 0 nor 1 or there is no battle info.
        const int32_t side = SlgGetMySide();
        const BmSlgGameInfo* slg = BmGetSlgGameInfo();
        specialB = slg && (side == 0 || side == 1) && slg->GetInfluenceGaugeLevel(side) >= 3;
    }
    ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipDraw);
}

SlgCharacter::~SlgCharacter() = default;

int32_t SlgCharacter::characterId() const {
    const BmUnitLink* link = GetLink();
    return link ? link->GetCharacterId() : -1;
}

int32_t SlgCharacter::GetJob() const {
    const BmUnitLink* link = GetLink();
    const BmCharacterEntry* c = link ? link->GetCharacterEntry() : nullptr;
    return c && c->record ? BmRd32(c->record, 40) : -1;
}

// Reads one signed byte where GetJob reads the whole word at the same offset, so a stored 0xFF
// comes back as -1, the same answer as no record.
int32_t SlgCharacter::GetClassNumber() const {
    const BmUnitLink* link = GetLink();
    const BmCharacterEntry* c = link ? link->GetCharacterEntry() : nullptr;
    return c && c->record ? static_cast<int8_t>(c->record[40]) : -1;
}

int32_t SlgCharacter::GetRecordFlag8() const {
    if (member) {
        const uint32_t own = member->GetRecordFlags();
        if ((member->IsCharacter() && (own & 0x10u)) || (member->IsVehicle() && (own & 0x8u)))
            return 0;
    }
    if (GetHiddenFlags() & kConcealed)
        return 0;
    const BmUnitLink* link = GetLink();
    const BmCharacterEntry* c = link ? link->GetCharacterEntry() : nullptr;
    return c && c->record ? (static_cast<uint32_t>(BmRd32(c->record, 12)) >> 3) & 1u : 0;
}

int32_t SlgCharacter::StartAura(int32_t effect) {
    SlgEffectManager* e = SlgEffectManager::GetInstance();
    return e ? e->CreateGeneralEffect(effect, 1, 1, 0, unitId) : -1;
}

void SlgCharacter::StopAura() {
    if (auraEffect == -1)
        return;
    if (SlgEffectManager* e = SlgEffectManager::GetInstance())
        e->StopEffect(auraEffect, 1, 0, 60.0f);
    // Back at -1, a second call does nothing, and Phase1Begin can start the aura again if hit
    // points return.
    auraEffect = -1;
}

void SlgCharacter::startAuraIfDue() {
    // Without a model `auraEffect` stays -1, so Phase1Begin tries again on a later frame. The same
    // happens when StartAura finds no effect manager.
    if (auraEffect != -1 || !HasModel())
        return;
    const int32_t effect = SlgCharacterAuraEffect(characterId());
    if (effect != -1)
        auraEffect = StartAura(effect);
}

void SlgCharacter::CheckLandformStatus() {
    if (!member)
        return;
    const int holds = member->HasStatus(kLandformState);
    // Only the step onto landform 11 makes a request: a previous code of 3 and a current code of
    // 11 queue one, and once the next reading has made both 11 nothing more is added.
    if (landform == kLandformCondition && previousLandform != kLandformCondition && !holds) {
        // The condition server takes the request (the collision server has no such entry).
        if (SlgConditionServer* s = SlgConditionServer::GetInstance()) {
            // The record is created only after the server is found, so nothing is allocated
            // without a server to hand it to.
            auto* r = new SlgAbnormalStateRecord(kLandformState);
            r->showEffect = IsActingUnit() ? 1 : 0;
            r->flags |= SlgConditionRecord::kApplyOnRemove;
            s->Add(r, unitId, -1);
        }
    } else if (landform != kLandformCondition && holds) {
        // Leaving is direct: the status is cleared on the member at once, with no request to the
        // condition server.
        member->SetStatus(kLandformState, false);
    }
}

void SlgCharacter::Phase1Begin() {
    if (GetFlags() & kKilled)
        return;
    if (IsActingUnit()) {
        const int32_t code = AISystem::GetLandformCodeAt(GetPositionRef());
        // A code of -1 changes neither field, so the last known landform stands. The two fields
        // move together, which is what lets CheckLandformStatus see a change.
        if (code != -1) {
            previousLandform = landform;
            landform = code;
        }
    }
    if (auraEffect != -1 && GetHp() <= 0)
        StopAura();
    else if (auraEffect == -1 && special && GetHp() > 0)
        startAuraIfDue();
    // Runs after the landform fields are updated, so a step onto or off landform 11 is acted on in
    // the same phase.
    CheckLandformStatus();
    SlgUnit::Phase1Begin();
    ++frameCount;
}

void SlgCharacter::Phase2Begin() {
    SlgUnit::Phase2Begin();
    if ((GetFlags() & kKilled) || !g_pSlgSystem || !g_pSlgSystem->GetDrawSwitch() ||
        !IsInCurrentBattleArea())
        return;
    charFlags |= kShown;
    // StartAppearBlink sets 40. The first frame sees 40, an even count, and hides the soldier; the
    // next sees 39 and shows it. The last count is 1, so the blink ends with the soldier shown.
    // The count stands still on frames that return early above.
    if (blinkFrames > 0) {
        const int32_t before = blinkFrames--;
        if (before & 1)
            charFlags |= kShown;
        else
            charFlags &= ~kShown;
    }
}

void SlgCharacter::TurnTo(int32_t heading) {
    const int32_t current = GetYaw() & 0xFFFF;
    const int32_t d = wrap(targetHeading - current);
    if (std::abs(d) < kSlgLargeTurn) {
        GetRotationRef()->y = heading & 0xFFFF;
        MarkMatrixDirty();
    } else {
        targetHeading = heading & 0xFFFF;
        charFlags |= kTurnPending;
    }
}

void SlgCharacter::stepTurn() {
    if (!(charFlags & kTurnPending))
        return;
    const int32_t current = GetYaw() & 0xFFFF;
    if (IsDown() || GetHp() == 0) {
        // A soldier that is down or has no hit points gives up the turn; taking the present yaw as
        // the target keeps the old heading from being resumed later.
        targetHeading = current;
        charFlags &= ~kTurnPending;
        return;
    }
    const int32_t d = wrap(targetHeading - current);
    // The yaw is set in one go below, so this test ends the turn on the following call. From 0 to
    // 16384, the first call sets kLargeTurn and the yaw; the second finds a difference of 0 and
    // clears kTurnPending.
    if (std::abs(d) < kSlgTurnDone) {
        charFlags &= ~kTurnPending;
        return;
    }
    if (std::abs(d) > kSlgLargeTurn)
        charFlags |= kLargeTurn;
    GetRotationRef()->y = targetHeading;
    MarkMatrixDirty();
}

void SlgCharacter::Phase2End() {
    if (!(GetFlags() & kKilled))
        stepTurn();
    SlgUnit::Phase2End();
}

// The hidden bit is the unit's culled flag (0x800 of `unitFlags`); bit 0x800 of the member's
// status word is the target mark an attack sets on the unit it aims at, which stays drawn.
void SlgCharacter::Draw() {
    if (!IsVisible() || (unitFlags & kCulled) || (unitFlags2 & kOtherArea) || !IsShown())
        return;
    SlgUnit::Draw();
}

const char* SlgCharacter::GetName(int32_t kind) const {
    const char* name = member && member->IsCharacter() ? member->Char().GetName(kind) : nullptr;
    return name ? name : "";
}

void SlgCharacter::Kill() {
    if (IsKilledUnit())
        return;
    StopAura();
    if (effectPairA[0] != 0 || effectPairA[1] != 0)
        if (SlgEffectManager* e = SlgEffectManager::GetInstance())
            e->StopEffect(effectPairA[0], 1, 0, 60.0f);
    SlgUnit::Kill();
}

void SlgCharacter::BindModelNodes(const SvModel* model) {
    // A null model or a missing node gives -1, the value tested for before a node's matrix is
    // asked for.
    headNode = model ? model->FindNodeIndex(kHeadNodeId) : -1;
    centreNode = model ? model->FindNodeIndex(kCentreNodeId) : -1;
}

namespace {

constexpr int32_t kBodyList = 2, kTargetList = 3, kMarkerList = 4;

}  // namespace

// Compares addresses and never reads through `point`, so it can be given a pointer to an item the
// list has already dropped.
SlgAttachmentItem* SlgCharacter::held(const SlgAttachmentList& list, SlgAttachmentItem* point) {
    for (SlgAttachmentItem* i = list.First(); point && i; i = i->next)
        if (i == point)
            return point;
    return nullptr;
}

float SlgCharacter::commonHeight(int32_t posture) const {
    // The record's body type (word 8) picks the triple; its extra height is not identified.
    const uint8_t* r = memberCharacter ? memberCharacter->record : nullptr;
    const BmCharacterCommon* common = BmGetCharacterCommonInfo();
    // Without a record or the common info the height is 0, which puts the overhead points at the
    // model root.
    return r && common ? common->GetFloat(BmRd32(r, 32), posture) : 0.0f;
}

void SlgCharacter::PlaceAttachmentPoints() {
    // The body point takes its place only when it is added; a later call that still finds it in
    // the list does not move it.
    if (!held(attachments[kBodyList], bodyPoint_) && centreNode >= 0)
        if (const SvMatrix* node = GetNodeMatrix(centreNode))
            if ((bodyPoint_ = attachments[kBodyList].Add(1))) {
                SvVector at;
                SvMtxGetTranslation(&at, node);
                // The record's own offset is not identified: the common offset alone.
                const BmCharacterCommon* common = BmGetCharacterCommonInfo();
                const float* offset = common ? common->vector : nullptr;
                bodyPoint_->point = {at.x + (offset ? offset[0] : 0.0f),
                                     at.y + (offset ? offset[1] : 0.0f),
                                     at.z + (offset ? offset[2] : 0.0f), 1.0f};
            }
    const SvVector overhead{0.0f, commonHeight(0), 0.0f, 1.0f};
    for (auto [list, point] :
         {std::pair{kTargetList, &targetPoint_}, {kMarkerList, &markerPoint_}}) {
        if (!held(attachments[list], *point))
            *point = attachments[list].Add(1);
        // Set again on each call, so calling this later puts the target point back to standing
        // height, whatever UpdateOverheadPoint had chosen.
        if (*point)
            (*point)->point = overhead;
    }
}

void SlgCharacter::UpdateOverheadPoint() {
    SlgAttachmentItem* point = held(attachments[kTargetList], targetPoint_);
    if (!point)
        return;
    // Posture 0 holds unless a 0x18 class flag is set; then the move state picks 2 and any other
    // state 1. The marker point is left alone and keeps its height.
    int32_t posture = 0;
    if (SlgUnitClassFlags(this) & 0x18u)
        posture = GetStateId() == kSlgUnitStateMove ? 2 : 1;
    point->point = {0.0f, commonHeight(posture), 0.0f, 1.0f};
}

void SlgCharacter::GetCenterPosition(SvVector* out) {
    const SvMatrix* node = centreNode >= 0 ? GetNodeMatrix(centreNode) : nullptr;
    if (node) {
        SvMatrix world;
        // The node's matrix is relative to the model; the unit's matrix takes it into the world.
        SvMtxMultiply(&world, node, GetMatrix());
        SvMtxGetTranslation(out, &world);
    } else {
        *out = *GetPositionRef();
    }
    // Added in the fallback too, so a soldier without a centre node gives its root position plus
    // 4.
    out->y += 4.0f;
}

void SlgCharacter::GetHeadPosition(SvVector* out) {
    const SvMatrix* node = headNode >= 0 ? GetNodeMatrix(headNode) : nullptr;
    if (node) {
        SvMatrix world;
        SvMtxMultiply(&world, node, GetMatrix());
        SvMtxGetTranslation(out, &world);
    } else {
        *out = *GetPositionRef();
    }
}

void SlgCharacter::GetWeaponHoldMatrices(int32_t slot, SvMatrix* hold, SvMatrix* lowHold,
                                         SvVector* muzzle, SvVector* lowMuzzle, SvVector* aim,
                                         SvVector* lowAim) {
    const BmWeaponEntry* w = GetWeapon(slot);
    const int32_t type = w && w->record ? BmRd32(w->record, 16) : -1;
    // The muzzle offset lies in the hand's space: 20 along y for type 9, 10 along z for the rest,
    // including the -1 of a missing weapon.
    const SvVector offset =
        type == 9 ? SvVector{0.0f, 20.0f, 0.0f, 1.0f} : SvVector{0.0f, 0.0f, 10.0f, 1.0f};
    SvMtxIdentity(hold);
    SvMtxIdentity(lowHold);
    // The hold poses of the weapon's hold motion, standing and low, at the hand node of the
    // behaviour's motions; a pose that cannot be had stays the identity.
    CBmBhvMotUnit* bhv = behaviour ? behaviour->GetBhvUnit() : nullptr;
    const SvModel* model = GetModel();
    const int hand = model ? model->FindNodeIndex(TSlgArms::kHandNodeId) : -1;
    if (bhv && w && hand >= 0) {
        const int32_t id = SlgArmHoldMotion(type);
        if (!bhv->SampleSetMotion(id, 0, hold, hand, 0.0f))
            SvMtxIdentity(hold);
        if (!bhv->SampleSetMotion(SlgPostureMotion(id, 1, 0, 0), 0, lowHold, hand, 0.0f))
            SvMtxIdentity(lowHold);
        // These types keep the hand's position but drop its rotation. With the hand at (2, 12, 5),
        // type 14 gives a muzzle at (2, 12, 15) and an aim of (0, 0, 1).
        const bool plain = (type >= 14 && type <= 18) || (type >= 21 && type <= 23) ||
                           (type >= 30 && type <= 32) || type == 35 || type == 38;
        for (SvMatrix* m : {hold, lowHold})
            if (plain) {
                SvVector at;
                SvMtxGetTranslation(&at, m);
                SvMtxIdentity(m);
                SvMtxSetTranslation(m, &at);
            }
    }
    SvMtxTransformPoint(muzzle, hold, &offset);
    SvMtxTransformPoint(lowMuzzle, lowHold, &offset);
    // The aim is transformed as a direction, so the hand's position does not enter it. The unit's
    // matrix is not applied to any of the results.
    const SvVector forward = {0.0f, 0.0f, 1.0f, 0.0f};
    SvMtxTransformVector(aim, hold, &forward);
    SvMtxTransformVector(lowAim, lowHold, &forward);
}
