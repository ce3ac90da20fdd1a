#pragma once
// Component 11, the outcome judge: decides how a motion turns out (its contest rule weighs the
// participants' parameters and draws one of four outcomes, which select the motion's variant),
// whether a foul happened and what sanction follows, and charges the participants their
// stamina. It also hosts the motion database: a motion's roles and its four variants, each
// pointing to an animation, read into motion plans. Uses the match model's teams and players,
// the action system's header-only role and action-kind tables, and the application's random
// interface through component 0.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/model/PkbMatchViews.h"

class PkbPlayer;
class PkbRandom;
class PkbTeam;
struct PkbContestRule;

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

// The game's motion data: 1,148 motions, 866 animations with three points each, and the 140
// contest rules that decide a motion's outcome.
struct PkbMotionTables {
    static constexpr int32_t kMotions = 1148;
    static constexpr int32_t kAnimations = 866;
    static constexpr int32_t kRules = 140;
    const PkbMotionRow* motions = nullptr;
    int32_t motionCount = 0;
    const PkbAnimRow* animations = nullptr;
    const PkbAnimPoint (*points)[3] = nullptr;  // by animation: ball, role A, role B
    int32_t animationCount = 0;
    const PkbContestRule* rules = nullptr;
    int32_t ruleCount = 0;
};

struct PkbPeriodTime;
struct PkbVec3;

// A participant list: {side 0/1, line-up slot 0..10} by role; {-1, 0} is empty.
using PkbRoleList = int32_t[8][2];

// Whether the player decisions (component 14) place a target inside the acting side's pass
// zone. Installed by the decisions' folder; without it no target is in the zone.
using PkbPassZoneTest = bool (*)(PkbComponent* decisions, const float target[3], int32_t side);

// What a contest reads of the ball holder's candidate: its kind byte, its own reference and its
// target.
struct PkbContestCandidate {
    uint8_t kind = 255;
    int32_t ownRef[2] = {-1, 0};
    float target[3] = {0.0f, 0.0f, 0.0f};
};

// What a shot's chance reads of the shooter's frame record and the snapshot.
struct PkbShotInput {
    float position[3] = {0.0f, 0.0f, 0.0f};  // the shooter's, world coordinates
    int8_t state = 1;                        // the frame record's state byte
    int32_t kind = -1;                       // the frame record's kind byte
    int32_t play = -1;                       // the kind byte of the snapshot's current action
    int32_t restartKind = -1;
    int32_t actingSide = 0;
    int32_t sideMap[2] = {0, 1};
    int32_t shooter[2] = {-1, 0};
    bool hasKeeper = false;  // the other side's player in the recorded keeper slot
    float keeper[3] = {0.0f, 0.0f, 0.0f};
};

class PkbOutcomeJudge : public PkbComponent {
  public:
    static constexpr int32_t kId = 11;
    static constexpr int32_t kRoles = 8;
    static constexpr int32_t kParticipants = 6;

    // The motion data and contest rules the judge reads; the match engine installs them once.
    static void SetTables(const PkbMotionTables& tables);
    static const PkbMotionTables& GetTables();
    static void SetPassZoneTest(PkbPassZoneTest test);

    // The match's views; the teams by index stand for the sides until the first binding.
    void BindMatch(const PkbMatchViews& views);

    // The outcome 0..3 of a motion for the candidate; the candidate's own reference is
    // participant 4. Fills an entry of the motion's role A or role B that is left at -1.
    int32_t ResolveContest(const PkbContestCandidate& candidate, int32_t motion, PkbRoleList list,
                           const PkbRoleList list2, int32_t actingSide, const int32_t sideMap[2]);
    // A rule id of 140 or more (as an unsigned 16-bit value) gives 1, a rule without a row 1;
    // otherwise the drawn outcome (2 when no band gives one). Kept as the last outcome.
    int32_t EvaluateRule(int32_t rule, const PkbRoleList list, const PkbRoleList list2,
                         int32_t actingSide, const int32_t sideMap[2],
                         const int32_t* situationSlots, const int32_t ownRef[2]);
    // Rules 139 and 138: true when the outcome is 2 or 3.
    bool CheckRule139(const PkbRoleList list, const PkbRoleList list2, int32_t actingSide,
                      const int32_t sideMap[2]);
    bool CheckRule138(const int32_t situationSlots[2], int32_t actingSide,
                      const int32_t sideMap[2]);
    // Only outcomes 1 and 2 can bring a foul; the draw is made only for a chance above 0.
    bool CheckFoul(int32_t motion, int32_t outcome, const PkbRoleList list, const PkbVec3& point,
                   int32_t actingSide, const int32_t sideMap[2]);
    float FoulChance(const PkbVec3& point);
    // The sanction code 0..11: 3 x the fouled player's injury group + the fouler's card group.
    int32_t SanctionClass(int32_t motion, int32_t outcome, const PkbRoleList list,
                          const PkbVec3& point, int32_t actingSide, const int32_t sideMap[2],
                          const PkbPeriodTime& periodTime);
    float InjuryChance();
    int32_t InjuryDraw(float matchTime);
    int32_t CardDraw(const PkbVec3& point, float matchTime);
    bool IsPassZone(const PkbContestCandidate& candidate, int32_t actingSide);
    // The distance and angle factors of a shot from a point in the acting side's frame; true
    // when the angle is open and the point lies beyond the goal area.
    bool ShotFactors(float* outDistance, float* outAngle, const PkbVec3& point, int32_t play,
                     int32_t restartKind, const PkbPlayer* shooter) const;
    // 0 without an input.
    float ShotChance(const PkbShotInput* input);
    bool CheckShot(const PkbShotInput* input);
    static bool CheckKind11(int32_t playKind) { return playKind == 11; }

