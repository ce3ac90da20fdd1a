// ACTIVE_START, ACTIVE_END, MORIBUND, MEDICAL, REPAIR and RESCUE.
#include <cmath>

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmBattleResult.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgShotEventList.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgSingleModelVehicle.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The states here pass kStandMotion through posture() first, but request kGetUpMotion as it is.
constexpr int32_t kStandMotion = 0;
constexpr int32_t kGetUpMotion = 3;
constexpr int32_t kRepairStart = 130;
constexpr int32_t kRepairLoop = 131;
constexpr uint32_t kMemberStatus16 = 0x10000;
constexpr uint32_t kMemberStatus7 = 0x80;
constexpr int32_t kCommandPointEffect = 47;

// Timers below count in this step. Without settings it is 1.0, so a timer of 33 then lasts 33
// calls.
float frameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

int32_t posture(SlgUnit* u, int32_t m) {
    return SlgUnitGetPostureMotion(u, m);
}

// The weapon-type record of the member's selected weapon (null without one).
const uint8_t* selectedTypeRecord(const SlgUnit* u) {
    const BmWeaponEntry* w = u && u->member ? u->GetWeapon(0x80) : nullptr;
    // The value at offset 16 of the weapon record is the key into the weapon types; a missing
    // member, weapon, record or type gives null.
    const BmWeaponTypeEntry* t = w && w->record ? BmGetWeaponType(BmRd32(w->record, 16)) : nullptr;
    return t ? t->record : nullptr;
}

// Yields -1 without a weapon, the same value ACTIVE_END's weapon loop uses for an empty slot.
int32_t selectedWeaponType(const SlgUnit* u) {
    const BmWeaponEntry* w = u && u->member ? u->GetWeapon(0x80) : nullptr;
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

}  // namespace

// ---- ACTIVE_START ----

