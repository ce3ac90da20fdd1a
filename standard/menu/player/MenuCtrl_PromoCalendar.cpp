/*
 * Lets the player fill, view and clear the promotions of half weeks, with one state machine
 * serving four modes. After Setup and Start have left each screen hidden, a mode is chosen by
 * ShowSetting, ShowHalfWeek, ShowPlan or CancelInHalfWeek, and Open shows the screens for it and
 * sets the first state. Update then waits on screen statuses: a step closes its screens, and the
 * next state hides them and reopens the one that had been answered. Each change goes through
 * PromoCalendar and is followed by Refresh, so rows, stock and the outside calendar agree. The
 * modes end in state 19, where Update returns 3.
 */
#include "standard/menu/player/MenuCtrl_PromoCalendar.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/menu/player/PromoCalendar.h"
#include "standard/menu/player/PromoSettingScreens.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_schedule_conditions.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
// The five lowest flag bits, so Show lifts the input block as well as the hidden flag.
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kOpened = 3;
constexpr int32_t kAnswered = 4;
constexpr int32_t kClosed = 6;
// "PROMO_SEQ_MESSAGE".
constexpr int32_t kCalendarGuide = 300;
constexpr int32_t kCancelGuide = 302;
constexpr int32_t kViewGuide = 304;
constexpr int32_t kQuestion = 305;
constexpr int32_t kNothingAvailable = 10001;
constexpr int32_t kAlreadyThere = 10002;

// Whether a tab offers a venue kind: home (2), away (1, 3, 4), off day (0).
bool TabOffers(int32_t tab, int32_t venue) {
    // Rows are venue kinds and columns are tabs: venue 3 reads {false, true, false} and is offered
    // on tab 1 alone.
    static constexpr bool kOffers[5][3] = {{false, false, true},
                                           {false, true, false},
                                           {true, false, false},
                                           {false, true, false},
                                           {false, true, false}};
    // A venue outside 0..4 is offered on no tab; the test comes first so that the table is not
    // read out of range.
    return sim_is_index(venue, 5) && kOffers[venue][sim_clamped_index(tab, 3)];
}

}  // namespace

// The qualified name makes plain that this class's own Terminate runs, as virtual calls in a
// destructor do not reach derived classes. After an earlier Terminate it does nothing.
MenuCtrl_PromoCalendar::~MenuCtrl_PromoCalendar() {
    MenuCtrl_PromoCalendar::Terminate();
}

void MenuCtrl_PromoCalendar::Setup(const void*, uint32_t) {
    // Done before the screens exist; FillPicker later leaves out items whose state is not
    // available.
    sim_schedule_items_refresh();
    CreateScreens();
}

// Takes the resource set once: setTaken_ makes a second call return at once, and pairs the acquire
// with the release in Terminate.
void MenuCtrl_PromoCalendar::Init() {
    TaskBase* task = Owner();
    if (task == nullptr || setTaken_ != 0) {
        return;
    }
    // Without a heap of its own the menu uses the task's work heap. Terminate makes the same
    // choice, so both calls name the same heap.
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    if (ResourceSetRecord* set = task->AcquireResourceSet(kResourceSet, heap, 0)) {
        for (int32_t id : {377, 376, 378, 370, 379, 383, 369}) {
            task->AddResourceSetMember(set, id, FileBase::kFlagNoQueue, false);
        }
    }
    setTaken_ = 1;
}

void MenuCtrl_PromoCalendar::Terminate() {
    TaskBase* task = Owner();
    if (task == nullptr || setTaken_ == 0) {
        return;
    }
    task->ReleaseResourceSet(kResourceSet, Heap() != nullptr ? Heap() : task->workHeap);
    // Lets a later Init take the set again and makes a second Terminate do nothing.
    setTaken_ = 0;
}

void MenuCtrl_PromoCalendar::ShowSetting() {
    mode_ = kSetting;
}

