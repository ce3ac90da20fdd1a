/*
 * Runs the search for a partner, the invitation and the answer as a numbered state machine over
 * five screens and the wireless link. State 2 is the hub, where the list is open. From there 4 to
 * 9 send an invitation, 10 to 12 answer an incoming one, and 17 to 18 search while no peer is
 * found. Both sides meet in state 9, which either returns to the list by way of a notice or
 * records the partner and ends. Each prompt or view is closed, awaited at status 6 and hidden
 * before the next state goes on, so its answer is saved in a member first.
 */
#include "standard/menu/system/MenuCtrl_NetAdhocLobby.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/MissionVersusMatch.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/system/NetLobbyScreens.h"
#include "standard/menu/system/NetPeerName.h"
#include "standard/menu/system/NetVersusLinks.h"
#include "standard/menu/system/NoticeTextScreen.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Positions in screens_, used both when the screens are created and when Update looks them up.
enum Screen : int32_t { kList = 0, kPrompt, kWait, kNotice, kHint };

// The peer's name as the placeholder of the prompts' texts.
void SetNameArgument(const AdhocPeerRecord& peer) {
    char16_t name[kNetPeerNameChars + 1];
    NetPeerName(peer.hello, name);
    MessageArgI(name, 0);
}

}  // namespace

MenuCtrl_NetAdhocLobby::MenuCtrl_NetAdhocLobby(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {
    musicId = 8;
    for (AdhocPeerRecord& p : peers_) {
        // Marks the record as holding no peer until the link fills it.
        p.id = -1;
    }
}

void MenuCtrl_NetAdhocLobby::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
    // The prompt, the wait view and the notice sit one layer above the list and hint they cover.
    for (int32_t s : {kWait, kNotice, kPrompt}) {
        SetScreenLayer(screens_[s], priority + 1);
    }
}

void MenuCtrl_NetAdhocLobby::CreateScreens() {
    AllocScreenHandles(7);
    screens_[kList] = AddSystemScreen<NetLobbyPeerList>(*this);
    screens_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    screens_[kWait] = AddSystemScreen<NetLobbyWaitView>(*this);
    screens_[kNotice] = AddSystemScreen<NoticeTextScreen>(*this);
    screens_[kHint] = AddSystemScreen<NetLobbySearchHint>(*this);
    CreateMessageWindow(Heap());
    // Acquired with the screens and given back in ReleaseScreens. The table inside it is fetched
    // only in Start, since state 0 reports ready once the resources are loaded.
    sequenceFile_ = AcquireMenuTextFile(*this, kSequenceFile);
    state_ = 0;
}

void MenuCtrl_NetAdhocLobby::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, sequenceFile_);
}

void MenuCtrl_NetAdhocLobby::Start() {
    for (int32_t h : screens_) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    // All screens start hidden; the states reveal them one by one through ShowAndOpen and
    // ShowList.
    for (int32_t h : screens_) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    sequence_ = MenuTextFileTable(sequenceFile_);
    state_ = 1;
}

void MenuCtrl_NetAdhocLobby::Note(int32_t message) {
    // Keeps the first 16 message numbers and drops later ones, so the array cannot overflow in a
    // long session.
    if (shownCount_ < 16) {
        shown_[shownCount_++] = message;
    }
}

// Needs sequence_ from Start, and a name argument set beforehand if the message uses one. It does
// not show the prompt; callers follow it with ShowAndOpen.
void MenuCtrl_NetAdhocLobby::SetPromptText(int32_t message) {
    char16_t text[kTextChars + 1];
    MessageFormatToBuffer(text, kTextChars, sequence_, message);
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(screens_[kPrompt]))) {
        p->SetMessageText(text);
    }
    Note(message);
}

void MenuCtrl_NetAdhocLobby::SetNoticeText(int32_t message) {
    char16_t text[kTextChars + 1];
    MessageFormatToBuffer(text, kTextChars, sequence_, message);
    if (auto* n = static_cast<NoticeTextScreen*>(GetScreen(screens_[kNotice]))) {
        n->SetText(text);
    }
    Note(message);
    // Unlike the prompt's setter, this one also opens the screen, so callers only have to set the
    // next state.
    ShowAndOpen(screens_[kNotice]);
}

void MenuCtrl_NetAdhocLobby::SetWaitTexts(int32_t a, int32_t b) {
    char16_t first[kTextChars + 1];
    char16_t second[kTextChars + 1];
    MessageFormatToBuffer(first, kTextChars, sequence_, a);
    MessageFormatToBuffer(second, kTextChars, sequence_, b);
    if (auto* w = static_cast<NetLobbyWaitView*>(GetScreen(screens_[kWait]))) {
        w->SetTexts(first, second);
    }
}

void MenuCtrl_NetAdhocLobby::ShowAndOpen(int32_t handle) {
    ClearScreenFlags(handle, MenuScreen::kFlagHidden);
    OpenScreen(handle);
}

void MenuCtrl_NetAdhocLobby::Hide(int32_t handle) {
    SetScreenFlags(handle, MenuScreen::kFlagHidden);
}

