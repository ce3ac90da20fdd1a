/*
 * Spreads ray tests over frames, so a caller gets an id now and an answer later. AddRequest
 * appends to one of four queues; AddSegment, SetRequestValue and SetHitList refine the request
 * while it is still queued. Phase4Begin runs ProcessRequests, which casts through castSegment, and
 * record files the hits under the request's id until the result is marked done and GetResult will
 * give it out. The constructor also installs kLineOfFire, a table of plain functions that forward
 * to the current server and answer zero or null when there is none.
 */
#include "tarn/slg/map/SlgCollisionServer.h"

#include <new>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgCollisionServer* g_server = nullptr;
const SlgCollisionUnitHooks* g_unitHooks = nullptr;

constexpr int32_t kOwnerUnit = 1;
constexpr int32_t kOwnerMapObject = 2;

int32_t nextQueue(int32_t q) {
    return (q + 1) % SlgCollisionServer::kQueues;
}

// The queue order for a hint: the hinted queue first, then 0..3.
template <class F>
void eachQueue(int32_t hint, F f) {
    // A hint outside 0..3, such as -1, means "unknown" and goes straight to the full scan. The
    // callback returns true to stop the search.
    if (hint >= 0 && hint < SlgCollisionServer::kQueues && f(hint))
        return;
    // With hint 2 the order is 2, 0, 1, 3, so a wrong hint costs time but does not hide a request.
    for (int32_t q = 0; q < SlgCollisionServer::kQueues; ++q)
        if (q != hint && f(q))
            return;
}

int32_t lofAdd(const SvVector* origin, const SvVector* direction, int32_t area, uint32_t mask,
               int32_t queue, int32_t keepAllHits, float length) {
    return g_server
               ? g_server->AddRequest(origin, direction, area, mask, queue, keepAllHits, length)
               : 0;
}
int lofHitList(int32_t id, const SlgCollisionHitListItem* items) {
    return g_server ? g_server->SetHitList(id, items, -1) : 0;
}
// The pointer leads into the server's own result, so it dies with lofRelease or a cancel of the
// same id.
const SlgCollisionHitRecord* lofResult(int32_t id) {
    const SlgCollisionResult* r = g_server ? g_server->GetResult(id) : nullptr;
    return r ? &r->record : nullptr;
}
int lofRelease(int32_t id) {
    return g_server ? g_server->ReleaseResult(id) : 0;
}
int lofValue(int32_t id, int32_t finishMode, int32_t queueHint) {
    return g_server ? g_server->SetRequestValue(id, finishMode, queueHint) : 0;
}
int lofCancel(int32_t id, int32_t queueHint) {
    return g_server ? g_server->CancelRequest(id, queueHint) : 0;
}
// The entries are positional and must keep the member order of SlgLineOfFireHooks.
const SlgLineOfFireHooks kLineOfFire = {&lofAdd,     &lofHitList, &lofResult,
                                        &lofRelease, &lofValue,   &lofCancel};

}  // namespace

void SlgSetCollisionUnitHooks(const SlgCollisionUnitHooks* hooks) {
    // Only the pointer is kept, so the table must stay alive while it is installed. Null
    // uninstalls it, and the code here then treats units as having no actor.
    g_unitHooks = hooks;
}

int SlgUnitShapePoint(int32_t unitId, const SvVector* to, SvVector* out) {
    KdCollisionActor* actor =
        g_unitHooks && g_unitHooks->unitActor ? g_unitHooks->unitActor(unitId) : nullptr;
    if (!actor || !to || !out)
        return 0;
    // The first usable, enabled box in node order wins, even if a later box lies nearer to the
    // target. When none is found, out is left untouched.
    for (int32_t i = 0; i < actor->GetNodeCount(); ++i)
        for (KdCollisionShape* s = actor->GetFirstShape(i); s; s = s->GetNext())
            if (s->GetType() == kKdShapeBox && s->IsUsable() && s->IsEnabled()) {
                static_cast<const KdCollisionBox*>(s)->ClosestPoint(to, out);
                return 1;
            }
    return 0;
}

SlgCollisionServer* SlgCollisionServer::GetInstance() {
    return g_server;
}

