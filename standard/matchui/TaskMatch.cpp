#include "standard/matchui/TaskMatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/HostOptions.h"
#include "platform/base/SettingKeys.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/core/AppGlobals.h"
#include "standard/matchui/MatchGameOptionControl.h"
#include "standard/matchui/MatchIdleControl.h"
#include "standard/matchui/MatchMarkerPoints.h"
#include "standard/matchui/MatchMenu.h"
#include "standard/matchui/MatchOptionMenuControl.h"
#include "standard/matchui/MatchPromptControl.h"
#include "standard/matchui/MatchSceneSource.h"
#include "standard/matchui/MatchScreenControl.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/PositionAssignControl.h"
#include "standard/matchui/SubstitutionList.h"
#include "standard/matchui/SubstitutionPanel.h"
#include "standard/matchui/SubstitutionPlayerCard.h"
#include "standard/matchui/TeamBadgeControl.h"
#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchHud.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr float kFadeSeconds = 0.2f;
// Command 6 resumes play.
constexpr int32_t kResumeCode = 6;
// Command 27: the versus tactics time has run out.
constexpr int32_t kTacticsTimeOutCode = 27;

const host::SettingKey kQuickMatchKey{"standard.quick_match"};

// The in-match tactics trip: the menu task, the resident menu task (its in-match background and
// top bar, the versus one without the bar) and the tactics menu.
constexpr int32_t kMenuRow = 1;
constexpr int32_t kResidentRow = 2;
constexpr int32_t kTacticsRow = 3;
constexpr int32_t kResidentInMatch = 4;
constexpr int32_t kResidentVersus = 5;
constexpr int32_t kTacticsMenu = 40;

// The 2D pass the overlays are drawn in.
constexpr int kOverlaySlot = 6;

void LogOnce(bool& logged, const char* text) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "%s\n", text);
    }
}

MatchResultBlock* ResultBlock() {
    return reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
}

// The own fixture of the current own match when it is the set-up the mission handed over.
const OwnMatchEntry* OwnEntryOf(const MatchDayHeader* setup) {
    const OwnMatchEntry* entry = sim_own_match_current();
    if (setup == nullptr || setup != sim_match_setup_record() || entry == nullptr ||
        entry->fixture == nullptr) {
        return nullptr;
    }
    return entry;
}

}  // namespace

void MatchInfoFromSetup(const MatchDayHeader& setup, PkbMatchInfoRecord* info) {
    *info = PkbMatchInfoRecord{};
    info->infoCode = setup.competition;
    std::memcpy(info->tieRules, setup.rules, sizeof info->tieRules);
    info->tieFlag = setup.entry_words[0];
    info->tieWordA = setup.entry_words[1];
    info->tieWordB = setup.entry_words[2];
}

TaskMatch::TaskMatch(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                     int32_t creatorRow, int32_t creatorArgument)
    : MatchTaskLink(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    sceneMask = 0x4F;
    for (int32_t& id : controls_) {
        id = -1;
    }
}

TaskMatch::~TaskMatch() {
    ReleaseViews();
    if (engine_.IsStarted()) {
        HeapScope scope(workHeap);
        engine_.End();
    }
}

void TaskMatch::Init() {
    CHeap* heap = PkbResourceManager::Get().CreatedHeap(PkbResourceManager::MT_2D);
    controls_[0] = AddNode<MatchScreenControl>(heap);
    controls_[1] = AddNode<MatchMenu5>(heap);
    controls_[2] = AddNode<SubstitutionPanel>(heap);
    controls_[3] = AddNode<BenchList>(heap);
    controls_[4] = AddNode<StarterList>(heap);
    controls_[5] = AddNode<SubstitutionPlayerCard>(heap);
    controls_[6] = AddNode<MatchIdleControl>(heap);
    controls_[7] = AddNode<TeamBadgeControl>(heap);
    controls_[8] = AddNode<MatchGameOptionControl>(heap);
    controls_[9] = AddNode<MatchOptionMenuControl>(heap);
    controls_[10] = AddNode<MatchMenu7>(heap);
    controls_[11] = AddNode<PositionAssignControl>(heap);
    controls_[12] = AddNode<MatchPromptControl>(heap);
    for (int32_t n = 0; n < kControls; ++n) {
        TaskNode* node = controls_[n] >= 0 ? FindNode(controls_[n]) : nullptr;
        loop_.Roster().Set(n, dynamic_cast<MatchControlProtocol*>(node));
    }
    loop_.Roster().SetAllHidden(true);
}

