/*
 * Prepares one squad for editing in the tactics screens and runs those screens from loading to the
 * hand-over to a controller. SetMode comes first: it picks the source squad, opponent, side and
 * competition, and copies the source into workingSquad_, which screens and controller then share
 * by pointer. Init builds the heap, adds the resources and makes the screens; Update waits until
 * they are ready and starts them; OpenController passes the same squad on through the menu task.
 * The hooks for match data and screen making are file globals shared by all instances, so they
 * must be set before the steps that read them.
 */
#include "standard/app/TaskMenuTactics.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/PlainScreenStandIn.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"

namespace {

constexpr uint32_t kLoadFlags = 0x20;
constexpr int32_t kMatchHeapType = 4;
constexpr uint32_t kVersusSquadOffset = 64;
constexpr int32_t kPlainFiles[6] = {5, 7, 340, 437, 364, 396};
constexpr int32_t kPackFiles[6] = {253, 241, 200, 153, 230, 260};
constexpr const char* kHeapNames[4] = {"TACTICS(TR)", "TACTICS(MB)", "TACTICS(IM)", "TACTICS(VC)"};

struct ScreenRow {
    bool shownByShow;
    bool shownAtStart[4];
    bool takesLayer;
    int32_t sortLayer;
};
// In mode 0 screens 0 to 2 start visible; in modes 1 to 3 all four start hidden. Screen 3 is also
// left out of ShowScreens, so nothing in this class reveals it.
constexpr ScreenRow kScreenRows[TaskMenuTactics::kScreens] = {
    {true, {true, false, false, false}, true, 65},
    {true, {true, false, false, false}, false, 201},
    {true, {true, false, false, false}, true, 64},
    {false, {false, false, false, false}, true, 64},
};

TaskMenuTactics::MatchLinks gLinks = {};
TaskMenuTactics::ScreenMaker gMaker = nullptr;
TaskMenuTactics::ScreenParamsHook gParams = nullptr;

// Returns null when the hook is unset or has no heap to give, and logs that only once per run.
// Init then has no parent heap and falls back to workHeap.
CHeap* MatchHeap() {
    CHeap* heap = gLinks.heap != nullptr ? gLinks.heap(kMatchHeapType) : nullptr;
    if (heap == nullptr) {
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr, "TaskMenuTactics: no match resource heap\n");
            logged = true;
        }
    }
    return heap;
}

}  // namespace

void TaskMenuTactics::SetMatchLinks(const MatchLinks& links) {
    gLinks = links;
}

void TaskMenuTactics::SetScreenMaker(ScreenMaker make, ScreenParamsHook params) {
    gMaker = make;
    gParams = params;
}

TaskMenuTactics::TaskMenuTactics(int32_t row, int32_t argument, int32_t priorityList,
                                 CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument),
      parentHeap_(workHeap) {
    std::memset(&workingSquad_, 0, sizeof workingSquad_);
    std::memset(&opponentBuffer_, 0, sizeof opponentBuffer_);
}

TaskMenuTactics::~TaskMenuTactics() {
    FreeHeap();
}

