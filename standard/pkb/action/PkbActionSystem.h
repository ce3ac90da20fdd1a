#pragma once
// Component 12, the action system: starts each play record from the one before (the outcome of
// the previous action, possession, the period clock, dead balls and the score), times actions,
// sets up restarts and places motions on the pitch. It keeps no state between calls; it reads
// the match through the views the engine root binds and the motion database of the outcome
// judge.
#include <cstdint>

#include "standard/pkb/action/PkbPlanList.h"
#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/model/PkbMatchViews.h"

struct PkbMotionInfo;
struct PkbPlanInput;
class PkbPlayer;

// The arguments every step handler takes.
struct PkbStepArgs {
    PkbStepOutcome* outcome;
    int32_t* side;
    float* timing;  // time left, ball end frame, ball start frame
    int32_t* nextCode;
    PkbActionState* state;
    const PkbTimingRecord (*timings)[11];
    const PkbSnapshot* previous;
};

inline bool StepArgsPresent(const PkbStepArgs& a) {
    return a.outcome != nullptr && a.side != nullptr && a.timing != nullptr &&
           a.nextCode != nullptr && a.previous != nullptr;
}

class PkbActionSystem : public PkbComponent {
  public:
    static constexpr int32_t kId = 12;
    static constexpr int32_t kKinds = 37;
    static constexpr int32_t kMotions = 1148;

    void BindMatch(const PkbMatchViews& views) { views_ = views; }

    // 0 without a snapshot or a previous one.
    int32_t StartSnapshot(PkbSnapshot* snapshot, int32_t serial, const PkbSnapshot* previous,
                          const PkbTimingRecord (*queries)[11]);
    // 0 without a snapshot.
    int32_t StartFirstSnapshot(PkbSnapshot* snapshot, int32_t serial,
                               const PkbRestartSetup& restart, const uint8_t score[2],
                               const PkbSetPieceAim* aim);
    // -1 for a motion outside 0..1147; 1 for a role outside 0..7; else the first of variants
    // 1, 2, 0, 3 in which the role takes part, -1 when none.
    static int32_t ChooseMotionVariant(int32_t motion, int32_t role);

    // Step handlers by action kind: 0 when the kind has none (outside 0..36) or when it
    // produced no outcome; the caller then takes the default.
    int32_t RunStepHandler(int32_t kind, const PkbStepArgs& args);

