#include <cstdio>
#include <cstring>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfoMan.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/script/text/MtpaServer.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgDebugMatching.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/SlgPartProcess.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/vok/SlgBootSelectors.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr int32_t kBattleTextPack = 3;
constexpr uint32_t kModeGimmicksAssigned = 0x2;
constexpr uint32_t kModeUnitsAssigned = 0x4;
constexpr uint32_t kModeStartSettings = 0x8;
constexpr float kBarrierResend = 60.0f;

const KdActionRow kBootActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateBoot, Driver)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateBoot, MatchBarrier)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateBoot, Pause)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgSysStateBoot, DebugSetup)},
    {nullptr, 4, KD_ACTION_HANDLER(SlgSysStateBoot, MissionData)},
    {nullptr, 5, KD_ACTION_HANDLER(SlgSysStateBoot, CameraAndEvents)},
    {nullptr, 6, KD_ACTION_HANDLER(SlgSysStateBoot, PlayersAndArmies)},
    {nullptr, 7, KD_ACTION_HANDLER(SlgSysStateBoot, Interface)},
    {nullptr, 8, KD_ACTION_HANDLER(SlgSysStateBoot, Servers)},
    {nullptr, 9, KD_ACTION_HANDLER(SlgSysStateBoot, EffectResources)},
    {nullptr, 10, KD_ACTION_HANDLER(SlgSysStateBoot, Pause)},
    {nullptr, 11, KD_ACTION_HANDLER(SlgSysStateBoot, AreaSwitch)},
    {nullptr, 12, KD_ACTION_HANDLER(SlgSysStateBoot, FirstView)},
    {nullptr, 13, KD_ACTION_HANDLER(SlgSysStateBoot, Opening)},
    {nullptr, 14, KD_ACTION_HANDLER(SlgSysStateBoot, GridAndUnits)},
    {nullptr, 15, KD_ACTION_HANDLER(SlgSysStateBoot, StartScreen)},
    {nullptr, 16, KD_ACTION_HANDLER(SlgSysStateBoot, HandOver)},
    {nullptr, -1, nullptr},
};

// The driver's calls after the two opening actions and the set-up of the mission number.
constexpr int32_t kBootOrder[] = {1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 11, 14, 12, 13, 15, 16};

// Player entries for the influences of the mission (offline: entry 0 takes the first
// player-controlled influence; every other bound influence gets the computer's entry 4).
void assignPlayers(BmSlgGameInfo* slg) {
    int8_t human[2];
    int humans = 0;
    for (int8_t i = 0; i < 2; ++i) {
        BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        if (inf && inf->bound && (inf->phase[34] & 1))
            human[humans++] = i;
    }
    if (humans == 0)
        return;
    BmSlgPlayer* own = slg->GetPlayerEntry(0);
    if (own) {
        own->Setup(0, human[0]);
        own->controller = 1;
        own->memberId = 0;
        slg->SetPlayer(0, own);
    }
    for (int8_t i = 0; i < 2; ++i) {
        BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        if (!inf || !inf->bound || (inf->phase[34] & 1))
            continue;
        BmSlgPlayer* ai = slg->GetLargePlayerEntry(0);
        if (ai && !ai->IsInUse()) {
            ai->Setup(4, i);
            ai->controller = 2;
            ai->memberId = 0;
            slg->SetPlayer(4, ai);
        }
    }
    if (own && own->IsInUse()) {
        SlgSetLocalPlayer(own, &own->group);
        if (BmSlgSave* s = slg->GetSlice()) {
            s->playerInfluence = human[0];
            // The battle opens with the phase of the first influence of the mission.
            if (s->activePhase < 0)
                s->activePhase = BmGetInfluenceInfo(0) && BmGetInfluenceInfo(0)->bound ? 0 : 1;
        }
    }
}

