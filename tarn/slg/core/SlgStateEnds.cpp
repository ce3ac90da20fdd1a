/*
 * Closes a phase and, when a result is reached, the whole battle. The phase-ending state stops the
 * AI, counts held strongholds, waits for the members at a control flag and lets the leader test
 * the victory and defeat conditions; the outcome comes back as a message, and it decides between a
 * request for the battle end and one for the next influence's phase. The battle-ending state holds
 * for a moment, plays the branch for its result kind and finishes the part process. In both, a
 * driver action calls the others by number and keeps its own step meanwhile, so the order in which
 * steps are written and actions called is what holds the sequence together.
 */
#include <algorithm>
#include <cstring>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgPartProcess.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/yq/YqTag.h"

namespace {

// The ids a finished battle leaves in kBmGameInfoNextSequenceId: BackToTitle writes 2, Defeat 5
// and Victory 10.
constexpr int32_t kSeqTitle = 2;
constexpr int32_t kSeqGameOver = 5;
constexpr int32_t kSeqAcademy = 10;

// A missing hook reads as idle, so the steps that wait for a screen pass at once when no interface
// is installed.
int interfaceBusy(int32_t screen) {
    const SlgInterfaceHooks& ui = SlgGetInterfaceHooks();
    return ui.isScreenBusy ? ui.isScreenBusy(screen) : 0;
}

// Without the hook nothing opens, and interfaceBusy then answers 0 for the same screen, so an
// open-and-wait pair cannot hang.
void openScreen(int32_t screen) {
    const SlgInterfaceHooks& ui = SlgGetInterfaceHooks();
    if (ui.openScreen)
        ui.openScreen(screen);
}

BmSlgSave* slice() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->GetSlice() : nullptr;
}

// Tries the other influence first and the given one second: from 0 it looks at 1, then 0; from -1
// it looks at 0, then 1. If neither is bound the argument comes back unchanged, so the result can
// still be negative.
int8_t followingInfluence(int8_t influence) {
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<int8_t>((influence + k) & 1);
        BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        if (inf && inf->bound)
            return i;
    }
    return influence;
}

// Offline the game-over packet reaches the own receiver at once: it posts the result to
// END_PHASE.
void receiveGameOver(int32_t result, int32_t reason, int8_t side) {
    SlgSysPostEndPhaseOrder order;
    order.SetInt(0, result);
    order.SetInt(1, reason);
    order.SetByte(2, side);
    // Step 202 of the phase-end driver waits until a message has set received_, so a failed send
    // has to be followed by another one or the phase would stand still there.
    if (!order.Send()) {
        // A result the request does not carry (an unknown side) is delivered as none.
        SlgSysPostEndPhaseOrder none;
        none.Send();
    }
}

// The second column is the number that ChangeAction and CallAction take. Driver runs as 0 and
// calls 1, 2 and 3 in that order; the row with -1 closes the table.
const KdActionRow kEndPhaseActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateEndPhase, Driver)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateEndPhase, Strikes)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateEndPhase, CleanUp)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgSysStateEndPhase, Reinforcements)},
    {nullptr, -1, nullptr},
};

}  // namespace

// END_PHASE -----------------------------------------------------------------------------------

const KdMessageMapEntry SlgSysStateEndPhase::kMessageMap[] = {
    {100000, "SLG_SYS_STATE_END_PHASE_MSG_NOTIFY_REINFORCE_RESULT",
     KdHandler(&SlgSysStateEndPhase::OnReinforceResult), "SlgSysStateEndPhase"},
    {100001, "SLG_SYS_STATE_END_PHASE_MSG_NOTIFY_CHECK_GAMEOVER_RESULT",
     KdHandler(&SlgSysStateEndPhase::OnGameOverResult), "SlgSysStateEndPhase"},
    {0, nullptr, nullptr, nullptr},
};

