/*
 * Runs the choice of a new manager or scout as a state machine that Update steps through. Setup
 * reads the mode, creates the screens and builds the offers; Start picks the opening state, and
 * from then on Update moves between list, card, confirmation and leaving. Decisions taken in the
 * list or the prompt are parked in next_ while the screen involved finishes, and the matching
 * closing state then moves to it. The indices for preview, card and selection all refer to
 * offers_, in the order BuildCandidates filled it. The derived kind supplies the candidates, the
 * panels, the card and the final write through virtual calls.
 */
#include "standard/menu/club/StaffChangeCtrl.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/TaskBase.h"
#include "standard/menu/club/StaffDetailScreen.h"
#include "standard/menu/club/StaffListScreen.h"
#include "standard/menu/club/TopBarIdle.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kListPack = 200;
constexpr int32_t kPromptMessage = 3;
constexpr uint32_t kShowFlags = 0x1Fu;  // hidden, not drawn, input off, cursor off, no enter
constexpr uint32_t kNoDraw = MenuScreen::kFlagNoDraw;
constexpr uint32_t kNoEnter = MenuScreen::kFlagNoEnterCancel;

}  // namespace

StaffChangeCtrl::StaffChangeCtrl(TaskBase* owner, CHeap* heap, const Kind& kind)
    : MenuCtrl(owner, heap), kind_(&kind) {}

StaffChangeCtrl::~StaffChangeCtrl() {
    ReleaseScreens();
}

void StaffChangeCtrl::Init() {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    // Terminate repeats this heap choice, so the set is released with the same heap it was
    // acquired with.
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    if (ResourceSetRecord* set = task->AcquireResourceSet(kind_->resourceSet, heap, 0)) {
        for (int32_t pack : {kListPack, kind_->detailPack, YesNoPrompt::kPack}) {
            task->AddResourceSetMember(set, pack, FileBase::kFlagNoQueue, true);
        }
        for (int32_t file : {kInfoFile, kYearEndFile}) {
            task->AddResourceSetMember(set, file, FileBase::kFlagNoQueue, false);
        }
    }
}

void StaffChangeCtrl::Terminate() {
    if (TaskBase* task = Owner()) {
        task->ReleaseResourceSet(kind_->resourceSet, Heap() != nullptr ? Heap() : task->workHeap);
    }
}

void StaffChangeCtrl::Setup(const void* block, uint32_t size) {
    // Words the block does not cover stay 0, so a null block or one of only four bytes gives mode
    // 0. A mode word other than 1 also counts as 0.
    int32_t words[2] = {0, 0};
    if (block != nullptr) {
        std::memcpy(words, block, size < sizeof words ? size : sizeof words);
    }
    mode_ = words[1] == 1 ? 1 : 0;
    talkDone_ = 0;
    CreateScreens();
}

void StaffChangeCtrl::CreateScreens() {
    // Room for the four screens added below and the message and help windows.
    AllocScreenHandles(6);
    if (TaskBase* task = Owner()) {
        list_ = task->AddNode<StaffListScreen>(Heap());
        if (auto* l = static_cast<StaffListScreen*>(GetScreen(list_))) {
            l->SetMode(1, 0);
        }
        AddScreenHandle(list_);
        current_ = AddCurrentPanel();
        AddScreenHandle(current_);
        candidate_ = AddCandidatePanel();
        AddScreenHandle(candidate_);
        prompt_ = task->AddNode<YesNoPrompt>(Heap());
        AddScreenHandle(prompt_);
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    info_.Acquire(*this, kInfoFile);
    yearEnd_.Acquire(*this, kYearEndFile);
    // The offers need mode_, which Setup stores before it calls this method. The list receives
    // them only after they are complete.
    count_ = BuildCandidates();
    if (auto* l = static_cast<StaffListScreen*>(GetScreen(list_))) {
        l->SetEntries(offers_, count_);
    }
    AllocChildren(1);
    CreateCard();
    state_ = kLoading;
}

void StaffChangeCtrl::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    // The handles go back to -1 so that no number of a released screen is kept.
    list_ = current_ = candidate_ = prompt_ = -1;
    info_.Release(*this);
    yearEnd_.Release(*this);
}

