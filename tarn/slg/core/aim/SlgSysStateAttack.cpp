/*
 * Runs one attack of the acting unit from aiming to the return of control, as a table of small
 * stepped actions. The sequencer keeps the road in its step number, calls one action at a time and
 * goes on at its next step when that action ends. The actions talk to each other through the flag
 * word, the attacker and target ids and the aim controller, and a counter-attack reuses the same
 * firing road with the two ids swapped. Waits are written as steps that simply return or break
 * until a fade, an event, a unit state or an attack object is done. Potentials, radio voice,
 * target lock, system lock and damage callback are taken during the attack and handed back on the
 * cancel or closing road, or at the latest when the state is killed.
 */
#include "tarn/slg/core/aim/SlgSysStateAttack.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgBallisticAttack.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgCoopAttackCandidates.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/battle/SlgFlameAttack.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/battle/SlgRadiationAttack.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/slg/core/aim/SlgAimControl.h"
#include "tarn/slg/core/aim/SlgAimGeometry.h"
#include "tarn/slg/core/aim/SlgAimTargeting.h"
#include "tarn/slg/core/aim/SlgStatePackets.h"
#include "tarn/slg/core/aim/SlgSysStateInterceptCamera.h"
#include "tarn/slg/core/aim/SlgSysStateSide.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/map/SlgInterceptManager.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

// Unit state ids. The aiming id is also the state that the aim messages 1800 to 1802 are addressed
// to, and the repair id is used for laying a mine as well as for repairs.
constexpr int32_t kAimingState = 10019;
constexpr int32_t kStayState = 10002;
constexpr int32_t kRepairState = 10013;
constexpr int32_t kMedicalState = 10008;
constexpr int32_t kAimMsgCancel = 1801;
constexpr int32_t kAimMsgChangeEquip = 1802;
constexpr int32_t kAimMsgChangeAimRot = 1800;
// The interface's aiming frame message (1 on, 0 off).
constexpr int32_t kAimingFrame = 61;

// The scope view opens and closes behind a 10-frame fade to black on fade layer 2.
void fadeTo(uint32_t colour) {
    if (BmSimpleFade* fade = BmSimpleFade::GetInstance())
        fade->Start(colour, 2, 10.0f);
}
bool fadeDone() {
    // Without a fade object the fade counts as done; otherwise the scope steps that wait on it
    // would never move on.
    BmSimpleFade* fade = BmSimpleFade::GetInstance();
    return !fade || fade->IsDone();
}
// Full alpha with no colour. Fading to 0 afterwards opens the picture again, so each fade to black
// needs its counterpart.
constexpr uint32_t kBlack = 0xFF000000u;

// The scope view opens and closes with the map scene's sniper mode (messages 10019, 10020).
void openScope(SlgAimControl* aim) {
    if (SlgMapScene* scene = SlgMapScene::GetInstance())
        scene->ExecAtSniperTmodeBegin();
    if (aim)
        aim->OpenScopeView();
}
void closeScope(SlgAimControl* aim) {
    if (SlgMapScene* scene = SlgMapScene::GetInstance())
        scene->ExecAtSniperTmodeEnd();
    if (aim)
        aim->CloseScopeView();
}
// The fade is over and the map scene has no work pending.
bool scopeSettled() {
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    return fadeDone() && (!scene || !scene->IsBusy());
}

constexpr uint32_t kPadBack = 0x10;
constexpr uint32_t kPadDecide = 0x20;
constexpr uint32_t kPadSquare = 0x80;
constexpr uint32_t kPadTriangle = 0x100;
constexpr uint32_t kPadL = 0x400;
constexpr uint32_t kPadR = 0x800;

// Member status bits this state clears on every unit before a shot.
constexpr uint32_t kShotClearMask = 0xFFE76DFFu;

// The values are the ids that ChangeAction and CallAction look up in the table below, so a new
// action needs both an entry here and a row there.
enum Action : int32_t {
    kSequencer = 0,
    kOpening,
    kManualAim,
    kAutoAim,
    kPrepare,
    kFire,
    kAfterShots,
    kCounter,
    kCancel,
    kSupport,
    kMine,
    kClosing,
};

// Pairs each action id with its handler; the row with id -1 closes the table and must stay last.
const KdActionRow kActions[] = {
    {nullptr, kSequencer, KD_ACTION_HANDLER(SlgSysStateAttack, Sequencer)},
    {nullptr, kOpening, KD_ACTION_HANDLER(SlgSysStateAttack, Opening)},
    {nullptr, kManualAim, KD_ACTION_HANDLER(SlgSysStateAttack, ManualAim)},
    {nullptr, kAutoAim, KD_ACTION_HANDLER(SlgSysStateAttack, AutoAim)},
    {nullptr, kPrepare, KD_ACTION_HANDLER(SlgSysStateAttack, Prepare)},
    {nullptr, kFire, KD_ACTION_HANDLER(SlgSysStateAttack, Fire)},
    {nullptr, kAfterShots, KD_ACTION_HANDLER(SlgSysStateAttack, AfterShots)},
    {nullptr, kCounter, KD_ACTION_HANDLER(SlgSysStateAttack, CounterDecision)},
    {nullptr, kCancel, KD_ACTION_HANDLER(SlgSysStateAttack, Cancel)},
    {nullptr, kSupport, KD_ACTION_HANDLER(SlgSysStateAttack, Support)},
    {nullptr, kMine, KD_ACTION_HANDLER(SlgSysStateAttack, LayMine)},
    {nullptr, kClosing, KD_ACTION_HANDLER(SlgSysStateAttack, Closing)},
    {nullptr, -1, nullptr},
};

// Scale for stick input per frame. It falls back to 1.0 without settings, so aiming still turns at
// its plain rate.
float frameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// The unit may still act: in the battle, not down and with hit points left.
int canAct(const SlgUnit* u) {
    // Accepts null, so callers can pass the result of a unit lookup directly. A unit that carries
    // only the down status bit still passes; isDown covers that case.
    return u && !u->IsOutOfBattle() && !u->IsDown() && u->GetHp() > 0;
}

// Wider than the test in canAct, because the status bit alone is enough here. There is no null
// check: callers test the pointer first.
int isDown(const SlgUnit* u) {
    return u->IsDown() || u->HasStatusBits(kSlgStatusDown);
}

// Gives 0 without a potential manager, which callers read as nothing triggered.
int trigger(int32_t timing) {
    SlgPotentialManager* p = SlgPotentialManager::GetInstance();
    return p ? p->Trigger(timing, 0) : 0;
}

void changeUnitState(SlgUnit* u, int32_t state, int32_t p0, int32_t p1) {
    if (!u)
        return;
    SlgUnitChangeStateMessage m(u, state);
    m.SetInt(0, p0);
    m.SetInt(1, p1);
    m.Send();
}

// Angle round the vertical axis in units of 65536 per full turn, since 10430.378 is 65536 divided
// by two pi. A point straight along +x gives about 16384, one along -x about -16384; callers that
// need an unsigned 16-bit angle mask it, which turns the latter into about 49152.
int32_t yawToward(const SlgUnit* from, const SvVector* point) {
    const SvVector* p = const_cast<SlgUnit*>(from)->GetPositionRef();
    return static_cast<int32_t>(std::atan2(point->x - p->x, point->z - p->z) * 10430.378f);
}

// A negative slot is ignored. That lets callers hand back a saved slot of -1, stored when the unit
// had no member, without a check of their own.
void selectSlot(SlgUnit* u, int32_t slot) {
    if (u && u->member && slot >= 0)
        u->member->SelectWeapon(slot);
}

// The mask removes the bits 0x200, 0x1000, 0x8000, 0x80000 and 0x100000 and leaves the rest of the
// status word as it was. Every unit with a member is covered, not just those in this attack.
void clearShotBits() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!units)
        return;
    for (int32_t i = 0; i < units->GetCount(); ++i)
        if (SlgUnit* u = units->GetUnit(i); u && u->member)
            u->member->GetSave()->status &= kShotClearMask;
}

// These two are never reset, so each message appears once per program run and not once per attack.
bool g_noMineManagerLogged = false;
bool g_noAttackKindLogged = false;

