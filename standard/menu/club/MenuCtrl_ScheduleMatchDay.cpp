/*
 * Runs one visit as a state machine: CreateScreens makes every screen, Start hides them, Open
 * picks the first state from mode_, and Update moves on once per call. The mode therefore has to
 * be set before Open. Menu mode goes between the menu and the competition list, while the other
 * two modes show information or a panel and then close. Bookings go straight to the season data,
 * and the schedule parent is told through SetMatchDayResult, ShowCompetitionSteps and
 * RefreshMonth. The paths that finish meet in state 9, which waits for the screens to close before
 * state 10 reports the end.
 */
#include "standard/menu/club/MenuCtrl_ScheduleMatchDay.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/club/CompetitionInfoViews.h"
#include "standard/menu/club/MatchDayPanels.h"
#include "standard/menu/club/MatchDayScreens.h"
#include "standard/menu/club/MenuCtrl_Schedule.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"

namespace {

// A list decision with this value books nothing and just returns to the menu.
constexpr int32_t kEndRow = 100;

constexpr int32_t kCompetitions = 24;

// A competition id from the season data reads its tables only within 0..23; any other as 0.
int32_t ClampedCompetition(int32_t competition) {
    // For example 23 stays 23, while 24 and -1 both become 0.
    return competition >= 0 && competition < kCompetitions ? competition : 0;
}

int32_t CurrentMonth() {
    // The result is multiplied by 8 to find the month's first step, so it has to be a usable month
    // index.
    return sim_clamped_index(sim_state().date.month, 12);
}

}  // namespace

// Inside a destructor the virtual call resolves to this class's own ReleaseScreens, so the handles
// and messages go even if nobody released them before.
MenuCtrl_ScheduleMatchDay::~MenuCtrl_ScheduleMatchDay() {
    ReleaseScreens();
}

// Gives null when the parent is of another type, so callers test the result before they use it.
MenuCtrl_Schedule* MenuCtrl_ScheduleMatchDay::Schedule() const {
    return dynamic_cast<MenuCtrl_Schedule*>(Parent());
}

void MenuCtrl_ScheduleMatchDay::SetModeCompetition(int32_t competition) {
    value_ = ClampedCompetition(competition);
    mode_ = kCompetitionMode;
}

void MenuCtrl_ScheduleMatchDay::SetModeMatch(int32_t competition, const FixtureRecord& fixture) {
    value_ = ClampedCompetition(competition);
    // The record is copied, so the caller's fixture need not outlive this call; Open reads the
    // copy.
    fixture_ = fixture;
    mode_ = kMatchMode;
}

void MenuCtrl_ScheduleMatchDay::CreateScreens() {
    AllocScreenHandles(10);
    rowEnabled_[1] = 1;
    int32_t offers[kMaxCompetitions] = {};
    // The offers are read once here, and both the menu row and the list work from this count_.
    count_ = sim_month_tournament_offers(offers, CurrentMonth());
    // Bounds the count to 0..13 so that later loops and row checks stay inside competitions_; the
    // unused tail holds zeros from offers.
    count_ = count_ < 0 ? 0 : (count_ > kMaxCompetitions ? kMaxCompetitions : count_);
    std::memcpy(competitions_, offers, sizeof competitions_);
    rowEnabled_[0] = count_ > 0 ? 1 : 0;
    if (TaskBase* task = Owner()) {
        handles_[kMenu] = task->AddNode<MatchDayMenuScreen>(Heap());
        if (auto* menu = dynamic_cast<MatchDayMenuScreen*>(GetScreen(handles_[kMenu]))) {
            menu->SetRowEnabled(rowEnabled_);
        }
        handles_[kList] = task->AddNode<CompetitionEntryListScreen>(Heap());
        handles_[kInfoB] = task->AddNode<CompetitionInfoViewB>(Heap());
        handles_[kInfoA] = task->AddNode<CompetitionInfoViewA>(Heap());
        handles_[kBeforeA] = task->AddNode<GameBeforePanelA>(Heap());
        handles_[kBeforeB] = task->AddNode<GameBeforePanelB>(Heap());
        handles_[kEndA] = task->AddNode<GameEndPanelA>(Heap());
        handles_[kEndB] = task->AddNode<GameEndPanelB>(Heap());
        // Handles that are still negative, because a node was not made, are not registered.
        for (int32_t h : handles_) {
            if (h >= 0) {
                AddScreenHandle(h);
            }
        }
    }
    CreateMessageWindow(Heap());
    messages_.Acquire(*this);
    state_ = 0;
}