void StaffChangeCtrl::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // The prompt sits one layer above the rest, so this must follow SetScreensLayer, which gives
    // every screen the same layer.
    SetScreenLayer(prompt_, layer + 1);
}

void StaffChangeCtrl::AddOffer(const StaffEntry& entry) {
    // Both limits apply: the kind's capacity and the size of offers_. Offers beyond the smaller
    // one are dropped without a message.
    if (count_ >= kind_->capacity || count_ >= kMaxOffers) {
        return;
    }
    StaffOffer& o = offers_[count_++];
    o.kind = kind_->offerKind;
    o.staff = entry;
    // The whole contract is priced up front: a salary of 500 over 3 years costs 1500.
    o.cost = entry.salary * entry.contract_years;
}

int32_t StaffChangeCtrl::BuildCandidates() {
    count_ = 0;
    const StaffEntry& employed = Employed();
    if (mode_ == 1 && OffersRenewal(employed)) {
        // The new terms go into a copy, so the employed person's own record stays as it is until
        // Write. Being added before the candidates, the renewal takes index 0.
        StaffEntry renewal = employed;
        int32_t years = 0;
        int32_t salary = 0;
        RenewalOffer(&years, &salary);
        renewal.contract_years = static_cast<uint8_t>(years);
        renewal.salary = salary;
        AddOffer(renewal);
    }
    AddCandidates();
    return count_;
}

void StaffChangeCtrl::Start() {
    info_.Read();
    yearEnd_.Read();
    // The two detail panels get no input; they only display.
    for (int32_t h : {list_, prompt_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kind_->cardHint, kMemberListHint);
    if (auto* p = dynamic_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        p->SetMessageId(kPromptMessage);
    }
    StartScreens();
    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
    if (auto* panel = dynamic_cast<StaffDetailScreen*>(GetScreen(current_))) {
        panel->SetStaff(Employed());
    }
    // Clearing both indices makes the next ShowPreview and ShowCard do their work even for an
    // index shown before. Without it ShowPreview(0) could return early and leave the candidate
    // panel unfilled.
    previewed_ = carded_ = -1;
    ShowPreview(0);
    if (mode_ == 0) {
        ShowMessage(info_, kind_->firstMessage);
        OpenMessageWindow(0);
        state_ = kOpenList;
    } else if (talkDone_ != 0) {
        ShowMessage(yearEnd_, kind_->afterTalkMessage);
        OpenMessageWindow(0);
        state_ = kBrowsing;
    } else {
        if (MessageWindow* w = GetMessageWindow()) {
            w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
        }
        // All screens stay hidden during the talk; kTalkWaiting uncovers the message window alone,
        // and kTalkEnding the others.
        SetScreensFlags(MenuScreen::kFlagHidden);
        const int32_t descriptor[4] = {0, MenuPerson::CurrentSecretary(), 0, 0};
        secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 0});
        state_ = kTalkWaiting;
    }
}

void StaffChangeCtrl::ShowMessage(ScheduleMessages& file, int32_t id) {
    message_ = {&file.Table(), id};
    SetMessage(&message_, 0, 0);
}

void StaffChangeCtrl::ShowPreview(int32_t i) {
    // Called on each browsing update, so an unchanged index returns before the panel is set and
    // its photo requested again. An index outside the offers is remembered but leaves the panel as
    // it was.
    if (i == previewed_) {
        return;
    }
    previewed_ = i;
    if (i >= 0 && i < count_) {
        if (auto* panel = dynamic_cast<StaffDetailScreen*>(GetScreen(candidate_))) {
            panel->SetStaff(offers_[i].staff);
        }
    }
}

void StaffChangeCtrl::ShowCard(int32_t i) {
    if (i == carded_) {
        return;
    }
    carded_ = i;
    if (i >= 0 && i < count_) {
        const StaffEntry& e = offers_[i].staff;
        // Only the person employed now is shown with the player's club; a candidate gets club 0.
        SetCard(GetChild(0), &e, IsCurrent(e.staff_id) ? sim_state().own.squad.club_id : 0);
    }
}