// ending_ is taken from the slice at construction, while the phase that ends is still the active
// one. It stays fixed through all steps, and the strikes, the scout reports and the choice of the
// next influence rest on it.
SlgSysStateEndPhase::SlgSysStateEndPhase(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, kSlgStateEndPhase),
      ending_(slice() ? slice()->activePhase : -1),
      next_(static_cast<int8_t>(message ? message->ints[0] : -1)),
      short_(message ? message->ints[1] : 0) {
    SetTag(YqMakeTag("SSEF"));
    // A request that names no influence leaves next_ negative. With ending_ 0 and both influences
    // bound this gives 1; with only 0 bound it gives 0 again, and the same influence plays the
    // next phase.
    if (next_ < 0)
        next_ = followingInfluence(ending_);
    AddMessageMap(kMessageMap);
    SetActionTable(kEndPhaseActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("END_PHASE");
}

void SlgSysStateEndPhase::Kill() {
    SlgSysStateSimple::Kill();
}

int SlgSysStateEndPhase::OnReinforceResult(KdMessageRecord* message) {
    spawnedTotal_ = message->ints[0];
    reinforceDone_ = 1;
    return 1;
}

// Turns a result told about one side into the result for this member: 1 means that side_ won, 0
// that it lost. With side_ 1 and the own side 0, a result of 1 becomes 0, a defeat here, and a
// result of 0 becomes 1. Other values become -1, and the battle goes on.
int SlgSysStateEndPhase::OnGameOverResult(KdMessageRecord* message) {
    int32_t result = message->ints[0];
    reason_ = message->ints[1];
    side_ = static_cast<int8_t>(message->ints[2]);
    const int32_t mine = SlgGetMySide();
    if (result == 1)
        result = side_ != mine ? 0 : 1;
    else if (result == 0)
        result = side_ != mine ? 1 : 0;
    else
        result = -1;
    // Reason 7 is the turn limit. In mission type 4 it counts as a defeat for both sides; without
    // this line a member whose side differs from side_ would read the same message as a victory.
    if (reason_ == 7 && SlgGetMissionType() == 4)
        result = 0;
    result_ = result;
    // Set for a result of -1 as well, because Driver waits for the message itself and not for a
    // decided battle.
    received_ = 1;
    return 1;
}

namespace {

// The owner of the stronghold `id` when it has been held for at least `turns`; -1 otherwise.
int8_t heldStronghold(BmBattleInfo* battle, int32_t id, int32_t turns) {
    BmStrongholdEntry* s = battle->FindStronghold(id);
    return s && s->heldTurns >= turns ? s->GetOwnerInfluence() : -1;
}

}  // namespace

// Walks the five victory rows and then the five defeat rows, and the first row that is met
// decides. Victory rows are skipped in mission type 4. When no row is met the three values go out
// as -1 all the same, since Driver waits for an answer.
void SlgSysStateEndPhase::checkGameOver() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmBattleInfo* battle = slg ? &slg->battleInfo : nullptr;
    const int32_t turn = slg ? slg->GetTurnNumber() : 0;
    const bool versus = SlgGetMissionType() == 4;
    int32_t result = -1;
    int32_t reason = -1;
    int8_t side = -1;
    bool found = false;
    if (battle && !versus) {
        for (int32_t i = 0; i < 5 && !found; ++i) {
            const int32_t kind = battle->GetVictoryCondition(i);
            // A turn count to survive: with a value of 10, the first phase end that sees turn
            // number 10 wins for the own side. It does not wait for the other influence to play
            // its part of that turn.
            if (kind == 6 && turn >= battle->GetVictoryConditionValue(i, 0)) {
                result = 1;
                reason = 7;
                side = static_cast<int8_t>(SlgGetMySide());
                found = true;
            } else if (kind == 9) {
                // Value 0 names the stronghold and value 1 how long it must have been held.
                // Whoever owns it is reported as the winner, so this row can also end in a defeat
                // for the own side.
                const int8_t owner = heldStronghold(battle, battle->GetVictoryConditionValue(i, 0),
                                                    battle->GetVictoryConditionValue(i, 1));
                if (owner >= 0) {
                    result = 1;
                    reason = 10;
                    side = owner;
                    found = true;
                }
            }
        }
    }
    if (battle && !found) {
        const bool nextIsPlayer = slg->GetSlice() && next_ == slg->GetSlice()->playerInfluence;
        for (int32_t i = 0; i < 5 && !found; ++i) {
            const int32_t kind = battle->GetDefeatCondition(i);
            // In a versus battle the turn limit is tested only at the phase end after which the
            // slice's playerInfluence is to play. At the other phase end the row is passed over
            // and the rows after it are still looked at.
            if (kind == 1 && !(versus && !nextIsPlayer) &&
                turn >= battle->GetDefeatConditionValue(i, 0)) {
                result = 0;
                reason = 7;
                side = static_cast<int8_t>(SlgGetMySide());
                found = true;
            } else if (kind == 7) {
                const int8_t owner = heldStronghold(battle, battle->GetDefeatConditionValue(i, 0),
                                                    battle->GetDefeatConditionValue(i, 1));
                if (owner >= 0) {
                    // The result is 1 although this is a defeat row, because it is told from the
                    // owner's point of view. OnGameOverResult turns it into a defeat when the
                    // owner is not the own side.
                    result = 1;
                    reason = 10;
                    side = owner;
                    found = true;
                }
            }
        }
    }
    receiveGameOver(result, reason, side);
}

