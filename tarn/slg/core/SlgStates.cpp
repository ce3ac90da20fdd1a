/*
 * Carries a battle phase from its start through the choice and action of units, and holds the hook
 * tables by which units, map and interface plug into it. A state is built from its request
 * message, installs an action table and advances a step machine, returning whenever it must wait.
 * START_PHASE leads to SELECT_UNIT, START_UNIT_ACTION hands over to MOVE, and END_UNIT_ACTION
 * comes back to SELECT_UNIT, which asks for the end of the phase. Occupation, repair, rescue,
 * riding and the live camera are side trips that restore the state before them. The hook tables
 * are shared: repair and rescue also ask the occupation hooks about the acting unit.
 */
#include "tarn/slg/core/SlgStates.h"

#include <algorithm>
#include <bit>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmBattleResult.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/BmSpawnSource.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/SlgBuddyEffectManager.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgPartProcess.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

BmSlgSave* slice() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->GetSlice() : nullptr;
}

// Influence 0 is preferred, 1 is the answer when 0 is not bound, and -1 means there is none.
// START_PHASE compares with it to know whether a new turn opens.
int8_t firstBoundInfluence() {
    for (int8_t i = 0; i < 2; ++i) {
        BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        if (inf && inf->bound)
            return i;
    }
    return -1;
}

// Null until a hook is set, and SlgMaskDisplayFlags does nothing until then.
void (*g_maskDisplayFlags)(uint32_t, uint32_t) = nullptr;

}  // namespace

namespace {
// Both tables start empty and hold copies. The callers test each callback before use, so a missing
// one means that its work is skipped.
SlgPhaseUnitHooks g_phaseUnits = {};
SlgPhaseMapHooks g_phaseMap = {};

// Without a hook the map counts as idle, so the waits of START_PHASE and of the unit announcement
// pass.
int mapBusy() {
    return g_phaseMap.busy && g_phaseMap.busy();
}
}  // namespace

// The table is copied, so the caller's own need not live on; null empties it again.
void SlgSetPhaseUnitHooks(const SlgPhaseUnitHooks* hooks) {
    g_phaseUnits = hooks ? *hooks : SlgPhaseUnitHooks{};
}

void SlgSetPhaseMapHooks(const SlgPhaseMapHooks* hooks) {
    g_phaseMap = hooks ? *hooks : SlgPhaseMapHooks{};
}

const SlgPhaseMapHooks& SlgGetPhaseMapHooks() {
    return g_phaseMap;
}

const SlgPhaseUnitHooks& SlgGetPhaseUnitHooks() {
    return g_phaseUnits;
}

// Shares sum among the players of an influence. They are counted from index 0 up to the first gap,
// five at most, and a sum of 0 or less changes nothing.
void SlgDistributeCommandPoints(int32_t influence, int32_t sum) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg || sum <= 0)
        return;
    int8_t n = 0;
    while (n < 5 && slg->FindPlayerByInfluence(static_cast<int8_t>(influence), n))
        ++n;
    if (n == 0)
        return;
    // Rounds up, so the players together may get more than sum: 7 points for 3 players give (7 +
    // 2) / 3 = 3 each, 9 in all. A player holding 19 points ends at the limit of 20.
    const int32_t share = (sum + n - 1) / n;
    for (int8_t i = 0; i < n; ++i) {
        BmSlgPlayer* p = slg->FindPlayerByInfluence(static_cast<int8_t>(influence), i);
        p->commandPoints = std::clamp(p->commandPoints + share, 0, 20);
    }
}

// START_PHASE ---------------------------------------------------------------------------------

namespace {
// The numbers are not the running order: Run calls 1, then 3, then 2, so the strikes come between
// the banner and the command points.
const KdActionRow kStartPhaseActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateStartPhase, Run)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateStartPhase, Banner)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateStartPhase, CommandPoints)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgSysStateStartPhase, Strikes)},
    {nullptr, -1, nullptr},
};

int screenBusy(int32_t screen) {
    const SlgInterfaceHooks& ui = SlgGetInterfaceHooks();
    return ui.isScreenBusy && ui.isScreenBusy(screen);
}

// The interface's busy test: the phase banner is up or the command point gauge still counts.
int interfaceBusy() {
    return screenBusy(0) || screenBusy(kSlgScreenCommandGauge);
}
}  // namespace

// Without a message influence_ is -1, which isComputerPhase takes for no computer phase, so no
// force AI is started for it.
SlgSysStateStartPhase::SlgSysStateStartPhase(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, kSlgStateStartPhase),
      influence_(static_cast<int8_t>(message ? message->ints[0] : -1)) {
    SetTag(YqMakeTag("SSSF"));
    SetActionTable(kStartPhaseActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("START_PHASE");
}

namespace {
// An influence no player controls: the AI plays its phase.
int isComputerPhase(int8_t influence) {
    // Bit 0 of phase[34] marks an influence that a player controls. An influence that is missing
    // or not bound does not count as the computer's either.
    BmInfluenceInfo* inf = influence >= 0 ? BmGetInfluenceInfo(influence) : nullptr;
    return inf && inf->bound && !(inf->phase[34] & 1);
}
}  // namespace

// The one-time work of a phase, done from step 0 of Run. The turn counter goes up before the map
// hears of the new turn, and the opening camera comes last.
void SlgSysStateStartPhase::begin() {
    if (AISystem* ai = AISystem::GetInstance()) {
        // The force AIs of the computer's influences, made once before the first phase.
        if (!ai->HasCreatedForces())
            ai->CreateForces();
        // Clears the force of the phase before, so a human phase does not inherit an active AI
        // force.
        ai->SetActiveForce(255);
        if (isComputerPhase(influence_))
            ai->SetActiveForce(influence_);
    }
    if (owner_)
        owner_->BeginPhase(influence_);
    // A phase of the first influence opens a turn: the map's turn work, the areas' effects.
    if (influence_ == firstBoundInfluence())
        if (BmSlgSave* s = slice()) {
            // The number stops at 99, but the map's turn work is still called on each later turn.
            if (s->turnNumber < 99)
                ++s->turnNumber;
            if (g_phaseMap.turnBegin)
                g_phaseMap.turnBegin(s->turnNumber);
            if (g_phaseMap.refreshAreaPartEffects)
                g_phaseMap.refreshAreaPartEffects();
        }
    if (g_phaseMap.resetOrders)
        g_phaseMap.resetOrders();
    if (SlgBuddyEffectManager* buddy = SlgBuddyEffectManager::GetInstance())
        buddy->ClearAllPicks();
    if (g_phaseUnits.startOfPhase)
        g_phaseUnits.startOfPhase(influence_);
    openingCamera();
}

// The first stronghold the influence owns whose stronghold type (payload word 0) is 1, else its
// first stronghold at all; null when it owns none.
namespace {
const BmStrongholdEntry* openingStronghold(int32_t influence) {
    const BmBattleInfo* info = BmGetBattleInfo();
    // The count is held to 0..24, so a wrong value in the battle data cannot lead the loop past
    // the 24th entry.
    const int32_t count = info ? std::clamp<int32_t>(info->strongholdCount, 0, 24) : 0;
    const BmStrongholdEntry* first = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const BmStrongholdEntry& e = info->strongholds[i];
        if (!e.mapObject || e.GetOwnerInfluence() != influence)
            continue;
        // The map object's payload length (+4) must hold the type word at +64.
        const bool typed = static_cast<uint16_t>(BmRd16(e.mapObject, 4)) >= 4;
        if (typed && BmRd32(e.mapObject, 64) == 1)
            return &e;
        if (!first)
            first = &e;
    }
    return first;
}
}  // namespace