void TaskMatch::Term() {
    ReleaseViews();
    if (engine_.IsStarted()) {
        HeapScope scope(workHeap);
        engine_.End();
    }
    // The controls are nodes: the task's shutdown has destroyed them.
    for (int32_t n = 0; n < kControls; ++n) {
        loop_.Roster().Set(n, nullptr);
        controls_[n] = -1;
    }
}

void TaskMatch::ShowControls(bool shown) {
    loop_.Roster().SetAllHidden(!shown);
}

// Starts the engine on the match the mission handed to the resource manager. The user's side
// is the own club's side of the own fixture; the sides of any other set-up are both coached by
// the engine. A watched match runs with the engine's presentation, a quick one without.
bool TaskMatch::StartEngine() {
    static bool noSetup = false;
    static bool noStart = false;
    static bool noMatch = false;
    const MatchDayHeader* setup = PkbResourceManager::Get().GetSetup();
    if (setup == nullptr) {
        LogOnce(noSetup, "TaskMatch: no match set-up, no match is played");
        return false;
    }
    static bool badQuick = false;
    const std::string quick = host::setting(kQuickMatchKey.key, "0");
    quick_ = quick == "1";
    if (!quick_ && quick != "0") {
        LogOnce(badQuick, "TaskMatch: standard.quick_match takes 0 or 1; the match is watched");
    }
    MatchInfoFromSetup(*setup, &info_);
    if (versus_) {
        // The regulation's match speed, which the versus set-up keeps in its value word, is the
        // versus match's situation level; the presentation stays on.
        info_.versusLevel = std::clamp(setup->entry_words[0], 0, 2);
        info_.versusPresentation = 0;
    }
    int32_t controller[2] = {1, 1};
    int32_t automatic[2] = {1, 1};
    userSide_ = -1;
    if (versus_) {
        // Both sides are played by people: neither is coached by the engine, and the user's
        // side is this handheld's own.
        userSide_ = sim_vsmatch_block()->own_side == 1 ? 1 : 0;
        controller[userSide_] = 0;
        automatic[0] = automatic[1] = 0;
    } else if (const OwnMatchEntry* entry = OwnEntryOf(setup)) {
        userSide_ = sim_is_own_club(entry->fixture->home) ? 0 : 1;
        controller[userSide_] = 0;
        automatic[userSide_] = 0;
    }
    SquadRecord* squads = sim_match_squads();
    // A watched match's scene controller takes the match's scene resources.
    MatchSceneSourceInstall(!quick_);
    HeapScope scope(workHeap);
    if (!engine_.Start(0, &allocator_, &pad_, &random_, 0, 0)) {
        LogOnce(noStart, "TaskMatch: the match engine did not start; the text match plays");
        return false;
    }
    PkbMatchSetup s{
        &info_,
        {{controller[0], automatic[0], &squads[0]}, {controller[1], automatic[1], &squads[1]}},
        0,
        quick_ ? 1 : 0,
        ResultBlock(),
        nullptr};
    PkbMatchCore* core = engine_.SetupMatch(s) ? engine_.GetMatchCore() : nullptr;
    if (core == nullptr) {
        engine_.End();
        LogOnce(noMatch, "TaskMatch: the match engine took no set-up; the text match plays");
        return false;
    }
    core->versus = versus_ && sim_vsmatch_active() ? 1 : 0;
    loop_.Start(&engine_, core, setup);
    ShowControls(!quick_);
    steps_ = 0;
    if (!quick_) {
        BuildViews();
    }
    return true;
}