    // Step workers.
    int32_t StepBallToRole(const PkbStepArgs& a, int32_t role);
    int32_t StepBallToRolePair(const PkbStepArgs& a, int32_t type);
    int32_t StepKeeperTakesBall(const PkbStepArgs& a);
    int32_t StepShotHeld(const PkbStepArgs& a);
    int32_t StepShotSaved(const PkbStepArgs& a);
    int32_t StepShotContest(const PkbStepArgs& a);
    int32_t StepShotAtFrame(const PkbStepArgs& a);
    int32_t StepBallAtRest(const PkbStepArgs& a);
    int32_t StepShotWide(const PkbStepArgs& a);
    // A ball deflected on from the ball start, turned at random and pulled away from the goal
    // the side attacked when close to it or off the pitch.
    int32_t StepKickToTarget(const PkbStepArgs& a);
    // Kind 11: the actor touches the ball and his marker may win it; kind 12 (and 11 in clock
    // mode 1): an aimed kick with a scatter, capped by the kicker's range.
    int32_t StepKickPass(const PkbStepArgs& a);
    int32_t StepKickAimed(const PkbStepArgs& a);
    // Kinds 19 and 31: the ball after the defending keeper touched it.
    int32_t StepKeeperBallA(const PkbStepArgs& a);
    int32_t StepKeeperBallB(const PkbStepArgs& a);
    // The ball kicked away along a direction (null: the holder's run, turned at random).
    int32_t StepKickAway(const PkbStepArgs& a, const float* direction);
    // Rolls the ball from the ball start along D; the first reacher of either side gets it,
    // else it leaves the pitch. The outcome's type is left to the caller.
    int32_t PlaceBallReceiver(const PkbStepArgs& a, const float D[3], float elapsed);
    // Each side's first reacher of a ball rolled along a direction; slots -1 and times the
    // largest float for none. True when a side has one.
    bool FindFirstReachers(float points[2][3], int32_t slots[2], float times[2],
                           const PkbActionState& state, const float start[3], const float dir[3],
                           const PkbTimingRecord (*timings)[11], float speed, float reach,
                           float elapsed, const PkbSnapshot& previous) const;
    // The window (frames after the kick) in which a player can reach a ball rolling from B
    // towards T; 1 when there is one. The points are written only then.
    int32_t ComputeInterceptWindow(float entry[3], float exit[3], float* t0, float* t1,
                                   const PkbPair& player, const float P[3], float ballSpeed,
                                   float runSpeed, float reach, float extraReach, float goalRadius,
                                   float reaction, float kickerDelay, float offset,
                                   const float B[3], const float T[3], float elapsed) const;
    // The window in which a player reaches the ball of the action in progress: its kick's
    // speed towards its target (kept a margin inside the pitch), his run speed, the reaction of
    // the play's technique for the role point and the kicker's delay; 0 when it cannot be
    // timed. The points start at the ball start and the times at 0.
    int32_t ComputeKickInterception(float entry[3], float exit[3], float* t0, float* t1,
                                    const PkbPair& player, const PkbActionState& state,
                                    int32_t play, float reach, float extraReach, float goalRadius,
                                    float offset, float elapsed, int32_t rolePoint,
                                    const PkbSnapshot& s, const PkbPositions& positions) const;
    // Where a kicked ball meets its receiver: the target when he gets there first, else the
    // point he reaches; anchored at the ball's role point.
    int32_t ComputeReceptionPlacement(PkbPlacement* out, const PkbPair& receiver, int32_t team,
                                      int32_t role, const PkbActionState& state,
                                      const PkbTimingRecord (*timings)[11], const float position[3],
                                      int32_t facing, const PkbSnapshot* previous) const;
    // The point on the attacked goal line a missing shot goes to, by its aim zone and the
    // kicker's miss spread.
    int32_t ComputeMissTarget(PkbPlacement* ball, PkbRoleRef* target, PkbRoleRef* second,
                              const PkbActionState& state, const PkbSnapshot& previous) const;
    // The actor of the chosen candidate of the action in progress; {-1, 0} once the step that
    // chose it has passed.
    static PkbPair ActorOf(const PkbActionState& state, const PkbSnapshot& previous);
    int32_t CarryOverOutcome(const PkbStepArgs& a);
    int32_t ClassifyLooseBall(PkbStepOutcome* outcome, const PkbActionState& state,
                              const PkbSnapshot& previous) const;
    int32_t ClassifyKickedBall(PkbStepOutcome* outcome, const PkbActionState& state,
                               const PkbSnapshot& previous) const;
    // False when the action's kind has no motion to time or its kick no speed (timing zero).
    bool ComputeBallTiming(float timing[3], int32_t team, const PkbPlacement& ball,
                           const PkbActionState& state, const PkbRoleRef& target,
                           const PkbTimingRecord (*timings)[11]) const;
    // A motion's role 6 that the chosen plan leaves unbound (a penalty kick's keeper) goes to
    // the defending side's keeper, so that the action reads him as its opposing role-6 player.
    void BindKeeperRole(PkbActionChoice* c, const PkbSnapshot& s) const;
    // The extra frames of a play (whole frames): the ball's time left after its start frame,
    // and, with a chosen plan, what its four participants still need to reach their parts of
    // the chosen action (their times go to times[0..3]). `at` is the chosen placement.
    float ComputeExtraTime(float times[4], const PkbSnapshot& s, const PkbActionChoice& c,
                           const PkbPlacement& at, const PkbSnapshot* previous) const;
    // The ball timing of the action in progress cut short at the chosen play's ball point; 0
    // when the ball cannot be timed.
    int32_t ComputeCutTiming(float timing[3], const PkbActionChoice& c, const PkbPlacement& at,
                             const PkbSnapshot& s) const;
    // The ball point of a motion (its role-0 variant) placed at a placement.
    static bool BallPointAt(float out[3], int32_t motion, const PkbPlacement& at);
    static void ResetBallTiming(float timing[3], const PkbActionState& state);
    static bool PlaceRoleAtEnd(PkbPlacement* placement, PkbRoleRef* ref,
                               const PkbActionChoice& choice, int32_t role, int32_t value);
    static bool CopyRoleRef(PkbRoleRef* ref, const PkbActionChoice& choice, int32_t role,
                            int32_t value);

