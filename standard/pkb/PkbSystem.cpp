/*
 * Runs a match engine made of components that are created from a shared factory table and looked
 * up by id. Start creates them, stores the allocator, pad and random source in component 0 and,
 * except in mode 1, requests the boot phase. SetupMatch needs a successful Start: it fills the
 * match work from both squads, binds the match core to it and hands the core's views to the judge,
 * planner and other components. Steps, frame passes and instructions are then forwarded to the
 * phase manager or the instruction queue while started_ is set. End stops the running pieces first
 * and releases the components last.
 */
#include "standard/pkb/PkbSystem.h"

#include <algorithm>
#include <cstring>

#include "standard/human3d/PkbSlotTable.h"
#include "standard/pkb/PkbBallMotion.h"
#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCoach.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPhases.h"
#include "standard/pkb/PkbPlayScheduler.h"
#include "standard/pkb/PkbPlaySelector.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbPlayerMotion.h"
#include "standard/pkb/PkbTeamOrders.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/core/PkbPhaseManager.h"
#include "standard/pkb/core/PkbTacticsLists.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/judge/PkbSkillSystem.h"
#include "standard/pkb/model/PkbMatchWork.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_types.h"
#include "standard/sim/sim_vsmatch.h"

namespace {

// Adapter from a plain function pointer to a member call. The context must be the PkbDecision
// pointer that SetupMatch registers with the action system, because the cast from void is
// unchecked.
int32_t RestartRoleOf(const void* context, const PkbDecisionRecord* record, const PkbPair& player,
                      const PkbSnapshot* frame) {
    return static_cast<const PkbDecision*>(context)->GetRestartRole(record, player, frame);
}

// Indexed by start mode, so modes 0 and 1 trade places: start mode 0 creates the components with
// registry mode 1, start mode 1 with registry mode 0. Start checks the range before it indexes.
constexpr int32_t kRegistryModes[4] = {1, 0, 2, 3};

// Each instantiation is a captureless factory that fits the registry's function pointer. The type
// needs a default constructor, and the new object is handed over as a raw pointer.
template <typename T>
PkbComponent* Make() {
    return new T();
}

// A skill's effect, handed to the player effect service.
void HandSkillEffect(PkbComponent* service, int32_t code, int32_t slot, const int32_t sides[2],
                     const PkbActionRequest& request) {
    // The cast gives null for a null service as well as for a component of another type; in both
    // cases the effect is dropped.
    if (auto* effects = dynamic_cast<PkbEffectService*>(service))
        effects->ApplyForAction(code, slot, sides, request);
}

// Mode 1 is the one valid mode without phases. Start and End must both ask here, so that a slot is
// closed exactly when one was allocated.
bool RunsPhases(int32_t startMode) {
    return startMode == 0 || startMode == 2 || startMode == 3;
}

}  // namespace

// Destroying a started engine takes the same ordered shutdown as an explicit End, so the
// components are stopped before the registry member goes away.
PkbSystem::~PkbSystem() {
    if (started_) {
        End();
    }
}

