/*
 * Runs the month-end report and, with other pages and figures, the annual one. Setup leads to
 * CreateScreens, which adds the pages, fills them from the finance data and marks the rows that
 * have nothing to show. After Start, Update lets the secretary speak an intro, then loops between
 * the menu, the summary with its detail pages, and the club results. A page choice is put in next_
 * and carried out by a later state, once the current screen is ready for it. Leaving, or going to
 * the ranking, closes the screens and ends with the result 3.
 */
#include "standard/menu/event/MenuCtrl_Monthend.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kTopBarBehind = 56;
constexpr int32_t kTopBarInFront = 200;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kKeepBackground = 39;

// The cast is not checked, so the handle must belong to a screen of type T. That is why the annual
// report has its own FillClubResult: its page at kClubResult is a different class.
template <class T>
T* ScreenAs(const MenuCtrl& c, int32_t handle) {
    return static_cast<T*>(c.GetScreen(handle));
}

}  // namespace

MenuCtrl_Monthend::MenuCtrl_Monthend(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // With -1 in place no index refers to a screen before AddPages has run.
    for (int32_t& h : handles_) {
        h = -1;
    }
}

MenuCtrl_Monthend::~MenuCtrl_Monthend() = default;

MenuCtrl_NenkanHoukoku::~MenuCtrl_NenkanHoukoku() = default;

void MenuCtrl_Monthend::Setup(const void*, uint32_t) {
    // The ranking row is off without a league standing or when the month value is 11. This has to
    // be known before CreateScreens, which passes it on to the menu.
    rankingUnavailable_ =
        !sim_finance_standing_present(sim_month_finance().league) || sim_state().date.month == 11;
    musicId = GetMenuBgm();
    CreateScreens();
}

void MenuCtrl_NenkanHoukoku::Setup(const void*, uint32_t) {
    CreateScreens();
}

// Both reports share the page order and differ in the menu class, the club result class and the
// variant of the top screen, 0 for the month and 1 for the year. The detail pages must stay
// consecutive from kDetail1, because Update finds the chosen one as kDetail1 + selected_.
template <class Menu, class ClubResult>
void MenuCtrl_Monthend::AddPages(int32_t variant) {
    handles_[kMenu] = AddSystemScreen<Menu>(*this);
    handles_[kTop] = AddSystemScreen<ReportTopScreen>(*this);
    handles_[kSummary] = AddSystemScreen<SyushiSummaryScreen>(*this);
    handles_[kDetail1 + 0] = AddSystemScreen<SyushiDetailScreen1>(*this);
    handles_[kDetail1 + 1] = AddSystemScreen<SyushiDetailScreen2>(*this);
    handles_[kDetail1 + 2] = AddSystemScreen<SyushiDetailScreen3>(*this);
    handles_[kDetail1 + 3] = AddSystemScreen<SyushiDetailScreen4>(*this);
    handles_[kDetail1 + 4] = AddSystemScreen<SyushiDetailScreen5>(*this);
    handles_[kDetail1 + 5] = AddSystemScreen<SyushiDetailScreen6>(*this);
    handles_[kClubResult] = AddSystemScreen<ClubResult>(*this);
    if (auto* top = ScreenAs<ReportTopScreen>(*this, handles_[kTop])) {
        top->SetVariant(&variant);
    }
}

void MenuCtrl_Monthend::CreatePages() {
    AddPages<MonthendMenuScreen, ClubResultScreen>(0);
}

void MenuCtrl_NenkanHoukoku::CreatePages() {
    AddPages<NenkanMenuScreen, ClubResultYearScreen>(1);
}

void MenuCtrl_Monthend::CreateScreens() {
    // Ten pages (menu, top, summary, six details and club result) and the two windows make 12.
    AllocScreenHandles(12);
    CreatePages();
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, MessageFile());
    // The pages must exist before they are filled. FillClubResult also works out
    // clubResultsEmpty_, so the row values below have to come after it.
    FillTop();
    FillClubResult();
    FillSyushiSummary();
    FillSyushiDetail();
    // The annual report never sets either flag, so every row stays available there.
    if (auto* menu = ScreenAs<CmnMenuScreenBase>(*this, handles_[kMenu])) {
        menu->SetRowValue(2, clubResultsEmpty_ ? 1 : 0);
        menu->SetRowValue(3, rankingUnavailable_ ? 1 : 0);
    }
    state_ = 0;
}