SlgCollisionServer::SlgCollisionServer(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SCLS"));
    // The server built last becomes the current one, which is why Kill and the destructor compare
    // g_server with this before clearing it.
    g_server = this;
    SlgSetLineOfFireHooks(&kLineOfFire);
    frames_ = 0;
    // Works from the default weights and budget in the header, giving quotas 2, 2, 1, 1 for a
    // budget of 6.
    computeQuotas();
    ClearFlags(kSkipPhase4);
}

// Repeats the teardown of Kill for a server that is deleted without it. After Kill the lists are
// empty and this does nothing more.
SlgCollisionServer::~SlgCollisionServer() {
    if (g_server == this) {
        g_server = nullptr;
        // The hooks are withdrawn only if they are still this table, so a table installed by
        // someone else in the meantime stays.
        if (SlgGetLineOfFireHooks() == &kLineOfFire)
            SlgSetLineOfFireHooks(nullptr);
    }
    clearAll();
}

// Drops requests and results without restoring any actors. None can be suspended here, because
// ProcessRequests pairs both filter calls around the casts of a request.
void SlgCollisionServer::clearAll() {
    for (int32_t q = 0; q < kQueues; ++q)
        while (SlgCollisionRequest* r = head_[q]) {
            unlink(r, q);
            freeRequest(r);
            --requestCount_;
        }
    while (resultHead_)
        removeResult(resultHead_);
}

void SlgCollisionServer::Kill() {
    if (g_server == this) {
        // The global goes first, so callers coming through GetInstance or the line-of-fire table
        // no longer reach a server that is being emptied.
        g_server = nullptr;
        if (SlgGetLineOfFireHooks() == &kLineOfFire)
            SlgSetLineOfFireHooks(nullptr);
    }
    clearAll();
    if (requestCount_ != 0)
        YqPrintWarning("[SlgCollisionServer] (After Kill) Total Request Num = %d\n",
                       static_cast<int>(requestCount_));
    if (resultCount_ != 0)
        YqPrintWarning("[SlgCollisionServer] (After Kill) Total Result Num = %d\n",
                       static_cast<int>(resultCount_));
    requestCount_ = resultCount_ = 0;
    KdUnit::Kill();
}

void SlgCollisionServer::Phase4Begin() {
    ProcessRequests();
    // Reports the load once in 600 calls, and only for counts of 50 or more; lasting high numbers
    // suggest that callers are not releasing their results.
    if (frames_ > 599) {
        if (requestCount_ > 49)
            YqPrintWarning("[SlgCollisionServer] Total Request Num = %d\n",
                           static_cast<int>(requestCount_));
        if (resultCount_ > 49)
            YqPrintWarning("[SlgCollisionServer] Total Result Num = %d\n",
                           static_cast<int>(resultCount_));
        frames_ = 0;
    }
    ++frames_;
}

// Turns the weights into casts per turn for each queue. With weights 2, 2, 1, 1 and budget 10 the
// shares are 3.33, 3.33, 1.67 and 1.67, cut to 3, 3, 1, 1. The sum of 8 is two short, so queues 0
// and 1 get one more each: 4, 4, 1, 1.
void SlgCollisionServer::computeQuotas() {
    const float s = weight_[0] + weight_[1] + weight_[2] + weight_[3];
    int32_t sum = 0;
    for (int32_t i = 0; i < kQueues; ++i) {
        quota_[i] = static_cast<int32_t>((1.0f / s * weight_[i]) * static_cast<float>(budget_));
        // A queue with a tiny share still gets one cast per turn, otherwise its requests would
        // never move. The quotas can therefore add up to more than a small budget.
        if (quota_[i] == 0)
            quota_[i] = 1;
        sum += quota_[i];
    }
    for (int32_t i = 0; sum < budget_; i = (i + 1) % 3, ++sum)
        ++quota_[i];
}

void SlgCollisionServer::SetBudget(int32_t n) {
    // A negative budget selects the default of 6. Zero is accepted and stops casting, since the
    // loop in ProcessRequests then never starts.
    if (n < 0)
        n = 6;
    if (n == budget_)
        return;
    budget_ = n;
    computeQuotas();
}

