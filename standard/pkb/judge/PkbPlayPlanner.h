#pragma once
// Component 15, the play planner: turns a chosen play into targets (where a player runs or the
// ball goes, which way he faces, where a receiver can get to in time, which point of the goal a
// shot aims at) and times kicks. Reads the play record and the player decisions' plans through
// header-only records of the action system, never by a link to it.
#include <cstdint>

#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/judge/PkbPlayTargets.h"
#include "standard/pkb/model/PkbMatchViews.h"

struct PkbVec3;
class PkbPlayer;

// What a target row works from: the snapshot and its decision plans, the positions block and
// timing records, the acting player, and the candidate's four role entries.
struct PkbPlanInput {
    const PkbSnapshot* frame = nullptr;
    const PkbPositions* positions = nullptr;
    const PkbTimingRecord (*timings)[11] = nullptr;
    PkbPair actor = kPkbNoPair;
    int32_t side = 0;  // the acting side
    float position[3] = {0, 0, 0};
    int32_t facing = 0;
    int32_t kickKind = -1;
    const PkbRoleRef* roles = nullptr;  // 4 entries, or none
    // The player decisions' lane test between two points for a side; none counts as clear.
    int32_t (*laneTest)(const void* context, int32_t side, const float a[3],
                        const float b[3]) = nullptr;
    const void* laneContext = nullptr;
};

struct PkbSkillCandidate;

class PkbPlayPlanner : public PkbComponent {
  public:
    static constexpr int32_t kId = 15;
    static constexpr int32_t kRows = 22;
    static constexpr int32_t kGoalPoints = 12;

    void BindMatch(const PkbMatchViews& views) { views_ = views; }

    // Writes the target of a row 0..21 and returns its result; any other row writes the empty
    // target (row and code 255) and succeeds.
    int32_t RunTargetHandler(PkbTarget* out, int32_t row, const PkbPlanInput& in) const;

    static int32_t GetCodeKickKind(int32_t code) { return PkbTargetCodeTable::KickKind(code); }
    // The weights of goal points 0..11 and of facing sectors 0..3 for keeper class 0..5.
    struct AimWeightRow {
        int8_t cls;
        int8_t points[kGoalPoints];
        int8_t sectors[4];
    };
    static const AimWeightRow* GetAimWeightRow(int32_t cls);

    // Frames a kick of a kind takes between two points (at least 2); 0 for a kind without a
    // speed, which no kick can be timed by.
    static float KickTime(int32_t kind, const float from[3], const float to[3], float cap,
                          float factor);
    static float KickTimeOver(int32_t kind, float distance, float cap, float factor);
    // The time of a kick from F to a receiver running from P to Q; `speed` gets the kick speed.
    static float SolveKick(float* speed, const float F[3], const float P[3], const float Q[3],
                           int32_t kind, float v, float busy, float free, float factor);
    static float SolveCodeKick(float* speed, const float F[3], const float P[3], const float Q[3],
                               int32_t code, float v, float busy, float free, float factor) {
        return SolveKick(speed, F, P, Q, GetCodeKickKind(code), v, busy, free, factor);
    }

    // Where a receiver can be by the time the ball gets to him (world coordinates); `kicker`
    // gets the kick point. 0 without a receiver or his plan entry.
    int32_t ReceiverReach(float reach[3], float kicker[3], const PkbPair& receiver,
                          const PkbPlanInput& in) const;
    // 0 forward (|angle| <= a), 2 backward (> b), else 1 for a positive angle and 3.
    static int32_t DirectionClass(const float from[3], const float to[3], int32_t a, int32_t b);
    // The keeper class of a shot: 5 far keeper or none, 2 straight on, else by his offset.
    int32_t KeeperClass(const PkbPlanInput& in) const;
    // Goal point n of the goal the side attacks (world coordinates).
    void GoalPoint(float out[3], int32_t n, int32_t side) const;
    // The zone 0..11 of the goal mouth a ball kicked from F past G towards T passes through.
    int32_t AimZone(const float F[3], const float G[3], const float T[3], int32_t facing,
                    int32_t side) const;
    // All 8 references {-1, 0}; each of the candidate's role entries with a role 0..7 at its
    // role; returns their number.
    static int32_t ListRoleRefs(PkbPair out[8], const PkbRoleRef roles[4]);