// Runs on from step to step until one has to wait. The step is moved on before each CallAction, so
// Driver resumes behind the call when the called action ends. A short phase end leaves out the
// strikes and the reinforcements but not the clean-up.
void SlgSysStateEndPhase::Driver() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            if (AISystem* ai = AISystem::GetInstance()) {
                if (AISystem::IsActive())
                    ai->StopThink();
                // 255 stands for no force; START_PHASE names the next one if the computer plays
                // it.
                ai->SetActiveForce(255);
            }
            // Flag 8 is the players' request to end the phase. One left raised here could be
            // consumed by SELECT_UNIT in a later human phase and end that phase at its start.
            SlgControlClearAll(0x08);
            // Reveals held through the phase end; after the own phase the own side loses what
            // it no longer sees and checks again.
            if (SlgScoutServer* scout = SlgScoutServer::GetInstance()) {
                const BmInfluenceInfo* inf = ending_ >= 0 ? BmGetInfluenceInfo(ending_) : nullptr;
                scout->EndPhase(inf ? inf->side : -1);
                const int32_t mySide = SlgGetMySide();
                if (ending_ >= 0 && ending_ == SlgGetMyInfluence() &&
                    (mySide == 0 || mySide == 1)) {
                    // Takes back the 0 that START_PHASE set for the own phase. It has to come
                    // before the lost check, which is to act on units that went out of sight
                    // during the phase.
                    scout->SetImmediateLoss(mySide, 1);
                    scout->RequestLostCheck();
                }
            }
            if (BmSlgGameInfo* slg = BmGetSlgGameInfo()) {
                BmBattleInfo& battle = slg->battleInfo;
                for (int32_t i = 0; i < battle.strongholdCount; ++i) {
                    const int8_t owner = battle.strongholds[i].GetOwnerInfluence();
                    // Counts ended phases and not full turns: with both influences bound, a held
                    // stronghold gains 2 in a turn. A stronghold owned by neither 0 nor 1 keeps
                    // its count.
                    if (owner == 0 || owner == 1)
                        ++battle.strongholds[i].heldTurns;
                }
            }
            step = 100;
            break;
        case 100:
            // A short phase end does not wait for screen 0, but screen 25 holds up both kinds.
            if ((!short_ && interfaceBusy(0)) || interfaceBusy(25))
                break;
            step = 200;
            [[fallthrough]];
        case 200:
            // A meeting point: each member raises 0x80, and the step behind it passes once all the
            // flags have been collected, so the conditions are tested when the members have
            // reached the same place.
            SlgControlSendFlags(0x80);
            step = 201;
            [[fallthrough]];
        case 201:
            if (!SlgControlConsumeAll(0x80))
                break;
            // The leader's check reaches this state as message 100001, also offline; the
            // result counts as received only when that message has arrived.
            if (SlgIsLeader() && !checked_) {
                checked_ = 1;
                checkGameOver();
            }
            step = 202;
            break;
        case 202:
            // Members that are not the leader pass straight to this wait and stay until the
            // leader's result arrives.
            if (!received_)
                break;
            if (result_ != -1) {
                // The reason handed on is 10 for either result, so END_BATTLE looks up victory
                // code 9 or defeat code 7.
                SlgSysChangeStateEndBattle end;
                end.SetInt(0, result_);
                end.SetInt(1, 10);
                end.Send();
                MarkFinished();
                EndAction();
                step = 1000;
                break;
            }
            step = 300;
            [[fallthrough]];
        case 300:
            step = 400;
            if (!short_) {
                CallAction(1);
                break;
            }
            [[fallthrough]];
        case 400:
            step = 500;
            CallAction(2);
            break;
        case 500:
            step = 600;
            if (!short_) {
                CallAction(3);
                break;
            }
            [[fallthrough]];
        case 600:
            // No scripted-event queue and no map scene: event 3 and the turn banner pass.
            step = 800;
            [[fallthrough]];
        case 800: {
            if (g_pBmGameInfo)
                g_pBmGameInfo->slg.NotifyPlayersC();
            if (owner_)
                owner_->BeginPhase(255);
            SetAcceptAny(1);
            SlgSysChangeStateStartPhase start;
            start.SetByte(0, next_);
            start.Send();
            MarkFinished();
            EndAction();
            step = 1000;
            break;
        }
        default:
            break;
    }
}