// -1 stands for no character; bonded treats any negative id as having no bond.
int32_t characterOf(SlgUnit* u) {
    return u && u->GetLink() ? u->GetLink()->GetCharacterId() : -1;
}

bool bonded(int32_t a, int32_t b) {
    BmGameInfo* gi = BmGetGameInfo();
    return gi && a >= 0 && b >= 0 && gi->GetCharacterBond(a, b) != 0;
}

// `speaker` calls `other` by name; without a call line of the pair, the plain attack line.
void callByName(int32_t speaker, int32_t other) {
    const int32_t variant = SlgGetCallVariant(speaker, other);
    if (variant > 0) {
        SlgPlayCharacterVoice(speaker, 23, variant);
        return;
    }
    YqPrintf("Failed to find such as CharacterId.\n");
    SlgPlayCharacterVoice(speaker, 22, -1);
}

// The interception of the acting unit: the attack stops it (its entries cleared) and starts it
// again for the acting unit's side once the attack is over.
void interceptClear() {
    if (SlgInterceptManager* m = SlgInterceptManager::GetInstance())
        m->End(0);
}

void interceptRebuild() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (SlgInterceptManager* m = SlgInterceptManager::GetInstance();
        m && units && units->GetActingUnit())
        m->Rebuild();
}

void stopCooperation() {
    if (SlgCoopAttackCandidates* list = SlgCoopAttackCandidates::GetInstance())
        list->StopCue();
}

// The user pointer is the state that registered the callback, so the callback must be taken out
// before that object goes away.
void onDamage(int32_t unitId, int32_t, void* user) {
    static_cast<SlgSysStateAttack*>(user)->OnUnitDamaged(unitId);
}

// The target lock is the aim target search (tag "SPLK"). A decided or changed aim searches
// once more from the final aim; the shot waits for that result, which then holds (the
// search's stopped bit) until the attack gives the lock back.
void lockSearchAgain() {
    if (SlgAimTargetSearch* lock = SlgAimTargetSearch::GetInstance())
        lock->Restart();
}

// Frames the shot waits at most for a result: rays that are refused or never answered must
// not hold the attack.
constexpr int32_t kLockWaitFrames = 30;

// Ready with its result, or with nothing in flight: missing, stopped, idle, or still in its
// preparation a frame after the restart (no operated unit, weapon or camera to search with).
bool lockReady(int32_t waited) {
    SlgAimTargetSearch* lock = SlgAimTargetSearch::GetInstance();
    if (!lock ||
        (lock->searchFlags & (SlgAimTargetSearch::kResultReady | SlgAimTargetSearch::kStopped)) ||
        lock->state == 0 || lock->state == 10)
        return true;
    // The caller counts from 0, so the values 0 to 29 keep waiting and 30 logs the warning and
    // lets the attack go on with whatever the lock holds.
    if (waited < kLockWaitFrames)
        return false;
    YqPrintWarning("[SLG][SysState] ATTACK: target lock gave no result in %d frames", waited);
    return true;
}

// Sets the bit directly and leaves the found target in place, so it can still be read one step
// later.
void lockHold() {
    if (SlgAimTargetSearch* lock = SlgAimTargetSearch::GetInstance())
        lock->searchFlags |= SlgAimTargetSearch::kStopped;
}

// Takes the pending ray back and clears the busy (requested) bit; the result stays.
void lockTakeBack() {
    if (SlgAimTargetSearch* lock = SlgAimTargetSearch::GetInstance())
        lock->Stop();
}

// Unpauses and resets the lock for the aims after this attack.
void lockRelease() {
    if (SlgAimTargetSearch* lock = SlgAimTargetSearch::GetInstance())
        lock->Restart();
}

// The attack's end event (13) for the acting unit.
void postEndEvent(int32_t actingUnitId) {
    if (SlgEventQueue* events = SlgEventQueue::GetInstance())
        events->Post(13, actingUnitId, -1);
}

// Whether the scripted-event queue runs an event (never without the queue).
bool eventsBusy() {
    const SlgEventQueue* events = SlgEventQueue::GetInstance();
    return events && events->IsBusy();
}

}  // namespace

SlgSysStateAttack::SlgSysStateAttack(Task* parent, KdMessageRecord* request)
    : SlgSysState(parent, kSlgStateAttack) {
    SetTag(YqMakeTag("SSAT"));
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    // Both ids start equal. A counter-attack swaps the attacker id with the target id, while the
    // acting unit's id stays for the events 12 and 13.
    actingUnitId_ = attackerId_ = acting ? acting->GetUnitId() : -1;
    if (request) {
        // The order of the request's values is a contract with its sender: target unit, target
        // object, mode, hint, partner, then the target point in the three floats. Mode 0 is aimed
        // by hand, any other mode by the automatic aim.
        targetUnitId_ = request->ints[0];
        targetObjectId_ = request->ints[1];
        mode_ = request->ints[2];
        hintType_ = request->ints[3];
        partnerId_ = request->ints[4];
        targetPoint_ = {request->floats[0], request->floats[1], request->floats[2], 1.0f};
    }
    if (SlgPotentialManager* p = SlgPotentialManager::GetInstance())
        p->SetEnabled(0);
    // A target given in the request counts as already decided: manual aiming then creates no aim
    // controller and does not overwrite the target from the lock.
    if (targetUnitId_ >= 0 || targetObjectId_ >= 0)
        flags_ |= kRequested | kDecided;
    // Stick and buttons stay dead until manual aiming reaches the point where the controller can
    // confirm.
    flags_ |= kInputLocked;
    SetActionTable(kActions);
    if (g_pSlgRadioVoice)
        g_pSlgRadioVoice->SetEnabled(0);
    ChangeAction(kSequencer);
    if (SlgDamageManager* damage = SlgDamageManager::GetInstance()) {
        // The callback carries this object's address. The flag records that it was really set, so
        // it is taken out once and only by an object that set it.
        damage->SetDamageCallback(&onDamage, this);
        damageWatched_ = true;
    }
    ClearFlags(kSkipPhase1);
    LogStart("ATTACK");
    aim_ = nullptr;
}

// Kill normally did both already. Repeating them does nothing then, but covers an object destroyed
// without Kill.
SlgSysStateAttack::~SlgSysStateAttack() {
    unwatchDamage();
    killAim();
}

// Clearing names no owner and would drop a callback that someone else has set since. The flag
// therefore limits this object to one clearing, even though both Kill and the destructor come
// here.
void SlgSysStateAttack::unwatchDamage() {
    if (!damageWatched_)
        return;
    damageWatched_ = false;
    if (SlgDamageManager* damage = SlgDamageManager::GetInstance())
        damage->ClearDamageCallback();
}

// Messages are handled before the actions run, so a change they make is seen by the actions in the
// same pass.
void SlgSysStateAttack::Phase1Begin() {
    ProcessMessages();
    Update();
}

// Looks the unit up by id each time instead of keeping a pointer, so a unit that has gone shows up
// as null, and the swap for a counter-attack needs only the ids.
SlgUnit* SlgSysStateAttack::GetAttacker() const {
    return attackerId_ >= 0 ? SlgFindUnit(attackerId_) : nullptr;
}

