#include "tarn/framework/KdMessage.h"

#include <cstring>

#include "tarn/framework/MessageServer.h"

KdMessage::KdMessage(KdUnit* target, int32_t id)
    : message_(g_pMessageServer ? g_pMessageServer->AllocMessage(id) : nullptr), target_(target) {
    if (message_ && target_) {
        std::memset(message_->ints, 0, sizeof message_->ints);
        std::memset(message_->floats, 0, sizeof message_->floats);
        std::memset(message_->extra, 0, sizeof message_->extra);
        std::memset(message_->extraBytes, 0, sizeof message_->extraBytes);
    }
}

KdMessage::~KdMessage() {
    if (!message_ || !g_pMessageServer)
        return;
    // Only the server and this handle hold a message that no unit took: nobody would ever mark
    // it handled or cancelled, so the server's reference goes with the handle's.
    {
        YqSynchLock lock(g_pMessageServer->Lock());
        if ((message_->flags & kKdMsgServerRef) && message_->refCount == 2) {
            message_->flags &= ~kKdMsgServerRef;
            --message_->refCount;
        }
    }
    g_pMessageServer->ReleaseMessage(message_);
    message_ = nullptr;
}

int KdMessage::Send() {
    if (!message_ || (message_->flags & kKdMsgNoHandler) || !target_)
        return 0;
    // A message a unit holds, or one already handled or cancelled, is not sent again: queueing
    // it a second time would break the queue it is in.
    if (message_->refCount > 2 || (message_->flags & (kKdMsgHandled | kKdMsgCancelled)))
        return 0;
    if (!CanSend())
        return 0;
    OnSend();
    target_->OnMessage(message_);
    return 1;
}

namespace {
bool goodIndex(int& i) {
    i %= 256;
    return i >= 0 && i < 8;
}
}  // namespace

int KdMessage::SetInt(int i, int32_t value) {
    if (!message_ || !goodIndex(i))
        return 0;
    message_->ints[i] = value;
    return 1;
}

int32_t KdMessage::GetInt(int i) const {
    if (!message_ || !goodIndex(i))
        return 0;
    return message_->ints[i];
}

int KdMessage::SetFloat(int i, float value) {
    if (!message_ || !goodIndex(i))
        return 0;
    message_->floats[i] = value;
    return 1;
}

float KdMessage::GetFloat(int i) const {
    if (!message_ || !goodIndex(i))
        return 0.0f;
    return message_->floats[i];
}