SlgUnitStateActiveStart::SlgUnitStateActiveStart(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitState(u, kSlgUnitStateActiveStart, message) {
    tag = YqMakeTag("USAS");
    if (behaviour)
        behaviour->flagWord &= ~0x1000000u;
    LogStart("ACTIVE_START");
}

SlgUnitStateActiveStart::~SlgUnitStateActiveStart() {
    LogEnd();
}

void SlgUnitStateActiveStart::Update() {
    if (!slgUnit)
        return;
    // The first Update only moves the phase on, so the blocked-space test happens on the second.
    // Phase 200 then falls outside the range test, and later Updates do nothing.
    if (phase == 0) {
        phase = 2;
        return;
    }
    if (phase < 2 || phase > 4)
        return;
    // A soldier whose standing space is taken goes to BLOWNAWAY with a zero direction. This branch
    // calls Complete and not End, because End would request STAY as well.
    if (slgUnit->IsCharacter() && slgUnit->IsBlownAwayBlocking() &&
        SlgIsStandingSpaceBlocked(slgUnit, nullptr, kSlgCollisionUnit, 1.0f)) {
        const SvVector none = {0.0f, 0.0f, 0.0f, 0.0f};
        SlgRequestBlownAway(slgUnit, -1, &none);
        Complete();
    } else {
        End();
    }
    phase = 200;
}

void SlgUnitStateActiveStart::End() {
    Complete();
    SlgRequestStay(slgUnit, 0);
}

// ---- ACTIVE_END ----

SlgUnitStateActiveEnd::SlgUnitStateActiveEnd(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitState(u, kSlgUnitStateActiveEnd, message) {
    tag = YqMakeTag("USES");
    // Vehicles keep the default timer and ownCountry, as their path through Update uses neither.
    if (slgUnit && slgUnit->IsCharacter()) {
        if (slgUnit->GetClassNumber() == 2)
            soundTimer = SlgUnitCharacterFlag(slgUnit) == 1 ? 33.0f : 80.0f;
        ownCountry = slgUnit->member && SlgGetMyCountryId() == slgUnit->member->GetCountryId();
    }
    LogStart("ACTIVE_END");
}

SlgUnitStateActiveEnd::~SlgUnitStateActiveEnd() {
    LogEnd();
    BmMember* m = slgUnit ? slgUnit->member : nullptr;
    if (!m)
        return;
    // Selects the lowest of the five slots whose weapon record has bit 4 set at offset 84; the
    // break keeps a later slot from replacing it. This runs when the state is destroyed, so it
    // also happens after an aborted turn end.
    for (int32_t slot = 0; slot < 5; ++slot) {
        const BmWeaponEntry* w = m->GetWeapon(slot);
        if (w && w->record && (BmRd16(w->record, 84) & 4)) {
            m->SelectWeapon(slot);
            break;
        }
    }
    if (!slgUnit->IsCharacter())
        return;
    // Type 9 is shown as model 0 and type 19 as model 2, each visible only while its count is
    // above zero. There is no break: if two slots hold the same type, the later one decides.
    for (int32_t slot = 0; slot < 5; ++slot) {
        const BmWeaponEntry* w = m->GetWeapon(slot);
        const int32_t type = w && w->record ? BmRd32(w->record, 16) : -1;
        if (type != 9 && type != 19)
            continue;
        const int32_t model = type == 9 ? 0 : 2;
        if (m->GetWeaponCount(slot) > 0)
            slgUnit->ShowWeaponModel(model, 0.0f);
        else
            slgUnit->HideWeaponModel(model);
    }
}

int SlgUnitStateActiveEnd::twoSounds() const {
    return slgUnit->GetClassNumber() == 2 && SlgUnitCharacterFlag(slgUnit) == 1;
}

// Called once per Update during phase 2. With a step of 1.0, a class 2 unit whose character flag
// is 1 counts 33 down in 33 calls and plays on the 34th; the timer then restarts at 11 and the
// second sound follows 12 calls later. Others play once.
void SlgUnitStateActiveEnd::endSound() {
    if (soundDone)
        return;
    if (soundTimer > 0.0f) {
        soundTimer -= frameStep();
        return;
    }
    SlgPlayUnitSound(slgUnit);
    ++soundCount;
    if (twoSounds() && soundCount < 2)
        soundTimer = 11.0f;
    else
        soundDone = 1;
}

void SlgUnitStateActiveEnd::Update() {
    if (!slgUnit || completed)
        return;
    const int character = slgUnit->IsCharacter();
    // A soldier of the player's own country normally goes 0, 1, 2, 3, 1000, 5, 4. The fallthroughs
    // let several phases pass in a single Update when their conditions already hold. Phase 4 has
    // no case, so the state rests there after End.
    switch (phase) {
        case 0:
            if (!character) {
                phase = 3;
                break;
            }
            // A soldier of another country only returns to its stand motion and waits for it in
            // phase 6; the end motion and its sounds are skipped.
            if (!ownCountry) {
                StartBehaviour(posture(slgUnit, kStandMotion));
                phase = IsBhvStartAccepted() ? 6 : 3;
                break;
            }
            {
                const int32_t cls = slgUnit->GetClassNumber();
                const int32_t m =
                    cls == 3 || (cls == 4 && SlgUnitCharacterFlag(slgUnit) == 1) ? 15 : 10;
                // Result 2 is not followed through the motion's status: phase 7 waits on a timer
                // instead. It reuses soundTimer, which is free because this path never reaches
                // endSound.
                if (StartBehaviour(posture(slgUnit, m)) == 2) {
                    soundTimer = 30.0f;
                    phase = 7;
                    break;
                }
                if (!IsBhvStartAccepted()) {
                    phase = 3;
                    break;
                }
            }
            phase = 1;
            [[fallthrough]];
        case 1:
            // IsBhvSettled in phase 2 also passes on status 0, so without this wait the end motion
            // could count as finished before the behaviour had taken it up.
            if (!IsBhvCurrent())
                break;
            phase = 2;
            [[fallthrough]];
        case 2:
            // Runs before the settled test, so the sound timer advances during the motion; once
            // the motion settles, phase 2 is left and endSound is not called again.
            endSound();
            if (!IsBhvSettled())
                break;
            // Must follow the settled test, because StartBehaviour replaces the motion that the
            // test asks about.
            StartBehaviour(posture(slgUnit, kStandMotion));
            phase = 3;
            [[fallthrough]];
        case 3:
            // While the AI is active, a unit that has not been discovered disappears from view
            // once its turn end has played.
            if (AISystem::IsActive() && !SlgScoutIsUnitDiscovered(slgUnit->unitId, -1))
                slgUnit->Hide();
            phase = character ? 1000 : 5;
            break;
        case 5:
            End();
            phase = 4;
            break;
        case 6:
            if (IsBhvEnded())
                phase = 3;
            break;
        case 7:
            // Counts one per Update rather than by the time step. The test comes before the
            // subtraction, so from 30 the phase changes on the 32nd Update.
            if (soundTimer < 0.0f)
                phase = 3;
            else
                soundTimer -= 1.0f;
            break;
        case 1000:
            // A soldier in a blocked space passes through 1001, 1002 and 1003, three more Updates,
            // and then ends without testing the space again.
            phase =
                SlgIsStandingSpaceBlocked(slgUnit, nullptr, kSlgCollisionSoldier, 1.0f) ? 1001 : 5;
            break;
        case 1001:
        case 1002:
            ++phase;
            break;
        case 1003:
            phase = 5;
            break;
        default:
            break;
    }
}

void SlgUnitStateActiveEnd::End() {
    Complete();
    SlgRequestStay(slgUnit, 0);
}

// ---- MORIBUND ----

SlgUnitStateMoribund::SlgUnitStateMoribund(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitState(u, kSlgUnitStateMoribund, message) {
    tag = YqMakeTag("USMD");
    // All of this happens on construction, so the unit is unarmed, forgotten by scouting and
    // counted as defeated before its first Update.
    if (slgUnit) {
        slgUnit->ClearStatusBits(kMemberStatus16);
        slgUnit->HideAllWeaponModels();
        SlgScoutForgetUnit(slgUnit->GetSide(), slgUnit->unitId);
        slgUnit->OnDefeated();
    }
    LogStart("MORIBUND");
}

SlgUnitStateMoribund::~SlgUnitStateMoribund() {
    LogEnd();
}

void SlgUnitStateMoribund::Update() {
    if (!slgUnit)
        return;
    // Soldiers go 0, 1, 2 and rest there; other units go 0, 3, 4 and stay in 4. No phase calls
    // End, so the state lasts until something outside Update ends or replaces it.
    switch (phase) {
        case 0:
            if (slgUnit->IsCharacter()) {
                // The motion is picked from the present posture now and requested on the next
                // Update.
                motion = posture(slgUnit, 2);
                phase = 1;
            } else {
                phase = 3;
            }
            // Tied to phase 0, so a leader shows the effect again after a Restart.
            if (slgUnit->member && slgUnit->member->IsLeader())
                if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
                    fx->CreateEffectOnUnit(kCommandPointEffect, slgUnit, 0, 1, 1, 0);
            break;
        case 1:
            StartBehaviour(motion);
            phase = 2;
            break;
        case 3:
            if (auto* v = dynamic_cast<SlgSingleModelVehicle*>(slgUnit))
                v->StartDestruction();
            phase = 4;
            break;
        case 4: {
            auto* v = dynamic_cast<SlgSingleModelVehicle*>(slgUnit);
            // Waits here for as long as the vehicle's destruction is running.
            if (v && v->destroying)
                break;
            // The flag is withheld only from a single-model vehicle that keeps its wreck; another
            // kind of non-soldier unit, for which the cast gives null, gets it too.
            if (!(v && v->keepsWreck))
                slgUnit->unitFlags |= SlgUnit::kRouteAdvanced;
            // Comes after the flag is set, so that this unit is among the flagged ones. The phase
            // does not change, so the call repeats on later Updates.
            if (SlgUnitSystem* sys = SlgUnitSystem::GetInstance())
                sys->SendFlaggedUnitStates();
            break;
        }
        default:
            break;
    }
}

void SlgUnitStateMoribund::Restart() {
    phase = 0;
    // Drops the completion bit, so IsCompleted reports 0 again while the phases run from the
    // start.
    status &= ~kStatusCompleted;
}

void SlgUnitStateMoribund::End() {
    Complete();
    SlgRequestStay(slgUnit, 0);
}

// ---- The support states ----

SlgUnitStateSupport::SlgUnitStateSupport(SlgUnit* u, int32_t id, KdMessageRecord* message,
                                         uint32_t tagWord)
    : SlgUnitState(u, id, message) {
    tag = tagWord;
}

SlgUnitStateSupport::~SlgUnitStateSupport() = default;

void SlgUnitStateSupport::Restart() {
    phase = 0;
    status &= ~kStatusCompleted;
}

void SlgUnitStateSupport::End() {
    Complete();
    SlgRequestStay(slgUnit, 0);
}

// Can ask about a motion other than the last one requested. Without a behaviour it answers 3,
// which the support states read as finished, so they move on instead of waiting for good.
int32_t SlgUnitStateSupport::motionStatus(int32_t m) const {
    return behaviour ? behaviour->GetRequestStatus(m) : 3;
}

void SlgUnitStateSupport::request(int32_t m) {
    StartBehaviour(m);
}

int32_t SlgUnitStateSupport::current() const {
    return behaviour ? behaviour->GetCurrentMotion() : -1;
}

// Answers 1 at most once per event list: the event is marked done on the first call that finds its
// frame reached. Callers can therefore send their packet on a 1 without keeping a flag of their
// own.
int SlgUnitStateSupport::eventReached() {
    if (!events || events->IsDone(0))
        return 0;
    const SlgShotEvent* e = events->Get(0);
    if (!e || e->ShotCount() < 1 || !behaviour || e->frame > behaviour->GetCurrentFrame())
        return 0;
    events->MarkDone(0);
    return 1;
}

void SlgSendTreatment(SlgUnit* unit, SlgUnit* target, int full, int sound) {
    if (!unit || !target || !unit->member || !target->member)
        return;
    const uint8_t* type = selectedTypeRecord(unit);
    // Needs both bit 0x2000 in the weapon type and a target at 0 HP; a wounded target gets an
    // ordinary HP change from the same weapon.
    const int revive = type && (BmRd32(type, 8) & 0x2000) && target->GetHp() == 0;
    int32_t amount = 0;
    if (full) {
        amount = target->GetMaxHp();
    } else {
        const int32_t a = type ? BmRd16(type, 12) : 0;
        const int32_t kind = type ? BmRd32(type, 16) : -1;
        // Only kinds 31 and 32 gain from potentials. With a base of 100 and rates summing to 0.5,
        // the amount is 100 + 50 = 150; the bonus is truncated to a whole number. Without a type
        // record the amount is 0.
        const float b = kind == 31 || kind == 32 ? BmSumPotentialRates(target->member, kind) : 0.0f;
        amount = a + static_cast<int32_t>(static_cast<float>(a) * b);
    }
    if (sound)
        SlgUnitPlaySe3D(301050, target->GetPositionRef());
    // The target's HP is not touched here; the change goes out as a packet.
    SlgNetCmdHpChange packet;
    packet.Init();
    packet.delta = amount;
    packet.memberId = target->member->GetMemberId();
    packet.flags = revive ? 1 : 0;
    // The player is the target's owner, not the owner of the unit giving the treatment.
    packet.player = static_cast<int8_t>(target->GetOwnerPlayerNo());
    NetworkSendPacket(&packet.header);
}

// ---- MEDICAL ----

SlgUnitStateMedical::SlgUnitStateMedical(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitStateSupport(u, kSlgUnitStateMedical, message, YqMakeTag("USMD")) {
    targetId = message ? message->ints[0] : -1;
    // The motion depends on the weapon selected when the state is built, so the treatment weapon
    // must be selected before that.
    motion = SlgGetAimMotion(slgUnit, selectedWeaponType(slgUnit), 0);
    LogStart("MEDICAL");
}

// Returns 1 once the second motion has been requested. If the aim motion is already current, the
// request is skipped and its status is tested in the same call; otherwise the test waits for the
// next Update.
int SlgUnitStateMedical::startUse() {
    if (step == 0) {
        step = 1;
        if (current() != motion) {
            request(motion);
            slgUnit->HideWeaponModel(0);
            return 0;
        }
    }
    if (motionStatus(motion) != 3)
        return 0;
    slgUnit->HideWeaponModel(4);
    // Stays -1 if no second motion is written to it.
    int32_t second = -1;
    SlgGetSecondMotion(&second, slgUnit, selectedWeaponType(slgUnit));
    motion = second;
    request(motion);
    // The list belongs to the motion just requested, so it is built after motion has changed;
    // eventReached reads its first event.
    events = std::make_unique<SlgShotEventList>(behaviour, motion);
    return 1;
}

int SlgUnitStateMedical::applyUse() {
    if (soundTimer > 0.0f) {
        soundTimer -= frameStep();
        if (soundTimer <= 0.0f) {
            soundTimer = 0.0f;
            SlgUnitPlaySe3D(301050, slgUnit->GetPositionRef());
        }
    }
    // Tested before the event, so the treatment is sent only if its frame is reached while the
    // motion has not yet finished.
    if (motionStatus(motion) == 3) {
        slgUnit->HideWeaponModel(4);
        slgUnit->ShowWeaponModel(0, 0.0f);
        return 1;
    }
    if (!eventReached())
        return 0;
    SlgUnit* target = SlgFindUnit(targetId);
    // The event is already marked done at this point, so a missing target or a unit that is not
    // acting means no treatment, with no second try. The motion still plays to its end.
    if (!target || !slgUnit->IsActingUnit())
        return 0;
    const uint8_t* type = selectedTypeRecord(slgUnit);
    // The revival is counted before the treatment is sent, while the target still reads 0 HP, and
    // only when this unit belongs to the local player.
    if (type && (BmRd32(type, 8) & 0x2000) && target->GetHp() == 0 &&
        slgUnit->GetOwnerPlayerNo() == SlgGetMyPlayerNo()) {
        const uint8_t* common =
            BmGetCharacterCommonInfo() ? BmGetCharacterCommonInfo()->record : nullptr;
        const BmUnitLink* link = slgUnit->GetLink();
        if (BmBattleResult* result = BmGetBattleResult())
            result->AddCount(link ? link->GetCharacterId() : -1, common ? BmRd8(common, 70) : 0);
    }
    // With status bit 0x80 the target gets its full maximum HP. The sound argument is 0 because
    // this method plays the same sound on its own timer, at the treating unit.
    SlgSendTreatment(slgUnit, target, slgUnit->HasStatusBits(kMemberStatus7), 0);
    return 0;
}

void SlgUnitStateMedical::Update() {
    if (!slgUnit)
        return;
    switch (phase) {
        case 0:
            // Units that are not soldiers go straight to End. With the AI active, the soldier is
            // first turned toward its target in phase 1.
            phase = !slgUnit->IsCharacter() ? 4 : AISystem::IsActive() ? 1 : 2;
            break;
        case 1:
            if (SlgUnit* t = SlgFindUnit(targetId)) {
                SvVector d;
                SlgGetAimDirection(&d, slgUnit, t, 0);
                SlgUnitFaceDirection(slgUnit, &d);
            }
            phase = 2;
            break;
        case 2:
            if (startUse())
                phase = 3;
            break;
        case 3:
            if (applyUse())
                phase = 4;
            break;
        case 4:
            End();
            phase = 5;
            break;
        default:
            break;
    }
}

// ---- REPAIR ----

SlgUnitStateRepair::SlgUnitStateRepair(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitStateSupport(u, kSlgUnitStateRepair, message, YqMakeTag("USRP")) {
    // The message names a map object first and a unit second; 0 and -1 are the values for none,
    // and phase 1 of Update tests for them.
    objectId = message ? message->ints[0] : 0;
    targetId = message ? message->ints[1] : -1;
    LogStart("REPAIR");
}

// Class 3 has its repair motions chosen by posture; other classes use the id unchanged.
int32_t SlgUnitStateRepair::repairMotion(int32_t m) {
    return slgUnit->GetClassNumber() == 3 ? posture(slgUnit, m) : m;
}

void SlgUnitStateRepair::repairSound() {
    // Plays at most twice. startRepair sets the timer to 40, so with a step of 1.0 the first sound
    // comes on the 41st call and the second 33 calls later.
    if (soundTimer <= 0.0f && soundCount <= 1) {
        soundTimer = 33.0f;
        SlgUnitPlaySe3D(301036, slgUnit->GetPositionRef());
        ++soundCount;
    }
    if (soundTimer > 0.0f)
        soundTimer -= frameStep();
}

int SlgUnitStateRepair::startRepair() {
    if (!slgUnit->IsCharacter())
        return 1;
    switch (step) {
        case 0:
            // A prone soldier gets up before repairing, unless the repair motion is already the
            // current one.
            if (slgUnit->IsProne() && current() != kRepairStart) {
                motion = kGetUpMotion;
                request(motion);
                step = 1;
            } else {
                step = 2;
            }
            return 0;
        case 1:
            // Only status 1 holds the step back, so a get-up motion that was never taken up does
            // not stall the repair.
            if (motionStatus(kGetUpMotion) == 1)
                return 0;
            step = 2;
            [[fallthrough]];
        case 2:
            motion = repairMotion(kRepairStart);
            request(motion);
            slgUnit->HideWeaponModel(0);
            step = 3;
            return 0;
        case 3:
            // The start motion must reach status 3 before the tool model appears and the loop
            // begins.
            if (motionStatus(motion) != 3)
                return 0;
            soundTimer = 40.0f;
            slgUnit->ShowWeaponModel(3, 0.0f);
            slgUnit->StartArmsAction();
            motion = repairMotion(kRepairLoop);
            request(motion);
            // Rebuilt for the loop motion, whose first event marks the moment the repair is sent.
            events = std::make_unique<SlgShotEventList>(behaviour, motion);
            return 1;
        default:
            return 0;
    }
}

int SlgUnitStateRepair::applyRepair() {
    if (!slgUnit->IsCharacter())
        return 1;
    repairSound();
    SlgUnit* target = targetId >= 0 ? SlgFindUnit(targetId) : nullptr;
    // Clears up once the motion has finished, whether or not the event was reached: the target
    // speaks, the tool model goes and model 0 returns.
    if (motionStatus(motion) == 3) {
        if (target)
            SlgUnitSpeak(SlgUnitVoiceId(target), 51, -1);
        slgUnit->StopArmsAction();
        slgUnit->HideWeaponModel(3);
        slgUnit->ShowWeaponModel(0, 0.0f);
        if (slgUnit->IsProne())
            request(kGetUpMotion);
        return 1;
    }
    if (!eventReached())
        return 0;
    // Here the sound flag is set, so the treatment sound plays at the target, and full is 0, so
    // the amount comes from the weapon type.
    if (target && slgUnit->IsActingUnit())
        SlgSendTreatment(slgUnit, target, 0, 1);
    // The tool disappears as soon as the event fires, but the state goes on: model 0 comes back
    // only when the motion reaches status 3.
    slgUnit->StopArmsAction();
    slgUnit->HideWeaponModel(3);
    return 0;
}

void SlgUnitStateRepair::Update() {
    if (!slgUnit)
        return;
    switch (phase) {
        case 0: {
            const int32_t cls = slgUnit->GetClassNumber();
            // Only soldiers of class 3 or 4 do the work; soldiers of other classes go straight to
            // End. Units that are not soldiers enter phase 2 without turning, and both repair
            // steps let them through at once.
            phase = !slgUnit->IsCharacter() ? 2 : cls == 3 || cls == 4 ? 1 : 4;
            break;
        }
        case 1: {
            const SvVector* to = nullptr;
            // A unit target takes precedence; the map object is looked up only when no unit is
            // found. With neither, the soldier keeps its direction.
            if (SlgUnit* t = targetId >= 0 ? SlgFindUnit(targetId) : nullptr) {
                to = t->GetPositionRef();
            } else if (SlgMapEntityServer* map = SlgMapEntityServer::GetInstance();
                       map && objectId != 0) {
                const SlgMapEntity* e = map->FindEntity(objectId);
                if (KdEntity* owner = e ? e->GetOwner() : nullptr)
                    to = owner->GetPositionRef();
            }
            if (to) {
                const SvVector* p = slgUnit->GetPositionRef();
                SvVector d = {to->x - p->x, to->y - p->y, to->z - p->z, 0.0f};
                // At less than 0.001 from the target there is no usable direction, so the turn is
                // skipped.
                if (sqrtf(d.x * d.x + d.y * d.y + d.z * d.z) >= 0.001f)
                    SlgUnitFaceDirection(slgUnit, &d);
            }
            phase = 2;
            break;
        }
        case 2:
            if (startRepair())
                phase = 3;
            break;
        case 3:
            if (applyRepair())
                phase = 4;
            break;
        case 4:
            End();
            phase = 5;
            break;
        default:
            break;
    }
}

// ---- RESCUE ----

SlgUnitStateRescue::SlgUnitStateRescue(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitStateSupport(u, kSlgUnitStateRescue, message, YqMakeTag("USRC")) {
    targetId = message ? message->ints[0] : -1;
    LogStart("RESCUE");
}

int SlgUnitStateRescue::startRescue() {
    if (!slgUnit->IsCharacter())
        return 1;
    if (step == 0) {
        request(kGetUpMotion);
        step = 1;
        return 0;
    }
    // Passes as soon as the get-up motion is no longer at status 1, so a refused request does not
    // block the rescue.
    return motionStatus(kGetUpMotion) != 1;
}

void SlgUnitStateRescue::speakLine(SlgUnit* target) {
    const int32_t r = SlgUnitVoiceId(slgUnit);
    const int32_t t = SlgUnitVoiceId(target);
    BmGameInfo* info = BmGetGameInfo();
    if (!info || !info->GetCharacterBond(r, t)) {
        SlgUnitSpeak(r, 71, -1);
        return;
    }
    const int32_t v = SlgGetRescueVoiceVariant(r, t);
    if (v < 1) {
        SlgUnitSpeak(r, 71, -1);
        YqPrintf("Failed to find such as combination.\n");
        return;
    }
    SlgUnitSpeak(r, 72, v);
}

void SlgUnitStateRescue::sendRescue(SlgUnit* target) {
    NetworkProcess* net = NetworkProcess::GetInstance();
    // Without a network process the unit's own owner is used, so the ownership test below passes.
    // With one, only the member that owns the rescuer sends, and only for a target at 0 HP.
    const int32_t mine = net ? net->GetMyMemberId() : slgUnit->GetOwnerMemberId();
    if (slgUnit->GetOwnerMemberId() != mine || !target || target->GetHp() != 0)
        return;
    SlgNetCmdUnitLost packet;
    packet.Init();
    packet.unitId = target->unitId;
    packet.reason = 1;
    packet.player = static_cast<uint8_t>(target->GetOwnerPlayerNo());
    NetworkSendPacket(&packet.header);
}

int SlgUnitStateRescue::applyRescue() {
    const int character = slgUnit->IsCharacter();
    switch (step) {
        case 0: {
            // Without the target there is nobody to speak to: the line is skipped.
            SlgUnit* target = SlgFindUnit(targetId);
            if (target)
                speakLine(target);
            sendRescue(target);
            waitTimer = 0.0f;
            step = 1;
            // A unit that is not a soldier is finished here, with no wait and no closing motion.
            return !character;
        }
        case 1:
            waitTimer += frameStep();
            if (!character)
                return 1;
            // With a step of 1.0 the timer passes 60 on the 61st call; this leaves time after the
            // spoken line before the soldier moves.
            if (waitTimer > 60.0f) {
                motion = posture(slgUnit, kStandMotion);
                request(motion);
                step = 2;
            }
            return 0;
        case 2:
            // Done once the stand motion is no longer at status 1.
            return motionStatus(motion) != 1;
        default:
            return 0;
    }
}

void SlgUnitStateRescue::Update() {
    if (!slgUnit)
        return;
    switch (phase) {
        case 0:
            if (slgUnit->IsCharacter()) {
                motion = posture(slgUnit, kStandMotion);
                // The request is repeated on each Update until the stand motion is the current
                // one; the phase then still waits while its status is 1.
                if (current() != motion) {
                    request(motion);
                    break;
                }
                if (motionStatus(motion) == 1)
                    break;
            }
            phase = 1;
            break;
        case 1:
            if (startRescue()) {
                // startRescue and applyRescue share step. Without this reset applyRescue would
                // begin at step 1 and skip both the spoken line and the rescue packet.
                step = 0;
                phase = 2;
            }
            break;
        case 2:
            if (applyRescue()) {
                step = 0;
                phase = 3;
            }
            break;
        case 3:
            // Phase 4 has no case, so End runs once even if Update is still called afterwards.
            End();
            phase = 4;
            break;
        default:
            break;
    }
}
