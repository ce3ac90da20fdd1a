/*
 * Runs the battle's state machine and its start and clean-up. State changes arrive as messages:
 * OnMessage filters them by priority, Phase1Begin processes the accepted ones, and the handlers
 * swap, suspend or resume states made by CreateSysState. A handler answers 1 when the message is
 * dealt with and 0 when it could not act yet, for instance while the lock is set or an event
 * script runs. The file-level pointers and hook tables connect the battle to code above it. Hooks
 * are tested before they are called, and they stay installed from one battle to the next. Clean-up
 * runs through Kill or the destructor, whichever comes first.
 */
#include "tarn/slg/core/SlgSystem.h"

#include <bit>
#include <cstring>

#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdMessage.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfoMan.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/CamSysEvent.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/SlgPartProcess.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgTargetRecord.h"
#include "tarn/vok/SlgDebugMenu.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/KdSoundService.h"

// Set by the constructor and cleared by endBattle, so it also tells Kill and the destructor
// whether the clean-up is still to be done.
SlgSystem* g_pSlgSystem = nullptr;

namespace {

// The group of the battle's debug tools: they run only in the debug walks.
class SlgDebugGroup : public Task {
  public:
    explicit SlgDebugGroup(Task* parent) : Task(parent) {
        SetFlags(kNoDescendPhase1 | kNoDescendPhase2 | kNoDescendPhase4 | kNoDescendDraw);
    }
};

}  // namespace

namespace {

BmUnitGroup* g_viewGroup = nullptr;
BmSlgPlayer* g_localPlayer = nullptr;
BmUnitGroup* g_localGroup = nullptr;
SlgInterfaceHooks g_interface = {};
int (*g_eventQuery)() = nullptr;
int (*g_raiseScriptEvent)(int32_t, int32_t, int32_t) = nullptr;
void (*g_unitFrameStep)() = nullptr;
SlgBootUnitHooks g_bootUnits = {};
SlgBootMapHooks g_bootMap = {};
SlgBootEffectHooks g_bootEffects = {};

// Change priorities: no state 0, END_PHASE 2, END_BATTLE 3, every other state 1.
int priority(int32_t number) {
    // The numbers matter only relative to each other. While END_PHASE (2) is current, an unforced
    // MOVE (1) loses and END_BATTLE (3) wins; equal priorities pass, so MOVE may follow ATTACK.
    switch (number) {
        case 0:
            return 0;
        case kSlgStateEndPhase:
            return 2;
        case kSlgStateEndBattle:
            return 3;
        default:
            return 1;
    }
}

// Word 6 of a change message is its force word: 0 normal, 1 forced, 2 superseded. Only normal
// changes are turned into 2, so another forced change in the list keeps its turn.
void markSuperseded(KdMessageRecord* list, KdMessageRecord* forced) {
    for (KdMessageRecord* m = list; m; m = m->queueNext)
        if (m != forced && m->id == kSlgSysMesChangeState && m->ints[6] == 0)
            m->ints[6] = 2;
}

}  // namespace

const KdMessageMapEntry SlgSystem::kMessageMap[] = {
    {kSlgSysMesChangeState, "SLG_SYS_MES_CHANGE_STATE", KdHandler(&SlgSystem::OnChangeState),
     "SlgSystem"},
    {kSlgSysMesStoreState, "SLG_SYS_MES_STORE_STATE", KdHandler(&SlgSystem::OnStoreState),
     "SlgSystem"},
    {kSlgSysMesRestoreState, "SLG_SYS_MES_RESTORE_STATE", KdHandler(&SlgSystem::OnRestoreState),
     "SlgSystem"},
    {kSlgSysMesEndUnitAction, "SLG_SYS_MES_END_UNIT_ACTION", KdHandler(&SlgSystem::OnEndUnitAction),
     "SlgSystem"},
    {kSlgSysMesPostStateMessage, "SLG_SYS_MES_POST_STATE_MESSAGE",
     KdHandler(&SlgSystem::OnPostStateMessage), "SlgSystem"},
    {0, nullptr, nullptr, nullptr},
};

