/*
 * Drives two talks that share one base: the hall of fame registration and the manager's talk with
 * its player list. The base holds the windows, the text file and the person, and its StepOpening()
 * plays states 0 to 3 for both; each derived Update() takes over from there. A derived class must
 * reserve its screen handles before AcquireTalk() and hide its own screens after StartTalk(). The
 * hall of fame talk writes candidates to the history, either at once or after the user has chosen
 * places, while the manager's talk only reads the squad.
 */
#include "standard/menu/event/MenuCtrl_YearendTalks.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/event/DendouScreens.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_end_candidates.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kPromptLayer = 201;
constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
constexpr uint32_t kCursorInactive = MenuScreen::kFlagCursorInactive;
constexpr int32_t kStyleTalk = 2;
constexpr int32_t kStyleList = 0;

}  // namespace

// --- shared

MenuCtrl_YearendTalk::~MenuCtrl_YearendTalk() = default;

// The derived CreateScreens() must have reserved handles for the two windows made here as well as
// for its own screens: five for the hall of fame talk, three for the manager's talk.
void MenuCtrl_YearendTalk::AcquireTalk(const TaskEventHuman::StartParams& start) {
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    file_ = AcquireMenuTextFile(*this, kMessageFile);
    const int32_t staff[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    person_.Setup(staff, start);
}

void MenuCtrl_YearendTalk::ReleaseTalk() {
    person_.Release();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, file_);
    // The table comes from the file, so it is emptied along with it.
    table_ = MessageTable();
}

void MenuCtrl_YearendTalk::StartTalk() {
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(-1, -1);
    StartScreens();
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
    }
    table_ = MenuTextFileTable(file_);
    // Forgets the last id, so a restarted talk shows its first message even if the same one was
    // shown last.
    shown_ = -1;
}

// Asking for the id already shown does nothing, which lets Update() call this on every pass.
// Setting again forces a refresh when only the message arguments have changed.
void MenuCtrl_YearendTalk::Message(int32_t id, bool again) {
    if (id == shown_ && !again) {
        return;
    }
    shown_ = id;
    // The window shows the table's id base + page: base 0, page the id.
    message_ = MessageWindow::Message{&table_, 0};
    SetMessage(&message_, id, id);
}

// Polled while a message waits for its acknowledgement; the motion ends once the window counts as
// open.
void MenuCtrl_YearendTalk::StopWhileOpen() {
    if (IsMessageWindowOpen() && person_.IsMotionPlaying()) {
        person_.StopMotion();
    }
}

