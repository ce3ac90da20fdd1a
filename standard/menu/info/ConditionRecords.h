#pragma once
// The squad's condition report: one record per condition of the own squad's players (a
// player's own condition, kept in his member record from byte 360, and the second kind kept in
// his place's condition entry), grouped by the line of his position, and the list rows drawn
// from them.
// Module of the information and records menus; it uses the season data.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_types.h"

// The second condition record of a squad place (36 bytes): its kind, an amount byte and a
// marker byte.
struct SecondCondition {
    int32_t kind;  // 0 none
    uint8_t amount;
    uint8_t reserved5[27];
    uint8_t marker;
    uint8_t reserved33[3];
};
static_assert(sizeof(SecondCondition) == 36);
static_assert(offsetof(SecondCondition, amount) == 4);
static_assert(offsetof(SecondCondition, marker) == 32);

// A record of the report: the member (his own condition from byte 360), the second condition
// behind it at byte 440, zeros to 500.
struct ConditionRecord {
    SquadMember member;
    SecondCondition second;
    uint8_t reserved476[24];
};
static_assert(sizeof(ConditionRecord) == 500);
static_assert(offsetof(ConditionRecord, second) == 440);

constexpr int32_t kConditionRecords = 46;

// Fills the records (cleared first) from the own squad and its condition entries, each
// condition one record (the second kind's record with the own condition cleared), grouped by
// position line in squad order; the count.
int32_t CollectConditionRecords(ConditionRecord out[kConditionRecords]);

// One row of the condition list (six words).
struct PleconRow {
    int32_t player;
    int32_t line;
    int32_t kind;
    int32_t amount;
    int32_t marker;
    int32_t second;  // 1: the second kind of condition
};
static_assert(sizeof(PleconRow) == 24);

// The amount and marker of a member's own condition of kind 1..4.
void DecodeInjury(const SquadMember& member, int32_t* amount, int32_t* marker);
// The rows of the records with a valid id; the number written.
int32_t BuildPleconRows(const ConditionRecord* records, int32_t count,
                        PleconRow out[kConditionRecords]);
