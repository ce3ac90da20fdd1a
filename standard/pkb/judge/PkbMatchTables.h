#pragma once
// The match engine's compiled-in game tables that the judge's components and the effect service
// read: the contest rules, the special skills, the boosts, the effect rows and the adjustment and
// grade rows an effect writes into a player's effect slot. Their contents are made by the table
// generator (tools/pkbtables) at build time; these classes are the readers, each bounded by its
// row count.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"

struct PkbMotionTables;

// One term of a contest: the participant (0..5, -1 none) whose parameter (an index into the 27
// affectable parameters) counts at a weight in percent.
struct PkbContestTerm {
    int8_t participant;
    int8_t selector;
    int8_t weight;
};

// The outcome weights for a range of acting-minus-opposing differences.
struct PkbContestBand {
    int8_t minDiff;
    int8_t maxDiff;
    int8_t weights[4];
};

struct PkbContestRule {
    int8_t id;
    int8_t zero;
    int8_t roles[2];  // not read by the engine
    PkbContestTerm acting[4];
    int8_t actingBonus;
    PkbContestTerm opposing[4];
    int8_t opposingBonus;
    const PkbContestBand* bands[10];
};

struct PkbSkillRow {
    uint8_t id;
    uint8_t zeros[3];
    uint8_t marker;  // 255
    uint8_t level;
    uint8_t sideMode;  // 1 acting side, 2 the other side, 3 both, 0 no side test
    uint8_t kind;      // the kind of play the skill stands for, 1..59
    uint8_t flags[2];
    uint8_t effectCount;
    uint8_t zero;
    int16_t effects[4];  // effect rows, -1 none
};
static_assert(sizeof(PkbSkillRow) == 20);

struct PkbBoostRow {
    int16_t id;
    uint8_t kind;       // 0 instruction change, 1 parameter boost, 2 stamina change
    int8_t boostIndex;  // an affectable parameter 0..26, -1 none
    int32_t boostPercent;
    int8_t modifierIndex;  // 0..16, 9 for the group {3, 4, 6}, -1 none
    uint8_t pad[3];
    int32_t value;
};
static_assert(sizeof(PkbBoostRow) == 16);

struct PkbEffectRow {
    int16_t code;
    uint8_t conditionMode;
    uint8_t selector;  // a row of the selector table
    uint8_t sideMode;  // 0 acting side, 1 the other side, else both
    int8_t enable;     // -1 disables the row
    int16_t boostRow;  // -1 none
    int8_t adjustRow;  // -1 none
    int8_t gradeRow;   // -1 none
};
static_assert(sizeof(PkbEffectRow) == 10);

struct PkbAdjustRow {
    uint8_t id;
    int8_t bytes[33];
};
static_assert(sizeof(PkbAdjustRow) == 34);

using PkbGradeRow = PkbPlayerRecord::Grade;
static_assert(sizeof(PkbGradeRow) == 13);

// A table's header: its row count and rows.
template <typename Row>
struct PkbTableHeader {
    int32_t count;
    const Row* rows;
    // Null outside 0..count-1.
    const Row* At(int32_t i) const {
        return (rows != nullptr && i >= 0 && i < count) ? &rows[i] : nullptr;
    }
};

class PkbContestRuleTable {
  public:
    static constexpr int32_t kRows = 140;
    static PkbTableHeader<PkbContestRule> Shipped();
};

class PkbSkillTable {
  public:
    static constexpr int32_t kRows = 52;
    static PkbTableHeader<PkbSkillRow> Shipped();
};

class PkbBoostTable {
  public:
    static constexpr int32_t kRows = 147;
    static PkbTableHeader<PkbBoostRow> Shipped();
};

class PkbEffectTable {
  public:
    static constexpr int32_t kRows = 261;
    static PkbTableHeader<PkbEffectRow> Shipped();
};

class PkbAdjustTable {
  public:
    static constexpr int32_t kRows = 119;
    static PkbTableHeader<PkbAdjustRow> Shipped();
};

class PkbGradeTable {
  public:
    static constexpr int32_t kRows = 119;
    static PkbTableHeader<PkbGradeRow> Shipped();
};

// The shipped motion database and contest rules, as PkbOutcomeJudge::SetTables takes them.
PkbMotionTables PkbShippedMotionTables();