void TaskMatch::BuildViews() {
    PkbResourceManager& m = PkbResourceManager::Get();
    CHeap* heap = m.CreatedHeap(PkbResourceManager::MT_2D);
    heap = heap != nullptr ? heap : workHeap;
    HeapScope scope(heap);
    view_.Setup(m, heap);
    if (auto* hud = dynamic_cast<PkbMatchHud*>(engine_.GetComponent(PkbMatchHud::kId))) {
        hudView_.Build(m, heap, *hud);
    }
    openingWipe_ = false;
    viewsBuilt_ = true;
}

void TaskMatch::ReleaseViews() {
    if (viewsBuilt_) {
        hudView_.Release();
        view_.Release();
        viewsBuilt_ = false;
    }
}

// The overlays of one frame over the engine's state.
void TaskMatch::DrawViews() {
    PkbMatchCore* core = engine_.GetMatchCore();
    auto* presenter =
        dynamic_cast<PkbMatchPresenter*>(engine_.GetComponent(PkbMatchPresenter::kId));
    if (!viewsBuilt_ || core == nullptr || presenter == nullptr) {
        return;
    }
    view_.StepWipe();
    const PkbSituationRecord* situation = core->GetSituation()->GetRecord();
    MatchPresentationView::Board board;
    for (int32_t s = 0; s < 2; ++s) {
        board.score[s] = core->GetSituation()->GetShownScore(s);
    }
    board.timeFrames =
        situation != nullptr
            ? static_cast<int32_t>(core->GetClock()->ToMatchTime(situation->periodTime, 0))
            : 0;
    board.speedLevel = core->GetLevel();
    view_.DrawBoard(board);
    view_.DrawUserMark(*presenter, core->GetUserSide(), core->toggleFlag != 0);
    if (gCameraSet != nullptr) {
        gCameraSet->ActivateSlot(MatchPresentationView::kCameraSlot);
        MatchPresentationView::MarkerPoint points[MatchPresentationView::kMarkers];
        MatchMarkerPoints(*core, *gCameraSet, points);
        view_.DrawMarkers(points, *presenter);
        MatchPresentationView::BallPoint ball;
        MatchBallPoint(*core, *gCameraSet, &ball);
        view_.DrawBall(ball);
    }
    view_.DrawBanners(*presenter, board.speedLevel);
    view_.DrawNamePlates(*presenter, core, board.speedLevel);
    if (auto* hud = dynamic_cast<PkbMatchHud*>(engine_.GetComponent(PkbMatchHud::kId))) {
        hudView_.Draw(*hud, false);
    }
    view_.StepWaiting();
}

// The match the mission handed over, by the text match on the two match squads: the own
// fixture as the season data prepares it, or any other set-up's clubs.
void TaskMatch::PlayText() {
    const MatchDayHeader* setup = PkbResourceManager::Get().GetSetup();
    if (OwnEntryOf(setup) != nullptr) {
        sim_match_play_text();
        return;
    }
    if (setup == nullptr) {
        return;
    }
    SquadRecord* squads = sim_match_squads();
    MatchResultBlock* result = ResultBlock();
    const int32_t firstLeg[2] = {0, 0};
    sim_run_text_match(result, &squads[0], &squads[1], setup->rules, 0, firstLeg);
    result->competition = setup->competition;
}

