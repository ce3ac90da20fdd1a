#pragma once
// The line-of-fire service the damage tasks and the attacks queue their ray tests with: the
// records of its skip lists and hits, and the hook the battle collision server installs.
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SlgCollisionHitListItem {
    int32_t targetId = -1;
    int32_t ignoreUnitId = -1;
    int32_t ignoreInstanceId = 0;
    int32_t workFlags = 0;
    SlgCollisionHitListItem* next = nullptr;
};

// One hit along a ray: point, normal, distance along the ray, the unit (negative none) or map
// object (0 none) hit, the material code, whether it is valid, and the next hit by distance.
struct SlgCollisionHitRecord {
    SvVector point = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector vector = {0.0f, 0.0f, 0.0f, 1.0f};
    float distance = 0.0f;
    int32_t unitId = -1;
    int32_t instanceId = 0;
    int32_t material = -1;
    int32_t valid = 0;
    int32_t segment = 0;
    SlgCollisionHitRecord* next = nullptr;
};

struct SlgLineOfFireHooks {
    // The request id, 0 when it cannot be queued.
    int32_t (*addRequest)(const SvVector* origin, const SvVector* direction, int32_t area,
                          uint32_t mask, int32_t queue, int32_t keepAllHits, float length);
    int (*setHitList)(int32_t id, const SlgCollisionHitListItem* items);
    // The first hit of a finished request, null while it runs.
    const SlgCollisionHitRecord* (*getResult)(int32_t id);
    int (*releaseResult)(int32_t id);
    // The finish mode of a request (1: the first hit ends it) with a queue hint.
    int (*setRequestValue)(int32_t id, int32_t finishMode, int32_t queueHint);
    // Gives up a request, queued or finished.
    int (*cancelRequest)(int32_t id, int32_t queueHint);
};
void SlgSetLineOfFireHooks(const SlgLineOfFireHooks* hooks);
const SlgLineOfFireHooks* SlgGetLineOfFireHooks();
