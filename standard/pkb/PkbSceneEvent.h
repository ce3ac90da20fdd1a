#pragma once
// The match engine's records that the scene scripts read. Only the event record of an event
// that has an event scene is here yet; the match engine adds the rest.
// Module of the match engine core; it may use platform/base.
#include <cstddef>
#include <cstdint>

// An event that has an event scene: its code, its side, the members the engine chose for it
// and which line-up members may act in it.
struct PkbSceneEvent {
    int32_t word0;
    int32_t code;             // event code (the event layer maps it to an event index)
    int32_t side;             // 0 or 1
    int32_t first[2];         // first chosen member of side 0 and of side 1
    int32_t second[2];        // second chosen member of side 0 and of side 1
    uint8_t eligible[2][11];  // 1: line-up member (side, place) may be cast
    uint8_t pad[2];
};
static_assert(offsetof(PkbSceneEvent, code) == 4);
static_assert(offsetof(PkbSceneEvent, side) == 8);
static_assert(offsetof(PkbSceneEvent, first) == 12);
static_assert(offsetof(PkbSceneEvent, second) == 20);
static_assert(offsetof(PkbSceneEvent, eligible) == 28);
static_assert(sizeof(PkbSceneEvent) == 52);
