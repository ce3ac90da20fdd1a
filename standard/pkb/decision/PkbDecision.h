#pragma once
// Component 14, the player decisions: for both sides at once, where each player heads and who
// takes which task. It keeps no state between steps; its results live in the play record's
// decision record, and the previous record is read for continuity.
#include <cstdint>

#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbPlayTargets.h"
#include "standard/pkb/model/PkbMatchViews.h"

class AreaCellGrid;
struct PkbPlayRow;
struct PkbPlan;
struct PkbPlanList;
class PkbPlayer;
class PkbTeam;

// What a scored pick of the ball holder's candidate leaves behind.
struct PkbScoreSheet {
    struct Item {
        uint8_t candidate;
        int16_t total;  // -1 for a candidate whose weight is negative
        int16_t weight;
        int16_t situational;
        int16_t path;
        int16_t grade;
        int16_t facing;
        int16_t adjustment;
        uint8_t opponents;
    };
    uint8_t count;
    Item items[20];
    uint8_t tail[5];  // 0, wing flag, zone, class, group
    int16_t sum;
    int16_t draw;
};

// Where a zone-balance entry stands from its goal, and a threat's danger: sorted so that values
// less than 1 apart compare equal, ties kept in entry order.
struct PkbBalanceEntry {
    int32_t slot;
    float goalDistance;
};

class PkbDecision : public PkbComponent {
  public:
    static constexpr int32_t kId = 14;
    static constexpr int32_t kSituations = 21;

    void BindMatch(const PkbMatchViews& views) { views_ = views; }
    // The pitch grid the player-objects component holds.
    void BindGrid(const AreaCellGrid* grid) { grid_ = grid; }
    // The effect and boost tables the team plays are read from; the shipped ones by default.
    void SetPlayTables(const PkbTableHeader<PkbEffectRow>& effects,
                       const PkbTableHeader<PkbBoostRow>& boosts) {
        effects_ = effects;
        boosts_ = boosts;
    }

    // Entry operations of a step.
    // The plans of the first frame of a phase of play: the passes work on a scratch positions
    // block, so the frame's own block is left as it was. 0 without a record, frame or timings.
    int32_t BuildPlans(PkbDecisionRecord* record, PkbSnapshot* frame,
                       PkbTimingRecord (*timings)[11]) const;
    // The plans of a later frame, read against the previous frame and its positions block.
    int32_t UpdatePlans(PkbDecisionRecord* record, PkbSnapshot* frame,
                        PkbTimingRecord (*timings)[11], const PkbSnapshot* previous) const;
    // The ball's depth zone, wing flag and lane in the attacking frame and the play category.
    void WriteSituationBytes(PkbDecisionRecord* record, const PkbSnapshot* frame) const;
    void CollectTeamPlays(PkbSidePlan* attack, PkbSidePlan* defence,
                          const PkbSnapshot* frame) const;
    void ExcludeBusyDefenders(PkbTimingRecord (*timings)[11], const PkbSnapshot* frame,
                              const PkbDecisionRecord* record) const;

    // The attacking and defending situation codes of a record; 1, or 0 without an output.
    int32_t ClassifySituation(int32_t* attacking, int32_t* defending, const PkbSnapshot* frame,
                              const PkbSnapshot* previous) const;
    // 0 a set-piece role, 17 the defending keeper, 18 a busy defender, -1 none.
    int32_t GetRestartRole(const PkbDecisionRecord* record, const PkbPair& player,
                           const PkbSnapshot* frame) const;