// The file-level pointers are reset first, so nothing of an earlier battle shows through while
// this one is built.
SlgSystem::SlgSystem(Task* parent, int32_t mode) : KdUnit(parent), mode_(mode) {
    SetTag(YqMakeTag("SSYS"));
    g_pSlgSystem = this;
    g_viewGroup = nullptr;
    g_localPlayer = nullptr;
    g_localGroup = nullptr;
    SlgClearTargetRecord();
    info_ = BmGetSlgGameInfo();
    if (info_ && info_->GetSlice()) {
        info_->GetSlice()->reserved0 = -1;
        info_->GetSlice()->turnNumber = 0;
    }
    AddMessageMap(kMessageMap);
    // The groups must exist before the BOOT request below is sent, because OnChangeState gives
    // stateGroup_ to the factory as the new state's parent.
    stateGroup_ = new Task(this);
    debugGroup_ = new SlgDebugGroup(this);
    managerGroup_ = new Task(this);
    new SlgDebugMenu(debugGroup_);
    // Taken at the start, so the copy holds the squad as it was before the battle. Kill writes it
    // back only if RequestSquadRestore was called.
    BackupSquad();
    SlgSysChangeStateBoot boot;
    boot.Send();
    ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase4 | kSkipDraw | kSkipDerivedA | kSkipDerivedB);
}

SlgSystem::~SlgSystem() {
    // After a completed Kill the pointer is already null and this does nothing, so the end hooks
    // are not called twice. The test also keeps an older system from tearing down a newer one that
    // has taken the pointer.
    if (g_pSlgSystem == this) {
        endBattle();
        g_viewGroup = g_localGroup = nullptr;
        g_localPlayer = nullptr;
    }
}

// The units, the map and the effects' resources end with the battle, whether it is killed or
// its tree is deleted, so none outlives the battle's tasks.
void SlgSystem::endBattle() {
    // The event queue goes first, then units, map and effects. The pointer is cleared last, so the
    // hooks can still reach the system while they run.
    SlgEventQueue::Delete();
    if (g_bootUnits.endUnits)
        g_bootUnits.endUnits();
    if (g_bootMap.endMap)
        g_bootMap.endMap();
    if (g_bootEffects.releaseResources)
        g_bootEffects.releaseResources();
    g_pSlgSystem = nullptr;
}

// While this is true the change, store and restore handlers answer 0 without touching the state
// pointers or numbers.
bool SlgSystem::blocked() const {
    return lock_ != 0 || SlgIsEventScriptActive();
}

// Takes the pointer by reference and nulls it, so current_ or stored_ never keeps a killed state.
// A null state is accepted.
void SlgSystem::killState(SlgSysState*& state) {
    if (state)
        state->Kill();
    state = nullptr;
}

// Both lists are marked because a change may already have moved from the queue to the active list
// when the forced one arrives.
void SlgSystem::supersedeQueued(KdMessageRecord* forced) {
    markSuperseded(GetActiveHead(), forced);
    markSuperseded(GetQueueHead(), forced);
}

// For a change message, word 7 is the wanted state number and word 6 the force word. Other
// messages skip the filter and go straight to Receive.
void SlgSystem::OnMessage(KdMessageRecord* message) {
    if (!message)
        return;
    if (message->id == kSlgSysMesChangeState) {
        const int32_t force = message->ints[6];
        // The comparison uses the state current at sending time, not at processing time. With
        // END_BATTLE (3) current, an unforced START_PHASE (1) is dropped here, unless the state
        // has set its accept-any switch.
        if (priority(message->ints[7]) < priority(currentNumber_) && force == 0 &&
            !(current_ && current_->GetAcceptAny()))
            return;  // dropped: the sender's handle releases it
        if (force == 1)
            supersedeQueued(message);
    }
    Receive(message);
}