// Call this before Init, since mode_ starts at 4 and Init refuses anything outside 0..3. Init also
// copies opponent_, competition_ and the other choices into screenParams_, so a later change of
// mode does not reach those parameters.
void TaskMenuTactics::SetMode(int32_t mode) {
    mode_ = mode;
    std::memset(&opponentBuffer_, 0, sizeof opponentBuffer_);
    opponent_ = nullptr;
    SeasonState& s = sim_state();
    switch (mode) {
        case 1:
        case 2: {
            // The current match's side word is 1 when the own club plays at home.
            const OwnMatchEntry* e = sim_own_match_current();
            const int32_t w =
                e != nullptr && e->fixture != nullptr && sim_fixture_own_side(e->fixture) == 0 ? 1
                                                                                               : 0;
            // Own side 0 gives w = 1 and own = 0, so the opponent is squad 1. Own side 1 gives own
            // = 1 and opponent 0, and so does having no current match.
            const int32_t own = w != 1 ? 1 : 0;
            if (mode == 1) {
                source_ = sim_match_squad(own);
            } else {
                source_ = gLinks.squadCopy != nullptr ? gLinks.squadCopy(1) : nullptr;
            }
            opponent_ = sim_match_squad(1 - own);
            side_ = own;
            competition_ = e != nullptr ? e->competition : 0;
            training_ = nullptr;
            date_ = &s.date;
            break;
        }
        case 3:
            // The pointer is worked out here, so SetVersusData has to come before SetMode(3). The
            // opponent stays null in this mode.
            source_ = versusData_ != nullptr
                          ? reinterpret_cast<SquadRecord*>(versusData_ + kVersusSquadOffset)
                          : nullptr;
            side_ = 2;
            competition_ = 0;
            date_ = nullptr;
            training_ = nullptr;
            break;
        default:
            // Mode 0 edits the season's own squad. The side 2 and competition 0 set here stand
            // until FindOpponent replaces them with those of a fixture.
            source_ = &s.own.squad;
            side_ = 2;
            competition_ = 0;
            date_ = &s.date;
            training_ = &s.own.training;
            FindOpponent();
            break;
    }
    // Edits go to the copy, not to the source. With no source the copy keeps what it held before,
    // which is all zero on a new task.
    if (source_ != nullptr) {
        std::memcpy(&workingSquad_, source_, sizeof workingSquad_);
    }
}

// Takes the first of the month's eight slots that is not past and involves the own club, and
// builds the other club's squad for it. When none fits, opponent_ stays null and side_ and
// competition_ keep the values from SetMode.
void TaskMenuTactics::FindOpponent() {
    const SeasonDate& d = sim_state().date;
    int32_t competitions[8];
    const FixtureRecord* fixtures[8];
    sim_month_fixtures(competitions, fixtures, d.month);
    const int32_t now = sim_step_code(d.month, d.week, d.half);
    for (int32_t slot = 0; slot < 8; ++slot) {
        const FixtureRecord* f = fixtures[slot];
        // Slots are compared on the scale of month * 8 + slot: in month 3, slot 2 is 26, so it is
        // skipped when now is 27 but still counts when now is 26.
        if (f == nullptr || d.month * 8 + slot < now || !sim_fixture_has_own_club(f)) {
            continue;
        }
        const int32_t competition = competitions[slot];
        const int32_t ownSide = sim_fixture_own_side(f);
        const int32_t otherSide = 1 - ownSide;
        uint8_t rules[8];
        sim_competition_rules(rules, competition);
        const SimLineupLimits limits = {rules[0], rules[1], 1, 1};
        // The shared match squads serve as scratch space between mark and clear. Both sides are
        // filled because the eligibility and bench steps take the whole pair, and the result must
        // be copied out before the clear.
        sim_match_squads_mark();
        SquadRecord* squads = sim_match_squads();
        sim_build_squad_ex(squads[otherSide], otherSide == 0 ? f->home : f->away, &limits);
        std::memcpy(&squads[ownSide], &sim_state().own.squad, sizeof(SquadRecord));
        const CompetitionMaster* master = sim_competition_master(competition);
        sim_mark_match_eligibility(squads, competition,
                                   master->format == kSimFormatCalendarMatch ? 1 : 0);
        sim_limit_bench(squads, competition);
        std::memcpy(&opponentBuffer_, &squads[otherSide], sizeof opponentBuffer_);
        sim_match_squads_clear();
        sim_lineup_build(sim_active_lineup(opponentBuffer_), opponentBuffer_, true, true,
                         sim_condition_weights_mild(), sim_lineup_default_weights(), limits, false);
        opponent_ = &opponentBuffer_;
        side_ = ownSide;
        competition_ = competition;
        return;
    }
}

bool TaskMenuTactics::CreateHeap(const char* name, uint32_t size, uint32_t alignment) {
    if (block_ != nullptr) {
        return true;
    }
    if (parentHeap_ == nullptr) {
        return false;
    }
    {
        HeapScope scope(parentHeap_);
        block_ = MemAllocTopAligned(size, alignment, "TaskMenuTactics", 0);
    }
    if (block_ == nullptr) {
        return false;
    }
    heap_.Init(parentHeap_, name, kHeapId, block_, size, alignment);
    return true;
}

