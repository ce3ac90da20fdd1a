/*
 * Drives the schedule menu as a numbered state machine: the main menu leads to browsing months,
 * booking friendlies or camps, cancelling entries, promotions and the talk. Screens are polled by
 * status, child controllers are run and awaited until no child is active, and larger menus are
 * pushed on top, after which Open picks up the flow again. The month in shownMonth_ is shared by
 * the calendar and by every booking or cancelling call. Choices made in lists and pushed menus
 * come back through members that are zeroed beforehand, so zero means nothing was chosen.
 */
#include "standard/menu/club/MenuCtrl_Schedule.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/MenuCtrl_Camp.h"
#include "standard/menu/club/MenuCtrl_ScheduleMatchDay.h"
#include "standard/menu/club/MenuCtrl_ScheduleTeamList.h"
#include "standard/menu/club/ScheduleBooking.h"
#include "standard/menu/club/ScheduleMonthScreens.h"
#include "standard/menu/player/MenuCtrl_PromoCalendar.h"
#include "standard/menu/player/PromoCalendar.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kAllFlags = 0xFFFFFFFFu;
// Makes a screen passive: it takes no input and its cursor is drawn inactive.
constexpr uint32_t kInactive = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;
constexpr int32_t kDetailHelp = 18;
// The menu cursor is added to this base, so cursor 2 shows guide text 12.
constexpr int32_t kGuideMenu = 10;
constexpr int32_t kGuideCampKind = 100;
constexpr int32_t kGuideCampStart = 101;
constexpr int32_t kGuideStepPick = 201;
constexpr int32_t kGuideBrowse = 400;
constexpr int32_t kGuideCancel = 500;
constexpr int32_t kDetailMessage = 2000;
// Calendar cells run from 0 to 39, so 100 can't be mistaken for one.
constexpr int32_t kBackedOut = 100;
constexpr int32_t kFriendlyCandidates = 8;
constexpr int32_t kCampCandidates = 6;

}  // namespace

MenuCtrl_Schedule::~MenuCtrl_Schedule() {
    ReleaseScreens();
}

// Copies at most the size of ScheduleArgs: a shorter block leaves the remaining fields at their
// defaults, a longer one is cut off, and a null block gives defaults throughout.
void MenuCtrl_Schedule::Setup(const void* block, uint32_t size) {
    args_ = ScheduleArgs{};
    if (block != nullptr) {
        std::memcpy(&args_, block, size < sizeof args_ ? size : sizeof args_);
    }
    CreateScreens();
}

// Acquires both resource sets once; setsTaken_ makes repeated calls do nothing and tells Terminate
// that there is something to give back.
void MenuCtrl_Schedule::Init() {
    TaskBase* task = Owner();
    if (task == nullptr || setsTaken_ != 0) {
        return;
    }
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    // Members are read through the set's archive; the screens then find them in the registry.
    struct Member {
        int32_t id;
        bool pack;
    };
    const Member schedule[] = {{238, true}, {260, true},  {20, false},
                               {17, false}, {391, false}, {392, false}};
    const Member matchDay[] = {{236, true}, {201, true}};
    if (ResourceSetRecord* set = task->AcquireResourceSet(kScheduleSet, heap, 0)) {
        for (const Member& m : schedule) {
            task->AddResourceSetMember(set, m.id, FileBase::kFlagNoQueue, m.pack);
        }
    }
    if (ResourceSetRecord* set = task->AcquireResourceSet(kMatchDaySet, heap, 0)) {
        for (const Member& m : matchDay) {
            task->AddResourceSetMember(set, m.id, FileBase::kFlagNoQueue, m.pack);
        }
    }
    setsTaken_ = 1;
}

// Picks the heap by the same rule as Init, so each set is released against the heap it was
// acquired with. A call without a preceding Init does nothing.
void MenuCtrl_Schedule::Terminate() {
    TaskBase* task = Owner();
    if (task == nullptr || setsTaken_ == 0) {
        return;
    }
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    task->ReleaseResourceSet(kScheduleSet, heap);
    task->ReleaseResourceSet(kMatchDaySet, heap);
    setsTaken_ = 0;
}

// The cast gives null when the handle has no screen or one of another type, so callers must test
// the result; the same holds for Selector and Menu.
ScheduleMonthScreen* MenuCtrl_Schedule::Month() const {
    return dynamic_cast<ScheduleMonthScreen*>(GetScreen(handles_[kMonth]));
}