// Messages come before the frame hook, so a state created by a change in this frame is the one
// whose FrameHook runs below.
void SlgSystem::Phase1Begin() {
    frameWord_ = 0;
    ProcessMessages();
    // One event of the queue's pending lists a frame, while no script runs; the events held for
    // the loading event script go to it once it has loaded, in BOOT too.
    if (SlgEventQueue* events = SlgEventQueue::GetInstance()) {
        if (active_)
            events->Process();
        else
            events->RaiseHeld();
    }
    if (active_ && !SlgIsEventScriptActive() && current_)
        current_->FrameHook();
}

// The lock is tested before the superseded mark, so even a superseded change waits until the
// system is unblocked.
int SlgSystem::OnChangeState(KdMessageRecord* message) {
    if (blocked())
        return 0;
    // A superseded change is consumed before it can touch the stored state or the numbers.
    if (message->ints[6] == 2)
        return 1;
    const int32_t n = message->ints[7];
    // A change made while a state is stored first ends the nested state and brings the stored one
    // back, so the change starts from there. With SELECT_UNIT (2) stored under MOVE (8), a change
    // to END_PHASE (4) resumes 2, then kills it and leaves previous 2, current 4. END_BATTLE skips
    // this and leaves the stored state for Kill to end.
    if (stored_ && n != kSlgStateEndBattle) {
        killState(current_);
        current_ = stored_;
        stored_ = nullptr;
        previousNumber_ = currentNumber_;
        currentNumber_ = current_->GetNumber();
        current_->Resume();
    }
    previousNumber_ = currentNumber_;
    currentNumber_ = n;
    // The old state is killed before the new one is created, the reverse of OnStoreState, so the
    // two never run side by side. The numbers are already updated, so the new state's constructor
    // can read where it came from.
    killState(current_);
    current_ = CreateSysState(n, stateGroup_, message);
    return current_ ? 1 : 0;
}

// Only one state can be stored. Having no current state or an occupied store is reported and
// answered with 1, since waiting would not help; these tests come before the lock test, so they
// report even while blocked.
int SlgSystem::OnStoreState(KdMessageRecord* message) {
    const int32_t n = message->ints[7];
    if (!current_) {
        ErrorDialogPrintf(1005, "%d %d %d", static_cast<int>(previousNumber_),
                          static_cast<int>(currentNumber_), static_cast<int>(n));
        return 1;
    }
    if (stored_) {
        ErrorDialogPrintf(1006, "%d %d %d", static_cast<int>(previousNumber_),
                          static_cast<int>(currentNumber_), static_cast<int>(n));
        return 1;
    }
    if (blocked())
        return 0;
    // The new state first: a state the factory cannot make leaves the running one in place.
    SlgSysState* next = CreateSysState(n, stateGroup_, message);
    if (!next)
        return 0;
    previousNumber_ = currentNumber_;
    currentNumber_ = n;
    // The old state is suspended only now that its successor exists, and it stays alive in stored_
    // until a restore, a change or Kill takes it.
    current_->Suspend();
    stored_ = current_;
    current_ = next;
    return 1;
}

// Ends the nested state and resumes the stored one, leaving the store free again. With 2 stored
// under 8, the numbers become previous 8, current 2.
int SlgSystem::OnRestoreState(KdMessageRecord*) {
    if (!stored_) {
        ErrorDialogPrintf(1007, "%d %d", static_cast<int>(previousNumber_),
                          static_cast<int>(currentNumber_));
        return 1;
    }
    if (blocked())
        return 0;
    killState(current_);
    current_ = stored_;
    stored_ = nullptr;
    previousNumber_ = currentNumber_;
    currentNumber_ = current_->GetNumber();
    current_->Resume();
    return 1;
}

int SlgSystem::OnEndUnitAction(KdMessageRecord*) {
    // The unit system ends the unit's action; without one no unit acts.
    return 1;
}