// EndPhase is started once, on the first call, and polled from then on. ResetPhase(0) follows only
// when the strikes report they are done; START_PHASE closes its own strikes with ResetPhase(1).
void SlgSysStateEndPhase::Strikes() {
    SlgStrikeManager* strikes = g_pSlgStrikeManager;
    int32_t& step = Step();
    if (!strikes) {
        EndAction();
        return;
    }
    if (step == 0) {
        strikes->EndPhase(ending_);
        step = 1;
    }
    if (!strikes->IsEndPhaseDone())
        return;
    strikes->ResetPhase(0);
    EndAction();
}

void SlgSysStateEndPhase::CleanUp() {
    // Units leave the map through the unit system; before it exists no unit is on the map.
    EndAction();
}

void SlgSysStateEndPhase::Reinforcements() {
    // No reinforcement entry is eligible while the unit system holds no group.
    reinforceDone_ = 1;
    EndAction();
}

// END_BATTLE ----------------------------------------------------------------------------------

int32_t SlgEndBattleVictoryCode(int32_t reason) {
    // Indexed by reason, with -1 where a victory has no code: reason 7 gives 6, reason 10 gives 9,
    // and 5, 6 and 8 give -1. The range test below keeps a reason of -1 off the table.
    static const int8_t codes[11] = {0, 1, 2, 3, 4, -1, -1, 6, -1, 8, 9};
    return reason >= 0 && reason <= 10 ? codes[reason] : -1;
}

// The defeat table is numbered differently from the victory one: reason 7 gives 1 and reason 10
// gives 7, while 1, 3 and 9 have no code.
int32_t SlgEndBattleDefeatCode(int32_t reason) {
    static const int8_t codes[11] = {0, -1, 3, -1, 4, 6, 2, 1, 5, -1, 7};
    return reason >= 0 && reason <= 10 ? codes[reason] : -1;
}

namespace {
const KdActionRow kEndBattleActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateEndBattle, Driver)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateEndBattle, Defeat)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateEndBattle, Victory)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgSysStateEndBattle, PlainFinish)},
    {nullptr, 4, KD_ACTION_HANDLER(SlgSysStateEndBattle, BackToTitle)},
    {nullptr, 5, KD_ACTION_HANDLER(SlgSysStateEndBattle, StatusCleanUp)},
    {nullptr, -1, nullptr},
};
}  // namespace