ScheduleMonthSelectScreen* MenuCtrl_Schedule::Selector() const {
    return dynamic_cast<ScheduleMonthSelectScreen*>(GetScreen(handles_[kSelect]));
}

ScheduleMenuScreen* MenuCtrl_Schedule::Menu() const {
    return dynamic_cast<ScheduleMenuScreen*>(GetScreen(handles_[kMenu]));
}

void MenuCtrl_Schedule::CreateScreens() {
    // Room for the five screens below and for the message and help windows.
    AllocScreenHandles(7);
    if (TaskBase* task = Owner()) {
        const int32_t mode = args_.mode;
        handles_[kMenu] = task->AddNode<ScheduleMenuScreen>(Heap(), mode);
        handles_[kMonth] = task->AddNode<ScheduleMonthScreen>(Heap());
        handles_[kPrompt] = task->AddNode<YesNoPrompt>(Heap());
        handles_[kSelect] = task->AddNode<ScheduleMonthSelectScreen>(Heap());
        handles_[kCampKind] = task->AddNode<ScheduleCampKindScreen>(Heap());
        for (int32_t h : handles_) {
            AddScreenHandle(h);
        }
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_.Acquire(*this, kMessageFile);
    comments_.Acquire(*this, kCommentFile);
    AllocChildren(3);
    calendar_ = CreateChild<MenuCtrl_PromoCalendar>();
    if (calendar_ != nullptr) {
        // The hooks carry this controller as an untyped pointer, because lambdas without captures
        // can't hold it. The pointer must stay valid as long as the calendar can call back.
        calendar_->SetOwnerHooks(
            {this, [](void* o) { static_cast<MenuCtrl_Schedule*>(o)->RedrawCalendar(); },
             [](void* o) { static_cast<MenuCtrl_Schedule*>(o)->SetBackedOut(); }});
    }
    teamList_ = CreateChild<MenuCtrl_ScheduleTeamList>();
    matchDay_ = CreateChild<MenuCtrl_ScheduleMatchDay>();
    state_ = 0;
}

// Destroys the children first and clears the pointers to them, since the rest of the class tests
// those pointers before use. The destructor calls this too, so it must tolerate running after an
// earlier release.
void MenuCtrl_Schedule::ReleaseScreens() {
    DestroyChildren();
    calendar_ = nullptr;
    teamList_ = nullptr;
    matchDay_ = nullptr;
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
    messages_.Release(*this);
    comments_.Release(*this);
}

void MenuCtrl_Schedule::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // These two must follow SetScreensLayer, which would otherwise overwrite them. With layer 10
    // the month selector lies on 11 and the prompt on 12, above the calendar.
    SetScreenLayer(handles_[kSelect], layer + 1);
    SetScreenLayer(handles_[kPrompt], layer + 2);
}

void MenuCtrl_Schedule::Start() {
    // The table has to be read before the prompt text is looked up in it further down.
    messages_.Read();
    for (int32_t h : handles_) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    const SeasonDate& d = sim_state().date;
    // Clamped to an index below 12, as the month is used to select calendar data later.
    shownMonth_ = static_cast<uint8_t>(sim_clamped_index(d.month, 12));
    if (ScheduleMonthScreen* m = Month()) {
        m->SetDate(d.month, d.week, d.half, shownMonth_);
    }
    // Once the talk has been used, its entry is switched off here, before the menu receives the
    // enabled list.
    if (sim_work_flag_test(kTalkUsedFlag)) {
        args_.enabled[kTalk] = 0;
    }
    if (ScheduleMenuScreen* menu = Menu()) {
        menu->SetEnabled(args_.enabled);
    }
    if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        prompt->SetMessageText(MessageTableGetTextOrBlank(messages_.Table(), kPromptText));
    }
    StartScreens();
    for (Screen s : {kPrompt, kSelect, kCampKind}) {
        Hide(handles_[s]);
    }
    // The menu stays without input until state 1 finds both it and the calendar ready.
    SetScreenFlags(handles_[kMenu], MenuScreen::kFlagInputOff);
    CalendarInactive();
    OpenMessageWindow(0);
    SetHelp(-1, -1);
    state_ = 1;
}