    // Action timing (frames).
    static float GetRoleEndFrame(int32_t motion, int32_t variant, int32_t role);
    static float GetBallEndFrame(int32_t motion, int32_t variant);
    static float GetBallStartFrame(int32_t motion, int32_t variant);
    static float GetBallFreeFrame(int32_t motion, int32_t variant);
    static float GetKindBallStartFrame(int32_t motion);
    static float GetRestartDelay(const PkbSnapshot* snapshot, int32_t motion, int32_t variant);
    static float GetMotionLength(int32_t motion, int32_t variant);
    // The timing row of an action kind: the frame at which the ball is handed on.
    static float GetHandoverFrame(int32_t kind, int32_t motion, int32_t variant);
    // triple = {handover + extra, motion length, extra}; the extra time is ComputeExtraTime's.
    static void ComputeActionTimes(float triple[3], int32_t motion, int32_t variant, int32_t kind,
                                   float extra);

    // Restarts and dead balls.
    // The parties a foul in a chosen action names: the first role (0..7) with a player of the
    // other side (the fouler) and the first with one of the side in possession (the fouled);
    // -1 for none.
    static void FoulRoles(const PkbActionChoice& choice, int32_t* fouler, int32_t* fouled);
    void SetupRestart(PkbRestartSetup* setup, const PkbDeadBallRecord& record) const;
    int32_t ClassifyDeadBall(PkbDeadBallRecord* record, const PkbSnapshot& previous,
                             const PkbActionChoice& choice, const PkbPositions& positions,
                             const PkbPeriodRecord& period, int32_t side,
                             const PkbActionState& action, float scaledTimeLeft,
                             const PkbStepOutcome& outcome, int32_t nextCode,
                             const uint8_t score[2]) const;
    int32_t UpdateSetPieceAim(PkbSetPieceAim* out, const PkbSetPieceAim& previous,
                              const PkbSnapshot& snapshot) const;

    // Facings.
    int32_t GetPresetFacing(int32_t* facing, int32_t preset, const float position[3], int32_t side,
                            const PkbSnapshot& snapshot) const;
    static int32_t FacingToBall(int32_t facing, const float position[3],
                                const PkbSnapshot& snapshot);
    enum class Filter {
        kKeepFacing,
        kPresetFacing,
        kFacingWithinThird,
        kFacingWithinSixth,
        kBallAhead,
        kBallOnPositiveSide,
        kBallOnNegativeSide,
        kBallBehindPositive,
        kBallBehindNegative,
        kBallNotNegative,
        kBallNotPositive,
        kBallSidePositive,
        kBallSideNegative,
        kPresetBallNotNegative,
        kPresetBallNotPositive,
    };
    // 1 when the player may take the play; the facing is then written.
    int32_t ApplyFilter(Filter filter, int32_t* facing, int32_t preset,
                        const PkbPlacement& placement, const PkbRoleRef& player,
                        const PkbSnapshot& snapshot) const;
    uint32_t FacingSectors(int32_t angle, const PkbPlacement& placement, const PkbRoleRef& player,
                           const PkbSnapshot& snapshot) const;

