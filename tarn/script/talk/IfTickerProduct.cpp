/*
 * Runs a one-line ticker from two timers: the text part's timer drives scroll(), the root's drives
 * next(). Message 115 sets the options and hands over the first text, and 116 adds more. Outside
 * queue mode take() shows a text at once; in queue mode it only stores it, and next() fetches it
 * when the root's timer fires. An empty queue ends the run by hiding the line or closing the
 * product.
 */
#include "tarn/script/talk/IfTickerProduct.h"

#include <cstring>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfSound.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/talk/TalkProducts.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// A ticker line may run to several display widths.
constexpr int kTickerColumns = 128;
constexpr int kTickerLines = 1;

// Sprite 2 of the interface server's shared model set (slot 0), or null.
SvSprite* backgroundSprite() {
    KdMlxResource* set = TalkModelSet();
    // The tag is checked before the cast, so a part of another kind counts as no background.
    SvObject* part = set ? set->GetPart(wj_multimodel::kSprites, 2) : nullptr;
    return part && std::memcmp(part->tag, "HSPR", 4) == 0 ? static_cast<SvSprite*>(part) : nullptr;
}

}  // namespace

IfTickerProduct::IfTickerProduct(IfController* owner) : IfController(owner, owner, 0) {
    IfParts* root = GetRoot();
    if (!root)
        return;
    if (SvSprite* sprite = backgroundSprite()) {
        image_ = new (std::nothrow) IfPartsSprite(0, this, sprite, nullptr);
        if (image_)
            image_->Attach(root, 0, 0);
    }
    text_ = new (std::nothrow) IfPartsWindowText(1, this, kTickerColumns, kTickerLines);
    if (!text_) {
        // Without a text part there is nothing to show: the flag makes OnMessage ignore every
        // message, and the owner does not get message 15.
        state_ |= kFailed;
        return;
    }
    text_->SetFontSize(kTalkFontSize);
    text_->SetFlag(kIfNoDraw);
    text_->Attach(root, 0, 0);
    root->SetPosition(0.0f, 0.0f, -50.0f);
    IfMessage m(15);
    sendOwner(&m);
}

void IfTickerProduct::take(const char* text) {
    if (!(state_ & kQueueMode)) {
        show(text);
        return;
    }
    if (!queue_.Push(text))
        YqPrintWarning("IfTickerProduct: the queue is full, a text is dropped.");
}

void IfTickerProduct::show(const char* text) {
    IfParts* root = GetRoot();
    // The sound goes with visible text only, and only while its sheet is loaded.
    if (text && *text && BmSound::IsSheetLoaded(kTextSheet))
        IfPlaySe(kTextSound);
    text_->ShowPage(text);
    const float w = text_->GetTextWidth();
    const float h = text_->GetTextHeight();
    if (w <= kTalkScreenWidth) {
        // A text 200 wide and 14 high is placed at x 140, y 255.
        text_->SetPosition(kTalkScreenWidth / 2.0f - w / 2.0f, kLineY - h / 2.0f, 0.0f);
        if ((!text || !*text) && root) {
            // An empty text has nothing to wait for, so the root's timer is cut to zero and next()
            // follows without the delay.
            root->StopTimer();
            root->SetTimer(true, 0.0f);
        }
        return;
    }
    text_->SetPosition(0.0f, kLineY - h / 2.0f, 0.0f);
    text_->SetTimer(true, 60.0f);
    // The root must wait until the scroll is over. With a width of 780, a frame time of 1 and a
    // delay of 30, that is 300 + 60 + 30 = 390.
    if ((state_ & kQueueMode) && root)
        root->SetTimer(true, (w - kTalkScreenWidth) / IfFrameTime() + 60.0f + delay_);
}

void IfTickerProduct::scroll() {
    const float step = IfFrameTime();
    text_->MoveBy(-step * step, 0.0f);
    text_->SetFlag(kIfDirty);
    // Asks for another step while the right end is still beyond the display: a text 780 wide stops
    // once x reaches -300.
    if (text_->GetPosition().x > kTalkScreenWidth - text_->GetTextWidth())
        text_->SetTimer(true, 1.0f);
}

void IfTickerProduct::next() {
    if (!(state_ & kQueueMode))
        return;
    WjString text;
    if (queue_.Pop(&text)) {
        // The delay is set before show(), because show() may replace it with the longer scroll
        // time or with zero for an empty text.
        if (IfParts* root = GetRoot())
            root->SetTimer(true, delay_);
        show(text.Text());
        return;
    }
    // With kKeepLine the product stays open with its text hidden, and the owner gets no closing
    // message.
    if (state_ & kKeepLine)
        text_->SetFlag(kIfNoDraw);
    else
        close();
}

void IfTickerProduct::close() {
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfActive);
    state_ &= ~kOpened;
    TalkProductClosed(this, kProductType);
}

int IfTickerProduct::OnMessage(IfParts* sender, IfMessage* message) {
    if (state_ & kFailed)
        return 0;
    IfParts* root = GetRoot();
    switch (message->id) {
        case 115: {
            text_->ClearFlag(kIfNoDraw);
            // Option bits are only ever added to the state, so a later 115 without them does not
            // switch a mode off.
            const uint32_t options = uint32_t(message->At(60).i);
            if (options & 0x1u)
                state_ |= kFlag1;
            if (options & 0x10u) {
                state_ |= kQueueMode;
                delay_ = message->At(56).f;
                // This timer leads to next(), which takes the first text out of the queue.
                if (root)
                    root->SetTimer(true, 0.0f);
            }
            if (options & 0x20u)
                state_ |= kKeepLine;
            take(static_cast<const char*>(message->At(48).p));
            state_ |= kOpened;
            return 1;
        }
        case 116:
            take(static_cast<const char*>(message->At(48).p));
            return 1;
        case kIfMsgTimer:
            if (sender && sender == text_)
                scroll();
            else if (sender && sender == root)
                next();
            return 1;
        case kIfMsgStateEnd:
            if (!sender || sender != root)
                return 0;
            if (message->sub == 1)  // opened: the text shows; the manager hears it too
                text_->ClearFlag(kIfNoDraw);
            return message->sub == 1 || message->sub == 2 ? IfController::OnMessage(sender, message)
                                                          : 0;
        default:
            return IfController::OnMessage(sender, message);
    }
}