// The phase opens on its influence's area (the area it last opened on; at first the area of
// its leading stronghold, else the current one): the local influence's view switches there;
// the interface centres on it, at its leading unit, else that stronghold, else the origin.
void SlgSysStateStartPhase::openingCamera() {
    // Settles the area from three sources in turn and gives up if none names one. Whatever is
    // found is stored for the influence, so its next phase opens there again.
    int32_t area = owner_ ? owner_->GetInfluenceArea(influence_) : -1;
    const BmStrongholdEntry* hold = nullptr;
    // hold is looked up only when no area is remembered. When one is, hold stays null and a failed
    // openingFocus leaves the view at the origin.
    if (area == -1 && (hold = openingStronghold(influence_)) != nullptr) {
        // The map object's area index (byte 17); values outside 0..4 name no area.
        const int32_t a = static_cast<int8_t>(hold->mapObject[17]);
        area = a >= 0 && a <= 4 ? a : -1;
    }
    if (area == -1)
        area = BmGetCurrentBattleArea();
    if (area == -1)
        return;
    if (owner_)
        owner_->SetInfluenceArea(influence_, area);
    // The view is switched only on the members whose own influence plays; the area is remembered
    // and the event raised on the others too.
    if (influence_ == SlgGetMyInfluence() && area != BmGetCurrentBattleArea())
        SlgRequestBattleArea(area);
    float at[3] = {0.0f, 0.0f, 0.0f};
    if (!g_phaseUnits.openingFocus ||
        !g_phaseUnits.openingFocus(influence_, area, &at[0], &at[1], &at[2])) {
        if (hold) {
            float p[4];
            hold->GetPosition(p);
            at[0] = p[0];
            at[1] = p[1];
            at[2] = p[2];
        }
    }
    // The event carries integers, so the coordinates travel as their raw float bits and must be
    // cast back, not converted: 1.0f arrives as 0x3F800000.
    const int32_t values[4] = {area, std::bit_cast<int32_t>(at[0]), std::bit_cast<int32_t>(at[1]),
                               std::bit_cast<int32_t>(at[2])};
    SlgRaiseBattleEvent(kSlgOpeningCameraEvent, values, 4);
}

// In a versus battle the leader hands the match's lead to the first player of the influence
// whose phase starts; the match refuses a member that is not playing.
void SlgSysStateStartPhase::handOverLead() {
    // Nothing is to be done when the leader's own influence starts its phase. Otherwise the first
    // player's member number must lie within 0..3 before it is handed to the match.
    if (SlgGetMissionType() != 4 || !SlgIsLeader() || influence_ == SlgGetMyInfluence())
        return;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* first = slg ? slg->FindPlayerByInfluence(influence_, 0) : nullptr;
    NetworkProcess* network = NetworkProcess::GetInstance();
    if (first && network && first->memberId >= 0 && first->memberId < 4)
        network->ChangeLeader(first->memberId);
}

// Prepares the phase, waits for the map, the discover check and the other members, then calls the
// banner, the strikes and the command points and asks for SELECT_UNIT. The step is written before
// each CallAction, which makes Run resume at the following one.
void SlgSysStateStartPhase::Run() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            begin();
            step = 1;
            [[fallthrough]];
        case 1: {
            // The map's phase work starts once its turn work is done.
            if (mapBusy())
                break;
            if (g_phaseMap.phaseBegin) {
                const BmInfluenceInfo* inf = BmGetInfluenceInfo(influence_);
                g_phaseMap.phaseBegin(inf ? inf->side : -1);
            }
            // Raised once the map's phase work has been started; step 3 holds until the flags of
            // all members are in. That keeps a faster member from reaching the banner and the
            // strikes ahead of the rest.
            SlgControlSendFlags(0x04);
            // The phase's discover check of slot 1, which every member waits for.
            if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
                scout->RequestDiscoverCheck(1);
            step = 2;
            break;
        }
        case 2:
            // Without a scout server there is no check to wait for. With one, the slot is closed
            // by FinishCheck only after WaitCheck has reported it ready.
            if (SlgScoutServer* scout = SlgScoutServer::GetInstance()) {
                if (!scout->WaitCheck(1))
                    break;
                scout->FinishCheck(1);
            }
            step = 3;
            [[fallthrough]];
        case 3:
            if (!SlgControlConsumeAll(0x04))
                break;
            // Runs after the meeting point, when the members have all taken part in the phase
            // start under the old leader.
            handOverLead();
            step = 4;
            [[fallthrough]];
        case 4:
            if (mapBusy())
                break;
            // Every active player's per-phase notification.
            if (g_pBmGameInfo)
                g_pBmGameInfo->NotifyPlayersA();
            // Clears the display down to bit 0x400000 and adds 0x1009080 before the banner comes
            // up.
            SlgMaskDisplayFlags(0x400000, 0x1009080);
            step = 7;
            CallAction(1);
            break;
        case 7:
            step = 9;
            CallAction(3);
            break;
        case 9:
            step = 13;
            CallAction(2);
            break;
        case 13: {
            // The leader lets the AI think for a computer influence.
            if (AISystem* ai = AISystem::GetInstance();
                ai && isComputerPhase(influence_) && SlgIsLeader()) {
                ai->SetActiveForce(influence_);
                ai->StartThink();
            }
            if (CamSys* camera = CamSys::GetInstance())
                camera->mode = 2;
            // In the own phase a unit lost from sight stays discovered until the phase ends;
            // in the others' the own reports start empty.
            const int32_t mySide = SlgGetMySide();
            if (SlgScoutServer* scout = SlgScoutServer::GetInstance();
                scout && (mySide == 0 || mySide == 1)) {
                if (influence_ == SlgGetMyInfluence()) {
                    // The 0 holds for the length of the own phase; END_PHASE sets it back to 1 and
                    // asks for the lost check.
                    scout->SetImmediateLoss(mySide, 0);
                } else {
                    scout->ClearDiscoveredReports(mySide, 1);
                    scout->ClearLostReports(mySide, 1);
                }
            }
            SlgSysChangeStateSelectUnit select;
            select.SetInt(0, -1);
            select.Send();
            MarkFinished();
            EndAction();
            step = 14;
            break;
        }
        default:
            break;
    }
}

// Returns right after raising the event and tests the screen from the next call on, so the
// interface gets a chance to put the banner up before the wait can end.
void SlgSysStateStartPhase::Banner() {
    int32_t& step = Step();
    if (step == 0) {
        const int32_t banner = 28;
        SlgRaiseBattleEvent(14, &banner, 1);
        step = 1;
        return;
    }
    if (!screenBusy(0))
        EndAction();
}

void SlgSysStateStartPhase::CommandPoints() {
    int32_t& step = Step();
    if (step == 0) {
        // Without the hook the sum is 0 and nobody gains points, yet the gauge event below is
        // still raised and waited for.
        SlgDistributeCommandPoints(influence_, g_phaseUnits.commandPointSum
                                                   ? g_phaseUnits.commandPointSum(influence_)
                                                   : 0);
        SlgMaskDisplayFlags(~0u, 0x100);
        SlgRaiseBattleEvent(39);
        step = 1;
        return;
    }
    // Both the banner screen and the gauge have to be idle, unlike in Banner, which looks at the
    // first alone.
    if (!interfaceBusy())
        EndAction();
}

// Raises the script event, waits for the script to end, then starts the strikes and polls them.
// Without a strike manager the action ends as soon as the script is over.
void SlgSysStateStartPhase::Strikes() {
    int32_t& step = Step();
    if (step == 0) {
        // The event script of the phase start runs before the turn's strikes.
        SlgRaiseBattleScriptEvent(kSlgScriptEventPhaseStart, -1, -1);
        step = 1;
    }
    if (step == 1) {
        if (SlgIsEventScriptActive())
            return;
        if (g_pSlgStrikeManager) {
            BmSlgSave* s = slice();
            // Called once, as the step moves on right behind it; without a slice the turn is given
            // as 0.
            g_pSlgStrikeManager->StartPhase(s ? s->turnNumber : 0, influence_);
        }
        step = 2;
    }
    if (g_pSlgStrikeManager) {
        if (!g_pSlgStrikeManager->IsStartPhaseDone())
            return;
        // Done only after the strikes report their end; the phase end uses ResetPhase(0) for its
        // own.
        g_pSlgStrikeManager->ResetPhase(1);
    }
    EndAction();
}

// SELECT_UNIT ---------------------------------------------------------------------------------

namespace {
const KdActionRow kSelectUnitActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateSelectUnit, Run)},
    {nullptr, -1, nullptr},
};
}  // namespace