// Returns 1 and leaves the mode as it was if both slots of the half week are empty, else 0. The
// caller can therefore skip opening a view with nothing in it.
int32_t MenuCtrl_PromoCalendar::ShowHalfWeek(int32_t month, int32_t week, int32_t half) {
    int32_t ids[2] = {};
    PromoCalendar::Get(ids, month, week, half);
    if (ids[0] == 0 && ids[1] == 0) {
        return 1;
    }
    mode_ = kHalfWeek;
    viewMonth_ = month;
    viewWeek_ = week;
    viewHalf_ = half;
    return 0;
}

// Plan and level are kept for FillPicker, which reads the stock of that plan instead of the club's
// present stock.
void MenuCtrl_PromoCalendar::ShowPlan(int32_t plan, int32_t level) {
    mode_ = kPlanView;
    plan_ = plan;
    level_ = level;
}

// Takes no month, as cancelling works on the current one. An empty half week is not noticed here
// but in Open, which then goes straight to state 19.
void MenuCtrl_PromoCalendar::CancelInHalfWeek(int32_t week, int32_t half) {
    mode_ = kCancelIn;
    cancelWeek_ = week;
    cancelHalf_ = half;
}

void MenuCtrl_PromoCalendar::SetLayer(int32_t layer) {
    layer_ = layer;
    // Puts all screens on the base layer first; the lines below lift single ones above it, so this
    // must come first. The summary stays on the base layer, and the yes/no prompt lies above the
    // info boards and the selection grids.
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kTabs], layer + 1);
    SetScreenLayer(handles_[kCalendar], layer + 1);
    SetScreenLayer(handles_[kPickList], layer + 2);
    SetScreenLayer(handles_[kCategoryTabs], layer + 3);
    for (Screen s : {kSideInfo, kSingleInfo, kLeftInfo, kRightInfo}) {
        SetScreenLayer(handles_[s], layer + 4);
    }
    SetScreenLayer(handles_[kSelectOne], layer + 5);
    SetScreenLayer(handles_[kSelectTwo], layer + 5);
    SetScreenLayer(handles_[kPrompt], layer + 6);
}

void MenuCtrl_PromoCalendar::CreateScreens() {
    // Twelve screens kept in handles_ plus the message and help windows.
    AllocScreenHandles(14);
    handles_[kTabs] = AddSystemScreen<PromoSettingTabScreen>(*this);
    handles_[kSummary] = AddSystemScreen<PromoSettingSummaryScreen>(*this);
    handles_[kCalendar] = AddSystemScreen<PromoSettingListScreen>(*this);
    handles_[kPickList] = AddSystemScreen<PromoPickListScreen>(*this);
    handles_[kCategoryTabs] = AddSystemScreen<PromoCategoryTabScreen>(*this);
    handles_[kSideInfo] = AddSystemScreen<PromoInfoScreenOf<3>>(*this);
    handles_[kSingleInfo] = AddSystemScreen<PromoInfoScreenOf<0>>(*this);
    handles_[kLeftInfo] = AddSystemScreen<PromoInfoScreenOf<1>>(*this);
    handles_[kRightInfo] = AddSystemScreen<PromoInfoScreenOf<2>>(*this);
    handles_[kSelectOne] = AddSystemScreen<PromoInfoSelectScreenOf<0>>(*this);
    handles_[kSelectTwo] = AddSystemScreen<PromoInfoSelectScreenOf<1>>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    seqFile_ = AcquireMenuTextFile(*this, kSeqFile);
    hintFile_ = AcquireMenuTextFile(*this, kHintFile);
    state_ = 0;
}

void MenuCtrl_PromoCalendar::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, seqFile_);
    ReleaseMenuTextFile(*this, hintFile_);
    // The tables were made from the text files just released. Once they are null, Guide and
    // GuideHint pass no table instead of reading from them.
    seq_ = MessageTable();
    hints_ = MessageTable();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_PromoCalendar::Start() {
    for (int32_t s = 0; s < kScreens; ++s) {
        // The summary and the side info only display, so they get no pad.
        if (s != kSummary && s != kSideInfo) {
            SetScreenInput(handles_[s], GetPadState());
        }
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    StartScreens();
    // Everything starts hidden; Open shows what the chosen mode needs.
    for (int32_t h : handles_) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
    SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
    seq_ = MenuTextFileTable(seqFile_);
    hints_ = MenuTextFileTable(hintFile_);
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        p->SetMessageText(seq_.IsNull() ? u"" : MessageTable::GetText(&seq_, kQuestion, nullptr));
    }
}

