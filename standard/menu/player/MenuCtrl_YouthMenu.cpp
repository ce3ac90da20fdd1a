/*
 * Runs the youth team menu as a state machine stepped by Update: a mode menu leads to the member
 * list, where a decision promotes, marks or analyses according to the mode. States 5, 13 and 17
 * enter the three modes, and the state after each handles the list; next_ holds the state to go to
 * once a shared step such as 25 or 26 is done. The menu works on its own copy of the team, and
 * promoted_ and the team entries are indexed by member, so list rows are translated with
 * GetMemberIndex first. Setting shown_ or said_ to -1 forces the next ShowInfo or Say to act.
 */
#include "standard/menu/player/MenuCtrl_YouthMenu.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_menu_personnel.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_youth.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

AnalysisViewHooks gAnalysis;
bool gAnalysisLogged = false;

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kModeMessage = 1100;
constexpr int32_t kPromotedMessage = 1113;
constexpr int32_t kFundsMessage = 10010;
constexpr int32_t kNoRoomMessage = 11100;
constexpr int32_t kQuotaMessage = 11101;
constexpr int32_t kPromptMessage = 10;
constexpr int32_t kCardGuide = 1;
constexpr int32_t kListCancel = 10000;
constexpr int32_t kCardStyle = 32;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kGrowthMonth = 11;

// Accepts the ordinary id range and both kinds of edit player; FillList and CanToggleMark use it
// to pass over slots without a real player.
bool Valid(int32_t id) {
    return sim_in_open_range(id, 0, 14320) || sim_is_edit_player_id(id) ||
           sim_is_edit_player_with_face_id(id);
}

int32_t OwnClub() {
    return sim_state().own.squad.club_id;
}

}  // namespace

// The hooks are shared by every youth menu. The view is made in CreateScreens, so hooks set later
// have no screen to work on until the next creation.
void SetAnalysisViewHooks(const AnalysisViewHooks& hooks) {
    gAnalysis = hooks;
}

void MenuCtrl_YouthMenu::Setup(const void*, uint32_t) {
    // The block is ignored and the team comes from the season state. This must precede
    // CreateScreens, whose FillList reads team_.
    std::memcpy(static_cast<void*>(&team_), &sim_state().own.youth_record, sizeof team_);
    CreateScreens();
}

void MenuCtrl_YouthMenu::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // These follow the general call so that the prompt and the analysis view end up at layer + 2
    // and the two windows at their fixed layers.
    SetScreenLayer(handles_[kPrompt], layer + 2);
    SetScreenLayer(handles_[kAnalysis], layer + 2);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_YouthMenu::CreateScreens() {
    AllocScreenHandles(7);
    handles_[kModes] = AddSystemScreen<YouthModeMenuScreen>(*this);
    handles_[kList] = AddSystemScreen<YouthListScreen>(*this);
    if (gAnalysis.add != nullptr) {
        handles_[kAnalysis] = gAnalysis.add(*this);
    } else if (!gAnalysisLogged) {
        std::fprintf(stderr, "youth menu: no analysis view hook; the analysis mode shows none\n");
        // The flag outlives the menu, so the missing hook is logged once per run and not at each
        // opening.
        gAnalysisLogged = true;
    }
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    handles_[kCard] = AddSystemScreen<PlayerStyleCard>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    // The analysis texts are loaded just when the view was made.
    if (handles_[kAnalysis] >= 0) {
        analysisData_ = AcquireMenuTextFile(*this, kAnalysisFile);
    }
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    // The list screen must exist by now, since FillList writes the members and their row values
    // into it.
    FillList();
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        p->SetMessageId(kPromptMessage);
    }
    AllocChildren(1);
    CreatePlayerCard(0, 0, 0);
    shown_ = -1;
    state_ = 0;
}