// Hands a wrapped message to one particular state: word 6 names the state number, word 7 the inner
// message's id. It answers 0 while another state is current, and 1 without delivering when there
// is no state at all.
int SlgSystem::OnPostStateMessage(KdMessageRecord* message) {
    if (!current_)
        return 1;
    if (currentNumber_ != message->ints[6])
        return 0;
    KdMessage inner(current_, message->ints[7]);
    KdMessageRecord* m = inner.GetMessage();
    if (m) {
        // The payload is copied whole, so words 6 and 7 of the inner message still hold the state
        // number and id. The receiver must not read them as arguments of its own.
        std::memcpy(m->ints, message->ints, sizeof m->ints);
        std::memcpy(m->floats, message->floats, sizeof m->floats);
        std::memcpy(m->extra, message->extra, sizeof m->extra);
        std::memcpy(m->extraBytes, message->extraBytes, sizeof m->extraBytes);
        current_->OnMessage(m);
    }
    return 1;
}

// Runs from BmSystemPreUpdate. The counter raised here is set back to 0 by Phase1Begin.
void SlgSystem::PreFrame() {
    // The unit sync, the action camera and the camera smoothing belong to servers this battle
    // creates under its manager group; none runs yet. The units' frame steps run through the
    // step the unit folder installs.
    ++frameWord_;
    if (g_unitFrameStep)
        g_unitFrameStep();
    CamSysFrameStep();
}

void SlgSetUnitFrameStep(void (*step)()) {
    g_unitFrameStep = step;
}

// The table is copied, so the caller's struct need not outlive the call. Null puts back an empty
// table, which turns the steps off; the other table setters here work the same way.
void SlgSetBootUnitHooks(const SlgBootUnitHooks* hooks) {
    g_bootUnits = hooks ? *hooks : SlgBootUnitHooks{};
}

const SlgBootUnitHooks& SlgGetBootUnitHooks() {
    return g_bootUnits;
}

void SlgSetBootMapHooks(const SlgBootMapHooks* hooks) {
    g_bootMap = hooks ? *hooks : SlgBootMapHooks{};
}

const SlgBootMapHooks& SlgGetBootMapHooks() {
    return g_bootMap;
}

void SlgRequestBattleArea(int32_t area) {
    if (area >= 0 && area <= 4 && g_bootMap.selectArea)
        g_bootMap.selectArea(area);
}

void SlgKeepLocalArea(int32_t area) {
    const int32_t mine = SlgGetMyInfluence();
    // Outside the local player's own phase the request is ignored here, so looking at another area
    // during the opponent's phase does not change where the next own phase opens.
    if (g_pSlgSystem && mine >= 0 && area >= 0 && area <= 4 && BmGetActiveBattlePhase() == mine)
        g_pSlgSystem->SetInfluenceArea(mine, area);
}

void SlgSetBootEffectHooks(const SlgBootEffectHooks* hooks) {
    g_bootEffects = hooks ? *hooks : SlgBootEffectHooks{};
}

const SlgBootEffectHooks& SlgGetBootEffectHooks() {
    return g_bootEffects;
}

namespace {
SlgBootServerHook g_bootServers = nullptr;
}  // namespace

void SlgSetBootServerHook(SlgBootServerHook hook) {
    g_bootServers = hook;
}

SlgBootServerHook SlgGetBootServerHook() {
    return g_bootServers;
}

// A refusal returns 0 before anything is changed. An accepted 255 (between phases) leaves
// activePhase as it was but still clears the acting unit and ends the operations.
int SlgSystem::BeginPhase(int32_t influence) {
    // Without a unit system every influence is accepted as the phase owner. Influences are
    // bytes: 255 is -1, between phases.
    const SlgPhaseUnitHooks& units = SlgGetPhaseUnitHooks();
    if (units.acceptPhase && !units.acceptPhase(static_cast<int8_t>(influence)))
        return 0;
    SlgSetViewInfluence(SlgGetMyInfluence());
    if (info_ && info_->GetSlice()) {
        if (influence >= 0 && influence <= 1)
            info_->GetSlice()->activePhase = static_cast<int8_t>(influence);
        info_->GetSlice()->actingUnitId = -1;
    }
    if (units.endAllOperations)
        units.endAllOperations();
    return 1;
}