// Resumes after a pushed menu. States 18, 21, 24, 25 and 26 are set when a push succeeds, and each
// continues where it left off: the camp choice goes on to opponents or back to the start step,
// views return to browsing, and club details return to the team list they came from. Any other
// state simply opens the screens.
void MenuCtrl_Schedule::Open() {
    switch (state_) {
        case 18:
            // The camp menu was given the address of chosenCamp_; zero means no camp was picked,
            // so the player chooses a start step again.
            if (chosenCamp_ != 0) {
                state_ = 19;
            } else {
                Reopen(handles_[kMonth]);
                state_ = 17;
            }
            return;
        case 21:
        case 24:
            Reopen(handles_[kMonth]);
            Reopen(handles_[kSelect]);
            state_ = 6;
            return;
        case 25:
            RunTeamList(0);
            state_ = 14;
            return;
        case 26:
            RunTeamList(0);
            state_ = 20;
            return;
        default:
            OpenScreens();
            return;
    }
}

// Clears every flag, including hidden, input-off and cursor-inactive. To show the calendar
// passively, call CalendarInactive after this, not before.
void MenuCtrl_Schedule::Reopen(int32_t handle) {
    ClearScreenFlags(handle, kAllFlags);
    OpenScreen(handle);
}

void MenuCtrl_Schedule::ReopenMenu() {
    Reopen(handles_[kMenu]);
}

void MenuCtrl_Schedule::Show(int32_t handle) {
    ClearScreenFlags(handle, MenuScreen::kFlagHidden);
}

void MenuCtrl_Schedule::Hide(int32_t handle) {
    SetScreenFlags(handle, MenuScreen::kFlagHidden);
}

void MenuCtrl_Schedule::MenuInactive() {
    SetScreenFlags(handles_[kMenu], MenuScreen::kFlagInputOff);
}

void MenuCtrl_Schedule::CalendarInactive() {
    SetScreenFlags(handles_[kMonth], kInactive);
}

void MenuCtrl_Schedule::RefreshMonth() {
    if (ScheduleMonthScreen* m = Month()) {
        m->Refresh();
    }
}

void MenuCtrl_Schedule::ShowCompetitionSteps(int32_t competition, int32_t month) {
    if (ScheduleMonthScreen* m = Month()) {
        m->ShowCompetitionSteps(competition, month);
    }
}

// Stores the code for state 12, where 2 leads to picking a step and anything else back to the
// menu. For code 2 it also puts the calendar into step-pick mode, and returns 1 if there is no
// calendar or it refuses the mode; otherwise it returns 0.
int32_t MenuCtrl_Schedule::SetMatchDayResult(int32_t code) {
    matchDayResult_ = code;
    if (code != 2) {
        return 0;
    }
    ScheduleMonthScreen* m = Month();
    if (m == nullptr || m->SetStepPickMode() != 0) {
        return 1;
    }
    SetScreenFlags(handles_[kMonth], MenuScreen::kFlagCursorInactive);
    return 0;
}

// RunChild takes an index, so the pointer is searched for among the children; -1 means it isn't
// one of them.
int32_t MenuCtrl_Schedule::ChildIndex(const MenuCtrl* child) const {
    for (int32_t i = 0; i < ChildCount(); ++i) {
        if (GetChild(i) == child) {
            return i;
        }
    }
    return -1;
}

void MenuCtrl_Schedule::RunTeamList(int32_t) {
    const int32_t i = ChildIndex(teamList_);
    if (i >= 0) {
        RunChild(i, 0);
    }
}

bool MenuCtrl_Schedule::Push(const char* screenId, uint32_t kb, const char* className,
                             const void* block, uint32_t size, int32_t background, uint32_t flags) {
    // The size is given in kilobytes: 2048 becomes 2097152 bytes.
    MenuPushRequest r{screenId, kb * 1024u, className, block, size, background};
    r.flags = flags;
    return MenuPushController(*this, "schedule", r);
}

// Lets the player choose a camp for the start step already stored in campWeek_ and campHalf_. The
// result is zeroed first so that Open can tell a choice from backing out. If the push fails, the
// calendar is reopened and the start step is asked for again.
void MenuCtrl_Schedule::OpenCampChoice() {
    chosenCamp_ = 0;
    CampSetupBlock b;
    b.mode = 0;
    // The two codings are opposite: kind 0 asks for domestic camps with 1, kind 1 passes 0.
    b.domestic = campKind_ == 0 ? 1 : 0;
    b.result = &chosenCamp_;
    b.campToView = 0;
    if (Push("CAMP", 2048, "MenuCtrl_Camp", &b, sizeof b, 39, 0)) {
        state_ = 18;
    } else {
        Reopen(handles_[kMonth]);
        state_ = 17;
    }
}