// The match is over (or its engine is stuck): the result flag of the own fixture, the screen
// covered, state Ending. An engine that wrote no result leaves the fixture to the text match.
void TaskMatch::EndMatch() {
    static bool stuck = false;
    const MatchDayHeader* setup = PkbResourceManager::Get().GetSetup();
    const OwnMatchEntry* entry = OwnEntryOf(setup);
    PkbMatchCore* core = engineMatch_ ? engine_.GetMatchCore() : nullptr;
    if (engineMatch_ && (core == nullptr || !core->IsResultWritten())) {
        LogOnce(stuck, "TaskMatch: the match engine wrote no result; the text match plays");
        engineMatch_ = false;
        PlayText();
    } else if (!engineMatch_) {
        PlayText();
    }
    MatchResultBlock* result = ResultBlock();
    resultFlag_ = 0;
    if (entry != nullptr) {
        result->competition = entry->competition;
    } else if (setup != nullptr) {
        result->competition = setup->competition;
    }
    if (versus_ || entry != nullptr) {
        const int32_t ownSide =
            versus_ ? userSide_ : (sim_is_own_club(entry->fixture->home) ? 0 : 1);
        resultFlag_ = sim_match_decides_competition(result) == ownSide ? 1 : 0;
    }
    view_.HideWaiting();
    ShowControls(false);
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeOut(0, kFadeSeconds);
    }
    state = Ending;
}

// One update of play: the engine steps once (in a quick match to its end), then the
// controls' requests and input run. A watched versus match asks for an exchange with the peer
// after its first step and every kExchangeSteps steps; a quick one plays through once the
// line-ups have been exchanged (nobody gives orders in it).
void TaskMatch::PlayingStep() {
    bool open = true;
    PkbMatchCore* core = engine_.GetMatchCore();
    const bool held = HoldForSceneLoads(core);
    if (!held) {
        HeapScope scope(workHeap);
        do {
            open = engine_.StepPhases();
            ++steps_;
            if (quick_ && open) {
                engine_.FrameUpdate();
                engine_.FramePassSlot6();
                engine_.FramePassOther();
            }
        } while (quick_ && open && steps_ < kMaxSteps);
    }
    if (!open || steps_ >= kMaxSteps) {
        EndMatch();
        return;
    }
    if (versus_ && !held && core != nullptr && (steps_ - 1) % kExchangeSteps == 0) {
        core->exchangeWord = 1;
    }
    // A watched match's players' heads load while it plays.
    if (!quick_)
        MatchSceneStepHeads();
    // The opening wipe plays once the fade has uncovered the match, so that it is seen.
    if (viewsBuilt_ && !openingWipe_ && (gScreenFade == nullptr || gScreenFade->IsClear())) {
        view_.StartWipe();
        openingWipe_ = true;
    }
    // A versus match's tactics time counts down in play too; its end is told to the engine.
    if (versus_ && core != nullptr && core->VersusCountdownStep()) {
        loop_.Router().PostCommand(-1, kTacticsTimeOutCode);
    }
    if (loop_.Frame()) {
        // The tactics menu: the screen covers, then the trip starts; in a versus match the
        // tactics time starts.
        if (gScreenFade != nullptr) {
            gScreenFade->StartFadeOut(0, kFadeSeconds);
        }
        if (versus_) {
            if (auto* presenter = dynamic_cast<PkbMatchPresenter*>(
                    engine_.GetComponent(PkbMatchPresenter::kId))) {
                presenter->StartVersusCountdown();
            }
        }
        state = OpeningTactics;
        return;
    }
    CloseMissingControl();
    if (core != nullptr && core->exchangeWord == 1) {
        SetExchangeWait(true);
    }
}

// A watched versus match steps its engine only once the scene controller has what it is
// loading: the match waits for its scenes, and each handheld's loads end after its own number
// of updates (each waits its own time at an exchange), so the engine would take different steps
// on the two. Meanwhile the controller goes on loading. A load that never ends holds the match
// for kMaxSceneHold updates at most, said once.
bool TaskMatch::HoldForSceneLoads(PkbMatchCore* core) {
    static bool logged = false;
    if (!versus_ || quick_ || core == nullptr || !core->IsSceneLoading()) {
        sceneHold_ = 0;
        return false;
    }
    if (sceneHold_ >= kMaxSceneHold) {
        LogOnce(logged, "TaskMatch: the match scenes did not load; the versus match goes on");
        return false;
    }
    ++sceneHold_;
    HeapScope scope(workHeap);
    core->UpdateSceneController();
    return true;
}

