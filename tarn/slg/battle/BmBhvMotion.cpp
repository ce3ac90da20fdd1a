/*
 * Blends a unit's motions as it goes from one behaviour state to the next. StartTransition picks a
 * graph for the from/to pair, beginGraph starts the new set's motions beside those already
 * playing, and UpdateMotion drives phaseMachine each frame: graphFrame weighs the blend until the
 * graph ends, then the set restarts alone and setFrame keeps it running. The slots in blend are
 * the shared state: status 0 is free, 1 newly started, 2 carried over from before, 5 due for
 * release. Times are in ticks; multiplying by rate / 60 gives motion frames.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

void put16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, 2);
}
void putF(uint8_t* p, float v) {
    std::memcpy(p, &v, 4);
}

// A track record in host order with three keys.
void writeTrack(uint8_t* r, int16_t id, int16_t target, float start, float leadIn, float tail,
                uint8_t kind, const float keys[6]) {
    // The record is a 28-byte header and three 8-byte keys, each a time and a weight, so r must
    // hold 52 bytes. Clearing first leaves header bytes not written below at zero.
    std::memset(r, 0, 28 + 3 * 8);
    put16(r, id);
    put16(r + 2, 3);
    put16(r + 4, target);
    put16(r + 6, 1);
    putF(r + 8, start);
    putF(r + 12, 1.0f);
    putF(r + 16, leadIn);
    putF(r + 20, tail);
    r[24] = kind;
    r[25] = 1;
    for (int i = 0; i < 6; ++i)
        putF(r + 28 + 4 * i, keys[i]);
}

}  // namespace

CBmBhvMotUnit::CBmBhvMotUnit(int32_t id) : CBmBhvUnit(id) {
    tag = YqMakeTag("TMUB");
    custom.unit = this;
}

// Releasing a slot may call StopLayer, so a bound controller must still exist when the unit is
// destroyed.
CBmBhvMotUnit::~CBmBhvMotUnit() {
    ReleaseSlots();
    ClearData();
}

// State nodes sit in raw storage, so their destructors run by hand before nodeBlock is freed. All
// list heads and current pointers are cleared with it, because they may point into the nodes;
// blend slots are left to ReleaseSlots.
void CBmBhvMotUnit::ClearData() {
    for (uint32_t i = 0; i < stateNodeCount; ++i)
        stateNodes[i].~CBmBhvState();
    ::operator delete(nodeBlock);
    nodeBlock = nullptr;
    stateNodes = nullptr;
    setNodes = nullptr;
    graphNodes = nullptr;
    trackNodes = nullptr;
    stateNodeCount = 0;
    states = nullptr;
    stateCount = 0;
    current = nullptr;
    graphs = nullptr;
    graphCount = 0;
    sets = nullptr;
    setCount = 0;
    currentGraph = nullptr;
    currentSet = nullptr;
    shownSet = nullptr;
}

// The controller is cached here and again in blend, so an owner whose controller changes has to be
// bound again. A null owner clears both.
void CBmBhvMotUnit::BindOwner(CBmBhvOwner* o) {
    owner = o;
    controller = o ? o->GetBhvController() : nullptr;
    blend.owner = owner;
    blend.controller = controller;
}

// The first match wins if an id occurs twice, and null means no such set.
CBmBhvMotionSet* CBmBhvMotUnit::FindSet(int32_t id) const {
    for (CBmBhvMotionSet* s = sets; s; s = s->next)
        if (s->id == id)
            return s;
    return nullptr;
}

CBmBhvGraph* CBmBhvMotUnit::FindGraph(int16_t fk, int16_t fi, int16_t tk, int16_t ti) const {
    for (CBmBhvGraph* g = graphs; g; g = g->next)
        if (g->fromKind == fk && g->fromId == fi && g->toKind == tk && g->toId == ti)
            return g;
    return nullptr;
}

// ---- Queries ----

int32_t CBmBhvMotUnit::QueryState(int32_t id) const {
    // Returns 0 when id is not current or updateMode is not 0, 1 while the transition runs, 2 once
    // the set plays alone, and 3 when it has finished. A looping set also reports 3 from its first
    // wrap onward, since setEnd stays set until the next change.
    if (!current || current->id != id || updateMode != 0)
        return 0;
    if (phase < 3)
        return 1;
    return setEnd || oneShotFinished ? 3 : 2;
}

int CBmBhvMotUnit::IsSettled(int32_t id) const {
    const int32_t q = QueryState(id);
    return q == 2 || q == 3;
}

// A state that is not current counts as out, so this is also true for an id that was never
// entered.
int CBmBhvMotUnit::IsOutOrDone(int32_t id) const {
    const int32_t q = QueryState(id);
    return q == 0 || q == 3;
}

// True during the transitions 3 to 20, 5 to 0 and 22 to 0, and whenever updateMode is not 0.
// ApplyTwist uses it to fade the twist.
int CBmBhvMotUnit::IsRecovering() const {
    if (updateMode != 0)
        return 1;
    if (phase >= 3 || fromKind != 0 || toKind != 0)
        return 0;
    return (toId == 20 && fromId == 3) || (toId == 0 && (fromId == 5 || fromId == 22));
}

int CBmBhvMotUnit::CanInterrupt() const {
    const int32_t s = GetCurrentStateId();
    if (s >= 20 && s <= 25)
        return 0;
    // Tested before the check on 21 and 23, so a transition out of those states can be interrupted
    // when it runs on the built-in cross-fade.
    if (defaultGraph)
        return 1;
    if (fromKind == 0 && (fromId == 21 || fromId == 23) && phase < 3)
        return 0;
    return 1;
}

int32_t CBmBhvMotUnit::GetMemberId() {
    return owner ? owner->GetBhvMemberId() : -1;
}

// Both formats print the same ids; the second "<" shows that the move from fromId to toId was
// still in progress.
void CBmBhvMotUnit::PrintAccepted(int32_t id) {
    if (phase == 3 || phase == 4)
        YqPrintf("[Bhv]Accepted:No.%d < No.%d No.%d MemberId = %d\n", int(id), int(toId),
                 int(fromId), int(GetMemberId()));
    else
        YqPrintf("[Bhv]Accepted:No.%d < No.%d < No.%d MemberId = %d\n", int(id), int(toId),
                 int(fromId), int(GetMemberId()));
}

// Ids are stored in 16 bits, so newId must fit. Track targets are rewritten inside the records
// themselves, for graphs and sets alike, while set ids change only for kind 0.
void CBmBhvMotUnit::RenameId(int32_t kind, int32_t oldId, int32_t newId) {
    CBmBhvUnit::RenameId(kind, oldId, newId);
    const auto n = int16_t(newId);
    for (CBmBhvGraph* g = graphs; g; g = g->next) {
        if (g->fromKind == kind && g->fromId == oldId)
            g->fromId = n;
        if (g->toKind == kind && g->toId == oldId)
            g->toId = n;
        for (CBmBhvTrackNode* t = g->tracks.first; t; t = t->next)
            if (t->Kind() == kind && t->Target() == oldId)
                BhvSetS16(t->record + 4, n);
    }
    for (CBmBhvMotionSet* s = sets; s; s = s->next) {
        if (kind == 0 && s->id == oldId)
            s->id = n;
        for (CBmBhvTrackNode* t = s->tracks.first; t; t = t->next)
            if (t->Kind() == kind && t->Target() == oldId)
                BhvSetS16(t->record + 4, n);
    }
}

// ---- Durations ----

float CBmBhvMotUnit::motionRate(const CBmBhvTrackNode* t) const {
    SvMotion* m = owner ? owner->GetBhvMotion(t->Target()) : nullptr;
    const float r = m ? m->GetRate() : 0.0f;
    // The fallback of 60 makes one tick one frame and keeps trackDuration from dividing by zero.
    return r > 0.0f ? r : 60.0f;
}

// Motion tracks last as long as their motion, other kinds until their last key. A 30-frame motion
// at rate 30 gives 30 * 60 / 30 - 1 = 59 ticks; with speed 1, repeat 2, start 0, lead-in 10 and no
// tail, the track ends at 10 + 118 = 128. A speed of 0 counts as 1.
float CBmBhvMotUnit::trackDuration(const CBmBhvTrackNode* t) const {
    if (t->Kind() == 2 || t->Kind() == 4) {
        SvMotion* m = owner ? owner->GetBhvMotion(t->Target()) : nullptr;
        const float r = motionRate(t);
        const float ticks = m ? m->GetLength() * 60.0f / r - 1.0f : 0.0f;
        const float speed = t->Speed() != 0.0f ? t->Speed() : 1.0f;
        return t->Start() + t->LeadIn() + ticks / speed * float(t->Repeat()) + t->Tail();
    }
    return t->Start() + t->LastKeyTime();
}

float CBmBhvMotUnit::setDuration(const CBmBhvMotionSet* set) const {
    if (!set)
        return 0.0f;
    float d = 0.0f;
    for (CBmBhvTrackNode* t = set->tracks.first; t; t = t->next)
        d = std::max(d, trackDuration(t));
    // A looping set gets one extra tick to wrap from its last frame to its first; a one-shot set
    // (mode 1) stops on its last frame. setFrame takes the tick off again.
    return set->mode == 1 ? d : d + 1.0f;
}

float CBmBhvMotUnit::GetSetDuration(int32_t id) const {
    return setDuration(FindSet(id));
}

SvMotion* CBmBhvMotUnit::GetSetMotion(int32_t id, int32_t n) const {
    const CBmBhvMotionSet* set = FindSet(id);
    const CBmBhvTrackNode* t = set ? set->tracks.At(n) : nullptr;
    return t && t->Kind() == 2 && owner ? owner->GetBhvMotion(t->Target()) : nullptr;
}

// ---- Slots ----

int32_t CBmBhvMotUnit::freeSlot() const {
    for (int32_t i = 0; i < blend.slotCount; ++i)
        if (blend.slots[i].status == 0)
            return i;
    return -1;
}

void CBmBhvMotUnit::releaseSlot(int32_t i) {
    CBmBhvBlendSlot& s = blend.slots[i];
    if (s.status == 0)
        return;
    // The base motion is left on the controller, which plays it as its main motion and not as a
    // layer with a handle.
    if (!s.base && controller)
        controller->StopLayer(s.handle);
    s = CBmBhvBlendSlot();
    --blend.active;
}

void CBmBhvMotUnit::ReleaseSlots() {
    for (int32_t i = 0; i < blend.slotCount; ++i)
        releaseSlot(i);
    // With active at 0, the next motion that startTracks starts becomes the base.
    blend.active = 0;
}

// Gives each motion track (kind 2) a slot; role 1 marks tracks of a set, role 2 tracks of a graph.
// Once the slots are full, further tracks are skipped. A track whose motion is missing still takes
// a slot, and can even become the base.
void CBmBhvMotUnit::startTracks(const CBmBhvTrackList& list, int32_t role, int loop, float start) {
    for (CBmBhvTrackNode* t = list.first; t; t = t->next) {
        if (t->Kind() != 2)
            continue;
        const int32_t i = freeSlot();
        if (i < 0)
            continue;
        CBmBhvBlendSlot& s = blend.slots[i];
        SvMotion* m = owner ? owner->GetBhvMotion(t->Target()) : nullptr;
        const float r = motionRate(t);
        s = CBmBhvBlendSlot();
        s.status = 1;
        s.motion = t->Target();
        s.trackId = t->Id();
        s.role = uint8_t(role);
        if (blend.active == 0) {
            s.base = true;
            s.layerOrder = 255;
            // Start is in ticks: 30 ticks into a motion of rate 30 is frame 15.
            if (controller && m)
                controller->Play(m, loop ? 2 : 1, 1, start * r / 60.0f);
        } else {
            float at = start;
            // A graph track that begins before time 0 is entered part way: with Start() at -10 and
            // start at 0, it begins 10 ticks in.
            if (role == 2 && t->Start() < 0.0f)
                at -= t->Start();
            if (controller && m)
                s.handle = controller->PlayLayer(m, loop ? 2 : 1, 0.0f, 0.0f, at * r / 60.0f);
        }
        ++blend.active;
    }
}

// Shares are kept in normWeight and weight is left as it is. Negative weights count as 0, and a
// sum of 0 gives zero shares instead of a division by zero.
void CBmBhvMotUnit::normaliseWeights() {
    float sum = 0.0f;
    for (const CBmBhvBlendSlot& s : blend.slots)
        if (s.status != 0)
            sum += std::max(s.weight, 0.0f);
    for (CBmBhvBlendSlot& s : blend.slots)
        if (s.status != 0)
            s.normWeight = sum > 0.0f ? std::max(s.weight, 0.0f) / sum : 0.0f;
}

// Turns weights into layer factors. Each layer covers part of what the layers above it leave, so
// its factor is its weight divided by that rest. With weights 0.25, 0.25 and a base of 0.5, the
// factors are 0.25 and 0.25 / 0.75 = 0.33, which leaves 0.5 for the base. The weights must add up
// to 1 for this to hold.
void CBmBhvMotUnit::applyLayers(int freeze) {
    int32_t order[CBmBhvMotBlendInfo::kSlots];
    int32_t n = 0;
    for (int32_t i = 0; i < blend.slotCount; ++i) {
        CBmBhvBlendSlot& s = blend.slots[i];
        if (s.status == 0)
            continue;
        s.layerOrder = s.base ? 255 : uint8_t(controller ? controller->GetLayerSlot(s.handle) : 0);
        if (!s.base)
            order[n++] = i;
    }
    // Top layer first.
    for (int32_t a = 1; a < n; ++a)
        for (int32_t b = a;
             b > 0 && blend.slots[order[b]].layerOrder > blend.slots[order[b - 1]].layerOrder; --b)
            std::swap(order[b], order[b - 1]);
    float rest = 1.0f;
    for (int32_t k = 0; k < n; ++k) {
        CBmBhvBlendSlot& s = blend.slots[order[k]];
        s.factor = s.weight > 0.0f && rest > 0.0f ? std::min(s.weight / rest, 1.0f) : 0.0f;
        rest *= 1.0f - s.factor;
    }
    if (!controller)
        return;
    for (const CBmBhvBlendSlot& s : blend.slots) {
        if (s.status == 0)
            continue;
        const float speed = freeze ? 0.0f : s.speed;
        if (s.base) {
            controller->SetMainSpeed(speed);
            controller->SetMainLoop(1);
        } else {
            controller->SetLayerWeight(s.handle, s.factor);
            controller->SetLayerSpeed(s.handle, speed);
            controller->SetLayerLoop(s.handle, 1);
        }
    }
}

// ---- Timeline ----

void CBmBhvMotUnit::advanceTime() {
    const float dt = playSpeed * (owner ? owner->GetBhvFrameStep() : 1.0f);
    if (dt <= 0.0f)
        return;
    time += dt;
    // Ends early if another step would overshoot the end by more than one tick. With duration 10
    // and dt 4, time 8 already ends it, because 12 is more than 11.
    if (time < duration && time + dt <= duration + 1.0f)
        return;
    if (phase == 2) {
        // Carries the time left over from the graph onto the set's own timeline. Since this branch
        // comes first, a one-shot set can't finish during a transition.
        time = time - duration + toSetStart;
        graphEnd = 1;
    } else if (currentSet && currentSet->mode == 1) {
        oneShotFinished = 1;
        for (CBmBhvBlendSlot& s : blend.slots)
            if (s.status != 0)
                s.speed = 0.0f;
        time = duration;
        applyLayers(1);
        // Has to follow applyLayers, which turns the main loop on again. Time stays pinned at the
        // end, so this branch runs again on later frames and the last pose holds.
        if (controller)
            controller->SetMainLoop(0);
    } else {
        time = 0.0f;
    }
    // Set on the first wrap or finish after the transition; QueryState then answers 3.
    if (updateMode == 0 && phase == 4)
        setEnd = 1;
}

// Weighs the set's own motions by their key curves, then scales them so that they add up to
// newSetWeight: 1 when the set plays alone, or the graph's second weight during a blend.
void CBmBhvMotUnit::setFrame(float newSetWeight) {
    if (!currentSet)
        return;
    // The graph's second track times the entry of the new set.
    const CBmBhvTrackNode* curve1 = currentGraph ? currentGraph->tracks.At(1) : nullptr;
    const bool inGraph = currentGraph && phase == 2;
    const bool oneShot = currentSet->mode == 1;
    const float setLength = setDuration(currentSet) - (oneShot ? 0.0f : 1.0f);
    float sum = 0.0f;
    CBmBhvBlendSlot* used[CBmBhvMotBlendInfo::kSlots];
    int32_t n = 0;
    for (CBmBhvTrackNode* t = currentSet->tracks.first; t; t = t->next) {
        if (t->Kind() != 2)
            continue;
        CBmBhvBlendSlot* s = nullptr;
        // Only role 1 matches, so motions that SettleBlend has moved to role 0 are not taken for
        // this set's, even when ids are equal.
        for (CBmBhvBlendSlot& c : blend.slots)
            if (c.status != 0 && c.role == 1 && c.trackId == t->Id() && c.motion == t->Target())
                s = &c;
        if (!s)
            continue;
        used[n++] = s;
        s->speed = 1.0f;
        float local;
        if (inGraph && curve1) {
            // Before the entry track starts, the motion is silent and frozen; during its lead-in
            // it takes weight but waits on its first frame.
            if (time < curve1->Start()) {
                s->weight = 0.0f;
                s->speed = 0.0f;
                continue;
            }
            local = time - curve1->Start();
            if (local < curve1->LeadIn()) {
                local = 0.0f;
                s->speed = 0.0f;
            }
        } else {
            local = std::min(time, duration);
        }
        const float end = t->Start() + t->LastKeyTime() * float(t->Repeat() > 0 ? t->Repeat() : 1);
        float w;
        // Past its last key, a track keeps its final weight only if it lasts as long as the whole
        // set (within 0.1 tick); a shorter one drops to 0.
        if (t->keyCount > 0 && local > end)
            w = std::fabs(trackDuration(t) - setLength) <= 0.1f ? t->KeyValue(t->keyCount - 1)
                                                                : 0.0f;
        else
            w = t->CurveValue(local);
        s->weight = std::max(w, 0.0f);
        const float bodyStart = t->Start() + t->LeadIn();
        const float bodyEnd = trackDuration(t) - t->Tail();
        // Track speed applies only between lead-in and tail. A one-shot motion stands still after
        // that span, and in phase 4 before it as well.
        if (local >= bodyStart && local <= bodyEnd)
            s->speed *= t->Speed();
        else if (oneShot && local > bodyEnd)
            s->speed = 0.0f;
        if (oneShot && phase == 4 && local < bodyStart)
            s->speed = 0.0f;
        sum += s->weight;
    }
    // Weights 1 and 3 with a share of 0.5 become 0.125 and 0.375.
    for (int32_t i = 0; i < n; ++i)
        used[i]->weight = sum > 0.0f ? used[i]->weight / sum * newSetWeight : 0.0f;
}

void CBmBhvMotUnit::graphFrame() {
    if (!currentGraph)
        return;
    // Speeds are set afresh each frame because the code below multiplies them. Old motions stay
    // frozen if hold says their one-shot set had already finished.
    for (CBmBhvBlendSlot& s : blend.slots)
        if (s.status != 0)
            s.speed = hold && s.status == 2 ? 0.0f : 1.0f;
    const int32_t count = std::min(currentGraph->tracks.count, kMaxGraphTracks);
    float sum = 0.0f;
    int32_t i = 0;
    for (CBmBhvTrackNode* t = currentGraph->tracks.first; t && i < count; t = t->next, ++i) {
        float w = t->CurveValue(time);
        // The second track's curve is stretched after its lead-in to span the whole set. With
        // start 0, lead-in 10, last key 40 and c = 60, time 40 reads the curve at 10 + 30 / 60 *
        // 30 = 25. Beyond c ticks from its start it keeps the last key's value.
        if (i == 1 && currentSet && time >= t->Start()) {
            const float rep = float(t->Repeat() > 0 ? t->Repeat() : 1);
            const float c = setDuration(currentSet) * rep - (rep > 1.0f ? 1.0f : 0.0f);
            const float g = t->Start() + t->LeadIn();
            if (time >= g && time > t->Start() + c)
                w = t->keyCount > 0 ? t->KeyValue(t->keyCount - 1) : 0.0f;
            else if (time >= g && c > 0.0f)
                w = t->CurveValue(g + (t->LastKeyTime() - t->LeadIn()) / c * (time - g));
        }
        graphWeights[i] = std::max(w, 0.0f);
        sum += graphWeights[i];
    }
    for (int32_t k = count; k < kMaxGraphTracks; ++k)
        graphWeights[k] = 0.0f;
    // If every curve is 0 the weights stay 0.
    if (sum > 0.0f)
        for (int32_t k = 0; k < count; ++k)
            graphWeights[k] /= sum;
    // The old motions together weigh w[0].
    float old = 0.0f;
    for (const CBmBhvBlendSlot& s : blend.slots)
        if (s.status == 2)
            old += s.normWeight;
    // normWeight still holds the shares from SettleBlend, so the old motions fade together and
    // keep their proportions.
    for (CBmBhvBlendSlot& s : blend.slots)
        if (s.status == 2)
            s.weight = old > 0.0f ? s.normWeight / old * graphWeights[0] : 0.0f;
    setFrame(count > 1 ? graphWeights[1] : 0.0f);
    // Transition motions.
    i = 0;
    for (CBmBhvTrackNode* t = currentGraph->tracks.first; t && i < count; t = t->next, ++i) {
        // Tracks 0 and 1 are the weight curves of the old and new sets; from the third on, a kind
        // 2 track is a motion of the transition itself.
        if (i < 2 || t->Kind() != 2)
            continue;
        for (CBmBhvBlendSlot& s : blend.slots) {
            if (s.status == 0 || s.role != 2 || s.trackId != t->Id())
                continue;
            s.weight = graphWeights[i];
            const float bodyStart = t->Start() + t->LeadIn();
            const float bodyEnd = trackDuration(t) - t->Tail();
            if (time >= bodyStart && time <= bodyEnd)
                s.speed *= t->Speed();
            else
                s.speed = 0.0f;
        }
    }
    if (currentGraph->synch >= 1000)
        for (CBmBhvBlendSlot& s : blend.slots)
            if (s.status == 2)
                s.speed = 0.0f;
    applyLayers(oneShotFinished);
}

// Expects current to be the target state already, since the new set is looked up by its id. Old
// motions keep their slots, so the new ones join them as layers.
void CBmBhvMotUnit::beginGraph() {
    currentSet = current ? FindSet(current->id) : nullptr;
    if (!currentSet || !currentGraph)
        return;
    const int loop = currentSet->mode == 0;
    startTracks(currentSet->tracks, 1, loop, 0.0f);
    startTracks(currentGraph->tracks, 2, loop, 0.0f);
    // A synch of 1000 or more freezes the outgoing motions; graphFrame repeats this each frame
    // because it resets the speeds.
    if (currentGraph->synch >= 1000)
        for (CBmBhvBlendSlot& s : blend.slots)
            if (s.status == 2)
                s.speed = 0.0f;
    updateMode = 0;
    duration = float(currentGraph->length);
    // A graph of one tick or less has nothing to blend, so it goes straight to the handover in
    // phase 3.
    phase = duration <= 1.0f ? 3 : 0;
    graphEnd = 0;
    oneShotFinished = 0;
    time = 0.0f;
    const CBmBhvTrackNode* second = currentGraph->tracks.At(1);
    // How far the set has played when the graph ends: length 20 with the second track starting at
    // 5 and a lead-in of 5 gives 10.
    toSetStart = duration - (second ? second->Start() + second->LeadIn() : 0.0f);
    if (phase == 3)
        time = toSetStart;
}

// Makes a plain cross-fade for pairs without a graph. The old track starts at -dFrom, which puts
// its middle key at time 0: with a = 10 it falls from 1 at tick 0 to 0 at tick 9, while the new
// one rises from 0 to 1 at tick 10. Graph, tracks and records are members and are overwritten by
// the next call.
void CBmBhvMotUnit::buildDefaultGraph() {
    const float a = float(kDefaultBlend), u = a - 1.0f;
    const float dFrom = GetSetDuration(fromId), dTo = GetSetDuration(toId);
    const float k0[6] = {0.0f, 1.0f, dFrom, 1.0f, dFrom + u, 0.0f};
    const float k1[6] = {0.0f, 0.0f, a, 1.0f, dTo + u, 1.0f};
    writeTrack(defaultRecords_[0], 0, fromId, -dFrom, 0.0f, a, fromKind == 1 ? 1 : 0, k0);
    writeTrack(defaultRecords_[1], 1, toId, 0.0f, a, 0.0f, toKind == 1 ? 1 : 0, k1);
    defaultGraph_ = CBmBhvGraph();
    defaultGraph_.fromKind = fromKind;
    defaultGraph_.fromId = fromId;
    defaultGraph_.toKind = toKind;
    defaultGraph_.toId = toId;
    defaultGraph_.length = int16_t(a);
    defaultGraph_.synch = -1;
    for (int i = 0; i < 2; ++i) {
        defaultTracks_[i] = {nullptr, defaultRecords_[i], defaultRecords_[i] + 28, 3};
        defaultGraph_.tracks.Append(&defaultTracks_[i]);
    }
}

void CBmBhvMotUnit::StartTransition() {
    flags |= kBusy;
    setEnd = 0;
    // A fromKind of -1 means there is nothing to blend from, so the set is shown at once.
    if (fromKind == -1) {
        ChangeMotionSet(toId);
    } else {
        CBmBhvGraph* g = FindGraph(fromKind, fromId, toKind, toId);
        defaultGraph = 0;
        if (!g) {
            YqPrintf("[Bhv]NO Transition Graph(No.%d > No.%d) MemberId = %d\n", int(fromId),
                     int(toId), int(GetMemberId()));
            buildDefaultGraph();
            g = &defaultGraph_;
            defaultGraph = 1;
        }
        currentGraph = g;
        // A synch from 0 to 999 is a frame of the current main motion to wait for; UpdateMotion
        // polls for it in mode 4. Other values start the graph now.
        if (g->synch < 0 || g->synch >= 1000) {
            beginGraph();
        } else {
            updateMode = 4;
            phase = 4;
            YqPrintf("Bhv Synch Motion Frame %.3f\n", double(g->synch));
        }
    }
    // The controller plays each motion at its own rate and the timeline counts ticks, so
    // neither is scaled by the set's first motion's rate (that would count it twice).
    playSpeed = 1.0f;
    controllerSpeed_ = playSpeed;
    if (controller)
        controller->SetSpeedScale(playSpeed);
}

// Switches to a set without blending, start ticks in. Returns 4 if there are no sets, 2 for an
// unknown id and 3 otherwise.
int32_t CBmBhvMotUnit::ChangeMotionSet(int32_t id, float start) {
    if (setCount == 0)
        return 4;
    CBmBhvMotionSet* set = FindSet(id);
    shownSet = set;
    if (!set)
        return 2;
    defaultGraph = 0;
    flags |= kReady;
    pending = 0;
    setEnd = graphEnd = oneShotFinished = 0;
    // An empty set also returns 3 but leaves the slots as they are, so the previous motions play
    // on.
    if (set->tracks.count == 0)
        return 3;
    // Marks that there is no state to blend from.
    fromKind = -1;
    fromId = 0;
    toKind = 0;
    toId = int16_t(id);
    ReleaseSlots();
    currentGraph = nullptr;
    currentSet = set;
    startTracks(set->tracks, 1, set->mode == 0, start);
    if (CBmBhvState* s = FindState(id))
        current = s;
    updateMode = 0;
    phase = 4;
    time = start;
    duration = setDuration(set);
    return 3;
}

// Returns 0 when not ready, 1 if id is already current and 3 when queued; otherwise it passes on
// the result of ChangeMotionSet, where 3 means the set was accepted.
int32_t CBmBhvMotUnit::RequestBehavior(int32_t id) {
    if (!IsReady())
        return 0;
    if (current && current->id == id)
        return 1;
    if (!owner || owner->IsPlayingMotion()) {
        queueRequest(id);
        return 3;
    }
    return ChangeMotionSet(id);
}

// Turns what is playing into the old side of the next blend: newly started motions become status
// 2, earlier ones are marked 5 and released. A set motion of weight 0 is kept, any other silent
// one goes.
void CBmBhvMotUnit::SettleBlend() {
    for (CBmBhvBlendSlot& s : blend.slots) {
        if (s.status == 0)
            continue;
        if (s.weight <= 0.0f) {
            if (s.role == 1) {
                s.status = 2;
                s.role = 0;
            } else {
                s.status = 5;
            }
        } else if (s.status == 1) {
            s.status = 2;
            s.role = 0;
        } else if (s.status == 2) {
            s.status = 5;
        }
    }
    // A second pass, because choosing a new base needs the final status of all slots.
    for (int32_t i = 0; i < blend.slotCount; ++i) {
        CBmBhvBlendSlot& s = blend.slots[i];
        if (s.status != 5)
            continue;
        if (s.base) {
            // The first playing slot becomes the base motion; without one the controller keeps
            // its base motion.
            for (CBmBhvBlendSlot& p : blend.slots) {
                if (p.status != 2 || p.base)
                    continue;
                if (controller)
                    controller->PromoteLayer(p.handle);
                p.base = true;
                p.handle = 0;
                break;
            }
        }
        releaseSlot(i);
    }
    normaliseWeights();
    // applyLayers reads weight, not normWeight, and needs a sum of 1 after slots have gone.
    for (CBmBhvBlendSlot& s : blend.slots)
        if (s.status != 0)
            s.weight = s.normWeight;
    applyLayers(0);
    hold = oneShotFinished;
}

// ---- Per frame ----

void CBmBhvMotUnit::phaseMachine() {
    flags |= kBusy;
    switch (phase) {
        case 0:
            if (!owner || !controller)
                return;
            if (!currentSet)
                currentSet = current ? FindSet(current->id) : nullptr;
            if (!currentSet)
                return;
            phase = 1;
            [[fallthrough]];
        case 1:
            if (!owner->IsPlayingMotion())
                return;
            for (CBmBhvBlendSlot& s : blend.slots)
                if (s.status != 0) {
                    // Only weight and factor are cleared; graphFrame still needs normWeight.
                    s.weight = 0.0f;
                    s.factor = s.base ? 1.0f : 0.0f;
                }
            phase = 2;
            [[fallthrough]];
        case 2:
            // The pose is set before time moves on, so the first tick of the graph is shown too.
            graphFrame();
            advanceTime();
            if (graphEnd) {
                phase = 3;
                graphEnd = 0;
            }
            return;
        case 3: {
            if (!currentSet)
                return;
            // Restarts the set with empty slots so that its first motion becomes the base. The
            // start point toSetStart continues from where the blend had brought it.
            for (int32_t i = 0; i < blend.slotCount; ++i) {
                if (blend.slots[i].base)
                    blend.slots[i].handle = 0;
                releaseSlot(i);
            }
            blend.active = 0;
            currentGraph = nullptr;
            startTracks(currentSet->tracks, 1, currentSet->mode == 0, toSetStart);
            duration = setDuration(currentSet);
            shownSet = currentSet;
            phase = 4;
            flags &= ~kBusy;
            setFrame(1.0f);
            applyLayers(oneShotFinished);
            return;
        }
        case 4:
            flags &= ~kBusy;
            setFrame(1.0f);
            applyLayers(oneShotFinished);
            advanceTime();
            return;
        default:
            return;
    }
}

void CBmBhvMotUnit::UpdateMotion() {
    custom.previousState = custom.currentState;
    custom.currentState = GetCurrentStateId();
    if (custom.mode == 1) {
        // In the target state the value jumps to its target. Elsewhere it loses a tenth per call,
        // 0.5 to 0.45, and goes to 0 once that step is 0.01 or less. The target is cleared too, so
        // it must be set again before the state is next entered.
        if (custom.currentState == custom.targetState) {
            custom.value = custom.target;
        } else {
            custom.target = 0.0f;
            const float step = -custom.value * 0.1f;
            custom.value = std::fabs(step) <= 0.01f ? 0.0f : custom.value + step;
        }
    }
    if (paused)
        controllerSpeed_ = 0.0f;
    else if (std::fabs(controllerSpeed_) <= 0.001f)
        controllerSpeed_ = playSpeed;
    if (controller)
        controller->SetSpeedScale(controllerSpeed_);
    switch (updateMode) {
        case 0:
            phaseMachine();
            return;
        case 4: {
            flags |= kBusy;
            if (phase != 4 || !currentGraph)
                return;
            const float step = owner ? owner->GetBhvFrameStep() : 1.0f;
            const float frame = controller ? controller->Main().frame : 0.0f;
            // Frame 0 counts as well as the synch frame, and one step of tolerance keeps either
            // from being skipped between two updates.
            if (std::fabs(frame) <= step || std::fabs(frame - float(currentGraph->synch)) <= step) {
                beginGraph();
                // Once beginGraph has set updateMode to 0, this call runs the phase machine in the
                // same frame.
                if (!(flags & kNoMotionUpdate))
                    UpdateMotion();
            }
            return;
        }
        case 5: {
            // Runs time backwards to 0, then returns to forward play in mode 0.
            const float dt = playSpeed * (owner ? owner->GetBhvFrameStep() : 1.0f);
            time -= dt;
            if (time < 0.0f) {
                time = 0.0f;
                SetForwardMode();
                updateMode = 0;
            }
            return;
        }
        default:
            return;
    }
}

void CBmBhvMotUnit::SetReverseMode() {
    setPlayMode(4);
}
void CBmBhvMotUnit::SetForwardMode() {
    setPlayMode(2);
}

void CBmBhvMotUnit::setPlayMode(int type) {
    if (!controller)
        return;
    controller->SetMainType(type);
    for (const CBmBhvBlendSlot& s : blend.slots)
        if (s.status != 0 && !s.base)
            controller->SetLayerType(s.handle, type);
}

void CBmBhvMotUnit::SetTwist(float a, float b, float c) {
    twistParams[0] = a;
    twistParams[1] = b;
    twistParams[2] = c;
    twistAngle = a;
}

void CBmBhvMotUnit::SetCustom(int32_t mode, int32_t stateId) {
    custom.mode = mode;
    custom.targetState = stateId;
}

// Uses a tolerance of 0.001 instead of an exact float comparison.
int CBmBhvMotUnit::IsCustomSettled() const {
    return std::fabs(custom.target - custom.value) <= 0.001f;
}

int CBmBhvMotUnit::SampleSetMotion(int32_t id, int32_t n, SvMatrix* out, int32_t node,
                                   float time) const {
    const CBmBhvMotionSet* set = FindSet(id);
    const CBmBhvTrackNode* t = set ? set->tracks.At(n) : nullptr;
    SvMotion* m = t && t->Kind() == 2 ? GetSetMotion(id, n) : nullptr;
    const SvModel* model = owner ? owner->GetBhvModel() : nullptr;
    if (!m || !model || !out)
        return 0;
    // A negative time selects the last frame.
    const float frame = time < 0.0f ? m->GetLength() - 1.0f : time * motionRate(t) / 60.0f;
    return model->ComputeNodeMatrixAt(out, m, node, frame) ? 1 : 0;
}

int CBmBhvMotUnit::SetTwistNode(uint32_t nodeId) {
    const SvModel* model = owner ? owner->GetBhvModel() : nullptr;
    custom.nodeId = int32_t(nodeId);
    custom.nodeIndex = model ? model->FindNodeIndex(nodeId) : -1;
    twistNode = custom.nodeIndex;
    // The reference is fixed by the first node found; later calls move only the twist node.
    if (twistReferenceNode < 0)
        twistReferenceNode = twistNode;
    return custom.nodeIndex;
}

// Rotates the node matrix in place, so a second call on the same pose adds to the first.
void CBmBhvMotUnit::ApplyTwist() {
    if (twistNode < 0 || !owner)
        return;
    // During a recovery the twist grows as the old motion's weight, graphWeights[0], falls.
    const float factor = IsRecovering() ? 1.0f - graphWeights[0] : 1.0f;
    // Degrees become 16-bit angle units, 65536 to a full turn: 90 gives 16384.
    const auto angle = int32_t(twistAngle * factor * 182.04445f);
    if (angle == 0)
        return;
    SvMatrix* node = owner->GetBhvNodeMatrix(twistNode);
    const SvMatrix* reference =
        owner->GetBhvNodeMatrix(twistReferenceNode >= 0 ? twistReferenceNode : twistNode);
    if (!node || !reference)
        return;
    // The x axis of the reference node's frame, turned into the twist node's frame.
    SvMatrix toNode, axisFrame;
    if (!SvMtxInverse(&toNode, node))
        return;
    SvMtxMultiply(&axisFrame, reference, &toNode);
    SvVector axis = {axisFrame.m[0][0], axisFrame.m[0][1], axisFrame.m[0][2], 0.0f};
    SvVec3Normalize(&axis, nullptr);
    SvQuat q;
    SvQuatFromAxisAngle(&q, &axis, angle);
    SvMtxRotateQuat(node, node, &q);
}