void MenuCtrl_Schedule::OpenCampView(int32_t step) {
    MonthCamp camps[2] = {};
    const int32_t n = sim_month_camps(camps, shownMonth_);
    CampSetupBlock b;
    b.mode = 1;
    b.result = &chosenCamp_;
    for (int32_t k = 0; k < n && k < 2; ++k) {
        // Steps count half weeks, so a camp starting in week 2, half 1 matches step 5. Only a camp
        // that starts on this very step is selected.
        if (camps[k].start_week * 2 + camps[k].start_half == step) {
            b.campToView = camps[k].camp_id;
        }
    }
    if (Push("CAMP", 2048, "MenuCtrl_Camp", &b, sizeof b, 39, 0)) {
        state_ = 21;
    } else {
        // The state is left alone, so browsing carries on with the calendar active again.
        Reopen(handles_[kMonth]);
    }
}

bool MenuCtrl_Schedule::OpenDetail(int32_t club) {
    const int32_t block[4] = {club, 1, kMessageFile, kDetailMessage};
    return Push("TEAMDETAILOTHER", 512, "MenuCtrl_TeamDetailOther", block, sizeof block, 39, 0);
}

void MenuCtrl_Schedule::ClearStepPromotions(int32_t week, int32_t half) {
    PromoCalendar::ClearStep(shownMonth_, week, half);
}

void MenuCtrl_Schedule::ClearCampPromotions(int32_t week, int32_t half, int32_t camp) {
    PromoCalendar::ClearForCamp(shownMonth_, week, half, camp);
}

// Sets the selector to the month already shown, so that UpdateBrowse doesn't take the opening
// position for a change of month.
void MenuCtrl_Schedule::OpenBrowse() {
    MenuInactive();
    if (ScheduleMonthScreen* m = Month()) {
        m->SetBrowseMode(shownMonth_);
    }
    Reopen(handles_[kMonth]);
    if (ScheduleMonthSelectScreen* s = Selector()) {
        s->SetCursor(shownMonth_);
    }
    Reopen(handles_[kSelect]);
    state_ = 6;
}

// The common way back to the main menu from browsing, cancelling and promotions. It returns to the
// season's current month, because browsing may have changed shownMonth_ and the booking steps use
// that value.
void MenuCtrl_Schedule::LeaveToMenu() {
    SetGuide(0, nullptr, 0);
    SetHelp(-1, -1);
    ReopenMenu();
    Reopen(handles_[kMonth]);
    // Has to come after Reopen, which has just cleared these flags; otherwise the calendar would
    // take input alongside the menu.
    CalendarInactive();
    Hide(handles_[kSelect]);
    const int32_t current = sim_clamped_index(sim_state().date.month, 12);
    shownMonth_ = static_cast<uint8_t>(current);
    if (ScheduleMonthScreen* m = Month()) {
        m->SetShownMonth(current);
        m->Refresh();
    }
    state_ = 2;
}