void SlgCollisionServer::SetWeights(const float weights[kQueues]) {
    bool any = false;
    for (int32_t i = 0; i < kQueues; ++i)
        any |= weights[i] >= 0.0f;
    // An array of negative weights only is ignored as a whole. In a mixed array the negative
    // entries become 1.0, so {4, -1, 2, -1} is stored as {4, 1, 2, 1}.
    if (!any)
        return;
    for (int32_t i = 0; i < kQueues; ++i)
        weight_[i] = weights[i] < 0.0f ? 1.0f : weights[i];
    computeQuotas();
}

int32_t SlgCollisionServer::AddRequest(const SvVector* origin, const SvVector* direction,
                                       int32_t area, uint32_t actorMask, int32_t queue,
                                       int32_t keepAllHits, float length) {
    if (queue < 0 || queue >= kQueues || !origin || !direction)
        return 0;
    auto* r = new (std::nothrow) SlgCollisionRequest();
    if (!r) {
        YqPrintError("[SlgCollisionServer] warning: allocate error .\n");
        return 0;
    }
    // Incrementing -1 would hand out id 0, which callers read as failure and find rejects, so the
    // counter steps over it.
    if (lastRequestId_ == -1)
        lastRequestId_ = 0;
    r->id = ++lastRequestId_;
    r->origin = *origin;
    r->direction = *direction;
    // Only the low eight bits survive, sign extended: -1 stays -1, and 255 becomes -1 as well.
    r->area = static_cast<int8_t>(area);
    r->length = length;
    r->actorMask = actorMask;
    r->keepAllHits = keepAllHits;
    // New requests join at the tail and casting starts at the head, so a queue serves its requests
    // in the order they were added.
    r->prev = tail_[queue];
    if (tail_[queue])
        tail_[queue]->next = r;
    else
        head_[queue] = r;
    tail_[queue] = r;
    ++requestCount_;
    return r->id;
}

// Looks among queued requests only; once a request has finished, its id is known to findResult
// alone. The queue is written only on success, and callers that unlink need it to reach the right
// head and tail.
SlgCollisionRequest* SlgCollisionServer::find(int32_t id, int32_t hint, int32_t* queue) const {
    SlgCollisionRequest* found = nullptr;
    if (id == 0)
        return nullptr;
    eachQueue(hint, [&](int32_t q) {
        for (SlgCollisionRequest* r = head_[q]; r; r = r->next)
            if (r->id == id) {
                found = r;
                if (queue)
                    *queue = q;
                return true;
            }
        return false;
    });
    return found;
}

void SlgCollisionServer::AddSegment(int32_t id, const SvVector* origin, const SvVector* direction,
                                    float length) {
    // An unknown or already finished id is dropped silently, so segments must be added before the
    // request has run through its last one.
    SlgCollisionRequest* r = find(id, -1, nullptr);
    if (!r || !origin || !direction)
        return;
    auto* s = new (std::nothrow) SlgCollisionSegment();
    if (!s) {
        YqPrintError("[SlgCollisionServer] warning: allocate error .\n");
        return;
    }
    s->origin = *origin;
    s->direction = *direction;
    s->length = length;
    // Appending keeps the path order. The request's own ray is segment 0 and the first one added
    // here is segment 1, the index later stored with a hit.
    SlgCollisionSegment** at = &r->segments;
    while (*at)
        at = &(*at)->next;
    *at = s;
}

int SlgCollisionServer::SetRequestValue(int32_t id, int32_t finishMode, int32_t queueHint) {
    SlgCollisionRequest* r = find(id, queueHint, nullptr);
    if (!r)
        return 0;
    // The mode is read at cast time, both for the query flags and for the finish test, so it
    // affects only segments not yet cast.
    r->finishMode = finishMode;
    return 1;
}

// Replaces the list with a copy, and the caller keeps its own items. A null list answers 0 and
// leaves the old one in place.
int SlgCollisionServer::SetHitList(int32_t id, const SlgCollisionHitListItem* items,
                                   int32_t queueHint) {
    SlgCollisionRequest* r = id != 0 && items ? find(id, queueHint, nullptr) : nullptr;
    if (!r)
        return 0;
    while (SlgCollisionHitListItem* i = r->hitList) {
        r->hitList = i->next;
        delete i;
    }
    for (const SlgCollisionHitListItem* from = items; from; from = from->next) {
        auto* i = new (std::nothrow) SlgCollisionHitListItem();
        if (!i) {
            YqPrintError("[SlgCollisionServer] warning: allocate error .\n");
            // The items copied so far stay in use and the call still answers 1.
            break;
        }
        i->targetId = from->targetId;
        i->ignoreUnitId = from->ignoreUnitId;
        i->ignoreInstanceId = from->ignoreInstanceId;
        i->workFlags = from->workFlags;
        // Pushing at the front reverses the order, which does not matter to record, as it compares
        // against the list until one item matches.
        i->next = r->hitList;
        r->hitList = i;
    }
    return 1;
}