// Plays the opening common to both talks. The value for Update() to return goes into result, and
// true means that the opening is over. state_ is still 3 at that point, so the caller must set the
// next state itself, or the last step would run again.
bool MenuCtrl_YearendTalk::StepOpening(int32_t message, int32_t player, int32_t* result) {
    *result = 2;
    switch (state_) {
        case 0:
            *result = AreScreensStatus(1) && AreResourcesLoaded() && person_.IsReady() ? 1 : 2;
            break;
        case 1:
            if (person_.IsFadeDone()) {
                // The argument has to be in place before the message that can use it is set.
                MessageArgB(PersonName(player), 0);
                Message(message);
                OpenMessageWindow(kStyleTalk);
                person_.PlayMotion();
                state_ = 2;
            }
            break;
        case 2:
            StopWhileOpen();
            if (IsMessageAcknowledged()) {
                state_ = 3;
            }
            break;
        case 3:
            if (person_.IsFadeDone()) {
                person_.SetMotion(0);
                person_.PlayMotion();
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

// --- hall of fame

MenuCtrl_YearendDendou::~MenuCtrl_YearendDendou() = default;

// The block is ignored, as the candidates come from the own squad. players_ and conditions_ share
// one index. The count is tested before anything is stored, so members beyond kMaxCandidates are
// left out.
void MenuCtrl_YearendDendou::Setup(const void*, uint32_t) {
    count_ = 0;
    for (const SquadMember& m : sim_state().own.squad.members) {
        int condition = 0;
        if (count_ < kMaxCandidates && sim_hall_of_fame_candidate(m, &condition)) {
            players_[count_] = m.player_id;
            conditions_[count_] = condition;
            ++count_;
        }
    }
    CreateScreens();
}

void MenuCtrl_YearendDendou::CreateScreens() {
    AllocScreenHandles(5);
    list_ = AddSystemScreen<DendouListScreen>(*this);
    detail_ = AddSystemScreen<DendouCommentScreen>(*this);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    AcquireTalk(TaskEventHuman::StartParams{2, 1, 0});
    state_ = 0;
}

void MenuCtrl_YearendDendou::SetLayer(int32_t layer) {
    layer_ = layer;
    // The common layer goes first because the lines below replace it for some screens. The comment
    // screen lies one above the list, and the prompt above the message window.
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(detail_, layer + 1);
    SetScreenLayer(prompt_, kPromptLayer);
}

void MenuCtrl_YearendDendou::ReleaseScreens() {
    ReleaseTalk();
    list_ = detail_ = prompt_ = -1;
}

void MenuCtrl_YearendDendou::Start() {
    for (const int32_t h : {list_, detail_, prompt_}) {
        SetScreenInput(h, GetPadState());
    }
    StartTalk();
    // The screens are hidden only after StartTalk() has started them; each one is revealed by the
    // state that opens it.
    for (const int32_t h : {list_, detail_, prompt_}) {
        SetScreenFlags(h, kHidden);
    }
    state_ = 1;
}

// Returns to the step that shows the matching screen again. After the list was closed in state 21
// the talk resumes at 13, where listMode_ is already set, so the list opens without a new
// acknowledgement.
void MenuCtrl_YearendDendou::Open() {
    OpenScreens();
    switch (state_) {
        case 4:
            state_ = 1;
            break;
        case 8:
            state_ = 5;
            break;
        case 12:
            state_ = 9;
            break;
        case 16:
        case 21:
        case 22:
            state_ = 13;
            break;
        case 20:
            state_ = 17;
            break;
        default:
            break;
    }
}

void MenuCtrl_YearendDendou::Write(int32_t index, int32_t place) {
    sim_player_history_write(players_[index], conditions_[index], place);
}

// After the opening, candidates are either registered at once or handled in a loop: 5 opens the
// list, 6 and 7 take the choice, 9 to 11 confirm it. States 13 to 15 then show the finished list
// and close. A negative decision means that a screen has none yet.
int32_t MenuCtrl_YearendDendou::Update() {
    const bool ack = IsMessageAcknowledged();
    auto* list = dynamic_cast<DendouListScreen*>(GetScreen(list_));
    if (state_ <= 3) {
        int32_t result = 2;
        if (!StepOpening(300, Candidate(0), &result)) {
            return result;
        }
        listMode_ = false;
        // With 3 free places and 2 candidates both are registered without a question; with 1 free
        // place the user has to choose. Without candidates this branch writes nothing.
        if (sim_hall_of_fame_free_places() >= count_) {
            Message(320);
            for (int32_t i = 0; i < count_; ++i) {
                // The first free place is looked up anew for each candidate, since the write
                // before it has taken one.
                Write(i, sim_hall_of_fame_first_free());
            }
            current_ = count_;
            state_ = 13;
        } else {
            Message(310);
            state_ = 5;
        }
        return 2;
    }
    switch (state_) {
        case 5:
            StopWhileOpen();
            // Only the first list waits for an acknowledgement. Later candidates, and a choice
            // that was not confirmed, pass at once through listMode_.
            if (ack || listMode_) {
                if (list != nullptr) {
                    list->SetPlaceChoice(true);
                    list->Reload(page_);
                }
                ClearScreenFlags(list_, kHidden | kInputOff);
                OpenScreen(list_);
                if (!listMode_) {
                    OpenMessageWindow(kStyleList);
                }
                MessageArgB(PersonName(Candidate(current_)), 0);
                // Forced, because the id stays 350 from one candidate to the next while the name
                // changes.
                Message(350, true);
                listMode_ = true;
                state_ = 6;
            }
            break;
        case 6: {
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            if (d >= 0) {
                // When nobody is to be registered no place is needed, so row_ and page_ keep their
                // earlier values.
                skip_ = d == kRegisterNobody;
                if (!skip_) {
                    row_ = d;
                    page_ = list != nullptr ? list->Page() : 0;
                }
                next_ = 9;
                state_ = 7;
            }
            break;
        }
        case 7:
            if (IsScreenStatus(list_, 4)) {
                // The list stays visible while the prompt asks, but takes no input; state 5 gives
                // it back.
                SetScreenFlags(list_, kInputOff);
                prev_ = 7;
                state_ = next_;
            }
            break;
        case 9: {
            if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
                int32_t n = 0;
                // Text 340 goes with a chosen place, 341 with registering nobody.
                prompt->SetMessageText(
                    table_.IsNull() ? u""
                                    : MessageTable::GetText(&table_, 340 + (skip_ ? 1 : 0), &n));
            }
            ClearScreenFlags(prompt_, kHidden);
            OpenScreen(prompt_);
            state_ = 10;
            break;
        }
        case 10: {
            const int32_t d = IsScreenStatus(prompt_, 4) ? GetScreenDecision(prompt_) : -1;
            if (d < 0) {
                break;
            }
            if (d != YesNoPrompt::kYes) {
                // current_ has not moved, so the list comes back for the same candidate.
                next_ = 5;
            } else {
                if (skip_) {
                    // Registering nobody ends the choice for all remaining candidates, not just
                    // for the current one.
                    current_ = count_;
                } else {
                    // A page counts ten places: row 3 on page 2 gives place 23.
                    Write(current_, row_ + 10 * page_);
                    ++current_;
                }
                next_ = 13;
            }
            CloseScreen(prompt_);
            state_ = 11;
            break;
        }
        case 11:
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, kHidden);
                if (next_ != 5) {
                    // After a yes, the candidates left decide: of 3, current_ 1 leads back to the
                    // list and current_ 3 to the closing one.
                    next_ = current_ < count_ ? 5 : 13;
                }
                prev_ = 11;
                state_ = next_;
            }
            break;
        case 13:
            StopWhileOpen();
            if (ack || listMode_) {
                person_.FadeOut();
                // All three are hidden first, so that only the list reappears, now without the
                // choice of a place.
                for (const int32_t h : {list_, detail_, prompt_}) {
                    SetScreenFlags(h, kHidden);
                }
                if (list != nullptr) {
                    list->SetPlaceChoice(false);
                    list->ShowNewest();
                }
                ClearScreenFlags(list_, kHidden | kInputOff);
                OpenScreen(list_);
                if (!listMode_) {
                    OpenMessageWindow(kStyleList);
                }
                listMode_ = true;
                state_ = 14;
            }
            break;
        case 14:
            // Runs on every update, but Message() acts only on the first of them.
            Message(330);
            if (IsScreenStatus(list_, 4) && GetScreenDecision(list_) >= 0) {
                next_ = 21;
                state_ = 15;
            }
            break;
        case 15:
            if (IsScreenStatus(list_, 4)) {
                SetScreenFlags(list_, kInputOff | kCursorInactive);
                ClearScreenFlags(list_, kCursorInactive);
                PopAndCloseScreens();
                state_ = 21;
            }
            break;
        case 17:
            if (auto* detail = dynamic_cast<DendouCommentScreen*>(GetScreen(detail_))) {
                const HallOfFameEntry* e = list != nullptr ? list->GetSelectedEntry() : nullptr;
                if (e != nullptr) {
                    detail->ShowEntry(*e);
                }
            }
            ClearScreenFlags(detail_, kHidden);
            OpenScreen(detail_);
            state_ = 18;
            break;
        case 18:
            if (IsScreenStatus(detail_, 4) && GetScreenDecision(detail_) >= 0) {
                CloseScreen(detail_);
                state_ = 19;
            }
            break;
        case 19:
            if (IsScreenStatus(detail_, 6)) {
                SetScreenFlags(detail_, kHidden);
                state_ = prev_ == 7 ? 5 : prev_ == 11 ? 9 : 13;
            }
            break;
        case 21:
            // The menu reports its end only when all its screens have reached status 6.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}

// --- manager's talk

MenuCtrl_YearendMgrConv::~MenuCtrl_YearendMgrConv() = default;

void MenuCtrl_YearendMgrConv::CreateScreens() {
    AllocScreenHandles(3);
    list_ = AddSystemScreen<PlayerListScreen>(*this);
    AcquireTalk(TaskEventHuman::StartParams{0, 1, 0});
    count_ = 0;
    const int32_t club = sim_state().own.club_record.club_id;
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (count_ < kMaxCandidates && sim_year_end_talk_candidate(m)) {
            // Clearing the entry removes values left from an earlier run before member and club
            // are filled in.
            candidates_[count_] = PlayerListEntry{};
            candidates_[count_].member = m;
            candidates_[count_].club_id = club;
            ++count_;
        }
    }
    // The list shows the players by position and not in squad order, and uses the count that the
    // sort returns.
    sortedCount_ = SortPlayersByPosition(sorted_, candidates_, count_);
    if (auto* list = static_cast<PlayerListScreen*>(GetScreen(list_))) {
        list->SetPlayers(sorted_, sortedCount_);
    }
    state_ = 0;
}

void MenuCtrl_YearendMgrConv::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_YearendMgrConv::ReleaseScreens() {
    ReleaseTalk();
    list_ = -1;
}

void MenuCtrl_YearendMgrConv::Start() {
    SetScreenInput(list_, GetPadState());
    StartTalk();
    SetScreenFlags(list_, kHidden);
    state_ = 1;
}

// Coming back after the list was closed leads to state 5, which opens it again after an
// acknowledgement.
void MenuCtrl_YearendMgrConv::Open() {
    OpenScreens();
    if (state_ == 4) {
        state_ = 1;
    } else if (state_ >= 8 && state_ <= 10) {
        state_ = 5;
    }
}

int32_t MenuCtrl_YearendMgrConv::Update() {
    const bool ack = IsMessageAcknowledged();
    if (state_ <= 3) {
        int32_t result = 2;
        // StepOpening() leaves state_ at 3, so the move to the list part is made here. The result
        // is still 2 on that call, and state 5 starts with the next one.
        if (StepOpening(400, Sorted(0), &result)) {
            state_ = 5;
        }
        return result;
    }
    switch (state_) {
        case 5:
            StopWhileOpen();
            if (ack) {
                person_.FadeOut();
                ClearScreenFlags(list_, kHidden);
                OpenScreen(list_);
                OpenMessageWindow(kStyleList);
                state_ = 6;
            }
            break;
        case 6:
            Message(410);
            // The chosen row isn't kept: a decision of 0 or more simply ends the talk.
            if (IsScreenStatus(list_, 4) && GetScreenDecision(list_) >= 0) {
                next_ = 9;
                state_ = 7;
            }
            break;
        case 7:
            if (IsScreenStatus(list_, 4)) {
                SetScreenFlags(list_, kInputOff | kCursorInactive);
                ClearScreenFlags(list_, kCursorInactive);
                // The pop is requested first; state 9 then answers 2 until the screens have
                // closed, and 3 after that.
                PopAndCloseScreens();
                state_ = next_;
            }
            break;
        case 8:
        case 9:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