int32_t MenuCtrl_PromoCalendar::CurrentMonth() const {
    return sim_state().date.month;
}

void MenuCtrl_PromoCalendar::Show(int32_t handle) {
    // Clears the input block too, so a caller that wants a visible screen without input has to set
    // that flag afterwards.
    ClearScreenFlags(handle, kAllFlags);
}

void MenuCtrl_PromoCalendar::Hide(int32_t handle) {
    SetScreenFlags(handle, MenuScreen::kFlagHidden);
}

// Switches the tab bar and the calendar list together, so neither moves while a prompt, a picker
// or an info board is in front.
void MenuCtrl_PromoCalendar::Inputs(bool on) {
    for (Screen s : {kTabs, kCalendar}) {
        if (on) {
            ClearScreenFlags(handles_[s], MenuScreen::kFlagInputOff);
        } else {
            SetScreenFlags(handles_[s], MenuScreen::kFlagInputOff);
        }
    }
}

void MenuCtrl_PromoCalendar::GuideFrom(const MessageTable* table, int32_t id, int32_t style) {
    guide_.Show(*this, style, table, id);
}

void MenuCtrl_PromoCalendar::Guide(int32_t id, int32_t style) {
    GuideFrom(seq_.IsNull() ? nullptr : &seq_, id, style);
}

// The promotion number serves directly as the message id in the hint file.
void MenuCtrl_PromoCalendar::GuideHint(int32_t promotion) {
    GuideFrom(hints_.IsNull() ? nullptr : &hints_, promotion, 1);
}

void MenuCtrl_PromoCalendar::TimedMessage(int32_t id) {
    timed_ = MessageWindow::Message{seq_.IsNull() ? nullptr : &seq_, id};
    ShowTimedMessage(&timed_, 0, 1);
}

// Prepares the screens of the chosen mode and then opens them. With nothing to show, or no mode
// set, it goes to state 19 and returns before the windows are shown, so the next Update reports
// the end.
void MenuCtrl_PromoCalendar::Open() {
    switch (mode_) {
        case kSetting: {
            for (int32_t& c : tabCursor_) {
                c = 0;
            }
            tab_ = 0;
            Show(handles_[kTabs]);
            Show(handles_[kSummary]);
            if (auto* list = static_cast<PromoSettingListScreen*>(GetScreen(handles_[kCalendar]))) {
                list->Fill(0, 0);
            }
            if (auto* s = static_cast<PromoSettingSummaryScreen*>(GetScreen(handles_[kSummary]))) {
                s->UpdateStock();
                s->ClearProposal();
            }
            // No row has week -1, so the first valid row under the cursor gets a proposal in
            // UpdateCalendar.
            shownWeek_ = shownHalf_ = -1;
            Show(handles_[kCalendar]);
            state_ = 1;
            break;
        }
        case kHalfWeek: {
            int32_t ids[2] = {};
            PromoCalendar::Get(ids, viewMonth_, viewWeek_, viewHalf_);
            // Packs the filled slots to the front: ids {0, 7} become shown {7, 0} with n = 1,
            // which selects the single board.
            int32_t shown[2] = {};
            int32_t n = 0;
            for (int32_t id : ids) {
                if (id != 0) {
                    shown[n++] = id;
                }
            }
            if (n == 0) {
                state_ = 19;
                return;
            }
            OpenInfos(shown, n, true);
            state_ = 9;
            break;
        }
        case kPlanView:
            Show(handles_[kCategoryTabs]);
            Show(handles_[kPickList]);
            // The result can be ignored, because for a plan it is true even if no promotion was
            // found.
            FillPicker(true);
            ShowPickList();
            state_ = 15;
            break;
        case kCancelIn: {
            int32_t ids[2] = {};
            PromoCalendar::Get(ids, CurrentMonth(), cancelWeek_, cancelHalf_);
            // Packing loses the slot number: ids {0, 7} give cancelIds_[0] = 7 although it sits in
            // slot 1. With two promotions, index and slot agree. State 12 depends on this.
            cancelCount_ = 0;
            for (int32_t id : ids) {
                if (id != 0) {
                    cancelIds_[cancelCount_++] = id;
                }
            }
            if (cancelCount_ == 0) {
                state_ = 19;
                return;
            }
            // The boards only display here; the grid for one or two promotions takes the input and
            // is remembered for states 11 to 13.
            OpenInfos(cancelIds_, cancelCount_, false);
            grid_ = handles_[cancelCount_ == 1 ? kSelectOne : kSelectTwo];
            Show(grid_);
            state_ = 11;
            break;
        }
        default:
            state_ = 19;
            return;
    }
    Show(messageWindowHandle_);
    Show(helpWindowHandle_);
    SetHelp(-1, -1);
    OpenScreens();
}

