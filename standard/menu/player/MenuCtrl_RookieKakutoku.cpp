/*
 * Lets the user look through this season's rookie candidates and sign one, after two introductory
 * speeches. Start reads the texts and builds the records; Update then runs a state machine from
 * the speeches (1 to 7) to the menu (9 to 11), the list (13 to 15), the question (17 to 19) and
 * the detail card (21 and 22). Branches store their target in next_ and pass through a waiting
 * state, so a screen settles before the next one takes over. The outcome is written to the season
 * data only after the question is answered with 0.
 */
#include "standard/menu/player/MenuCtrl_RookieKakutoku.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/MenuCtrl_RookieDetail.h"
#include "standard/menu/player/PackMessageTable.h"
#include "standard/menu/player/RookieScreens.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMusic = 6;
constexpr int32_t kVoice = 5;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kPromptLayer = 202;
constexpr int32_t kSpeechStyle = 2;
constexpr int32_t kListStyle = 0;
constexpr int32_t kCancel = 10000;
// Covers the five low bits, so one clear lifts both kWaiting (13) and kAside (12). The two differ
// by 1, the hidden bit: a screen put aside stays visible.
constexpr uint32_t kAllFlags = 31;
constexpr uint32_t kWaiting =
    MenuScreen::kFlagHidden | MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;  // 13
constexpr uint32_t kAside = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;    // 12
constexpr int32_t kHintDetail = 1;
constexpr uint32_t kTexts = 7;

}  // namespace

void MenuCtrl_RookieKakutoku::Setup(const void*, uint32_t) {
    // From week 3 on this row is locked: Update answers it with message 1000 + row and returns to
    // the menu. The value must be set before CreateScreens, which copies the row values into the
    // menu.
    if (sim_state().date.week > 2) {
        rowValues_[kCloserLook] = 1;
    }
    musicId = kMusic;
    voiceId = kVoice;
    CreateScreens();
}

void MenuCtrl_RookieKakutoku::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // These three keep fixed layers whatever layer is passed in, with the question above the help
    // and the help above the message. They follow the common call, which would otherwise override
    // them.
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kPrompt], kPromptLayer);
}

void MenuCtrl_RookieKakutoku::CreateScreens() {
    AllocScreenHandles(6);
    handles_[kMenu] = AddSystemScreen<RookieMenuScreen>(*this);
    handles_[kList] = AddSystemScreen<RookieListScreen>(*this);
    handles_[kPanel] = AddSystemScreen<RookiePanelScreen>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    if (auto* menu = static_cast<RookieMenuScreen*>(GetScreen(handles_[kMenu]))) {
        for (int32_t r = 0; r < 3; ++r) {
            menu->SetRowValue(r, rowValues_[r]);
        }
    }
    // The detail card is the only child, which is why it is reached as child 0 everywhere else.
    AllocChildren(1);
    const int32_t photoSlot = 0;
    CreateChild<MenuCtrl_RookieDetail>(&photoSlot, sizeof photoSlot);
    state_ = 0;
}

void MenuCtrl_RookieKakutoku::Open() {
    // In state 25 the screens have already been told to close, as Start does when there is no
    // candidate. Opening them again would work against the wait for status 6 that ends Update.
    if (state_ != 25) {
        OpenScreens();
    }
}

void MenuCtrl_RookieKakutoku::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    person_.Release();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_RookieKakutoku::Start() {
    for (uint32_t k = 0; k < kTexts; ++k) {
        // A file that is not loaded gives empty tables, so its data is never touched too early.
        // Table 0 holds the spoken lines; 3 to 6 go into building the records.
        tables_[k] = messages_ != nullptr && FileBase::IsLoaded(messages_)
                         ? PackEntryTable(messages_->GetData(),
                                          static_cast<uint32_t>(messages_->GetSize()), k)
                         : MessageTable();
    }
    count_ = rookie::BuildRookies(records_, {tables_[3], tables_[4], tables_[5], tables_[6]});
    person_.ShowSecretaryAtDesk();
    for (int32_t h : {handles_[kMenu], handles_[kList], handles_[kPanel], handles_[kPrompt],
                      messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(-1, -1);
    if (auto* list = static_cast<RookieListScreen*>(GetScreen(handles_[kList]))) {
        list->SetRookies(records_, count_);
    }
    StartScreens();
    // The four screens start out hidden and without input, so they stay out of the way during the
    // speeches. State 7 unhides them, and each gets its input back when its own turn comes.
    for (int32_t h : {handles_[kMenu], handles_[kList], handles_[kPanel], handles_[kPrompt]}) {
        SetScreenFlags(h, kWaiting);
    }
    state_ = 1;
    // Without candidates the speeches are skipped: the season is flagged as closed, just as when
    // the user finishes, and Update returns 3 once the screens reach status 6. The static flag
    // limits the log line to one per program run.
    if (count_ == 0) {
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr,
                         "rookie acquisition: no rookie candidates this season; closed at once\n");
            logged = true;
        }
        sim_history_flag_set(kClosedFlag);
        person_.Release();
        PopAndCloseScreens();
        state_ = 25;
    }
}