void MenuCtrl_Schedule::UpdateMenu() {
    const int32_t menu = handles_[kMenu];
    // A negative cursor, with nothing selected, counts as entry 0.
    messages_.Guide(*this, kGuideMenu + (GetScreenCursor(menu) < 0 ? 0 : GetScreenCursor(menu)));
    if (!IsScreenStatus(menu, 4)) {
        return;
    }
    SetGuide(0, nullptr, 0);
    const int32_t d = GetScreenDecision(menu);
    ScheduleMenuScreen* m = Menu();
    if (d == kLeave || d == ScheduleMenuScreen::kBackedOut || d < 0) {
        PopAndCloseScreens();
        state_ = 29;
        return;
    }
    // A disabled entry can still be decided on; the menu is reopened so that it accepts another
    // choice.
    if (m != nullptr && !m->IsEnabled(d)) {
        ReopenMenu();
        return;
    }
    switch (d) {
        case kTalk: {
            const int32_t block[1] = {0};
            // After a successful push this menu closes itself and finishes through state 29,
            // instead of waiting in a state that Open would resume.
            if (Push("SCHEDULE_TALK", 4864, "MenuCtrl_ScheduleTalk", block, sizeof block, 2,
                     TaskMenu::kCoverRelease)) {
                CloseScreens();
                state_ = 29;
            } else {
                ReopenMenu();
            }
            return;
        }
        case kPromotion:
            if (calendar_ == nullptr) {
                ReopenMenu();
                return;
            }
            MenuInactive();
            CalendarInactive();
            calendar_->ShowSetting();
            RunChild(ChildIndex(calendar_), 0);
            state_ = 30;
            return;
        case kFriendly:
            // States 4 and 5 wait for the menu to finish closing before they hide it and show what
            // comes next.
            CloseScreen(menu);
            state_ = 4;
            return;
        case kCamp:
            CloseScreen(menu);
            state_ = 5;
            return;
        case kCancel: {
            MenuInactive();
            ScheduleMonthScreen* month = Month();
            // Nonzero means there is nothing to cancel, and a missing calendar is treated the same
            // way. The mode in the arguments decides which of the two cancel modes is asked for.
            const int32_t none = month == nullptr  ? 1
                                 : args_.mode == 0 ? month->SetCancelMode()
                                                   : month->SetCancelModeHub();
            if (none != 0) {
                messages_.Timed(*this, kNothingToCancel);
                ReopenMenu();
                return;
            }
            Reopen(handles_[kMonth]);
            state_ = 7;
            return;
        }
        default:
            OpenBrowse();
            return;
    }
}

// Handles one frame of browsing. A press on the calendar and the detail button in the help window
// lead to different views of the same cell, and the cell's column decides which. Branches that
// open nothing must reopen the calendar, or it would stay in its decided state.
void MenuCtrl_Schedule::UpdateBrowse() {
    SetHelp(kDetailHelp, -1);
    messages_.Guide(*this, kGuideBrowse);
    ScheduleMonthScreen* month = Month();
    if (ScheduleMonthSelectScreen* s = Selector()) {
        // The calendar is rebuilt only when the selector has moved to another month.
        if (s->Month() != shownMonth_ && month != nullptr) {
            shownMonth_ = static_cast<uint8_t>(s->Month());
            month->SetBrowseMode(shownMonth_);
        }
    }
    const int32_t cal = handles_[kMonth];
    const bool decided = IsScreenStatus(cal, 4);
    // A calendar decision wins if both arrive in the same frame.
    const bool detail = !decided && IsScreenStatus(helpWindowHandle_, 4) &&
                        GetScreenDecision(helpWindowHandle_) == kDetailHelp;
    if (!decided && !detail) {
        return;
    }
    // The detail button makes no decision on the calendar, so its cell is taken from the cursor.
    const int32_t cell = decided ? GetScreenDecision(cal) : GetScreenCursor(cal);
    if (decided && cell == kBackedOut) {
        LeaveToMenu();
        return;
    }
    if (detail) {
        if (auto* help = GetHelpWindow()) {
            // Without this the same press would be seen again on the next Update.
            help->ResetDecision();
        }
    }
    if (month == nullptr || !sim_is_index(cell, 40)) {
        Reopen(cal);
        return;
    }
    const ScheduleCell c = ScheduleMonthScreen::DecodeCell(cell);
    // Two steps to a week: week 1, half 1 is step 3. The step indexes the month's fixtures and
    // marks.
    const int32_t step = c.week * 2 + c.half;
    const FixtureRecord* f = month->FixtureAt(step);
    const int32_t competition = month->View().fixtureCompetition[step];
    // Columns from 3 up hold camps, which react to the detail button only.
    if (c.column >= 3) {
        if (detail) {
            OpenCampView(step);
        } else {
            Reopen(cal);
        }
        return;
    }
    if (c.column == 2) {
        // The step's promotions, when it holds any.
        if (calendar_ != nullptr && calendar_->ShowHalfWeek(shownMonth_, c.week, c.half) == 0) {
            CalendarInactive();
            RunChild(ChildIndex(calendar_), 0);
            state_ = 22;
        } else {
            Reopen(cal);
        }
        return;
    }
    if (f != nullptr && competition != 0) {
        // In column 1 the detail button shows the opposing club; in the other match columns it
        // shows the competition.
        if (detail && c.column == 1) {
            if (OpenDetail(month->Step(step).opponent)) {
                state_ = 24;
            } else {
                Reopen(cal);
            }
            return;
        }
        if (matchDay_ != nullptr) {
            if (detail) {
                matchDay_->SetModeCompetition(competition);
            } else {
                matchDay_->SetModeMatch(competition, *f);
            }
            // The calendar keeps no input while the child shows: its presses are the child's.
            CalendarInactive();
            RunChild(ChildIndex(matchDay_), 0);
            Hide(handles_[kSelect]);
            // Both states wait for the child and then return to browsing.
            state_ = detail ? 22 : 23;
            return;
        }
    } else if (detail && c.column == 0 && month->View().markCompetition[step] != 0 &&
               matchDay_ != nullptr) {
        matchDay_->SetModeCompetition(month->View().markCompetition[step]);
        CalendarInactive();
        RunChild(ChildIndex(matchDay_), 0);
        Hide(handles_[kSelect]);
        state_ = 22;
        return;
    }
    Reopen(cal);
}