SlgCollisionResult* SlgCollisionServer::findResult(int32_t id) const {
    for (SlgCollisionResult* r = resultHead_; r; r = r->next)
        if (r->requestId == id)
            return r;
    return nullptr;
}

SlgCollisionResult* SlgCollisionServer::GetResult(int32_t id) const {
    SlgCollisionResult* r = id != 0 ? findResult(id) : nullptr;
    // A polyline that is spread over several turns already has a result with partial hits; done
    // keeps it hidden until the request ends.
    return r && r->done ? r : nullptr;
}

void SlgCollisionServer::removeResult(SlgCollisionResult* result) {
    (result->prev ? result->prev->next : resultHead_) = result->next;
    (result->next ? result->next->prev : resultTail_) = result->prev;
    // The nearest hit lives inside the result itself; only the records chained behind it are
    // separate allocations to free.
    while (SlgCollisionHitRecord* h = result->record.next) {
        result->record.next = h->next;
        delete h;
    }
    delete result;
    --resultCount_;
}

int SlgCollisionServer::ReleaseResult(int32_t id) {
    SlgCollisionResult* r = id != 0 ? findResult(id) : nullptr;
    if (!r)
        return 0;
    removeResult(r);
    return 1;
}

int SlgCollisionServer::ReleaseRequest(int32_t id) {
    return ReleaseResult(id) || CancelRequest(id, -1) ? 1 : 0;
}

int SlgCollisionServer::CancelRequest(int32_t id, int32_t queueHint) {
    int32_t queue = 0;
    SlgCollisionRequest* r = id ? find(id, queueHint, &queue) : nullptr;
    if (r) {
        unlink(r, queue);
        freeRequest(r);
        --requestCount_;
    }
    // A caller that gives up on a finished request drops its result too.
    if (SlgCollisionResult* result = id ? findResult(id) : nullptr)
        removeResult(result);
    // Tells whether a queued request was removed. Dropping only a finished result answers 0.
    return r ? 1 : 0;
}

// q must be the queue that holds r, because at either end of the list the queue's head or tail is
// what gets rewritten. The links of r are cleared, so read r->next beforehand.
void SlgCollisionServer::unlink(SlgCollisionRequest* r, int32_t q) {
    (r->prev ? r->prev->next : head_[q]) = r->next;
    (r->next ? r->next->prev : tail_[q]) = r->prev;
    r->prev = r->next = nullptr;
}

// Expects a request that is already unlinked, and leaves requestCount_ to the caller.
void SlgCollisionServer::freeRequest(SlgCollisionRequest* r) {
    while (SlgCollisionSegment* s = r->segments) {
        r->segments = s->next;
        delete s;
    }
    while (SlgCollisionHitListItem* i = r->hitList) {
        r->hitList = i->next;
        delete i;
    }
    delete r;
}

// Takes the units to be ignored out of the ray test by disabling their actors for the duration of
// the cast. Bit 0x1 in workFlags says that a state was saved, and bit 0x2 that the actor was
// enabled at that time.
void SlgCollisionServer::filter(SlgCollisionRequest* r, bool suspend) {
    for (SlgCollisionHitListItem* i = r->hitList; i; i = i->next) {
        if (i->ignoreUnitId < 0 || !g_unitHooks || !g_unitHooks->unitActor)
            continue;
        KdCollisionActor* actor = g_unitHooks->unitActor(i->ignoreUnitId);
        if (!actor)
            continue;
        if (suspend) {
            // The state is saved only once, so suspending again cannot overwrite it with the
            // disabled state set below.
            if (!(i->workFlags & 0x1)) {
                i->workFlags |= 0x1 | (actor->IsEnabled() ? 0x2 : 0);
            }
            actor->ClearFlags(KdCollisionActor::kEnabled);
        } else if (i->workFlags & 0x1) {
            if (i->workFlags & 0x2)
                actor->SetFlags(KdCollisionActor::kEnabled);
            else
                actor->ClearFlags(KdCollisionActor::kEnabled);
            i->workFlags &= ~0x3;
        }
    }
}