// Type of the attacker's selected weapon, or -1 without attacker, member, weapon or record. The
// sequencer waits on -1 and sorts the support and mine types out by this number.
int32_t SlgSysStateAttack::weaponType() const {
    const SlgUnit* a = GetAttacker();
    const BmWeaponEntry* w = a && a->member ? a->GetWeapon(0x80) : nullptr;
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

// Leaves the reason in the flags: no unit, or a unit that cannot act. The flags are not cleared
// again here, so a single failed check is remembered for the later steps.
int SlgSysStateAttack::checkAttacker() {
    SlgUnit* a = GetAttacker();
    if (!a) {
        flags_ |= kMissing;
        return 0;
    }
    if (!canAct(a)) {
        flags_ |= kUnable;
        return 0;
    }
    return 1;
}

// The controller is a task and is ended through Kill, not deleted. The pointer is dropped at once,
// because many steps use a non-null pointer as the sign that an aim exists.
void SlgSysStateAttack::killAim() {
    if (!aim_)
        return;
    aim_->Kill();
    aim_ = nullptr;
}

// The message is bound to the aiming state, and an attacker that no longer exists is passed over
// silently.
void SlgSysStateAttack::postToAttacker(int32_t code, int32_t p0, int32_t p1, int32_t p2) {
    SlgUnit* a = GetAttacker();
    if (!a)
        return;
    SlgUnitPostMessage m(a, kAimingState, code);
    m.SetParam0(p0);
    m.SetParam1(p1);
    m.SetParam2(p2);
    m.Send();
}

// Only characters that can act are turned. The unit is put into the stay state first, unless it is
// there already, and then receives the angle.
void SlgSysStateAttack::turnToward(SlgUnit* u, const SvVector* point) {
    if (!canAct(u) || !u->IsCharacter())
        return;
    if (u->GetStateId() != kStayState)
        changeUnitState(u, kStayState, 0, 0);
    SlgUnitPostStateMessage turn(u);
    // The mask wraps a negative angle into 0 to 65535; for example -16384 becomes 49152.
    turn.SetParam2(yawToward(u, point) & 0xffff);
    turn.Send();
}

// Shared last step of the cancel and the closing road. After it the state is marked finished, so
// whatever has to happen while the attack still owns the battle must come before this call.
void SlgSysStateAttack::restore() {
    // The lock the shot took is released by the counter decision, which the action-button
    // road and the cancel road never reach: the restore would wait behind it for ever.
    if (g_pSlgSystem)
        g_pSlgSystem->SetLock(0);
    lockRelease();
    // The lock has just been given back; with the flag left set, Kill would restart the search a
    // second time.
    lockHeld_ = false;
    SlgSysRestoreState r;
    r.Send();
    MarkFinished();
}

// Only hits on the current attacker matter, which during a counter-attack is the former target.
// The method just sets flags; the actions and the sequencer react on their own next run, so
// nothing is torn down inside the damage manager's call.
void SlgSysStateAttack::OnUnitDamaged(int32_t unitId) {
    SlgUnit* a = GetAttacker();
    if (!a || unitId != attackerId_)
        return;
    if (!canAct(a))
        flags_ |= kUnable;
    else if (a->HasStatusBits(kSlgStatusDown))
        flags_ |= kDown;
}

// ---- Sequencer ----

void SlgSysStateAttack::Sequencer() {
    int32_t& step = Step();
    // Aborts take the cancel road once; the roads past it are left to finish.
    if ((flags_ & kAbortMask) && step < 700)
        step = 700;
    sequencerStep_ = step;
    // The step moves on before the action is called, so the sequencer resumes behind it: step 10
    // calls manual aiming and the next sequencer run starts at 11.
    auto call = [&](int32_t action) {
        ++step;
        CallAction(action);
    };
    switch (step) {
        case 0:
            call(kOpening);
            break;
        case 1:
            // A manual attack goes 10, 11, 20; an automatic one goes 15, 20 and skips the sorting
            // by weapon type at step 11.
            step = mode_ != 0 ? 15 : 10;
            break;
        case 10:
            call(kManualAim);
            break;
        case 11: {
            // Tested before the weapon type, so an aim that ended with one of these flags goes to
            // the cancel road even if the unit holds a support weapon.
            if (flags_ & 0x17) {
                step = 700;
                break;
            }
            const int32_t type = weaponType();
            // Without a readable weapon the step stays at 11 and asks again on the next run.
            if (type < 0)
                break;
            // Types 30 to 32 go to support, 33 lays a mine, everything else shoots. Type 31 for
            // example runs 800, 801, 900, 901, 1000 and never enters the firing steps, so no
            // counter decision follows it.
            step = type >= 30 && type <= 32 ? 800 : type == 33 ? 810 : 20;
            break;
        }
        case 15:
            step = 20;
            CallAction(kAutoAim);
            break;
        case 20:
            call(kPrepare);
            break;
        case 21:
            step = 40;
            break;
        case 40:
            call(kFire);
            break;
        case 41:
            step = 50;
            break;
        case 50:
            call(kAfterShots);
            break;
        case 51:
            // Automatic attacks close right after the shots: they get neither a second attack nor
            // a counter-attack.
            step = mode_ != 0 ? 900 : 60;
            break;
        case 60:
            call(kCounter);
            break;
        case 61:
            // A repeated attack aims anew from step 10. A counter-attack enters at 20, because its
            // target is already known. When the counter has been fired, this step is reached again
            // with both values at 0 and leads to closing.
            step = reattack_ ? 10 : counter_ ? 20 : 900;
            break;
        case 700:
            // Step 701 has no case on purpose of the flow: the cancel action has already marked
            // the state finished, and the sequencer just idles until it is removed.
            call(kCancel);
            break;
        case 800:
            call(kSupport);
            break;
        case 801:
            step = 900;
            break;
        case 810:
            call(kMine);
            break;
        case 811:
            step = 900;
            break;
        case 900:
            step = 901;
            break;
        case 901:
            step = 1000;
            break;
        case 1000:
            call(kClosing);
            break;
        case 1001:
            EndAction();
            break;
        default:
            break;
    }
    sequencerStep_ = step;
}

void SlgSysStateAttack::Opening() {
    EndAction();
}

// ---- Aiming ----

void SlgSysStateAttack::ManualAim() {
    // Steps 0 to 2 bring up the aim, 3 and 4 open the scope, 5 and 6 run the scripted event, 7 is
    // the aiming itself, 8 and 9 close the scope for a weapon change, 10 and 11 take over the
    // target. A weapon change leads back to step 2, so 2 to 9 can run several times.
    int32_t& step = Step();
    checkAttacker();
    SlgUnit* a = GetAttacker();
    switch (step) {
        case 0:
            if (!(flags_ & kDecided))
                if (SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance())
                    m->SetAimDisplay(1);
            interceptClear();
            if (a && a->IsActingUnit())
                trigger(17);
            step = 1;
            break;
        case 1:
            if (!canAct(a)) {
                flags_ |= kUnable;
                step = 10;
                break;
            }
            // The unit has to finish what it is doing before it is sent into the aiming state.
            if (a->behaviour && a->behaviour->IsBusy())
                break;
            // The controller survives a first attack when the attack is repeated, so it is
            // restarted here instead of being created twice.
            if (!(flags_ & kDecided)) {
                if (aim_) {
                    aim_->Restart();
                } else {
                    aim_ = new SlgAimControl(this, attackerId_);
                    aim_->Start(-1);
                }
                changeUnitState(a, kAimingState, 0, 0);
            }
            step = 2;
            break;
        case 2:
            // Drops a weapon change still pending from before and spends one run on it; step 7
            // would otherwise take it for a new request.
            if (flags_ & kWeaponChange) {
                flags_ &= ~kWeaponChange;
                break;
            }
            if (!(flags_ & kDecided)) {
                if (flags_ & kAbortMask) {
                    step = 10;
                    break;
                }
                // The controller must be ready to confirm before the input is unlocked, otherwise
                // a button press could reach it while it is still being set up.
                if (aim_ && !aim_->CanConfirm())
                    break;
                // For a repeated attack the attacked bit is taken off while aiming; step 11 sets
                // it again.
                if (reattack_ && a && a->member)
                    a->ClearStatusBits(kSlgStatusAttacked);
                flags_ &= ~kInputLocked;
                if (aim_) {
                    aim_->ShowWeaponHud();
                    aim_->evaluateTarget = 1;
                }
                SlgAimDisplayMessage(kAimingFrame, 1);
                // Only this attack kind has a scope view. The others go straight to step 5.
                if (aim_ && aim_->attackKind == 1) {
                    fadeTo(kBlack);
                    step = 3;
                    break;
                }
            }
            step = 5;
            break;
        case 3:
            if (!fadeDone())
                break;
            openScope(aim_);
            fadeTo(0);
            step = 4;
            break;
        case 4:
            if (scopeSettled())
                step = 5;
            break;
        case 5:
            // The aiming's scripted event (12) runs before the shot is taken.
            if (SlgEventQueue* events = SlgEventQueue::GetInstance())
                events->Post(12, actingUnitId_, -1);
            // The queue is asked on the next run and not right after posting.
            step = 6;
            break;
        case 6:
            if (eventsBusy())
                break;
            step = 7;
            [[fallthrough]];
        case 7:
            if (a && canAct(a)) {
                // While a person plays, the unit must really be in the aiming state. If it has
                // left it, the attack counts as given up. With the computer playing the state is
                // not asked for.
                if (AISystem::IsActive() || a->GetStateId() == kAimingState) {
                    if (flags_ & kWeaponChange) {
                        flags_ |= kInputLocked;
                        postToAttacker(kAimMsgChangeEquip, 0, 0, 0);
                        flags_ &= ~kWeaponChange;
                        // The result found with the former weapon no longer applies, so the search
                        // starts again for the new one.
                        lockSearchAgain();
                        SlgAimDisplayMessage(kAimingFrame, 0);
                        if (aim_ && aim_->attackKind == 1) {
                            // The scope closes behind the fade before the new weapon aims.
                            fadeTo(kBlack);
                            step = 8;
                            break;
                        }
                        if (aim_) {
                            aim_->Restart();
                            aim_->ResetHud();
                            aim_->evaluateTarget = 0;
                        }
                        step = 2;
                        break;
                    }
                    // The step repeats without doing anything until the input or the damage
                    // callback sets one of these flags.
                    if (flags_ & 0x1B) {
                        if (!(flags_ & kAbortMask))
                            trigger(8);
                        if (aim_)
                            aim_->inputEnabled = 0;
                        // The search runs once more from the final aim, after the controller's
                        // input has been switched off, so the target read later belongs to the aim
                        // that was confirmed. The wait count starts over with it.
                        lockSearchAgain();
                        lockWait_ = 0;
                        step = 10;
                    }
                } else {
                    flags_ |= kGaveUp;
                    step = 10;
                }
            } else {
                // Both flags can be set together here, since a unit may be down and also unable to
                // act.
                if (a && isDown(a))
                    flags_ |= kDown;
                if (a && !canAct(a))
                    flags_ |= kUnable;
                if (aim_)
                    aim_->inputEnabled = 0;
                step = 10;
            }
            break;
        case 8:
            if (!fadeDone())
                break;
            closeScope(aim_);
            fadeTo(0);
            step = 9;
            break;
        case 9:
            if (!scopeSettled())
                break;
            if (aim_) {
                aim_->Restart();
                aim_->ResetHud();
                aim_->evaluateTarget = 0;
            }
            step = 2;
            break;
        case 10:
            // The count goes up with each run, which gives the lock a limited time to answer. Only
            // then is the result frozen, so step 11 reads a finished search.
            if (!lockReady(lockWait_++))
                break;
            lockHold();
            lockHeld_ = true;
            if (aim_)
                aim_->HideAimHud();
            step = 11;
            break;
        case 11:
            // The interception is cleared again, because step 0 did so before the aiming and
            // entries may have come in since.
            if (!(flags_ & kAbortMask))
                interceptClear();
            if (!(flags_ & kAbortMask) && a && a->member) {
                // A target from the request stands; only an aim made by hand takes its target from
                // the lock. The ray is taken back after that, once the result has been read.
                if (!(flags_ & kRequested))
                    readLockTarget();
                if (targetUnitId_ != -1)
                    SlgSendTargetMark(1, targetUnitId_);
                lockTakeBack();
            }
            if (reattack_) {
                if (a)
                    a->SetStatusBits(kSlgStatusAttacked);
                // Must return to 0 here. The sequencer tests it at step 61 and would otherwise go
                // back to aiming after every shot.
                reattack_ = 0;
            }
            EndAction();
            break;
        default:
            break;
    }
}

// The lock's answer comes first: kind 1 is a unit, kind 2 a map object, and each one clears the
// other id so that only one target is set. If the lock has neither, the unit locked by the aim
// controller is taken, and without that the ids stay as they are.
void SlgSysStateAttack::readLockTarget() {
    const SlgAimTargetSearch* lock = SlgAimTargetSearch::GetInstance();
    if (lock && lock->kind == 1 && lock->targetUnit >= 0) {
        targetUnitId_ = lock->targetUnit;
        targetObjectId_ = -1;
    } else if (lock && lock->kind == 2) {
        targetUnitId_ = -1;
        targetObjectId_ = lock->mapObject;
    } else if (aim_ && aim_->lockedTarget >= 0) {
        targetUnitId_ = aim_->lockedTarget;
    }
}

namespace {
SlgSubStickReader g_subStick = nullptr;
}  // namespace

// The reader replaces the pad's stick 1 for every attack state, as it is shared and not tied to
// one object. Null brings the pad back.
void SlgSetSubStickReader(SlgSubStickReader reader) {
    g_subStick = reader;
}

SlgSubStickReader SlgGetSubStickReader() {
    return g_subStick;
}

// Collects both sticks and the newly pressed buttons and passes them on; all checks whether input
// is allowed are made in HandleInput. Without a routed pad nothing happens.
int SlgSysStateAttack::FrameHook() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    if (!pad)
        return 0;
    BmVec4 s1 = {}, s2 = {};
    if (g_subStick)
        g_subStick(&s1);
    else
        pad->GetStick(&s1, 1);
    pad->GetStick(&s2, 2);
    HandleInput(s1.x, s1.y, s2.x, s2.y, pad->GetPressed());
    return 0;
}