    // Placement geometry.
    static void Reanchor(PkbPlacement* out, const PkbPlacement& in, const PkbMotionInfo& info,
                         int32_t point);
    static int32_t RoleStartPlacement(float position[3], int32_t* facing,
                                      const PkbPlacement& placement, const PkbMotionInfo& info,
                                      int32_t role);
    static int32_t RoleEndPlacement(float position[3], int32_t* facing,
                                    const PkbPlacement& placement, const PkbMotionInfo& info,
                                    int32_t role);
    static int32_t GetRolePairValues(int32_t* value1, int32_t* value2, const PkbMotionInfo& info,
                                     int32_t role);
    static float GetPlayWeight(int32_t play);
    // The ball's start point: the plan's ball entry with its time left after `time`, or
    // without one the restart spot; never below the ball radius. 0 without an output.
    int32_t GetBallStartPoint(PkbScheduleGroup* out, const PkbScheduleGroup* entry,
                              const float* time, const PkbSnapshot& snapshot) const;
    // path[0] (filled by the caller) and path[1]: the ball's start and end in the chosen action.
    int32_t GetBallPath(PkbScheduleGroup path[2], const PkbSnapshot& snapshot,
                        const PkbActionChoice& choice) const;
    struct ApproachPoints {
        int32_t first;
        float value;
        float far[3];
        int32_t farFacing;
        float near[3];
        int32_t nearFacing;
    };
    static int32_t ComputeApproachPoints(ApproachPoints* out, int32_t* reached, const float from[3],
                                         int32_t facing, const float target[3],
                                         const float lookAt[3], float value, float a, float b,
                                         float c, bool useLookAt);
    int32_t CheckKickWindow(float entryOut[3], float exitOut[3], const float entry[3],
                            const float exit[3], const PkbActionState& state,
                            const PkbSnapshot& snapshot) const;
    static int32_t AheadLevel(const float q[3], const float line[3], const PkbPair& player,
                              const PkbActionChoice* participants, const PkbPair& excluded,
                              bool tight);
    // Modes: 0 turn and push, 1 push only, 2 keep a stride inside. 0 without a pose, or when
    // the clearance is not below half the pitch's width and length.
    int32_t KeepPoseInPitch(PkbPlacement* pose, int32_t motion, int32_t variant, int32_t mode,
                            int32_t turnUp, int32_t turnDown, float clearance) const;

    // Now poses and offside lines. The record's own positions block is usually the one filled.
    void UpdateNowPoses(PkbPositions* positions, const PkbSnapshot& snapshot,
                        const PkbDecisionRecord& decision, const PkbSnapshot* previous) const;
    // 0 without a plan or for a player pair that is not valid.
    int32_t UpdateNowPose(PkbPlayerPlan* plan, const PkbPair& player, const PkbPlayerPlan* previous,
                          float previousDuration, const PkbSnapshot& snapshot,
                          const PkbDecisionRecord& decision) const;
    // The line of a side from its players' now poses (or action-time poses) into that group.
    int32_t ComputeDefenceLine(PkbDefenceLine* line, const PkbPositions& positions, int32_t side,
                               const PkbSnapshot& snapshot, const PkbDecisionRecord& decision,
                               bool atAction = false) const;

    // Signed 16-bit angle of a ground direction: trunc(atan2(dx, dz) x 10430.378).
    static int32_t AngleOf(float dx, float dz);