// Accepts cells in columns 0, 3 and 4 and keeps the cell for AnswerPrompt to decode. Other columns
// and invalid cells just reopen the calendar.
void MenuCtrl_Schedule::UpdateCancelPick() {
    messages_.Guide(*this, kGuideCancel);
    const int32_t cal = handles_[kMonth];
    if (!IsScreenStatus(cal, 4)) {
        return;
    }
    const int32_t cell = GetScreenDecision(cal);
    if (cell == kBackedOut) {
        LeaveToMenu();
        return;
    }
    const int32_t column =
        sim_is_index(cell, 40) ? ScheduleMonthScreen::DecodeCell(cell).column : -1;
    if (column == 0 || column == 3 || column == 4) {
        cancelCell_ = cell;
        Reopen(handles_[kPrompt]);
        state_ = 8;
        return;
    }
    Reopen(cal);
}

// Anything but yes closes the prompt through state 9, back to picking; yes cancels the stored
// entry and goes through state 10 to the menu.
void MenuCtrl_Schedule::AnswerPrompt() {
    const int32_t prompt = handles_[kPrompt];
    if (!IsScreenStatus(prompt, 4)) {
        return;
    }
    if (GetScreenDecision(prompt) != YesNoPrompt::kYes) {
        CloseScreen(prompt);
        state_ = 9;
        return;
    }
    const ScheduleCell c = ScheduleMonthScreen::DecodeCell(cancelCell_);
    const int32_t step = c.week * 2 + c.half;
    ScheduleMonthScreen* month = Month();
    if (c.column >= 3) {
        // The funds display is updated only if the camp was really cancelled.
        if (ScheduleCancelCamp(shownMonth_, c.week, c.half)) {
            ShowFundsOnTopBar(1, 1);
        }
    } else if (month != nullptr) {
        const int32_t fixture = month->View().fixtureCompetition[step];
        const int32_t mark = month->View().markCompetition[step];
        // A friendly is removed as a single match together with the step's promotions. A step with
        // a mark but no fixture withdraws the whole tournament instead.
        if (fixture == kFriendlyCompetition && month->FixtureAt(step) != nullptr) {
            sim_cancel_calendar_match(shownMonth_, c.week, c.half);
            ClearStepPromotions(c.week, c.half);
        } else if (fixture == 0 && mark != 0) {
            // The second part of competition 13 is withdrawn with it.
            sim_cancel_tournament(mark == 14 ? 13 : mark, shownMonth_);
        }
    }
    RefreshMonth();
    CloseScreen(prompt);
    state_ = 10;
}

// Picks the step for a friendly. Backing out returns to the match day menu; a valid cell is stored
// and a fresh draw of at most eight opponents goes to the team list.
void MenuCtrl_Schedule::UpdateStepPick() {
    messages_.Guide(*this, kGuideStepPick);
    const int32_t cal = handles_[kMonth];
    if (!IsScreenStatus(cal, 4)) {
        return;
    }
    const int32_t cell = GetScreenDecision(cal);
    if (cell == kBackedOut || !sim_is_index(cell, 40)) {
        CalendarInactive();
        if (matchDay_ != nullptr) {
            matchDay_->SetModeMenu();
            RunChild(ChildIndex(matchDay_), 0);
        }
        RefreshMonth();
        state_ = 12;
        return;
    }
    friendlyCell_ = cell;
    int32_t clubs[kFriendlyCandidates] = {};
    const int32_t n = sim_draw_division_opponents(clubs);
    CalendarInactive();
    if (teamList_ != nullptr) {
        teamList_->SetFriendlyClubs(clubs, n);
    }
    // Cleared before the list runs, so an earlier choice can't be taken for a new one.
    friendlyOpponent_ = 0;
    detailClub_ = 0;
    RunTeamList(0);
    state_ = 14;
}