    // One player's target move, the target in the player's side frame.
    struct MoveArgs {
        float* target;
        PkbPair pair;
        const PkbSnapshot* frame;
        const PkbSidePlan* attack;
        const PkbSidePlan* defence;  // null for the attacking side's moves
        const PkbPositions* positions;
        const PkbSnapshot* previous;
    };
    using MoveHandler = void (PkbDecision::*)(const MoveArgs&) const;
    using FinishHandler = int32_t (PkbDecision::*)(float out[3], const PkbSidePlan& plan,
                                                   int32_t slot, int32_t side, const float ball[3],
                                                   const PkbPositions& positions) const;
    static constexpr int32_t kAttackMoves = 44;
    static constexpr int32_t kDefenceMoves = 31;
    static constexpr int32_t kFinishes = 10;
    // 1 when the row has a handler and ran it; 0 leaves the target to the caller.
    int32_t RunAttackMove(int32_t row, const MoveArgs& args) const;
    int32_t RunDefenceMove(int32_t row, const MoveArgs& args) const;
    // 1 with the final position written; 0 for a code without a handler, a missing output or a
    // slot outside 0..10.
    int32_t RunFinish(int32_t code, float out[3], const PkbSidePlan& plan, int32_t slot,
                      int32_t side, const float ball[3], const PkbPositions& positions) const;

    // One side's targets: mapped formation places, balanced, moved, snapped to free cells.
    // BuildSidePlan may make the restart taker the outcome's target and writes the players'
    // poses into `positions`; UpdateSidePlan reads the previous frame's block.
    int32_t BuildSidePlan(PkbSidePlan* plan, const PkbDecisionRecord* record, int32_t planKind,
                          int32_t side, PkbSnapshot* frame, PkbPositions* positions) const;
    int32_t UpdateSidePlan(PkbSidePlan* plan, const PkbDecisionRecord* record, int32_t planKind,
                           int32_t side, const PkbSnapshot* frame, const PkbPositions* positions,
                           const PkbSnapshot* previous) const;
    int32_t LineUpForShootOut(PkbSidePlan* plan, int32_t planKind, int32_t side,
                              const PkbSnapshot* frame) const;
    // Lets team-mates take over the places of players out of their depth band.
    int32_t BalanceZones(PkbSidePlan* plan, int32_t planKind, int32_t side,
                         const PkbSnapshot* frame, const PkbPositions* positions,
                         const PkbSnapshot* previous) const;
    // The tasks of both sides, the marking of the threats and the final targets.
    int32_t SelectAttackCandidates(PkbSidePlan* attack, const PkbDecisionRecord* record,
                                   const PkbSnapshot* frame, const PkbTimingRecord (*timings)[11],
                                   const PkbPositions* positions,
                                   const PkbSnapshot* previous) const;
    int32_t SelectDefenceCandidates(PkbSidePlan* defence, const PkbSidePlan* attack,
                                    const PkbDecisionRecord* record, const PkbSnapshot* frame,
                                    const PkbTimingRecord (*timings)[11],
                                    const PkbPositions* positions,
                                    const PkbSnapshot* previous) const;
    int32_t AssignMarkers(PkbDecisionRecord* record, const PkbSnapshot* frame,
                          const PkbTimingRecord (*timings)[11], const PkbPositions* positions,
                          const PkbSnapshot* previous) const;
    int32_t FinishTargets(PkbDecisionRecord* record, const PkbSnapshot* frame,
                          const PkbPositions* positions) const;

    // The ball holder's choice among the frame's candidates: the index chosen by the method of
    // the attacking situation code; -1 without candidates, for a code outside 0..20 or for a
    // method without a rule.
    struct ChoiceArgs {
        PkbScoreSheet* sheet;
        const PkbSnapshot* frame;
        const PkbPlanList* plans;
        const PkbCandidate* candidates;
        int32_t candidateCount;
        const PkbDecisionRecord* record;
        const PkbPositions* positions;
    };
    using ChoiceHandler = int32_t (PkbDecision::*)(const ChoiceArgs&) const;
    static constexpr int32_t kChoiceMethods = 2;
    int32_t ChooseCandidateAction(const ChoiceArgs& args) const;
    // The group of a target code (as a signed byte; outside 0..32 row 0's).
    static int32_t GetTargetCodeGroup(int32_t code);
    // The two methods: a uniform pick among the candidates with a code below 34, and the scored
    // pick (weights by situation plus scores, drawn by roulette over the positive totals).
    int32_t PickAnyCandidate(const ChoiceArgs& args) const;
    int32_t PickScoredCandidate(const ChoiceArgs& args) const;
    // The situation class of the side in possession: 0 behind, 1 guarding a lead, 2 normal.
    int32_t SituationClass(const PkbSnapshot& frame) const;
    static PkbTarget CandidateTarget(const PkbCandidate& c);
    static PkbMotionChoice CandidateMotion(const PkbCandidate& c);