void SlgSysStateAttack::HandleInput(float x1, float y1, float x2, float y2, uint32_t pressed) {
    SlgUnit* a = GetAttacker();
    if (!canAct(a) || (flags_ & 0x19) || !aim_ || !aim_->inputEnabled || (flags_ & kInputLocked))
        return;
    const float factor = frameStep();
    // Dead zone per axis, not per stick: an input of 0.15 and 0.5 becomes 0 and 0.5, so a slightly
    // slanted push turns the aim along one axis only.
    if (std::fabs(x1) < 0.2f)
        x1 = 0.0f;
    if (std::fabs(y1) < 0.2f)
        y1 = 0.0f;
    // Stick 1 has priority and stick 2 counts only while the first is at rest. The first argument
    // tells the controller which of them turned the aim. Both are scaled by the time step.
    if (x1 != 0.0f || y1 != 0.0f) {
        aim_->Rotate(0, x1 * factor, y1 * factor);
    } else {
        if (std::fabs(x2) < 0.2f)
            x2 = 0.0f;
        if (std::fabs(y2) < 0.2f)
            y2 = 0.0f;
        aim_->Rotate(1, x2 * factor, y2 * factor);
    }
    // Triangle has two uses, split by the attack kind: zoom in the scope view, camera side
    // otherwise. The unused one becomes 0, and testing the buttons against 0 can never succeed.
    const uint32_t zoom = aim_->attackKind == 1 ? kPadTriangle : 0;
    const uint32_t side = aim_->attackKind != 1 ? kPadTriangle : 0;
    // One button is served per call, in this order. Giving up therefore wins if it is pressed
    // together with the decide button.
    if (pressed & kPadBack) {
        aim_->StopAimSounds();
        flags_ |= kGaveUp;
    } else if (pressed & kPadDecide) {
        // The controller may refuse, for instance at a moment when it cannot confirm; the aim then
        // simply goes on.
        if (aim_->Confirm(0))
            flags_ |= kDecided;
    } else if (pressed & side) {
        const SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance();
        // Changes from -1 to 1, and from any other value, or without a manager, to -1.
        aim_->SetCameraSide(m && m->cameraSide == -1 ? 1 : -1);
    } else if (pressed & kPadSquare) {
        // The flag is set only if another weapon was really selected. Manual aiming sees it at
        // step 7 and restarts the aim for the new weapon.
        if (a->member && a->member->SelectNextWeapon(true)) {
            SlgSendWeaponSelect(attackerId_, 255);
            flags_ |= kWeaponChange;
        }
    } else if (pressed & kPadL) {
        SlgSwitchTarget(aim_, 1);
    } else if (pressed & kPadR) {
        SlgSwitchTarget(aim_, 0);
    } else if (pressed & zoom) {
        aim_->ToggleZoom();
    }
}