// Waits for the team list to end, then checks the requested club details first, the chosen
// opponent second. If neither is set, the player goes back to picking a step. A failed detail push
// falls through to the opponent check.
void MenuCtrl_Schedule::UpdateFriendlyList() {
    if (GetActiveChild() != nullptr) {
        return;
    }
    if (detailClub_ != 0 && OpenDetail(detailClub_)) {
        state_ = 25;
        return;
    }
    if (friendlyOpponent_ != 0) {
        const ScheduleCell c = ScheduleMonthScreen::DecodeCell(friendlyCell_);
        // The step's promotions are cleared only if the match was booked; a refused booking leaves
        // them alone, and both cases return to the menu.
        if (sim_book_calendar_match(shownMonth_, c.week, c.half, kFriendlyCompetition,
                                    kSimOwnClubAlias, friendlyOpponent_) == kSimBooked) {
            ClearStepPromotions(c.week, c.half);
        }
        RefreshMonth();
        ReopenMenu();
        Reopen(handles_[kMonth]);
        CalendarInactive();
        state_ = 2;
        return;
    }
    Reopen(handles_[kMonth]);
    state_ = 13;
}

// Stores week and half of the chosen start step for the booking in UpdateCampList. Backing out
// returns to the list of camp kinds.
void MenuCtrl_Schedule::UpdateCampStart() {
    messages_.Guide(*this, kGuideCampStart);
    const int32_t cal = handles_[kMonth];
    if (!IsScreenStatus(cal, 4)) {
        return;
    }
    const int32_t cell = GetScreenDecision(cal);
    if (cell == kBackedOut || !sim_is_index(cell, 40)) {
        CalendarInactive();
        Reopen(handles_[kCampKind]);
        state_ = 15;
        return;
    }
    const ScheduleCell c = ScheduleMonthScreen::DecodeCell(cell);
    campWeek_ = c.week;
    campHalf_ = c.half;
    OpenCampChoice();
}

// Works like UpdateFriendlyList for the camp's opponent, except that leaving the list without a
// choice goes back to choosing a camp.
void MenuCtrl_Schedule::UpdateCampList() {
    if (GetActiveChild() != nullptr) {
        return;
    }
    if (detailClub_ != 0 && OpenDetail(detailClub_)) {
        state_ = 26;
        return;
    }
    if (campOpponent_ != 0) {
        // Charged only when the calendar took the camp; its promotions go with it.
        if (ScheduleBookCamp(chosenCamp_, shownMonth_, campWeek_, campHalf_, kSimOwnClubAlias,
                             campOpponent_)) {
            ClearCampPromotions(campWeek_, campHalf_, chosenCamp_);
            ShowFundsOnTopBar(1, 1);
        } else {
            messages_.Timed(*this, kNoStartStep);
        }
        RefreshMonth();
        ReopenMenu();
        Reopen(handles_[kMonth]);
        CalendarInactive();
        state_ = 2;
        return;
    }
    OpenCampChoice();
}