// The engine's exchange with the versus peer: waiting, its outgoing instructions and newest
// play serial go out through the mission, and the engine holds (it does not step, so that the
// peer's block is carried out at the same step on both handhelds) until the mission hands the
// peer's block over and lets it go on.
void TaskMatch::SetExchangeWait(bool wait) {
    PkbMatchCore* core = engine_.GetMatchCore();
    if (wait && state == Playing) {
        const PkbInstructionBlock* out = engine_.GetOutgoingInstructions();
        static_assert(sizeof(PkbInstructionBlock) == kExchangeSize);
        if (out != nullptr) {
            std::memcpy(exchange_, out, kExchangeSize);
        } else {
            std::memset(exchange_, 0, sizeof exchange_);
        }
        exchangeValue_ = engine_.GetNewestPlaySerial();
        wantsExchange_ = true;
        if (core != nullptr) {
            core->VersusWaitStart();
        }
        view_.ShowWaiting(0);
        state = AwaitingPeer;
    } else if (!wait && state == AwaitingPeer) {
        wantsExchange_ = false;
        if (core != nullptr) {
            core->exchangeWord = 2;
        }
        view_.HideWaiting();
        state = Playing;
    }
}

// Once the core has lent the user's squad to the menu and the screen is covered: the resident
// menu task on the scene heap and the menu task on the in-match tactics menu; the controls
// hide. A menu task that cannot be made ends the trip at once, said once.
void TaskMatch::OpeningTacticsStep() {
    PkbMatchCore* core = engine_.GetMatchCore();
    if (core == nullptr) {
        state = Playing;
        return;
    }
    if (core->OpenTacticsScreen() != 1 || (gScreenFade != nullptr && !gScreenFade->IsCovered())) {
        return;
    }
    if (TaskBase* task = gTaskManager->CreateTask(kResidentRow, 0, nullptr)) {
        auto* resident = static_cast<TaskMenuResident*>(task);
        if (CHeap* heap = PkbResourceManager::Get().CreatedHeap(PkbResourceManager::MT_SCENE)) {
            resident->SetParentHeap(heap);
        }
        resident->SetBackground(core->versus != 0 ? kResidentVersus : kResidentInMatch);
    }
    TaskBase* menu = gTaskManager->GetTask(kMenuRow) == nullptr
                         ? gTaskManager->CreateTask(kMenuRow, 0, nullptr)
                         : nullptr;
    if (menu != nullptr) {
        static_cast<TaskMenu*>(menu)->OpenMenu(kTacticsMenu);
    } else {
        static bool logged = false;
        LogOnce(logged, "TaskMatch: the in-match tactics menu did not open; play resumes");
    }
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeIn(0, kFadeSeconds);
    }
    ShowControls(false);
    state = menu != nullptr ? InTactics : ClosingTactics;
}

// The menu runs: once the resident top bar has started (a versus match goes on at once) its
// date is brought up to date.
void TaskMatch::InTacticsStep() {
    PkbMatchCore* core = engine_.GetMatchCore();
    auto* resident = static_cast<TaskMenuResident*>(gTaskManager->GetTask(kResidentRow));
    if (core != nullptr && core->versus == 0 && resident != nullptr) {
        const int32_t status = resident->GetTopBarStatus();
        if (status < 2 || status == 7) {
            return;
        }
        resident->UpdateTopBarDate();
    }
    state = ClosingTactics;
}