// Holds the arms of one member, and the first save wins: a second call for the same id keeps the
// earlier values, and one for another id is reported and ignored. Null weapons are stored as five
// -1 entries.
void SlgSystem::SaveMemberArms(int32_t memberId, int8_t armsByte, int16_t armsKind,
                               const int16_t weapons[5]) {
    if (memberBackup_.id != -1) {
        if (memberBackup_.id != memberId)
            ErrorDialogPrintf(1100, "Id=[%d],NewId=[%d]", static_cast<int>(memberBackup_.id),
                              static_cast<int>(memberId));
        return;
    }
    memberBackup_.id = memberId;
    memberBackup_.armsByte = armsByte;
    memberBackup_.armsKind = armsKind;
    for (int i = 0; i < 5; ++i)
        memberBackup_.weapons[i] = weapons ? weapons[i] : -1;
}

namespace {

// The army's current squad slice, null without one.
BmSquadSave* currentSquad() {
    BmArmyInfo* army = BmGetArmyInfo();
    BmArmySave* save = army ? army->GetArmySave() : nullptr;
    if (!save || save->currentSquad < 0 || save->currentSquad >= 16)
        return nullptr;
    return &save->squads[save->currentSquad];
}

}  // namespace

// Returns 0 and leaves any earlier backup alone when there is no current squad. Otherwise it
// overwrites the backup, so a later call moves the point a restore goes back to. The assertion
// keeps the raw copy valid if the save struct changes size.
int SlgSystem::BackupSquad() {
    static_assert(sizeof squadBackup_ == sizeof(BmSquadSave));
    BmSquadSave* squad = currentSquad();
    if (!squad)
        return 0;
    std::memcpy(squadBackup_, squad, sizeof squadBackup_);
    squadTaken_ = 1;
    return 1;
}

// Looks up the member by id among the 111 save entries and stops at the first one in use. A member
// of kind 1 is left as it is. The backup is released even when nobody matched, so SaveMemberArms
// can take a new member.
void SlgSystem::restoreMemberArms() {
    if (memberBackup_.id == -1)
        return;
    BmArmyInfo* army = BmGetArmyInfo();
    BmArmySave* save = army ? army->GetArmySave() : nullptr;
    for (int i = 0; save && i < 111; ++i) {
        BmMemberSave& m = save->members[i];
        if (!m.inUse || m.memberId != memberBackup_.id)
            continue;
        if (m.kind != 1) {
            m.armsKind = static_cast<uint8_t>(memberBackup_.armsByte);
            // The cast keeps the bits: an empty slot saved as -1 is written as 65535.
            for (int w = 0; w < 5; ++w)
                m.weapons[w] = static_cast<uint16_t>(memberBackup_.weapons[w]);
        }
        break;
    }
    memberBackup_.id = -1;
}

void SlgSystem::StartCameraWorkA(const CamSysEventParam& param, int keep) {
    cameraWorkKind_ = 1;
    CamSysRunEvent(new CamSysCloseUpEvent(param), keep);
}

void SlgSystem::StartCameraWorkB(int keep) {
    cameraWorkKind_ = 0;
    CamSysRunEvent(new CamSysReturnEvent(), keep);
}

int SlgSystem::IsCameraWorkDone() const {
    const CamSysEvent* work = CamSysGetEvent();
    return !work || work->ended ? 1 : 0;
}

void SlgSystem::StartFollowCamera(int32_t unitId, int32_t yawOffset, int32_t mode, int keep) {
    CamSysEventParam param(true);
    param.SetFromUnit(unitId, yawOffset, mode);
    // Without the camera system or the unit there is nothing to look at.
    if (param.unitId < 0)
        return;
    StartCameraWorkA(param, keep);
}