SlgSysStateSelectUnit::SlgSysStateSelectUnit(Task* parent, KdMessageRecord*)
    : SlgSysStateSimple(parent, kSlgStateSelectUnit) {
    SetTag(YqMakeTag("SSSU"));
    SetActionTable(kSelectUnitActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("SELECT_UNIT");
}

// Sets up the view on the first call and then decides anew on each call whether the phase goes on.
// No unit is chosen here: the state stands still until the phase is to end.
void SlgSysStateSelectUnit::Run() {
    int32_t& step = Step();
    if (step == 0) {
        // The camera returns to the overview and the interface shows whose phase it is.
        if (g_pSlgSystem && g_pSlgSystem->GetSettingWord(0)) {
            g_pSlgSystem->StartCameraWorkB(0);
            if (CamSys* camera = CamSys::GetInstance())
                camera->mode = 2;
        }
        // The two sets differ in three bits: the own phase has 0x1 and 0x2, the other one has
        // 0x20000 in their place.
        SlgSetDisplayFlags(BmGetActiveBattlePhase() == SlgGetMyInfluence() ? 0x14039c3 : 0x14239c0);
        step = 1;
    }
    BmSlgSave* s = slice();
    const int8_t active = s ? s->activePhase : -1;
    BmInfluenceInfo* inf = active >= 0 ? BmGetInfluenceInfo(active) : nullptr;
    // A human phase waits for the player's choice or the end-of-phase request (control flag
    // 8, raised by every playing member); a computer phase waits while its force AI thinks
    // (the AI starts the unit actions and ends the phase), and ends at once without one.
    if (inf && inf->bound && (inf->phase[34] & 1) && !(SlgIsLeader() && SlgControlConsumeAll(8)))
        return;
    if (inf && inf->bound && !(inf->phase[34] & 1) && AISystem::IsActive())
        return;
    // Also reached when there is no slice, no active phase or an unbound influence, so a phase
    // that nobody can play ends on the first call.
    SlgSysChangeStateEndPhase end;
    end.Send();
    MarkFinished();
    EndAction();
}

// START_UNIT_ACTION ---------------------------------------------------------------------------

namespace {
// The empty table stands in for a missing one, so g_actionUnits is never null and callers need to
// test only the callback they want.
const SlgActionUnitHooks kNoActionUnits = {};
const SlgActionUnitHooks* g_actionUnits = &kNoActionUnits;

const KdActionRow kStartUnitActionActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateStartUnitAction, Run)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateStartUnitAction, Permission)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateStartUnitAction, Announcement)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgSysStateStartUnitAction, HandOver)},
    {nullptr, 4, KD_ACTION_HANDLER(SlgSysStateStartUnitAction, Abort)},
    {nullptr, -1, nullptr},
};

// A missing influence counts as not human, and actingPlayerNo then looks for the first player of
// the active influence.
int humanPhase() {
    const int32_t active = BmGetActiveBattlePhase();
    BmInfluenceInfo* inf = active >= 0 ? BmGetInfluenceInfo(static_cast<int8_t>(active)) : nullptr;
    return inf && (inf->phase[34] & 1);
}

// The player who asks for the unit: the local one in a human phase, else the first of the
// active influence.
int32_t actingPlayerNo() {
    if (humanPhase())
        return SlgGetMyPlayerNo();
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const int32_t active = BmGetActiveBattlePhase();
    BmSlgPlayer* first = slg ? slg->FindPlayerByInfluence(static_cast<int8_t>(active), 0) : nullptr;
    // -1 goes into the request when the influence has no player.
    return first ? first->slot : -1;
}

// With no check hook a unit is reported as missing, which makes START_UNIT_ACTION abort instead of
// starting a unit nobody can vouch for.
uint32_t unitCheck(int32_t unitId) {
    return g_actionUnits->check ? static_cast<uint32_t>(g_actionUnits->check(unitId))
                                : SlgSysStateStartUnitAction::kMissing;
}
}  // namespace

int SlgBattleAreaBusy() {
    const SlgBootMapHooks& map = SlgGetBootMapHooks();
    return map.areaBusy && map.areaBusy() ? 1 : 0;
}

void SlgSetActionUnitHooks(const SlgActionUnitHooks* hooks) {
    // Unlike the other hook tables this one is kept by pointer, so the caller's table has to stay
    // alive as long as it is set.
    g_actionUnits = hooks ? hooks : &kNoActionUnits;
}

const KdMessageMapEntry SlgSysStateStartUnitAction::kMessageMap[] = {
    {100000, "SLG_SYS_STATE_START_UNIT_ACTION_MSG_REPLY",
     KdHandler(&SlgSysStateStartUnitAction::OnReply), "SlgSysStateStartUnitAction"},
    {0, nullptr, nullptr, nullptr},
};

// The message gives the unit and the selection mode. REINFORCE sends mode 0, with which
// Announcement leaves out the point change for choosing a unit.
SlgSysStateStartUnitAction::SlgSysStateStartUnitAction(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, kSlgStateStartUnitAction),
      unitId_(message ? message->ints[0] : -1),
      selectMode_(message ? message->ints[1] : 0) {
    SetTag(YqMakeTag("SSSU"));
    AddMessageMap(kMessageMap);
    SetActionTable(kStartUnitActionActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("START_UNIT_ACTION");
}

// The unit is checked and the messages are read before Update, so a lost unit or a reply takes
// effect in the same frame. Bits are only added to status_, so a unit once found missing or dead
// stays so for this state.
void SlgSysStateStartUnitAction::Phase1Begin() {
    status_ |= unitCheck(unitId_) & (kMissing | kDead);
    ProcessMessages();
    Update();
}

int SlgSysStateStartUnitAction::OnReply(KdMessageRecord* message) {
    // A reply of 0 grants the unit and any other value denies it.
    status_ |= message->ints[0] == 0 ? kGranted : kDenied;
    return 1;
}

// Calls permission, announcement and hand-over one after the other and then asks for MOVE. A
// failure leads to step 40 and the Abort action instead.
void SlgSysStateStartUnitAction::Run() {
    int32_t& step = Step();
    // Tested whenever Run gets control back. While a called action is running, that action has to
    // notice the failure itself and end, which is why Permission looks at the same mask. From step
    // 40 on the way out is already chosen.
    if ((status_ & kAbortMask) && step < 40)
        step = 40;
    switch (step) {
        case 0:
            // Takes away bits 0x1 and 0x2 and leaves the rest as it is.
            SlgMaskDisplayFlags(~(0x1u | 0x2u), 0);
            step = 10;
            [[fallthrough]];
        case 10:
            step = 20;
            CallAction(1);
            break;
        case 20:
            step = 30;
            CallAction(2);
            break;
        case 30:
            step = 50;
            CallAction(3);
            break;
        case 40:
            step = 41;
            CallAction(4);
            break;
        case 50: {
            // Adds 0x200000 for the action; an occupation hides the same bit for its duration.
            SlgMaskDisplayFlags(~0u, 0x200000);
            if (SlgBuddyEffectManager* buddy = SlgBuddyEffectManager::GetInstance())
                buddy->Activate();
            SlgSysChangeStateMove move;
            move.Send();
            MarkFinished();
            EndAction();
            step = 51;
            break;
        }
        default:
            break;
    }
}

// Sends one request and waits for OnReply to set a bit in status_. Nothing is sent while the
// battle area is still busy.
void SlgSysStateStartUnitAction::Permission() {
    int32_t& step = Step();
    if (status_ & kAbortMask) {
        EndAction();
        return;
    }
    if (step == 0) {
        if (SlgBattleAreaBusy())
            return;
        // The unit must stand in the current battle area before the leader is asked.
        if (unitCheck(unitId_) & kOtherArea) {
            status_ |= kOtherArea;
            EndAction();
            return;
        }
        SlgNetCmdSelectRequest request;
        request.Init();
        request.select.unitId = unitId_;
        request.select.player = static_cast<int8_t>(actingPlayerNo());
        request.select.selectionMode = static_cast<uint8_t>(selectMode_);
        NetworkSendPacket(&request.header);
        // Any value but 0 would do: it keeps the request from being sent again while the answer is
        // awaited.
        step = 21;
    }
    if (status_ & (kGranted | kAbortMask))
        EndAction();
}

void SlgSysStateStartUnitAction::Announcement() {
    int32_t& step = Step();
    if (unitFails()) {
        EndAction();
        return;
    }
    switch (step) {
        case 0: {
            // The others get the camera packet when the AI acts or the battle is versus, with mode
            // 0 for the AI and 1 otherwise.
            if (AISystem::IsActive() || SlgGetMissionType() == 4) {
                SlgNetCmdInterceptCamera camera;
                camera.Init()->value = unitId_;
                camera.mode = AISystem::IsActive() ? 0 : 1;
                NetworkSendPacketToOthers(&camera.header);
            }
            const int32_t points = BmGetPotentialDefine(8);
            // Sent by the leader alone, so the change is counted once and not once for each
            // member. A definition of 0 sends nothing.
            if (selectMode_ && SlgIsLeader() && points != 0 && g_actionUnits->side) {
                SlgNetCmdValue value;
                value.Init()->delta = points;
                value.side = static_cast<int8_t>(g_actionUnits->side(unitId_));
                NetworkSendPacket(&value.header);
            }
            step = 10;
            break;
        }
        case 10:
            SlgRaiseBattleEvent(31, &unitId_, 1);
            if (g_phaseMap.actionBegin)
                g_phaseMap.actionBegin();
            step = 11;
            [[fallthrough]];
        case 11:
            // Waits for the banner, the gauge and the map before the close-up takes the camera.
            if (interfaceBusy() || mapBusy())
                break;
            step = 20;
            [[fallthrough]];
        case 20: {
            SlgMaskDisplayFlags(~0x100u, 0);
            // A hidden unit gets no close-up, so the camera does not give its place away; without
            // the hook the unit counts as visible. Step 21 then passes without waiting for camera
            // work.
            followed_ = !(g_actionUnits->hidden && g_actionUnits->hidden(unitId_));
            if (CamSys* camera = CamSys::GetInstance())
                camera->mode = 2;
            // The close-up of the unit, behind it; the action starts once it has ended.
            if (followed_ && g_pSlgSystem)
                g_pSlgSystem->StartFollowCamera(unitId_, 0x8000, 2, 1);
            step = 21;
            [[fallthrough]];
        }
        case 21:
            if (followed_ && g_pSlgSystem && !g_pSlgSystem->IsCameraWorkDone())
                break;
            SlgRaiseBattleScriptEvent(kSlgScriptEventUnitAction, unitId_, -1);
            step = 31;
            [[fallthrough]];
        case 31:
            if (SlgIsEventScriptActive())
                break;
            // Called once the script has ended and before the polling in step 41, which waits
            // until the unit no longer reports that it is starting.
            if (g_actionUnits->activeStart)
                g_actionUnits->activeStart(unitId_);
            step = 41;
            break;
        case 41:
            if (g_actionUnits->starting && g_actionUnits->starting(unitId_))
                break;
            EndAction();
            break;
        default:
            break;
    }
}

// The potentials are triggered only for a unit of the local influence; for others, or without the
// hook, the action just ends.
void SlgSysStateStartUnitAction::HandOver() {
    if (unitFails()) {
        EndAction();
        return;
    }
    if (g_actionUnits->localInfluence && g_actionUnits->localInfluence(unitId_))
        if (SlgPotentialManager* potentials = SlgPotentialManager::GetInstance())
            potentials->Trigger(0, 0);
    EndAction();
}

// Goes out through END_UNIT_ACTION, which ends the interception, brings the camera back and asks
// for SELECT_UNIT.
void SlgSysStateStartUnitAction::Abort() {
    SlgSysChangeStateEndUnitAction end;
    end.Send();
    MarkFinished();
    EndAction();
}

// END_UNIT_ACTION -----------------------------------------------------------------------------

namespace {
// The camera-event packet to the other members.
void sendCameraAction(int32_t kind, int32_t flag) {
    // END_UNIT_ACTION sends kind 3 when its camera starts back and kind 6 when it has arrived;
    // KATYUSHA sends kind 6 when it is killed.
    SlgNetCmdCameraAction action;
    action.Init()->action = kind;
    action.word20 = flag;
    NetworkSendPacketToOthers(&action.header);
}
const KdActionRow kEndUnitActionActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateEndUnitAction, Run)},
    {nullptr, -1, nullptr},
};
}  // namespace