void MenuCtrl_ScheduleMatchDay::ReleaseScreens() {
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
    // shownPanel_ repeats one of the handles just cleared, so it must be reset with them or it
    // would name a released screen.
    shownPanel_ = -1;
    messages_.Release(*this);
}

void MenuCtrl_ScheduleMatchDay::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // The message window keeps a fixed layer whatever the caller passes. This and the loop below
    // must follow SetScreensLayer, which would otherwise overwrite them.
    SetScreenLayer(messageWindowHandle_, 200);
    for (Screen s : {kInfoB, kInfoA, kBeforeA, kBeforeB, kEndA, kEndB}) {
        SetScreenLayer(handles_[s], layer + 1);
    }
}

void MenuCtrl_ScheduleMatchDay::Start() {
    messages_.Read();
    for (int32_t h : handles_) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    if (count_ > 0) {
        if (auto* list = dynamic_cast<CompetitionEntryListScreen*>(GetScreen(handles_[kList]))) {
            list->SetCompetitions(competitions_, count_);
        }
    }
    // Everything starts hidden. Match mode relies on this, because its branch in Open shows
    // nothing itself and leaves its panel hidden until state 7.
    for (int32_t h : handles_) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    state_ = 1;
}

void MenuCtrl_ScheduleMatchDay::Open() {
    auto show = [&](Screen s, bool shown) {
        if (shown) {
            ClearScreenFlags(handles_[s], MenuScreen::kFlagHidden);
        } else {
            SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
        }
    };
    switch (mode_) {
        case kCompetitionMode:
            show(kMenu, false);
            show(kList, false);
            show(kInfoA, true);
            show(kInfoB, true);
            // Each view draws only for its own kinds of competition.
            for (Screen info : {kInfoA, kInfoB}) {
                if (auto* view = dynamic_cast<CompetitionInfoView*>(GetScreen(handles_[info]))) {
                    view->SetCompetition(value_);
                }
            }
            state_ = 6;
            break;
        case kMatchMode: {
            const bool played = fixture_.outcome != 0;
            const bool league = value_ == 1 || value_ == 2;
            // A fixture with an outcome gets an end panel and one without gets a before panel;
            // competitions 1 and 2 use the B variant. For example value_ 2 with outcome 0 picks
            // kBeforeB, and value_ 5 with a non-zero outcome picks kEndA.
            shownPanel_ =
                played ? handles_[league ? kEndB : kEndA] : handles_[league ? kBeforeB : kBeforeA];
            // The panel's type decides which data it receives: the whole fixture for a result,
            // only the two clubs before the match.
            if (auto* end = dynamic_cast<GameEndPanel*>(GetScreen(shownPanel_))) {
                end->SetResult(value_, fixture_);
            } else if (auto* before = dynamic_cast<GameBeforePanel*>(GetScreen(shownPanel_))) {
                before->SetMatch(value_, fixture_.home, fixture_.away);
            }
            state_ = 7;
            break;
        }
        default:
            show(kMenu, true);
            show(kList, false);
            show(kInfoA, false);
            show(kInfoB, false);
            state_ = 2;
            break;
    }
    OpenMessageWindow(0);
    OpenScreens();
}

// The early return lets UpdateList call this on every update while the header and calendar change
// only when the cursor reaches another competition.
void MenuCtrl_ScheduleMatchDay::SetHighlight(int32_t competition) {
    if (competition == highlight_) {
        return;
    }
    highlight_ = competition;
    if (auto* list = dynamic_cast<CompetitionEntryListScreen*>(GetScreen(handles_[kList]))) {
        list->SetHeader(competition);
    }
    if (MenuCtrl_Schedule* schedule = Schedule()) {
        schedule->ShowCompetitionSteps(competition, CurrentMonth());
    }
}

void MenuCtrl_ScheduleMatchDay::UpdateMenu() {
    messages_.Guide(*this, kGuideMenu);
    const int32_t menu = handles_[kMenu];
    if (!IsScreenStatus(menu, 4)) {
        return;
    }
    SetGuide(0, nullptr, 0);
    const int32_t d = GetScreenDecision(menu);
    MenuCtrl_Schedule* schedule = Schedule();
    // Any decision other than the two rows, negative values included, leaves the child and sends
    // result 0 to the schedule.
    if (d < 0 || d >= 2) {
        CloseScreens();
        if (schedule != nullptr) {
            schedule->SetMatchDayResult(0);
        }
        state_ = 9;
    } else if (d == 0 && rowEnabled_[0] != 0) {
        CloseScreen(menu);
        if (schedule != nullptr) {
            schedule->SetMatchDayResult(1);
        }
        state_ = 3;
    } else if (d == 0) {
        messages_.Timed(*this, kNoCompetition);
        OpenScreen(menu);
    } else if (schedule != nullptr && schedule->SetMatchDayResult(2) == 0) {
        CloseScreens();
        state_ = 9;
    } else {
        messages_.Timed(*this, kNoFriendlyStep);
        OpenScreen(menu);
    }
}