// Files one hit, or a miss when hit is null, under the request's id and answers whether the
// request's finish mode is now satisfied.
bool SlgCollisionServer::record(SlgCollisionRequest* r, const KdCollisionRayHit* hit,
                                int32_t index) {
    SlgCollisionHitRecord rec;
    if (hit) {
        rec.valid = 1;
        rec.point = hit->point;
        rec.vector = hit->normal;
        rec.distance = hit->distance;
        rec.material = hit->attribute;
        rec.segment = index;
        if (hit->actor) {
            const int32_t kind = hit->actor->GetUserValue(0);
            if (kind == kOwnerUnit) {
                rec.unitId = hit->actor->GetUserValue(1);
                const int exists =
                    g_unitHooks && g_unitHooks->unitExists && g_unitHooks->unitExists(rec.unitId);
                // A nonzero exists implies that g_unitHooks is set, so it is used here without
                // another test.
                if (rec.material == 1001 && exists && g_unitHooks->acceptsLowHit &&
                    g_unitHooks->acceptsLowHit(rec.unitId, hit))
                    rec.material = 1002;
                if (rec.material == -1) {
                    // No unit carries a data source that answers for its material yet.
                    rec.material = 2000;
                    YqPrintWarning(
                        "[SlgCollisionServer] [WARNING] unit material is [0] "
                        "[unitId = %d]\n",
                        static_cast<int>(rec.unitId));
                }
            } else if (kind == kOwnerMapObject) {
                rec.instanceId = hit->actor->GetUserValue(1);
            }
        }
    }
    SlgCollisionResult* result = findResult(r->id);
    if (!result) {
        result = new (std::nothrow) SlgCollisionResult();
        if (!result) {
            YqPrintError("[SlgCollisionServer] warning: allocate failed.\n");
            return false;
        }
        result->record = rec;
        result->requestId = r->id;
        result->prev = resultTail_;
        (resultTail_ ? resultTail_->next : resultHead_) = result;
        resultTail_ = result;
    } else {
        auto* node = new (std::nothrow) SlgCollisionHitRecord();
        if (!node) {
            YqPrintError("[SlgCollisionServer] warning: allocate failed.\n");
            return false;
        }
        // The embedded record must stay the nearest. Distances 5, 3, 4 arriving in that order give
        // 5, then 3-5, then 3-4-5. When a nearer hit arrives, the old head is copied with its next
        // pointer before being overwritten, so the chain is not lost.
        if (rec.distance < result->record.distance) {
            *node = result->record;
            result->record = rec;
            result->record.next = node;
        } else {
            *node = rec;
            SlgCollisionHitRecord** at = &result->record.next;
            // Equal distances are passed over, so hits at the same distance keep their order of
            // arrival.
            while (*at && (*at)->distance <= rec.distance)
                at = &(*at)->next;
            node->next = *at;
            *at = node;
        }
    }
    // Mode 1 ends at the first hit, 2 at the first miss, 3 at a unit, 4 at a map object, and 5 or
    // 6 at a unit or map object named in the hit list. Other modes never end early, so the request
    // runs through its segments.
    switch (r->finishMode) {
        case 1:
            return hit != nullptr;
        case 2:
            return hit == nullptr;
        case 3:
            return rec.unitId >= 0;
        case 4:
            return rec.instanceId != 0;
        case 5:
        case 6:
            for (const SlgCollisionHitListItem* i = r->hitList; i; i = i->next) {
                if (r->finishMode == 5 && rec.unitId >= 0 && rec.unitId == i->targetId)
                    return true;
                if (r->finishMode == 6 && rec.instanceId != 0 && rec.instanceId == i->targetId)
                    return true;
            }
            return false;
        default:
            return false;
    }
}