bool StaffChangeCtrl::CanAfford(int32_t i) const {
    if (i < 0 || i >= count_) {
        return false;
    }
    const StaffEntry& e = offers_[i].staff;
    // The product is formed in 64 bits, since 1,000,000,000 over 3 years would not fit in 32.
    // Funds exactly equal to the cost are enough.
    return static_cast<int64_t>(sim_state().own.funds) >=
           static_cast<int64_t>(e.salary) * e.contract_years;
}

void StaffChangeCtrl::Hire(int32_t i) {
    const StaffEntry& e = offers_[i].staff;
    // The charge uses the offered years, while the written contract may be longer: in mode 1 a
    // salary of 100 for 2 years takes 200 and writes 3 years.
    AddFunds(kind_->expense, -(e.salary * e.contract_years));
    ShowFundsOnTopBar(1, 1);
    const int32_t years = static_cast<uint8_t>(e.contract_years + (mode_ == 1 ? 1 : 0));
    Write(e, years, IsCurrent(e.staff_id));
}

void StaffChangeCtrl::OpenMenu(const char* screenId, uint32_t bytes, const char* className,
                               const void* block, uint32_t size) {
    MenuPushRequest r{screenId, bytes, className, block, size, 39, 1};
    MenuPushController(*this, "staff change", r);
}

void StaffChangeCtrl::OpenClubMemberList() {
    const int32_t club = sim_state().own.squad.club_id;
    OpenMenu("CLUBMEMLIST", 5376u * 1024u, "MenuCtrl_ClubMemList", &club, sizeof club);
}

void StaffChangeCtrl::FollowCursor(bool emptyTest) {
    // Before the list reports a cursor it rests on the first entry.
    const int32_t reported = GetScreenCursor(list_);
    const int32_t cursor = reported >= 0 ? reported : 0;
    ShowPreview(cursor);
    // The candidate panel is not drawn when the cursor is on the person employed, whom the other
    // panel already shows, as on the renewal entry. The bound test comes first because it guards
    // the array access.
    const bool draw =
        cursor < count_ && !IsCurrent(offers_[cursor].staff.staff_id) && (!emptyTest || count_ > 0);
    if (draw) {
        ClearScreenFlags(candidate_, kNoDraw);
    } else {
        SetScreenFlags(candidate_, kNoDraw);
    }
}

void StaffChangeCtrl::Browse() {
    // A decision in the list wins over the help window and START, which are looked at only when
    // this stays -1.
    const int32_t decided = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
    FollowCursor(true);
    if (decided < 0) {
        const int32_t help =
            IsScreenStatus(helpWindowHandle_, 4) ? GetScreenDecision(helpWindowHandle_) : -1;
        if (help == kind_->cardHint) {
            // The list keeps its cursor but cannot be confirmed or cancelled while the card is up;
            // kOpenList lifts this through kShowFlags.
            SetScreenFlags(list_, kNoEnter);
            state_ = kCardOpening;
        } else if (help == kMemberListHint) {
            OpenClubMemberList();
            CloseScreens();
            state_ = kLeaving;
        } else if (mode_ == 0 && GetPadState() != nullptr && GetPadState()->IsPressed(kPadStart) &&
                   OnStart()) {
            CloseScreens();
            state_ = kLeaving;
        }
        // Closing the help window is also what kCardOpening waits for before it runs the card.
        if (help >= 0) {
            CloseScreen(helpWindowHandle_);
        }
        return;
    }
    // Cancelling is told apart by value: 10000 lies far above any offer index, which stays below
    // 12. In mode 1 it brings the refusal message and the list again.
    if (decided == kCancel) {
        if (mode_ == 1) {
            yearEnd_.Timed(*this, kind_->refusedMessage);
            next_ = kOpenList;
        } else {
            next_ = kLeaving;
        }
    } else if (CanAfford(decided)) {
        selected_ = decided;
        next_ = kConfirm;
    } else {
        info_.Timed(*this, kNoFunds);
        next_ = kOpenList;
    }
    state_ = kListClosing;
}