// The mission of a battle whose save area names none: the lowest-numbered mission the game
// tables hold.
int32_t defaultMission() {
    if (!g_pBmGameInfo)
        return -1;
    for (int32_t m = 0; m <= 288; ++m)
        if (g_pBmGameInfo->missions[m].record)
            return m;
    return -1;
}

// The squads go into the battle: the own army's current squad fills the player entry of the
// own member (offline, entry 0), ready for the battle.
void copySquads(BmSlgGameInfo* slg) {
    BmArmyInfo* army = BmGetArmyInfo();
    BmSquad* squad = army ? army->GetCurrentSquad() : nullptr;
    NetworkProcess* network = NetworkProcess::GetInstance();
    const int32_t me = network ? network->GetMyMemberId() : 0;
    if (!slg || !squad)
        return;
    // The battle fights with the squad the preparation fills; the army's own squad comes back
    // when the battle ends.
    if (SlgGetBootUnitHooks().prepareSquad) {
        if (g_pSlgSystem && g_pSlgSystem->HasSquadBackup())
            g_pSlgSystem->RequestSquadRestore();
        SlgGetBootUnitHooks().prepareSquad(1);
    }
    for (int8_t slot = 0; slot < 4; ++slot) {
        BmSlgPlayer* p = slg->GetPlayerAt(slot);
        if (!p || !p->IsInUse() || !p->IsArmyPlayer() || p->memberId != me)
            continue;
        auto* player = static_cast<BmSlgArmyPlayer*>(p);
        if (player->List().LoadFromSquad(army->GetMemberList(), *squad))
            player->List().ResetAllForBattle();
    }
}

}  // namespace

SlgSysStateBoot::SlgSysStateBoot(Task* parent, KdMessageRecord*)
    : SlgSysStateSimple(parent, kSlgStateBoot) {
    SetTag(YqMakeTag("SSBO"));
    SetActionTable(kBootActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("BOOT");
}

void SlgSysStateBoot::Kill() {
    if (GetFlags() & kKilled)
        return;
    killDebugScreen();
    SlgSysState::Kill();
    LogEnd();
}

void SlgSysStateBoot::Driver() {
    KdActionCall* call = GetCurrentCall();
    int32_t& step = call->step;
    int32_t& index = call->work[0];
    constexpr int32_t count = static_cast<int32_t>(sizeof kBootOrder / sizeof kBootOrder[0]);
    if (step == 1) {
        ++index;
        step = 0;
    }
    if (index >= count) {
        EndAction();
        return;
    }
    const int32_t action = kBootOrder[index];
    if (action == 3 && !(owner_ && owner_->GetMode() != 0)) {
        // Started by the game sequence: the save area names the mission; -1 picks the default.
        if (info_) {
            int32_t mission = info_->GetMissionId();
            if (mission < 0 && (mission = defaultMission()) >= 0)
                YqPrintWarning("[SLG][Boot] Default mission %d.", static_cast<int>(mission));
            info_->SetMissionId(mission);
        }
        ++index;
        return;
    }
    CallAction(action);
    step = 1;
}

int SlgSysStateBoot::barrier(uint32_t bits, bool resend) {
    int32_t& step = GetCurrentCall()->work[1];
    if (step == 0) {
        SlgControlSendFlags(bits);
        waitTimer_ = kBarrierResend;
        step = 1;
    }
    if (SlgControlConsumeAll(bits)) {
        step = 0;
        return 1;
    }
    if (resend) {
        waitTimer_ -= SlgFrameStep();
        if (waitTimer_ < 0.0f)
            step = 0;
    }
    return 0;
}

void SlgSysStateBoot::MatchBarrier() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            YqPrintWarning("[SLG][Boot] Match barrier.");
            SlgGetReceivedArmies().Reset();
            step = 1;
            [[fallthrough]];
        case 1:
            if (barrier(0x20, true)) {
                SlgControlSendFlags(0x20);
                step = 2;
            }
            break;
        case 2: {
            // The battle's texts: pack 3 of the text server. A pack already loaded needs no wait.
            MtpaServer* texts = MtpaServer::GetInstance();
            if (!texts || !texts->EnableType(kBattleTextPack, 0)) {
                EndAction();
                break;
            }
            if (g_pSlgSystem)
                g_pSlgSystem->SetTextPack(kBattleTextPack);
            step = 3;
            break;
        }
        default:
            // Ready once the text server's load has ended (a missing pack is reported there).
            if (!MtpaServer::GetInstance() ||
                !(MtpaServer::GetInstance()->GetStatus() & MtpaServer::kStatusBusy))
                EndAction();
            break;
    }
}

