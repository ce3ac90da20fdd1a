#pragma once
// A sortie record of the battle: a point of the map where a player's unit may start, made from a
// user placement point (its 32-byte record, position and angles) and filled in with the member
// that takes it. The battle holds at most 13; user points register at most 12.
#include <cstddef>
#include <cstdint>

struct BmSortieRecord {
    int32_t placementId;  // the user record's first word
    int32_t startValue;
    int32_t characterId;  // 1..247 when valid
    int32_t armsKind;     // 0..35 when valid
    int32_t vehicleId;    // 1..77 when valid
    int8_t influence;
    uint8_t recordRest[11];
    float position[4];
    int32_t rotation[4];  // 16-bit angle units
    int32_t memberId;     // -1 none; written back when looked up
    int8_t playerNo;      // written back when looked up (-1 none)
    uint8_t pad69[3];
    int32_t placementValue;
    int32_t leaderMemberId;  // the member of the leader's list (-1 none)
    uint8_t flags;           // bit 0 used, bit 1 member looked up by character or vehicle id
    int8_t area;
    uint8_t pad82[14];

    void Reset();
};
static_assert(sizeof(BmSortieRecord) == 96);
static_assert(
    offsetof(BmSortieRecord, startValue) == 4 && offsetof(BmSortieRecord, characterId) == 8 &&
    offsetof(BmSortieRecord, armsKind) == 12 && offsetof(BmSortieRecord, vehicleId) == 16 &&
    offsetof(BmSortieRecord, influence) == 20 && offsetof(BmSortieRecord, position) == 32 &&
    offsetof(BmSortieRecord, rotation) == 48 && offsetof(BmSortieRecord, memberId) == 64 &&
    offsetof(BmSortieRecord, playerNo) == 68 && offsetof(BmSortieRecord, placementValue) == 72 &&
    offsetof(BmSortieRecord, leaderMemberId) == 76 && offsetof(BmSortieRecord, flags) == 80 &&
    offsetof(BmSortieRecord, area) == 81);
