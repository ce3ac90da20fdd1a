/*
 * Runs the two-way choice window from its opening to its answer. The constructor builds the parts
 * and leaves the root closed; message 115 then opens the window, and each root update turns the
 * pad's buttons into a move, a decision or a cancel. A decision first waits for the cursor's
 * animation, while a cancel closes at once; both pass through close(). The answer goes out only
 * when the root's closing animation ends, in finishDecision(). The flags decided_, cancelled_,
 * closed_ and answered_ keep these steps in order and stop any of them from running twice, and
 * open() resets them all.
 */
#include "tarn/script/text/IfChoiceProduct.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/script/talk/TalkProducts.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

// The layout's parts: 1 frame, 2 question, 3 and 4 the option labels, 5 the cursor.
constexpr int32_t kFramePart = 1, kTextPart = 2, kFirstLabel = 3, kSecondLabel = 4, kCursor = 5;
constexpr int32_t kLayout = 1;
constexpr int32_t kDecideState = 6;
// Decide, cancel, and left or right (digital or the stick) for the first or the second option.
constexpr uint32_t kDecide = 0x20u, kCancel = 0x10u, kLeft = 0x10004u, kRight = 0x20008u;

// The layout's text parts are font texts, so the question and labels draw and take a size.
class ChoiceFactory : public IfPartsFactoryEx {
  public:
    // The result is null when memory runs out.
    IfParts* CreateText(const IfPartsDesc& d) override {
        return new (std::nothrow) IfPartsFontText(d.id, d.owner, d.sprite, d.texture);
    }
};

// Without a pad manager or a routed pad this gives 0, so an update then changes nothing.
uint32_t pressedButtons() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    return pad ? pad->GetPressed() : 0;
}

}  // namespace

// The sprite is cast only after its four tag bytes match "HSPR"; any other object is passed to the
// layout as null. The factory lives on the stack, so it serves only while BuildFromLayout runs. If
// the model set or the layout is missing, no parts are built, but the root is still set up and the
// owner still hears 15.
IfChoiceProduct::IfChoiceProduct(IfController* owner) : IfController(owner, owner, 0) {
    IfPlaySe(5);
    IfParts* root = GetRoot();
    KdMlxResource* set = TalkModelSet();
    if (root && set) {
        SvObject* sprite = set->GetPart(wj_multimodel::kSprites, 0);
        SvObject* texture = set->GetSpriteTexture(0);
        SvSprite* sprites[1] = {sprite && std::memcmp(sprite->tag, "HSPR", 4) == 0
                                    ? static_cast<SvSprite*>(sprite)
                                    : nullptr};
        SvObject* textures[1] = {IfTextureSurfaceOf(texture)};
        KdContainer* layout = set->GetChunkContainer(kLayout);
        if (layout && layout->GetBody()) {
            ChoiceFactory factory;
            BuildFromLayout(&factory, layout->GetBody(), layout->GetBodySize(), sprites, textures,
                            1);
        }
    }
    if (root) {
        SetMain(root);
        // The window stays closed until open() clears this flag.
        root->SetFlag(kIfClosed);
    }
    IfMessage m(15);
    sendOwner(&m);
}

// Sends a bare message id to the server's first manager, with this window's root as the sender.
// open() uses it for 25 and finishDecision() for 26; without a server or a manager nothing is
// sent.
void IfChoiceProduct::tellServer(int32_t id) {
    IfServer* server = IfServer::GetInstance();
    if (IfManager* first = server ? server->GetFirstManager() : nullptr) {
        IfMessage m(id);
        first->OnMessage(GetRoot(), &m);
    }
}

// A null text is a request to close, not an empty question. Since close() sets neither decided_
// nor cancelled_, a window closed this way gives no answer when its root ends.
void IfChoiceProduct::setText(const char* text) {
    if (!text) {
        close();
        return;
    }
    IfParts* part = GetParts(kTextPart);
    // The casts check the part's real type and give null for a missing part, so a layout without a
    // question is simply passed over.
    if (auto* t = dynamic_cast<IfPartsTextBase*>(part))
        t->SetText(text);
    if (auto* f = dynamic_cast<IfPartsFontText*>(part))
        f->SetFontSize(14.0f);
}

// State from an earlier use is cleared first, since the same product can be opened again. A return
// of 0 comes only after the frame and text have been set, when a label or the cursor is missing.
int IfChoiceProduct::open(const IfMessage* message) {
    flags_ = 0;
    cancelled_ = decided_ = answered_ = closed_ = false;
    tellServer(25);
    IfParts* root = GetRoot();
    if (root)
        root->ClearFlag(kIfClosed);
    requester_ = static_cast<IfParts*>(const_cast<void*>(message->value.p));
    // The window requests name the product that waits for the answer by its id.
    replyProduct_ = message->value2.i;
    // With neither a requester nor a product id nobody waits for an answer; the owner gets a 19
    // with value 2 right away, and finishDecision() later leaves its own 19 out.
    if (!requester_ && !replyProduct_) {
        IfMessage none(19);
        none.value.i = 2;
        sendOwner(&none);
    }
    // Only these three option bits are taken from the message; any other bit in it is dropped.
    flags_ |= uint32_t(message->At(60).i) & (kCancelAnswersSecond | kDifficulty | kOption8);
    const float x = float(message->GetHalf(52)), y = float(message->GetHalf(54));
    for (int32_t id : {kFramePart, kCursor})
        if (IfParts* p = GetParts(id)) {
            p->ClearFlag(kIfNoDraw);
            // The frame alone is moved to the message's position and keeps its own depth; the
            // cursor is only made visible.
            if (id == kFramePart)
                p->SetPosition(x, y, p->GetPosition().z);
        }
    setText(static_cast<const char*>(message->At(48).p));
    IfParts* first = GetParts(kFirstLabel);
    IfParts* second = GetParts(kSecondLabel);
    if (!first || !second || !GetParts(kCursor))
        return 0;
    if (flags_ & kDifficulty) {
        if (auto* t = dynamic_cast<IfPartsTextBase*>(first))
            t->SetText("EASY");
        if (auto* t = dynamic_cast<IfPartsTextBase*>(second))
            t->SetText("NORMAL");
    }
    // Only the value 4 starts on the second option; any other value, 0 for instance, starts on the
    // first.
    choice_ = message->value.i == kSecond ? kSecond : kFirst;
    IfParts* cursor = GetParts(kCursor);
    // The cursor is placed by hanging it on a node of its present parent, so its position comes
    // from the layout and not from coordinates here.
    cursor->Attach(cursor->GetParent(), choice_ == kFirst ? kFirstNode : kSecondNode, 0);
    return 1;
}

