/*
 * Runs a framed text window from the messages its owner sends, and registers the makers of the
 * message windows. Message 115 opens it: the options go into the state word, the pager splits the
 * text, and the frame, text and marker are placed from the resulting size. A button or the page
 * timer then calls pageOn, which shows the next page or closes the window. Message 116 replaces
 * the text of the window or, with a null text, closes it.
 */
#include "tarn/script/text/TextSystemWindow.h"

#include <cstring>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfSound.h"
#include "tarn/script/talk/IfFramePart.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/talk/TalkProducts.h"
#include "tarn/script/text/BmTxtServer.h"
#include "tarn/script/text/IfChoiceProduct.h"
#include "tarn/script/text/TelopWindow.h"
#include "tarn/script/text/TextPager.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr int32_t kPageSound = 5;
constexpr int32_t kCloseSound = 6;

}  // namespace

TextSystemWindow::TextSystemWindow(IfController* owner) : TextWindowBase(owner, kProductType) {
    // Without a pager the state makes OnMessage refuse every message, which is why the other
    // methods use pager_ without a test.
    if (!pager_) {
        state_ = kUnusable;
        return;
    }
    IfParts* root = GetRoot();
    if (!root)
        return;
    root->SetName("text_system");
    buildParts();
    root->SetPosition(0.0f, 0.0f, -50.0f);
    IfMessage m(15);
    sendOwner(&m);
}

// Without the model set no part is made, so the other methods test each part before using it.
void TextSystemWindow::buildParts() {
    KdMlxResource* mlx = TalkModelSet();
    IfParts* root = GetRoot();
    if (!mlx || !root)
        return;
    frame_ = new (std::nothrow) IfFramePart(0, this, mlx->GetTexture(0));
    if (frame_)
        frame_->Attach(root, 0, 0);
    text_ = new (std::nothrow) IfPartsWindowText(1, this, kTalkTextColumns, kTalkTextLines);
    if (text_) {
        text_->SetFlag(kIfNoDraw);
        text_->Attach(root, 0, 0);
    }
    SvObject* sprite = mlx->GetPart(wj_multimodel::kSprites, 1);
    SvObject* texture = mlx->GetSpriteTexture(1);
    // The tag is checked before the cast; an object of another kind is passed on as null.
    const bool isSprite = sprite && std::memcmp(sprite->tag, "HSPR", 4) == 0;
    const bool isSurface = texture && std::memcmp(texture->tag, "HTSF", 4) == 0;
    marker_ = new (std::nothrow)
        IfPartsSprite(2, this, isSprite ? static_cast<SvSprite*>(sprite) : nullptr,
                      isSurface ? static_cast<SvTextureSurface*>(texture) : nullptr);
    if (marker_) {
        marker_->SetFlag(kIfNoDraw);
        marker_->Attach(root, 0, 0);
    }
}

void TextSystemWindow::open(const IfMessage* message) {
    // Opening over an open window first finishes the old text: its reply target is told 3 before
    // takeReplyTarget replaces it, and the 25 sent for it is matched by a 26 unless it was quiet.
    if (state_ & kOpen) {
        notifyTarget(replyTarget_, 3);
        if (!(state_ & kQuiet))
            sendTyped(26);
    }
    // Drops the old options as well. A timer still running from a timed text then has no effect,
    // because the timer message needs kTimed.
    state_ = kOpen;
    takeReplyTarget(message);
    const uint32_t options = uint32_t(message->At(60).i);
    if (options & kCentred)
        state_ |= kCentred;
    if (options & kBottomRight)
        state_ |= kBottomRight;
    if (options & kAtPoint)
        state_ |= kAtPoint;
    IfParts* root = GetRoot();
    if (options & kTimed) {
        state_ |= kTimed;
        pageTime_ = message->At(56).f;
        if (root)
            root->SetTimer(true, pageTime_);
    }
    if (options & kQuiet)
        state_ |= kQuiet;
    else
        sendTyped(25);

    // The size must be set before the text, since the pager measures while taking it.
    pager_->SetFontSize(kTalkFontSize);
    pager_->SetText(static_cast<const char*>(message->At(48).p));
    if (!text_)
        return;
    text_->ClearFlag(kIfNoDraw);
    text_->SetFontSize(kTalkFontSize);
    text_->ShowPage(pager_->GetPage());

    const int16_t columns = message->GetHalf(64);
    const int16_t lines = message->GetHalf(66);
    float textW, textH, frameW, frameH;
    if (state_ & kBottomRight) {
        textW = 280.0f;
        textH = 44.0f;
        frameW = 316.0f;
        frameH = 80.0f;
    } else {
        // Columns and lines from the message win over the measured size. 20 columns and 3 lines
        // give 280 by 44, the same as the fixed bottom right size, and a frame of 316 by 80. The
        // measured size is that of the largest page, so the frame need not change between pages.
        textW = columns > 0 ? float(columns) * 14.0f : pager_->GetWidth();
        textH = lines > 0 ? float(lines) * 15.0f - 1.0f : pager_->GetHeight();
        frameW = textW + 36.0f;
        frameH = textH + 36.0f;
    }
    float x = 0.0f, y = 0.0f;
    // If several placement bits are set, centred wins, then bottom right, then the point; with
    // none the frame sits at 0, 0. At a point the frame is centred across it: a frame 316 wide at
    // x 240 starts at 82.
    if (state_ & kCentred) {
        x = (kTalkScreenWidth - frameW) / 2.0f;
        y = (kTalkScreenHeight - frameH) / 2.0f;
    } else if (state_ & kBottomRight) {
        x = kTalkScreenWidth - frameW;
        y = kTalkScreenHeight - 16.0f - frameH;
    } else if (state_ & kAtPoint) {
        x = float(message->GetHalf(52)) - frameW / 2.0f;
        y = float(message->GetHalf(54)) - textH;
    }
    if (frame_) {
        frame_->SetFrameWidth(frameW);
        frame_->SetFrameHeight(frameH);
        frame_->SetPosition(x, y, 0.0f);
    }
    // The text and the marker sit inside the frame.
    text_->SetPosition(x + (frameW - textW) / 2.0f, y + (frameH - textH) / 2.0f, 0.0f);
    text_->SetTextBox(textW, textH, 0.5f);
    // The marker is placed 16 in from the frame's lower right corner and stays until the window
    // closes, on the last page too.
    if (marker_) {
        marker_->ClearFlag(kIfNoDraw);
        marker_->SetPosition(x + frameW - 16.0f, y + frameH - 16.0f, 0.0f);
    }
    state_ |= kShown;
}