// Once the menu task has gone the screen covers and the resident task goes. In a versus match
// the tactics time counts down meanwhile: when it runs out the engine is told (command 27 for
// no side), the tactics task is asked to leave and the resume that follows posts nothing.
void TaskMatch::ClosingTacticsStep() {
    PkbMatchCore* core = engine_.GetMatchCore();
    if (versus_ && core != nullptr && core->VersusCountdownStep()) {
        loop_.Router().PostCommand(-1, kTacticsTimeOutCode);
        if (auto* tactics = static_cast<TaskMenuTactics*>(gTaskManager->GetTask(kTacticsRow))) {
            tactics->SetExitRequest(true);
        }
        forcedClose_ = true;
    }
    if (gTaskManager->GetTask(kMenuRow) != nullptr) {
        return;
    }
    if (gScreenFade != nullptr && gScreenFade->IsClear()) {
        gScreenFade->StartFadeOut(0, kFadeSeconds);
    }
    if (gScreenFade == nullptr || gScreenFade->IsCovered()) {
        gTaskManager->DeleteTask(kResidentRow, 0);
        state = ResumingPlay;
    }
}

// The core takes back the menu's squad; its line-up changes come back as a substitution batch,
// confirmed through the next play step; without one play resumes. The screen uncovers and the
// controls show.
void TaskMatch::ResumingPlayStep() {
    PkbMatchCore* core = engine_.GetMatchCore();
    PkbMatchCore::TacticsChanges changes{};
    if (core == nullptr) {
        state = Playing;
        return;
    }
    if (core->CloseTacticsScreen(&changes) == 0) {
        return;
    }
    const int32_t side = core->GetUserSide();
    if (loop_.Router().TakeTacticsChanges(changes) > 0) {
        MatchRequest confirm{};
        confirm.side = side;
        confirm.kind = 6;
        loop_.Queue(confirm);
    } else if (!forcedClose_) {
        loop_.Router().PostCommand(side, kResumeCode);
        loop_.SetNextFocus(0);
    }
    forcedClose_ = false;
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeIn(0, kFadeSeconds);
    }
    ShowControls(true);
    state = Playing;
}

// A focus on a control that is not built would hold the input for the rest of the match: the
// forced close of its kind is queued in its place, the role choice's {kind 7, code 8} (the
// batch is cancelled) or {kind 0, code 5}, with the focus back on control 0.
void TaskMatch::CloseMissingControl() {
    static bool logged = false;
    const int32_t focus = loop_.Roster().GetFocus();
    PkbMatchCore* core = engine_.GetMatchCore();
    if (loop_.Roster().Get(focus) != nullptr || loop_.IsRequestPending() || core == nullptr) {
        return;
    }
    LogOnce(logged, "TaskMatch: an in-match control is not built; it closes at once");
    MatchRequest r{};
    r.side = core->GetUserSide();
    r.kind = focus == kRoleChoice ? 7 : 0;
    r.code = focus == kRoleChoice ? 8 : 5;
    loop_.Queue(r, 0);
}

// A versus match's first exchange, before its engine starts: the own side's active line-up
// of the versus block's own side goes out, and the peer's comes in for the other squad.
bool TaskMatch::StartExchange() {
    const VersusBlock* block = sim_vsmatch_block();
    if (block == nullptr || exchanges_ != 0 || block->own_side < 0 || block->own_side > 1) {
        return false;
    }
    const SquadRecord& own = sim_match_squads()[block->own_side];
    const int32_t active = own.active_lineup == 1 ? 1 : 0;
    std::memset(exchange_, 0, sizeof exchange_);
    static_assert(sizeof(LineupSet) <= kExchangeSize);
    std::memcpy(exchange_, &own.lineups[active], sizeof(LineupSet));
    exchangeValue_ = active;
    wantsExchange_ = true;
    state = AwaitingPeer;
    return true;
}

void TaskMatch::SetPeerExchangeData(const uint8_t* data) {
    const VersusBlock* block = sim_vsmatch_block();
    if (data == nullptr || block == nullptr || state != AwaitingPeer) {
        return;
    }
    if (engineMatch_) {
        // The peer's instruction block: checked whole and carried out by the next update.
        PkbInstructionBlock peer;
        std::memcpy(&peer, data, sizeof peer);
        engine_.ReceiveInstructions(peer);
        return;
    }
    SquadRecord& other = sim_match_squads()[block->own_side == 0 ? 1 : 0];
    const int32_t active = other.active_lineup == 1 ? 1 : 0;
    std::memcpy(&other.lineups[active], data, sizeof(LineupSet));
    // The peer's entries index our copy of its squad: out-of-range ones are cleared.
    sim_squad_validate(other);
}

