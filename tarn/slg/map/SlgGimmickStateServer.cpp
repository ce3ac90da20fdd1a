#include "tarn/slg/map/SlgGimmickStateServer.h"

#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgGimmickStateServer* g_instance = nullptr;

}  // namespace

SlgGimmickStateServer::SlgGimmickStateServer(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SGSS"));
    if (!g_instance)
        g_instance = this;
    ClearFlags(kSkipPhase1);
}

SlgGimmickStateServer::~SlgGimmickStateServer() {
    // The states go with the task tree after this body: none may reach the server then.
    for (SlgGimmickState* s = head_; s;) {
        SlgGimmickState* next = s->next_;
        s->next_ = nullptr;
        s->listed_ = false;
        s = next;
    }
    head_ = nullptr;
    if (g_instance == this)
        g_instance = nullptr;
}

SlgGimmickStateServer* SlgGimmickStateServer::GetInstance() {
    return g_instance;
}

void SlgGimmickStateServer::Append(SlgGimmickState* state) {
    if (!state || state->listed_)
        return;
    SlgGimmickState** at = &head_;
    while (*at)
        at = &(*at)->next_;
    *at = state;
    state->next_ = nullptr;
    state->listed_ = true;
    ++count_;
    const int32_t area = state->GetArea();
    if (area >= 0 && area < kAreas)
        ++areaCounts_[area];
}

void SlgGimmickStateServer::Remove(SlgGimmickState* state) {
    if (!state || !state->listed_)
        return;
    for (SlgGimmickState** at = &head_; *at; at = &(*at)->next_) {
        if (*at != state)
            continue;
        *at = state->next_;
        state->next_ = nullptr;
        state->listed_ = false;
        --count_;
        const int32_t area = state->GetArea();
        if (area >= 0 && area < kAreas)
            --areaCounts_[area];
        return;
    }
}

void SlgGimmickStateServer::Step() {
    for (SlgGimmickState* s = head_; s;) {
        SlgGimmickState* next = s->next_;
        if (!s->IsFinished())
            s->ProcessMessages();
        // A handler may have ended the state or its successor: read the link again.
        next = s->listed_ ? s->next_ : next;
        if (s->IsFinished() && !(s->GetFlags() & kKilled))
            s->Kill();
        s = next;
    }
}