// One promotion uses the single board, two use the left and right ones. The count must be 1 or 2,
// since screens has two places.
void MenuCtrl_PromoCalendar::OpenInfos(const int32_t ids[2], int32_t count, bool withInput) {
    infoCount_ = count;
    const Screen screens[2] = {count == 1 ? kSingleInfo : kLeftInfo, kRightInfo};
    for (int32_t k = 0; k < count; ++k) {
        const int32_t h = handles_[screens[k]];
        Show(h);
        // Must follow Show, which clears this flag.
        if (!withInput) {
            SetScreenFlags(h, MenuScreen::kFlagInputOff);
        }
        if (auto* info = static_cast<PromoInfoScreen*>(GetScreen(h))) {
            info->SetPromotion(ids[k], sim_promotion_stock(ids[k]));
        }
    }
}

// Rebuilds the rows of all categories. Categories count from 1 in the simulation and from 0 in
// picks_ and pickCount_, hence c - 1. Callers run ShowPickList afterwards, because category_ is
// handed to the tab screen by address and chooses the list shown.
bool MenuCtrl_PromoCalendar::FillPicker(bool fromPlan) {
    bool any[kCategories] = {};
    bool found = false;
    for (int32_t c = 1; c <= kCategories; ++c) {
        int32_t& n = pickCount_[c - 1];
        n = 0;
        // n refers to pickCount_ itself, so the row limit holds per category and the count is
        // right when the loop ends.
        for (int32_t p = 0; p < kSimPromotions && n < kPickRows; ++p) {
            if (sim_promotion_category(p) != c || sim_schedule_item_state(p).available == 0) {
                continue;
            }
            const int32_t stock =
                fromPlan ? sim_promotion_plan_stock(plan_, level_, p) : sim_promotion_stock(p);
            // A plan shows its promotions for all venues; for an assignment only those that fit
            // the current tab are listed.
            if (stock <= 0 || (!fromPlan && !TabOffers(tab_, sim_promotion_venue(p)))) {
                continue;
            }
            picks_[c - 1][n++] = {p, stock};
        }
        any[c - 1] = n > 0;
        found = found || n > 0;
    }
    if (auto* tabs = static_cast<PromoCategoryTabScreen*>(GetScreen(handles_[kCategoryTabs]))) {
        tabs->SetCategories(any, &category_);
    }
    // A plan view opens even when empty, while the calendar uses false to refuse opening the
    // picker.
    return found || fromPlan;
}

void MenuCtrl_PromoCalendar::ShowPickList() {
    if (auto* list = static_cast<PromoPickListScreen*>(GetScreen(handles_[kPickList]))) {
        const int32_t c = sim_clamped_index(category_, kCategories);
        // Each category has its own cursor, so returning to one finds the row last left there.
        list->Fill(picks_[c], pickCount_[c], pickCursor_[c]);
    }
}