// Works out who is already promoted by looking up each member's id in the incoming list, then
// copies the result to the rows. The list has its own row order, so row r takes the value of
// member GetMemberIndex(r).
void MenuCtrl_YouthMenu::FillList() {
    AgreementEntry incoming[8];
    const int32_t n = sim_incoming_copy(incoming);
    for (int32_t m = 0; m < kSimYouthMembers; ++m) {
        promoted_[m] = 0;
        const int32_t id = team_.members[m].player_id;
        // An invalid id ends the loop at once and leaves the slot at 0, so an empty slot cannot
        // match an incoming entry.
        for (int32_t i = 0; Valid(id) && i < n; ++i) {
            promoted_[m] = incoming[i].player_id == id ? 1 : promoted_[m];
        }
    }
    if (auto* list = static_cast<YouthListScreen*>(GetScreen(handles_[kList]))) {
        list->SetMembers(team_);
        for (int32_t r = 0; r < list->RowCount(); ++r) {
            list->SetRowValue(r, promoted_[list->GetMemberIndex(r)]);
        }
    }
}

void MenuCtrl_YouthMenu::Open() {
    OpenScreens();
    // A menu that was left ends in state 28; opening it again resumes at the mode menu.
    if (state_ == 28) {
        state_ = 1;
    }
}