void SlgSysStateBoot::Pause() {
    if (Step()++ > 0)
        EndAction();
}

void SlgSysStateBoot::killDebugScreen() {
    if (debugScreen_)
        debugScreen_->Kill();
    debugScreen_ = nullptr;
}

void SlgSysStateBoot::DebugSetup() {
    // The boot selectors run in the debug walk of their tasks, which only a build with the
    // debug switch on walks; otherwise a direct start plays the mission the battle information
    // already names.
    if (!KdSystemGetDebugSwitch()) {
        EndAction();
        return;
    }
    const bool matching = owner_ && owner_->GetMode() == 2;
    int32_t& step = Step();
    switch (step) {
        case 0:
            if (matching) {
                debugScreen_ = new SlgMatchingModeSelector(this);
                step = 1;
            } else {
                step = 2;
            }
            break;
        case 1: {
            auto* selector = static_cast<SlgMatchingModeSelector*>(debugScreen_);
            if (!selector || !selector->IsDone())
                break;
            serverChosen_ = selector->IsServerChosen();
            killDebugScreen();
            step = serverChosen_ ? 2 : 3;
            break;
        }
        case 2:
            debugScreen_ = new SlgMissionSelector(this);
            step = 20;
            break;
        case 20: {
            auto* selector = static_cast<SlgMissionSelector*>(debugScreen_);
            if (!selector || !selector->IsDone())
                break;
            if (info_) {
                const int32_t test = selector->GetTestMissionId();
                info_->SetMissionId(test < 0 ? selector->GetMissionId() : test);
                info_->SetTestMission(test >= 0);
            }
            debugWords_[0] = selector->GetSkipBriefing();
            debugWords_[1] = selector->GetIgnoreMapDatabase();
            debugWords_[2] = 0;
            debugWords_[3] = 0;
            debugWords_[4] = selector->GetIgnoreAiGrid();
            killDebugScreen();
            if (matching)
                step = 3;
            else
                EndAction();
            break;
        }
        case 3: {
            SlgDebugMatching* m =
                serverChosen_ ? static_cast<SlgDebugMatching*>(new SlgDebugMatchingServer(this))
                              : new SlgDebugMatchingClient(this);
            if (serverChosen_)
                for (int i = 0; i < 4; ++i)
                    m->params[i] = debugWords_[i];
            debugScreen_ = m;
            step = 30;
            break;
        }
        case 30: {
            auto* m = static_cast<SlgDebugMatching*>(debugScreen_);
            if (!m || !m->IsDone())
                break;
            if (!serverChosen_)
                for (int i = 0; i < 4; ++i)
                    debugWords_[i] = m->params[i];
            // The armies of the class screen go into the player entries later in BOOT.
            EndAction();
            break;
        }
        default:
            EndAction();
            break;
    }
}