void MenuCtrl_RookieKakutoku::Say(int32_t id, int32_t style) {
    message_ = MessageWindow::Message{&tables_[0], id};
    SetMessage(&message_, 0, 0);
    ClearScreenFlags(messageWindowHandle_, kAllFlags);
    OpenMessageWindow(style);
}

void MenuCtrl_RookieKakutoku::ShowMessage(int32_t id) {
    // State 10 calls this on every update, so an unchanged id must not set the message again.
    // Callers that need the same id set anew first put -1 into messageId.
    if (id != message_.messageId) {
        message_ = MessageWindow::Message{&tables_[0], id};
        SetMessage(&message_, 0, 0);
    }
}

// The first match wins: a winner (300), then taken (301), then the number of interested clubs.
// Zero entries are skipped and the first real club is reported: clubs 0, 12, 0 give 302 with club
// 12, while 0, 12, 30 give 303, still with club 12. No club gives 304, and a null record gives 100
// with club 0.
int32_t MenuCtrl_RookieKakutoku::RowMessage(const RookieRecord* r, int32_t* club) {
    *club = 0;
    if (r == nullptr) {
        return 100;
    }
    const TrialEntry& t = r->candidate;
    if (t.winner != 0) {
        *club = t.winner;
        return 300;
    }
    if (t.taken != 0) {
        return 301;
    }
    int32_t n = 0;
    for (int32_t c : t.clubs) {
        if (c != 0) {
            *club = n == 0 ? c : *club;
            ++n;
        }
    }
    return n >= 2 ? 303 : (n == 1 ? 302 : 304);
}

int32_t MenuCtrl_RookieKakutoku::CursorRow() const {
    const int32_t row = GetScreenCursor(handles_[kList]);
    // A cursor outside the built records becomes -1, so callers need to test only for a negative
    // row before indexing records_.
    return row >= 0 && row < count_ ? row : -1;
}

// Brings message, club panels and detail card in line with the list cursor. Each remembers its own
// last row, so a state can force one of them to refresh without touching the others.
void MenuCtrl_RookieKakutoku::FollowCursor() {
    const int32_t row = CursorRow();
    if (row != lastRow_) {
        lastRow_ = row;
        int32_t club = 0;
        const int32_t id = RowMessage(row >= 0 ? &records_[row] : nullptr, &club);
        if (club != 0) {
            // The name has to be in argument slot 0 before the message that uses it is set below.
            MessageArgC(ClubNameTable2(club), 0);
        }
        // Two rows can share an id but differ in the club, for instance both 302. Without this
        // reset ShowMessage would skip the second one and the old club name would stay.
        message_.messageId = -1;
        ShowMessage(id);
    }
    if (row != panelRow_) {
        panelRow_ = row;
        RookiePanelScreen::Club clubs[RookiePanelScreen::kPanels] = {};
        // With no row, or once a club has won the player, the panels get the zeroed array.
        if (row >= 0 && records_[row].candidate.winner == 0) {
            const TrialEntry& t = records_[row].candidate;
            for (int32_t i = 0; i < RookiePanelScreen::kPanels; ++i) {
                clubs[i] = {t.clubs[i], t.interest[i]};
            }
        }
        if (auto* panel = static_cast<RookiePanelScreen*>(GetScreen(handles_[kPanel]))) {
            panel->SetClubs(clubs);
        }
    }
    // Row -1 is ignored here, so the card keeps the last rookie instead of turning empty.
    if (row >= 0 && row != detailRow_) {
        detailRow_ = row;
        if (auto* detail = static_cast<MenuCtrl_RookieDetail*>(GetChild(0))) {
            detail->SetRookie(&records_[row], 0);
        }
    }
}