void MenuCtrl_Monthend::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // Gaps are left for the backdrop. With layer 10 the menu is on 10, summary and club result on
    // 12 and the details on 14, and SetBackdrop later uses 11 behind the first two and 13 behind a
    // detail page.
    SetScreenLayer(handles_[kSummary], layer + 2);
    for (int32_t k = kDetail1; k <= kDetail6; ++k) {
        SetScreenLayer(handles_[k], layer + 4);
    }
    SetScreenLayer(handles_[kClubResult], layer + 2);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_Monthend::Open() {
    OpenScreens();
    if (state_ == 8 || state_ == 21) {
        // Back from the ranking: its screens were closed with the report's, so the help line
        // is shown again in a window opened again.
        OpenMessageWindow(0);
        shown_ = -1;
        state_ = 5;
    }
}

void MenuCtrl_Monthend::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    // The table was taken from the message file, so it is dropped together with it.
    table_ = MessageTable();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_Monthend::Start() {
    SetScreenInput(handles_[kMenu], GetPadState());
    // Relies on the detail pages' indices lying between kSummary and kClubResult, so that one loop
    // reaches every page that takes input.
    for (int32_t k = kSummary; k <= kClubResult; ++k) {
        SetScreenInput(handles_[k], GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(-1, -1);
    StartScreens();
    // Everything starts hidden; the intro state reveals the message window, and state 5 the top
    // and menu screens.
    for (int32_t h : handles_) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    table_ = MenuTextFileTable(messages_);
    shown_ = -1;
    CloseMessageWindow();
    SetBackdrop(0, kTopBarBehind);
    // The person is set up here and not in CreateScreens, so state 1 has to wait for it to be
    // ready as well as faded in.
    const int32_t secretary[4] = {2, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    person_.Setup(secretary, TaskEventHuman::StartParams{0, 1, 0});
    state_ = 1;
}

// Moves the backdrop and the top bar together, so a page on a higher layer covers the menu while
// the bar stays in front. Either task may be absent and is then skipped.
void MenuCtrl_Monthend::SetBackdrop(int32_t layer, int32_t topBar) {
    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
        menu->SetBackdropLayer(layer);
    }
    if (TaskMenuResident* resident = GetMenuResidentTask()) {
        resident->SetTopBarPriority(topBar);
    }
}

void MenuCtrl_Monthend::ShowMessage(int32_t n) {
    // StepMenu may ask for the line already on show, and sending it again is avoided. Setting
    // shown_ to -1 forces the next line through.
    if (n == shown_) {
        return;
    }
    shown_ = n;
    ++sent_;
    // The id goes in as the base with page 0, so the window shows a single page: n + 0.
    message_ = MessageWindow::Message{&table_, n};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_Monthend::OpenRanking() {
    // The request carries the address and size of this local, so it has to stay alive until the
    // push controller call below is done.
    const int32_t mode = GetRankingMode();
    MenuPushRequest r{"MONTHEND_RANKING",
                      kRankingHeap,
                      "MenuCtrl_MonthendRanking",
                      &mode,
                      sizeof mode,
                      kKeepBackground,
                      0};
    rankingOpened_ = MenuPushController(*this, "month-end report", r);
}

void MenuCtrl_Monthend::StepMenu() {
    const int32_t menu = handles_[kMenu];
    const int32_t a = GetScreenCursor(menu);
    // The help line follows the cursor and is looked up when the row changes. On row 2 without
    // club results it is the disabled base + 2, otherwise the normal base + 2.
    if (a >= 0 && a != cursor_) {
        cursor_ = a;
        const bool off = (a == 2 && clubResultsEmpty_) || (a == 3 && rankingUnavailable_);
        ShowMessage((off ? GetDisabledRowHelpBase() : GetRowHelpBase()) + a);
    }
    if (!IsScreenStatus(menu, 4)) {
        return;
    }
    const int32_t d = GetScreenDecision(menu);
    if (d < 0) {
        return;
    }
    // Row 1 leads to the summary, row 2 to the club results, row 3 to the ranking, and any other
    // decision leaves the report. A disabled row goes to state 5, which simply opens the menu
    // again.
    if (d == 1) {
        next_ = 9;
    } else if (d == 2) {
        next_ = clubResultsEmpty_ ? 5 : 17;
    } else if (d == 3) {
        if (rankingUnavailable_) {
            next_ = 5;
        } else {
            next_ = 8;
            // The ranking is requested while the report is still open; state 7 closes the report's
            // screens afterwards.
            OpenRanking();
        }
    } else {
        next_ = 21;
    }
    state_ = 7;
}

int32_t MenuCtrl_Monthend::Update() {
    const int32_t menu = handles_[kMenu];
    const int32_t summary = handles_[kSummary];
    const int32_t result = handles_[kClubResult];
    // selected_ runs from 0 to 5, so this stays within the six detail pages.
    const int32_t page = handles_[kDetail1 + selected_];
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            // The intro waits for the person to be loaded and faded in, so the text does not
            // appear before the speaker.
            if (person_.IsReady() && person_.IsFadeDone()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Current());
                }
                ShowMessage(GetIntroMessage());
                OpenMessageWindow(2);
                ClearScreenFlags(messageWindowHandle_, kAllFlags);
                person_.PlayMotion();
                motion_ = true;
                state_ = 2;
            }
            break;
        case 2:
            // motion_ makes the stop happen once, on the first frame with the window open.
            if (motion_ && IsMessageWindowOpen()) {
                motion_ = false;
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                person_.FadeOut();
                CloseMessageWindow();
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagInputOff);
                state_ = 3;
            }
            break;
        case 3:
            // The person is released only after the fade-out. The same window is then opened again
            // in mode 0 to carry the help lines.
            if (person_.IsFadeDone()) {
                person_.Release();
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                ClearScreenFlags(messageWindowHandle_, kAllFlags);
                OpenMessageWindow(0);
                state_ = 5;
            }
            break;
        case 5:
            ClearScreensFlags(MenuScreen::kFlagHidden);
            // The line above reveals everything, so the summary, the details and the club result
            // are hidden again. The top screen and the menu remain.
            for (int32_t k = kSummary; k <= kClubResult; ++k) {
                SetScreenFlags(handles_[k], MenuScreen::kFlagHidden);
            }
            ClearScreenFlags(menu, kAllFlags);
            OpenScreen(menu);
            SetBackdrop(0, kTopBarBehind);
            // Makes StepMenu treat the current row as new, so the help line is checked again after
            // each return to the menu.
            cursor_ = -1;
            state_ = 6;
            break;
        case 6:
            StepMenu();
            break;
        case 7:
            if (IsScreenStatus(menu, 4)) {
                // The menu may stay visible under a page, so its input is turned off. State 5
                // clears these flags on the way back.
                SetScreenFlags(menu, MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel);
                if (next_ == 8) {
                    CloseScreens();
                    state_ = 8;
                } else if (next_ == 9 || next_ == 17) {
                    const int32_t h = next_ == 9 ? summary : result;
                    ClearScreenFlags(h, MenuScreen::kFlagHidden);
                    OpenScreen(h);
                    state_ = next_;
                } else if (next_ == 5) {
                    state_ = 5;
                } else {
                    PopAndCloseScreens();
                    state_ = 21;
                }
            }
            break;
        case 8:
        case 21:
            // Reports the end only when the screens have finished closing. Open moves both states
            // back to 5 if the report is shown again.
            return AreScreensStatus(6) ? 3 : 2;
        case 9:
            // Also entered from a closed detail page, so it restores the summary's backdrop layer
            // and clears the flag that had its input off.
            SetBackdrop(layer_ + 1, kTopBarInFront);
            ClearScreenFlags(summary, kAllFlags);
            OpenScreen(summary);
            state_ = 10;
            break;
        case 10: {
            if (!IsScreenStatus(summary, 4)) {
                break;
            }
            const int32_t d = GetScreenDecision(summary);
            if (d < 0) {
                break;
            }
            // Decision 0 opens the first detail page and 3 to 7 open pages 2 to 6: decision 5
            // gives selected_ 3, the fourth page. Decisions with no page lead back to state 9 and
            // the summary opens again.
            if (d == 0) {
                selected_ = 0;
                next_ = 13;
            } else if (d >= 3 && d <= 7) {
                selected_ = d - 2;
                next_ = 13;
            } else if (d == SyushiSummaryScreen::kLeave) {
                next_ = 5;
            } else {
                next_ = 9;
            }
            state_ = 11;
            break;
        }
        case 11:
            // Leaving takes several frames: status 4 starts the close, and status 6 hides the
            // summary and returns to the menu.
            if (next_ == 5) {
                if (IsScreenStatus(summary, 6)) {
                    SetScreenFlags(summary, MenuScreen::kFlagHidden);
                    state_ = 5;
                } else if (IsScreenStatus(summary, 4)) {
                    CloseScreen(summary);
                }
            } else if (IsScreenStatus(summary, 4)) {
                if (next_ == 13) {
                    // The summary is not closed when a detail page opens; it stays beneath with
                    // its input off.
                    SetScreenFlags(summary, MenuScreen::kFlagInputOff);
                    ClearScreenFlags(handles_[kDetail1 + selected_], MenuScreen::kFlagHidden);
                    OpenScreen(handles_[kDetail1 + selected_]);
                }
                state_ = next_;
            }
            break;
        case 13:
            // Layer + 3 lies between the summary on + 2 and the detail page on + 4.
            SetBackdrop(layer_ + 3, kTopBarInFront);
            ClearScreenFlags(page, kAllFlags);
            OpenScreen(page);
            state_ = 14;
            break;
        case 14:
            if (IsScreenStatus(page, 4) && GetScreenDecision(page) >= 0) {
                next_ = 9;
                state_ = 15;
            }
            break;
        case 15:
            // Closing is asked for at status 4 and the page hidden at status 6. State 9 then gives
            // the summary its input back.
            if (IsScreenStatus(page, 4)) {
                CloseScreen(page);
            } else if (IsScreenStatus(page, 6)) {
                SetScreenFlags(page, MenuScreen::kFlagHidden);
                state_ = 9;
            }
            break;
        case 17:
            SetBackdrop(layer_ + 1, kTopBarInFront);
            ClearScreenFlags(result, kAllFlags);
            OpenScreen(result);
            state_ = 18;
            break;
        case 18:
            if (IsScreenStatus(result, 4) && GetScreenDecision(result) >= 0) {
                next_ = 5;
                state_ = 19;
            }
            break;
        case 19:
            // Works like the closing of a detail page, but goes back to the menu, since the club
            // results open directly from it.
            if (IsScreenStatus(result, 4)) {
                CloseScreen(result);
            } else if (IsScreenStatus(result, 6)) {
                SetScreenFlags(result, MenuScreen::kFlagHidden);
                state_ = 5;
            }
            break;
        default:
            break;
    }
    return 2;
}