void TaskMenuTactics::FreeHeap() {
    if (block_ == nullptr) {
        return;
    }
    // heap_ manages memory inside block_, so it is shut down before the block is returned.
    // Clearing block_ turns repeated calls, such as the destructor's after Term, into no-ops.
    heap_.Term();
    MemFree(block_);
    block_ = nullptr;
}

void TaskMenuTactics::Init() {
    if (mode_ < 0 || mode_ > 3) {
        return;
    }
    if (mode_ == 1 || mode_ == 2) {
        parentHeap_ = MatchHeap();
    }
    // Without a heap of its own the task still makes its screens on workHeap, but the resource set
    // is not acquired. Term uses the same block_ test to decide whether to release it.
    CHeap* heap = CreateHeap(kHeapNames[mode_], kHeapSize, 16) ? &heap_ : workHeap;
    if (block_ != nullptr) {
        // The set archive reads itself; its members come out of it.
        ResourceSetRecord* set = AcquireResourceSet(kResourceSet, &heap_, 0);
        for (int32_t id : kPlainFiles) {
            AddResourceSetMember(set, id, kLoadFlags, false);
        }
        for (int32_t id : kPackFiles) {
            AddResourceSetMember(set, id, kLoadFlags, true);
        }
    }
    screenParams_ = {&workingSquad_,
                     opponent_,
                     mode_,
                     competition_,
                     date_,
                     training_,
                     static_cast<uint8_t>(trainingFlag_ != 0 && mode_ == 0 ? 1 : 0)};
    for (int32_t i = 0; i < kScreens; ++i) {
        // The id is only claimed once a screen exists; a slot without one leaves nextNodeId and
        // its -1 entry unchanged.
        const int32_t id = nextNodeId;
        MenuScreen* screen = nullptr;
        {
            HeapScope scope(heap);
            if (gMaker != nullptr) {
                screen = gMaker(this, id, heap, i);
                if (screen != nullptr && gParams != nullptr) {
                    gParams(screen, i, screenParams_);
                }
            }
            if (screen == nullptr) {
                screen = new PlainScreenStandIn(this, id, heap);
            }
        }
        if (screen == nullptr) {
            continue;
        }
        ++nextNodeId;
        nodes.Append(&screen->link, screen);
        screen->Create();
        screenIds_[i] = id;
        screen->SetSortLayer(kScreenRows[i].sortLayer);
    }
    state_ = kLoading;
}

// Polls until each created screen reports status 1, then starts them all in one update, so none
// starts while another is still loading. Slots with id -1 do not hold this up.
void TaskMenuTactics::Update() {
    if (state_ != kLoading) {
        return;
    }
    for (int32_t i = 0; i < kScreens; ++i) {
        if (screenIds_[i] == -1) {
            continue;
        }
        MenuScreen* s = GetScreen(i);
        if (s == nullptr || s->GetStatus() != 1) {
            return;
        }
    }
    StartScreens();
    state_ = kStarted;
}

void TaskMenuTactics::StartScreens() {
    for (int32_t i = 0; i < kScreens; ++i) {
        if (MenuScreen* s = GetScreen(i)) {
            s->Start();
            if (!kScreenRows[i].shownAtStart[mode_]) {
                s->SetFlags(MenuScreen::kFlagHidden);
            }
        }
    }
}

void TaskMenuTactics::Term() {
    if (block_ != nullptr) {
        ReleaseResourceSet(kResourceSet, &heap_);
    }
    // The screens live on the tactics heap: they go before it does.
    for (int32_t& id : screenIds_) {
        if (id != -1) {
            DestroyNode(id);
            id = -1;
        }
    }
    FreeHeap();
}

MenuScreen* TaskMenuTactics::GetScreen(int32_t i) const {
    if (i < 0 || i >= kScreens || screenIds_[i] == -1) {
        return nullptr;
    }
    return static_cast<MenuScreen*>(FindNode(screenIds_[i]));
}