void SlgSysStateBoot::MissionData() {
    int32_t& step = Step();
    BmGameInfoMan* man = BmGetGameInfoMan();
    switch (step) {
        case 0:
            YqPrintWarning("[SLG][Boot] Mission data. Mission:%d",
                           static_cast<int>(info_ ? info_->GetMissionId() : -1));
            if (info_ && !info_->battleInfo.detailedInfo && man)
                missionPackage_ = man->RequestMission();
            if (missionPackage_ < 0 && !(info_ && info_->battleInfo.detailedInfo))
                YqPrintWarning("[SLG][Boot] No mission package for mission %d.",
                               static_cast<int>(info_ ? info_->GetMissionId() : -1));
            if (owner_ && owner_->GetMode() != 0 && man)
                testPackage_ = man->RequestTestMissionInfo();
            step = 1;
            [[fallthrough]];
        case 1:
            if (man && (!man->IsSlotSettled(missionPackage_) || !man->IsSlotSettled(testPackage_)))
                break;
            if (man && testPackage_ >= 0)
                man->Unload(testPackage_);
            testPackage_ = -1;
            if (g_pBmGameInfo)
                g_pBmGameInfo->StartBattle();
            EndAction();
            break;
    }
}

// The camera system is created by its own folder. The scripted-event queue runs the battle's
// opening request (kind 8) once nothing else waits in it.
void SlgSysStateBoot::CameraAndEvents() {
    SlgEventQueue* events = SlgEventQueue::Create();
    int32_t& step = Step();
    if (step == 0) {
        if (!events->IsIdle())
            return;
        events->Post(8, -1, -1);
        step = 1;
    }
    if (!events->IsBusy())
        EndAction();
}

void SlgSysStateBoot::Interface() {
    const SlgBootInterfaceHooks& ui = SlgGetBootInterfaceHooks();
    int32_t& step = Step();
    if (step == 0) {
        if (ui.create)
            ui.create(owner_);
        step = 1;
    }
    if (ui.ready && !ui.ready())
        return;
    if (!debugWords_[0] && ui.startEventBackground)
        ui.startEventBackground();
    EndAction();
}

void SlgSysStateBoot::PlayersAndArmies() {
    int32_t& step = Step();
    BmGameInfoMan* man = BmGetGameInfoMan();
    switch (step) {
        case 0:
            SlgSetLocalPlayer(nullptr, nullptr);
            GetCurrentCall()->work[2] =
                man ? man->Request("/data/qz", "game_info_slg_tmp_param.qze", 1) : -1;
            step = 1;
            [[fallthrough]];
        case 1:
            if (man && !man->IsSlotSettled(GetCurrentCall()->work[2]))
                break;
            if (BmMissionEntry* e = BmGetMissionEntry(-1); e && e->record && info_)
                assignPlayers(info_);
            if (SlgGetLocalGroup() && info_) {
                const int32_t area = info_->battleInfo.areas[0].record ? 0 : -1;
                startArea_ = static_cast<int8_t>(area);
            }
            YqPrintWarning("[SLG][Boot] Players. Influence:%d Area:%d",
                           static_cast<int>(SlgGetMyInfluence()), static_cast<int>(startArea_));
            // The own army goes to the leader, which keeps it and relays it to every member;
            // offline the own receive table takes it inside the send.
            if (BmArmyInfo* army = BmGetArmyInfo(); army && army->GetArmySave()) {
                static SlgNetCmdArmy packet;
                packet.Init();
                NetworkProcess* network = NetworkProcess::GetInstance();
                const int32_t me = network ? network->GetMyMemberId() : 0;
                packet.SetArmy(*army->GetArmySave(), me);
                packet.header.sender = static_cast<int8_t>(me);
                NetworkSendPacket(&packet.header);
            }
            EndAction();
            break;
    }
}