// The flag makes a second call harmless. g_pSlgSystem stays set until the end, so tasks that look
// up the battle while being killed still find it.
void SlgSystem::Kill() {
    if (killed_)
        return;
    killed_ = true;
    CamSysClearEvent();
    // Servers and debug tools end before the states, and both states end before the group that is
    // their parent, so no state pointer is used after its group has gone.
    if (managerGroup_)
        managerGroup_->Kill();
    managerGroup_ = nullptr;
    if (debugGroup_)
        debugGroup_->Kill();
    debugGroup_ = nullptr;
    killState(current_);
    killState(stored_);
    if (stateGroup_)
        stateGroup_->Kill();
    stateGroup_ = nullptr;
    textPack_ = 8;
    // Needs both a backup and a request for it. The squad is looked up again, so the copy goes to
    // whichever squad is current now.
    if (squadTaken_ && squadRestore_) {
        if (BmSquadSave* squad = currentSquad())
            std::memcpy(squad, squadBackup_, sizeof squadBackup_);
        squadTaken_ = squadRestore_ = 0;
    }
    restoreMemberArms();
    memberBackup_ = MemberBackup{};
    if (BmGameInfoMan* man = BmGetGameInfoMan())
        man->EndMission();
    KdUnit::Kill();
    if (g_pSlgSystem == this)
        endBattle();
    g_viewGroup = g_localGroup = nullptr;
    g_localPlayer = nullptr;
}

void SlgSetLocalPlayer(BmSlgPlayer* player, BmUnitGroup* group) {
    g_localPlayer = player;
    g_localGroup = group;
}
BmSlgPlayer* SlgGetLocalPlayer() {
    return g_localPlayer;
}
BmUnitGroup* SlgGetLocalGroup() {
    return g_localGroup;
}
BmUnitGroup* SlgGetViewGroup() {
    return g_viewGroup;
}

// Answers -1 without a local group. Callers here rely on that: SlgSetViewInfluence turns -1 into
// no view group, and SlgKeepLocalArea does nothing.
int32_t SlgGetMyInfluence() {
    return g_localGroup ? g_localGroup->GetInfluence() : -1;
}

int32_t SlgGetMySide() {
    return g_localGroup ? g_localGroup->GetSide() : -1;
}

int32_t SlgGetMyPlayerNo() {
    return g_localPlayer ? g_localPlayer->slot : -1;
}

int32_t SlgGetMyCountryId() {
    const int32_t influence = SlgGetMyInfluence();
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg || influence < 0 || influence > 1)
        return -1;
    return slg->battleInfo.influences[influence].GetCountryId();
}

// Influences other than 0 and 1 clear the view group, so SlgGetViewGroup can answer null during a
// battle.
void SlgSetViewInfluence(int32_t influence) {
    g_viewGroup = influence >= 0 && influence <= 1
                      ? BmGetInfluenceGroup(static_cast<int8_t>(influence))
                      : nullptr;
}

void SlgSetInterfaceHooks(const SlgInterfaceHooks* hooks) {
    g_interface = hooks ? *hooks : SlgInterfaceHooks{};
}

const SlgInterfaceHooks& SlgGetInterfaceHooks() {
    return g_interface;
}

namespace {
SlgBootInterfaceHooks g_bootInterface = {};
}  // namespace

void SlgSetBootInterfaceHooks(const SlgBootInterfaceHooks* hooks) {
    g_bootInterface = hooks ? *hooks : SlgBootInterfaceHooks{};
}

const SlgBootInterfaceHooks& SlgGetBootInterfaceHooks() {
    return g_bootInterface;
}

void SlgSetEventScriptQuery(int (*query)()) {
    g_eventQuery = query;
}

// Without a query no script counts as running, so the state machine is then held back only by its
// own lock.
int SlgIsEventScriptActive() {
    return g_eventQuery && g_eventQuery() ? 1 : 0;
}