    // A motion id is valid below 1148.
    static bool ValidMotion(int32_t id) { return id >= 0 && id < 1148; }
    // The first id g stays when it is valid and a draw falls below 0.5; else w on a second
    // draw below 0.5 when both v and w are valid, else whichever of them is; else g. No draw is
    // made for an invalid g, nor a second one unless both alternatives are valid.
    int32_t TwoWayPick(int32_t g, int32_t v, int32_t w) const;

    // The start, ball target and receive point of a target: the basic choice one unit past the
    // target, the reach choice at the receiver's reach point with the kick speed (1 when the
    // receive point is within the kick's near range). 0 without an acting player.
    int32_t BasicMotionChoice(PkbMotionChoice* out, const PkbTarget& target,
                              const PkbPlanInput& in) const;
    int32_t ReachMotionChoice(PkbMotionChoice* out, const PkbTarget& target,
                              const PkbPlanInput& in) const;
    // The motion of a play for a target from the motion list sets; 0 for a row above 21, a
    // failed start or no valid motion.
    int32_t ChooseMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                         const PkbPlanInput& in) const;
    // The first valid motion of the target row's set for the play; with the search flag the
    // plays with the same two participant roles stand in.
    int32_t FindAnyMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                          const PkbPlanInput& in, bool search) const;
    // The ground (row 5) or lofted (row 6) pass to a receiver, by distance and the opponents
    // near the ball's path; 0 when neither fits.
    int32_t ChoosePassHeight(PkbTarget* out, const PkbPair& receiver, int32_t play,
                             const PkbPlanInput& in, bool flag) const;

    // The motion of a special skill of a kind for a target (side flag 1 when the skill's
    // player is on the acting side); 0 when the kind has no motion for the row.
    int32_t ChooseSkillMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                              const PkbPlanInput& in, int32_t kind, int32_t sideFlag) const;
    // The skills of both sides that fit a candidate's play (its target, play and motion choice;
    // the input's roles are the plan entry's and its side the acting side): at most five a
    // side, each with its plan; true when either side has one.
    bool ListSkillCandidates(PkbSkillCandidate out[2][5], const PkbTarget& target, int32_t play,
                             const PkbMotionChoice& own, const PkbPlanInput& in) const;
    // The reaction after a foul of a sanction code 0..12: set 9's motion of the play on the
    // basic start (the empty start when that fails); 0 for another code or no valid motion.
    int32_t FoulMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                       const PkbPlanInput& in, int32_t code) const;
    // The target rows (-1 none) a skill kind 0..59 fits; null for another kind.
    static const int8_t* GetSkillKindRow(int32_t kind);

  private:
    const PkbPlayer* ActorPlayer(const PkbPlanInput& in) const;
    // The start of a row's motion choice (the reach choice for the rows that hand the ball to
    // a receiver); false for a row above 21, no frame or acting player, or a failed start.
    bool StartMotionChoice(PkbMotionChoice* out, const PkbTarget& target,
                           const PkbPlanInput& in) const;
    float KickFactorB(const PkbPlanInput& in, int32_t kind) const;
    int32_t ZoneOfPlay(const PkbMotionChoice& c, const PkbPlanInput& in) const;
    int32_t CompassMove(PkbTarget* out, int32_t index, const PkbPlanInput& in) const;
    int32_t TowardsGoal(PkbTarget* out, const PkbPlanInput& in, float distance, bool check) const;
    int32_t DirectionMove(PkbTarget* out, const float dir[3], float distance,
                          const PkbPlanInput& in) const;
    int32_t PassTarget(PkbTarget* out, const uint8_t codes[4], const PkbPlanInput& in) const;
    int32_t ShotTarget(PkbTarget* out, int32_t cls, const PkbPlanInput& in) const;
    bool OnPitch(const float p[3]) const;
    float PitchValue(int32_t i) const;

    PkbMatchViews views_;
};