// --- the month's figures

void MenuCtrl_Monthend::FillTop() {
    const MonthFinanceBlock& b = sim_month_finance();
    ReportTopParams p{};
    p.clubName = ReportClubName();
    p.date = ReportDateNow();
    p.income = b.income;
    p.expenses = b.expenses;
    p.supporters = b.supporters;
    p.supporterChange = b.supporter_change;
    p.attendance = b.attendance;
    // A change as large as the attendance itself, as with a previous figure of 0, is shown as no
    // change: 12000 with a change of 12000 gives 0, while a change of 500 stays 500.
    p.attendanceChange = b.attendance_change == b.attendance ? 0 : b.attendance_change;
    // A standing that is not present leaves the zeros from the initialisation in place.
    if (sim_finance_standing_present(b.league)) {
        p.standing1 = b.league.competition;
        p.rank1 = b.league.rank;
    }
    if (sim_finance_standing_present(b.lower)) {
        p.standing2 = b.lower.competition;
        p.rank2 = b.lower.rank;
    }
    if (auto* top = ScreenAs<ReportTopScreen>(*this, handles_[kTop])) {
        top->SetParams(&p);
    }
}

void MenuCtrl_Monthend::PassSummary(const FinanceDetail& detail, int32_t balance) {
    SyushiSummaryParams p{};
    // Copies as many bytes as the parameter block holds, so the groups in both structures must
    // keep the same layout.
    std::memcpy(p.groups, detail.groups, sizeof p.groups);
    p.balance = balance;
    if (auto* summary = ScreenAs<SyushiSummaryScreen>(*this, handles_[kSummary])) {
        summary->SetParams(&p);
    }
}