// Computes a proposal for the half week as if nothing were assigned to it: a match proposal if it
// has a fixture, else an off-day one. The result stays in proposal_ for the proposal guide in
// UpdateCalendar.
void MenuCtrl_PromoCalendar::ShowProposalFor(int32_t week, int32_t half) {
    const int32_t month = CurrentMonth();
    int32_t saved[2] = {};
    PromoCalendar::Get(saved, month, week, half);
    PromoCalendar::ClearStep(month, week, half);
    int32_t competition = 0;
    if (const FixtureRecord* f = PromoFixtureOf(week, half, &competition)) {
        sim_promotion_propose_match(&proposal_, competition, f);
    } else {
        sim_promotion_propose_offday(&proposal_);
    }
    // Puts back what was cleared above. No return may come between the two, or looking at a row
    // would delete its promotions.
    PromoCalendar::Restore(month, week, half, saved);
    if (auto* s = static_cast<PromoSettingSummaryScreen*>(GetScreen(handles_[kSummary]))) {
        s->ShowProposal(tab_, proposal_.ids, proposal_.message);
    }
    // Records which row the proposal belongs to, so UpdateCalendar does not compute it again on
    // each Update.
    shownWeek_ = week;
    shownHalf_ = half;
}

// To be called after each change to the calendar. The proposal is not recomputed here; that
// happens when the row or the tab changes.
void MenuCtrl_PromoCalendar::Refresh() {
    if (auto* list = static_cast<PromoSettingListScreen*>(GetScreen(handles_[kCalendar]))) {
        list->RefreshRows(tab_);
        list->RefreshSlotIcons();
    }
    // The redraw hook is optional and gets its owner back as the argument.
    if (hooks_.redrawCalendar != nullptr) {
        hooks_.redrawCalendar(hooks_.owner);
    }
    if (auto* s = static_cast<PromoSettingSummaryScreen*>(GetScreen(handles_[kSummary]))) {
        s->UpdateStock();
    }
}

// Called on each Update until the pick list has opened, then opens the side info once and moves on
// to the given state.
void MenuCtrl_PromoCalendar::OpenSideInfo(int32_t next) {
    if (IsScreenStatus(handles_[kPickList], kOpened)) {
        Show(handles_[kSideInfo]);
        OpenScreen(handles_[kSideInfo]);
        // Zero stands for no promotion, so -1 is needed to make UpdateHint run in full the first
        // time.
        shownHint_ = -1;
        UpdateHint();
        state_ = next;
    }
}

// Ends the menu: all is hidden, and state 19 makes the next Update return 3.
void MenuCtrl_PromoCalendar::HideAll() {
    for (int32_t h : handles_) {
        Hide(h);
    }
    Hide(messageWindowHandle_);
    Hide(helpWindowHandle_);
    state_ = 19;
}

void MenuCtrl_PromoCalendar::UpdateHint() {
    const int32_t c = sim_clamped_index(category_, kCategories);
    const int32_t cursor = GetScreenCursor(handles_[kPickList]);
    int32_t id = 0;
    int32_t stock = 0;
    // An empty category or a cursor outside the rows leaves id at 0, which clears the guide text
    // below.
    if (pickCount_[c] > 0 && cursor >= 0 && cursor < pickCount_[c]) {
        id = picks_[c][cursor].promotion;
        stock = picks_[c][cursor].stock;
    }
    if (id == shownHint_) {
        return;
    }
    shownHint_ = id;
    if (id != 0) {
        if (auto* side = static_cast<PromoInfoScreen*>(GetScreen(handles_[kSideInfo]))) {
            side->SetPromotion(id, stock);
        }
        GuideHint(id);
    } else {
        SetGuide(0, nullptr, 0);
    }
}

