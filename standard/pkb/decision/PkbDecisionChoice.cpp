// The ball holder's choice among the step's candidates: a uniform pick, or a scored pick that
// weighs each candidate by the match situation and six scores and draws by roulette.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "standard/pkb/action/PkbPlanList.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/decision/PkbDecisionFrame.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

using D = PkbDecision;
using pkbdecision::ToFrame;

namespace {

// Radians to 16-bit angle units, where a full turn is 65536 (65536 / 2 pi).
constexpr float kToAngle = 10430.378f;
// One degree in the same units (65536 / 360).
constexpr float kDegree = 182.04445f;

// Rows by minute bound; columns by goal difference -3 or less .. +3 or more.
struct ClassRow {
    // Exclusive upper bound in minutes. The lookup takes the first row whose bound lies above the
    // time, so the rows must stay in ascending order.
    int32_t minutes;
    int8_t classes[7];
};
constexpr ClassRow kClassTable[7] = {{30, {0, 2, 2, 2, 2, 2, 2}}, {45, {0, 0, 0, 2, 2, 2, 2}},
                                     {60, {0, 2, 2, 2, 2, 2, 2}}, {70, {0, 2, 2, 2, 2, 2, 2}},
                                     {80, {0, 0, 2, 2, 2, 2, 1}}, {90, {0, 0, 0, 0, 2, 1, 1}},
                                     {120, {0, 0, 0, 0, 1, 1, 1}}};

// Weights of the target codes 0..32 by group (zone x 6 + wing x 3 + class); negative: not
// allowed.
constexpr int8_t kWeights[24][33] = {
    {1, 1, 1,  0,  0,  3,  1,  3,  0, 2, 0, 3, 10, 0, 5,  -1, 3,
     0, 0, -1, -1, -1, -1, -1, 10, 3, 3, 0, 5, -1, 0, -1, 1},
    {1,  1,  1,  0,  0,  3,  1,  3, 1, -1, -1, -1, 10, 1, 3,  -1, -1,
     -1, -1, -1, -1, -1, -1, -1, 5, 8, 8,  1,  3,  -1, 0, -1, 1},
    {1, 1, 1,  0,  0,  3,  1,  3, 1, 1, 0, 3, 7,  0, 3,  -1, 3,
     0, 0, -1, -1, -1, -1, -1, 7, 5, 5, 0, 5, -1, 0, -1, 1},
    {8, 1,  3,  0,  0,  3,  1,  3,  1, 3, 1, 3, 7,  0, 3,  -1, 5,
     0, -1, -1, -1, -1, -1, -1, 15, 3, 3, 0, 5, -1, 0, -1, 1},
    {6,  0,  1,  0,  0,  2,  1,  3,  1, -1, -1, -1, 5,  0, 5,  -1, -1,
     -1, -1, -1, -1, -1, -1, -1, 10, 8, 8,  1,  3,  -1, 0, -1, 1},
    {7, 1,  0,  0,  0,  3,  2,  0,  1, 3, 1, 0, 5,  1, 0,  -1, 7,
     1, -1, -1, -1, -1, -1, -1, 13, 5, 5, 0, 7, -1, 0, -1, 1},
    {15, 1, 3,  0,  0,  5,  1,  3,  0, 3, 0, 2,  3, 0, 1,  -1, 2,
     0,  2, -1, -1, -1, -1, -1, 13, 3, 3, 0, 15, 3, 0, -1, -1},
    {9,  1,  2,  0,  0,  3,  1,  3, 1, -1, -1, -1, 2, 0, 2,  -1, -1,
     -1, -1, -1, -1, -1, -1, -1, 8, 8, 8,  1,  3,  8, 0, -1, -1},
    {13, 1, 3,  0,  0,  3,  1,  3,  1, 2, 0, 2, 2, 0, 2,  -1, 1,
     0,  1, -1, -1, -1, -1, -1, 10, 5, 5, 0, 7, 5, 0, -1, -1},
    {17, 3,  0,  0,  0,  5,  3,  0,  0, 3, 2, 0,  2, 1, 0,  -1, 3,
     2,  -1, -1, -1, -1, -1, -1, 20, 3, 3, 0, 15, 3, 0, -1, -1},
    {13, 2,  0,  0,  0,  3,  3,  0,  2, -1, -1, -1, 2, 1, 0,  -1, -1,
     -1, -1, -1, -1, -1, -1, -1, 15, 8, 8,  1,  3,  8, 0, -1, -1},
    {15, 3,  0,  0,  0,  3,  2,  0,  1, 3, 2, 0, 2, 1, 0,  -1, 2,
     1,  -1, -1, -1, -1, -1, -1, 17, 5, 5, 0, 7, 5, 0, -1, -1},
    {13, 1, 3, 0, 5,  3,  1,  3,  1, 15, 11, 13, 3, 0, 2,  -1, 3,
     0,  2, 0, 3, -1, -1, -1, 10, 5, 5,  0,  15, 3, 0, -1, -1},
    {10, 1,  2, 0, 5,  3,  1,  3, 2,  -1, -1, -1, 2, 1, 2,  -1, -1,
     -1, -1, 0, 1, -1, -1, -1, 8, 13, 13, 1,  3,  8, 0, -1, -1},
    {10, 1, 2, 0, 5,  3,  1,  3,  1, 13, 11, 12, 3, 1, 3,  -1, 2,
     0,  2, 0, 1, -1, -1, -1, 10, 8, 8,  0,  7,  5, 0, -1, -1},
    {23, 3,  0, 0, 3,  5,  3,  0,  1, 15, 13, 5,  3, 5, 0,  -1, 3,
     2,  -1, 0, 1, -1, -1, -1, 23, 1, 1,  0,  15, 3, 0, -1, -1},
    {15, 3,  0, 0, 3,  3,  3,  0,  3, -1, -1, -1, 2, 3, 0,  -1, -1,
     -1, -1, 0, 0, -1, -1, -1, 23, 5, 5,  1,  3,  8, 0, -1, -1},
    {20, 3,  0, 0, 3,  3,  3,  0,  1, 13, 12, 5, 3, 5, 0,  -1, 3,
     2,  -1, 0, 1, -1, -1, -1, 23, 3, 3,  0,  7, 5, 0, -1, -1},
    {8, 3, 3,  -1, 8, 0, 1, -1, 0, 0, 1, 2,  -1, -1, -1, -1, 0,
     0, 1, 10, 3,  0, 0, 0, 13, 1, 1, 0, 15, 3,  0,  0,  -1},
    {8,  2,  3,  -1, 8, 0, 1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1,
     -1, -1, 10, 1,  0, 0, 0, 8,  5, 5,  1,  3,  8,  0,  0,  -1},
    {8, 2, 2,  -1, 8, 0, 1, -1, 0, 0, 0, 2, -1, -1, -1, -1, 0,
     0, 3, 10, 3,  0, 0, 0, 10, 3, 3, 0, 7, 5,  0,  0,  -1},
    {30, 1,  1, 0, 10, 21, 21, 3,  5,  2,  0, 3,  1, 25, 0, -1, 3,
     25, -1, 1, 1, 0,  0,  0,  25, 10, 10, 3, 15, 3, 0,  0, -1},
    {25, 1,  1, 0, 10, 21, 21, 3,  5, -1, -1, -1, 1, 23, 0, -1, -1,
     23, -1, 1, 1, 0,  0,  0,  23, 8, 18, 5,  3,  8, 0,  0, -1},
    {25, 1,  1, 0, 10, 21, 21, 3,  5,  1,  0, 3, 1, 25, 0, -1, 3,
     25, -1, 1, 1, 0,  0,  0,  25, 10, 15, 3, 7, 5, 0,  0, -1}};

// The path test of a target code: radius 0 is off; origin 0 the ball, 1 the receive point.
struct PathRow {
    // Opponents are counted within this distance of the origin, on the ground plane. The count
    // then picks one of the three scores.
    float radius;
    int16_t halfAngle;  // degrees, 0 none
    uint8_t origin;
    int8_t scores[3];  // 0, 1, 2 or more opponents
};
constexpr PathRow kPathOff{0, 0, 0, {0, 0, 0}};
// Indexed by target code. Code 0, for example, looks 5 units around the ball and 60 degrees to
// either side of the target direction: nobody there gives 15, one opponent 0, two or more -10.
// Code 32 runs the other way and gains with each opponent, up to 40.
constexpr PathRow kPaths[33] = {{5, 60, 0, {15, 0, -10}},
                                {5, 60, 0, {1, -5, -15}},
                                {5, 60, 0, {1, -5, -15}},
                                {5, 60, 0, {0, -8, -20}},
                                {5, 60, 0, {15, 0, -10}},
                                {4, 0, 1, {20, -2, -5}},
                                {5, 0, 1, {10, -8, -15}},
                                {5, 0, 1, {15, -5, -15}},
                                {5, 0, 1, {5, -10, -20}},
                                {5, 0, 1, {20, 0, -5}},
                                {5, 0, 1, {10, 0, -10}},
                                {5, 0, 1, {15, 0, -10}},
                                {7, 0, 1, {10, 0, -8}},
                                {10, 0, 1, {5, -5, -15}},
                                {10, 0, 1, {5, -5, -15}},
                                {10, 0, 1, {0, -10, -20}},
                                {7, 0, 1, {5, 0, -5}},
                                {10, 0, 1, {5, -5, -15}},
                                {10, 0, 1, {5, -5, -15}},
                                {5, 60, 0, {15, 0, -2}},
                                {7, 60, 0, {5, -15, -50}},
                                kPathOff,
                                kPathOff,
                                kPathOff,
                                {4, 45, 1, {20, 0, -30}},
                                {4, 45, 1, {8, -5, -25}},
                                {4, 45, 1, {8, -5, -25}},
                                {4, 45, 1, {5, -10, -30}},
                                {4, 45, 1, {20, 0, -30}},
                                {4, 45, 1, {5, 1, -15}},
                                kPathOff,
                                kPathOff,
                                {4, 0, 0, {0, 20, 40}}};

// The holder's grades 1..9 that count for a target code, with their weights.
struct GradeRow {
    // Only the first `count` grades and weights are used. Grade 6, found in the rows of codes 1
    // and 19, has a further condition in GradeScore.
    uint8_t count;
    uint8_t grades[3];
    int8_t weights[3];
};
constexpr GradeRow kGrades[33] = {{2, {3, 8}, {5, 5}},  {3, {3, 6, 7}, {2, 20, 5}},
                                  {2, {3, 7}, {2, 5}},  {1, {7}, {5}},
                                  {2, {3, 8}, {5, 5}},  {2, {2, 8}, {10, 2}},
                                  {2, {2, 9}, {5, 3}},  {2, {2, 9}, {5, 3}},
                                  {1, {2}, {2}},        {2, {2, 8}, {10, 2}},
                                  {1, {2}, {5}},        {1, {2}, {5}},
                                  {2, {5, 8}, {10, 2}}, {1, {5}, {6}},
                                  {1, {5}, {6}},        {1, {5}, {2}},
                                  {2, {5, 9}, {10, 3}}, {1, {5}, {6}},
                                  {1, {5}, {6}},        {2, {1, 6}, {5, 20}},
                                  {1, {4}, {10}},       {0, {}, {}},
                                  {0, {}, {}},          {0, {}, {}},
                                  {2, {7, 8}, {15, 3}}, {1, {7}, {10}},
                                  {1, {7}, {10}},       {1, {7}, {5}},
                                  {2, {7, 8}, {10, 3}}, {1, {7}, {15}},
                                  {0, {}, {}},          {0, {}, {}},
                                  {1, {9}, {5}}};
// Indexed by grade level 0 to 4. Level 2 is neutral, level 4 gives the full weight, and level 0
// takes away 0.4 of it: a weight of 20 yields 20, 10, 0, -4 or -8 from the top level down.
constexpr float kGradeFactor[5] = {-0.4f, -0.2f, 0.0f, 0.5f, 1.0f};

// Facing scores of groups 0 and 5 by facing class and target code; group 2 by code only.
constexpr int8_t kFacingGroup0[4][33] = {
    {0, 0, 0, -10, 0, 0, 0, 0, -10, 0, 0, 0, 0, 0, 0, -30, 0,
     0, 0, 0, 0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0},
    {-2, 0,   -20, -2, 0, 0, 0, -10, 0, 0, 0, -10, 0, 0, -10, 0, 0,
     0,  -10, 0,   0,  0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0,   0},
    {-2,  -20, 0, -2, -5, 0, -10, 0, 0, 0, -10, 0, 0, -10, 0, 0, 0,
     -10, 0,   0, 0,  0,  0, 0,   0, 0, 0, 0,   0, 0, 0,   0, 0},
    {-10, -2, -2,  0,   -10, -5, 0, 0, 0, -20, 0, 0, -20, 0, 0, 0, -20,
     0,   0,  -20, -20, 0,   0,  0, 0, 0, 0,   0, 0, 0,   0, 0, 0}};
constexpr int8_t kFacingGroup5[4][33] = {
    {0, 0, -2, -20, 0, 5, 5, 5, -10, 0, 0, 0, 0, 0, 0, -30, 0,
     0, 0, 0,  0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0},
    {-2, 0,   -20, -2, 0, 5, 5, -10, 0, 0, 0, -10, 0, 0, -10, 0, 0,
     0,  -10, 0,   0,  0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0,   0},
    {-2,  -20, 0, 0, -5, 5, -10, 5, 0, 0, -10, 0, 0, -10, 0, 0, 0,
     -10, 0,   0, 0, 0,  0, 0,   0, 0, 0, 0,   0, 0, 0,   0, 0},
    {-10, -2, -2,  0,   -10, -5, 5, 5, 0, -20, 0, 0, -20, 0, 0, 0, -20,
     0,   0,  -20, -20, 0,   0,  0, 0, 0, 0,   0, 0, 0,   0, 0, 0}};

// Scores a code against the group of the action before it. Group and code are range-checked here,
// but `facing` must already be 0 to 3. The caller passes group 7 for "no usable action", which
// falls out at the first test with 0.
int32_t FacingScore(int32_t group, int32_t facing, int32_t code) {
    if (group < 0 || group > 6 || code < 0 || code > 32)
        return 0;
    if (group == 0)
        return kFacingGroup0[facing][code];
    if (group == 5)
        return kFacingGroup5[facing][code];
    if (group == 2)
        return ((code >= 12 && code <= 18) || code == 20) ? -20 : 0;
    return 0;
}

// Angle 0 points along +z and grows towards +x, so a quarter turn is about 16384. A result of
// 32768 wraps to -32768, which is the same direction.
int16_t ToAngle(float dx, float dz) {
    return static_cast<int16_t>(static_cast<int32_t>(std::atan2(dx, dz) * kToAngle));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// ---- Candidate records ----

PkbTarget D::CandidateTarget(const PkbCandidate& c) {
    // The candidate stores its target as plain words; this rebuilds the struct by value, so
    // changing the result does not change the candidate.
    return PkbFromWords<PkbTarget>(c.target);
}

PkbMotionChoice D::CandidateMotion(const PkbCandidate& c) {
    return PkbFromWords<PkbMotionChoice>(c.evaluation);
}

// ---- Picks ----

int32_t D::PickAnyCandidate(const ChoiceArgs& a) const {
    // Counts the candidates with a code below 34, draws a number, then walks the list again to the
    // candidate with that number. The count is capped at the capacity of a play record. Without a
    // valid candidate or a clock the answer is index 0.
    const int32_t n = std::min(a.candidateCount, PkbPlayRecord::kCandidates);
    int32_t valid = 0;
    for (int32_t i = 0; i < n; ++i)
        valid += CandidateTarget(a.candidates[i]).code < 34 ? 1 : 0;
    if (valid == 0 || views_.clock == nullptr)
        return 0;
    int32_t r = static_cast<int32_t>(views_.clock->Rand(valid));
    for (int32_t i = 0; i < n; ++i) {
        // The draw goes down only on valid entries, because the code test comes first. With codes
        // 5, 40 and 9 there are two valid ones, and a draw of 1 passes over index 1 and returns 2.
        if (CandidateTarget(a.candidates[i]).code < 34 && r-- == 0)
            return i;
    }
    return 0;
}

// Gives the class 0 to 2 that selects the weight row, from match time and goal difference, or -1
// without a clock or a proper side.
int32_t D::SituationClass(const PkbSnapshot& frame) const {
    if (views_.clock == nullptr || (frame.side != 0 && frame.side != 1))
        return -1;
    const PkbPeriodTime t{frame.period.period, frame.period.counterA, frame.period.counterB,
                          frame.period.time};
    const float time = views_.clock->ToMatchTime(t, 2);
    // Times at or past the last bound stay on the last row.
    int32_t row = 6;
    for (int32_t i = 0; i < 7; ++i) {
        // Match time runs at 1800 units a minute. A time of exactly 80 minutes is not below the
        // bound of 80 and so falls into the row for 90.
        if (static_cast<float>(kClassTable[i].minutes) * 1800.0f > time) {
            row = i;
            break;
        }
    }
    const int32_t team = frame.teamOfSide[frame.side] == 1 ? 1 : 0;
    // The difference is seen from the team of `frame.side`, positive when it leads. At 85 minutes
    // and 3-1 up, the row for 90 and column 2 + 3 = 5 give class 1; a lead of five is clamped to
    // the last column.
    const int32_t d = frame.score[team] - frame.score[1 - team];
    return kClassTable[row].classes[std::clamp(d, -3, 3) + 3];
}

// Gathers what the scores share into a context, finds the weight row and hands both to
// ScoreAndPick. If the situation cannot be placed in the weight table, the first candidate is
// returned unscored.
int32_t D::PickScoredCandidate(const ChoiceArgs& a) const {
    if (a.frame == nullptr || (a.frame->side != 0 && a.frame->side != 1))
        return 0;
    ChoiceContext c{};
    c.args = &a;
    c.side = a.frame->side;
    // Zone, wing and the distances in the scores are read from the ball in the side's own frame,
    // so one set of tables serves both sides.
    ToFrame(c.ball, a.frame->outcome.ball.position, c.side);
    c.zone = GetDepthZone(c.ball);
    c.wing = IsOnWing(c.ball);
    const int32_t k = SituationClass(*a.frame);
    const bool ranged =
        c.zone >= 0 && c.zone <= 3 && (c.wing == 0 || c.wing == 1) && k >= 0 && k <= 2;
    // Zone 3, wing 1 and class 2 give 18 + 3 + 2 = 23, the last row of the weights. The range
    // check before it keeps a bad part from landing on another situation's row.
    const int32_t g = ranged ? c.zone * 6 + c.wing * 3 + k : -1;
    // The sheet is an optional record of the decision. Its tail is filled before the early return,
    // so a failed lookup can be seen there too, with -1 stored as 255.
    if (a.sheet != nullptr) {
        a.sheet->tail[0] = 0;
        a.sheet->tail[1] = static_cast<uint8_t>(c.wing);
        a.sheet->tail[2] = static_cast<uint8_t>(c.zone);
        a.sheet->tail[3] = static_cast<uint8_t>(k);
        a.sheet->tail[4] = static_cast<uint8_t>(g);
    }
    if (g < 0)
        return 0;
    // The plan counts only while the list stands at its first entry. Otherwise the play is 255,
    // which fails the "below 56" tests and matches none of the single plays the scores look for.
    const PkbPlan* plan = a.plans != nullptr && a.plans->current == 0 ? a.plans->At(0) : nullptr;
    c.plan = plan;
    c.planPlay = plan != nullptr ? plan->first.play : 255;
    const PkbPlayRow* row = PkbPlayTable::Row(c.planPlay);
    c.planFlagged = row != nullptr && row->flag != 0;
    return ScoreAndPick(c, kWeights[g]);
}

// First pass: score each candidate and keep a running sum. Second pass: draw. There are three ways
// to draw, tried in order: roulette by score, an even pick among allowed candidates when they all
// scored 0, and the best of the forbidden ones when none is allowed.
int32_t D::ScoreAndPick(const ChoiceContext& c, const int8_t* weights) const {
    const ChoiceArgs& a = *c.args;
    const int32_t n = std::min(a.candidateCount, PkbPlayRecord::kCandidates);
    int32_t sums[PkbPlayRecord::kCandidates] = {};
    bool invalid[PkbPlayRecord::kCandidates] = {};
    int32_t spare[PkbPlayRecord::kCandidates];
    // Holds the unclipped totals of forbidden candidates for the last resort; the low start value
    // marks entries without one.
    std::fill(std::begin(spare), std::end(spare), -10000);
    PkbScoreSheet* sheet = a.sheet;
    if (sheet != nullptr) {
        sheet->count = static_cast<uint8_t>(n);
        sheet->sum = 0;
        sheet->draw = 0;
    }
    int32_t S = 0, valid = 0;
    for (int32_t j = 0; j < n; ++j) {
        const PkbCandidate& cand = a.candidates[j];
        const int32_t code = static_cast<int8_t>(CandidateTarget(cand).code);
        // The code indexes the weight, score, path and grade tables, each with 33 entries, so this
        // check must come before the calls below. A skipped entry repeats the running sum and adds
        // no chance of its own.
        if (code < 0 || code > 32) {
            invalid[j] = true;
            sums[j] = S;
            continue;
        }
        int32_t opponents = 0;
        const int32_t weight = weights[code];
        const int32_t situational = (this->*kCandidateScoreTable[code])(c, cand);
        const int32_t path = PathScore(c, cand, &opponents);
        const int32_t grade = GradeScore(c, cand);
        const int32_t facing = ActionFacingScore(c, code);
        const int32_t adjust = AdjustScore(c, code);
        // The scores use 1000 and 10000 as near-certain yes and no. These stay within 16 bits when
        // added up; much larger ones would wrap in this cast.
        int32_t u = static_cast<int16_t>(weight + situational + path + grade + facing + adjust);
        int32_t total;
        // A negative weight forbids the code in this situation. It is still scored, for the
        // fallback at the end, but adds nothing to the sum and shows as -1 in the sheet.
        if (weight < 0) {
            invalid[j] = true;
            spare[j] = u;
            total = -1;
        } else {
            // Clipping at 0 keeps a poor candidate from eating into the share of the others. A
            // total of 0 also means it cannot be drawn as long as some other candidate scored
            // above 0.
            u = std::max(u, 0);
            total = u;
            S += u;
            ++valid;
        }
        sums[j] = S;
        if (sheet != nullptr) {
            sheet->items[j] = {static_cast<uint8_t>(j),        static_cast<int16_t>(total),
                               static_cast<int16_t>(weight),   static_cast<int16_t>(situational),
                               static_cast<int16_t>(path),     static_cast<int16_t>(grade),
                               static_cast<int16_t>(facing),   static_cast<int16_t>(adjust),
                               static_cast<uint8_t>(opponents)};
        }
    }
    if (sheet != nullptr)
        sheet->sum = static_cast<int16_t>(S);
    // Roulette over the running sums. Totals 10, 0 and 30 give sums 10, 10 and 40: a draw of 0 to
    // 9 picks index 0, and 10 to 39 picks index 2. The comparison must be strict, or a draw of 10
    // would go to index 0.
    if (S > 0 && views_.clock != nullptr) {
        const int32_t r = static_cast<int32_t>(views_.clock->Rand(S));
        if (sheet != nullptr)
            sheet->draw = static_cast<int16_t>(r);
        for (int32_t j = 0; j < n; ++j) {
            if (!invalid[j] && sums[j] > r)
                return j;
        }
        return 0;
    }
    // Reached with a clock when the allowed candidates all came to 0, so each gets the same
    // chance.
    if (valid > 0 && views_.clock != nullptr) {
        int32_t r = static_cast<int32_t>(views_.clock->Rand(valid));
        if (sheet != nullptr)
            sheet->draw = static_cast<int16_t>(r);
        for (int32_t j = 0; j < n; ++j) {
            if (!invalid[j] && r-- == 0)
                return j;
        }
        return 0;
    }
    // When no candidate is allowed, the forbidden one with the highest unclipped total is taken,
    // the earlier one on a tie. Codes outside 0 to 32 are passed over, and if nothing else is left
    // the answer is index 0.
    int32_t best = -1;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t code = static_cast<int8_t>(CandidateTarget(a.candidates[j]).code);
        if (code >= 0 && code <= 32 && (best < 0 || spare[j] > spare[best]))
            best = j;
    }
    return best < 0 ? 0 : best;
}

// ---- Scores of every candidate ----

void D::OtherSide(const ChoiceContext& c, const PkbTeam** team, int32_t* keeper) const {
    // Finds the opposing team and its keeper's slot for the scores that leave the keeper out or
    // look at him alone. Without a team state the slot is -1, which matches nobody, so loops that
    // skip the keeper then count all eleven.
    const int32_t other = 1 - c.side;
    const int32_t index = c.args->frame->teamOfSide[other];
    *team = views_.Team(index);
    const PkbTeamState* state = views_.TeamState(index);
    *keeper = state != nullptr ? state->GetDefaultRoleSlot() : -1;
}

// Counts the opponents in the way of a candidate and turns the number into a score. The code must
// already be known to be 0 to 32.
int32_t D::PathScore(const ChoiceContext& c, const PkbCandidate& cand, int32_t* count) const {
    const int32_t code = static_cast<int8_t>(CandidateTarget(cand).code);
    const PathRow& row = kPaths[code];
    *count = 0;
    // With the test off or no positions the score is 0, which is not the same as an empty path:
    // that earns the first of the row's scores, often positive.
    if (!(row.radius > 0.0f) || c.args->positions == nullptr)
        return 0;
    const PkbTarget target = CandidateTarget(cand);
    const float* ball = c.args->frame->outcome.ball.position;
    const PkbMotionChoice motion = CandidateMotion(cand);
    const float* origin = row.origin == 0 ? ball : motion.receive;
    // The direction runs from ball to target even when the circle lies around the receive point,
    // so the cone there opens onward along the line of the pass. Ball, target and players are all
    // in pitch coordinates here, so no change of frame is needed.
    const int16_t direction = ToAngle(target.position[0] - ball[0], target.position[2] - ball[2]);
    const PkbTeam* team = nullptr;
    int32_t keeper = -1;
    OtherSide(c, &team, &keeper);
    const int32_t other = 1 - c.side;
    const float r2 = row.radius * row.radius;
    for (int32_t slot = 0; slot < 11; ++slot) {
        if (slot == keeper)
            continue;
        const float* p = c.args->positions->players[other][slot].now.position;
        const float dx = p[0] - origin[0], dz = p[2] - origin[2];
        if (!(dx * dx + dz * dz < r2))
            continue;
        if (row.halfAngle > 0) {
            // The difference is cut to 16 bits so that it wraps the short way round. Angles 32000
            // and -32000 differ by 64000, which becomes -1536, about 8 degrees and not 352.
            const int16_t diff = static_cast<int16_t>(ToAngle(dx, dz) - direction);
            if (static_cast<float>(std::abs(static_cast<int32_t>(diff))) >
                static_cast<float>(row.halfAngle) * kDegree)
                continue;
        }
        ++*count;
    }
    (void)team;
    *count = static_cast<int8_t>(*count);
    // Two or more opponents share the last score. For code 5, three of them within 4 units still
    // cost 5.
    return row.scores[std::min(*count, 2)];
}

// Adds up how well the ball holder's grades suit the code, then a part that depends on the
// candidate's own actor. Without a holder the whole score is 0, the actor's part included.
int32_t D::GradeScore(const ChoiceContext& c, const PkbCandidate& cand) const {
    const PkbSnapshot& frame = *c.args->frame;
    const PkbPair holderRef = frame.outcome.target.pair;
    if (!holderRef.IsPlayer())
        return 0;
    PkbTeam* team = views_.Team(frame.teamOfSide[holderRef.side]);
    const PkbPlayer* holder = team != nullptr ? team->GetPlayerBySlot(holderRef.slot) : nullptr;
    if (holder == nullptr)
        return 0;
    const PkbTarget target = CandidateTarget(cand);
    const int32_t code = static_cast<int8_t>(target.code);
    const GradeRow& row = kGrades[code];
    const int32_t group = GetTargetCodeGroup(code);
    // Grade 6 counts only in zone 3: for group 3 away from the wing and for group 0 on it.
    // Elsewhere its weight of 20 is left out.
    const bool sixCounts =
        (group == 3 && c.zone == 3 && c.wing == 0) || (group == 0 && c.zone == 3 && c.wing == 1);
    int32_t score = 0;
    for (int32_t i = 0; i < row.count; ++i) {
        if (row.grades[i] == 6 && !sixCounts)
            continue;
        const int32_t level = std::clamp(holder->GetGrade(row.grades[i]), 0, 4);
        // Each product is cut towards zero before it is added. For code 0, with weights 5 and 5,
        // levels 4 and 3 give 5 + 2 = 7, not 7.5.
        score += static_cast<int32_t>(static_cast<float>(row.weights[i]) * kGradeFactor[level]);
    }
    // The style bonus rows carry no bonus in the shipped tables.
    if (cand.actor.IsPlayer() && cand.actor.side == holderRef.side) {
        // The holder's team is reused for the lookup, which is right only because the actor was
        // just checked to be on the same side.
        const PkbPlayer* actor = team->GetPlayerBySlot(cand.actor.slot);
        if (actor != nullptr && actor->GetRecord() != nullptr) {
            const PkbPlayerRecord& r = *actor->GetRecord();
            score += r.spareA[0] + r.spareA[1] + r.spareA[2];
            const int32_t s = c.args->record != nullptr ? c.args->record->attack.situation : -1;
            // In these four situations a target of row 6 earns a share of the actor's blend value:
            // a value of 50 gives 15, or 5 in situation 16.
            if ((s == 13 || s == 15 || s == 16 || s == 17) && target.row == 6) {
                score +=
                    static_cast<int32_t>(actor->GetBlendA() * (s == 16 ? 10.0f : 30.0f) / 100.0f);
            }
        }
    }
    return score;
}

// Scores how well a code follows from the action in the frame, by the way that action's target
// faced. An action of the other side gives 0.
int32_t D::ActionFacingScore(const ChoiceContext& c, int32_t code) const {
    const PkbActionState& action = c.args->frame->action;
    if (action.side != c.side)
        return 0;
    const PkbTarget t = PkbFromWords<PkbTarget>(action.candidate);
    const int32_t group =
        static_cast<int8_t>(t.code) >= 0 && t.code <= 32 ? GetTargetCodeGroup(t.code) : 7;
    // Adding half a turn for side 1 puts the facing into the side's own frame, as the sign does
    // for x below.
    const int32_t angle = t.facing + (c.side == 1 ? 32768 : 0);
    // Rounds to the nearest quarter turn: 8191 is still quarter 0, 8192 is quarter 1. The mask
    // brings negative and overlarge angles back to 0 to 3.
    const int32_t quarter = (((angle >> 13) + 1) >> 1) & 3;
    const float x = t.position[0] * pkbdecision::Sign(c.side);
    int32_t f = 0;
    // Quarters 0 and 2 become classes 0 and 3. The two sideways quarters swap classes with the
    // half of the pitch, so mirrored situations on the left and right read the same table row.
    if (quarter == 0)
        f = 0;
    else if (quarter == 2)
        f = 3;
    else if (quarter == 1)
        f = x <= 0.0f ? 1 : 2;
    else
        f = x <= 0.0f ? 2 : 1;
    return FacingScore(group, f, code);
}

// Takes the slot adjustment of one player: the first participant of the current plan who is on
// this side, does not have role 7 and can be found in the team. Later participants are not added.
// Unlike the plan in the context, this one may stand at any position in the list.
int32_t D::AdjustScore(const ChoiceContext& c, int32_t code) const {
    const PkbPlan* plan =
        c.args->plans != nullptr ? c.args->plans->At(c.args->plans->current) : nullptr;
    if (plan == nullptr)
        return 0;
    PkbTeam* team = views_.Team(c.args->frame->teamOfSide[c.side]);
    if (team == nullptr)
        return 0;
    for (const PkbRoleRef& ref : plan->participants) {
        if (!ref.pair.IsPlayer() || ref.pair.side != c.side || ref.role == 7)
            continue;
        const PkbPlayer* p = team->GetPlayerBySlot(ref.pair.slot);
        if (p != nullptr)
            return p->SumSlotAdjust(code);
    }
    return 0;
}

// ---- Situational scores ----

int32_t D::EdgePenalty(const PkbTarget& t) const {
    // Costs 20 for a target outside the pitch or less than 3 units inside its edge. It works on
    // unconverted pitch coordinates, the same as the limits it compares with.
    if (views_.pitch == nullptr)
        return 0;
    const PkbVec3& lo = views_.pitch->pitchMin;
    const PkbVec3& hi = views_.pitch->pitchMax;
    const bool inside = t.position[0] >= lo.x + 3.0f && t.position[0] <= hi.x - 3.0f &&
                        t.position[2] >= lo.z + 3.0f && t.position[2] <= hi.z - 3.0f;
    return inside ? 0 : -20;
}

// Each of the plan's play kinds can cost 20 when the target goes against it, and the costs add up:
// kinds 12 and 16 with a wing target at a larger x than the ball give -40. The target must be in
// the side's frame, as the ball in the context is.
int32_t D::TeamPlayPenalty(const ChoiceContext& c, const float target[3]) const {
    if (c.args->record == nullptr)
        return 0;
    int32_t score = 0;
    for (uint8_t kind : c.args->record->attack.playKinds) {
        if (kind == 12 && target[0] > c.ball[0])
            score -= 20;
        else if (kind == 14 && target[0] < c.ball[0])
            score -= 20;
        else if (kind == 16 && IsOnWing(target) != 0)
            score -= 20;
    }
    return score;
}

// Marks down a ball from one wing to the other that gains little ground. Over 40 units across, 4
// forward is a ratio of 0.1 and costs 30, while 8 forward is 0.2 and costs nothing. A backward
// ball has a negative ratio and pays as well.
int32_t D::SwitchPenalty(const ChoiceContext& c, const float r[3]) const {
    if (c.wing == 0 || IsOnWing(r) == 0 || !(c.ball[0] * r[0] < 0.0f))
        return 0;
    // The division cannot meet a zero, because the test above let through only x values of
    // opposite sign.
    return (r[2] - c.ball[2]) / std::fabs(r[0] - c.ball[0]) < 0.17f ? -30 : 0;
}

int32_t D::ScoreEdge(const ChoiceContext&, const PkbCandidate& cand) const {
    return EdgePenalty(CandidateTarget(cand));
}

// Gives 1000, enough to swamp the usual scores, when no opponent but the keeper is nearer the goal
// than the ball. It needs a plan whose play is flagged.
int32_t D::ScoreRunAtGoal(const ChoiceContext& c, const PkbCandidate&) const {
    if (!c.planFlagged || views_.pitch == nullptr || c.args->positions == nullptr)
        return 0;
    const PkbTeam* team = nullptr;
    int32_t keeper = -1;
    OtherSide(c, &team, &keeper);
    const float ball = views_.pitch->DistanceToGoalPos({c.ball[0], c.ball[1], c.ball[2]});
    for (int32_t slot = 0; slot < 11; ++slot) {
        if (slot == keeper)
            continue;
        float p[3];
        // Players are turned into the attacking side's frame first, since the ball's distance was
        // measured there and the two are compared.
        ToFrame(p, c.args->positions->players[1 - c.side][slot].now.position, c.side);
        if (views_.pitch->DistanceToGoalPos({p[0], p[1], p[2]}) < ball)
            return 0;
    }
    return 1000;
}

// Judges a pass by ground lost, the team's play kinds, a change of wing, shooting chances and, for
// one play, the space around the receiver. The target and the receive point are two different
// places: the wing change is measured at the receive point, the other frame-based tests at the
// target.
int32_t D::ScorePass(const ChoiceContext& c, const PkbCandidate& cand) const {
    float t[3], r[3];
    ToFrame(t, CandidateTarget(cand).position, c.side);
    const PkbMotionChoice motion = CandidateMotion(cand);
    ToFrame(r, motion.receive, c.side);
    int32_t score = 0;
    const float behind = c.ball[2] - t[2];
    // Up to 2 units back is free. Between 2 and 10 costs 10 in zones 0 and 1 but 3 further up, and
    // more than 10 costs 30 in any zone.
    if (behind > 2.0f)
        score += behind > 10.0f ? -30 : (c.zone <= 1 ? -10 : -3);
    score += TeamPlayPenalty(c, t);
    score += SwitchPenalty(c, r);
    const auto* judge = dynamic_cast<const PkbOutcomeJudge*>(GetComponent(PkbOutcomeJudge::kId));
    // With ball and target both in zone 3, passing costs 5 if the judge's two shot factors
    // multiply to more at the ball than at the target. This part drops out without a judge or with
    // a play of 56 or above.
    if (c.zone == 3 && GetDepthZone(t) == 3 && c.planPlay < 56 && judge != nullptr) {
        float bd = 0, ba = 0, td = 0, ta = 0;
        const int32_t restart = c.args->frame->restart.kind;
        judge->ShotFactors(&bd, &ba, {c.ball[0], c.ball[1], c.ball[2]}, c.planPlay, restart,
                           nullptr);
        judge->ShotFactors(&td, &ta, {t[0], t[1], t[2]}, c.planPlay, restart, nullptr);
        if (bd * ba > td * ta)
            score -= 5;
    }
    // For play 11 a single opponent within 7 units of the receive point (49 squared) rules the
    // pass out in practice. The keeper counts here, and the loop stops at the first hit so the
    // cost is taken once.
    if (c.planPlay == 11 && c.args->positions != nullptr) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            const float* p = c.args->positions->players[1 - c.side][slot].now.position;
            if (pkbdecision::FlatSquared(p, motion.receive) < 49.0f) {
                score -= 1000;
                break;
            }
        }
    }
    return score;
}