namespace {

int32_t aiBattleState() {
    SlgSysState* s = g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
    return s ? s->GetNumber() : -1;
}

int aiAreaExists(int32_t area) {
    const BmBattleInfo* b = BmGetBattleInfo();
    return b && b->HasArea(area);
}

// The AI server of the battle with the mission's grid, which it starts to build.
void startAi(Task* group, int32_t mission) {
    static const AISystemHooks hooks = [] {
        AISystemHooks h;
        h.battleState = aiBattleState;
        h.isLeader = SlgIsLeader;
        h.shownArea = [] { return BmGetCurrentBattleArea(); };
        // The shown area changes through the map's area manager; the leader tells the others.
        h.armsBusy = [] {
            const SlgBootMapHooks& map = SlgGetBootMapHooks();
            return map.areaBusy ? map.areaBusy() : 0;
        };
        h.armsSelectArea = [](int32_t area) {
            if (const SlgBootMapHooks& map = SlgGetBootMapHooks(); map.selectArea)
                map.selectArea(area);
        };
        h.sendChangeArea = [](int32_t area, int32_t unitId, int32_t value) {
            SlgNetCmdAiChangeArea change;
            change.Init();
            change.value = unitId;
            change.word12 = value;
            change.area = area;
            NetworkSendPacketToOthers(&change.header);
        };
        // The battle interface: messages through its event receiver, its screens' busy test.
        h.postInterface = [](int32_t message, int32_t unitId, int32_t value) {
            const int32_t words[2] = {unitId, value};
            SlgRaiseBattleEvent(message, words, 2);
        };
        h.postInterface5 = [](int32_t message, const int32_t values[5]) {
            SlgRaiseBattleEvent(message, values, 5);
        };
        h.interfaceBusy = [](int32_t screen) {
            const SlgInterfaceHooks& ui = SlgGetInterfaceHooks();
            return ui.isScreenBusy ? ui.isScreenBusy(screen) : 0;
        };
        h.startUnitAction = [](int32_t unitId, int leader) {
            SlgSysChangeStateStartUnitAction start;
            start.SetInt(0, unitId);
            start.Send();
            if (leader) {
                SlgNetCmdAiFocus focus;
                focus.Init()->value = unitId;
                NetworkSendPacketToOthers(&focus.header);
            }
        };
        h.changeState = [](int32_t state, int32_t a, int32_t b) {
            SlgSysChangeState change(state);
            change.SetInt(0, a);
            change.SetInt(1, b);
            change.Send();
        };
        h.pushState = [](int32_t state, int32_t p0, int32_t p1) {
            if (state == 9) {
                SlgSysStoreStateAttack attack;
                attack.SetInt(0, p0);
                attack.SetInt(1, p1);
                attack.Send();
            } else if (state == 24) {
                SlgSysStoreStateKatyusha katyusha;
                katyusha.SetInt(0, p0);
                katyusha.Send();
            } else {
                YqPrintWarning("[SLG][AI] push of state %d is not served.\n",
                               static_cast<int>(state));
            }
        };
        h.requestMove = [] { SlgSysChangeStateMove().Send(); };
        h.requestOccupy = [](int32_t instanceId, int32_t influence, int32_t value) {
            SlgSysRequest* r = SysStateMove::RequestOccupy();
            if (!r)
                return 0;
            r->SetInt(0, instanceId);
            r->SetInt(1, influence);
            r->SetInt(2, value);
            return 1;
        };
        // A retreat leaves the battle through the MOVE state's drop-out request.
        h.requestRetreat = [](int32_t a, int32_t b, int32_t unitId) {
            SlgSysRequest* r = SysStateMove::RequestDropOut();
            if (!r)
                return 0;
            r->SetInt(0, a);
            r->SetInt(1, b);
            r->SetInt(2, unitId);
            return 1;
        };
        // The unit system's acting unit is the battle's selected and moving unit.
        h.selectedUnit = [] {
            const SlgMoveUnitHooks& m = SlgGetMoveUnitHooks();
            return m.actingUnitId ? m.actingUnitId() : int32_t(-1);
        };
        h.hasMovingUnit = [] {
            const SlgMoveUnitHooks& m = SlgGetMoveUnitHooks();
            return m.actingUnitLives && m.actingUnitLives() ? 1 : 0;
        };
        // The acting unit's move stops: the MOVE state ends the unit's action. The MOVE state
        // walks the unit along the move points the AI gave it.
        h.cancelMove = [] { SysStateMove::RequestEndAction(); };
        h.runMove = [] { SysStateMove::RunPlannedMove(); };
        // The unit-state command of a unit that does not act (a retreat): to everybody.
        h.sendUnitState = [](int32_t unitId, int32_t state, int32_t player) {
            SlgNetCmdUnitLost command;
            command.Init();
            command.unitId = unitId;
            command.reason = state;
            command.player = static_cast<uint8_t>(player);
            NetworkSendPacket(&command.header);
        };
        h.movePending = [] {
            SysStateMove* m = SysStateMove::GetInstance();
            return m && m->IsRequestStarted() ? 1 : 0;
        };
        // The current state's end bit; the MOVE state's while MOVE runs.
        h.stateEnded = [] {
            SlgSysState* st = g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
            return st && st->IsFinished() ? 1 : 0;
        };
        h.moveEnded = [] {
            SlgSysState* st = g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
            return st && st->GetNumber() == 8 && st->IsFinished() ? 1 : 0;
        };
        return h;
    }();
    char name[32];
    std::snprintf(name, sizeof name, "ai_grid_%03d.grd", static_cast<int>(mission));
    const uint64_t grid = RcsvCreateResource(kRcsvTypePackage, "/data/resource/ai/grid", name);
    if (!grid) {
        YqPrintWarning("[SLG][Boot] No AI grid resource: the AI does not play.\n");
        return;
    }
    RcsvEnableResource(grid);
    AISystemSetHooks(&hooks);
    FieldEvalSetAreaQuery(aiAreaExists);
    AISystem* ai = new AISystem(group);
    ai->GetGrid()->SetResourceId(grid);
    ai->StartGridBuild();
}

}  // namespace