// The aim without a player: slot 0 is selected, the controller looks for the target and is
// confirmed as soon as it is ready. Every way out passes step 4, also the one where no controller
// was ever created.
void SlgSysStateAttack::AutoAim() {
    int32_t& step = Step();
    SlgUnit* a = GetAttacker();
    switch (step) {
        case 0:
            step = 1;
            break;
        case 1:
            if (!canAct(a)) {
                flags_ |= kUnable;
                step = 4;
                break;
            }
            changeUnitState(a, kAimingState, 0, 0);
            // Remembers the slot before slot 0 is selected; AfterShots selects it again for mode 1
            // and tells the others.
            savedSlot_ = a->member ? a->member->GetSelectedSlot() : -1;
            selectSlot(a, 0);
            SlgSendWeaponSelect(attackerId_, 0);
            if (!aim_)
                aim_ = new SlgAimControl(this, attackerId_);
            // The request's target is handed to the controller only with hint 1. With -1 no unit
            // is suggested.
            aim_->Start(hintType_ == 1 ? targetUnitId_ : -1);
            step = 2;
            break;
        case 2:
            // The controller exists in steps 2 and 3, because step 1 either made it or jumped to
            // step 4.
            if (!aim_->CanConfirm())
                break;
            aim_->Confirm(1);
            interceptClear();
            step = 3;
            break;
        case 3:
            if (a && (!canAct(a) || isDown(a))) {
                if (isDown(a))
                    flags_ |= kDown;
                if (!canAct(a))
                    flags_ |= kUnable;
                aim_->inputEnabled = 0;
                step = 4;
                break;
            }
            // If the controller locked nothing, the target from the request remains.
            if (aim_->lockedTarget >= 0)
                targetUnitId_ = aim_->lockedTarget;
            aim_->inputEnabled = 0;
            step = 4;
            break;
        case 4:
            if (aim_)
                aim_->HideAimHud();
            if (!(flags_ & kAbortMask))
                interceptClear();
            EndAction();
            break;
        default:
            break;
    }
}

// ---- The shot ----

void SlgSysStateAttack::Prepare() {
    // Runs before every shot, also before a counter-attack, when the attacker id already means the
    // former target.
    if (!checkAttacker()) {
        EndAction();
        return;
    }
    SlgUnit* a = GetAttacker();
    const SvVector* p = a->GetPositionRef();
    attackerStart_ = {p->x, p->y, p->z, 1.0f};
    // The side is noted before the shot and compared afterwards, when the fallen target's own
    // entry decides about the voice line; 255 stands for a unit without an entry.
    attackerInfluence_ = a->GetInfluenceEntry() ? a->GetInfluenceEntry()->number : 255;
    clearShotBits();
    // Ids of an earlier shot have to go, since Fire waits for every id that is not -1 as long as
    // the server still knows it.
    attackId_ = -1;
    for (int32_t& id : coopAttacks_)
        id = -1;
    // Taken for the shot. The counter decision gives it back, or restore does on the roads that do
    // not pass there.
    if (g_pSlgSystem)
        g_pSlgSystem->SetLock(1);
    EndAction();
}

// The attack object of a unit's selected weapon (-1 when none can be made): role 0 for the
// attacker, 2 for a cooperating unit; `target` the unit aimed at, -1 for the confirmed aim.
int32_t SlgSysStateAttack::createAttack(SlgUnit* u, int32_t role, int32_t code, int32_t target,
                                        int32_t rounds) {
    // Sorts by the attack kind of the selected weapon's type and fills the matching parameter
    // block. Every failure gives -1 and leaves no attack behind that Fire would wait for.
    SlgAttackServer* server = SlgAttackServer::GetInstance();
    if (!server || !u || !u->member)
        return -1;
    const BmWeaponEntry* w = u->GetWeapon(0x80);
    const int32_t type = w && w->record ? BmRd32(w->record, 16) : -1;
    // For the attacker that the local player operates, the aim on the screen counts and not the
    // unit id: the shot follows the confirmed camera line, even if a unit is marked. Cooperating
    // units and the computer keep the unit as their target.
    if (role == 0 && !AISystem::IsActive() && u->GetOperatorPlayerNo() >= 0 &&
        u->GetOperatorPlayerNo() == SlgGetMyPlayerNo())
        target = -1;
    // The fields common to all kinds are set in one place. Slot 0x80 stands for the selected
    // weapon; only the explosive names its own slot.
    auto describe = [&](SlgAttackParam& p, int32_t count, int32_t weaponSlot = 0x80) {
        p.SetAttackerUnit(u->GetUnitId(), weaponSlot);
        p.count = count;
        p.interception = role;
        p.extra = code;
    };
    SlgAttack* attack = nullptr;
    const int32_t slot = u->member->GetSelectedSlot();
    SlgUnit* aimed = target >= 0 ? SlgFindUnit(target) : nullptr;
    switch (SlgAttackKindOfWeaponType(type)) {
        case 1: {
            SlgBulletAttackParam p;
            describe(p, rounds < 1 ? 1 : rounds);
            if (target >= 0) {
                p.targetUnitId = target;
                p.flags |= SlgBulletAttackParam::kUnitAim;
            } else {
                // The line the aim controller confirmed: from the camera along its view.
                const SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance();
                if (!m)
                    return -1;
                // The aim point lies on the camera line at the weapon's greatest range. With the
                // camera at (0, 10, 0), direction (0, 0, 1) and range 100 it is (0, 10, 100).
                const float range = u->member->GetShootRangeMax(slot);
                p.aimDirection = m->cameraDirection;
                p.aimPoint = {m->cameraPosition.x + m->cameraDirection.x * range,
                              m->cameraPosition.y + m->cameraDirection.y * range,
                              m->cameraPosition.z + m->cameraDirection.z * range, 1.0f};
                p.flags |= SlgBulletAttackParam::kCameraAim;
            }
            attack = server->CreateAttack(p);
            break;
        }
        case 2: {
            SlgRadiationAttackParam p;
            describe(p, 1);
            attack = server->CreateAttack(p);
            break;
        }
        case 3:
        case 4: {
            SlgBallisticAttackParam p;
            describe(p, rounds < 1 ? 1 : rounds);
            SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance();
            if (!m)
                return -1;
            // Works on a copy: the computer's arc is written into it, and the manager's own
            // trajectory stays unchanged. For an aim by hand that trajectory is used as it is.
            SlgTrajectory flight = m->trajectory;
            if (AISystem::IsActive()) {
                // The computer lobs at its target unit: the arc from the muzzle turned toward it.
                if (!aimed)
                    return -1;
                const int32_t yaw = yawToward(u, aimed->GetPositionRef()) & 0xffff;
                const int32_t pitch = SlgTrajectoryManager::GetLobPitch();
                const float apex = BmRdF(w->record, 48);
                // A negative distance means no arc reaches the target. The attack is then given
                // up, just as when the trajectory cannot be built.
                const float d = m->LobDistanceTo(u, aimed->GetPositionRef(), yaw, pitch, apex);
                if (d < 0.0f ||
                    !m->BuildTrajectory(&flight, u, yaw, pitch, BmRd32(w->record, 20), 1, d, apex))
                    return -1;
            }
            p.launchMatrix = flight.matrix;
            p.launchVelocity = flight.velocity;
            p.flightDuration = flight.lifetime;
            p.flags |= SlgBallisticAttackParam::kLaunchSet;
            attack = server->CreateAttack(p);
            break;
        }
        case 5: {
            // The explosive goes off round the target unit, or at the point the aim placed.
            const int32_t explosive = u->member->FindExplosiveSlot();
            if (explosive < 0)
                return -1;
            SlgAreaAttackParam p;
            describe(p, 1, explosive);
            p.targetUnitId = aimed ? target : -1;
            if (aimed) {
                const SvVector* at = aimed->GetPositionRef();
                p.targetPoint = {at->x, at->y, at->z, 1.0f};
            } else if (const SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance()) {
                p.targetPoint = m->placementPoint;
            } else {
                return -1;
            }
            attack = server->CreateAttack(p);
            break;
        }
        case 6: {
            SlgFlameAttackParam p;
            describe(p, 1);
            attack = server->CreateAttack(p);
            break;
        }
        default:
            // Weapon types without an attack kind (the support types go elsewhere).
            if (!g_noAttackKindLogged) {
                g_noAttackKindLogged = true;
                YqPrintf("[SLG][SysState] No attack of weapon type %d.\n", static_cast<int>(type));
            }
            return -1;
    }
    if (!attack)
        return -1;
    // The server has already made the object, so it is destroyed here; returning -1 alone would
    // leave it behind with no one holding its id.
    if (attack->flags & SlgAttack::kInvalid) {
        server->DestroyAttack(attack->attackId);
        return -1;
    }
    return attack->attackId;
}