void MenuCtrl_Monthend::PassDetail(const FinanceDetail& detail) {
    // The six pages receive the same full set of parameters, so the loop need not know what a page
    // shows.
    const SyushiDetailParams p = SyushiDetailFrom(detail);
    for (int32_t k = kDetail1; k <= kDetail6; ++k) {
        if (auto* page = ScreenAs<SyushiDetailScreen>(*this, handles_[k])) {
            page->SetParams(&p);
        }
    }
}

void MenuCtrl_Monthend::FillSyushiSummary() {
    const MonthFinanceBlock& b = sim_month_finance();
    // The two are added, so expenses lower the balance when held as a negative amount: 500 and
    // -300 give 200.
    PassSummary(b.detail, b.income + b.expenses);
}

void MenuCtrl_Monthend::FillSyushiDetail() {
    PassDetail(sim_month_finance().detail);
}

void MenuCtrl_Monthend::FillClubResult() {
    const MonthFinanceBlock& b = sim_month_finance();
    ClubResultParams p{};
    p.date = ReportDateNow();
    p.block = b;
    p.leagueKind = sim_own_club_division();
    if (auto* page = ScreenAs<ClubResultScreen>(*this, handles_[kClubResult])) {
        page->SetParams(&p);
    }
    bool any = false;
    for (const MonthMatchEntry& e : b.entries) {
        any = any || e.competition != 0;
    }
    const int32_t month = sim_state().date.month;
    // One match with a competition is enough to keep the row available. Without any, it is off if
    // there is no league standing or the month value is 6 or 11; with a standing in month 5 it
    // stays on.
    clubResultsEmpty_ =
        !any && (!sim_finance_standing_present(b.league) || month == 6 || month == 11);
}