bool SlgCollisionServer::castSegment(SlgCollisionRequest* r, const SvVector* origin,
                                     const SvVector* direction, float length, int32_t index) {
    KdCollisionServer* kd = KdCollisionServer::GetInstance();
    // keepAllHits takes precedence over finish mode 2 when the query flags are chosen.
    const uint32_t flags = r->keepAllHits ? 0x01000001u : r->finishMode == 2 ? 0x02000005u : 0x1u;
    const int32_t n =
        kd ? kd->QueryRay(r->area, origin, direction, r->actorMask, flags, length) : 0;
    bool finished = false, any = false;
    for (int32_t i = 0; i < n; ++i) {
        const KdCollisionRayHit* hit = kd->GetRayResult(i);
        if (!hit)
            break;
        any = true;
        // The loop goes on after a hit that finishes the request, so the remaining hits of this
        // ray are recorded too.
        finished |= record(r, hit, index);
    }
    // A miss is recorded as well. It gives the caller a result to poll for, and it is what finish
    // mode 2 waits for.
    if (!any)
        finished |= record(r, nullptr, 0);
    ++castBy_[currentQueue_];
    return finished;
}

// Serves the queues in turn, each up to its quota. With quotas 2, 2, 1, 1, budget 6 and many
// single-ray requests everywhere, a frame casts two from queue 0, two from queue 1 and one each
// from 2 and 3. currentQueue_ and castInQueue_ persist, so the next frame resumes where this one
// stopped.
void SlgCollisionServer::ProcessRequests() {
    int32_t cast = 0, emptyRun = 0;
    // Four empty queues in a row mean there is nothing left to cast.
    while (cast < budget_ && emptyRun < kQueues) {
        SlgCollisionRequest* r = head_[currentQueue_];
        if (!r) {
            castInQueue_ = 0;
            currentQueue_ = nextQueue(currentQueue_);
            ++emptyRun;
            continue;
        }
        emptyRun = 0;
        bool turnOver = false;
        // The budget is checked between requests. Within a polyline only the queue's quota counts,
        // so its segments can carry a frame past the budget.
        while (r && cast < budget_) {
            if (castInQueue_ >= quota_[currentQueue_]) {
                castInQueue_ = 0;
                currentQueue_ = nextQueue(currentQueue_);
                turnOver = true;
                break;
            }
            filter(r, true);
            bool finished = false, yielded = false;
            // A request that gave up its turn earlier comes back here with its first ray already
            // cast.
            if (!r->cast) {
                finished = castSegment(r, &r->origin, &r->direction, r->length, 0);
                r->cast = 1;
                ++castInQueue_;
                ++cast;
            }
            if (!finished) {
                int32_t index = 1;
                for (SlgCollisionSegment* s = r->segments; s; s = s->next, ++index) {
                    // A polyline gives way to the next queue when the quota is used up, except in
                    // mode 7, which casts its segments in one go. With quota 2 and four segments,
                    // 0 and 1 are cast in this turn, 2 and 3 in the next.
                    if (castInQueue_ >= quota_[currentQueue_] && r->finishMode != 7) {
                        yielded = true;
                        break;
                    }
                    // Segments from earlier turns are skipped but still advance index, so the
                    // numbering stays that of the whole path.
                    if (s->cast)
                        continue;
                    finished = castSegment(r, &s->origin, &s->direction, s->length, index);
                    s->cast = 1;
                    ++castInQueue_;
                    ++cast;
                    if (finished)
                        break;
                }
                // Without a yield, either the finish mode was met or no segment is left, so the
                // request is over.
                if (!yielded)
                    finished = true;
            }
            // Must come before the request is freed, since the saved actor states sit in its hit
            // list, and before the next request is cast, which may need those actors.
            filter(r, false);
            if (yielded) {
                castInQueue_ = 0;
                currentQueue_ = nextQueue(currentQueue_);
                turnOver = true;
                break;
            }
            // Read now, because unlink clears the link and freeRequest deletes the request.
            SlgCollisionRequest* following = r->next;
            if (finished) {
                // There is no result if its allocation failed in record; the request then ends
                // without one.
                if (SlgCollisionResult* result = findResult(r->id)) {
                    result->done = 1;
                    ++resultCount_;
                }
                unlink(r, currentQueue_);
                freeRequest(r);
                --requestCount_;
            }
            r = following;
        }
        if (!turnOver && r)
            return;  // the budget is used up; the queue keeps its turn
    }
}