    // Copies one plan's targets into a positions block: mode 0 the second cells' centres, 1 the
    // targets; plan 0 the attacking plan, 1 the defending plan.
    void RefreshPositions(PkbPositions* positions, const PkbDecisionRecord* record,
                          const PkbSnapshot* frame, int32_t plan, int32_t mode) const;

    // Whether a player of the side in possession (the attacker form) or of the other side may
    // take a new task: active in the plan, not named by the step outcome for his own side, free
    // by the ball's time, holding no candidate of the plan yet. `kept`, when given, is the
    // previous frame's entry he would keep: it needs a hold count above 0.
    int32_t IsAttackerAvailable(int32_t slot, const PkbSidePlan& attack, const PkbSnapshot& frame,
                                const PkbTimingRecord (*timings)[11],
                                const PkbAttackCandidate* kept) const;
    int32_t IsDefenderAvailable(int32_t slot, const PkbSidePlan& defence, const PkbSnapshot& frame,
                                const PkbTimingRecord (*timings)[11]) const;

    // The candidate tests: whether a task kind can be given now and to whom. Each sets the
    // taker to -1 first and returns 1 exactly when it ends as a slot 0..10; a kind outside its
    // table gives 0 and is left to the caller.
    struct TestArgs {
        int32_t* taker;
        const PkbSidePlan* attack;
        const PkbSidePlan* defence;  // null for the attacking tests
        const PkbSnapshot* frame;
        const PkbTimingRecord (*timings)[11];
        const PkbPositions* positions;
        const PkbSnapshot* previous;  // may be null
    };
    using TestHandler = int32_t (PkbDecision::*)(int32_t kind, const TestArgs&) const;
    static constexpr int32_t kAttackTests = 38;
    static constexpr int32_t kDefenceTests = 24;
    int32_t RunAttackTest(int32_t kind, const TestArgs& args) const;
    int32_t RunDefenceTest(int32_t kind, const TestArgs& args) const;

    // Taker searches. `vector` is in the possession side's frame; margin widens the run point's
    // keep-in limits.
    int32_t FindRunTaker(int32_t* taker, int32_t kind, const float vector[3], int32_t keeperAllowed,
                         int32_t freeMode, float margin, const TestArgs& args) const;
    int32_t FindLineRunTaker(int32_t* taker, int32_t kind, int32_t variant,
                             const TestArgs& args) const;
    int32_t FindWingRunTaker(int32_t* taker, int32_t kind, const TestArgs& args) const;
    int32_t FindOverlapTaker(int32_t* taker, int32_t kind, const TestArgs& args) const;
    int32_t FindForwardTaker(int32_t* taker, int32_t kind, const TestArgs& args) const;
    int32_t FindStayUpDefender(int32_t* taker, int32_t kind, float distance,
                               const TestArgs& args) const;
    int32_t FindChallenger(int32_t* taker, int32_t kind, const TestArgs& args) const;

    // Queries.
    int32_t GetMarkingRole(int32_t side, int32_t slot, const PkbSnapshot* frame) const;
    static const PkbPlayRow* GetPlayRow(int32_t play);
    static const PkbAttackCandidate* FindAttackCandidate(const PkbSidePlan* plan, int32_t kind);
    static const PkbDefenceCandidate* FindDefenceCandidate(const PkbSidePlan* plan, int32_t kind);
    static int32_t AttackKindOfSlot(const PkbDecisionRecord* record, int32_t side, int32_t slot,
                                    const PkbSnapshot* frame);
    static int32_t DefenceKindOfSlot(const PkbDecisionRecord* record, int32_t side, int32_t slot,
                                     const PkbSnapshot* frame);
    static const PkbThreat* FindThreatByAttacker(const PkbPair& player, const PkbSnapshot* frame,
                                                 const PkbDecisionRecord* record);
    static const PkbThreat* FindThreatByMarker(const PkbPair& player, const PkbSnapshot* frame,
                                               const PkbDecisionRecord* record);
    // The holder's choice method of a situation code: 0 uniform, 1 scored, -1 no choice.
    static int32_t GetChoiceMethod(int32_t situation);
    // The attacking candidate-list row of a situation code: 0..11, 255 by zone and lane; -1
    // outside the codes.
    static int32_t GetCandidateListRow(int32_t situation);