// The table is filled through static calls and thus shared by all engines in the process. Start
// takes a factory for id 0 as the sign that the table is filled, so a custom table must include id
// 0 or it is overwritten here.
void PkbSystem::InstallComponents() {
    PkbComponentRegistry::SetFactory(0, &Make<PkbAppLink>);
    PkbMatchWork::Install();
    PkbPhaseManager::Install();
    PkbPhaseManager::SetPhaseFactory(&PkbCreatePhase);
    PkbComponentRegistry::SetFactory(PkbMatchCore::kId, &Make<PkbMatchCore>);
    PkbComponentRegistry::SetFactory(PkbPlayScheduler::kId, &Make<PkbPlayScheduler>);
    PkbComponentRegistry::SetFactory(PkbBallMotion::kId, &Make<PkbBallMotion>);
    PkbComponentRegistry::SetFactory(PkbElevenMotion::kId, &Make<PkbElevenMotion>);
    PkbComponentRegistry::SetFactory(PkbPlayerMotion::kId, &Make<PkbPlayerMotion>);
    PkbComponentRegistry::SetFactory(PkbOutcomeJudge::kId, &Make<PkbOutcomeJudge>);
    PkbComponentRegistry::SetFactory(PkbActionSystem::kId, &Make<PkbActionSystem>);
    PkbComponentRegistry::SetFactory(PkbDecision::kId, &Make<PkbDecision>);
    PkbComponentRegistry::SetFactory(PkbPlayPlanner::kId, &Make<PkbPlayPlanner>);
    // The tables, like the skill hook below, are set on the class and not on an instance, so they
    // are in place before the first component is created.
    PkbOutcomeJudge::SetTables(PkbShippedMotionTables());
    PkbComponentRegistry::SetFactory(PkbSkillSystem::kId, &Make<PkbSkillSystem>);
    PkbSkillSystem::SetEffectHook(&HandSkillEffect);
    PkbComponentRegistry::SetFactory(PkbTacticsLists::kId, &Make<PkbTacticsLists>);
    PkbComponentRegistry::SetFactory(PkbPlayTimeline::kId, &Make<PkbPlayTimeline>);
    PkbComponentRegistry::SetFactory(PkbPlaySelector::kId, &Make<PkbPlaySelector>);
    PkbComponentRegistry::SetFactory(PkbMatchLogic::kId, &Make<PkbMatchLogic>);
    PkbComponentRegistry::SetFactory(PkbKickBuilder::kId, &Make<PkbKickBuilder>);
    PkbComponentRegistry::SetFactory(PkbTeamOrders::kId, &Make<PkbTeamOrders>);
    PkbComponentRegistry::SetFactory(PkbMatchCoach::kId, &Make<PkbMatchCoach>);
    PkbComponentRegistry::SetFactory(PkbInstructionQueue::kId, &Make<PkbInstructionQueue>);
    PkbComponentRegistry::SetFactory(PkbSnapshotWriter::kId, &Make<PkbSnapshotWriter>);
    PkbComponentRegistry::SetFactory(PkbMatchHud::kId, &Make<PkbMatchHud>);
    PkbComponentRegistry::SetFactory(PkbTacticsService::kId, &Make<PkbTacticsService>);
    PkbComponentRegistry::SetFactory(PkbEffectService::kId, &Make<PkbEffectService>);
    PkbComponentRegistry::SetFactory(PkbMatchPresenter::kId, &Make<PkbMatchPresenter>);
    PkbComponentRegistry::SetFactory(PkbSlotTable::kId, &PkbSlotTable::Make);
}

bool PkbSystem::Start(int32_t startMode, PkbAllocator* allocator, PkbPad* pad, PkbRandom* random,
                      int32_t startOption, int32_t value) {
    (void)value;
    // The range test also protects the index into kRegistryModes. A second start during a match is
    // refused and leaves the running one untouched.
    if (startMode < 0 || startMode > 3 || started_) {
        return false;
    }
    // The constructor table is put in place by the first start that finds it empty; a table
    // filled before (a test's own components among it) is kept.
    if (!PkbComponentRegistry::HasFactory(0)) {
        InstallComponents();
    }
    registry_.CreateAll(kRegistryModes[startMode]);
    auto* link = dynamic_cast<PkbAppLink*>(registry_.GetComponent(0));
    if (link == nullptr) {
        // Component 0 must hold the interfaces: a table without it cannot start a match.
        registry_.ReleaseAll();
        // started_ is still false here and the components just created are released, so Start can
        // be called again.
        return false;
    }
    startMode_ = startMode;
    // The interfaces go in before the boot phase is requested, so phase code finds them in
    // component 0.
    link->SetAllocator(allocator);
    link->SetPad(pad);
    link->SetRandom(random);
    if (RunsPhases(startMode)) {
        auto* manager = static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId));
        // The slot is kept in slot_ because End has to close this same one. The start option is
        // set before the change to the boot phase is requested.
        slot_ = manager->AllocSlot(0);
        manager->SetStartOption(startOption);
        manager->RequestChange(slot_, PkbPhase::kBoot, 0);
    }
    started_ = true;
    return true;
}