// Picks the question for the prompt from action_. For a signing it depends on the squad limit: 2
// when the player fits, 31 when the limit is exceeded and either count is nonzero, 30 when both
// are 0. For the two menu actions the limit is not looked at.
int32_t MenuCtrl_RookieKakutoku::Question() const {
    if (action_ == kCloserLook) {
        return 25;
    }
    if (action_ == kFinish) {
        return 26;
    }
    int32_t a = 0;
    int32_t b = 0;
    const PlayerMaster* master =
        chosen_ >= 0 ? sim_player_master(records_[chosen_].candidate.player_id) : nullptr;
    if (sim_incoming_over_limit(&a, &b, master) != 0) {
        return a != 0 || b != 0 ? 31 : 30;
    }
    return 2;
}

void MenuCtrl_RookieKakutoku::Sign() {
    if (chosen_ < 0) {
        return;
    }
    const TrialEntry& t = records_[chosen_].candidate;
    const PersonnelRequest target{t.player_id, 0, kSourceTrial, t.age, 2, {0, 0}};
    // Both negotiations are cleared first, so the rookie's request replaces whatever was pending
    // and does not stand beside it.
    if (sim_negotiation_a_is_set()) {
        sim_clear_negotiation_a();
    }
    if (sim_negotiation_b_is_set()) {
        sim_clear_negotiation_b();
    }
    sim_set_negotiation_b(target, 0);
}

