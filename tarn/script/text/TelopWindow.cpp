/*
 * Shows a text page by page over a full-screen panel, driven by the messages that reach OnMessage.
 * The open message fills the pager and starts the root's timer; each timer step runs typingCheck,
 * which waits for the typing, then for the page time or a button, and then lets pageOn turn the
 * page or close. The bit kPageComplete carries this progress between steps, and button only
 * prepares the state and hurries the next step.
 */
#include "tarn/script/text/TelopWindow.h"

#include <new>

#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfServer.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/text/BmTxtServer.h"
#include "tarn/script/text/TextPager.h"

namespace {

constexpr uint32_t kPanelColour = 0xC0000000u;

}  // namespace

TelopWindow::TelopWindow(IfController* owner) : TextWindowBase(owner, kProductType) {
    if (!pager_) {
        state_ = kUnusable;
        return;
    }
    IfParts* root = GetRoot();
    if (!root)
        return;
    IfServer* server = IfServer::GetInstance();
    if (IfManager* first = server ? server->GetFirstManager() : nullptr) {
        IfMessage focus(25);
        first->OnMessage(root, &focus);
    }
    panel_ = new (std::nothrow) IfPartsRect(0, this, nullptr, nullptr);
    if (panel_) {
        panel_->SetWidth(kTalkScreenWidth);
        panel_->SetHeight(kTalkScreenHeight);
        panel_->SetColour(kPanelColour);
        panel_->Attach(root, 0, 0);
    }
    text_ = new (std::nothrow) IfPartsWindowText(1, this, kTalkTextColumns, kTalkTextLines);
    if (text_) {
        text_->SetFontSize(kTalkFontSize);
        text_->SetTyping(BmTxtServer::GetInstance() ? BmTxtServer::GetTypingValue() : 0.0f);
        // The text stays hidden until OnMessage gets the state end message with sub 1.
        text_->SetFlag(kIfNoDraw);
        text_->Attach(root, 0, 0);
    }
    root->SetPosition(0.0f, 0.0f, -50.0f);
    IfMessage m(15);
    sendOwner(&m);
}

void TelopWindow::showCentred(const char* page) {
    if (!text_)
        return;
    // The page goes in first, because its width and height decide the position. A page 200 wide on
    // a screen 480 wide would start at x = 140.
    text_->ShowPage(page);
    text_->SetPosition((kTalkScreenWidth - text_->GetTextWidth()) / 2.0f,
                       (kTalkScreenHeight - text_->GetTextHeight()) / 2.0f, 0.0f);
}

void TelopWindow::open(const IfMessage* message) {
    state_ = 0;
    takeReplyTarget(message);
    // Option bits and state bits differ: option 0x10 turns on kTimed, which is 0x2 in the state
    // word.
    const uint32_t options = uint32_t(message->At(60).i);
    if (options & 0x1u)
        state_ |= kWait;
    if (options & 0x10u) {
        state_ |= kTimed;
        pageTime_ = message->At(56).f;
    }
    pager_->SetFontSize(kTalkFontSize);
    pager_->SetText(static_cast<const char*>(message->At(48).p));
    showCentred(pager_->GetPage());
    if (IfParts* root = GetRoot())
        root->SetTimer(true, kCheckTime);
    state_ |= kShown;
}

void TelopWindow::button() {
    IfParts* root = GetRoot();
    if (!root)
        return;
    // With the typing done, an untimed page is marked complete so that the next check turns it. A
    // timed page gets no mark here: if its page time is already running the mark is set and the
    // page turns at once, otherwise the check starts the page time.
    if (!text_ || text_->AllShown()) {
        if (!(state_ & kTimed))
            state_ |= kPageComplete;
    } else {
        text_->ShowAll();
    }
    // Stopped and let run out at once: the next timer step checks the page.
    root->StopTimer();
    root->SetTimer(true, 0.0f);
}

void TelopWindow::typingCheck() {
    IfParts* root = GetRoot();
    if (text_ && !text_->AllShown()) {
        if (root)
            root->SetTimer(true, kCheckTime);
        return;
    }
    // The first check after the typing sets the bit, a later one finds it set and turns the page.
    // An untimed page starts no timer after the first, so it stays until a button is pressed.
    if (state_ & kPageComplete) {
        pageOn();
        return;
    }
    state_ |= kPageComplete;
    if ((state_ & kTimed) && root)
        root->SetTimer(true, pageTime_);
}

void TelopWindow::pageOn() {
    IfParts* root = GetRoot();
    if (root)
        root->StopTimer();
    if (pager_->HasNextPage()) {
        showCentred(pager_->NextPage());
        // The new page has to type out and pass its own first check.
        state_ &= ~kPageComplete;
        if ((state_ & kTimed) && root)
            root->SetTimer(true, kCheckTime);
        return;
    }
    if (root)
        root->ClearFlag(kIfActive);
    if (text_)
        text_->SetFlag(kIfNoDraw);
    // Without kShown, later update and timer messages do nothing.
    state_ &= ~kShown;
    sendTyped(16);
}

int TelopWindow::OnMessage(IfParts* sender, IfMessage* message) {
    if (state_ & kUnusable)
        return 0;
    switch (message->id) {
        case 115:
            open(message);
            return 1;
        case kIfMsgUpdate:
            if ((state_ & kShown) && sender && sender == GetRoot() &&
                (pressedButtons() & kTextWindowPageButtons))
                button();
            return 1;
        case kIfMsgStateEnd:
            if (message->sub == 1 && text_)
                text_->ClearFlag(kIfNoDraw);
            // Sub 2 ends here without the base handler: the owner gets 17, then the reply target
            // is reported with 1.
            if (message->sub == 2) {
                IfMessage end(17);
                sendOwner(&end);
                notifyTarget(replyTarget_, 1);
                return 1;
            }
            return IfController::OnMessage(sender, message);
        case kIfMsgTimer:
            if (state_ & kShown)
                typingCheck();
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}

IfController* TelopWindowMake(IfController* manager, int32_t, IfParts*) {
    return new TelopWindow(manager);
}