// The lock is taken at construction and given back in step 8, after the camera work, so it covers
// the whole way back to the overview.
SlgSysStateEndUnitAction::SlgSysStateEndUnitAction(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, kSlgStateEndUnitAction), quiet_(message ? message->ints[0] : 0) {
    SetTag(YqMakeTag("SSEU"));
    SetActionTable(kEndUnitActionActions);
    if (owner_)
        owner_->SetLock(1);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("END_UNIT_ACTION");
}

void SlgSysStateEndUnitAction::Run() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            // The interception of the action ends; the camera returns to the overview (at once
            // when quiet); in a versus battle the other members' cameras return with it.
            if (const SlgMoveInterceptHooks& h = SlgGetMoveInterceptHooks(); h.disable)
                h.disable();
            // The argument is 0 when quiet and 1 otherwise; the camera packet for the others
            // carries the same value.
            if (owner_)
                owner_->StartCameraWorkB(quiet_ ? 0 : 1);
            if (SlgGetMissionType() == 4)
                sendCameraAction(3, quiet_ ? 0 : 1);
            if (g_pSlgRadioVoice)
                g_pSlgRadioVoice->SetEnabled(0);
            step = 6;
            break;
        case 6:
            if (owner_ && !owner_->IsCameraWorkDone())
                break;
            step = 8;
            [[fallthrough]];
        case 8: {
            if (AISystem::IsActive() || SlgGetMissionType() == 4)
                sendCameraAction(6, 1);
            if (owner_)
                owner_->SetLock(0);
            // When quiet, no following state is requested here, so whoever asked for the quiet end
            // has to bring it.
            if (!quiet_) {
                SlgSysChangeStateSelectUnit select;
                select.SetInt(0, -1);
                select.Send();
            }
            MarkFinished();
            EndAction();
            step = 9;
            break;
        }
        default:
            break;
    }
}

// Passing states ------------------------------------------------------------------------------

namespace {
const KdActionRow kPassingActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStatePassing, Run)},
    {nullptr, -1, nullptr},
};
}  // namespace

// A state that does nothing but pass on. A next of 0 restores the state before it; a positive
// number requests that state.
SlgSysStatePassing::SlgSysStatePassing(Task* parent, int32_t number, const char* name, int32_t next)
    : SlgSysStateSimple(parent, number), next_(next) {
    SetActionTable(kPassingActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart(name);
}

// Done in a single call: INTERCEPT_CAMERA passes to END_UNIT_ACTION, while ATTACK, with 0, goes
// back to where it came from.
void SlgSysStatePassing::Run() {
    if (next_ > 0) {
        SlgSysChangeState change(next_);
        change.Send();
    } else {
        SlgSysRestoreState restore;
        restore.Send();
    }
    MarkFinished();
    EndAction();
}

namespace {
// Until a query is set no map object counts as a stronghold, and OCCUPY gives way to the state
// before it at once.
int (*g_isStronghold)(int32_t) = nullptr;

bool strongholdOf(KdMessageRecord* message) {
    return message && g_isStronghold && g_isStronghold(message->ints[0]);
}
}  // namespace

void SlgSetStrongholdQuery(int (*isStronghold)(int32_t instanceId)) {
    g_isStronghold = isStronghold;
}

namespace {
// Read by REPAIR and RESCUE as well, which take the acting unit, its side and its transform from
// here.
SlgOccupyHooks g_occupy = {};

const KdActionRow kOccupyActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateOccupy, Run)},
    {nullptr, -1, nullptr},
};

// Together 0x204804. Run takes these bits away at the start of the occupation and sets all four
// when it leaves.
constexpr uint32_t kOccupyDisplayFlags = 0x200000 | 0x800 | 0x4 | 0x4000;
// Set in CamSys for the length of the occupation; the constructor raises it and Kill clears it.
constexpr uint32_t kCameraOccupy = 0x8;
}  // namespace

void SlgSetOccupyHooks(const SlgOccupyHooks* hooks) {
    g_occupy = hooks ? *hooks : SlgOccupyHooks{};
}

