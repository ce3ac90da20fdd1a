#pragma once
// Line-up references, placements and participants: the small records every part of a play
// record names players and points by.
#include <cstdint>

// A line-up reference {side 0/1, slot 0..10}; {-1, 0} is none.
struct PkbPair {
    int32_t side;
    int32_t slot;
    bool IsPlayer() const { return (side == 0 || side == 1) && slot >= 0 && slot <= 10; }
    bool operator==(const PkbPair&) const = default;
};
inline constexpr PkbPair kPkbNoPair{-1, 0};

// A position, a facing (16-bit angle units, kept as a 32-bit integer) and the point it gives:
// 0..7 a role point of a motion, 255 the motion's root.
struct PkbPlacement {
    float position[3];
    int32_t facing;
    uint8_t reference;
};

// A participant: a role 0..7 (255 none) with its line-up reference.
struct PkbRoleRef {
    uint8_t role;
    PkbPair pair;
};
inline constexpr PkbRoleRef kPkbNoRole{255, {-1, 0}};
