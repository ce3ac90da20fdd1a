/*
 * Plays the announcement as a state machine that Update moves on a step at a time. Start builds
 * the results, then the secretary and the scout each speak one line, and after that the two-row
 * menu and the result list take turns until the menu ends it. Where a change has to wait for a
 * screen to settle, next_ holds the target and state_ takes it once the awaited status is there.
 * The list and the player card both read records_, which Start fills once. With no candidate,
 * Start goes straight to the closing state 22.
 */
#include "standard/menu/player/MenuCtrl_RookieKakutokuResult.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/PackMessageTable.h"
#include "standard/menu/player/RookieScreens.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMusic = 6;
constexpr int32_t kVoice = 5;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kSpeechStyle = 2;
constexpr int32_t kListStyle = 0;
constexpr uint32_t kAllFlags = 31;
// Differs from kAside only by the hidden bit (13 against 12): a waiting screen is not seen yet,
// while one set aside stays on view without input.
constexpr uint32_t kWaiting =
    MenuScreen::kFlagHidden | MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;  // 13
constexpr uint32_t kAside = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;    // 12
constexpr int32_t kHintCard = 1;

}  // namespace

void MenuCtrl_RookieKakutokuResult::Setup(const void*, uint32_t) {
    musicId = kMusic;
    voiceId = kVoice;
    CreateScreens();
}

void MenuCtrl_RookieKakutokuResult::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // SetScreensLayer moves the whole set, so the two windows get their fixed layers afterwards;
    // in the other order they would end up on the menu's own layer.
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_RookieKakutokuResult::CreateScreens() {
    AllocScreenHandles(4);
    handles_[kMenu] = AddSystemScreen<RookieResultMenuScreen>(*this);
    handles_[kList] = AddSystemScreen<RookieResultListScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    person_.ShowSecretaryAtDesk();
    // The card is child 0, the index ShowOnCard asks for.
    AllocChildren(1);
    CreatePlayerCard(0, 0, 0);
    state_ = 0;
}

void MenuCtrl_RookieKakutokuResult::Open() {
    // State 22 here means that Start has already popped the controller; opening the screens now
    // would work against the close that Update waits for.
    if (state_ != 22) {
        OpenScreens();
    }
}