// The order matters: simulation and scheduler stop first, then the phase slot closes, then scenes,
// scene control and HUD stop while their components still exist. A second call returns at once.
void PkbSystem::End() {
    if (!started_) {
        return;
    }
    auto* core = dynamic_cast<PkbMatchCore*>(registry_.GetComponent(PkbMatchCore::kId));
    if (RunsPhases(startMode_)) {
        if (core != nullptr) {
            core->StopSimulation();
            core->EndScheduler();
        }
        auto* manager = static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId));
        manager->CloseSlot(slot_);
    }
    // Outside the phase branch, so scenes are ended in mode 1 too.
    if (core != nullptr) {
        core->EndScenes();
    }
    if (auto* control =
            dynamic_cast<PkbSceneControl*>(registry_.GetComponent(PkbSceneControl::kId))) {
        control->Stop();
    }
    if (auto* hud = dynamic_cast<PkbMatchHud*>(registry_.GetComponent(PkbMatchHud::kId))) {
        hud->Stop();
    }
    // The unchecked cast holds because Start fails unless component 0 is a PkbAppLink. Clear has
    // to precede ReleaseAll, which gives up the link itself.
    static_cast<PkbAppLink*>(registry_.GetComponent(0))->Clear();
    registry_.ReleaseAll();
    slot_ = 0;
    started_ = false;
}

// The scene controller is updated before the phases, so a phase stepped in this update sees its
// new state. False also means that the engine is not started.
bool PkbSystem::StepPhases() {
    if (!started_) {
        return false;
    }
    if (PkbMatchCore* core = GetMatchCore())
        core->UpdateSceneController();
    auto* manager = static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId));
    return manager->Step();
}

// Common path of the five public frame methods, which differ just in the pass number, 1 to 5.
// Before a start or after the end it does nothing.
void PkbSystem::FramePass(int32_t pass) {
    if (!started_) {
        return;
    }
    static_cast<PkbPhaseManager*>(registry_.GetComponent(PkbPhaseManager::kId))->RunFramePass(pass);
}

void PkbSystem::FrameUpdate() {
    FramePass(1);
}
void PkbSystem::FramePassSlot6() {
    FramePass(2);
}
void PkbSystem::FramePassOther() {
    FramePass(3);
}
void PkbSystem::FramePassSlot2() {
    FramePass(4);
}
void PkbSystem::FramePassSlot3() {
    FramePass(5);
}

