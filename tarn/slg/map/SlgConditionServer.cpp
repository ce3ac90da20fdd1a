/*
 * Plays abnormal states on units one after another. Add queues a record at the tail, and Update
 * works from the head, stopping at the first record that is not finished, so later ones wait for
 * its notice. An abnormal-state record applies its condition in its first step and then calls Show
 * until the interface is free. The server owns the records and deletes them on removal, while
 * effects, sounds and notices go through the installed g_show hooks.
 */
#include "tarn/slg/map/SlgConditionServer.h"

#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgConditionServer* g_server = nullptr;
const SlgConditionShowHooks* g_show = nullptr;

SlgDamageUnit* unitOf(int32_t id) {
    return SlgDamageFindUnit(id);
}

bool holds(SlgDamageUnit* u, int32_t state) {
    return u && u->HasCondition(state);
}

}  // namespace

void SlgSetConditionShowHooks(const SlgConditionShowHooks* hooks) {
    g_show = hooks;
}

// ---- Records ----

int SlgAbnormalStateRecord::CanApply() const {
    SlgDamageUnit* u = unitOf(unitId);
    // The unit must exist, have a damage member and have HP left. A unit that already holds the
    // state is refused below, so a state is not added twice.
    if (!u || !u->GetDamageMember() || u->GetHp() == 0)
        return 0;
    // A member holding potential 31 is tested for states 13 to 19 by a test that can never
    // hold (kept as given: such a member refuses nothing).
    return holds(u, state) ? 0 : 1;
}

void SlgAbnormalStateRecord::Apply() {
    if (flags & kApplied)
        return;
    // Marked before the checks, so a refused record also counts as applied and remove does not try
    // it again.
    flags |= kApplied;
    SlgDamageUnit* u = unitOf(unitId);
    if (!CanApply() || !u || u->IsDown())
        return;
    u->AddCondition(state, 2);
    if (BmMember* m = u->GetDamageMember())
        m->ResetHp(false, false, false);
}

int SlgAbnormalStateRecord::Show(bool second) {
    // The one case that answers 1: another notice is still up, so Update keeps its step and asks
    // again on the next call.
    if (showEffect && g_show && g_show->noticeBusy && g_show->noticeBusy())
        return 1;
    SlgDamageUnit* u = unitOf(unitId);
    if (!showEffect || !holds(u, state))
        return 0;
    int32_t s = state;
    // State 25 is presented as states 0 and 8 together, so neither is announced separately on a
    // unit that holds 25.
    if ((s == 0 || s == 8) && holds(u, 25))
        return 0;
    if (s == 25) {
        // The first pass of state 25 shows 0 and the second shows 8. A half the unit already holds
        // by itself is skipped.
        s = second ? 8 : 0;
        if (holds(u, s))
            return 0;
    }
    if (g_show) {
        const bool acting = u->IsActingUnit() != 0;
        if (s == 7) {
            if (g_show->unitEffect)
                g_show->unitEffect(unitId, 2);
            if (g_show->playSe)
                g_show->playSe(301002);
        } else if (s < 9 || s > 18) {
            if (g_show->unitEffect)
                g_show->unitEffect(unitId, 1);
            if (g_show->playSe)
                g_show->playSe(301002);
            if (acting && state >= 19 && state <= 23 && g_show->generalEffect)
                g_show->generalEffect(80);
        } else {
            if (g_show->unitEffect)
                g_show->unitEffect(unitId, 0);
            if (g_show->playSe)
                g_show->playSe(301001);
            if (acting && state >= 14 && state <= 18 && g_show->generalEffect)
                g_show->generalEffect(79);
        }
        if (g_show->showNotice)
            g_show->showNotice(s);
    }
    return 0;
}

// Step 0 runs once, because after Apply the unit holds the state and CanApply would refuse it.
// Steps 1 and 2 repeat while Show reports a busy notice.
void SlgAbnormalStateRecord::Update() {
    switch (step) {
        case 0: {
            if (!CanApply()) {
                flags |= kFinished;
                return;
            }
            Apply();
            SlgDamageUnit* u = unitOf(unitId);
            const BmMember* m = u ? u->GetDamageMember() : nullptr;
            const int32_t mine = g_show && g_show->myInfluence ? g_show->myInfluence() : -1;
            const int32_t acting =
                g_show && g_show->actingInfluence ? g_show->actingInfluence() : -1;
            // Both influences default to -1 without hooks, so mine must be tested first or the two
            // would match each other.
            ownSide = mine >= 0 && ((m && m->GetInfluence() == mine) || acting == mine) ? 1 : 0;
            step = 1;
            // Falling through lets the effect start in the same call that applied the state.
            [[fallthrough]];
        }
        case 1:
            if (Show(false))
                return;
            if (state == 25) {
                // The second half of state 25 waits for a later call, where Show can hold it back
                // until the first notice has gone.
                step = 2;
                return;
            }
            flags |= kFinished;
            return;
        case 2:
            if (Show(true))
                return;
            flags |= kFinished;
            return;
        default:
            flags |= kFinished;
            return;
    }
}

// ---- Server ----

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

SlgConditionServer::SlgConditionServer() : tag_(YqMakeTag("SCCS")) {}

SlgConditionServer::~SlgConditionServer() {
    // Destroyed with the battle: the records go without being applied.
    while (SlgConditionRecord* r = head_) {
        head_ = r->next;
        delete r;
    }
    tail_ = nullptr;
}

// Takes ownership of a record made with new, as remove deletes it. A null record is ignored.
void SlgConditionServer::Add(SlgConditionRecord* r, int32_t unitId, int32_t extra) {
    if (!r)
        return;
    r->server = this;
    r->unitId = unitId;
    r->extra = extra;
    r->flags |= SlgConditionRecord::kAdded;
    r->next = nullptr;
    r->prev = tail_;
    (tail_ ? tail_->next : head_) = r;
    tail_ = r;
}

int SlgConditionServer::remove(SlgConditionRecord* r) {
    // A record that must not be lost is applied here if its turn never came. This precedes the
    // unlinking and the delete.
    if ((r->flags & SlgConditionRecord::kApplyOnRemove) &&
        !(r->flags & SlgConditionRecord::kApplied))
        r->Apply();
    (r->prev ? r->prev->next : head_) = r->next;
    (r->next ? r->next->prev : tail_) = r->prev;
    delete r;
    return 1;
}

void SlgConditionServer::Update() {
    for (SlgConditionRecord* r = head_; r;) {
        // Saved first because remove deletes r. A record added while the last one updates is not
        // seen through this pointer and waits for the next call.
        SlgConditionRecord* next = r->next;
        r->flags &= ~SlgConditionRecord::kAdded;
        // A record whose unit is gone is removed without an update, so it cannot block the queue.
        if (SlgDamageFindUnit(r->unitId)) {
            r->Update();
            if (!(r->flags & SlgConditionRecord::kFinished))
                return;
        }
        remove(r);
        r = next;
    }
}

// Unlike the destructor, this goes through remove, so records marked kApplyOnRemove still take
// effect. Answers 0 when the queue was empty.
int SlgConditionServer::RemoveAll() {
    int answer = 0;
    while (head_)
        answer = remove(head_);
    return answer;
}

int32_t SlgConditionServer::GetCount() const {
    int32_t n = 0;
    for (const SlgConditionRecord* r = head_; r; r = r->next)
        ++n;
    return n;
}
