#pragma once
// The play selector's records inside a play record: its two candidate plays, the players'
// availability, the sub-candidate and the role table. Header-only, so that the play record
// holds them without a link to the selector.
#include <cstdint>

#include "standard/pkb/action/PkbPairs.h"

// A role of a candidate: role id 0..3 (-1 empty) and its player ({-1, 0} empty).
struct PkbSelectorRole {
    int32_t role;
    PkbPair pair;
};
inline constexpr PkbSelectorRole kPkbNoSelectorRole{-1, {-1, 0}};

struct PkbPlayCandidate {
    int32_t serial;     // of the record it was made for; -1 empty
    int32_t kind;       // situation kind 0..20; -1 empty
    int32_t variant;    // -1 empty
    uint32_t priority;  // 0 empty; compared unsigned
    int32_t subCount;
    PkbSelectorRole roles[4];
};
static_assert(sizeof(PkbPlayCandidate) == 17 * 4);

struct PkbPlayCandidateList {
    static constexpr int32_t kCandidates = 2;
    int32_t count;
    PkbPlayCandidate items[kCandidates];
    int32_t order[kCandidates];
    int32_t marked;
};

struct PkbSubActor {
    uint8_t slot;  // actor slot 0..7, 255 empty
    PkbPair pair;
};

struct PkbSubCandidate {
    int32_t candidate;
    int32_t subEntry;
    uint8_t code;         // action code, 255 empty
    PkbPlacement target;  // reference byte: the actor slot it is for, 255 empty
    PkbSubActor actors[4];
    uint8_t check[20];  // the placement check block; its first two bytes are codes
    uint8_t mainSlot;   // 255 none
};

struct PkbSubCandidateList {
    static constexpr int32_t kSubCandidates = 1;
    int32_t count;
    PkbSubCandidate items[kSubCandidates];
    int32_t marked;
};

// A player's availability for the play: busy and idle frames, and the candidate and role
// that took him (role above 3 read unsigned: untaken).
struct PkbAvailability {
    float busy;
    float idle;
    int32_t candidate;
    int32_t role;
};
using PkbAvailabilityTable = PkbAvailability[2][11];

struct PkbRoleTableEntry {
    uint8_t eligible;
    int32_t mapIndex;
    int32_t role;
    int32_t word;
    uint8_t byte;
    float busy;
};
using PkbRoleTable = PkbRoleTableEntry[2][11];

inline constexpr PkbPlayCandidate kPkbEmptyPlayCandidate{
    -1, -1, -1,
    0,  0,  {kPkbNoSelectorRole, kPkbNoSelectorRole, kPkbNoSelectorRole, kPkbNoSelectorRole}};
inline constexpr PkbAvailability kPkbFreeAvailability{0.0f, 0.0f, 0, -1};
inline constexpr PkbRoleTableEntry kPkbEmptyRoleEntry{0, 0, -1, 0, 255, 0.0f};
inline constexpr PkbSubCandidate kPkbEmptySubCandidate{
    0,
    0,
    255,
    {{0, 0, 0}, 0, 255},
    {{255, {-1, 0}}, {255, {-1, 0}}, {255, {-1, 0}}, {255, {-1, 0}}},
    {255, 255},
    255};

// The players' reaction cues of a play: per side and slot whether a cue names the player, his
// first and second cue codes (255 none) and a value, and the team cue's player.
struct PkbReactionCueBlock {
    struct Entry {
        uint8_t first;
        uint8_t second;
        int32_t value;
    };
    uint8_t linked[2][11];
    Entry entries[2][11];
    PkbPair team;
};

// The selector's part of a play record.
// The candidates whose sub-entries all got a plan, in candidate order: the candidate, its first
// plan and its number of plans. The role table names a claimed player's entry by its index.
struct PkbPlanMap {
    static constexpr int32_t kEntries = 2;
    int32_t count;
    struct Entry {
        int32_t candidate;
        int32_t firstPlan;
        int32_t plans;
    } entries[kEntries];
};

struct PkbSelectorBlock {
    PkbPlayCandidateList plays;
    PkbAvailability availability[2][11];
    PkbSubCandidateList subCandidates;
    PkbRoleTableEntry roles[2][11];
    PkbReactionCueBlock cues;
    PkbPlanMap planMap;
};