// The unit's ATTACK request with its attack object: the selected slot's rounds, the role, the
// target B and code h. The attack id, -1 when none could be made (then nothing is sent).
int32_t SlgSysStateAttack::sendAttack(SlgUnit* u, int32_t role, int32_t code, int32_t b,
                                      bool counter) {
    // Without a member one round is assumed, and a count below 1 is raised to 1, so a request
    // never asks for zero shots.
    const int32_t rounds = u->member ? u->member->GetShotsPerAttack(-1) : 1;
    SlgUnitAttackMessage request(u);
    request.SetShots(rounds < 1 ? 1 : rounds);
    request.SetMode(role);
    request.SetTargetUnitId(b);
    request.SetExtraValue(code);
    if (counter)
        request.SetFlagA();
    // The attack object is made first because the request has to carry its id. If that fails, the
    // unit never gets the message and Fire moves on at once because of the -1.
    const int32_t id = createAttack(u, role, code, b, rounds);
    if (id != -1) {
        request.SetAttackObjectId(id);
        request.Send();
    }
    return id;
}

// The cooperating units of the list fire with the attacker (role 2) at target B; one of them,
// drawn over the whole list, speaks once the shots are fired.
void SlgSysStateAttack::joinCooperation(int32_t b) {
    SlgCoopAttackCandidates* list = SlgCoopAttackCandidates::GetInstance();
    // At most three helpers take part, the limit for the per-helper entries filled below; from a
    // list of five the first three are used.
    const int32_t n = list ? std::min(list->GetCount(), 3) : 0;
    if (n <= 0)
        return;
    list->ShowCue();
    // If the drawn unit is skipped because it cannot act, no other one takes its place and no
    // helper speaks.
    const int32_t r = static_cast<int32_t>(SvRandInt(static_cast<uint32_t>(n)));
    for (int32_t i = 0; i < n; ++i) {
        SlgUnit* u = SlgFindUnit(list->GetCandidateId(i));
        // A skipped helper keeps the -1 that Prepare wrote for its attack, so Fire does not wait
        // for it.
        if (!canAct(u) || !u->member)
            continue;
        coopSlots_[i] = u->member->GetSelectedSlot();
        const int32_t slot = u->member->FindExplosiveSlot();
        selectSlot(u, slot);
        SlgSendWeaponSelect(u->GetUnitId(), slot);
        // A candidate of kind 2 gets code 2, any other kind code 1. The attack object is created
        // after the slot change, because it is made from the selected weapon.
        coopAttacks_[i] = sendAttack(u, 2, list->GetCandidateKind(i) == 2 ? 2 : 1, b, false);
        if (i == r) {
            voicePending_ = 1;
            voiceCharacter_ = characterOf(u);
        }
        coopUnits_[i] = u->GetUnitId();
    }
}

// The others' cameras watch the unit hit at its aim point; the computer's own action camera
// does too.
void SlgSysStateAttack::watchTarget(SlgUnit* hit) {
    SvVector aim = {0.0f, 0.0f, 0.0f, 1.0f};
    SlgGetUnitAimPosition(GetAttacker(), hit, &aim, SlgGetWeaponTypeOf(hit), 1);
    SlgNetCmdCameraSync packet;
    packet.Init();
    packet.word16 = 2;
    packet.word20 = 3;
    packet.second[0] = aim.x;
    packet.second[1] = aim.y;
    packet.second[2] = aim.z;
    packet.second[3] = aim.w;
    packet.word64 = hit->GetUnitId();
    packet.word80 = 1;
    NetworkSendPacketToOthers(&packet.header);
    // The watch needs the battle system's close-up placement; without it the view is left.
    if (!AISystem::IsActive() || !CamSysGetHooks().closeUp)
        return;
    // A camera that is already running is taken over, otherwise one is started. Kill ends it
    // together with the attack.
    SlgActionCamera* camera = SlgActionCamera::GetInstance();
    if (!camera)
        camera = SlgActionCamera::Start();
    if (!camera)
        return;
    camera->SetUnitCloseUp(hit->GetUnitId(), &aim, 0);
    camera->cameraKind = 3;
    camera->Activate();
}

void SlgSysStateAttack::Fire() {
    int32_t& step = Step();
    checkAttacker();
    SlgUnit* a = GetAttacker();
    switch (step) {
        case 0: {
            // Leaves before anything is created or spoken. Past this point the attacker is known
            // to exist.
            if (flags_ & (kMissing | kUnable)) {
                EndAction();
                return;
            }
            // The target: a unit (a unit is its own hit unit and is no fixed target), or,
            // without one, the unit the aim marked (the AI's target while the computer plays).
            SlgUnit* target = targetUnitId_ >= 0 ? SlgFindUnit(targetUnitId_) : nullptr;
            int32_t b = -1;
            if (target) {
                b = target->GetUnitId();
            } else if (targetObjectId_ <= 0) {
                // With a map object as the target no unit id is passed on, and -1 goes into the
                // request.
                b = AISystem::IsActive() ? targetUnitId_ : aim_ ? aim_->markedTargetId : -1;
            }
            if (target && !counter_ && (AISystem::IsActive() || SlgGetMissionType() == 4))
                watchTarget(target);
            // Voice of the attacker: mode 0 says 21 (not for weapon type 21), mode 1 says 22.
            const int32_t character = characterOf(a);
            int32_t code = 0;
            // The code travels with the request and the attack object: 0 for a manual attack, 1
            // for an automatic one, 2 if attacker and partner share a bond.
            if (mode_ == 0 && weaponType() != 21) {
                SlgPlayCharacterVoice(character, 21, -1);
            } else if (mode_ != 0 && bonded(character, partnerId_)) {
                // With a bond the attacker calls the partner by name and the bond effect shows.
                callByName(character, partnerId_);
                SlgEffectManager* fx = SlgEffectManager::GetInstance();
                eventEffect_ = fx ? fx->CreateGeneralEffect(7, 0, 1, 0, -1) : -1;
                code = 2;
            } else if (mode_ != 0) {
                SlgPlayCharacterVoice(character, 22, -1);
                code = 1;
            }
            attackId_ = sendAttack(a, 0, code, b, counter_ != 0);
            // Helpers join only the acting unit's own manual attack. In a counter-attack the
            // attacker is a different unit, so it fires alone.
            if (a->IsActingUnit() && mode_ == 0 && !counter_)
                joinCooperation(b);
            if (SlgUnit* hit = b >= 0 ? SlgFindUnit(b) : nullptr)
                a->UpdateMuzzle(hit);
            step = 1;
            break;
        }
        case 1:
            // The request is a message and the unit enters its attack state later. The step waits
            // for that, but goes on if it can no longer happen: the unit cannot act, has no
            // behaviour, or no attack was made.
            if (!canAct(a) || attackId_ == -1 || !a->behaviour ||
                a->GetStateId() == kSlgUnitStateAttack)
                step = 2;
            break;
        case 2: {
            // The helper's line waits until no voice is playing, so it does not cover the
            // attacker's. Once spoken, the pending mark is cleared and the line is not repeated
            // while the shots are still flying.
            if (voicePending_ && !BmVoice::IsVoicePlaying()) {
                const int32_t own = characterOf(a);
                if (bonded(voiceCharacter_, own))
                    callByName(voiceCharacter_, own);
                else
                    SlgPlayCharacterVoice(voiceCharacter_, 22, -1);
                voicePending_ = 0;
                voiceCharacter_ = -1;
            }
            if (flags_ & (kMissing | kUnable)) {
                stopCooperation();
                stopEventEffect();
                EndAction();
                return;
            }
            // The shots are over once the attacks of the attacker and its helpers are gone.
            if (SlgAttackServer* server = SlgAttackServer::GetInstance()) {
                // Each id is looked up in the server, and an attack that is no longer found counts
                // as over. One remaining helper attack is enough to keep the step waiting.
                bool firing = attackId_ != -1 && server->FindAttack(attackId_);
                for (int32_t id : coopAttacks_)
                    firing |= id != -1 && server->FindAttack(id);
                if (firing)
                    break;
            }
            stopCooperation();
            stopEventEffect();
            SlgUnit* target = targetUnitId_ >= 0 ? SlgFindUnit(targetUnitId_) : nullptr;
            // The attacker comments on a target it has put out of action, but only one from
            // another side than the one noted in Prepare.
            if (target && !canAct(target) && target->GetInfluenceEntry() &&
                target->GetInfluenceEntry()->number != attackerInfluence_)
                SlgPlayCharacterVoice(a->GetLink() ? a->GetLink()->GetCharacterId() : -1, 61, -1);
            EndAction();
            break;
        }
        default:
            break;
    }
}