// Serves both the picker (state 5) and the plan view (state 16). While the list is unanswered it
// follows the category tabs and the cursor; once it is answered, browsing closes on any decision,
// and picking assigns the promotion or cancels.
void MenuCtrl_PromoCalendar::UpdatePicking(bool browsing) {
    const int32_t list = handles_[kPickList];
    const int32_t c = sim_clamped_index(category_, kCategories);
    if (IsScreenStatus(list, kAnswered)) {
        SetGuide(0, nullptr, 0);
        pickCursor_[c] = GetScreenCursor(list);
        if (browsing) {
            CloseScreen(list);
            CloseScreen(handles_[kCategoryTabs]);
            CloseScreen(handles_[kSideInfo]);
            state_ = 17;
            return;
        }
        const int32_t d = GetScreenDecision(list);
        if (d != kListCancel && d >= 0 && d < pickCount_[c]) {
            const int32_t p = picks_[c][d].promotion;
            const int32_t month = CurrentMonth();
            // Reopening the list without leaving the state lets the player choose again.
            if (sim_promotion_stock(p) <= 0) {
                OpenScreen(list);
                return;
            }
            // The same promotion may not fill both slots of a half week; a second choice of it is
            // refused with a message.
            if (PromoCalendar::Contains(month, decidedWeek_, decidedHalf_, p)) {
                TimedMessage(kAlreadyThere);
                OpenScreen(list);
                return;
            }
            PromoCalendar::Assign(month, decidedWeek_, decidedHalf_, decidedSlot_, p);
            Refresh();
        }
        // Reached after an assignment and also on cancel or a decision outside the rows, where
        // nothing was changed.
        CloseScreen(list);
        CloseScreen(handles_[kCategoryTabs]);
        CloseScreen(handles_[kSideInfo]);
        state_ = 6;
        return;
    }
    const int32_t at = GetScreenCursor(handles_[kCategoryTabs]);
    if (at != category_ && sim_is_index(at, kCategories)) {
        // Saves the cursor under the old category, so it has to come before category_ and the list
        // contents change.
        pickCursor_[c] = GetScreenCursor(list);
        category_ = at;
        ShowPickList();
    }
    UpdateHint();
}