void TextSystemWindow::pageOn() {
    IfParts* root = GetRoot();
    // Stopped first, so a page turned early by a button still gives the next one its full page
    // time.
    if (root)
        root->StopTimer();
    if (pager_->HasNextPage()) {
        IfPlaySe(kPageSound);
        const char* page = pager_->NextPage();
        if (text_)
            text_->ShowPage(page);
        if ((state_ & kTimed) && root)
            root->SetTimer(true, pageTime_);
        return;
    }
    if (marker_)
        marker_->SetFlag(kIfNoDraw);
    // Matches the 25 sent on opening, which a quiet window leaves out too.
    if (!(state_ & kQuiet))
        sendTyped(26);
    // Cleared before 16 goes out, so the state already reads as closed when the owner is told.
    state_ &= ~(kOpen | kShown);
    sendTyped(16);
    IfPlaySe(kCloseSound);
}

int TextSystemWindow::OnMessage(IfParts* sender, IfMessage* message) {
    if (state_ & kUnusable)
        return 0;
    IfParts* root = GetRoot();
    switch (message->id) {
        case 115:
            open(message);
            return 1;
        case 116:
            if (!message->At(48).p) {
                // With the pager emptied, pageOn finds no next page and takes its closing path.
                state_ &= ~kOpen;
                pager_->SetText(nullptr);
                pageOn();
                return 1;
            }
            // Only the pages change: frame, position and running timer stay as open left them.
            pager_->SetText(static_cast<const char*>(message->At(48).p));
            if (text_)
                text_->ShowPage(pager_->GetPage());
            return 1;
        case kIfMsgUpdate:
            // A quiet window ignores the buttons; its pages turn by the timer, and message 116 can
            // close it.
            if ((state_ & kOpen) && !(state_ & kQuiet) && sender && sender == root &&
                (pressedButtons() & kTextWindowPageButtons))
                pageOn();
            return 1;
        case kIfMsgStateEnd:
            if (sender && sender == root && message->sub == 2)
                notifyTarget(replyTarget_, 3);
            return IfController::OnMessage(sender, message);
        case kIfMsgTimer:
            if (state_ & kTimed)
                pageOn();
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}

IfController* TextSystemWindowMake(IfController* manager, int32_t, IfParts*) {
    return new TextSystemWindow(manager);
}

namespace {

void drawWindowText(VokTextBox* text, int batch, const SvMatrix* transform) {
    BmTxtServer::DrawText(text, 0, batch, transform);
}

}  // namespace

// Each of the two windows here is registered under the same number that sendTyped puts into its
// messages to the owner.
void TextWindowsLink() {
    IfPartsWindowText::SetDrawHook(drawWindowText);
    IfSetProductMaker(TextSystemWindow::kProductType, TextSystemWindowMake);
    IfSetProductMaker(TelopWindow::kProductType, TelopWindowMake);
    IfSetProductMaker(IfChoiceProduct::kProductType, IfChoiceProductMake);
}