// In zone 3 a target on the wing costs a flat 30, which replaces the wing-change test and is not
// added to it. That test is made here with the target, where ScorePass uses the receive point.
int32_t D::ScoreCross(const ChoiceContext& c, const PkbCandidate& cand) const {
    float t[3];
    ToFrame(t, CandidateTarget(cand).position, c.side);
    int32_t score = (c.zone == 3 && IsOnWing(t) != 0) ? -30 : SwitchPenalty(c, t);
    score += TeamPlayPenalty(c, t);
    if (c.planPlay == 45)
        score += 15;
    return score;
}

// A cross scored as usual, but after restart kinds 2 and 4 the 1000 taken off drives the total
// below zero, where ScoreAndPick clips it.
int32_t D::ScoreLongCross(const ChoiceContext& c, const PkbCandidate& cand) const {
    const int32_t kind = c.args->frame->restart.kind;
    return ScoreCross(c, cand) + ((kind == 2 || kind == 4) ? -1000 : 0);
}

int32_t D::ScoreZero(const ChoiceContext&, const PkbCandidate&) const {
    return 0;
}

// Combines distance and angle to the goal into a value between a floor and 120, then adds bonuses
// for positions that are close to certain.
int32_t D::ScoreShot(const ChoiceContext& c, const PkbCandidate&) const {
    if (views_.pitch == nullptr)
        return 0;
    const PkbVec3 ball{c.ball[0], c.ball[1], c.ball[2]};
    const float d = views_.pitch->DistanceToGoalPos(ball);
    const float e = views_.pitch->GoalPosAngleCos(ball);
    const float L = views_.pitch->GetLength();
    const bool setShot = c.planPlay == 49 || c.planPlay == 50;
    // The distance at which the base value reaches its floor: a quarter of the pitch length, or 35
    // percent for plays 49 and 50, whose floor is 0 and not -40.
    const float m = setShot ? 0.35f * L : 0.25f * L;
    const float t = setShot ? 0.0f : -40.0f;
    const float u = m > 0.0f ? Clamp01(1.0f - d / m) : 0.0f;
    const float a = Clamp01(e / 0.7f);
    // Both factors must be good, as they are multiplied. On a pitch 100 long, a ball 12.5 away
    // with an angle cosine of 0.7 or more gives -40 + 160 x 1 x 0.5 = 40.
    int32_t score = static_cast<int32_t>(std::clamp(t + (120.0f - t) * a * u, t, 120.0f));
    // Closer than 8 units and within about 20 degrees of the line the cosine is measured from.
    if (d < 8.0f && e > std::cos(0.34898064f))
        score += 1000;
    const PkbTeam* team = nullptr;
    int32_t keeper = -1;
    OtherSide(c, &team, &keeper);
    // The slot is -1 when the keeper is unknown, so the range check must come before it is used as
    // an index. The bonus applies when the ball is nearer the goal than he is.
    if (keeper >= 0 && keeper <= 10 && c.args->positions != nullptr) {
        float k[3];
        ToFrame(k, c.args->positions->players[1 - c.side][keeper].now.position, c.side);
        if (d < views_.pitch->DistanceToGoalPos({k[0], k[1], k[2]}))
            score += 1000;
    }
    if (c.zone == 3 && c.wing == 0 && c.planFlagged)
        score += 20;
    return score;
}

