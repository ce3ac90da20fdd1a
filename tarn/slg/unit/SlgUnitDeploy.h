#pragma once
// Deployment checks: whether a player may put one more unit into a battle area, onto a map
// object or where a unit stands. Result codes: 1 allowed, 2 invalid request, 3 the area is full
// for the side, 4 the player's own limit is reached, 5 the side's total limit is reached.
// Visibility of a unit from an eye position through the AI grid's line of sight.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgUnit;
struct SlgCollisionResult;

constexpr int32_t kSlgDeployAllowed = 1;
constexpr int32_t kSlgDeployInvalid = 2;
constexpr int32_t kSlgDeployAreaFull = 3;
constexpr int32_t kSlgDeployPlayerLimit = 4;
constexpr int32_t kSlgDeploySideLimit = 5;

int32_t SlgCanDeployToArea(int32_t playerNo, int32_t area);
int32_t SlgCanDeployToObject(int32_t playerNo, int32_t instanceId);
int32_t SlgCanDeployToUnit(int32_t playerNo, int32_t unitId);
// Players of the match: the members playing in a connected match (at least 1), else 1.
int32_t SlgGetActivePlayerCount();
// The limit of one player (`memberId` its network member id: the leader's or another's) and
// the total of a side, by the current mission's rule kind; 0 when the rule gives none.
int32_t SlgGetPlayerUnitLimit(int32_t memberId);
int32_t SlgGetTotalUnitLimit();
// 2 nearer than the common record's second visibility distance, 1 nearer than the first, 0.
int32_t SlgGetVisibilityBand(const SvVector* eye, SlgUnit* unit);
// 1 when the grid sees the unit (its position raised by 10) from the eye in `area`.
int SlgIsUnitVisibleFrom(int32_t area, const SvVector* eye, SlgUnit* unit, int32_t band);

// Opens the collision-server request that tells whether the unit can be seen from the eye (the
// caller takes its result later and frees it): the request id, 0 without the server. band -1
// is computed; kind 0 means the actor kinds 160.
int32_t SlgUtilRequestGetVisibleUnitRate(const SvVector* eye, SlgUnit* unit, int32_t band,
                                         int32_t setValue, int32_t kind);

// 1 when the finished visibility request's ray reached the unit (no hit on the way).
int SlgUtilIsVisibleResult(const SlgCollisionResult* result);

// An entry of a scout list as the group test reads it: a group key and a blocked flag.
struct SlgScoutGroupEntry {
    int32_t key;
    int32_t blocked;
    const SlgScoutGroupEntry* next;
};
// Whether some group of consecutive entries with one key has no blocked entry; false for an
// empty list.
int SlgHasUnblockedGroup(const SlgScoutGroupEntry* list);