// The message gives the stronghold, the character, a 1 when the other members are to be told, and
// a mark for an occupation made by another member.
SlgSysStateOccupy::SlgSysStateOccupy(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, kSlgStateOccupy),
      stronghold_(message ? message->ints[0] : -1),
      characterId_(message ? message->ints[1] : -1),
      remote_(message ? message->ints[3] : 0) {
    SetTag(YqMakeTag("SSOC"));
    SetActionTable(kOccupyActions);
    ChangeAction(0);
    // The query has to accept the object first; the detail hook then fills the kind, the event
    // argument and the position, and may still refuse. A missing detail hook does not count as a
    // refusal.
    const int found = strongholdOf(message) &&
                      (!g_occupy.stronghold ||
                       g_occupy.stronghold(stronghold_, &strongholdKind_, &eventArg_, position_));
    if (!found) {
        // Nothing to take: MOVE comes back in this frame.
        YqPrintWarning("[SLG][SysState] OCCUPY: map object %d is no stronghold.",
                       static_cast<int>(stronghold_));
        // Returns with kSkipPhase1 still set, which is how Kill tells that there is nothing to
        // undo.
        RestoreAndFinish();
        return;
    }
    if (message && message->ints[2] == 1) {
        SlgNetCmdOccupyStart start;
        start.Init()->value = stronghold_;
        start.value12 = characterId_;
        NetworkSendPacketToOthers(&start.header);
    }
    unitId_ = g_occupy.actingUnitId ? g_occupy.actingUnitId() : -1;
    // True for an unknown unit, for side 2 and for a unit that is not hidden. Otherwise Run has to
    // show the unit for the scene and hide it again afterwards.
    shown_ = unitId_ < 0 || (g_occupy.actingSide && g_occupy.actingSide() == 2) ||
             (g_actionUnits->hidden && !g_actionUnits->hidden(unitId_));
    cameraManual_ = !(g_pSlgSystem && g_pSlgSystem->GetSettingWord(0));
    if (CamSys* camera = CamSys::GetInstance())
        camera->flags |= kCameraOccupy;
    // Cleared last: from here on Kill takes the occupation as started and undoes the camera flag
    // and the occupation mark.
    ClearFlags(kSkipPhase1);
    LogStart("OCCUPY");
}

// The kKilled test lets the clean-up run once even if Kill is called again.
void SlgSysStateOccupy::Kill() {
    if (GetFlags() & kKilled)
        return;
    // An occupation that never started ends without a word.
    if (GetFlags() & kSkipPhase1) {
        SlgSysState::Kill();
        return;
    }
    // Undoes what the constructor and step 0 of Run set up, so that a state killed in the middle
    // of the scene leaves neither the camera flag nor the occupation mark behind.
    if (CamSys* camera = CamSys::GetInstance()) {
        camera->flags &= ~kCameraOccupy;
        camera->mode = 2;
    }
    if (g_pSlgSystem)
        g_pSlgSystem->SetOccupation(0);
    SlgSysStateSimple::Kill();
}

// The capture: to the leader with the gauge points of the capturing side and the unit's count
// in the battle result, unless another member captured; the gimmick states hear of it always.
void SlgSysStateOccupy::capture() {
    const int32_t side = g_occupy.actingSide ? g_occupy.actingSide() : -1;
    // An occupation seen from another member skips the packets and the count, as the capturing
    // member has dealt with them; doing it here too would count the capture twice.
    if (!remote_) {
        BmInfluenceInfo* active = BmGetActiveInfluenceInfo();
        const int8_t influence = active ? active->number : -1;
        SlgNetCmdOccupy occupy;
        occupy.Init()->instanceId = stronghold_;
        occupy.value = characterId_;
        occupy.side = influence;
        NetworkProcess* network = NetworkProcess::GetInstance();
        // Without a network process the member number is 0.
        occupy.memberId = static_cast<int8_t>(network ? network->GetMyMemberId() : 0);
        if (g_occupy.actingTransform)
            g_occupy.actingTransform(&occupy.transform.unitId, occupy.transform.position,
                                     occupy.transform.rotation);
        NetworkSendPacket(&occupy.header);
        // Definition 6 applies when the own side captures and 13 when the other does; 0 sends no
        // value packet.
        const int32_t points = BmGetPotentialDefine(influence == SlgGetMySide() ? 6 : 13);
        if (points != 0) {
            SlgNetCmdValue value;
            value.Init()->delta = points;
            value.side = influence;
            NetworkSendPacket(&value.header);
        }
        if (g_occupy.actingLocalCharacter && g_occupy.actingLocalCharacter()) {
            const BmCharacterCommon* common = BmGetCharacterCommonInfo();
            BmBattleResult* result = BmGetBattleResult();
            if (common && common->record && result)
                result->AddCount(characterId_,
                                 BmRd8(common->record, strongholdKind_ == 1 ? 0x44 : 0x43));
        }
    }
    if (g_occupy.captured)
        g_occupy.captured(stronghold_, side);
}

// The action camera looks down on the stronghold from its side.
void SlgSysStateOccupy::actionCamera() {
    SlgActionCamera* camera = SlgActionCamera::GetInstance();
    if (!camera)
        camera = SlgActionCamera::Start();
    if (!camera)
        return;
    // The eye stands 30 aside on both ground axes and 60 up, the target 30 up. A stronghold at
    // (100, 0, 100) is seen from (70, 60, 70) with the view on (100, 30, 100).
    const SvVector eye = {position_[0] - 30.0f, position_[1] + 60.0f, position_[2] - 30.0f, 1.0f};
    const SvVector target = {position_[0], position_[1] + 30.0f, position_[2], 1.0f};
    camera->SetEyeAndTarget(&eye, &target, 0);
    camera->StartTimer(1);
    camera->Activate();
}

// Plays the capture scene from step to step. Where a jump should take effect in the same frame,
// the step is changed and Run calls itself.
void SlgSysStateOccupy::Run() {
    const int unitGone = unitId_ < 0 ||
                         (unitCheck(unitId_) & (SlgSysStateStartUnitAction::kMissing |
                                                SlgSysStateStartUnitAction::kDead)) ||
                         (g_occupy.actingDown && g_occupy.actingDown());
    switch (step_) {
        case 0:
            if (g_pSlgSystem)
                g_pSlgSystem->SetOccupation(1);
            if (remote_ && g_pSlgRadioVoice)
                g_pSlgRadioVoice->SetEnabled(0);
            step_ = 1;
            [[fallthrough]];
        case 1:
            // A unit lost before the scene begins skips the capture altogether: step 12 puts the
            // voice back and step 13 restores the state before. Later steps do not test it again.
            if (unitGone) {
                step_ = 12;
                Run();
                return;
            }
            SlgMaskDisplayFlags(~kOccupyDisplayFlags, 0);
            if (!shown_ && g_occupy.showActing)
                g_occupy.showActing(1);
            if (CamSys* camera = CamSys::GetInstance()) {
                camera->mode = 2;
                camera->SetFollowUnit(unitId_);
            }
            cameraKept_ = cameraManual_;
            if (owner_)
                owner_->SetLock(1);
            step_ = 2;
            break;
        // The capture is booked when the camera has settled and before any of the waits, so it
        // does not depend on the scene being seen through.
        case 2:
            if (g_pSlgSystem && !g_pSlgSystem->IsCameraWorkDone())
                break;
            capture();
            // Only a manual camera gets the pause of 20 frame units; otherwise step 5 passes in
            // the same call.
            waitTimer_ = cameraKept_ ? 20.0f : 0.0f;
            step_ = 5;
            [[fallthrough]];
        case 5:
            if (waitTimer_ > 0.0f) {
                waitTimer_ -= SlgFrameStep();
                break;
            }
            actionCamera();
            // Kind 1 leaves here, without the hold of 60 frame units and without the occupied
            // script.
            if (strongholdKind_ == 1) {
                step_ = 13;
                Run();
                return;
            }
            waitTimer_ = 0.0f;
            step_ = 6;
            break;
        case 6:
            waitTimer_ += SlgFrameStep();
            if (waitTimer_ < 60.0f)
                break;
            step_ = 7;
            [[fallthrough]];
        case 7: {
            SlgActionCamera* camera = SlgActionCamera::GetInstance();
            // Without an action camera there is no timer to wait for.
            if (camera && !camera->IsTimeUp(0, 180))
                break;
            SlgActionCamera::End();
            // The stronghold's own event script, when its record names one.
            if (eventArg_ >= 0)
                SlgRaiseBattleScriptEvent(kSlgScriptEventOccupied, eventArg_, -1);
            step_ = 11;
            [[fallthrough]];
        }
        case 11:
            if (SlgIsEventScriptActive())
                break;
            step_ = 12;
            [[fallthrough]];
        case 12:
            if (remote_ && g_pSlgRadioVoice && strongholdKind_ != 1)
                g_pSlgRadioVoice->SetEnabled(1);
            if (unitId_ >= 0 && !shown_ && g_occupy.showActing)
                g_occupy.showActing(0);
            step_ = 13;
            [[fallthrough]];
        case 13: {
            // The lock and the display bits are given back before the restore, so the state that
            // returns finds them as usual.
            if (owner_)
                owner_->SetLock(0);
            SlgMaskDisplayFlags(~0u, kOccupyDisplayFlags);
            RestoreAndFinish();
            step_ = 14;
            break;
        }
        default:
            break;
    }
}