void MenuCtrl_RookieKakutokuResult::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    person_.Release();
    // The old handles mean nothing after the release, so they go back to -1, the same value they
    // had before CreateScreens.
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_RookieKakutokuResult::Start() {
    count_ = rookie::BuildResults(records_);
    // The text file must be loaded before its table can be cut out of it; otherwise an empty table
    // stands in and the menu still runs.
    table_ =
        messages_ != nullptr && FileBase::IsLoaded(messages_)
            ? PackEntryTable(messages_->GetData(), static_cast<uint32_t>(messages_->GetSize()), 0)
            : MessageTable();
    for (int32_t h : {handles_[kMenu], handles_[kList], messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(-1, -1);
    if (auto* list = static_cast<RookieResultListScreen*>(GetScreen(handles_[kList]))) {
        list->SetRookies(records_, count_);
    }
    StartScreens();
    // Both screens stay hidden and without input while the two people speak. State 7 makes them
    // visible, and states 9 and 13 lift the remaining flags when each one's turn comes.
    SetScreenFlags(handles_[kMenu], kWaiting);
    SetScreenFlags(handles_[kList], kWaiting);
    state_ = 1;
    if (count_ == 0) {
        // Static, so the note is printed once per run of the program, not once per visit to the
        // menu.
        static bool logged = false;
        if (!logged) {
            std::fprintf(
                stderr,
                "rookie acquisition result: no rookie candidates this season; closed at once\n");
            logged = true;
        }
        person_.Release();
        PopAndCloseScreens();
        state_ = 22;
    }
}

void MenuCtrl_RookieKakutokuResult::Say(int32_t id, int32_t style) {
    // The window is handed the address of message_, which in turn points at table_; both are
    // members so that they outlive this call.
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
    ClearScreenFlags(messageWindowHandle_, kAllFlags);
    OpenMessageWindow(style);
}

void MenuCtrl_RookieKakutokuResult::ShowMessage(int32_t id) {
    // Update calls this on every pass of state 10, so an id that is already shown is skipped and
    // the text is set only when the cursor changes row.
    if (id != message_.messageId) {
        message_ = MessageWindow::Message{&table_, id};
        SetMessage(&message_, 0, 0);
    }
}

void MenuCtrl_RookieKakutokuResult::ShowOnCard() {
    const int32_t row = GetScreenCursor(handles_[kList]);
    // cardRow_ remembers the last row sent, so calling this on every pass costs nothing while the
    // cursor rests. It is not reset when the card closes: reopening the card on the same row sends
    // nothing new, and cardSends_ stays as it was.
    if (row < 0 || row >= count_ || row == cardRow_) {
        return;
    }
    cardRow_ = row;
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        card->SetPlayer(records_[row].member, nullptr, records_[row].candidate.winner, 0);
        ++cardSends_;
    }
}

int32_t MenuCtrl_RookieKakutokuResult::Update() {
    const int32_t menu = handles_[kMenu];
    const int32_t list = handles_[kList];
    const int32_t help = helpWindowHandle_;
    switch (state_) {
        case 0:
            // Reports ready only when the files, the screens and the first person are all there,
            // since state 1 goes on to use the person at once.
            return AreResourcesLoaded() && AreScreensStatus(1) && person_.IsReady() ? 1 : 2;
        case 1:
            if (person_.IsFadeDone()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Current());
                }
                Say(20, kSpeechStyle);
                person_.PlayMotion();
                motionStopped_ = false;
                state_ = 2;
            }
            break;
        case 2:
        case 6:
            // Both speeches share this step. The speaker's motion runs until the window has opened
            // and is then stopped once; motionStopped_ is set back to false with each new speech.
            if (IsMessageWindowOpen() && !motionStopped_) {
                person_.StopMotion();
                motionStopped_ = true;
            }
            if (IsMessageAcknowledged()) {
                person_.FadeOut();
                if (state_ == 2) {
                    SetMessageText(u"");
                }
                CloseMessageWindow();
                // Relies on the numbering of the states: 2 goes on to 3, where the scout is
                // fetched, and 6 goes on to 7, where the menu appears.
                state_ = state_ + 1;
            }
            break;
        case 3:
            // The secretary is released only after the fade-out has finished, or she would vanish
            // in the middle of it; person_ then serves again for the scout.
            if (person_.IsFadeDone()) {
                person_.Release();
                person_.ShowScout();
                state_ = 5;
            }
            break;
        case 5:
            // The scout was requested only in state 3, so his data may still be on the way; the
            // fade alone would not be enough to wait for.
            if (person_.IsReady() && person_.IsFadeDone()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable7Current());
                }
                Say(21, kSpeechStyle);
                person_.PlayMotion();
                motionStopped_ = false;
                state_ = 6;
            }
            break;
        case 7:
            if (person_.IsFadeDone()) {
                person_.Release();
                ClearScreenFlags(menu, MenuScreen::kFlagHidden);
                ClearScreenFlags(list, MenuScreen::kFlagHidden);
                // No row has the id -1, so the first ShowMessage of state 10 is sure to set its
                // text.
                message_.messageId = -1;
                OpenMessageWindow(kListStyle);
                state_ = 9;
            }
            break;
        case 9:
            ClearScreenFlags(menu, kAllFlags);
            OpenScreen(menu);
            SetHelp(-1, -1);
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(help);
            state_ = 10;
            break;
        case 10: {
            const int32_t row = GetScreenCursor(menu);
            // Row 0 shows message 110 and row 1 shows 111; any other cursor value leaves the line
            // as it is.
            if (row >= 0 && row < 2) {
                ShowMessage(110 + row);
            }
            const int32_t d = IsScreenStatus(menu, 4) ? GetScreenDecision(menu) : -1;
            if (d >= 0) {
                // Row 0 leads to the list, every other decision to the end. The change itself is
                // made in state 11.
                next_ = d == 0 ? 13 : 22;
                state_ = 11;
            }
            break;
        }
        case 11:
            if (IsScreenStatus(menu, 4)) {
                SetScreenFlags(menu, kAside);
                if (next_ == 22) {
                    // When the menu is ending, its cursor is made active again before the close,
                    // so it does not go out looking like a screen set aside.
                    ClearScreenFlags(menu, MenuScreen::kFlagCursorInactive);
                    PopAndCloseScreens();
                }
                state_ = next_;
            }
            break;
        case 13:
            ClearScreenFlags(list, kAllFlags);
            OpenScreen(list);
            SetHelp(kHintCard, -1);
            if (HelpScreen* h = GetHelpWindow()) {
                // State 14 reads the help window's decision. Without this reset, the hint chosen
                // last time would still be there and the card would open again as soon as it had
                // closed.
                h->ResetDecision();
            }
            OpenScreen(help);
            state_ = 14;
            break;
        case 14:
            // Any decision on the list goes back to the menu. The help hint is looked at only when
            // the list has none.
            if (IsScreenStatus(list, 4) && GetScreenDecision(list) >= 0) {
                next_ = 9;
                state_ = 15;
            } else if (GetScreenDecision(help) == kHintCard) {
                ShowOnCard();
                CloseScreen(help);
                next_ = 17;
                state_ = 15;
            }
            break;
        case 15:
            if (next_ == 9 && IsScreenStatus(list, 4)) {
                SetScreenFlags(list, kAside);
                state_ = next_;
            } else if (next_ == 17 && IsScreenStatus(help, 6)) {
                // The list ignores enter and cancel while the card is up but keeps its cursor,
                // which lets the card follow the rows in state 18.
                SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                state_ = next_;
            }
            break;
        case 17:
            RunCardChild(*this, layer_ + 8);
            state_ = 18;
            break;
        case 18: {
            const CardChildStep step = StepCardChild(*this, list);
            // While the card is open the list's cursor may move, and ShowOnCard passes on a row
            // only if it differs from the last one.
            if (step == CardChildStep::kFollowing) {
                ShowOnCard();
            } else if (step == CardChildStep::kFinished) {
                ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                // Going back through state 13 reopens both the list and the help window, which was
                // closed when the card was asked for.
                next_ = 13;
                state_ = 19;
            }
            break;
        }
        case 19:
            state_ = next_;
            break;
        case 22:
            // The controller has been popped by now; 3 is returned only when every screen has
            // reached the closed status.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