    // The cached player of participant 0..5 (null for an empty one or another n).
    PkbPlayer* GetParticipantPlayer(int32_t n);
    const int32_t* GetParticipant(int32_t n) const {
        return (n >= 0 && n < kParticipants) ? work_.participants[n] : nullptr;
    }
    int32_t GetLastOutcome() const { return lastOutcome_; }
    int32_t GetActingTotal() const { return work_.actingTotal; }
    int32_t GetOpposingTotal() const { return work_.opposingTotal; }
    const int32_t* GetCumulativeWeights() const { return work_.cumulative; }
    int32_t GetRelation(int32_t n) const { return n == 1 ? work_.relation1 : work_.relation2; }

    // The row of a motion; null when the table has none for the id.
    static const PkbMotionRow* GetMotion(int32_t motion);
    // Fills the plan; true when the table data is inconsistent (a participant's part and its
    // point's end frame disagree). A motion without a row gives an empty plan.
    static bool BuildPlan(int32_t motion, PkbMotionPlan* out);
    static bool BuildPlanFromRow(const PkbMotionRow& row, PkbMotionPlan* out);
    static void BuildMotionInfo(PkbMotionInfo* out, int32_t motion, int32_t variant);
    static int32_t GetRoleTag(int32_t motion, int32_t role);
    static bool IsTakingPart(int32_t motion, int32_t variant, int32_t role);
    static bool IsTakingPartInPlan(const PkbMotionPlan& plan, int32_t variant, int32_t role);
    static void BuildPoint(PkbMotionPoint* out, int32_t motion, int32_t variant, int32_t role);
    // Flag 0 the variant's ball flag, flags 1..7 the plan's taking-part flags; returns the
    // plan's mismatch flag.
    static bool GetParticipation(uint8_t out[8], int32_t motion, int32_t variant);
    static void ClearParticipation(uint8_t out[8]);
    // The largest end frame of roles 1-7 (0 when none takes part).
    static int32_t GetDuration(int32_t motion, int32_t variant);
    // The variant's animation (-1 when the motion has no row), its speed factor (code x 0.5 +
    // 0.5; 0 without an animation row) and its flag byte.
    static int32_t GetAnimation(int32_t motion, int32_t variant);
    static float GetAnimSpeed(int32_t motion, int32_t variant);
    static bool HasAnimFlag(int32_t motion, int32_t variant);
    // Value n (0/1) as a float and code n of the variant's animation; false without an
    // animation row or when the value is 0, else whether the code is below 8.
    static bool GetAnimValue(float* outValue, int32_t* outCode, int32_t motion, int32_t variant,
                             int32_t n);
    static bool HasStarted(const PkbMotionPlan& plan, int32_t variant, int32_t role, int32_t frame);
    static bool HasFinished(const PkbMotionPlan& plan, int32_t variant, int32_t role,
                            int32_t frame);
    static bool IsMotionFinished(int32_t motion, int32_t variant, int32_t frame);

    // Charges every participant of the variant: one action more, and the stamina his part's
    // time costs him (his stamina cost factor x the time). list holds {side, slot} per role.
    void ChargeStamina(int32_t motion, int32_t variant, const int32_t list[kRoles][2]);

    // Fixed-table readers shared with the sanction code.
    struct FloatKey {
        float key;
        float value;
    };
    struct IntKey {
        int32_t key;
        float value;
    };
    static float FloatByIndex(const float table[4], int32_t i);
    int32_t ThreeWayDraw(int32_t count, const float (*table)[3], int32_t index);
    static float FloatKeyStep(int32_t count, const FloatKey* pairs, float x);
    static float IntKeyStep(int32_t count, const IntKey* pairs, int32_t n);
    static float ExactKey(int32_t count, const IntKey* pairs, int32_t n);

  private:
    struct WorkingState {
        int16_t rule;
        int32_t participants[kParticipants][2];
        int32_t relation1, relation2;
        int32_t actingTotal, opposingTotal;
        int32_t cumulative[4];
        int32_t lastDraw;
    };

    void BindParticipants(const PkbRoleList list, const PkbRoleList list2, int32_t actingSide,
                          const int32_t sideMap[2], const int32_t* situationSlots,
                          const int32_t ownRef[2]);
    int32_t TermValue(int32_t participant, int32_t selector, int32_t weight);
    int32_t DrawOutcome(const PkbContestRule& rule);
    PkbRandom* Random() const;
    PkbTeam* TeamOfParticipant(int32_t n) const;
    PkbPlayer* PlayerOf(const int32_t entry[2]) const;

    PkbMatchViews views_;
    int32_t actingSide_ = 0;
    PkbTeam* teams_[2] = {nullptr, nullptr};
    uint8_t lastOutcome_ = 255;
    WorkingState work_{};
    PkbPlayer* players_[kParticipants] = {};
    uint8_t passZone_ = 0;
};