void TaskMenuTactics::ShowScreens() {
    for (int32_t i = 0; i < kScreens; ++i) {
        MenuScreen* s = GetScreen(i);
        if (s != nullptr && kScreenRows[i].shownByShow) {
            s->ClearFlags(MenuScreen::kFlagHidden);
        }
    }
}

void TaskMenuTactics::HideScreens() {
    for (int32_t i = 0; i < kScreens; ++i) {
        if (MenuScreen* s = GetScreen(i)) {
            s->SetFlags(MenuScreen::kFlagHidden);
        }
    }
}

void TaskMenuTactics::ResetDecision(int32_t i) {
    if (MenuScreen* s = GetScreen(i)) {
        s->ResetDecision();
    }
}

void TaskMenuTactics::ResetDecisions() {
    for (int32_t i = 0; i < kScreens; ++i) {
        ResetDecision(i);
    }
}

void TaskMenuTactics::CloseScreen(int32_t i) {
    if (MenuScreen* s = GetScreen(i)) {
        s->Close();
    }
}

void TaskMenuTactics::CloseScreens() {
    for (int32_t i = 0; i < kScreens; ++i) {
        CloseScreen(i);
    }
}

void TaskMenuTactics::SetScreensLayer(int32_t layer) {
    for (int32_t i = 0; i < kScreens; ++i) {
        MenuScreen* s = GetScreen(i);
        if (s != nullptr && kScreenRows[i].takesLayer) {
            s->drawLayer = layer;
        }
    }
}

// A missing or hidden screen counts as having whatever status is asked for. With all screens
// hidden, as at the start of modes 1 to 3, AreScreensStatus is therefore true at once.
bool TaskMenuTactics::IsScreenStatus(int32_t i, int32_t status) {
    MenuScreen* s = GetScreen(i);
    return s == nullptr || s->TestFlags(MenuScreen::kFlagHidden) != 0 || s->GetStatus() == status;
}

bool TaskMenuTactics::AreScreensStatus(int32_t status) {
    for (int32_t i = 0; i < kScreens; ++i) {
        if (!IsScreenStatus(i, status)) {
            return false;
        }
    }
    return true;
}

void TaskMenuTactics::OpenController(uint32_t belowFlags, uint32_t flags) {
    TacticsControllerParams& p = controllerParams_;
    p = {};
    // Bit 0 becomes flagA and bit 1 becomes flagB: flags = 2 gives 0 and 1.
    p.flagA = static_cast<uint8_t>(flags & 1u);
    p.flagB = static_cast<uint8_t>((flags >> 1) & 1u);
    p.sourceSquad = source_;
    p.workingSquad = &workingSquad_;
    p.mode = mode_;
    p.competition = competition_;
    p.count = 23;
    if ((mode_ == 1 || mode_ == 2) && gLinks.matchData != nullptr) {
        p.matchData = gLinks.matchData();
    }
    // Only mode 2 with a known side replaces the default count of 23. It becomes 3 minus the
    // side's counter: a counter of 1 leaves 2, and without the hook it is 3.
    if (mode_ == 2 && (side_ == 0 || side_ == 1)) {
        p.teamData = gLinks.teamData != nullptr ? gLinks.teamData(side_) : nullptr;
        p.count = 3 - (gLinks.teamCounter != nullptr ? gLinks.teamCounter(side_) : 0);
    }
    auto* menu = dynamic_cast<TaskMenu*>(TaskRow(1));
    CHeap* heap = block_ != nullptr ? &heap_ : workHeap;
    if (menu == nullptr) {
        std::fprintf(stderr, "TaskMenuTactics: no menu task for the tactics controller\n");
        return;
    }
    MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_Tactics", menu, &p, sizeof p, heap);
    const int32_t background = mode_ == 0 ? 6 : (mode_ == 1 || mode_ == 2 ? 9 : 39);
    menu->PushScreen(ctrl, background, belowFlags, -1);
    state_ = kControllerOpen;
}