void MenuCtrl_ScheduleMatchDay::UpdateList() {
    const int32_t list = handles_[kList];
    const int32_t row = GetScreenCursor(list);
    // A cursor outside the competition rows gives 0, which clears the marked steps.
    SetHighlight(row >= 0 && row < count_ ? competitions_[row] : 0);
    messages_.Guide(*this, kGuideList);
    if (!IsScreenStatus(list, 4)) {
        return;
    }
    SetGuide(0, nullptr, 0);
    // Clears the calendar marks before the decision is handled, so they are gone whether the list
    // books, fails or is left.
    SetHighlight(0);
    const int32_t d = GetScreenDecision(list);
    if (d >= 0 && d < count_ && d != kEndRow) {
        const int32_t competition = competitions_[d];
        const int32_t month = CurrentMonth();
        // A refused booking reopens the list and keeps state 4, so the player can choose again.
        if (sim_book_tournament(competition, month) != kSimBooked) {
            OpenScreen(list);
            return;
        }
        // The steps where the own club now plays it lose their promotion entries.
        int32_t marks[8] = {};
        // Must come after the booking, since the marks are to show the steps the own club now
        // plays.
        sim_competition_month_steps(marks, competition, month);
        const int32_t first = month * 8;
        for (int32_t s = 0; s < 8; ++s) {
            // Steps count eight to a month: in month 3 first is 24, so s = 5 is step 29. Steps
            // before the current one keep their entries.
            if (marks[s] != 0 && first + s >= sim_state().date.step) {
                sim_schedule_clear_step(first + s);
            }
        }
        if (MenuCtrl_Schedule* schedule = Schedule()) {
            schedule->RefreshMonth();
        }
    }
    // Reached after a successful booking and after leaving the list alike; state 5 then brings the
    // menu back.
    CloseScreen(list);
    state_ = 5;
}

int32_t MenuCtrl_ScheduleMatchDay::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2:
            UpdateMenu();
            return 2;
        case 3:
            // The list is shown only once the menu has finished closing, so the two do not
            // overlap.
            if (IsScreenStatus(handles_[kMenu], 6)) {
                // Without this reset a highlight_ already at 0 would make SetHighlight(0) return
                // early and leave the header and calendar untouched.
                highlight_ = -1;
                SetHighlight(0);
                ClearScreenFlags(handles_[kList], MenuScreen::kFlagHidden);
                OpenScreen(handles_[kList]);
                state_ = 4;
            }
            return 2;
        case 4:
            UpdateList();
            return 2;
        case 5:
            if (IsScreenStatus(handles_[kList], 6)) {
                ClearScreenFlags(handles_[kMenu], MenuScreen::kFlagHidden);
                OpenScreen(handles_[kMenu]);
                SetScreenFlags(handles_[kList], MenuScreen::kFlagHidden);
                state_ = 2;
            }
            return 2;
        case 6:
            messages_.Guide(*this, kGuideInfo);
            // Both views were opened with the same competition, so both must reach this status
            // before either is closed.
            if (IsScreenStatus(handles_[kInfoA], 4) && IsScreenStatus(handles_[kInfoB], 4)) {
                SetGuide(0, nullptr, 0);
                CloseScreen(handles_[kInfoA]);
                CloseScreen(handles_[kInfoB]);
                state_ = 9;
            }
            return 2;
        case 7:
            messages_.Guide(*this, kGuidePanel);
            if (IsScreenReady(shownPanel_)) {
                ClearScreenFlags(shownPanel_, MenuScreen::kFlagHidden);
                OpenScreen(shownPanel_);
                state_ = 8;
            }
            return 2;
        case 8:
            messages_.Guide(*this, kGuidePanel);
            if (IsScreenStatus(shownPanel_, 4)) {
                SetGuide(0, nullptr, 0);
                CloseScreen(shownPanel_);
                state_ = 9;
            }
            return 2;
        case 9:
            // Waits for all the screens, then hides them; the next update returns 3, and IsIdle
            // already reports 1 from here.
            if (AreScreensStatus(6)) {
                for (int32_t h : handles_) {
                    SetScreenFlags(h, MenuScreen::kFlagHidden);
                }
                state_ = 10;
            }
            return 2;
        case 10:
            return 3;
        default:
            return 2;
    }
}