// The caller names the flag to clear: hidden when the list first appears, input off when it
// returns after a prompt or notice. The hint has the flag cleared but is not opened, so states 1
// and 18 open it themselves.
void MenuCtrl_NetAdhocLobby::ShowList(uint32_t flags) {
    ClearScreenFlags(screens_[kList], flags);
    OpenScreen(screens_[kList]);
    ClearScreenFlags(screens_[kHint], flags);
}

void MenuCtrl_NetAdhocLobby::RefreshList() {
    if (auto* list = static_cast<NetLobbyPeerList*>(GetScreen(screens_[kList]))) {
        list->SetPeers(peers_, peerCount_);
    }
}

// Hands the chosen peer's record to the match as raw bytes together with the role. Without a match
// task nothing is recorded.
void MenuCtrl_NetAdhocLobby::Finish(const AdhocPeerRecord& peer, int32_t role) {
    if (MissionVersusMatch* m = NetVersusMission()) {
        m->SetRegulation(role, reinterpret_cast<const uint8_t*>(&peer));
    }
}

void MenuCtrl_NetAdhocLobby::Quit() {
    if (MissionVersusMatch* m = NetVersusMission()) {
        m->SetCancelled(1);
    }
}

int32_t MenuCtrl_NetAdhocLobby::Update() {
    // Looked up on each pass, so the link may disappear between two states. A missing link then
    // counts as no peers, a failed invitation or status 4.
    CTaskAdhoc* link = CTaskAdhoc::Find();
    const int32_t list = screens_[kList];
    const int32_t prompt = screens_[kPrompt];
    const int32_t wait = screens_[kWait];
    const int32_t notice = screens_[kNotice];
    const int32_t hint = screens_[kHint];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            peerCount_ = link != nullptr ? link->GetPeers(peers_) : 0;
            if (peerCount_ > 0) {
                RefreshList();
                ShowList(MenuScreen::kFlagHidden);
                OpenScreen(hint);
                state_ = 2;
            } else {
                state_ = 17;
            }
            break;
        case 2:
            if (IsScreenStatus(list, 4)) {
                chosenRow_ = GetScreenDecision(list);
                SetScreenFlags(hint, MenuScreen::kFlagInputOff);
                // A decision outside the rows means leaving. With 3 peers, 0 to 2 choose one,
                // while -1 or 3 brings up the quit prompt.
                if (chosenRow_ < 0 || chosenRow_ >= peerCount_) {
                    SetPromptText(12);
                    ShowAndOpen(prompt);
                    state_ = 21;
                } else {
                    // The name has to be set before SetPromptText, which formats the message at
                    // once.
                    SetNameArgument(peers_[chosenRow_]);
                    SetPromptText(4);
                    ShowAndOpen(prompt);
                    state_ = 4;
                }
            } else if (IsScreenStatus(hint, 4)) {
                // The hint's decision starts a new search: both screens close, and state 3 goes
                // back to state 1, which asks the link for peers again.
                CloseScreen(list);
                CloseScreen(hint);
                state_ = 3;
            } else if (link != nullptr && link->GetRequestingPeer(&selected_) != 0) {
                // An incoming request is looked at only when neither the list nor the hint has
                // decided on this pass. Both lose their input while the prompt asks for an answer.
                SetNameArgument(selected_);
                SetScreenFlags(list, MenuScreen::kFlagInputOff);
                SetScreenFlags(hint, MenuScreen::kFlagInputOff);
                SetPromptText(9);
                ShowAndOpen(prompt);
                state_ = 10;
            }
            break;
        case 3:
            if (IsScreenStatus(list, 6) && IsScreenStatus(hint, 6)) {
                Hide(list);
                Hide(hint);
                EnableInput();
                state_ = 1;
            }
            break;
        case 4:
            if (IsScreenStatus(prompt, 4)) {
                // Saved before the prompt closes, because state 5 acts on it only after the prompt
                // has gone. 0 is the accepting answer here and in the other prompts.
                inviteAnswer_ = GetScreenDecision(prompt);
                CloseScreen(prompt);
                state_ = 5;
            }
            break;
        case 5:
            if (!IsScreenStatus(prompt, 6)) {
                break;
            }
            Hide(prompt);
            if (inviteAnswer_ != 0) {
                ShowList(MenuScreen::kFlagInputOff);
                // A result other than 0 means the invitation was not sent. A missing link ends in
                // the same notice.
                state_ = 2;
            } else if (link == nullptr || link->Invite(peers_[chosenRow_].id) != 0) {
                SetNoticeText(15);
                state_ = 15;
            } else {
                SetWaitTexts(5, 6);
                ShowAndOpen(wait);
                // Copied out of the list, so the states that follow use selected_ whether the peer
                // was chosen here or made the request.
                selected_ = peers_[chosenRow_];
                state_ = 6;
            }
            break;
        case 6:
            // The player's own cancel is checked before the link's status, and it returns to the
            // list without a notice.
            if (IsScreenStatus(wait, 4)) {
                CloseScreen(wait);
                if (link != nullptr) {
                    link->CancelInvite(selected_.id);
                }
                state_ = 7;
                break;
            }
            linkState_ = link != nullptr ? link->GetPeerStatus(selected_.id) : 4;
            // 3 means still undecided; any other status closes the wait view and is judged in
            // state 9.
            if (linkState_ != 3) {
                CloseScreen(wait);
                state_ = 8;
            }
            break;
        case 7:
            if (IsScreenStatus(wait, 6)) {
                Hide(wait);
                ShowList(MenuScreen::kFlagInputOff);
                state_ = 2;
            }
            break;
        case 8:
            if (IsScreenStatus(wait, 6)) {
                Hide(wait);
                state_ = 9;
            }
            break;
        case 9:
            // 2 and 4 are the failures, shown as messages 8 and 15. The peer's status is cleared
            // before the list returns.
            if (linkState_ == 2 || linkState_ == 4) {
                SetNoticeText(linkState_ == 2 ? 8 : 15);
                if (link != nullptr) {
                    link->ClearPeerStatus(selected_.id);
                }
                state_ = 15;
            } else {
                SetNoticeText(7);
                if (link != nullptr) {
                    link->SetPartner(selected_.id);
                }
                // Status 0 gives role 1, and the other statuses that get this far give role 0.
                Finish(selected_, linkState_ == 0 ? 1 : 0);
                state_ = 13;
            }
            break;
        case 10:
            if (IsScreenStatus(prompt, 4)) {
                acceptAnswer_ = GetScreenDecision(prompt);
                CloseScreen(prompt);
                state_ = 11;
            }
            break;
        case 11:
            if (!IsScreenStatus(prompt, 6)) {
                break;
            }
            Hide(prompt);
            if (acceptAnswer_ != 0) {
                if (link != nullptr) {
                    link->Reject(selected_.id);
                }
                SetNoticeText(11);
                state_ = 15;
            } else {
                if (link != nullptr) {
                    link->Accept(selected_.id);
                }
                // A grace period before the wait view appears. If the link settles within it,
                // state 12 goes straight to 9 and skips state 8, as there is no view to close.
                acceptWait_ = kAcceptWaitFrames;
                state_ = 12;
            }
            break;
        case 12:
            linkState_ = link != nullptr ? link->GetPeerStatus(selected_.id) : 4;
            if (linkState_ != 3) {
                state_ = 9;
            } else if (--acceptWait_ <= 0) {
                // The link is still undecided, so from here the accepting side waits in state 6 as
                // the inviting side does, and can cancel there too.
                SetWaitTexts(5, 6);
                ShowAndOpen(wait);
                state_ = 6;
            }
            break;
        case 13:
            if (IsScreenStatus(notice, 4)) {
                CloseScreens();
                state_ = 14;
            }
            break;
        case 14:
            if (AreScreensStatus(6)) {
                state_ = 24;
            }
            break;
        case 15:
            if (IsScreenStatus(notice, 4)) {
                CloseScreen(notice);
                state_ = 16;
            }
            break;
        case 16:
            if (IsScreenStatus(notice, 6)) {
                Hide(notice);
                ShowList(MenuScreen::kFlagInputOff);
                state_ = 2;
            }
            break;
        case 17:
            // Apart from state 18 so that the loading display is requested once. The fall through
            // asks for peers on the same pass.
            NetShowLoading(3, -1);
            state_ = 18;
            [[fallthrough]];
        case 18:
            peerCount_ = link != nullptr ? link->GetPeers(peers_) : 0;
            if (peerCount_ == 0) {
                // The list and hint are not open during the search, so cancel is read straight
                // from the pad, and only on a pass that found no peer.
                if (GetPadState() != nullptr && GetPadState()->IsCancelPressed()) {
                    SetPromptText(12);
                    ShowAndOpen(prompt);
                    NetHideLoading();
                    state_ = 19;
                }
            } else {
                RefreshList();
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                ShowList(MenuScreen::kFlagHidden);
                OpenScreen(hint);
                NetHideLoading();
                state_ = 2;
            }
            break;
        case 19:
        case 21:
            if (IsScreenStatus(prompt, 4)) {
                quitAnswer_ = GetScreenDecision(prompt);
                CloseScreen(prompt);
                // Moves 19 to 20 and 21 to 22. The two pairs share their code, yet the number
                // still tells where the prompt was opened.
                state_ = state_ + 1;
            }
            break;
        case 20:
        case 22:
            if (!IsScreenStatus(prompt, 6)) {
                break;
            }
            Hide(prompt);
            if (quitAnswer_ == 0) {
                CloseScreens();
                state_ = 23;
            } else if (state_ == 20) {
                // Declining to quit goes back to where the question came from: state 20 restarts
                // the search and its loading display, state 22 returns to the open list.
                EnableInput();
                state_ = 17;
            } else {
                ShowList(MenuScreen::kFlagInputOff);
                state_ = 2;
            }
            break;
        case 23:
            if (AreScreensStatus(6)) {
                // The match is marked cancelled only after all screens have closed.
                Quit();
                state_ = 24;
            }
            break;
        case 24:
            return 3;
        default:
            break;
    }
    return 2;
}
