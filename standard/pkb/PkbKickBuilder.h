#pragma once
// Component 7, the kick builder: a kick decision becomes the kick request the ball motion
// plays. Beside it the catalogue of individual player instructions (40 entries in 8 position
// groups), the removal of a pending instruction, and the fill of the presentation pairs.
#include <cstddef>
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

struct PkbKickDecision {
    uint8_t actionKind;  // in the first word
    uint8_t reserved[3];
    int32_t side;
    int32_t slot;
    float flightFrames;
    float target[3];
    int32_t curveRoll;
};

struct PkbKickRequest {
    int32_t side;
    int32_t slot;
    int32_t actionKind;
    int32_t spare[2];
    float start[3];
    float target[3];
    float flightFrames;
    int32_t curveRoll;
};

class PkbKickBuilder : public PkbComponent {
  public:
    static constexpr int32_t kId = 7;
    static constexpr float kMinFlightFrames = 2.0f;
    // Without a ball in the match core the start point and the curve roll are left as they are.
    virtual void Build(const PkbKickDecision& decision, PkbKickRequest& request);
};

struct PkbInstructionEntry {
    uint8_t id;
    uint8_t kind;  // 0..23
    uint8_t attitude;
    uint8_t group;  // 0..7
    uint16_t minutes;
    uint8_t triggerClass;  // 0..11
    uint8_t reactionCount;
    int16_t reactions[3];  // -1 past the count
    int16_t value;
    int32_t style;
    int32_t caption;
};
static_assert(sizeof(PkbInstructionEntry) == 24);
static_assert(offsetof(PkbInstructionEntry, minutes) == 4);
static_assert(offsetof(PkbInstructionEntry, reactions) == 8);
static_assert(offsetof(PkbInstructionEntry, value) == 14);
static_assert(offsetof(PkbInstructionEntry, style) == 16);
static_assert(offsetof(PkbInstructionEntry, caption) == 20);

// An id outside 0..39 gives entry 0.
const PkbInstructionEntry& instruction_entry(int32_t id);
int32_t instruction_group_of_position(int32_t code);
// The five catalogue ids of a position code's group.
const uint8_t* instruction_group_ids(int32_t code);
// The role options of a group 0-7 (any other gives group 0): byte 0 the group, bytes 1-5 its
// five catalogue ids, the roles a player of the group may take.
const uint8_t* PkbRoleOptions(int32_t group);
// The catalogue entry of a role id (an id outside 0-39 gives entry 0); byte 2 is its picture.
inline const PkbInstructionEntry& PkbRoleInfo(int32_t id) {
    return instruction_entry(id);
}

// A team's pending individual instructions.
struct PkbPendingInstructions {
    struct Entry {
        int32_t order, state, id, duration, remaining, slot, elapsed;
    };
    int32_t count;
    int32_t orderCounter;
    Entry entries[3];
};
// Removes the first pending instruction of a line-up position; -1 does nothing.
void remove_pending_instruction(PkbPendingInstructions& list, int32_t slot);

// The ball's pair, then side 0's slots 0..10, then side 1's: all 23 set to {mode, serial}.
struct PkbSerialMark {
    int32_t mode;
    int32_t serial;
};
void fill_serial_marks(PkbSerialMark table[23], int32_t mode, int32_t serial);