SlgSysStateEndBattle::SlgSysStateEndBattle(Task* parent, KdMessageRecord* message)
    : SlgSysStateSimple(parent, kSlgStateEndBattle),
      kind_(message ? message->ints[0] : -1),
      reason_(message ? message->ints[1] : -1) {
    LogStart("END_BATTLE");
    SetTag(YqMakeTag("SSEB"));
    // Only the code that fits the result kind is looked up; kinds other than 0 and 1 leave both
    // codes as they were initialised.
    if (kind_ == 1)
        victoryCode_ = SlgEndBattleVictoryCode(reason_);
    if (kind_ == 0)
        defeatCode_ = SlgEndBattleDefeatCode(reason_);
    if (BmSlgSave* s = slice())
        s->reserved0 = kind_;
    if (const SlgMoveInterceptHooks& h = SlgGetMoveInterceptHooks(); h.disableAll)
        h.disableAll();
    SetActionTable(kEndBattleActions);
    // None of this state's actions gives the lock back, as the part process is finished behind it.
    if (owner_)
        owner_->SetLock(1);
    SetAcceptAny(0);
    ChangeAction(0);
    ClearFlags(kSkipPhase1 | kSkipDraw);
}

void SlgSysStateEndBattle::Kill() {
    SlgSysStateSimple::Kill();
}

// Asks the part process to finish, so the next sequence id has to be stored before this runs.
// PlainFinish, BackToTitle and StatusCleanUp each come here once.
void SlgSysStateEndBattle::finishing() {
    if (g_pSlgPartProcess)
        g_pSlgPartProcess->Finish();
    MarkFinished();
}

void SlgSysStateEndBattle::Driver() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            if (interfaceBusy(0))
                break;
            // Time counts only while screen 0 is idle. From 0 with a frame step of 1.0, 61 calls
            // add up to 61.0 and the 62nd goes on.
            if (waitTimer_ <= 60.0f) {
                waitTimer_ += SlgFrameStep();
                break;
            }
            step = 1;
            [[fallthrough]];
        case 1:
            if (interfaceBusy(0))
                break;
            // Kinds 0 and 5 play the defeat, 1 the victory, 3 finishes plainly and 4 returns to
            // the title. Other kinds, -1 among them, go straight to the clean-up.
            if (kind_ == 0 || kind_ == 5)
                step = 10;
            else if (kind_ == 1)
                step = 20;
            else if (kind_ == 3)
                step = 30;
            else if (kind_ == 4)
                step = 40;
            else
                step = 50;
            break;
        case 10:
        case 20:
            // The action number is worked out before the step is overwritten. Defeat and Victory
            // do not finish the part process themselves, so step 50 follows with StatusCleanUp;
            // the actions of steps 30 and 40 do, and lead to 1000.
            CallAction(step == 10 ? 1 : 2);
            step = 50;
            break;
        case 30:
        case 40:
            CallAction(step == 30 ? 3 : 4);
            step = 1000;
            break;
        case 50:
            CallAction(5);
            step = 1000;
            break;
        default:
            break;  // the battle ends with the process
    }
}

void SlgSysStateEndBattle::Defeat() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            // Without a scripted-event queue the defeat events pass at once.
            openScreen(44);
            step = 4;
            break;
        case 4:
            if (interfaceBusy(44))
                break;
            // Stored before the action ends, because Driver calls StatusCleanUp next.
            BmGameInfoSetWord(kBmGameInfoNextSequenceId, kSeqGameOver);
            EndAction();
            break;
        default:
            break;
    }
}