void TaskMatch::AckExchange() {
    wantsExchange_ = false;
    if (engineMatch_) {
        engine_.ClearOutgoingInstructions();
    }
}

void TaskMatch::SetPaused(int32_t paused) {
    if (paused != 0 || state != AwaitingPeer) {
        return;
    }
    if (engineMatch_) {
        SetExchangeWait(false);
        return;
    }
    exchanges_ = 1;
    wantsExchange_ = false;
    state = Playing;
}

// Play without the engine running yet: a versus match exchanges its line-ups first and then
// starts its engine; a match whose engine did not start plays the text match.
void TaskMatch::PlayingWithoutEngine() {
    if (versus_ && exchanges_ == 0 && StartExchange()) {
        return;
    }
    if (versus_ && exchanges_ == 1 && !versusStartTried_) {
        versusStartTried_ = true;
        engineMatch_ = StartEngine();
        if (engineMatch_) {
            PlayingStep();
            return;
        }
    }
    EndMatch();
}

void TaskMatch::Update() {
    switch (state) {
        case Starting:
            versus_ = sim_vsmatch_block() != nullptr;
            // A versus match starts its engine after the line-ups' exchange.
            engineMatch_ = !versus_ && StartEngine();
            state = WaitingToStart;
            break;
        case WaitingToStart:
            if (startAllowed != 0) {
                if (gScreenFade != nullptr) {
                    gScreenFade->StartFadeIn(0, kFadeSeconds);
                }
                state = Playing;
            }
            break;
        case Playing:
            if (engineMatch_) {
                engine_.ExecuteReceivedInstructions();
                PlayingStep();
            } else {
                PlayingWithoutEngine();
            }
            break;
        case AwaitingPeer:
            if (engineMatch_) {
                engine_.ExecuteReceivedInstructions();
                if (PkbMatchCore* core = engine_.GetMatchCore()) {
                    core->VersusWaitDraw();
                }
            }
            break;
        case OpeningTactics:
            OpeningTacticsStep();
            break;
        case InTactics:
            InTacticsStep();
            break;
        case ClosingTactics:
            ClosingTacticsStep();
            break;
        case ResumingPlay:
            ResumingPlayStep();
            break;
        case Ending:
            if (gScreenFade == nullptr || gScreenFade->IsCovered()) {
                state = Finished;
            }
            break;
        default:
            break;
    }
}

void TaskMatch::Draw(int sceneSlot) {
    if (!engineMatch_ || quick_ || !engine_.IsStarted()) {
        return;
    }
    if (state == ClosingTactics) {
        // A versus match's tactics time over the menu.
        auto* presenter =
            dynamic_cast<PkbMatchPresenter*>(engine_.GetComponent(PkbMatchPresenter::kId));
        if (versus_ && viewsBuilt_ && presenter != nullptr && sceneSlot == kOverlaySlot) {
            view_.DrawVersusCountdown(*presenter);
            if (PkbMatchCore* core = engine_.GetMatchCore()) {
                core->VersusCountdownDraw();
            }
        }
        return;
    }
    if (state != Playing && state != OpeningTactics && state != Ending && state != AwaitingPeer) {
        return;
    }
    HeapScope scope(workHeap);
    switch (sceneSlot) {
        case 0:
            engine_.FrameUpdate();
            break;
        case 2:
            engine_.FramePassSlot2();
            break;
        case 3:
            engine_.FramePassSlot3();
            break;
        case kOverlaySlot:
            engine_.FramePassSlot6();
            DrawViews();
            break;
        default:
            engine_.FramePassOther();
            break;
    }
}