// Runs on each Update in state 1. It follows the tab and the row first, so that proposal_ matches
// the row under the cursor, and then handles a decision or, failing that, a press on the help
// window.
void MenuCtrl_PromoCalendar::UpdateCalendar() {
    const int32_t calendar = handles_[kCalendar];
    auto* list = static_cast<PromoSettingListScreen*>(GetScreen(calendar));
    Guide(kCalendarGuide, 1);
    SetHelp(kDetailsGuide, kProposalGuide);
    const int32_t at = GetScreenCursor(handles_[kTabs]);
    bool tabChanged = false;
    if (at != tab_ && sim_is_index(at, 3)) {
        // The old tab's cursor is stored before tab_ changes and the list is refilled with the new
        // tab's rows. Going from tab 0 at row 4 to tab 1 stores 4 in tabCursor_[0].
        tabCursor_[tab_] = GetScreenCursor(calendar);
        tab_ = at;
        if (list != nullptr) {
            list->Fill(tab_, tabCursor_[tab_]);
        }
        EnableInput();
        tabChanged = true;
    }
    if (list == nullptr) {
        return;
    }
    const PromoSettingListScreen::RowPlace row = list->RowAt(GetScreenCursor(calendar));
    if (!row.valid) {
        // Clears the proposal once when the cursor reaches a row without a place; shownWeek_ is
        // then -1 and this is skipped until a valid row was shown.
        if (shownWeek_ >= 0) {
            if (auto* s = static_cast<PromoSettingSummaryScreen*>(GetScreen(handles_[kSummary]))) {
                s->ClearProposal();
            }
            shownWeek_ = shownHalf_ = -1;
        }
    } else if (tabChanged || row.week != shownWeek_ || row.half != shownHalf_) {
        // A tab change also counts when week and half are the same, as the summary shows the
        // proposal for the tab.
        ShowProposalFor(row.week, row.half);
    }
    const int32_t month = CurrentMonth();
    if (IsScreenStatus(calendar, kAnswered)) {
        const int32_t d = GetScreenDecision(calendar);
        if (d == PromoSettingListScreen::kCancel) {
            CloseScreens();
            state_ = 18;
            return;
        }
        const PromoSettingListScreen::RowPlace decided = list->RowAt(d);
        // A row without a place cannot be filled; the list is reopened to take another decision.
        if (!decided.valid) {
            OpenScreen(calendar);
            return;
        }
        decidedWeek_ = decided.week;
        decidedHalf_ = decided.half;
        decidedSlot_ = decided.slot;
        int32_t ids[2] = {};
        PromoCalendar::Get(ids, month, decided.week, decided.half);
        SetHelp(-1, -1);
        // A filled slot asks whether to clear it (state 7); an empty one goes on to the picker
        // (state 4).
        if (ids[decided.slot] != 0) {
            Inputs(false);
            Show(handles_[kPrompt]);
            OpenScreen(handles_[kPrompt]);
            state_ = 7;
            return;
        }
        if (!FillPicker(false)) {
            // Nothing fits this tab, so the calendar takes a new decision and the state stays 1.
            // The help taken away above returns with the next Update.
            TimedMessage(kNothingAvailable);
            OpenScreen(calendar);
            return;
        }
        ShowPickList();
        Inputs(false);
        Show(handles_[kCategoryTabs]);
        Show(handles_[kPickList]);
        OpenScreen(handles_[kCategoryTabs]);
        OpenScreen(handles_[kPickList]);
        state_ = 4;
        return;
    }
    // Reached only if the calendar has no decision in this update, so one call handles one of the
    // two.
    const int32_t help =
        IsScreenStatus(helpWindowHandle_, kAnswered) ? GetScreenDecision(helpWindowHandle_) : -1;
    if (help == kDetailsGuide) {
        int32_t ids[2] = {};
        if (row.valid) {
            PromoCalendar::Get(ids, month, row.week, row.half);
        }
        const int32_t p = row.valid ? ids[row.slot] : 0;
        if (p != 0) {
            const int32_t single = handles_[kSingleInfo];
            if (auto* info = static_cast<PromoInfoScreen*>(GetScreen(single))) {
                info->SetPromotion(p, sim_promotion_stock(p));
            }
            Show(single);
            OpenScreen(single);
            Inputs(false);
            GuideHint(p);
            state_ = 2;
        } else {
            // An empty slot has no details; the window is reopened so that it can be pressed
            // again.
            OpenScreen(helpWindowHandle_);
        }
    } else if (help == kProposalGuide) {
        if (row.valid) {
            // The proposal replaces both slots. With ids {12, 0}, slot 0 gets 12 and slot 1 ends
            // up empty, even if it was filled before.
            PromoCalendar::ClearStep(month, row.week, row.half);
            for (int32_t k = 0; k < 2; ++k) {
                if (proposal_.ids[k] != 0) {
                    PromoCalendar::Assign(month, row.week, row.half, k, proposal_.ids[k]);
                }
            }
            Refresh();
        }
        OpenScreen(helpWindowHandle_);
    }
}