    // Plays of candidate actions. The context: the step's snapshot and records, and the
    // previous step's (each may be absent).
    struct PkbPlayContext {
        const PkbSnapshot* frame = nullptr;
        const PkbDecisionRecord* record = nullptr;
        const PkbTimingRecord (*timings)[11] = nullptr;
        const PkbPositions* positions = nullptr;
        const PkbSnapshot* previous = nullptr;
        const PkbTimingRecord (*prevTimings)[11] = nullptr;
        const PkbActionChoice* prevChoice = nullptr;
        const PkbPositions* prevPositions = nullptr;
    };
    // 1 when the chooser of the candidate's decision kind chose a play and every participant
    // role of that play was found; else the plan is emptied and its claims released.
    int32_t PlanCandidate(PkbPlan* plan, PkbClaim (*claims)[11], const PkbCandidateAction& cand,
                          int32_t value, const PkbPlayContext& c, int32_t number) const;
    // The first choice: the best option by priority whose variant, motion and partner timing
    // hold; the second: the best one whose partner came too late.
    bool ChoosePlay(PkbPlayChoice* first, PkbPlayChoice* second, const PkbPlacement& target,
                    const PkbPlayList& list, const PkbRoleRef& player,
                    const PkbPlayContext& c) const;
    // 0 when the list is full or the partner role names no claimable player.
    static int32_t AddPlayOption(PkbPlayList* list, int32_t priority, int32_t play, int32_t mask,
                                 PkbFacingFilter filter, const PkbCandidateAction& c,
                                 const PkbClaim (*claims)[11], int32_t partnerRole,
                                 int32_t noTiming);
    static const PkbRoleRef* FindRef(const PkbCandidateAction& c, int32_t role);
    static const PkbRoleRef* FindClaimableRef(const PkbCandidateAction& c,
                                              const PkbClaim (*claims)[11], int32_t role);
    static void ReleaseClaims(PkbClaim (*claims)[11], int32_t number,
                              const PkbTimingRecord (*timings)[11]);
    static const PkbThreat* FindThreatOfAttacker(const PkbDecisionRecord* record,
                                                 const PkbPair& player, const PkbSnapshot& s);
    // A play's motion and the motion variant for a role; 0 without one.
    static int32_t GetPlayMotion(int32_t* motion, int32_t* variant, int32_t play, int32_t role);
    // The frames a player takes over a distance from elapsed time t.
    static float TravelTime(const PkbPlayer* p, const PkbPair& pair, float d, float t,
                            const PkbSnapshot& s);
    int32_t ChoosePlayWithFallbacks(PkbPlan* plan, const PkbCandidateAction& cand,
                                    const PkbClaim (*claims)[11], int32_t play,
                                    const PkbPlayContext& c) const;
    // Decision kinds 6 and 7 and their two answers: role 3 blocks towards the ball's target
    // point (play 37) or role 6 covers the goal (plays 40, 41). 255 without the participant.
    // Of role 6's and role 3's interception plans (null when not made) the one whose
    // interception point is nearer the ball's start; role 3's on a tie.
    static const PkbPlan* NearerInterception(const PkbPlan* r6, const PkbPlan* r3,
                                             const float ball[3]);
    int32_t ChoosePlayKind6(PkbPlan* plan, const PkbCandidateAction& cand,
                            const PkbClaim (*claims)[11], const PkbPlayContext& c) const;
    int32_t ChoosePlayKind7(PkbPlan* plan, const PkbCandidateAction& cand,
                            const PkbClaim (*claims)[11], const PkbPlayContext& c) const;
    int32_t ChooseBlockPlay(PkbPlan* plan, const PkbCandidateAction& cand,
                            const PkbClaim (*claims)[11], const PkbPlayContext& c) const;
    int32_t ChooseCoverPlay(PkbPlan* plan, const PkbCandidateAction& cand,
                            const PkbClaim (*claims)[11], const PkbPlayContext& c) const;
    // The attacker caught offside by the new choice: the previous step's contact player, moved
    // along his schedule and held against the other side's line (level counts), else a
    // participant whose action-time code in the previous step was offside. {-1, 0} and serial
    // -1 for none; nothing is written without a serial output.
    PkbPair FindOffsidePlayer(PkbPair* out, int32_t* serial, const PkbSnapshot& s,
                              const PkbActionChoice& choice, const PkbPositions& block,
                              const PkbSnapshot* previous) const;
    // The marker whose threat entry names this defender; null otherwise.
    static const PkbThreat* FindThreatOfDefender(const PkbDecisionRecord* record,
                                                 const PkbPair& player, const PkbSnapshot& s);

    // Candidate and plan helpers.
    static int32_t IsPlayParticipant(int32_t play, int32_t role);
    // -1 no keep-in (a play above 55, or flag A, for mode B flag C, clear); else the play's
    // keep-in code, or for code 0: 1 when the action kind's byte E is 0, else 0.
    static int32_t KeepInModeA(int32_t play, int32_t actionKind) {
        return KeepInMode(play, actionKind, false);
    }
    static int32_t KeepInModeB(int32_t play, int32_t actionKind) {
        return KeepInMode(play, actionKind, true);
    }
    static int32_t GetPlayFlagB(int32_t play);
    // The plan's first (0) or second (1) participant with a role 0..7 and a valid player.
    static PkbRoleRef GetPlanParticipant(const PkbPlan& plan, int32_t index);
    static PkbRoleRef GetPlanFirstParticipant(const PkbPlan& plan) {
        return GetPlanParticipant(plan, 0);
    }
    static PkbRoleRef GetPlanSecondParticipant(const PkbPlan& plan) {
        return GetPlanParticipant(plan, 1);
    }
    // Mode 1 at most 1.6 beyond the other side's line, 2 at least 2 beyond it, else at most 1;
    // the action-time offside code becomes the mode. 0 for a pair that is not a player.
    static int32_t PlaceRelativeToLine(PkbPositions* block, const PkbPair& player, int32_t mode);
    static int32_t GetNowOffsideCode(const PkbPair& player, const PkbPositions& block);
    // The chosen action's flagged roles at their end placements, into the now poses.
    static void PlaceParticipantsAtEnd(PkbPositions* block, const PkbPlacement& ball,
                                       const PkbSnapshot& s);