// Can be called at any time and any number of times: after the first stop the id is -1. Fire and
// Kill both rely on that.
void SlgSysStateAttack::stopEventEffect() {
    if (eventEffect_ < 0)
        return;
    if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
        fx->StopEffect(eventEffect_, 90, 0, 0.0f);
    eventEffect_ = -1;
}

// The clean-up of step 0 runs once; the steps then lead to 4, which has no case, so later runs
// only reach the check at the end and wait there for the target.
void SlgSysStateAttack::AfterShots() {
    SlgUnit* a = GetAttacker();
    int32_t& step = Step();
    switch (step) {
        case 0:
            if (counter_) {
                selectSlot(a, savedSlot_);
                SlgSendWeaponSelect(attackerId_, savedSlot_);
                // During a counter-attack the target id holds the first attacker. The bit 0x200 is
                // one of those the mask takes away.
                if (SlgUnit* first = SlgFindUnit(targetUnitId_);
                    first && first->member && first->HasStatusBits(0x200))
                    first->member->GetSave()->status &= kShotClearMask;
                // The attacker id is the former target here, so this takes off the mark that the
                // first attack had put on it. If unit 3 attacked unit 7, the counter has attacker
                // 7, and the mark of 7 goes.
                SlgSendTargetMark(0, attackerId_);
            }
            if (mode_ == 1) {
                selectSlot(a, savedSlot_);
                SlgSendWeaponSelect(attackerId_, savedSlot_);
            }
            // The scope belongs to the first attack only. A counter-attack finds it closed
            // already.
            if (aim_ && !counter_ && aim_->attackKind == 1) {
                fadeTo(kBlack);
                step = 1;
                return;
            }
            step = 4;
            break;
        case 1:
            if (!fadeDone())
                return;
            closeScope(aim_);
            fadeTo(0);
            step = 2;
            return;
        case 2:
            if (!scopeSettled())
                return;
            aim_->ResetHud();
            aim_->Finish();
            step = 4;
            break;
        default:
            break;
    }
    SlgUnit* target = targetUnitId_ >= 0 ? SlgFindUnit(targetUnitId_) : nullptr;
    // A target that can still act finishes its reaction to the hit first, as the counter decision
    // may turn it and change its state.
    if (target && canAct(target) && target->behaviour && target->behaviour->IsBusy())
        return;
    EndAction();
}

// Called after the shots of a manual attack and again after those of its counter. It decides in
// this order: end a finished counter, repeat the attack, prepare a counter, or nothing.
void SlgSysStateAttack::CounterDecision() {
    int32_t& step = Step();
    SlgUnit* a = GetAttacker();
    SlgUnit* target = targetUnitId_ >= 0 ? SlgFindUnit(targetUnitId_) : nullptr;
    switch (step) {
        case 0: {
            if (g_pSlgSystem)
                g_pSlgSystem->SetLock(0);
            // A counter has just been fired. It is ended here without a new decision, so two units
            // cannot go on answering each other.
            if (counter_) {
                selectSlot(a, savedSlot_);
                SlgSendWeaponSelect(attackerId_, savedSlot_);
                counter_ = 0;
                EndAction();
                return;
            }
            // The potential is triggered first and the attacker's own entry is tested after it. If
            // both hold, the state goes back to aiming: input locked, decision withdrawn, target
            // lock released and the old mark removed.
            if (trigger(19) && a && a->member && a->member->HasPotential(24)) {
                reattack_ = 1;
                flags_ |= kInputLocked;
                flags_ &= ~kDecided;
                lockRelease();
                lockHeld_ = false;
                if (target)
                    SlgSendTargetMark(0, targetUnitId_);
                EndAction();
                return;
            }
            counter_ = 0;
            if (!canAct(target) || !canAct(a)) {
                EndAction();
                return;
            }
            if (target->IsCharacter())
                turnToward(target, a->GetPositionRef());
            auto counters = [&]() {
                // A target operated by a player never counters automatically.
                return target->CanCounterAttack(a) && !target->operatorPlayer;
            };
            // Asked twice because the potentials triggered in between may change the answer.
            // Timing 9 is triggered only if a counter was possible in the first place.
            if (!counters() || (trigger(9) && !counters())) {
                EndAction();
                return;
            }
            counter_ = 1;
            // Saves the slot of the target, which is about to become the attacker; after the swap
            // the same value is given back through the attacker id.
            savedSlot_ = target->member ? target->member->GetSelectedSlot() : -1;
            selectSlot(target, 0);
            SlgSendWeaponSelect(targetUnitId_, 0);
            if (target->GetStateId() != kStayState)
                changeUnitState(target, kStayState, 0, 0);
            SlgUnitPostStateMessage turn(target);
            turn.SetParam2(yawToward(target, a->GetPositionRef()) & 0xffff);
            turn.Send();
            step = 1;
            break;
        }
        case 1:
            // If the target has been taken out of the stay state, the counter is dropped and the
            // sequencer goes on to closing.
            if (!target || target->GetStateId() != kStayState) {
                counter_ = 0;
                EndAction();
                return;
            }
            // The turn must be finished before the shot, so the step waits for the state to
            // complete.
            if (target->GetUnitState() && !target->IsStateCompleted())
                return;
            // The target becomes the attacker of the counter-attack.
            std::swap(attackerId_, targetUnitId_);
            // The sequencer now goes to step 20 and runs Prepare, Fire and AfterShots with the new
            // attacker. If 3 attacked 7, the ids now read attacker 7 and target 3.
            EndAction();
            break;
        default:
            break;
    }
}

// ---- Cancel, support, mines, closing ----

void SlgSysStateAttack::Cancel() {
    // Steps 2 and 3 exist for the scope view only; without it step 0 leads to 4 and on to the end
    // part in the same run.
    int32_t& step = Step();
    switch (step) {
        case 0:
            postEndEvent(actingUnitId_);
            postToAttacker(kAimMsgCancel, 0, 0, 0);
            SlgAimDisplayMessage(kAimingFrame, 0);
            if (aim_ && aim_->attackKind == 1) {
                fadeTo(kBlack);
                step = 2;
                return;
            }
            if (aim_) {
                aim_->ResetHud();
                aim_->Finish();
            }
            step = 4;
            break;
        case 2:
            if (!fadeDone())
                return;
            closeScope(aim_);
            fadeTo(0);
            step = 3;
            return;
        case 3:
            if (!scopeSettled())
                return;
            aim_->ResetHud();
            aim_->Finish();
            step = 4;
            break;
        default:
            break;
    }
    // The end part repeats from step 4 on until the controller has come to rest and the event
    // queue is idle. Later runs find the controller already gone and pass the first test.
    if (step != 4 || (aim_ && !aim_->CanConfirm()))
        return;
    if (SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance()) {
        m->ClearAimFlags();
        m->SetAimDisplay(0);
    }
    killAim();
    if (eventsBusy())
        return;
    // Interception starts again only when the scripted events are over, so it does not act while
    // one is running.
    interceptRebuild();
    restore();
    EndAction();
}

