/*
 * Runs at most one action handler per Update, picked by id from a hashed copy of the action table,
 * with a stack of nested calls. Change and call requests are only recorded and are applied before
 * or after the handler, so the current action is not switched while its handler runs. The stack's
 * bottom entry, base_, is a member; the entries above it are allocated and freed here.
 */
#include "tarn/framework/KdAction.h"

#include <cstring>

#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

KdAction::KdAction(const KdActionRow* table) {
    if (table)
        SetActionTable(table);
}

KdAction::~KdAction() {
    while (current_ != &base_) {
        KdActionCall* link = current_->link;
        YqFree(current_, YQ_CALLER());
        current_ = link;
    }
    if (rows_)
        YqFree(rows_, YQ_CALLER());
}

int KdAction::SetActionTable(const KdActionRow* table) {
    if (rows_) {
        YqFree(rows_, YQ_CALLER());
        rows_ = nullptr;
    }
    for (auto& b : buckets_)
        b = nullptr;
    base_.row = nullptr;
    base_.running = 0;
    if (!table)
        return 1;
    uint32_t count = 0;
    // The table must end with a row whose id is -1.
    while (table[count].id != -1)
        ++count;
    if (count == 0)
        return 1;
    rows_ = static_cast<KdActionRow*>(YqAlloc(count * sizeof(KdActionRow), YQ_CALLER()));
    if (!rows_) {
        YqPrintError("KdAction: メモリ確保に失敗");
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        rows_[i] = table[i];
        // The unsigned cast keeps the index in range for negative ids. Rows go in at the chain's
        // head, so of two rows with the same id the later one is found.
        uint32_t b = static_cast<uint32_t>(table[i].id) % kBuckets;
        rows_[i].link = buckets_[b];
        buckets_[b] = &rows_[i];
    }
    return 1;
}

const KdActionRow* KdAction::find(int32_t id) const {
    for (const KdActionRow* r = buckets_[static_cast<uint32_t>(id) % kBuckets]; r; r = r->link)
        if (r->id == id)
            return r;
    return nullptr;
}

int KdAction::request(int32_t id, uint32_t flag) {
    const KdActionRow* row = find(id);
    if (!row) {
        YqPrintWarning("KdAction: 無効なアクション指定(No.=%d)\n", static_cast<int>(id));
        return 0;
    }
    // Both request kinds share pending_, so the last accepted id wins; an unknown id leaves an
    // earlier request untouched.
    pending_ = row;
    requests_ |= flag;
    return 1;
}

int KdAction::ChangeAction(int32_t id) {
    return request(id, kRequestChange);
}

int KdAction::CallAction(int32_t id) {
    return request(id, kRequestCall);
}

void KdAction::EndAction() {
    // Only the flag drops here; Update removes the finished call after the handler returns.
    current_->running = 0;
}

void KdAction::applyRequests() {
    // With both bits set, the change is carried out with the last requested row and the call is
    // dropped.
    if (requests_ & kRequestChange) {
        current_->row = pending_;
        current_->step = 0;
        std::memset(current_->work, 0, sizeof(current_->work));
        current_->running = 1;
    } else if (requests_ & kRequestCall) {
        auto* call = static_cast<KdActionCall*>(YqAlloc(sizeof(KdActionCall), YQ_CALLER()));
        if (call) {
            // Marking the caller as running lets it resume when the call ends, even if it had just
            // ended itself.
            current_->running = 1;
            *call = {};
            call->row = pending_;
            call->running = 1;
            call->link = current_;
            current_ = call;
        } else {
            YqPrintError("KdAction: メモリ確保に失敗,呼び出し失敗");
        }
    }
    requests_ = 0;
}

int KdAction::Update() {
    if (requests_)
        applyRequests();
    if (!current_->running)
        return base_.running;
    if (current_->row) {
        requests_ = 0;
        current_->row->handler(this);
        // An action requested by the handler is set up now but first runs in the next Update.
        if (requests_)
            applyRequests();
    } else {
        current_->running = 0;
    }
    if (!current_->running && current_->link) {
        KdActionCall* done = current_;
        // The caller becomes current again with its step and work as it left them.
        current_ = done->link;
        YqFree(done, YQ_CALLER());
    }
    return base_.running;
}

int KdAction::GetCallDepth() const {
    int depth = 0;
    for (const KdActionCall* c = current_; c->link; c = c->link)
        ++depth;
    return depth;
}