    // The claim times of every player once the action is chosen (the moment each is free).
    static int32_t UpdateClaimTimes(PkbClaim (*claims)[11], const PkbSnapshot& s,
                                    const PkbTimingRecord (*timings)[11],
                                    const PkbActionChoice& choice, const PkbPlanList& plans,
                                    const PkbPositions& block);
    // Up to four timed moves from where the player was to where he will be; returns the start
    // of the first. Without the three previous inputs one segment of his now pose.
    float BuildMoveSchedule(PkbPlayerPlan* plan, const PkbPair& player, const PkbSnapshot& s,
                            const PkbPlanList& plans, const PkbClaim& claim,
                            const PkbClaim* prevClaim, const PkbSnapshot* previous,
                            const PkbPositions* prevBlock) const;
    // Every player's schedule; the block's earliest start is the smallest of 0 and theirs.
    void BuildAllMoveSchedules(PkbPositions* block, const PkbSnapshot& s, const PkbPlanList& plans,
                               const PkbClaim (*claims)[11], const PkbSnapshot* previous,
                               const PkbClaim (*prevClaims)[11]) const;

    // The motion variant of a candidate: its variant, the keep-in clearance and its action kind.
    struct PkbVariantChoice {
        int32_t variant;
        float reach;
        int32_t actionKind;
    };
    // The play kinds' snap row: the quarter-turn flag, and the flag that keeps a kind out of
    // direct targeting from a play's kind list.
    struct SnapRow {
        uint8_t quarterTurn;
        uint8_t indirect;
    };
    static SnapRow GetSnapRow(int32_t playKind);
    // Where the actor of a candidate performs its motion: the root of the given placement,
    // turned towards the target and moved with a following partner, kept in the pitch. The
    // keep-in's result; the mode itself when it is no keep-in; 0 without an output or when the
    // partner's player is missing.
    int32_t ComputeActionPlacement(PkbPlacement* out, const PkbPlacement& given,
                                   const PkbSnapshot& s, const PkbPlan& plan, int32_t playKind,
                                   const PkbMotionChoice& eval, const PkbVariantChoice& v,
                                   const PkbMotionInfo& info, const PkbPair participants[8]) const;
    int32_t PlaceCandidateRoot(PkbPlacement* out, const PkbPlacement& in, const PkbSnapshot& s,
                               int32_t play, const PkbMotionChoice& motion,
                               const PkbVariantChoice& v, const PkbMotionInfo& info,
                               const PkbPair participants[8]) const;
    // The previous action's ball end pose, shifted by how far the plan's first participant
    // stands from where that action left him.
    static void ShiftPreviousBallPose(PkbPlacement* out, const PkbPlacement& in,
                                      const PkbSnapshot& s, const PkbPlan& plan,
                                      const PkbMotionInfo& info, const PkbSnapshot* previous);

    // The candidate actions of the side in possession (at most 20, empty without the chosen plan
    // at index 0); returns the count. `base` carries the planner's lane test.
    int32_t BuildCandidates(PkbCandidate* list, uint8_t* count, const PkbPlanList& plans,
                            const PkbSnapshot& s, const PkbTimingRecord (*timings)[11],
                            const PkbClaim (*claims)[11], const PkbPositions& block,
                            const PkbPlanInput& base) const;

    // What the action-time poses read besides the snapshot: the decision record, the
    // plan-index table (two entries), the candidate actions the plans were made for, the plan
    // list and the players' assignments (claims).
    struct PkbActionTimeInputs {
        const PkbDecisionRecord* decision = nullptr;
        const PkbPlanIndexEntry* planIndex = nullptr;
        const PkbCandidateAction* actions = nullptr;
        int32_t actionCount = 0;
        const PkbPlanList* plans = nullptr;
        const PkbClaim (*claims)[11] = nullptr;
    };
    // Every player's action-time pose, then both lines and the offside codes at that moment
    // (carried from the now part when the action does not move the ball).
    void UpdateActionTimePoses(PkbPositions* block, const PkbSnapshot& s,
                               const PkbActionTimeInputs& in) const;
    // 0 without a plan, for an inactive assignment or a missing match player.
    int32_t UpdateActionTimePose(PkbPlayerPlan* plan, const PkbPair& player,
                                 const PkbActionTimeInputs& in, const PkbSnapshot& s) const;
    // The player decisions' restart role of a player, installed by the engine
    // root since the decisions sit above this folder; without it no role replaces a state.
    using RestartRoleHook = int32_t (*)(const void* context, const PkbDecisionRecord* record,
                                        const PkbPair& player, const PkbSnapshot* frame);
    void SetRestartRoleHook(RestartRoleHook hook, const void* context) {
        restartRole_ = hook;
        restartContext_ = context;
    }

