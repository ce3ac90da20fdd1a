/*
 * Shows a caption in a text part that stays hidden until the first text arrives. Messages 115 and
 * 116 both lead to show(), which lays the text out and places it, or closes the product on a null
 * pointer. Closing deactivates the root and tells the owner through TalkProductClosed.
 */
#include "tarn/script/talk/IfCaptionProduct.h"

#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/talk/TalkProducts.h"

IfCaptionProduct::IfCaptionProduct(IfController* owner) : IfController(owner, owner, 0) {
    IfParts* root = GetRoot();
    if (!root)
        return;
    text_ = new (std::nothrow) IfPartsWindowText(0, this, kTalkTextColumns, kTalkTextLines);
    if (text_) {
        text_->SetFlag(kIfNoDraw);
        text_->Attach(root, 0, 0);
    }
    root->SetPosition(0.0f, 0.0f, -50.0f);
    IfMessage m(15);
    sendOwner(&m);
    state_ |= kOpened;
}

void IfCaptionProduct::show(const char* text) {
    if (!text) {
        close();
        return;
    }
    if (!text_)
        return;
    // The size must be set before ShowPage, which copies it into the text box, and the page laid
    // out before it is measured. A text 100 wide and 14 high lands at x 190, y 242.
    text_->SetFontSize(kTalkFontSize);
    text_->ShowPage(text);
    text_->ClearFlag(kIfNoDraw);
    text_->SetPosition(kTalkScreenWidth / 2.0f - text_->GetTextWidth() / 2.0f,
                       kTalkScreenHeight - text_->GetTextHeight() - 16.0f, 0.0f);
}

void IfCaptionProduct::close() {
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfActive);
    state_ &= ~kOpened;
    TalkProductClosed(this, kProductType);
}

int IfCaptionProduct::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 115:
        case 116:
            show(static_cast<const char*>(message->At(48).p));
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}