// Advances by at most one state per call. State 0 returns 1 when resources and screens are ready
// and does not move on by itself; Start sets state 1. After that 2 means still running and 3
// finished.
int32_t MenuCtrl_RookieKakutoku::Update() {
    const int32_t menu = handles_[kMenu];
    const int32_t list = handles_[kList];
    const int32_t prompt = handles_[kPrompt];
    const int32_t help = helpWindowHandle_;
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 1:
            if (person_.IsReady() && person_.IsFadeDone()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Current());
                }
                Say(10, kSpeechStyle);
                person_.PlayMotion();
                motionStopped_ = false;
                state_ = 2;
            }
            break;
        case 2:
        case 6:
            // Both speeches share this step: 2 leads to 3 and 6 leads to 7. The flag limits
            // StopMotion to one call per speech, and each speech clears it when it begins.
            if (IsMessageWindowOpen() && !motionStopped_) {
                person_.StopMotion();
                motionStopped_ = true;
            }
            if (IsMessageAcknowledged()) {
                person_.FadeOut();
                CloseMessageWindow();
                state_ = state_ + 1;
            }
            break;
        case 3:
            // The first speaker must have faded out before being released, since the same person_
            // object then loads the scout.
            if (person_.IsFadeDone()) {
                person_.Release();
                person_.ShowScout();
                state_ = 5;
            }
            break;
        case 5:
            if (person_.IsReady()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable7Current());
                }
                Say(11, kSpeechStyle);
                person_.PlayMotion();
                motionStopped_ = false;
                state_ = 6;
            }
            break;
        case 7:
            if (person_.IsFadeDone()) {
                person_.Release();
                for (int32_t h : {menu, list, handles_[kPanel], prompt}) {
                    ClearScreenFlags(h, MenuScreen::kFlagHidden);
                }
                // The loop above has unhidden the prompt too; it stays hidden until state 17 asks
                // something.
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                // The message still holds id 11 from the speech. With -1 the menu's first line is
                // sure to be set.
                message_.messageId = -1;
                OpenMessageWindow(kListStyle);
                state_ = 9;
            }
            break;
        // Every way back to the menu enters here. The panels are emptied and panelRow_ is reset
        // along with them, so returning to the same list row fills them again.
        case 9: {
            ClearScreenFlags(menu, kAllFlags);
            OpenScreen(menu);
            if (auto* panel = static_cast<RookiePanelScreen*>(GetScreen(handles_[kPanel]))) {
                const RookiePanelScreen::Club none[RookiePanelScreen::kPanels] = {};
                panel->SetClubs(none);
            }
            panelRow_ = -1;
            SetHelp(-1, -1);
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(help);
            state_ = 10;
            break;
        }
        case 10: {
            const int32_t row = GetScreenCursor(menu);
            if (row >= 0 && row < 3) {
                // A locked row shows its 1000 line instead of its 100 line: row 1 reads 1001 when
                // locked and 101 when open.
                ShowMessage(rowValues_[row] != 0 ? 1000 + row : 100 + row);
            }
            const int32_t d = IsScreenStatus(menu, 4) ? GetScreenDecision(menu) : -1;
            if (d >= 0 && d < 3) {
                // A locked row just reopens the menu. Row 0 leads to the list; the other two go
                // straight to the question, with the row number kept as the action.
                if (rowValues_[d] != 0) {
                    next_ = 9;
                } else if (d == 0) {
                    next_ = 13;
                } else {
                    action_ = d;
                    next_ = 17;
                }
                state_ = 11;
            }
            break;
        }
        case 11:
            if (IsScreenStatus(menu, 4)) {
                SetScreenFlags(menu, kAside);
                state_ = next_;
            }
            break;
        case 13:
            ClearScreenFlags(list, kAllFlags);
            OpenScreen(list);
            SetHelp(kHintDetail, -1);
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(help);
            // -2 matches no result of CursorRow, not even -1, so the first FollowCursor sets the
            // message even when the cursor is on no row.
            lastRow_ = -2;
            state_ = 14;
            break;
        case 14: {
            FollowCursor();
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            if (d == kCancel) {
                next_ = 9;
                state_ = 15;
            } else if (d >= 0 && d < count_) {
                // A rookie who can't be had only reopens the list; chosen_ is set for available
                // ones alone, so Sign never gets an unavailable row from here.
                if (rookie::IsUnavailable(records_[d])) {
                    next_ = 13;
                } else {
                    chosen_ = d;
                    action_ = kSign;
                    next_ = 17;
                }
                // The detail card is asked for through the help window, not the list, so the list
                // makes no decision and the help is what has to close.
                state_ = 15;
            } else if (GetScreenDecision(help) == kHintDetail && GetChild(0) != nullptr) {
                CloseScreen(help);
                next_ = 21;
                state_ = 15;
            }
            break;
        }
        case 15:
            // The wait depends on the target. For the card it is the help reaching status 6; the
            // list then loses only enter and cancel, because state 22 goes on following its
            // cursor. For the other targets it is the list's own status 4.
            if (next_ == 21 && IsScreenStatus(help, 6)) {
                SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                state_ = next_;
            } else if (next_ != 21 && IsScreenStatus(list, 4)) {
                if (next_ == 17) {
                    SetScreenFlags(list, MenuScreen::kFlagInputOff);
                } else if (next_ == 9) {
                    SetScreenFlags(list, kAside);
                }
                state_ = next_;
            }
            break;
        case 17:
            if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt))) {
                p->SetMessageId(Question());
            }
            ClearScreenFlags(prompt, kAllFlags);
            OpenScreen(prompt);
            SetHelp(-1, -1);
            state_ = 18;
            break;
        case 18: {
            const int32_t a = IsScreenStatus(prompt, 4) ? GetScreenDecision(prompt) : -1;
            // 0 is yes and 1 is no; anything else, including the -1 of an undecided prompt, keeps
            // waiting.
            if (a != 0 && a != 1) {
                break;
            }
            CloseScreen(prompt);
            if (a == 1) {
                // No leads back to where the question came from: the list for a signing, the menu
                // for the other two.
                next_ = action_ == kSign ? 13 : 9;
            } else {
                if (action_ == kCloserLook) {
                    uint8_t& counter = sim_rookie_search_counter();
                    // The counter is one byte and stops at 255; a plain increment would wrap it to
                    // 0.
                    counter = static_cast<uint8_t>(counter < 255 ? counter + 1 : counter);
                } else if (action_ == kFinish) {
                    sim_history_flag_set(kClosedFlag);
                } else {
                    Sign();
                }
                next_ = 25;
            }
            state_ = 19;
            break;
        }
        case 19:
            if (IsScreenStatus(prompt, 6)) {
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                // The whole menu is closed only after the prompt has reached status 6, and state
                // 25 then waits for the rest.
                if (next_ == 25) {
                    PopAndCloseScreens();
                }
                state_ = next_;
            }
            break;
        case 21:
            // Forces the record under the cursor to be sent even if the card showed the same row
            // last time, and does so before the card starts to run.
            detailRow_ = -1;
            FollowCursor();
            RunChild(0, 0);
            state_ = 22;
            break;
        case 22:
            FollowCursor();
            // No active child means the card has finished. Going through state 13 reopens the help
            // that was closed for it and sets the list message afresh.
            if (GetActiveChild() == nullptr) {
                ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                state_ = 13;
            }
            break;
        case 25:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
