/*
 * Runs the club list as a small state machine. The clubs have to be stored before Open, which
 * copies them into the list screen. Update then polls the screen statuses and passes the outcome
 * to the parent schedule, with mode_ picking both the guide text and the setter that receives the
 * club. Finishing and leaving for a detail look both end in a return value of 3, but IsIdle
 * reports 1 only for kFinished.
 */
#include "standard/menu/club/MenuCtrl_ScheduleTeamList.h"

#include "standard/app/TaskBase.h"
#include "standard/menu/club/MenuCtrl_Schedule.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TeamSelectScreen.h"

namespace {

constexpr int32_t kCancel = 10000;
constexpr int32_t kDetailHint = 0;

}  // namespace

MenuCtrl_ScheduleTeamList::~MenuCtrl_ScheduleTeamList() {
    ReleaseScreens();
}

MenuCtrl_Schedule* MenuCtrl_ScheduleTeamList::Schedule() const {
    return dynamic_cast<MenuCtrl_Schedule*>(Parent());
}

void MenuCtrl_ScheduleTeamList::SetClubs(const int32_t* clubs, int32_t count, int32_t mode) {
    // Clamps the count: 12 becomes 8 and -3 becomes 0, in which case the clubs pointer is not read
    // at all.
    count_ = count < 0 ? 0 : (count > kMaxClubs ? kMaxClubs : count);
    for (int32_t i = 0; i < kMaxClubs; ++i) {
        // Slots past the count are zeroed, so five clubs followed by two leave no ids of the
        // longer list behind.
        clubs_[i] = i < count_ ? clubs[i] : 0;
    }
    mode_ = mode;
}

void MenuCtrl_ScheduleTeamList::SetFriendlyClubs(const int32_t* clubs, int32_t count) {
    SetClubs(clubs, count, 0);
}

void MenuCtrl_ScheduleTeamList::SetCampClubs(const int32_t* clubs, int32_t count) {
    SetClubs(clubs, count, 1);
}

void MenuCtrl_ScheduleTeamList::CreateScreens() {
    AllocScreenHandles(3);
    if (Owner() != nullptr) {
        list_ = Owner()->AddNode<TeamSelectScreen>(Heap());
        AddScreenHandle(list_);
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_.Acquire(*this);
    state_ = kLoading;
}

void MenuCtrl_ScheduleTeamList::ReleaseScreens() {
    ReleaseScreenHandles();
    // The handle is dropped along with the screens, so no later call works on a released node.
    list_ = -1;
    messages_.Release(*this);
}

void MenuCtrl_ScheduleTeamList::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
}

void MenuCtrl_ScheduleTeamList::Start() {
    messages_.Read();
    for (int32_t h : {list_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(-1, -1);
    StartScreens();
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    ResetGuide();
    state_ = kStarted;
}

void MenuCtrl_ScheduleTeamList::Open() {
    ClearScreenFlags(list_, MenuScreen::kFlagHidden);
    // Coming back from a look skips Refresh, so the rows stay as they were, and clubs set in the
    // meantime appear only after an opening from another state.
    if (state_ == kLooking) {
        state_ = kChoosing;
    } else {
        if (auto* l = dynamic_cast<TeamSelectScreen*>(GetScreen(list_))) {
            l->Refresh(clubs_, count_);
        }
        state_ = kOpening;
    }
    OpenScreen(list_);
}

int32_t MenuCtrl_ScheduleTeamList::Update() {
    switch (state_) {
        case kLoading:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kOpening:
            if (IsScreenStatus(list_, 3)) {
                state_ = kChoosing;
            }
            return 2;
        case kChoosing: {
            messages_.Guide(*this, mode_ == 1 ? kGuideCamp : kGuideFriendly);
            SetHelp(kDetailHint, -1);
            MenuCtrl_Schedule* schedule = Schedule();
            auto* l = dynamic_cast<TeamSelectScreen*>(GetScreen(list_));
            if (IsScreenStatus(list_, 4)) {
                SetGuide(0, nullptr, 0);
                SetHelp(-1, -1);
                const int32_t d = GetScreenDecision(list_);
                // A decision counts only if it is a real row: with five clubs, 4 gives the fifth
                // club's id, while 5, a negative value or kCancel gives 0.
                const int32_t club = (d == kCancel || d < 0 || l == nullptr || d >= l->ClubCount())
                                         ? 0
                                         : l->GetClubId(d);
                if (schedule != nullptr) {
                    if (mode_ == 1) {
                        schedule->SetCampOpponent(club);
                    } else {
                        schedule->SetFriendlyOpponent(club);
                    }
                    schedule->SetDetailClub(0);
                }
                CloseScreen(list_);
                state_ = kClosing;
            } else if (IsScreenStatus(helpWindowHandle_, 4) &&
                       GetScreenDecision(helpWindowHandle_) == kDetailHint) {
                SetGuide(0, nullptr, 0);
                SetHelp(-1, -1);
                // The hint is taken: back on the list it waits for the next press.
                if (HelpScreen* help = GetHelpWindow()) {
                    help->ResetDecision();
                }
                // A negative cursor falls back to row 0, which exists because the list was found
                // not to be empty.
                const int32_t row = GetScreenCursor(list_);
                if (schedule != nullptr && l != nullptr && l->ClubCount() > 0) {
                    schedule->SetDetailClub(l->GetClubId(row < 0 ? 0 : row));
                }
                CloseScreen(list_);
                state_ = kLooking;
            }
            return 2;
        }
        case kClosing:
            if (IsScreenStatus(list_, 6)) {
                SetScreenFlags(list_, MenuScreen::kFlagHidden);
                state_ = kFinished;
            }
            return 2;
        // The state stays kLooking after the list has closed, because Open reads it to tell a
        // return from a fresh opening.
        case kLooking:
            if (!IsScreenStatus(list_, 6)) {
                return 2;
            }
            SetScreenFlags(list_, MenuScreen::kFlagHidden);
            return 3;
        case kFinished:
            return 3;
        default:
            return 2;
    }
}