// Choosing the option already marked returns early, so pressing left again on the first option
// plays no sound and sends nothing.
void IfChoiceProduct::moveTo(int32_t choice) {
    if (choice == choice_)
        return;
    choice_ = choice;
    IfPlaySe(3);
    if (IfParts* cursor = GetParts(kCursor))
        cursor->Attach(cursor->GetParent(), choice_ == kFirst ? kFirstNode : kSecondNode, 0);
    // In the difficulty choice the owner hears of each change of option at once, before anything
    // is decided.
    if (flags_ & kDifficulty) {
        IfMessage m(117);
        m.value.i = choice_;
        m.value.p = requester_;
        sendOwner(&m);
    }
}

// Only starts the decision: the cursor plays its decide state, and OnMessage calls close() when
// that state ends. Setting decided_ here makes later updates ignore the pad meanwhile.
void IfChoiceProduct::decide() {
    decided_ = true;
    // The test before the question mark is taken as a whole: the first option, or either option of
    // the difficulty choice, plays 1. The second option of a plain choice plays 2, the same sound
    // as a cancel.
    IfPlaySe(choice_ == kFirst || (flags_ & kDifficulty) ? 1 : 2);
    if (IfParts* cursor = GetParts(kCursor)) {
        cursor->SetState(kDecideState);
        cursor->SetFlag(kIfPlaying);
    }
    if (IfParts* root = GetRoot())
        root->ClearFlag(kIfActive);
}

void IfChoiceProduct::cancel() {
    IfPlaySe(2);
    // Set before close(), because the root's end is answered only if decided_ or cancelled_ is
    // set.
    cancelled_ = true;
    close();
}

// Runs once for each opening, guarded by answered_. The server is told first, then the requester's
// 19 goes out through the owner, and last the owner's 17.
void IfChoiceProduct::finishDecision() {
    if (answered_)
        return;
    answered_ = true;
    tellServer(26);
    // A cancel replaces the marked option: the difficulty choice answers 0, and otherwise
    // kCancelAnswersSecond makes it 4. The difficulty flag is tested first and wins if both are
    // set.
    if (cancelled_) {
        if (flags_ & kDifficulty)
            choice_ = 0;
        else if (flags_ & kCancelAnswersSecond)
            choice_ = kSecond;
    }
    if (requester_ || replyProduct_) {
        IfMessage r(19);
        r.arg = replyProduct_;
        r.value.i = choice_;
        r.value.p = requester_;
        sendOwner(&r);
    }
    IfMessage made(17);
    made.value.i = choice_;
    sendOwner(&made);
}

// Shared by the decision, the cancel and a null text. closed_ lets only the first call through, so
// the owner gets one 16 for each opening.
void IfChoiceProduct::close() {
    if (closed_)
        return;
    closed_ = true;
    IfPlaySe(6);
    if (IfParts* root = GetRoot()) {
        root->StopTimer();
        root->ClearFlag(kIfActive);
    }
    IfMessage m(16);
    m.arg = kProductType;
    m.value.i = 5;
    sendOwner(&m);
}

int IfChoiceProduct::OnMessage(IfParts* sender, IfMessage* message) {
    if (flags_ & kFailed)
        return 0;
    IfParts* root = GetRoot();
    switch (message->id) {
        case 115:
            return open(message);
        case 116:
            setText(static_cast<const char*>(message->At(48).p));
            return 1;
        case kIfMsgUpdate: {
            // Updates from child parts are ignored, so the pad is read for the root's update
            // alone, and no longer once a decision or a close has begun.
            if (sender != root || decided_ || closed_)
                return 1;
            const uint32_t pressed = pressedButtons();
            // One update acts on one button, in this order: with decide and cancel pressed
            // together, decide wins. The left and right masks hold two bits each, and either bit
            // is enough.
            if (pressed & kDecide)
                decide();
            else if (pressed & kCancel)
                cancel();
            else if (pressed & kLeft)
                moveTo(kFirst);
            else if (pressed & kRight)
                moveTo(kSecond);
            return 1;
        }
        case kIfMsgStateEnd:
            // The root's closing end answers with the choice (in place of the plain close's 17).
            if (sender == root && message->sub == 2) {
                // A window that closed without a decision or a cancel ends here silently.
                if (decided_ || cancelled_)
                    finishDecision();
                return 1;
            }
            // The sender is tested for null first, since a missing cursor also gives null and the
            // two would compare equal.
            if (sender && sender == GetParts(kCursor) && message->sub == kDecideState) {
                close();
                return 1;
            }
            return IfController::OnMessage(sender, message);
        case kIfMsgTimer:
            if (flags_ & kCancelOnTimer)
                cancel();
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}

// The product id and the sender are not used; the manager becomes the new window's owner.
IfController* IfChoiceProductMake(IfController* manager, int32_t, IfParts*) {
    return new IfChoiceProduct(manager);
}