// First updates the mission record and the reward, then shows screen 42, fades out, shows screen
// 43 outside versus battles and stores the next sequence. A case without records enters at step 5
// and so skips the reward and its meeting point.
void SlgSysStateEndBattle::Victory() {
    int32_t& step = Step();
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const bool versus = SlgGetMissionType() == 4;
    switch (step) {
        case 0: {
            BmMissionEntry* entry = BmGetMissionEntry(-1);
            // Without a mission entry there are no records to keep: on to the result screen.
            if (versus || !entry || !entry->record || !entry->save || !slg) {
                step = 5;
                break;
            }
            BmBattleResult& result = slg->battleInfo.result;
            result.FinishRecords();
            // Layout of the save bytes: 0 to 3 the number of victories, 4 and 5 the turns and rank
            // of this one, 6 and 7 the turns and rank of the best one.
            uint8_t* record = entry->save;
            int32_t count = BmRd32(record, 0);
            // The count stops at 99, and a damaged negative count starts again from 0 or above.
            count = std::clamp(count + 1, 0, 99);
            std::memcpy(record, &count, 4);
            const int32_t turn = slg->GetTurnNumber();
            // Turns are stored in one byte, so 300 is kept as 255.
            const auto turns = static_cast<uint8_t>(std::min(std::max(turn, 0), 255));
            const auto rank = static_cast<int8_t>(result.GetRankFor(turn));
            record[4] = turns;
            record[5] = static_cast<uint8_t>(rank);
            // A best rank of -1 marks an empty record, which the first victory fills whatever its
            // turn count. Afterwards only fewer turns replace it: an equal count keeps the older
            // rank.
            if (static_cast<int8_t>(record[7]) == -1 || turn < record[6]) {
                record[6] = turns;
                record[7] = static_cast<uint8_t>(rank);
            }
            if (SlgIsLeader()) {
                result.ComputeReward();
                step = 1;
            } else {
                step = 2;
            }
            break;
        }
        case 1:
        case 2:
            // Offline the leader's reward block is the own one.
            step = 3;
            [[fallthrough]];
        case 3:
            SlgControlSendFlags(0x40);
            step = 4;
            [[fallthrough]];
        case 4:
            if (!SlgControlConsumeAll(0x40))
                break;
            // Applied behind the 0x40 meeting point, after the leader has computed the reward and
            // each member has raised its flag.
            if (slg)
                slg->battleInfo.result.Apply();
            step = 5;
            break;
        case 5:
        case 6:
        case 7:
            openScreen(42);
            step = 8;
            break;
        case 8:
            if (interfaceBusy(42))
                break;
            step = 11;
            [[fallthrough]];
        case 11:
            if (BmSimpleFade* fade = BmSimpleFade::GetInstance())
                fade->Start(0xFF000000u, 2, 30.0f);
            step = 12;
            break;
        case 12:
            // Without a fade object the step passes; otherwise screen 43 or the end waits for the
            // full fade.
            if (BmSimpleFade* fade = BmSimpleFade::GetInstance(); fade && !fade->IsDone())
                break;
            step = versus ? 22 : 18;
            break;
        case 18:
            openScreen(43);
            step = 19;
            break;
        case 19:
            if (interfaceBusy(43))
                break;
            step = 22;
            [[fallthrough]];
        case 22:
            BmGameInfoSetWord(kBmGameInfoNextSequenceId, kSeqAcademy);
            BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 3);
            EndAction();
            break;
        default:
            break;
    }
}

// Stores no sequence id, so whatever was set before stays in force.
void SlgSysStateEndBattle::PlainFinish() {
    finishing();
    EndAction();
}

// Starts the fade on the first call and tests it from the next one on. The sequence id is written
// between the end of the fade and finishing(), which must find it in place.
void SlgSysStateEndBattle::BackToTitle() {
    int32_t& step = Step();
    BmSimpleFade* fade = BmSimpleFade::GetInstance();
    if (step == 0) {
        if (fade)
            fade->Start(0xFF000000u, 2, 30.0f);
        step = 1;
        return;
    }
    if (fade && !fade->IsDone())
        return;
    BmGameInfoSetWord(kBmGameInfoNextSequenceId, kSeqTitle);
    finishing();
    EndAction();
}

void SlgSysStateEndBattle::StatusCleanUp() {
    finishing();
    EndAction();
}