void SlgSysStateAttack::Support() {
    int32_t& step = Step();
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* a = units ? units->GetActingUnit() : nullptr;
    // The unit locked by the aim has priority; otherwise the target of the request is used. It is
    // worked out anew on each run, so both steps follow the same rule.
    const int32_t target = aim_ && aim_->lockedTarget >= 0 ? aim_->lockedTarget : targetUnitId_;
    switch (step) {
        case 0: {
            const int32_t type = weaponType();
            // The two states expect the target in different places: the repair takes it as the
            // second value, the medical aid as the first. Each change is also sent to the others
            // with the unit's transform. Type 30 starts nothing and passes to step 1.
            if (type == 31) {
                trigger(16);
                changeUnitState(a, kRepairState, 0, target);
                SlgNetCmdUnitRepair repair;
                repair.Init();
                SlgFillNetTransform(&repair.transform, a);
                repair.target = 0;
                repair.targetB = target;
                NetworkSendPacketToOthers(&repair.header);
            } else if (type == 32) {
                trigger(11);
                changeUnitState(a, kMedicalState, target, 0);
                SlgNetCmdUnitMedical aid;
                aid.Init();
                SlgFillNetTransform(&aid.transform, a);
                aid.target = target;
                NetworkSendPacketToOthers(&aid.header);
            }
            step = 1;
            break;
        }
        case 1: {
            // Waits until the unit has left its repair or medical state, so the helped unit speaks
            // after the action and not during it.
            if (a && (a->GetStateId() == kRepairState || a->GetStateId() == kMedicalState))
                return;
            SlgUnit* t = target >= 0 ? SlgFindUnit(target) : nullptr;
            if (t && t != a && t->GetLink()) {
                const BmWeaponEntry* w = a ? a->GetWeapon(0x80) : nullptr;
                const int32_t flags = w && w->record ? BmRd16(w->record, 84) : 0;
                SlgPlayCharacterVoice(t->GetLink()->GetCharacterId(), flags & 0x2000 ? 52 : 51, -1);
            }
            EndAction();
            break;
        }
        default:
            break;
    }
}

void SlgSysStateAttack::LayMine() {
    int32_t& step = Step();
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* a = units ? units->GetActingUnit() : nullptr;
    SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance();
    switch (step) {
        case 0:
            // Turns the unit to the placement point first; the next step starts the laying.
            if (a && m)
                postToAttacker(kAimMsgChangeAimRot, 0, yawToward(a, &m->placementPoint), 0);
            step = 1;
            break;
        case 1: {
            // Laying uses the repair state with target -1, and the others receive the same in the
            // packet.
            changeUnitState(a, kRepairState, 0, -1);
            SlgNetCmdUnitRepair repair;
            repair.Init();
            SlgFillNetTransform(&repair.transform, a);
            repair.target = 0;
            repair.targetB = -1;
            NetworkSendPacketToOthers(&repair.header);
            step = 2;
            break;
        }
        case 2:
            // The mine appears when the unit has finished the motion. The step then moves on at
            // once, so only one mine is requested.
            if (a && a->GetStateId() == kRepairState)
                return;
            if (SlgMapMineManager* mines = SlgMapMineManager::GetInstance(); mines && a && m) {
                // A mine of the unit's side, of type 1, in its collision group.
                const float at[3] = {m->placementPoint.x, m->placementPoint.y, m->placementPoint.z};
                mines->RequestPlaceMine(a->GetSide(), 1, a->GetCollisionGroup(), at,
                                        a->GetRotationRef()->y);
            } else if (!g_noMineManagerLogged) {
                // No mine manager exists: the mine cannot be placed; said once.
                g_noMineManagerLogged = true;
                YqPrintf("[SLG][SysState] No mine manager: the mine is not placed.\n");
            }
            step = 3;
            break;
        case 3:
            EndAction();
            break;
        default:
            break;
    }
}

void SlgSysStateAttack::Closing() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            postEndEvent(actingUnitId_);
            step = 1;
            break;
        case 1: {
            // Timing 10 is left out for an attack that was given up.
            if (!(flags_ & kGaveUp))
                trigger(10);
            interceptRebuild();
            SlgUnitSystem* units = SlgUnitSystem::GetInstance();
            // A prone unit gets its hidden bit back after the attack.
            if (SlgUnit* acting = units ? units->GetActingUnit() : nullptr)
                if (acting->HasStatusBits(kSlgStatusProne))
                    acting->SetStatusBits(kSlgStatusHidden);
            if (aim_) {
                aim_->ResetHud();
                aim_->Finish();
                if (SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance())
                    m->SetAimDisplay(0);
            }
            step = 2;
            [[fallthrough]];
        }
        case 2:
            // Repeats each run until the controller can be let go, then until the event queue is
            // idle. Only after that is the former state restored.
            if (aim_ && !aim_->CanConfirm())
                return;
            if (SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance())
                m->ClearAimFlags();
            killAim();
            if (eventsBusy())
                return;
            restore();
            EndAction();
            break;
        default:
            break;
    }
}

void SlgSysStateAttack::Kill() {
    // Everything below gives something back or sends a packet, so a second call must not run it
    // again.
    if (killed_)
        return;
    killed_ = true;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    // The radio voice comes back only if the acting unit is still able to act.
    if (acting && canAct(acting))
        if (g_pSlgRadioVoice) {
            g_pSlgRadioVoice->SetEnabled(1);
            g_pSlgRadioVoice->ResetTimer();
        }
    // Done early, so no hit reported during the rest of the shutdown reaches this object.
    unwatchDamage();
    if (targetUnitId_ != -1)
        SlgSendTargetMark(0, targetUnitId_);
    killAim();
    SlgActionCamera::End();
    // An attack ended early gives the held lock back too.
    if (lockHeld_)
        lockRelease();
    // Same condition under which Fire asks for the target view, so the others' cameras get this
    // packet in the cases where they were sent to watch the target.
    if (AISystem::IsActive() || SlgGetMissionType() == 4) {
        SlgNetCmdCameraMode end;
        end.Init();
        end.value = 2;
        NetworkSendPacketToOthers(&end.header);
    }
    // An attack ended early leaves no cooperation cue or bond effect behind.
    stopCooperation();
    stopEventEffect();
    // Counterpart to the switching off in the constructor; without it potentials would stay
    // disabled after the attack.
    if (SlgPotentialManager* p = SlgPotentialManager::GetInstance())
        p->SetEnabled(1);
    SlgSysState::Kill();
    LogEnd();
}

namespace {

// Gives each state class a plain function with the same signature, as the creator table stores
// function pointers and cannot take a constructor.
template <class T>
SlgSysState* create(Task* parent, KdMessageRecord* message) {
    return new T(parent, message);
}

// Fits the full aim query to the shorter signature of the hook by fixing the last four arguments.
void unitAimPosition(SlgUnit* shooter, SlgUnit* target, SvVector* out, int32_t weaponType) {
    SlgGetUnitAimPosition(shooter, target, out, weaponType, 1, 1, 0, 0);
}

}  // namespace

// Enters the creators by state number. Each number must also stand in SlgAttackUnlink, or its
// creator would remain registered after the unlink.
void SlgAttackLink() {
    SlgSetSysStateCreator(kSlgStateAttack, &create<SlgSysStateAttack>);
    SlgSetSysStateCreator(11, &create<SlgSysStateClimbLadder>);
    SlgSetSysStateCreator(13, &create<SlgSysStateDropOut>);
    SlgSetSysStateCreator(16, &create<SlgSysStateDestroyMapObject>);
    SlgSetSysStateCreator(26, &create<SlgSysStateRepairObject>);
    SlgSetSysStateCreator(27, &create<SlgSysStateInterceptCamera>);
    SlgSetUnitAimPositionQuery(&unitAimPosition);
}

void SlgAttackUnlink() {
    for (int32_t n : {kSlgStateAttack, 11, 13, 16, 26, 27})
        SlgSetSysStateCreator(n, nullptr);
    SlgSetUnitAimPositionQuery(nullptr);
}
