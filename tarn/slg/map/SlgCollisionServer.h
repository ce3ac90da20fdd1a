#pragma once
// SlgCollisionServer ("SCLS"): the battle's ray tests in the background of the frame. Callers
// queue a request (one segment or a polyline) in one of four weighted queues and poll for its
// result in later frames; every frame at most `budget` segments are cast, shared among the
// queues by weight. Results stay until the caller releases them.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/battle/SlgLineOfFire.h"
#include "tarn/sv/SvMath.h"

class KdCollisionActor;
struct KdCollisionRayHit;

struct SlgCollisionResult {
    // The nearest hit so far (or a no-hit record); `record.next` chains the others by distance.
    SlgCollisionHitRecord record;
    int32_t requestId = 0;
    int32_t done = 0;
    SlgCollisionResult* prev = nullptr;
    SlgCollisionResult* next = nullptr;
};

struct SlgCollisionSegment {
    SvVector origin;
    SvVector direction;
    int32_t cast = 0;
    float length = 0.0f;
    SlgCollisionSegment* next = nullptr;
};

struct SlgCollisionRequest {
    SvVector origin;
    SvVector direction;
    int32_t area = 0;
    float length = 0.0f;
    uint32_t actorMask = 0;
    int32_t keepAllHits = 0;
    int32_t id = 0;
    int32_t finishMode = 0;
    SlgCollisionSegment* segments = nullptr;
    int32_t cast = 0;
    SlgCollisionHitListItem* hitList = nullptr;
    SlgCollisionRequest* prev = nullptr;
    SlgCollisionRequest* next = nullptr;
};

// What the server needs of the units (installed by the unit folder): the collision actor of a
// unit id, and the low-hit test that turns material 1001 into 1002.
struct SlgCollisionUnitHooks {
    KdCollisionActor* (*unitActor)(int32_t unitId);
    int (*acceptsLowHit)(int32_t unitId, const KdCollisionRayHit* hit);
    int (*unitExists)(int32_t unitId);
};
void SlgSetCollisionUnitHooks(const SlgCollisionUnitHooks* hooks);
// The point of the unit's box shape (a vehicle's body) nearest to `to`: 1 with the point, 0 when
// the unit has no enabled box shape.
int SlgUnitShapePoint(int32_t unitId, const SvVector* to, SvVector* out);

class SlgCollisionServer : public KdUnit {
  public:
    static constexpr int kQueues = 4;

    static SlgCollisionServer* GetInstance();
    explicit SlgCollisionServer(Task* parent);
    ~SlgCollisionServer() override;

    void Phase4Begin() override;
    void Kill() override;

    // The request id, 0 on failure (a queue outside 0..3, no memory).
    int32_t AddRequest(const SvVector* origin, const SvVector* direction, int32_t area,
                       uint32_t actorMask, int32_t queue, int32_t keepAllHits, float length);
    void AddSegment(int32_t id, const SvVector* origin, const SvVector* direction, float length);
    int SetRequestValue(int32_t id, int32_t finishMode, int32_t queueHint);
    int SetHitList(int32_t id, const SlgCollisionHitListItem* items, int32_t queueHint);
    // The result once the request has finished, else null.
    SlgCollisionResult* GetResult(int32_t id) const;
    int ReleaseResult(int32_t id);
    // Frees the request, pending or finished: 1 when there was one.
    int ReleaseRequest(int32_t id);
    int CancelRequest(int32_t id, int32_t queueHint);
    void SetBudget(int32_t n);
    void SetWeights(const float weights[kQueues]);
    // One frame of casting (the phase-4 step).
    void ProcessRequests();

    int32_t GetBudget() const { return budget_; }
    int32_t GetQuota(int32_t i) const { return quota_[i & 3]; }
    int32_t GetRequestCount() const { return requestCount_; }
    int32_t GetResultCount() const { return resultCount_; }
    // Segments cast so far by queue (a running count for the callers that watch the load).
    int32_t GetCastCount(int32_t queue) const { return castBy_[queue & 3]; }

  private:
    SlgCollisionRequest* find(int32_t id, int32_t hint, int32_t* queue) const;
    SlgCollisionResult* findResult(int32_t id) const;
    void unlink(SlgCollisionRequest* r, int32_t queue);
    void freeRequest(SlgCollisionRequest* r);
    void removeResult(SlgCollisionResult* result);
    void computeQuotas();
    void clearAll();
    // Casts one segment; answers whether the request finished.
    bool castSegment(SlgCollisionRequest* r, const SvVector* origin, const SvVector* direction,
                     float length, int32_t index);
    bool record(SlgCollisionRequest* r, const KdCollisionRayHit* hit, int32_t index);
    void filter(SlgCollisionRequest* r, bool suspend);

    SlgCollisionRequest* head_[kQueues] = {};
    SlgCollisionRequest* tail_[kQueues] = {};
    int32_t quota_[kQueues] = {};
    float weight_[kQueues] = {2.0f, 2.0f, 1.0f, 1.0f};
    SlgCollisionResult* resultHead_ = nullptr;
    SlgCollisionResult* resultTail_ = nullptr;
    int32_t lastRequestId_ = 0;
    int32_t budget_ = 6;
    int32_t currentQueue_ = 0;
    int32_t castInQueue_ = 0;
    int32_t requestCount_ = 0;
    int32_t resultCount_ = 0;
    int32_t castBy_[kQueues] = {};
    int32_t frames_ = 0;
};