// Generates constructors that drop the message and only fix the number, the log text and the
// following state.
#define SLG_PASSING_BODY(Name, number, text, next) \
    Name::Name(Task* parent, KdMessageRecord*) : SlgSysStatePassing(parent, number, text, next) {}
SLG_PASSING_BODY(SlgSysStateAttackPassing, 9, "ATTACK", 0)
SLG_PASSING_BODY(SlgSysStateClimbLadderPassing, 11, "CLIMB_LADDER", 0)
SLG_PASSING_BODY(SlgSysStateDropOutPassing, 13, "DROP OUT", 0)
SLG_PASSING_BODY(SlgSysStateDestroyMapObjectPassing, 16, "DESTROY_MAPOBJECT", 0)
SLG_PASSING_BODY(SlgSysStateRepairObjectPassing, 12, "REPAIR", 0)
SLG_PASSING_BODY(SlgSysStateInterceptCameraPassing, 27, "INTERCEPT_CAMERA", kSlgStateEndUnitAction)
#undef SLG_PASSING_BODY

// REPAIR and RESCUE ---------------------------------------------------------------------------

namespace {
SlgCareUnitHooks g_care = {};

// The same number goes to start and to inState: the unit is put into the state with it and then
// watched until it has left it.
constexpr int32_t kUnitStateRescue = 10012;
constexpr int32_t kUnitStateRepair = 10013;

const KdActionRow kRepairActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateRepair, Run)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateRepair, Repair)},
    {nullptr, -1, nullptr},
};

const KdActionRow kRescueActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateRescue, Run)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateRescue, Rescue)},
    {nullptr, -1, nullptr},
};
}  // namespace

void SlgSetCareUnitHooks(const SlgCareUnitHooks* hooks) {
    g_care = hooks ? *hooks : SlgCareUnitHooks{};
}

SlgSysStateRepair::SlgSysStateRepair(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, 12), object_(message ? message->ints[0] : 0) {
    SetTag(YqMakeTag("SSRP"));
    SetActionTable(kRepairActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("REPAIR");
}

// Repair is called once, and whatever its outcome, the next call of Run restores the state before.
void SlgSysStateRepair::Run() {
    int32_t& step = Step();
    if (step == 0) {
        step = 1;
        CallAction(1);
        return;
    }
    if (step == 1) {
        RestoreAndFinish();
        step = 2;
    }
}

// Starts the unit's repair, tells the others, waits until the unit has left the repair state and
// then reports the object as repaired.
void SlgSysStateRepair::Repair() {
    int32_t& step = Step();
    if (step == 0) {
        // A missing hook or a refusal ends the action before any packet is sent, so the object is
        // not reported as repaired.
        if (!g_care.start || !g_care.start(kUnitStateRepair, object_)) {
            EndAction();
            return;
        }
        SlgNetCmdUnitRepair repair;
        repair.Init();
        if (g_occupy.actingTransform)
            g_occupy.actingTransform(&repair.transform.unitId, repair.transform.position,
                                     repair.transform.rotation);
        repair.target = object_;
        NetworkSendPacketToOthers(&repair.header);
        step = 1;
        return;
    }
    // Tested from the call after the start on. Without the hook the repair counts as finished at
    // that point.
    if (g_care.inState && g_care.inState(kUnitStateRepair))
        return;
    SlgNetCmdGimmickRepair done;
    done.Init()->instanceId = object_;
    NetworkSendPacket(&done.header);
    EndAction();
}

SlgSysStateRescue::SlgSysStateRescue(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, 29), targetUnit_(message ? message->ints[0] : -1) {
    SetTag(YqMakeTag("SSSR"));
    SetActionTable(kRescueActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("RESCUE");
}

// The acting unit is checked in each frame before Update. abort_ is not taken back, so one frame
// without a living unit is enough to end the rescue.
void SlgSysStateRescue::Phase1Begin() {
    const int32_t unit = g_occupy.actingUnitId ? g_occupy.actingUnitId() : -1;
    if (unit < 0 || (unitCheck(unit) &
                     (SlgSysStateStartUnitAction::kMissing | SlgSysStateStartUnitAction::kDead)))
        abort_ = 1;
    Update();
}

void SlgSysStateRescue::Run() {
    int32_t& step = Step();
    // Jumps past the points, the count and the Rescue action when the unit is lost before the
    // first step.
    if (abort_ && step < 2)
        step = 2;
    switch (step) {
        case 0: {
            // The points for the acting side and the character's count are booked before the
            // Rescue action starts, not at its end.
            const int32_t points = BmGetPotentialDefine(7);
            if (points != 0 && g_occupy.actingSide) {
                SlgNetCmdValue value;
                value.Init()->delta = points;
                value.side = static_cast<int8_t>(g_occupy.actingSide());
                NetworkSendPacket(&value.header);
            }
            if (g_occupy.actingLocalCharacter && g_occupy.actingLocalCharacter()) {
                const BmCharacterCommon* common = BmGetCharacterCommonInfo();
                BmBattleResult* result = BmGetBattleResult();
                const SlgMoveUnitHooks& units = SlgGetMoveUnitHooks();
                const int32_t character = units.characterId ? units.characterId() : -1;
                // Byte 0x45 of the common record says how much a rescue adds.
                if (common && common->record && result)
                    result->AddCount(character, BmRd8(common->record, 0x45));
            }
            step = 2;
            CallAction(1);
            break;
        }
        case 2:
            RestoreAndFinish();
            step = 3;
            break;
        default:
            break;
    }
}

void SlgSysStateRescue::Rescue() {
    int32_t& step = Step();
    // Run does not get control while this action is active, so the abort has to be noticed here as
    // well.
    if (abort_) {
        EndAction();
        return;
    }
    if (step == 0) {
        if (!g_care.start || !g_care.start(kUnitStateRescue, targetUnit_)) {
            EndAction();
            return;
        }
        step = 101;
        return;
    }
    if (g_care.inState && g_care.inState(kUnitStateRescue))
        return;
    // The unit leaving its rescue state is not enough; the action also holds until downTarget
    // stops answering for the rescued unit.
    if (g_care.downTarget && g_care.downTarget(targetUnit_))
        return;
    EndAction();
}

// REINFORCE -----------------------------------------------------------------------------------

namespace {
SlgReinforceUnitHooks g_reinforce = {};

const KdActionRow kReinforceActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateReinforce, Run)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateReinforce, Request)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateReinforce, Deployment)},
    {nullptr, -1, nullptr},
};
}  // namespace

void SlgSetReinforceUnitHooks(const SlgReinforceUnitHooks* hooks) {
    g_reinforce = hooks ? *hooks : SlgReinforceUnitHooks{};
}

const KdMessageMapEntry SlgSysStateReinforce::kMessageMap[] = {
    {100000, "SLG_SYS_STATE_REINFORCE_MSG_REPLY", KdHandler(&SlgSysStateReinforce::OnReply),
     "SlgSysStateReinforce"},
    {0, nullptr, nullptr, nullptr},
};

// The message fills the player, the member and the placement object, and the source hook completes
// deploy_ from them. found_ keeps its answer for Request.
SlgSysStateReinforce::SlgSysStateReinforce(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, 22) {
    SetTag(YqMakeTag("SSRU"));
    if (message) {
        deploy_.player = static_cast<int8_t>(message->ints[0]);
        deploy_.memberId = message->ints[1];
        deploy_.placementObject = message->ints[2];
    }
    found_ = g_reinforce.source && g_reinforce.source(&deploy_);
    AddMessageMap(kMessageMap);
    SetActionTable(kReinforceActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("REINFORCE");
}

// reply_ stays 0 until this arrives: 1 grants the deployment and anything else refuses it. The
// serial and unit number are taken over for the deploy hook in either case.
int SlgSysStateReinforce::OnReply(KdMessageRecord* message) {
    reply_ = message->ints[0];
    deploy_.serial = static_cast<uint8_t>(message->ints[1]);
    deploy_.unitNumber = static_cast<int8_t>(message->ints[2]);
    return 1;
}

void SlgSysStateReinforce::Run() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            SlgMaskDisplayFlags(~(0x1u | 0x2u), 0);
            step = 1;
            CallAction(1);
            break;
        case 1:
            step = 2;
            CallAction(2);
            break;
        // Reached only after Deployment has ended. Mode 0 starts the unit without the point change
        // of a normal selection.
        case 2: {
            SlgSysChangeStateStartUnitAction start;
            start.SetInt(0, deploy_.unitId);
            start.SetInt(1, 0);
            start.Send();
            MarkFinished();
            EndAction();
            step = 3;
            break;
        }
        default:
            break;
    }
}