// Returns 0 while loading, 1 when ready to start, 2 while running and 3 when the screens have
// closed or a pushed menu has taken over.
int32_t MenuCtrl_Schedule::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (IsScreenStatus(handles_[kMenu], 3) && IsScreenStatus(handles_[kMonth], 3)) {
                ClearScreenFlags(handles_[kMenu], MenuScreen::kFlagInputOff);
                if (gTutorialTrigger != nullptr && gTutorialTrigger->IsDue(3, 0)) {
                    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                        menu->OpenEvTutorial(23, 0);
                    }
                    gTutorialTrigger->Count(3);
                }
                state_ = 2;
            }
            return 2;
        case 2:
            UpdateMenu();
            return 2;
        case 4:
            // Status 6 reports the menu closed; hiding it earlier would cut its closing short.
            if (IsScreenStatus(handles_[kMenu], 6)) {
                Hide(handles_[kMenu]);
                if (matchDay_ != nullptr) {
                    matchDay_->SetModeMenu();
                    RunChild(ChildIndex(matchDay_), 0);
                }
                RefreshMonth();
                state_ = 12;
            }
            return 2;
        case 5:
            if (IsScreenStatus(handles_[kMenu], 6)) {
                Hide(handles_[kMenu]);
                Reopen(handles_[kCampKind]);
                state_ = 15;
            }
            return 2;
        case 6:
            UpdateBrowse();
            return 2;
        case 7:
            UpdateCancelPick();
            return 2;
        case 8:
            AnswerPrompt();
            return 2;
        case 9:
        // Both answers wait for the prompt to close; the state number remembers whether to go on
        // picking (9) or return to the menu (10).
        case 10:
            if (IsScreenStatus(handles_[kPrompt], 6)) {
                Hide(handles_[kPrompt]);
                if (state_ == 9) {
                    Reopen(handles_[kMonth]);
                    state_ = 7;
                } else {
                    ReopenMenu();
                    CalendarInactive();
                    state_ = 2;
                }
            }
            return 2;
        case 12:
            if (GetActiveChild() == nullptr) {
                // The child reported this through SetMatchDayResult, which has already put the
                // calendar into step-pick mode.
                if (matchDayResult_ == 2) {
                    ClearScreenFlags(handles_[kMonth], kAllFlags);
                    OpenScreen(handles_[kMonth]);
                    state_ = 13;
                } else {
                    ReopenMenu();
                    state_ = 2;
                }
            }
            return 2;
        case 13:
            UpdateStepPick();
            return 2;
        case 14:
            UpdateFriendlyList();
            return 2;
        case 15: {
            messages_.Guide(*this, kGuideCampKind);
            const int32_t list = handles_[kCampKind];
            if (IsScreenStatus(list, 4)) {
                campKind_ = GetScreenDecision(list);
                CloseScreen(list);
                state_ = 16;
            }
            return 2;
        }
        case 16: {
            const int32_t list = handles_[kCampKind];
            if (!IsScreenStatus(list, 6)) {
                return 2;
            }
            Hide(list);
            // Any decision other than the two kinds, such as backing out, returns to the menu.
            if (campKind_ != 0 && campKind_ != 1) {
                SetGuide(0, nullptr, 0);
                ReopenMenu();
                state_ = 2;
                return 2;
            }
            int32_t camps[22] = {};
            ScheduleMonthScreen* month = Month();
            if (sim_available_camps(camps, campKind_ == 0 ? 1 : 0) == 0) {
                messages_.Timed(*this, kNoCampOfKind);
                Reopen(list);
                state_ = 15;
            } else if (month == nullptr || month->SetCampStartMode(campKind_ == 1) != 0) {
                // Camps of this kind exist, but the month offers no step to start one; the kind
                // list opens again.
                messages_.Timed(*this, kNoStartStep);
                Reopen(list);
                state_ = 15;
            } else {
                Reopen(handles_[kMonth]);
                state_ = 17;
            }
            return 2;
        }
        case 17:
            UpdateCampStart();
            return 2;
        case 18:
        case 21:
        case 24:
        case 25:
        case 26:
            // A pushed menu is on top in these states; Open moves the state on when this menu is
            // shown again.
            return 3;
        // Reached from Open once a camp has been chosen. It draws up to six opponents for that
        // camp and clears the old choices before the list runs.
        case 19: {
            int32_t clubs[kCampCandidates] = {};
            const int32_t n = sim_draw_camp_opponents(clubs, chosenCamp_);
            if (teamList_ != nullptr) {
                teamList_->SetCampClubs(clubs, n);
            }
            campOpponent_ = 0;
            detailClub_ = 0;
            RunTeamList(0);
            state_ = 20;
            return 2;
        }
        case 20:
            UpdateCampList();
            return 2;
        case 22:
        case 23:
            if (GetActiveChild() == nullptr) {
                Reopen(handles_[kMonth]);
                Reopen(handles_[kSelect]);
                state_ = 6;
            }
            return 2;
        case 29:
            return AreScreensStatus(6) ? 3 : 2;
        case 30:
            if (GetActiveChild() == nullptr) {
                // Also resets the month and reopens the menu, which was left without input when
                // the promotion calendar started.
                LeaveToMenu();
            }
            return 2;
        default:
            return 2;
    }
}