    // Classifications of a position in the side's own frame.
    int32_t GetDepthZone(const float p[3]) const;
    int32_t IsOnWing(const float p[3]) const;
    int32_t GetLane(const float p[3]) const;
    static int32_t GetDepthBand(const float normalised[2]);
    static int32_t GetWidthBand(const float normalised[2]);
    int32_t IsCross(int32_t side, const float from[3], const float to[3]) const;
    int32_t IsCrossInFrame(const float from[3], const float to[3]) const;

    // Plan regions {zmin, zmax, xmin, xmax} in the side's frame; shape 0 attacking, 1 defending.
    int32_t ComputeRegion(float region[4], int32_t shape, int32_t side, const PkbPlacement& anchor,
                          const PkbSnapshot* frame) const;
    int32_t ChooseRegionAnchor(float region[4], int32_t planKind, int32_t side,
                               const PkbSnapshot* frame, const PkbDecisionRecord* record) const;
    int32_t AnchorFreshRegion(float region[4], int32_t planKind, int32_t side,
                              const PkbSnapshot* frame) const;

    int32_t GetKeeperTarget(float out[3], int32_t side, const PkbSnapshot* frame) const;
    void ClampToOffsideLine(PkbSidePlan* plan, const PkbSidePlan* other, int32_t side,
                            const PkbSnapshot* frame) const;
    // claims: {target cell, start cell} pairs of the players placed so far.
    int32_t ResolveCellConflict(int32_t* target, int32_t start, int32_t side, int32_t claims[][2],
                                int32_t count) const;
    void GetDefensiveLinePoint(float out[3], int32_t side, const PkbSnapshot* frame,
                               const PkbSidePlan* plan) const;
    void GetGoalSidePoint(float out[3], const PkbSnapshot* frame) const;
    static void KeepOutsideOf(float target[3], const float point[3]);
    static void ClearPair(PkbPair* pair);
    // Shapes an attacking run's target (the possession side's frame): depth rule 0..4, lateral
    // rule 0..7; other values leave that axis.
    void ShapeRunTarget(float target[3], const PkbPair& pair, int32_t depthRule,
                        int32_t lateralRule, const PkbSnapshot* frame,
                        const PkbPositions* positions) const;
    // Ascending by goal distance, and threats descending by danger score.
    static void SortByGoalDistance(PkbBalanceEntry* entries, int32_t count);
    static void SortByDanger(PkbThreat* threats, int32_t count);

