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
    uint8_t spare;
    int8_t playKind;  // a play kind the boost favours, -1 none
    uint8_t spare2;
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

// A row of a motion list set: its play, and lists of motion ids (-1 none) each tagged with the
// play (255 for an empty list).
template <int Lists, int Ids>
struct PkbMotionListRow {
    struct List {
        uint8_t tag;
        int16_t ids[Ids];
    };
    uint8_t index;
    List lists[Lists];
};

// The nine motion list sets of the play planner, 53 rows each (plays 0..52): set 1 for target
// rows 0-4 (12 lists of 8 by facing sector), 2 for rows 5 and 7 (3 of 4), 3 for row 6 (4 of 4),
// 4 for rows 8 and 9 (37 of 4), 5 for rows 11-16 (5 of 4), 6 for rows 17-19 (8 of 12 by goal
// zone), 7 for rows 20 and 21 (3 of 4), 8 for row 10 (2 of 4) and 9 for the foul reactions
// (1 of 12 by sanction code).
class PkbMotionListSet {
  public:
    static constexpr int32_t kRows = 53;
    using Set1 = PkbMotionListRow<12, 8>;
    using Set2 = PkbMotionListRow<3, 4>;
    using Set3 = PkbMotionListRow<4, 4>;
    using Set4 = PkbMotionListRow<37, 4>;
    using Set5 = PkbMotionListRow<5, 4>;
    using Set6 = PkbMotionListRow<8, 12>;
    using Set7 = PkbMotionListRow<3, 4>;
    using Set8 = PkbMotionListRow<2, 4>;
    using Set9 = PkbMotionListRow<1, 12>;
    static PkbTableHeader<Set1> One();
    static PkbTableHeader<Set2> Two();
    static PkbTableHeader<Set3> Three();
    static PkbTableHeader<Set4> Four();
    static PkbTableHeader<Set5> Five();
    static PkbTableHeader<Set6> Six();
    static PkbTableHeader<Set7> Seven();
    static PkbTableHeader<Set8> Eight();
    static PkbTableHeader<Set9> Nine();
};

// The player decisions' behaviour rows, [depth zone 0-3][wing flag 0-1][play category 0-3]
// [play style 0-13]: byte 4 an attack move row (below 44), byte 5 the attacking finish code
// (below 10), byte 6 a defence move row (below 31); the other bytes are not read.
class PkbBehaviourTable {
  public:
    static constexpr int32_t kRows = 448;
    struct Row {
        uint8_t bytes[8];
    };
    static PkbTableHeader<Row> Shipped();
    // Null outside the four indexes' ranges.
    static const Row* At(int32_t zone, int32_t wing, int32_t category, int32_t style) {
        if (zone < 0 || zone > 3 || wing < 0 || wing > 1 || category < 0 || category > 3 ||
            style < 0 || style > 13) {
            return nullptr;
        }
        return Shipped().At(((zone * 2 + wing) * 4 + category) * 14 + style);
    }
};

// The ten offset vectors of a run, in the possession side's frame: ahead, ahead-in, side-in,
// back-in, ahead-out, side-out, back-out, behind, left step, right step.
struct PkbDirectionVector {
    float x, y, z;
};
class PkbDirectionVectors {
  public:
    static constexpr int32_t kCount = 10;
    static PkbTableHeader<PkbDirectionVector> Shipped();
};

// The shipped motion database and contest rules, as PkbOutcomeJudge::SetTables takes them.
PkbMotionTables PkbShippedMotionTables();