// --- the season's figures

void MenuCtrl_NenkanHoukoku::FillTop() {
    const SeasonHistoryRecord* now = sim_history_record_ago(0);
    const SeasonTotals& t = sim_season_totals();
    ReportTopParams p{};
    p.clubName = ReportClubName();
    p.date = ReportDateNow();
    p.income = t.income;
    p.expenses = t.expenses;
    p.supporters = sim_state().own.supporter_figure;
    p.supporterChange = sim_season_supporter_change();
    p.attendance = sim_month_record_attendance();
    p.attendanceChange = p.attendance - sim_previous_month_attendance();
    p.standing1 = now->division;
    // The division is used as an index, so it must be from 1 to 23; any other value gives rank 0.
    // The regional kind below follows the same rule.
    p.rank1 = now->division > 0 && now->division < 24 ? now->results[now->division][0] : 0;
    p.standing2 = now->regional_kind;
    p.rank2 =
        now->regional_kind > 0 && now->regional_kind < 24 ? now->results[now->regional_kind][0] : 0;
    if (auto* top = ScreenAs<ReportTopScreen>(*this, handles_[kTop])) {
        top->SetParams(&p);
    }
}

void MenuCtrl_NenkanHoukoku::FillSyushiSummary() {
    const SeasonTotals& t = sim_season_totals();
    PassSummary(t.detail, t.income + t.expenses);
}

void MenuCtrl_NenkanHoukoku::FillSyushiDetail() {
    PassDetail(sim_season_totals().detail);
}

void MenuCtrl_NenkanHoukoku::FillClubResult() {
    // The list lives in a scratch buffer (a local one while none is free) until the page has
    // copied it.
    void* scratch = GetMemoryManager().TakeScratchBuffer();
    ClubResultYearEntry local[24];
    // Either way the list must have room for the 24 entries of the local array, since
    // BuildClubResultYear writes through the same pointer.
    auto* list = scratch != nullptr ? static_cast<ClubResultYearEntry*>(scratch) : local;
    ClubResultYearParams p{};
    BuildClubResultYear(p, list);
    if (auto* page = ScreenAs<ClubResultYearScreen>(*this, handles_[kClubResult])) {
        page->SetParams(&p);
    }
    // The controller's own copy is made before the scratch buffer goes back, after which the list
    // must not be read.
    std::memcpy(entries_, list, sizeof entries_);
    // Only a buffer that was really taken is returned; the local array ends with the function.
    if (scratch != nullptr) {
        GetMemoryManager().ReturnScratchBuffer();
    }
}