  private:
    static const ChoiceHandler kChoiceMethodTable[kChoiceMethods];
    static const MoveHandler kAttackMoveTable[kAttackMoves];
    static const MoveHandler kDefenceMoveTable[kDefenceMoves];
    static const FinishHandler kFinishTable[kFinishes];
    static const TestHandler kAttackTestTable[kAttackTests];
    static const TestHandler kDefenceTestTable[kDefenceTests];
    // A direction vector by move code: 0..9, or 100 + an in/out form swapped when the ball's x
    // (possession side's frame) is above 0. 0 for a code without a vector.
    static int32_t RunVector(float out[3], int32_t code, float ballX);
    // Test rows.
    template <int32_t V>
    int32_t TestRun(int32_t kind, const TestArgs& a) const;
    template <int32_t V>
    int32_t TestKeptRun(int32_t kind, const TestArgs& a) const;
    template <int32_t Variant>
    int32_t TestLineRun(int32_t kind, const TestArgs& a) const;
    int32_t TestWingRun(int32_t kind, const TestArgs& a) const;
    int32_t TestOverlap(int32_t kind, const TestArgs& a) const;
    int32_t TestForward(int32_t kind, const TestArgs& a) const;
    int32_t TestReceiver(int32_t kind, const TestArgs& a) const;
    template <int32_t DefenceKind, int32_t AttackKind>  // AttackKind -1: no pairing
    int32_t TestWonHandOver(int32_t kind, const TestArgs& a) const;
    int32_t TestChallenger(int32_t kind, const TestArgs& a) const;
    template <int32_t AttackKind>
    int32_t TestAnswer(int32_t kind, const TestArgs& a) const;
    template <int32_t Reach>  // 0 the whole pitch (just above 120), 1 24, 2 18
    int32_t TestStayUp(int32_t kind, const TestArgs& a) const;
    template <int32_t DefenceKind>
    int32_t TestKeepDefence(int32_t kind, const TestArgs& a) const;
    template <int32_t AttackKind>
    int32_t TestMarkRunner(int32_t kind, const TestArgs& a) const;
    template <int32_t AttackKind>
    int32_t TestLostHandOver(int32_t kind, const TestArgs& a) const;
    // Search helpers: -1 when nobody qualifies.
    // Clears the taker and checks a search's inputs: 0 to stop (the taker stays -1), 1 to
    // search; with `kept` set the previous frame's holder of the kind goes on.
    int32_t StartSearch(int32_t* taker, int32_t kind, const TestArgs& a, bool defending,
                        bool continuity, int32_t* kept) const;
    int32_t KeptAttacker(int32_t kind, const TestArgs& a) const;
    // An onside attacker but the keeper for a run: `value`(slot, position in the side's frame,
    // &distance) passes players over with false; the cost is the distance less motion value 25,
    // and the winner must be within his motion value 26.
    template <class Value>
    int32_t OnsideRunner(const TestArgs& a, Value&& value) const;
    int32_t KeptDefender(int32_t kind, const TestArgs& a) const;
    int32_t BestReceiver(const TestArgs& a) const;
    int32_t BestDefender(const TestArgs& a) const;
    PkbPlayer* PlayerOf(const PkbSnapshot& frame, int32_t side, int32_t slot) const;
    // Move steps.
    void MoveNothing(const MoveArgs&) const {}
    template <int32_t A>
    void MoveForward(const MoveArgs& m) const {
        m.target[2] += static_cast<float>(A);
    }
    template <int32_t A>
    void MoveBack(const MoveArgs& m) const {
        m.target[2] -= static_cast<float>(A);
    }
    template <int32_t A>
    void MoveNarrow(const MoveArgs& m) const;
    template <int32_t A>
    void MoveWiden(const MoveArgs& m) const;
    template <int32_t A, int32_t B>
    void MoveBallApproach(const MoveArgs& m) const;
    template <int32_t A, int32_t B>
    void MoveGoalApproach(const MoveArgs& m) const;
    template <int32_t V>  // a direction vector, -1 none
    void MoveBallPoint(const MoveArgs& m) const;
    void MoveRegionCentreLine(const MoveArgs& m) const;
    void MovePreviousFinal(const MoveArgs& m) const;
    template <int32_t K>
    void MovePreviousHolder(const MoveArgs& m) const;
    template <int32_t K>
    void MoveAttackerOf(const MoveArgs& m) const;
    template <int32_t A, int32_t B>
    void MoveCloseDown(const MoveArgs& m) const;
    template <int32_t Tenths>
    void MoveWallPoint(const MoveArgs& m) const;
    void MoveGoalSideCover(const MoveArgs& m) const;
    template <int32_t Depth, int32_t Lateral>  // Lateral -1 by flank, -2 by the player's side
    void MoveShape(const MoveArgs& m) const;
    template <int32_t Depth, int32_t Lateral>
    void MovePreviousOrShape(const MoveArgs& m) const;
    static void Approach(float target[3], const float point[3], float a, float b);
    float ReachOf(const PkbSnapshot& frame, const PkbPair& pair) const;
    // Finishing rules.
    int32_t FinishAhead(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t side,
                        const float ball[3], const PkbPositions& positions) const;
    int32_t FinishCell(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t side,
                       const float ball[3], const PkbPositions& positions) const;
    int32_t FinishTarget(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t side,
                         const float ball[3], const PkbPositions& positions) const;
    template <int32_t Post>  // 0 the centre, 1 the ball's side, 2 the far side
    int32_t FinishGoalFront(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t side,
                            const float ball[3], const PkbPositions& positions) const;
    int32_t FinishGoalLine(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t side,
                           const float ball[3], const PkbPositions& positions) const;
    float PitchValue(int32_t i) const;
    int32_t KeeperSlot(const PkbSnapshot& frame, int32_t side) const;
    PkbMatchViews views_;
    const AreaCellGrid* grid_ = nullptr;
    PkbTableHeader<PkbEffectRow> effects_ = PkbEffectTable::Shipped();
    PkbTableHeader<PkbBoostRow> boosts_ = PkbBoostTable::Shipped();
    // `outcomeTarget` and `written` only for a fresh plan (no previous frame).
    int32_t SidePlan(PkbSidePlan* plan, const PkbDecisionRecord& record, int32_t planKind,
                     int32_t side, const PkbSnapshot* frame, PkbRoleRef* outcomeTarget,
                     PkbPositions* written, const PkbPositions* read,
                     const PkbSnapshot* previous) const;
    int32_t PlanPasses(PkbDecisionRecord* record, PkbSnapshot* frame,
                       PkbTimingRecord (*timings)[11], PkbPositions* positions,
                       const PkbSnapshot* previous) const;
    int32_t RestartTaker(int32_t side, const PkbSnapshot& frame, const float region[4],
                         int32_t actionType) const;
    void BandsOf(int8_t out[2], const float world[3], int32_t side, const float region[4]) const;
    void FinishSide(PkbSidePlan* plan, int32_t pass, int32_t side, const PkbSnapshot& frame,
                    const PkbPositions& positions, const float ballPoint[3],
                    const PkbPair exempt[2], bool restart) const;
    int32_t MarkingMode(const PkbThreat& t, int32_t index, int32_t marker, bool designated,
                        float cost, const float predicted[3], const float current[3], int32_t depth,
                        int32_t firstDepth, bool engagedPair, bool ballAhead, float markingDistance,
                        int32_t markingCount, const PkbSidePlan& defence,
                        const PkbSnapshot& frame) const;
    // A placement re-expressed for the root point of the motion of the action in progress,
    // when that motion has a variant for the placement's role; else its position.
    static void RootPoint(float out[3], const PkbPlacement& placement, const PkbSnapshot& frame);
    int32_t IsFreeForTask(int32_t slot, int32_t side, const PkbSidePlan& plan,
                          const PkbSnapshot& frame, const PkbTimingRecord (*timings)[11]) const;