bool PkbSystem::SetupMatch(const PkbMatchSetup& setup) {
    auto* work = dynamic_cast<PkbMatchWork*>(registry_.GetComponent(1));
    auto* core = dynamic_cast<PkbMatchCore*>(registry_.GetComponent(PkbMatchCore::kId));
    // Everything that can refuse the set-up is tested here, ahead of the first write, so a false
    // return leaves the work and both squads unchanged.
    if (!started_ || work == nullptr || core == nullptr || setup.sides[0].squad == nullptr ||
        setup.sides[1].squad == nullptr) {
        return false;
    }
    static_cast<PkbClockRecord*>(work->GetSubTable(PkbMatchWork::kClock, 0))->matchInfo =
        setup.matchInfo;
    for (int32_t s = 0; s < 2; ++s) {
        const PkbMatchSetup::Side& side = setup.sides[s];
        auto* team = static_cast<PkbTeamRecord*>(work->GetSubTable(PkbMatchWork::kTeam, s));
        team->InitForMatch();
        team->controller = side.controller;
        team->flagB = side.flagB;
        // The team keeps the caller's pointer, and the player records below point into the squad's
        // member array. The squad must therefore stay at its address for the whole match; later
        // edits are copied into it in place.
        team->squad = side.squad;
        team->side = s;

        SquadRecord& squad = *side.squad;
        // Both sides share one run of player records: side 0 starts at index 0, side 1 at
        // kPlayersPerSide. From there players[m] matches squad member m.
        auto* players = static_cast<PkbPlayerRecord*>(
            work->GetSubTable(PkbMatchWork::kPlayer, s * PkbMatchWork::kPlayersPerSide));
        for (int32_t m = 0; m < PkbMatchWork::kPlayersPerSide; ++m) {
            players[m].InitForMatch();
            players[m].member = &squad.members[m];
        }
        const LineupSet& set = sim_active_lineup(squad);
        auto take = [&](int32_t member, int32_t state) {
            // An empty line-up entry or one without a valid player takes no part.
            if (member < 0 || member >= PkbMatchWork::kPlayersPerSide ||
                !sim_is_valid_player_id(squad.members[member].player_id)) {
                return;
            }
            players[member].memberSlot = member;
            SquadMember& entry = squad.members[member];
            // A member whose state is already 0 keeps it, even when named in the line-up; others
            // get the state of their place.
            if (entry.match_state != 0) {
                entry.match_state = state;
            }
        };
        for (int32_t k = 0; k < kSimStarters; ++k) {
            take(set.starters[k], 2);
        }
        // Every bench entry is in the match-day squad; only the first seven are substitutes.
        for (int32_t k = 0; k < kSimBenchEntries; ++k) {
            // Bench entry 6 gives state 1 and entry 7 gives state 0, yet both members get their
            // memberSlot.
            take(set.bench[k], k < 7 ? 1 : 0);
        }
    }
    if (setup.result != nullptr) {
        // Cleared before Bind passes the block on, so nothing from an earlier match remains in it.
        std::memset(setup.result, 0, sizeof(MatchResultBlock));
    }
    core->Bind(work, &setup, setup.result, setup.sideLinks);
    PkbSituationRecord* situation = core->GetSituation()->GetRecord();
    int32_t level = setup.level;
    if (setup.viewSettings != nullptr) {
        core->ApplyViewSettings(setup.viewSettings);
        level = setup.viewSettings[16];
    }
    core->viewSettings = setup.viewSettings;
    level = std::clamp(level, 0, 2);
    // Comes after ApplyViewSettings so that it overrides the switches set there. The level is
    // raised twice with a cap of 2: 0 becomes 1, then 2, while 1 and 2 also end at 2.
    if (setup.raiseLevel != 0) {
        core->presentationOff = 1;
        core->scenesEnabled = 0;
        core->ClearSwitches();
        level = std::min(std::min(level + 1, 2) + 1, 2);
    }
    // Evaluated last, so in a versus match the level from the match information replaces even the
    // raised one. Without match information the presentation byte is 0 and the level stands.
    if (sim_vsmatch_active()) {
        // A versus match: the match information carries the presentation byte and the level.
        const PkbMatchInfoRecord* info = setup.matchInfo;
        core->SetVersusSwitches(info != nullptr ? info->versusPresentation : 0);
        if (info != nullptr)
            level = std::clamp(info->versusLevel, 0, 2);
    }
    if (situation != nullptr) {
        situation->level = level;
    }
    // Gathered after Bind, since the core's views are bound to the match work there. The
    // components below are optional: one that is absent from the table is skipped.
    PkbMatchViews views;
    for (int32_t i = 0; i < 2; ++i) {
        views.teams[i] = core->GetTeam(i);
        views.teamStates[i] = core->GetTeamState(i);
    }
    views.situation = core->GetSituation();
    views.pitch = core->GetPitch();
    views.clock = core->GetClock();
    views.stats = core->GetStatistics();
    if (auto* judge = dynamic_cast<PkbOutcomeJudge*>(registry_.GetComponent(PkbOutcomeJudge::kId)))
        judge->BindMatch(views);
    if (auto* skills = dynamic_cast<PkbSkillSystem*>(registry_.GetComponent(PkbSkillSystem::kId)))
        skills->BindMatch(views);
    if (auto* planner = dynamic_cast<PkbPlayPlanner*>(registry_.GetComponent(PkbPlayPlanner::kId)))
        planner->BindMatch(views);
    if (auto* selector =
            dynamic_cast<PkbPlaySelector*>(registry_.GetComponent(PkbPlaySelector::kId)))
        selector->BindMatch(views);
    if (auto* effects =
            dynamic_cast<PkbEffectService*>(registry_.GetComponent(PkbEffectService::kId)))
        effects->BindMatch(views);
    if (auto* tactics =
            dynamic_cast<PkbTacticsService*>(registry_.GetComponent(PkbTacticsService::kId)))
        tactics->BindMatch(views);
    auto* actions = dynamic_cast<PkbActionSystem*>(registry_.GetComponent(PkbActionSystem::kId));
    if (actions != nullptr)
        actions->BindMatch(views);
    auto* timeline = dynamic_cast<PkbPlayTimeline*>(registry_.GetComponent(PkbPlayTimeline::kId));
    if (auto* decision = dynamic_cast<PkbDecision*>(registry_.GetComponent(PkbDecision::kId))) {
        decision->BindMatch(views);
        // The decision component works on the timeline's own grid, or on none when there is no
        // timeline. The grid's area is set further down, after the simulation start.
        decision->BindGrid(timeline != nullptr ? &timeline->GetGrid() : nullptr);
        if (actions != nullptr)
            actions->SetRestartRoleHook(&RestartRoleOf, decision);
    }
    // Runs once the components above have their views, and before the grid is sized from the
    // pitch.
    core->StartSimulation();
    if (timeline != nullptr && views.pitch != nullptr) {
        // The pitch with its run-offs, in cells of 0.5 around the centre spot; the match start
        // has set the pitch's dimensions.
        const float x = views.pitch->GetWidth() * 0.5f + views.pitch->Value(17);
        // Half the length plus the run-off at that end: a length of 105 with a run-off of 4 gives
        // 56.5, so the grid reaches from -56.5 to 56.5.
        const float z = views.pitch->GetLength() * 0.5f + views.pitch->Value(16);
        timeline->GetGrid().SetArea({0.0f, 0.0f, -x, x, -z, z, 0.5f}, 0.5f);
    }
    return true;
}