void SlgSysStateReinforce::Request() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            // A carried member needs its carrier still on the map.
            if (!found_ || (deploy_.carried && !g_reinforce.source(&deploy_))) {
                step = 30;
                break;
            }
            {
                SlgNetCmdReinforceRequest request;
                request.Init()->memberId = deploy_.memberId;
                request.deployTarget = deploy_.placementObject;
                request.player = deploy_.player;
                request.entryPoint = deploy_.area;
                NetworkSendPacket(&request.header);
            }
            step = 11;
            [[fallthrough]];
        case 11:
            if (reply_ == 0) {
                // The carrier may still move until the answer comes.
                if (deploy_.carried)
                    g_reinforce.source(&deploy_);
                break;
            }
            if (reply_ == 1) {
                EndAction();
                break;
            }
            // Any answer other than 1 is a refusal and leaves through step 30 on the next call.
            step = 30;
            break;
        // Ends the state without EndAction. Going back to Run would bring its step 1, which starts
        // the deployment that was just refused.
        case 30: {
            SlgSysChangeStateEndUnitAction end;
            end.Send();
            MarkFinished();
            step = 31;
            break;
        }
        default:
            break;
    }
}

// Holds the lock while the unit is brought in. The deploy hook is called again on each frame until
// it answers with a value other than 0; without the hook the action ends in its first call.
void SlgSysStateReinforce::Deployment() {
    int32_t& step = Step();
    if (step == 0) {
        if (owner_)
            owner_->SetLock(1);
        step = 1;
    }
    if (g_reinforce.deploy && !g_reinforce.deploy(this, &deploy_))
        return;
    if (owner_)
        owner_->SetLock(0);
    EndAction();
}

// LIVE_CAMERA ---------------------------------------------------------------------------------

namespace {
// Players 0 to 4 are looked up; other numbers, a missing player and a player without a unit all
// give -1.
int32_t currentUnitOf(int8_t player) {
    BmSlgPlayer* p = player >= 0 && player <= 4 ? BmGetSlgPlayer(player) : nullptr;
    return p ? p->operatedUnitId : -1;
}

const KdActionRow kLiveCameraActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateLiveCamera, Run)},
    {nullptr, -1, nullptr},
};
}  // namespace

void SlgSetDisplayFlagsHook(void (*mask)(uint32_t keep, uint32_t set)) {
    g_maskDisplayFlags = mask;
}

// keep masks the flags that stay and set names those to raise: (~0u, 0x100) only adds a bit,
// (~0x100u, 0) only removes it, and a keep of 0 replaces the whole set.
void SlgMaskDisplayFlags(uint32_t keep, uint32_t set) {
    if (g_maskDisplayFlags)
        g_maskDisplayFlags(keep, set);
}

SlgSysStateLiveCamera::SlgSysStateLiveCamera(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, 28), player_(static_cast<int8_t>(message ? message->ints[0] : -1)) {
    SetTag(YqMakeTag("SSLC"));
    SetActionTable(kLiveCameraActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("LIVE_CAMERA");
}

// Frees a client that Kill has not freed already; Kill sets pad_ to null, so the second delete
// does nothing.
SlgSysStateLiveCamera::~SlgSysStateLiveCamera() {
    delete pad_;
}

void SlgSysStateLiveCamera::Kill() {
    if (GetFlags() & kKilled)
        return;
    delete pad_;
    pad_ = nullptr;
    // 255 and -1 take back the player and unit that step 0 of Run set.
    if (g_pSlgSystem)
        g_pSlgSystem->SetLiveView(255, -1);
    SlgSysStateSimple::Kill();
}

// Returns the bits pressed in this frame. A pad client is made only if the game pad is not there,
// and it stays in the caller's pointer, so the caller has to delete it.
uint32_t SlgPollPad(YqPadClient*& pad) {
    // The game pad the interface reads too; the pad server updates its clients once a frame, so
    // a second update here would clear the pressed bits.
    if (BmPad* game = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr)
        return game->GetPressed();
    if (!pad && g_pYqPadServer)
        pad = new YqPadClient(0);
    return pad ? pad->GetPressed() : 0;
}

// The input is read before Update, so a press acts in the frame it comes in.
void SlgSysStateLiveCamera::Phase1Begin() {
    HandleInput(SlgPollPad(pad_));
    Update();
}

// skip_ stays set once pressed and is looked at in step 4, so a press during the opening close-up
// is remembered until the view may end.
int SlgSysStateLiveCamera::HandleInput(uint32_t pressed) {
    if (!(pressed & kPadSkip))
        return 0;
    skip_ = 1;
    return 1;
}

void SlgSysStateLiveCamera::Run() {
    int32_t& step = Step();
    switch (step) {
        case 0: {
            const int32_t unit = currentUnitOf(player_);
            // Nothing to show: step 7 restores the state before in the same frame, before any
            // camera or display flag has been touched.
            if (unit == -1) {
                step = 7;
                Run();
                return;
            }
            shownUnit_ = unit;
            // The view switches to the area the other player's unit stands in.
            if (const int32_t area = g_actionUnits->area ? g_actionUnits->area(unit) : -1;
                area >= 0 && area != BmGetCurrentBattleArea())
                SlgRequestBattleArea(area);
            if (g_pSlgSystem)
                g_pSlgSystem->SetLiveView(static_cast<uint8_t>(player_), unit);
            step = 1;
            break;
        }
        case 1:
            if (SlgBattleAreaBusy())
                break;
            SlgMaskDisplayFlags(~(0x1u | 0x2u | 0x100u), 0);
            step = 2;
            [[fallthrough]];
        case 2:
            // The close-up of the other player's unit at once; the camera then follows it (also
            // when a close-up held and refused this one).
            if (g_pSlgSystem)
                g_pSlgSystem->StartFollowCamera(shownUnit_, 0x8000, 3, 0);
            if (CamSys* camera = CamSys::GetInstance()) {
                camera->SetFollowUnit(shownUnit_);
                camera->mode = 3;
                // Makes the camera jump to the unit instead of travelling there, which fits the
                // immediate close-up above.
                camera->flags |= CamSys::kSnap;
            }
            step = 3;
            break;
        case 3:
            if (g_pSlgSystem && !g_pSlgSystem->IsCameraWorkDone())
                break;
            // With a keep of 0 the display is replaced as a whole for the length of the view.
            SlgMaskDisplayFlags(0, 0x6104bc);
            step = 4;
            break;
        case 4:
            // Ends on a skip or when the player operates no unit any more. Only the -1 is tested,
            // so the view stays with the unit it began with.
            if (skip_ == 0 && currentUnitOf(player_) != -1)
                break;
            SlgMaskDisplayFlags(0xffcfb7c3u, 0);
            if (CamSys* camera = CamSys::GetInstance()) {
                // Camera input is off while the camera travels back; step 6 clears the bit once
                // the camera work is done.
                camera->flags |= CamSys::kInputOff;
                camera->mode = 2;
            }
            if (g_pSlgSystem)
                g_pSlgSystem->StartCameraWorkB(0);
            step = 6;
            break;
        case 6:
            if (g_pSlgSystem && !g_pSlgSystem->IsCameraWorkDone())
                break;
            if (CamSys* camera = CamSys::GetInstance())
                camera->flags &= ~CamSys::kInputOff;
            // The set SELECT_UNIT uses for the own phase, raised here again.
            SlgMaskDisplayFlags(0, 0x14039c3);
            step = 7;
            Run();
            return;
        case 7: {
            RestoreAndFinish();
            step = 8;
            break;
        }
        case 8:
            break;
        default:
            step = 0;
            break;
    }
}

// KATYUSHA ------------------------------------------------------------------------------------

namespace {
SlgSalvoUnitHooks g_salvoUnits = {};

const KdActionRow kKatyushaActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateKatyusha, Run)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateKatyusha, Salvo)},
    {nullptr, -1, nullptr},
};
}  // namespace