// Returns 0 while loading, 1 when ready, 2 while running and 3 at the end. States 1 to 8 belong to
// the setting mode, 9 and 10 to the half-week view, 11 to 14 to cancelling, and 15 to 17 to the
// plan view; 18 closes the setting mode.
int32_t MenuCtrl_PromoCalendar::Update() {
    const int32_t prompt = handles_[kPrompt];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            UpdateCalendar();
            break;
        case 2:
            if (IsScreenStatus(handles_[kSingleInfo], kAnswered)) {
                CloseScreen(handles_[kSingleInfo]);
                state_ = 3;
            }
            break;
        case 3:
            if (IsScreenStatus(handles_[kSingleInfo], kClosed)) {
                Hide(handles_[kSingleInfo]);
                Inputs(true);
                // The details were opened from the help window, so that is the screen to reopen;
                // the calendar itself was not answered.
                OpenScreen(helpWindowHandle_);
                state_ = 1;
            }
            break;
        case 4:
            OpenSideInfo(5);
            break;
        case 5:
            UpdatePicking(false);
            break;
        case 6:
            // All three picker screens must have closed before they are hidden and the calendar is
            // reopened.
            if (IsScreenStatus(handles_[kPickList], kClosed) &&
                IsScreenStatus(handles_[kCategoryTabs], kClosed) &&
                IsScreenStatus(handles_[kSideInfo], kClosed)) {
                OpenScreen(handles_[kCalendar]);
                for (Screen s : {kPickList, kCategoryTabs, kSideInfo}) {
                    Hide(handles_[s]);
                }
                Inputs(true);
                state_ = 1;
            }
            break;
        case 7:
            if (IsScreenStatus(prompt, kAnswered)) {
                // Decision 0 clears the chosen slot; any other answer only closes the prompt.
                if (GetScreenDecision(prompt) == 0) {
                    PromoCalendar::Clear(CurrentMonth(), decidedWeek_, decidedHalf_, decidedSlot_);
                    Refresh();
                }
                CloseScreen(prompt);
                state_ = 8;
            }
            break;
        case 8:
            if (IsScreenStatus(prompt, kClosed)) {
                Hide(prompt);
                // The calendar had been answered to bring up the prompt, so it is reopened to
                // accept the next decision.
                OpenScreen(handles_[kCalendar]);
                Inputs(true);
                state_ = 1;
            }
            break;
        case 9:
            Guide(kViewGuide, 1);
            // With two boards the answer is read from the left one alone and closes both.
            if (IsScreenStatus(handles_[infoCount_ == 1 ? kSingleInfo : kLeftInfo], kAnswered)) {
                SetGuide(0, nullptr, 0);
                for (Screen s : {kSingleInfo, kLeftInfo, kRightInfo}) {
                    CloseScreen(handles_[s]);
                }
                state_ = 10;
            }
            break;
        case 10:
            if (IsScreenStatus(handles_[kSingleInfo], kClosed) &&
                IsScreenStatus(handles_[kLeftInfo], kClosed) &&
                IsScreenStatus(handles_[kRightInfo], kClosed)) {
                HideAll();
            }
            break;
        case 11:
            Guide(kCancelGuide, 1);
            if (IsScreenStatus(grid_, kAnswered)) {
                const int32_t d = GetScreenDecision(grid_);
                if (d == PromoInfoSelectScreen::kCancel) {
                    CloseScreens();
                    // Tells the owner that the player left without cancelling a promotion; the
                    // path after a confirmed cancel does not call this hook.
                    if (hooks_.setBackedOut != nullptr) {
                        hooks_.setBackedOut(hooks_.owner);
                    }
                    state_ = 14;
                } else {
                    // Keeps the index within the promotions shown, so with two it is 0 or 1.
                    decidedSlot_ = sim_clamped_index(d, cancelCount_);
                    Show(prompt);
                    OpenScreen(prompt);
                    state_ = 12;
                }
            }
            break;
        case 12:
            if (IsScreenStatus(prompt, kAnswered)) {
                if (GetScreenDecision(prompt) == 0) {
                    const int32_t month = CurrentMonth();
                    // With one promotion its slot is not known, since the ids were packed, so the
                    // whole half week is cleared. With two, the index is the slot and the other
                    // promotion stays.
                    if (cancelCount_ == 1) {
                        PromoCalendar::ClearStep(month, cancelWeek_, cancelHalf_);
                    } else {
                        PromoCalendar::Clear(month, cancelWeek_, cancelHalf_, decidedSlot_);
                    }
                    Refresh();
                    CloseScreens();
                    state_ = 14;
                } else {
                    CloseScreen(prompt);
                    state_ = 13;
                }
            }
            break;
        case 13:
            if (IsScreenStatus(prompt, kClosed)) {
                // After a refusal the grid is reopened, so another promotion can be chosen or the
                // menu left.
                OpenScreen(grid_);
                Hide(prompt);
                state_ = 11;
            }
            break;
        case 14:
        case 17:
        case 18:
            // The three closing states share this wait and end the menu through HideAll.
            if (AreScreensStatus(kClosed)) {
                HideAll();
            }
            break;
        case 15:
            OpenSideInfo(16);
            break;
        case 16:
            UpdatePicking(true);
            break;
        case 19:
            return 3;
        default:
            break;
    }
    return 2;
}
