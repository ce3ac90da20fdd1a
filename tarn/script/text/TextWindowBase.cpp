/*
 * Carries what the message windows have in common: it makes and frees the pager, reads the pad and
 * wraps the messages to the owner. The reply target is kept from one open message to the next and
 * is not freed here.
 */
#include "tarn/script/text/TextWindowBase.h"

#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/if/IfMessage.h"
#include "tarn/script/text/TextPager.h"

TextWindowBase::TextWindowBase(IfController* owner, int32_t productType)
    : IfController(owner, owner, 0),
      pager_(new (std::nothrow) TextPager()),
      productType_(productType) {
    // The windows take the pad's buttons from their root (its update message).
    if (GetRoot())
        SetMain(GetRoot());
}

TextWindowBase::~TextWindowBase() {
    delete pager_;
}

void TextWindowBase::notifyTarget(IfParts* target, int32_t value) {
    IfMessage m(19);
    m.value.i = value;
    m.value.p = target;
    sendOwner(&m);
}

void TextWindowBase::sendTyped(int32_t id) {
    IfMessage m(id);
    m.arg = productType_;
    sendOwner(&m);
}

void TextWindowBase::takeReplyTarget(const IfMessage* message) {
    replyTarget_ = static_cast<IfParts*>(const_cast<void*>(message->value.p));
    if (!replyTarget_)
        notifyTarget(nullptr, 2);
}

uint32_t TextWindowBase::pressedButtons() {
    // Without a manager or a pad no button counts as pressed.
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    return pad ? pad->GetPressed() : 0;
}