void SlgSetSalvoUnitHooks(const SlgSalvoUnitHooks* hooks) {
    g_salvoUnits = hooks ? *hooks : SlgSalvoUnitHooks{};
}

// During an AI phase the others are told to follow with their cameras; Kill sends the matching end
// under the same condition.
SlgSysStateKatyusha::SlgSysStateKatyusha(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, 24), unitId_(message ? message->ints[0] : -1) {
    SetTag(YqMakeTag("SSKS"));
    SetActionTable(kKatyushaActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("KATYUSHA");
    if (AISystem::IsActive()) {
        SlgNetCmdInterceptCamera camera;
        NetworkSendPacketToOthers(&camera.Init()->header);
    }
}

void SlgSysStateKatyusha::Kill() {
    // Without this test a second Kill would send the camera end to the others again.
    if (GetFlags() & kKilled)
        return;
    SlgActionCamera::End();
    if (AISystem::IsActive()) {
        sendCameraAction(6, 1);
    }
    SlgSysStateSimple::Kill();
}

namespace {
// Where the action camera looks at the vehicle from, in its model space.
const SvVector kSalvoEyes[4] = {{20.0f, 5.0f, 100.0f, 1.0f},
                                {-20.0f, 5.0f, 100.0f, 1.0f},
                                {20.0f, 5.0f, -100.0f, 1.0f},
                                {-20.0f, 5.0f, -100.0f, 1.0f}};
}  // namespace

// The action camera frames the vehicle from a corner at random; the others see the same view.
void SlgSysStateKatyusha::frame() {
    // Places the camera if the vehicle's matrix can be had. If not, the scene goes on without a
    // view of its own, and the display bit and the camera mode are set all the same.
    SlgActionCamera* camera = SlgActionCamera::GetInstance();
    if (!camera)
        camera = SlgActionCamera::Start();
    SvMatrix m;
    if (camera && g_actionUnits->matrix && g_actionUnits->matrix(unitId_, &m)) {
        const SvVector head = {0.0f, 15.0f, 0.0f, 1.0f};
        SvVector target, eye;
        SvMtxTransformPoint(&target, &m, &head);
        // The four eyes lie 20 to either side and 100 before or behind the vehicle, so they are
        // turned and moved by its matrix; the target is the point 15 above its origin.
        SvMtxTransformPoint(&eye, &m, &kSalvoEyes[SvRandInt(4)]);
        camera->SetEyeAndTarget(&eye, &target, 0);
        camera->StartTimer(1);
        camera->Activate();
        if (AISystem::IsActive()) {
            // Sends the eye and target already worked out, since a corner drawn by each member for
            // itself could differ.
            SlgNetCmdCameraSync sync;
            sync.Init()->word16 = 5;
            sync.word20 = 0;
            for (int i = 0; i < 3; ++i) {
                // Reads x, y and z as three floats in a row, so the vector has to keep them next
                // to each other in that order.
                sync.first[i] = (&eye.x)[i];
                sync.second[i] = (&target.x)[i];
            }
            sync.word64 = -1;
            NetworkSendPacketToOthers(&sync.header);
        }
    }
    SlgMaskDisplayFlags(~0x100u, 0);
    if (CamSys* cameras = CamSys::GetInstance())
        cameras->mode = 2;
}

// Switches the area, frames the launcher, runs the salvo, then fades and goes back to SELECT_UNIT.
// The area must have settled before frame() places the camera.
void SlgSysStateKatyusha::Run() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            // The view switches to the area the launcher stands in.
            if (g_actionUnits->area) {
                const int32_t area = g_actionUnits->area(unitId_);
                if (area >= 0 && area != BmGetCurrentBattleArea())
                    SlgRequestBattleArea(area);
            }
            step = 1;
            [[fallthrough]];
        case 1:
            if (SlgBattleAreaBusy())
                break;
            frame();
            step = 2;
            break;
        case 2:
            // The camera wait applies to a visible launcher only; a hidden one goes straight to
            // the salvo.
            if (!(g_actionUnits->hidden && g_actionUnits->hidden(unitId_)) && g_pSlgSystem &&
                !g_pSlgSystem->IsCameraWorkDone())
                break;
            step = 40;
            [[fallthrough]];
        case 40:
            step = 41;
            CallAction(1);
            break;
        case 41:
            if (BmSimpleFade* fade = BmSimpleFade::GetInstance())
                fade->Start(0xff000000u, 0, 5.0f);
            step = 1000;
            break;
        case 1000: {
            BmSimpleFade* fade = BmSimpleFade::GetInstance();
            if (fade && !fade->IsDone())
                break;
            // The way back to the overview begins only after the fade is done.
            if (g_pSlgSystem)
                g_pSlgSystem->StartCameraWorkB(0);
            if (CamSys* cameras = CamSys::GetInstance())
                cameras->mode = 2;
            SlgSysChangeStateSelectUnit change;
            change.SetInt(0, unitId_);
            change.Send();
            MarkFinished();
            EndAction();
            step = 1002;
            break;
        }
        case 1002:
            break;
        default:
            step = 0;
            break;
    }
}

// Waits 30 frame units, starts the salvo and stays until the launcher no longer reports it as
// running.
void SlgSysStateKatyusha::Salvo() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            salvoTimer_ = 30.0f;
            step = 1;
            [[fallthrough]];
        case 1:
            if (salvoTimer_ > 0.0f) {
                salvoTimer_ -= SlgFrameStep();
                break;
            }
            // A refused start or a missing hook goes to step 3, which the default branch ends on
            // the next call.
            step = g_salvoUnits.startSalvo && g_salvoUnits.startSalvo(unitId_) ? 2 : 3;
            break;
        case 2:
            if (g_salvoUnits.salvoRunning && g_salvoUnits.salvoRunning(unitId_))
                break;
            step = 3;
            [[fallthrough]];
        default:
            EndAction();
            break;
    }
}

// RIDE_ON_VEHICLE -----------------------------------------------------------------------------

namespace {
const KdActionRow kRideActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateRideOnVehicle, Run)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateRideOnVehicle, Request)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateRideOnVehicle, Pause)},
    {nullptr, -1, nullptr},
};
}  // namespace

const KdMessageMapEntry SlgSysStateRideOnVehicle::kMessageMap[] = {
    {100000, "SLG_SYS_STATE_RIDE_ON_VEHICLE_MSG_REPLY",
     KdHandler(&SlgSysStateRideOnVehicle::OnReply), "SlgSysStateRideOnVehicle"},
    {0, nullptr, nullptr, nullptr},
};

SlgSysStateRideOnVehicle::SlgSysStateRideOnVehicle(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, 23), unitId_(message ? message->ints[0] : -1) {
    SetTag(YqMakeTag("SSRV"));
    AddMessageMap(kMessageMap);
    SetActionTable(kRideActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("RIDE_ON_VEHICLE");
}

int SlgSysStateRideOnVehicle::OnReply(KdMessageRecord* message) {
    reply_ = message->ints[0];
    return 1;
}

// Asks for the seat first. Reply 1 adds the Pause action before the state restores; any other
// reply falls through and restores in the same call.
void SlgSysStateRideOnVehicle::Run() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            step = 1;
            CallAction(1);
            break;
        case 1:
            if (reply_ == 1) {
                step = 2;
                CallAction(2);
                break;
            }
            [[fallthrough]];
        case 2: {
            RestoreAndFinish();
            step = 3;
            break;
        }
        default:
            break;
    }
}

// Sends the request once. reply_ counts as open while it is 0, so an answer has to carry another
// value to end the wait.
void SlgSysStateRideOnVehicle::Request() {
    int32_t& step = Step();
    if (step == 0) {
        SlgNetCmdRideRequest request;
        request.Init()->unitId = unitId_;
        NetworkSendPacket(&request.header);
        step = 1;
    }
    if (reply_ != 0)
        EndAction();
}

void SlgSysStateRideOnVehicle::Pause() {
    int32_t& step = Step();
    // The old value is tested: the first call sees 0 and stays, the second sees 1 and ends, which
    // makes a pause of one call.
    if (step++ > 0)
        EndAction();
}