// Scores the shot of code 20, and only while the plan list stands at its first entry. Plays of 56
// and above, which include 255 for no plan, get just the base of 0.
int32_t D::ScoreLongShot(const ChoiceContext& c, const PkbCandidate&) const {
    if (c.args->plans == nullptr || c.args->plans->current != 0 || views_.pitch == nullptr)
        return 0;
    const int32_t base = (c.planPlay == 49 || c.planPlay == 50) ? 3 : 0;
    if (c.planPlay >= 56)
        return base;
    const PkbVec3 ball{c.ball[0], c.ball[1], c.ball[2]};
    const float d = views_.pitch->DistanceToGoalPos(ball);
    const float e = views_.pitch->GoalPosAngleCos(ball);
    // Distance counts in full up to 8 units and fades to nothing at 20; the angle factor below
    // rises from a cosine of 0.7 to 1.
    const float o = Clamp01((20.0f - d) / 12.0f);
    const float v = Clamp01((e - 0.7f) / 0.3f);
    // An unflagged play can only lose by this score, up to 100, and a flagged one can only gain,
    // up to 50. At 20 units or more the results are -100 and 0.
    const float lo = c.planFlagged ? 0.0f : -100.0f;
    const float hi = c.planFlagged ? 50.0f : 0.0f;
    return base + static_cast<int32_t>(std::clamp(lo + (hi - lo) * v * o, lo, hi));
}