int32_t StaffChangeCtrl::Update() {
    switch (state_) {
        case kLoading:
            // The state does not advance here: 1 reports that screens and resources are ready, and
            // Start then sets the next state.
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 0;
        case kLeaving:
            return AreScreensStatus(6) ? 3 : 2;
        case kTalkWaiting:
            if (secretary_.IsReady()) {
                ClearScreenFlags(messageWindowHandle_, kShowFlags);
                ShowMessage(yearEnd_, kind_->talkMessage);
                OpenMessageWindow(2);
                secretary_.PlayMotion();
                state_ = kTalk;
            }
            return 2;
        case kTalk:
            if (IsMessageWindowOpen()) {
                secretary_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                secretary_.FadeOut();
                CloseMessageWindow();
                state_ = kTalkEnding;
            }
            return 2;
        case kTalkEnding:
            if (secretary_.IsFadeDone()) {
                secretary_.Release();
                // This uncovers every screen, the prompt included, so the prompt has to be hidden
                // again right after.
                ClearScreensFlags(MenuScreen::kFlagHidden);
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                OpenMessageWindow(0);
                ShowMessage(yearEnd_, kind_->afterTalkMessage);
                talkDone_ = 1;
                state_ = kOpenList;
            }
            return 2;
        case kOpenList:
            // Common way back to the list after the talk, a refusal, missing funds, a declined
            // prompt or the card. Clearing kShowFlags undoes whatever those paths had switched
            // off.
            for (int32_t h : {list_, helpWindowHandle_}) {
                ClearScreenFlags(h, kShowFlags);
                OpenScreen(h);
            }
            // With no offers there is no card to open, so its hint is left out.
            SetHelp(count_ > 0 ? kind_->cardHint : -1, kMemberListHint);
            state_ = kBrowsing;
            return 2;
        case kBrowsing:
            Browse();
            return 2;
        case kListClosing:
            if (IsScreenStatus(list_, 4)) {
                // The list must not react while the prompt is up; kOpenList restores it.
                SetScreenFlags(list_, MenuScreen::kFlagInputOff | kNoEnter);
                if (next_ == kOpenList || next_ == kConfirm) {
                    state_ = next_;
                } else {
                    PopAndCloseScreens();
                    state_ = next_;
                }
            }
            return 2;
        case kConfirm:
            ClearScreenFlags(prompt_, kShowFlags);
            OpenScreen(prompt_);
            SetHelp(-1, -1);
            state_ = kConfirmAnswer;
            return 2;
        case kConfirmAnswer:
            if (IsScreenStatus(prompt_, 4)) {
                // Answer 0 is yes, and any other answer returns to the list. The state changes in
                // the same step, so one answer cannot hire twice.
                if (GetScreenDecision(prompt_) == 0) {
                    Hire(selected_);
                    next_ = kLeaving;
                } else {
                    next_ = kOpenList;
                }
                CloseScreen(prompt_);
                state_ = kPromptClosing;
            }
            return 2;
        case kPromptClosing:
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                if (next_ == kLeaving) {
                    // After a hire the state is kept until the top bar is idle, and this case runs
                    // again on the next update.
                    if (!TopBarIdle(*this)) {
                        return 2;
                    }
                    PopAndCloseScreens();
                }
                state_ = next_;
            }
            return 2;
        case kCardOpening:
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                ShowCard(GetScreenCursor(list_));
                RunChild(0, 0);
                state_ = kCardShown;
            }
            return 2;
        case kCardShown:
            FollowCursor(false);
            // The list cursor can move under the open card, so card and preview both follow it;
            // ShowCard acts only when the index changes.
            ShowCard(GetScreenCursor(list_));
            if (GetActiveChild() == nullptr) {
                state_ = kCardClosed;
            }
            return 2;
        case kCardClosed:
            OpenScreen(helpWindowHandle_);
            state_ = kOpenList;
            return 2;
        default:
            return 2;
    }
}
