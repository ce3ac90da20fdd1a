#pragma once
// The player decisions of a play record: both sides' plans, the situation bytes and the
// threats the defending side marks. The decision component writes them in the play record's
// reserved block; the action system reads them for the players' poses.
#include <cstdint>

// One player of a side plan; a slot without a player holds the empty entry.
struct PkbPlanSlot {
    uint8_t active;
    int32_t slot;
    int32_t cell;  // grid cell of the target, -1 none
    int32_t secondCell;
    int8_t zones[4];  // depth and lateral band of the formation position, then of the target
    float target[3];  // world coordinates
};

struct PkbAttackCandidate {
    int8_t kind;
    int8_t hold;
    int32_t slot;
};

struct PkbDefenceCandidate {
    int8_t kind;
    int32_t slot;
};

// Marking modes: 0 tight, 1 loose, 2 at the marker's own distance, 3 hold, 4 hold the line,
// 5 track depth, 6 keeper cover, 7 engaged; -1 no marker.
using PkbMarkingMode = int32_t;

struct PkbThreat {
    int32_t attacker;
    uint8_t depthBand;
    uint8_t lateralBand;
    uint8_t spare[2];
    PkbMarkingMode mode;
    float score;
    int32_t marker;
    float time;
};

struct PkbMarkReach {
    float radius;
    uint8_t deep;
};

struct PkbSidePlan {
    static constexpr int32_t kPlayKinds = 12;
    uint8_t playKinds[kPlayKinds];  // below 30, 255 empty
    float region[4];                // zmin, zmax, xmin, xmax
    PkbPlanSlot slots[11];
    int32_t situation;
    // The attacking plan's part.
    int8_t attackCount;
    PkbAttackCandidate attack[11];
    uint8_t finishing[11];  // below 10, 255 none
    float finals[11][3];
    // The defending plan's part.
    float linePoint[3];
    int32_t defenceCount;
    PkbDefenceCandidate defence[11];
    PkbMarkReach reach[11];
    float behind[2][2][3];  // two rectangles behind the deep defenders, {min, max}

    // The candidate kind the plan gives a line-up slot; -1 when none.
    int32_t AttackKindOf(int32_t slot) const {
        const int32_t n = attackCount < 0 ? 0 : (attackCount > 11 ? 11 : attackCount);
        for (int32_t i = 0; i < n; ++i)
            if (attack[i].slot == slot) {
                return attack[i].kind;
            }
        return -1;
    }
    int32_t DefenceKindOf(int32_t slot) const {
        const int32_t n = defenceCount < 0 ? 0 : (defenceCount > 11 ? 11 : defenceCount);
        for (int32_t i = 0; i < n; ++i)
            if (defence[i].slot == slot) {
                return defence[i].kind;
            }
        return -1;
    }
};

struct PkbDecisionRecord {
    int8_t depthZone;  // of the ball in the attacking side's frame, 0..3
    int8_t onWing;
    int8_t lane;      // 0..4
    int8_t category;  // play category of the action in progress, 0..3
    PkbSidePlan attack;
    PkbSidePlan defence;
    int32_t threatCount;
    PkbThreat threats[11];

    // The marking role of a player: 17, 18, 19 or -1. `possession` is the side with the
    // ball; `keeperSlot` the role-6 slot of the player's team.
    int32_t MarkingRole(int32_t side, int32_t slot, int32_t possession, int32_t keeperSlot) const {
        if (side < 0 || side > 1 || slot < 0 || slot > 10) {
            return -1;
        }
        if (side == possession) {
            const int32_t k = attack.AttackKindOf(slot);
            return (k >= 35 && k <= 37) ? 19 : -1;
        }
        const int32_t k = defence.DefenceKindOf(slot);
        if (k >= 7 && k <= 9) {
            return 18;
        }
        if (k >= 10 && k <= 12) {
            return 19;
        }
        return slot == keeperSlot ? 17 : -1;
    }
};

// The play record's reserved block of 1024 words, read as the decision record.
union PkbDecisionBlock {
    PkbDecisionRecord record;
    int32_t words[1024];
};
static_assert(sizeof(PkbDecisionRecord) <= 1024 * 4);
static_assert(sizeof(PkbDecisionBlock) == 1024 * 4);

const PkbPlanSlot& PkbEmptyPlanSlot();
const PkbThreat& PkbEmptyThreat();
const PkbDecisionRecord& PkbEmptyDecisionRecord();