// Adds a zone 3 adjustment to the edge cost when the ball is off the wing: 10 more for a flagged
// play, 20 less for another one below 56.
int32_t D::ScoreDribble(const ChoiceContext& c, const PkbCandidate& cand) const {
    int32_t score = EdgePenalty(CandidateTarget(cand));
    if (c.zone == 3 && c.wing == 0 && c.planPlay < 56)
        score += c.planFlagged ? 10 : -20;
    return score;
}

int32_t D::ScoreTurn(const ChoiceContext& c, const PkbCandidate&) const {
    const int32_t facing = c.args->frame->outcome.ball.facing + (c.side == 1 ? 32768 : 0);
    const int32_t off = std::abs(static_cast<int32_t>(static_cast<int16_t>(facing)));
    // Facing 0 is straight ahead in the side's frame, so passing this test means being turned more
    // than about 135 degrees away from it. Otherwise the large cost pushes the total below zero,
    // and it is clipped to 0.
    return off > 24575 ? 0 : -10000;
}

// Indexed by target code, in step with the columns of the weights and with the path and grade
// rows. A code's entries in all four tables must be changed together.
const D::CandidateScore D::kCandidateScoreTable[33] = {
    &D::ScoreEdge,      &D::ScoreEdge,    &D::ScoreEdge,    &D::ScoreEdge,    &D::ScoreRunAtGoal,
    &D::ScorePass,      &D::ScorePass,    &D::ScorePass,    &D::ScorePass,    &D::ScoreZero,
    &D::ScoreZero,      &D::ScoreZero,    &D::ScoreCross,   &D::ScoreCross,   &D::ScoreCross,
    &D::ScoreLongCross, &D::ScoreZero,    &D::ScoreZero,    &D::ScoreZero,    &D::ScoreShot,
    &D::ScoreLongShot,  &D::ScoreZero,    &D::ScoreZero,    &D::ScoreZero,    &D::ScoreDribble,
    &D::ScoreDribble,   &D::ScoreDribble, &D::ScoreDribble, &D::ScoreDribble, &D::ScoreTurn,
    &D::ScoreZero,      &D::ScoreZero,    &D::ScoreZero};