PkbMatchCore* PkbSystem::GetMatchCore() {
    return dynamic_cast<PkbMatchCore*>(registry_.GetComponent(PkbMatchCore::kId));
}

// The started_ test comes first, so the registry is not searched before a start; a timeline
// without plays answers for itself.
int32_t PkbSystem::GetNewestPlaySerial() {
    auto* timeline =
        started_ ? dynamic_cast<PkbPlayTimeline*>(registry_.GetComponent(PkbPlayTimeline::kId))
                 : nullptr;
    return timeline != nullptr ? timeline->GetNewestSerial(0) : -1;
}

// Single gate for the instruction methods below: they get null before a start, after the end or
// without a queue component, and then do nothing.
PkbInstructionQueue* PkbSystem::Queue() {
    return started_ ? dynamic_cast<PkbInstructionQueue*>(
                          registry_.GetComponent(PkbInstructionQueue::kId))
                    : nullptr;
}

void PkbSystem::PostInstruction(const PkbInstruction& instruction) {
    if (PkbInstructionQueue* queue = Queue())
        queue->Post(instruction);
}

// The block comes from the queue component, which End releases, so the pointer must not be kept
// past the end of the match.
PkbInstructionBlock* PkbSystem::GetOutgoingInstructions() {
    PkbInstructionQueue* queue = Queue();
    return queue != nullptr ? queue->GetOutgoing() : nullptr;
}

void PkbSystem::ClearOutgoingInstructions() {
    if (PkbInstructionQueue* queue = Queue())
        queue->ClearOutgoing();
}

// Hands the block to the queue; carrying it out is a separate step through
// ExecuteReceivedInstructions, which has to come afterwards.
void PkbSystem::ReceiveInstructions(const PkbInstructionBlock& block) {
    if (PkbInstructionQueue* queue = Queue())
        queue->SetIncoming(block);
}

void PkbSystem::ExecuteReceivedInstructions() {
    if (PkbInstructionQueue* queue = Queue())
        queue->ExecuteIncoming();
}