  private:
    struct TimeMove;
    static bool MoveTowards(PkbPlayerPlan* plan, const TimeMove& m, const float T[3]);
    static bool MoveToPlayRole(PkbPlayerPlan* plan, const TimeMove& m, int32_t play, int32_t role,
                               const PkbPlacement& at);
    RestartRoleHook restartRole_ = nullptr;
    const void* restartContext_ = nullptr;
    struct Frame;
    PkbTeam* TeamOnSide(const PkbSnapshot& s, int32_t side) const;
    PkbTeamState* TeamStateOnSide(const PkbSnapshot& s, int32_t side) const;
    float PitchValue(int32_t i) const;
    float SpeedFactor() const;
    int32_t StepKeeperBall(const PkbStepArgs& a, bool kindB);
    static void HolderRun(float r[3], int32_t* facing, const PkbPair& holder,
                          const PkbSnapshot& previous);
    uint32_t DrawInt(int32_t n) const;
    float DrawFloat() const;
    PkbPlayer* PlayerOnSide(const PkbSnapshot& s, const PkbPair& p) const;
    // The kick rules of the play planner: the kicker's distance factor and his power factor.
    float KickFactorA(int32_t team, const PkbActionState& state) const;
    float KickFactorB(int32_t team, const PkbActionState& state) const;
    int32_t ClassifyBall(PkbStepOutcome* outcome, const PkbActionState& state,
                         const PkbSnapshot& previous, int32_t low, int32_t high) const;
    void PlaceShotBall(const PkbStepArgs& a, int32_t clockMode);
    static int32_t KeepInMode(int32_t play, int32_t actionKind, bool modeB);
    using Chooser = int32_t (PkbActionSystem::*)(PkbPlan*, const PkbCandidateAction&,
                                                 const PkbClaim (*)[11],
                                                 const PkbPlayContext&) const;
    static constexpr int32_t kChoosers = 18;
    static const Chooser kChooserTable[kChoosers];
    template <int32_t Kind>
    int32_t ChoosePlayKind(PkbPlan* plan, const PkbCandidateAction& cand,
                           const PkbClaim (*claims)[11], const PkbPlayContext& c) const;
    int32_t ChooseWith(PkbPlan* plan, const PkbCandidateAction& cand, int32_t role,
                       const PkbPlayList& list, const PkbPlacement& at,
                       const PkbPlayContext& c) const;
    int32_t ChooseSingle(PkbPlan* plan, const PkbCandidateAction& cand, int32_t role, int32_t play,
                         int32_t mask, PkbFacingFilter filter, const PkbPlacement& at,
                         const PkbPlayContext& c) const;
    int32_t DeciderSideFlag(const PkbCandidateAction& cand, int32_t role,
                            const PkbSnapshot& s) const;
    template <int32_t Kind>
    int32_t ChooseMainPlay(PkbPlan* plan, const PkbCandidateAction& cand,
                           const PkbClaim (*claims)[11], const PkbPlayContext& c) const;
    int32_t MarkingModeOfRole(const PkbCandidateAction& cand, int32_t role,
                              const PkbPlayContext& c) const;
    const PkbPlayer* PlayerOf(const PkbSnapshot& s, const PkbRoleRef* r) const;
    bool InTime(const PkbRoleRef* r, const PkbPlayContext& c) const;
    void MoveTowardsBallTarget(float out[3], const PkbRoleRef& r, int32_t reachValue,
                               const PkbPlayContext& c) const;
    // The interception point of a kick for a participant (the window point nearest him) and
    // its facing: side on to the ball's way, or facing along his run; false without a window.
    bool InterceptAt(PkbPlacement* at, const PkbRoleRef& p, int32_t technique, float reach,
                     float extraReach, int32_t point, bool checkWindow, bool sideFacing,
                     const PkbPlayContext& c) const;
    PkbMatchViews views_;
};