void SlgSetBattleScriptEventHook(int (*raise)(int32_t event, int32_t a, int32_t b)) {
    g_raiseScriptEvent = raise;
}

int SlgRaiseBattleScriptEvent(int32_t event, int32_t a, int32_t b) {
    if (event < 1 || event > 16 || !g_raiseScriptEvent)
        return 0;
    return g_raiseScriptEvent(event, a, b) ? 1 : 0;
}

int32_t SlgGetMissionType() {
    BmMissionEntry* e = BmGetMissionEntry(-1);
    return e && e->record ? BmRd32(e->record, 0) : -1;
}

// Falls back to one tick per frame when the settings do not exist.
float SlgFrameStep() {
    const KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

namespace {

// What the battle camera's events change of the battle system and the screen.
int viewFlag() {
    return g_pSlgSystem ? g_pSlgSystem->GetViewFlag() : 0;
}

void setViewFlag(int on) {
    if (g_pSlgSystem)
        g_pSlgSystem->SetViewFlag(on);
}

void setReturnMark(int on) {
    if (g_pSlgSystem)
        g_pSlgSystem->SetReturnMark(on);
}

// A view flag of 2, the value from boot until the first return, counts as a close-up here too; a
// return mark of 1 overrides either flag.
int closeUpView() {
    return g_pSlgSystem && g_pSlgSystem->GetViewFlag() != 0 && g_pSlgSystem->GetReturnMark() != 1;
}

// 0 black at once, 1 out of black and 2 into black over `time` frame steps, 3 clear at once.
void fade(int32_t mode, int32_t time) {
    BmSimpleFade* f = BmSimpleFade::GetInstance();
    if (!f)
        return;
    // The colour is the one the fade ends on: opaque black for modes 0 and 2, fully transparent
    // for 1 and 3. Mode 2 with time 30 reaches black after 30 steps, while modes 0 and 3 ignore
    // the time and pass 0.
    const uint32_t colour = mode == 0 || mode == 2 ? 0xff000000u : 0u;
    f->Start(colour, 0, mode == 1 || mode == 2 ? float(time) : 0.0f);
}

int aiActing() {
    return AISystem::IsActive();
}

void musicOffset(float offset) {
    if (KdSoundService* sound = KdSoundGetService())
        sound->SetMusicLevelOffset(offset);
}

// The return centres the interface on the camera's target in the current area.
void interfaceMessage(int32_t message, const SvVector* point) {
    // The event carries only integer words, so the coordinates travel as raw float bits: 1.0f is
    // sent as 1065353216. The receiver must cast the bits back, not convert the number. The point
    // must not be null.
    const int32_t values[4] = {BmGetCurrentBattleArea(), std::bit_cast<int32_t>(point->x),
                               std::bit_cast<int32_t>(point->y), std::bit_cast<int32_t>(point->z)};
    SlgRaiseBattleEvent(message, values, 4);
}

}  // namespace

// Reads the camera's current hooks, replaces these entries and writes the table back, so entries
// not named here keep their values. The linked functions look up g_pSlgSystem when called, so the
// link holds across battles and between them.
void SlgSystemCameraLink() {
    CamSysHooks h = CamSysGetHooks();
    h.viewFlag = &viewFlag;
    h.setViewFlag = &setViewFlag;
    h.setReturnMark = &setReturnMark;
    h.closeUpView = &closeUpView;
    h.fade = &fade;
    h.aiActing = &aiActing;
    h.musicOffset = &musicOffset;
    h.eventActive = &SlgIsEventScriptActive;
    h.maskDisplayFlags = &SlgMaskDisplayFlags;
    h.interfaceMessage = &interfaceMessage;
    h.frameStep = &SlgFrameStep;
    CamSysSetHooks(&h);
}

// Does nothing between battles, when no system exists.
void BmSystemPreUpdate() {
    if (g_pSlgSystem)
        g_pSlgSystem->PreFrame();
}
