#pragma once
// Component 11, the outcome judge: reads the motion tables (a motion's roles and its four
// variants, each pointing to an animation) into motion plans, and charges the participants of
// a played motion their stamina. The contest rules that pick a variant are not in place yet.
// Uses the match model's teams and players.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

class PkbPlayer;
class PkbTeam;

// One row of the motion table.
struct PkbMotionRow {
    struct Variant {
        int16_t animation;  // below 866
        int8_t mirror;
        int8_t actionKind;
        int8_t ballFlag;
        int8_t kickKind;
        uint8_t timeA;
        uint8_t timeB;
    };
    int16_t id;
    int16_t contestRule;
    int8_t roleA;  // -1 none
    int8_t tagA;
    int8_t roleB;  // -1 none
    int8_t tagB;
    Variant variants[4];
};

// One row of the animation table.
struct PkbAnimRow {
    int16_t id;
    int8_t speedCode;
    int8_t pairA[2];
    int8_t pairB[2];
    int8_t unused[2];
    uint8_t values[2];
    int8_t codes[2];
    uint8_t flag;
};

// Where one participant (the ball, role A, role B) is in an animation.
struct PkbAnimPoint {
    uint8_t startFrame;
    uint8_t endFrame;  // 0: no part
    uint8_t angle1;
    uint8_t angle2;
    uint32_t offset1;  // x 11 bits / 128, y 10 bits / 64, z 11 bits / 128, all signed
    uint32_t offset2;
};

struct PkbMotionPoint {
    int16_t startFrame;
    int16_t endFrame;
    float offset1[3];
    float offset2[3];
    int16_t angle1;
    int16_t angle2;
};

struct PkbMotionInfo {
    struct Entry {
        uint8_t pair1;  // 255 none
        uint8_t pair2;
        int32_t time;  // 0 none
    };
    uint8_t ballFlag;
    uint8_t actionKind;
    int16_t animation;
    uint8_t mirror;
    Entry entries[8];
    PkbMotionPoint points[8];
};

struct PkbMotionPlan {
    uint8_t takesPart[8];
    uint8_t tags[8];  // 255 none
    int16_t contestRule;
    PkbMotionInfo infos[4];
};

// The game's motion data: 1,148 motions, 866 animations with three points each.
struct PkbMotionTables {
    static constexpr int32_t kMotions = 1148;
    static constexpr int32_t kAnimations = 866;
    const PkbMotionRow* motions = nullptr;
    int32_t motionCount = 0;
    const PkbAnimRow* animations = nullptr;
    const PkbAnimPoint (*points)[3] = nullptr;  // by animation: ball, role A, role B
    int32_t animationCount = 0;
};

class PkbOutcomeJudge : public PkbComponent {
  public:
    static constexpr int32_t kId = 11;
    static constexpr int32_t kRoles = 8;

    // The motion data the judge reads; the match engine installs it once.
    static void SetTables(const PkbMotionTables& tables);
    static const PkbMotionTables& GetTables();

    // The teams of side 0 and side 1 the charges go to.
    void SetTeams(PkbTeam* team0, PkbTeam* team1) {
        teams_[0] = team0;
        teams_[1] = team1;
    }

    // The row of a motion; null when the table has none for the id.
    static const PkbMotionRow* GetMotion(int32_t motion);
    // Fills the plan; true when the table data is inconsistent (a participant's part and its
    // point's end frame disagree). A motion without a row gives an empty plan.
    static bool BuildPlan(int32_t motion, PkbMotionPlan* out);
    static bool BuildPlanFromRow(const PkbMotionRow& row, PkbMotionPlan* out);
    static void BuildMotionInfo(PkbMotionInfo* out, int32_t motion, int32_t variant);
    static int32_t GetRoleTag(int32_t motion, int32_t role);
    static bool IsTakingPart(int32_t motion, int32_t variant, int32_t role);
    // The largest end frame of roles 1-7 (0 when none takes part).
    static int32_t GetDuration(int32_t motion, int32_t variant);

    // Charges every participant of the variant: one action more, and the stamina his part's
    // time costs him (his stamina cost factor x the time). list holds {side, slot} per role.
    void ChargeStamina(int32_t motion, int32_t variant, const int32_t list[kRoles][2]);

  private:
    PkbPlayer* PlayerOf(const int32_t entry[2]) const;
    PkbTeam* teams_[2] = {nullptr, nullptr};
};