void MenuCtrl_YouthMenu::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, analysisData_);
    ReleaseMenuTextFile(*this, messages_);
    // With the handles back at -1, the checks for an analysis view fail until the screens are made
    // again.
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_YouthMenu::Start() {
    for (Screen s : {kModes, kList, kPrompt, kAnalysis}) {
        SetScreenInput(handles_[s], GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(-1, -1);
    StartScreens();
    // The mode menu has the input first; the list stays passive until state 25 clears these flags.
    SetScreenFlags(handles_[kList], MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
    for (Screen s : {kPrompt, kCard, kAnalysis}) {
        SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
    }
    SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagInputOff);
    if (gAnalysis.start != nullptr && handles_[kAnalysis] >= 0) {
        gAnalysis.start(*this, handles_[kAnalysis], analysisData_, OwnClub());
    }
    // The messages point at table_, so it has to be filled before the first Say.
    table_ = MenuTextFileTable(messages_);
    Say(kModeMessage);
    OpenMessageWindow(0);
    // This fills the card panel while it is hidden. It also says the member's message, which state
    // 2 replaces with the mode's message on the next step.
    ShowInfo(0);
    state_ = 2;
}

// Update calls this on every step in some states, so an id already on show is not sent again.
void MenuCtrl_YouthMenu::Say(int32_t id) {
    if (id == said_) {
        return;
    }
    said_ = id;
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_YouthMenu::Notice(int32_t id) {
    // Notices have their own message object, so the standing line in message_ and the id in said_
    // stay as they are.
    notice_ = MessageWindow::Message{&table_, id};
    ShowTimedMessage(&notice_, 0, 1);
}

int32_t MenuCtrl_YouthMenu::MemberMessage(int32_t m) const {
    if (m < 0 || m >= kSimYouthMembers) {
        return -1;
    }
    // Promotion outranks the rest, and the month test outranks the window: in month 11 a member of
    // type 2 gets 1110 even if window_months is not 0.
    if (promoted_[m] != 0) {
        return kPromotedMessage;
    }
    const YouthGrowthRecord& e = team_.entries[m];
    if (sim_state().date.month == kGrowthMonth && e.development_type == 2) {
        return 1110;
    }
    return e.window_months != 0 ? 1111 : 1112;
}

// Brings the panel, the full card child, the analysis view and the message line to the row's
// member. An unchanged row returns early, which makes it cheap to call on each step.
void MenuCtrl_YouthMenu::ShowInfo(int32_t row) {
    auto* list = static_cast<YouthListScreen*>(GetScreen(handles_[kList]));
    if (row == shown_ || list == nullptr || list->RowCount() == 0) {
        return;
    }
    shown_ = row;
    const int32_t m = list->GetMemberIndex(row);
    const SquadMember& member = team_.members[m];
    if (auto* card = static_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
        card->SetPlayer(member, OwnClub());
    }
    // The child gets the player here too, so it already holds him when OpenCard leads to it.
    if (auto* child = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        child->SetPlayer(member, nullptr, OwnClub(), kCardStyle);
    }
    if (gAnalysis.show != nullptr && handles_[kAnalysis] >= 0) {
        gAnalysis.show(*this, handles_[kAnalysis], team_.members, m);
    }
    Say(MemberMessage(m));
}

// The tests run in a fixed order and the first failure is the answer: a promoted member is refused
// silently, then funds of 479 give kFunds while 480 pass, then the incoming limit is asked. When
// that limit is exceeded, a nonzero a or b means a quota, and two zeros mean no room.
int32_t MenuCtrl_YouthMenu::CanPromote(int32_t row) const {
    auto* list = static_cast<YouthListScreen*>(GetScreen(handles_[kList]));
    if (row < 0 || row >= kSimYouthMembers || list == nullptr || row >= list->RowCount()) {
        return kSilent;
    }
    const int32_t m = list->GetMemberIndex(row);
    if (promoted_[m] != 0) {
        return kSilent;
    }
    if (sim_state().own.funds < kCost) {
        return kFunds;
    }
    const PlayerMaster* master = sim_player_master_of(&team_.members[m]);
    int32_t a = 0;
    int32_t b = 0;
    if (master != nullptr && sim_incoming_over_limit(&a, &b, master) != 0) {
        return a != 0 || b != 0 ? kQuota : kNoRoom;
    }
    return kAllowed;
}

void MenuCtrl_YouthMenu::Promote(int32_t row) {
    auto* list = static_cast<YouthListScreen*>(GetScreen(handles_[kList]));
    if (row < 0 || row >= kSimYouthMembers || list == nullptr) {
        return;
    }
    const int32_t m = list->GetMemberIndex(row);
    // A zero result stops here, before the row is changed or the cost is taken.
    if (sim_youth_promote(m) == 0) {
        return;
    }
    promoted_[m] = 1;
    list->SetRowValue(row, 1);
    // A promoted player gives up his mark, which frees one of the three places counted in
    // CanToggleMark.
    SetMark(m, row, 0);
    AddFunds(kFundsCategory, -kCost);
    ShowFundsOnTopBar(1, 1);
}

// Writes the mark both to the menu's copy and to the season state; the copy is what the list and
// the count of marks read, so the two must change together.
void MenuCtrl_YouthMenu::SetMark(int32_t m, int32_t row, int32_t value) {
    team_.entries[m].extra_training = static_cast<uint8_t>(value);
    if (auto* list = static_cast<YouthListScreen*>(GetScreen(handles_[kList]))) {
        list->UpdateMark(team_.entries[m], row);
    }
    SetScreenLayer(handles_[kList], layer_);
    sim_set_youth_mark(m, value);
}

bool MenuCtrl_YouthMenu::CanToggleMark(int32_t row) const {
    auto* list = static_cast<YouthListScreen*>(GetScreen(handles_[kList]));
    if (list == nullptr || row < 0 || row >= list->RowCount()) {
        return false;
    }
    const int32_t m = list->GetMemberIndex(row);
    if (promoted_[m] != 0) {
        return false;
    }
    // Removing a mark is allowed whatever the count; the limit below concerns new marks.
    if (team_.entries[m].extra_training != 0) {
        return true;
    }
    int32_t marked = 0;
    for (int32_t i = 0; i < kSimYouthMembers; ++i) {
        marked += Valid(team_.members[i].player_id) && team_.entries[i].extra_training != 0;
    }
    // With two marked a third is accepted, with three a fourth is refused.
    return marked < kMaxMarked;
}

void MenuCtrl_YouthMenu::OpenCard() {
    SetScreenFlags(handles_[kList], MenuScreen::kFlagNoEnterCancel);
    // The card can be opened from state 6, 14 or 18, so the state is kept for the return in state
    // 23.
    cardReturn_ = state_;
    CloseScreen(helpWindowHandle_);
    state_ = 21;
}

void MenuCtrl_YouthMenu::OpenHelp() {
    if (HelpScreen* h = GetHelpWindow()) {
        // The old decision is cleared first; otherwise the list states would read the card guide
        // again and reopen the card at once.
        h->ResetDecision();
    }
    ClearScreenFlags(helpWindowHandle_, kAllFlags);
    OpenScreen(helpWindowHandle_);
}

int32_t MenuCtrl_YouthMenu::ListDecision() const {
    // A decision counts just while the list has status 4; -1 means nothing was decided, which
    // keeps it apart from row 0.
    return IsScreenStatus(handles_[kList], 4) ? GetScreenDecision(handles_[kList]) : -1;
}

// Returns 0 while loading, 1 when ready to start, 2 while running and 3 once the menu has been
// left and its screens have closed. State 0 does not advance by itself: Start moves it to 2.
int32_t MenuCtrl_YouthMenu::Update() {
    const int32_t modes = handles_[kModes];
    const int32_t list = handles_[kList];
    const int32_t prompt = handles_[kPrompt];
    const int32_t analysis = handles_[kAnalysis];
    const int32_t card = handles_[kCard];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            ClearScreenFlags(modes, kAllFlags);
            OpenScreen(modes);
            Say(kModeMessage + GetScreenCursor(modes));
            SetHelp(-1, -1);
            state_ = 2;
            break;
        case 2: {
            const int32_t c = GetScreenCursor(modes);
            Say(kModeMessage + (c < 0 ? 0 : c));
            if (!IsScreenStatus(modes, 4)) {
                break;
            }
            const int32_t d = GetScreenDecision(modes);
            // The three entries lead to promotion, marking and analysis; any other decision,
            // cancel included, leaves the menu.
            next_ = d == 0 ? 5 : (d == 1 ? 13 : (d == 2 ? 17 : 28));
            state_ = 3;
            break;
        }
        case 3:
            SetScreenFlags(modes, MenuScreen::kFlagInputOff);
            if (next_ == 28) {
                PopAndCloseScreens();
                state_ = 28;
            } else {
                CloseScreen(modes);
                // Forgetting the shown row and message makes state 25 refresh both, even if the
                // cursor is on the same member as before.
                shown_ = -1;
                said_ = -1;
                state_ = 25;
            }
            break;
        // Common entry to the list, used after the mode menu, after a refused promotion and after
        // the prompt. It opens the list and card, then goes on to the mode's entry state in next_.
        case 25:
            ClearScreenFlags(list, kAllFlags);
            OpenScreen(list);
            ClearScreenFlags(card, kAllFlags);
            OpenScreen(card);
            ClearScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
            ShowInfo(GetScreenCursor(list));
            state_ = next_;
            break;
        case 5:
        case 13:
        case 17:
            SetHelp(kCardGuide, -1);
            OpenHelp();
            if (state_ == 17) {
                analysisOpen_ = false;
            }
            // Each entry state is followed by its working state: 5 to 6, 13 to 14, 17 to 18.
            state_ = state_ + 1;
            break;
        case 6:
        case 14:
        case 18: {
            ShowInfo(GetScreenCursor(list));
            const int32_t d = ListDecision();
            if (d < 0) {
                if (GetScreenDecision(helpWindowHandle_) == kCardGuide) {
                    OpenCard();
                }
                break;
            }
            if (d == kListCancel) {
                // The first cancel closes an open analysis view and stays in the list; a further
                // one leaves the mode.
                if (state_ == 18 && analysisOpen_) {
                    CloseScreen(analysis);
                    analysisOpen_ = false;
                    OpenScreen(list);
                    break;
                }
                next_ = 1;
                if (state_ == 18) {
                    CloseScreen(analysis);
                }
                // Moves to the mode's closing state, 7, 15 or 19, with next_ at 1 so that the way
                // out ends at the mode menu.
                state_ = state_ + 1;
                break;
            }
            if (state_ == 6) {
                chosen_ = d;
                const int32_t why = CanPromote(d);
                if (why == kAllowed) {
                    next_ = 9;
                    state_ = 7;
                } else {
                    // A silent refusal gives no notice, but the list is still opened again through
                    // state 25.
                    if (why != kSilent) {
                        Notice(why == kFunds ? kFundsMessage
                                             : (why == kQuota ? kQuotaMessage : kNoRoomMessage));
                    }
                    next_ = 5;
                    state_ = 25;
                }
            } else if (state_ == 14) {
                if (CanToggleMark(d)) {
                    auto* l = static_cast<YouthListScreen*>(GetScreen(list));
                    const int32_t m = l->GetMemberIndex(d);
                    SetMark(m, d, team_.entries[m].extra_training != 0 ? 0 : 1);
                }
                // The list is reopened whether or not the mark changed, so that another row can be
                // decided.
                OpenScreen(list);
            } else {
                OpenScreen(list);
                if (analysisOpen_) {
                    CloseScreen(analysis);
                } else {
                    ClearScreenFlags(analysis, kAllFlags);
                    OpenScreen(analysis);
                }
                analysisOpen_ = !analysisOpen_;
            }
            break;
        }
        case 7:
            SetScreenFlags(list, MenuScreen::kFlagInputOff);
            // State 7 is reached in two ways: after cancel next_ is 1 and the mode closes, after
            // an allowed choice it is 9 and the prompt follows.
            if (next_ == 1) {
                state_ = 26;
            } else {
                ClearScreenFlags(prompt, kAllFlags);
                state_ = 9;
            }
            break;
        case 9:
            OpenScreen(prompt);
            SetHelp(-1, -1);
            state_ = 10;
            break;
        case 10: {
            const int32_t a = IsScreenStatus(prompt, 4) ? GetScreenDecision(prompt) : -1;
            if (a != 0 && a != 1) {
                break;
            }
            // Answer 0 is yes and 1 is no; both close the prompt and return to the list.
            if (a == 0) {
                Promote(chosen_);
                // The row has not moved, so without this reset ShowInfo would return early and the
                // promoted message 1113 would not appear.
                shown_ = -1;
                said_ = -1;
            }
            CloseScreen(prompt);
            next_ = 5;
            state_ = 11;
            break;
        }
        case 11:
            // The prompt is hidden and the list reopened once the closing has finished, at status
            // 6.
            if (IsScreenStatus(prompt, 6)) {
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                state_ = 25;
            }
            break;
        case 15:
            SetScreenFlags(list, MenuScreen::kFlagInputOff);
            state_ = 26;
            break;
        case 19:
            // The view must have finished closing before the card and list are closed in state 26.
            if (IsScreenStatus(analysis, 6)) {
                SetScreenFlags(analysis, MenuScreen::kFlagHidden);
                analysisOpen_ = false;
                state_ = 26;
            }
            break;
        case 21:
            // The full card starts after the help window has closed.
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                RunCardChild(*this, layer_ + 8);
                state_ = 22;
            }
            break;
        case 22: {
            const CardChildStep step = StepCardChild(*this, list);
            if (step == CardChildStep::kFollowing) {
                // While the full card is up the list cursor can still move, and the panel follows
                // it.
                ShowInfo(GetScreenCursor(list));
            } else if (step == CardChildStep::kFinished) {
                state_ = 23;
            }
            break;
        }
        case 23:
            ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            OpenHelp();
            state_ = cardReturn_;
            break;
        case 26:
            // Takes more than one step: the card is told to close first, and at status 6 the list
            // and help window follow. cardClosing_ keeps the close from being repeated while
            // waiting, and is reset for the next time.
            if (IsScreenStatus(card, 6)) {
                SetScreenFlags(list, MenuScreen::kFlagInputOff);
                SetScreenFlags(card, MenuScreen::kFlagHidden);
                SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagInputOff);
                CloseScreen(list);
                CloseScreen(helpWindowHandle_);
                said_ = -1;
                cardClosing_ = false;
                state_ = next_;
            } else if (!cardClosing_) {
                CloseScreen(card);
                cardClosing_ = true;
            }
            break;
        case 28:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