void SlgSysStateBoot::Servers() {
    Task* group = owner_ ? owner_->GetManagerGroup() : nullptr;
    if (group) {
        new SlgRadioVoice(group);
        new SlgCharacterVoice(group);
        new SlgStrikeManager(group);
        startAi(group, info_ ? info_->GetMissionId() : -1);
        // Scouting stays off until the last boot step; the unit system activates its sides.
        (new SlgScoutServer(group))->Disable();
        if (SlgBootServerHook hook = SlgGetBootServerHook())
            hook(group);
    }
    EndAction();
}

// The effect manager under the battle's manager group; its resources are asked for once and
// polled each frame until enabled (or until no manager exists).
void SlgSysStateBoot::EffectResources() {
    const SlgBootEffectHooks& effects = SlgGetBootEffectHooks();
    int32_t& step = Step();
    if (step == 0) {
        if (effects.create)
            effects.create(owner_ ? owner_->GetManagerGroup() : nullptr);
        if (effects.loadResources)
            effects.loadResources();
        step = 1;
    }
    if (!effects.resourcesLoaded || effects.resourcesLoaded())
        EndAction();
}

// The map of the mission is read before the grid and the units are placed.
void SlgSysStateBoot::AreaSwitch() {
    const SlgBootMapHooks& map = SlgGetBootMapHooks();
    int32_t& step = Step();
    if (step == 0) {
        if (map.startLoad)
            map.startLoad(info_ ? info_->GetMissionId() : -1);
        step = 1;
    }
    if (!map.isLoaded || map.isLoaded())
        EndAction();
}

