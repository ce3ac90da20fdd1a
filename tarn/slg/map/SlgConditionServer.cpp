#include "tarn/slg/map/SlgConditionServer.h"

namespace {

SlgConditionServer* g_server = nullptr;

}  // namespace

SlgConditionServer* SlgConditionServer::GetInstance() {
    return g_server;
}

SlgConditionServer* SlgConditionServer::Create() {
    if (!g_server)
        g_server = new SlgConditionServer();
    return g_server;
}

void SlgConditionServer::Destroy() {
    delete g_server;
    g_server = nullptr;
}

SlgConditionServer::~SlgConditionServer() {
    RemoveAll();
}

void SlgConditionServer::Add(SlgConditionRecord* r, int32_t unitId, int32_t extra) {
    if (!r)
        return;
    r->server = this;
    r->unitId = unitId;
    r->extra = extra;
    r->flags |= SlgConditionRecord::kAdded;
    r->next = nullptr;
    (tail_ ? tail_->next : head_) = r;
    tail_ = r;
}

int SlgConditionServer::RemoveAll() {
    int removed = 0;
    while (head_) {
        SlgConditionRecord* r = head_;
        head_ = r->next;
        delete r;
        removed = 1;
    }
    tail_ = nullptr;
    return removed;
}

int32_t SlgConditionServer::GetCount() const {
    int32_t n = 0;
    for (const SlgConditionRecord* r = head_; r; r = r->next)
        ++n;
    return n;
}