    // The scored pick's view of the step: the ball in the possession side's frame, its zone and
    // wing, and the play of the plan in progress (255 none).
    struct ChoiceContext {
        const ChoiceArgs* args;
        int32_t side;
        float ball[3];
        int32_t zone;
        int32_t wing;
        const PkbPlan* plan;
        int32_t planPlay;
        bool planFlagged;
    };
    using CandidateScore = int32_t (PkbDecision::*)(const ChoiceContext&,
                                                    const PkbCandidate&) const;
    static const CandidateScore kCandidateScoreTable[33];
    int32_t ScoreAndPick(const ChoiceContext& c, const int8_t* weights) const;
    void OtherSide(const ChoiceContext& c, const PkbTeam** team, int32_t* keeper) const;
    int32_t PathScore(const ChoiceContext& c, const PkbCandidate& cand, int32_t* count) const;
    int32_t GradeScore(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ActionFacingScore(const ChoiceContext& c, int32_t code) const;
    int32_t AdjustScore(const ChoiceContext& c, int32_t code) const;
    int32_t EdgePenalty(const PkbTarget& t) const;
    int32_t TeamPlayPenalty(const ChoiceContext& c, const float target[3]) const;
    int32_t SwitchPenalty(const ChoiceContext& c, const float r[3]) const;
    int32_t ScoreEdge(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreRunAtGoal(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScorePass(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreCross(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreLongCross(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreZero(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreShot(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreLongShot(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreDribble(const ChoiceContext& c, const PkbCandidate& cand) const;
    int32_t ScoreTurn(const ChoiceContext& c, const PkbCandidate& cand) const;
};