void SlgSysStateBoot::GridAndUnits() {
    int32_t& step = Step();
    switch (step) {
        case 0: {
            // The debug set-up may skip the briefing.
            const SlgInterfaceHooks& ui = SlgGetInterfaceHooks();
            const int answer = debugWords_[0] || !ui.runBriefing ? 1 : ui.runBriefing();
            if (answer == 0)
                break;
            if (answer == 2) {
                // The player leaves at the briefing: the battle ends without a phase.
                YqPrintWarning("[SLG][Boot] Leave at the briefing.");
                if (BmGameInfoMan* man = BmGetGameInfoMan())
                    man->EndMission();
                BmGameInfoSetWord(kBmGameInfoNextSequenceId, 10);
                BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 5);
                if (g_pSlgPartProcess)
                    g_pSlgPartProcess->Finish();
                MarkFinished();
                step = 100;
                break;
            }
            const SlgBootUnitHooks& units = SlgGetBootUnitHooks();
            if (info_)
                info_->battleFlags |= kModeGimmicksAssigned;
            // The leader's start placement reaches every member as its member table, which
            // marks the placement records; without the unit steps they count as marked.
            if (info_ && !units.placeUnits)
                info_->battleFlags |= kModeUnitsAssigned;
            if (info_ && SlgIsLeader()) {
                if (units.placeUnits)
                    units.placeUnits();
                // The start settings reach every member, the own handheld included.
                info_->battleFlags |= kModeStartSettings;
            }
            frames_ = 0;
            step = 1;
            break;
        }
        case 1: {
            if (!info_ || !(info_->battleFlags & kModeStartSettings) ||
                !(info_->battleFlags & kModeUnitsAssigned))
                break;
            const SlgBootUnitHooks& units = SlgGetBootUnitHooks();
            if (units.createUnits) {
                YqPrintWarning("[SLG][Boot] Units.");
                units.createUnits(owner_ ? owner_->GetManagerGroup() : nullptr);
            }
            step = 2;
            [[fallthrough]];
        }
        case 2:
            // The created units load and are deployed together by the unit system.
            if (SlgGetBootUnitHooks().unitsStarted && !SlgGetBootUnitHooks().unitsStarted())
                break;
            if (++frames_ <= 5)
                break;
            // The squads go into the battle and the sortie records take their members.
            copySquads(info_);
            if (SlgGetBootUnitHooks().createSortieUnits)
                SlgGetBootUnitHooks().createSortieUnits(0);
            step = 3;
            [[fallthrough]];
        case 3:
            if (SlgGetBootUnitHooks().unitsStarted && !SlgGetBootUnitHooks().unitsStarted())
                break;
            if (SlgGetBootUnitHooks().numberUnits)
                SlgGetBootUnitHooks().numberUnits();
            EndAction();
            break;
        default:
            break;  // the battle ends; BOOT stays until it is killed
    }
}

void SlgSysStateBoot::FirstView() {
    if (SlgEventQueue* events = SlgEventQueue::GetInstance(); events && !events->IsIdle())
        return;
    SlgSetViewInfluence(SlgGetMyInfluence());
    EndAction();
}

// The scripted opening: request 1 of the event queue, waited for until it has run.
void SlgSysStateBoot::Opening() {
    SlgEventQueue* events = SlgEventQueue::GetInstance();
    int32_t& step = Step();
    if (step == 0) {
        if (events)
            events->Post(1, -1, -1);
        step = 1;
    }
    if (!events || !events->IsBusy())
        EndAction();
}

void SlgSysStateBoot::StartScreen() {
    if (barrier(0x02, false)) {
        YqPrintWarning("[SLG][Boot] Start screen.");
        EndAction();
    }
}

void SlgSysStateBoot::HandOver() {
    // Scouting starts with the discover check of slot 0, which every member waits for.
    int32_t& step = Step();
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    if (step == 0 && scout) {
        scout->Enable();
        scout->RequestDiscoverCheck(0);
        step = 1;
    }
    if (scout && !scout->WaitCheck(0))
        return;
    if (scout)
        scout->FinishCheck(0);
    if (owner_)
        owner_->SetActive(1);
    SlgSysChangeStateStartPhase start;
    start.SetByte(0, info_ && info_->GetSlice() ? info_->GetSlice()->activePhase : -1);
    start.Send();
    MarkFinished();
    EndAction();
}
