/*
 * Turns motion and contest tables into match outcomes: who takes part in a motion and for how
 * long, who wins a contest, and whether a foul, injury, card or goal chance follows. The tables
 * and the pass-zone hook are shared by all judges in the process, while teams, participants and
 * running totals belong to one judge. Contest, foul and sanction calls first go through
 * BindParticipants, which resets the working state, and then read players through
 * GetParticipantPlayer. Results come from weighted or threshold draws on the linked random source,
 * and each draw has a fixed fallback when that source is missing.
 */
#include "standard/pkb/judge/PkbOutcomeJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "standard/pkb/action/PkbPlayFlagTable.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/action/PkbRoleFlags.h"
#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

// Motion value 35 of a player: the scale of his stamina drain.
constexpr int32_t kStaminaDrainValue = 35;

// Function-local static, so the tables exist from the first use, whatever the initialisation order
// of other files. Readers must still check the pointers, because nothing is loaded until SetTables
// runs.
PkbMotionTables& Tables() {
    static PkbMotionTables tables;
    return tables;
}

// Stays null until SetPassZoneTest installs a hook; IsPassZone then answers false for every
// candidate.
PkbPassZoneTest& PassZoneTest() {
    static PkbPassZoneTest test = nullptr;
    return test;
}

// The 27 affectable parameters, by selector.
constexpr int32_t kAffectableParam[27] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                          14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 46};

// Half of a match: before it no injury puts a player out and no sending-off stands.
constexpr float kHalfMatch = 45000.0f;

// An entry is {side, slot} with side 0 or 1 and slot 0 to 10. The reset value {-1, 0} written by
// BindParticipants fails here, which is how an empty participant is recognised.
bool ValidEntry(const int32_t entry[2]) {
    return entry != nullptr && (entry[0] == 0 || entry[0] == 1) && entry[1] > -1 && entry[1] < 11;
}

// Levels of 0 or below leave the parameter unchanged, and levels above 3 gain no more than level
// 3.
float RelationMultiplier(int32_t relation) {
    return relation >= 3 ? 1.15f : relation == 2 ? 1.10f : relation == 1 ? 1.05f : 1.0f;
}

// Keys must descend, because FloatKeyStep takes the first key not above the value: a stamina ratio
// of 0.6 passes 0.9 and 0.7 and stops at 0.5, giving 0.05.
constexpr PkbOutcomeJudge::FloatKey kFoulStamina[5] = {
    {0.9f, 0.02f}, {0.7f, 0.03f}, {0.5f, 0.05f}, {0.3f, 0.07f}, {0.0f, 0.10f}};
// Also in descending order for a step lookup. High grades lower the chance and low grades raise
// it, so the sum with the stamina part can go below zero until FoulChance floors it.
constexpr PkbOutcomeJudge::IntKey kFoulGrade[8] = {{7, -0.05f}, {6, -0.03f}, {5, -0.01f},
                                                   {4, 0.0f},   {3, 0.01f},  {2, 0.03f},
                                                   {1, 0.05f},  {0, 0.07f}};
constexpr PkbOutcomeJudge::FloatKey kInjuryStamina[5] = {
    {0.9f, 0.0f}, {0.7f, 0.01f}, {0.5f, 0.02f}, {0.3f, 0.03f}, {0.0f, 0.05f}};
constexpr PkbOutcomeJudge::IntKey kInjuryGrade[8] = {{7, -0.07f}, {6, -0.05f}, {5, -0.03f},
                                                     {4, -0.01f}, {3, 0.0f},   {2, 0.01f},
                                                     {1, 0.03f},  {0, 0.05f}};
// These keys are not sorted, so this table needs ExactKey. A step lookup would stop at key 0 for
// classes 1 and 2 and miss their values.
constexpr PkbOutcomeJudge::IntKey kInjuryCondition[5] = {
    {4, -0.07f}, {3, -0.03f}, {0, 0.0f}, {2, 0.03f}, {1, 0.07f}};

// Rows are indexed by master grade 12, columns are the shares of draw results 0, 1 and 2. Each row
// sums to 1, since ThreeWayDraw reads only the first two columns and treats the rest as the third.
constexpr float kInjuryFit[7][3] = {
    {1.00f, 0.0f, 0.0f},   {0.98f, 0.01f, 0.01f}, {0.96f, 0.02f, 0.02f}, {0.93f, 0.04f, 0.03f},
    {0.90f, 0.06f, 0.04f}, {0.87f, 0.08f, 0.05f}, {0.84f, 0.10f, 0.06f}};
// The first column is zero, so a player who already carries an injury draws 1 or 2 here;
// InjuryDraw may still lower that to 0.
constexpr float kInjuryHurt[7][3] = {
    {0.0f, 0.80f, 0.20f}, {0.0f, 0.75f, 0.25f}, {0.0f, 0.70f, 0.30f}, {0.0f, 0.65f, 0.35f},
    {0.0f, 0.60f, 0.40f}, {0.0f, 0.55f, 0.45f}, {0.0f, 0.50f, 0.50f}};
// Card draws by {outside, inside the penalty box} x {status not 3, status 3}.
constexpr float kCards[2][2][8][3] = {
    {{{0.55f, 0.45f, 0.0f},
      {0.50f, 0.48f, 0.02f},
      {0.45f, 0.51f, 0.04f},
      {0.40f, 0.54f, 0.06f},
      {0.35f, 0.57f, 0.08f},
      {0.30f, 0.60f, 0.10f},
      {0.25f, 0.63f, 0.12f},
      {0.20f, 0.66f, 0.14f}},
     {{0.33f, 0.63f, 0.04f},
      {0.30f, 0.64f, 0.06f},
      {0.27f, 0.65f, 0.08f},
      {0.24f, 0.66f, 0.10f},
      {0.21f, 0.67f, 0.12f},
      {0.18f, 0.68f, 0.14f},
      {0.15f, 0.69f, 0.16f},
      {0.12f, 0.70f, 0.18f}}},
    {{{0.35f, 0.51f, 0.14f},
      {0.30f, 0.53f, 0.17f},
      {0.25f, 0.55f, 0.20f},
      {0.20f, 0.57f, 0.23f},
      {0.15f, 0.59f, 0.26f},
      {0.10f, 0.61f, 0.29f},
      {0.05f, 0.63f, 0.32f},
      {0.0f, 0.65f, 0.35f}},
     {{0.0f, 0.71f, 0.29f},
      {0.0f, 0.68f, 0.32f},
      {0.0f, 0.65f, 0.35f},
      {0.0f, 0.62f, 0.38f},
      {0.0f, 0.59f, 0.41f},
      {0.0f, 0.56f, 0.44f},
      {0.0f, 0.53f, 0.47f},
      {0.0f, 0.50f, 0.50f}}},
};

// Flipping the sign bit and then subtracting it extends the sign without shifting signed values.
// With width 11, 0x7FF becomes 0x3FF, minus 0x400 gives -1. The width must stay between 1 and 31
// for the shifts to be defined.
int32_t SignExtend(uint32_t bits, int32_t width) {
    const uint32_t sign = 1u << (width - 1);
    bits &= (1u << width) - 1u;
    return static_cast<int32_t>(bits ^ sign) - static_cast<int32_t>(sign);
}

// One 32-bit word holds three signed fields of 11, 10 and 11 bits from the low end. The middle
// field has one bit less and half the divisor, so all three cover about -8 to 8; a low field of 64
// gives 0.5.
void UnpackOffset(uint32_t packed, float out[3]) {
    out[0] = static_cast<float>(SignExtend(packed, 11)) / 128.0f;
    out[1] = static_cast<float>(SignExtend(packed >> 11, 10)) / 64.0f;
    out[2] = static_cast<float>(SignExtend(packed >> 21, 11)) / 128.0f;
}

void UnpackPoint(const PkbAnimPoint& in, bool mirror, PkbMotionPoint* out) {
    out->startFrame = in.startFrame;
    out->endFrame = in.endFrame;
    UnpackOffset(in.offset1, out->offset1);
    UnpackOffset(in.offset2, out->offset2);
    // Widened to 32 bits before the sign change: 64 becomes 16384, or -16384 when mirrored. An
    // input of -128 mirrors to 32768, which the 16-bit cast turns back into -32768, the same half
    // turn.
    int32_t a1 = in.angle1 * 256;
    int32_t a2 = in.angle2 * 256;
    // Mirroring negates the first axis and both angles together; changing one without the other
    // would leave a player facing away from his path.
    if (mirror) {
        out->offset1[0] = -out->offset1[0];
        out->offset2[0] = -out->offset2[0];
        a1 = -a1;
        a2 = -a2;
    }
    out->angle1 = static_cast<int16_t>(a1);
    out->angle2 = static_cast<int16_t>(a2);
}

// The result is indexed by place in the animation, not by role: 0 is the ball, 1 the row's roleA
// and 2 its roleB. Null means there is no point data, and callers must check for it.
const PkbAnimPoint* AnimPoints(int32_t animation) {
    const PkbMotionTables& t = Tables();
    if (t.points == nullptr || animation < 0 || animation >= t.animationCount) {
        return nullptr;
    }
    return t.points[animation];
}

const PkbAnimRow* AnimRow(int32_t animation) {
    const PkbMotionTables& t = Tables();
    if (t.animations == nullptr || animation < 0 || animation >= t.animationCount) {
        return nullptr;
    }
    return &t.animations[animation];
}

bool IsRole(int32_t role) {
    return role >= 0 && role < PkbOutcomeJudge::kRoles;
}

// Expands one variant of a row into a table indexed by role number, with the ball at index 0.
// Missing animation data is tolerated: offsets and frames stay zero and the pair bytes stay 255.
void FillInfo(const PkbMotionRow& row, int32_t variant, PkbMotionInfo* out) {
    std::memset(out, 0, sizeof *out);
    // The mask keeps the index within the four variants, so 5 reads variant 1 and -1 reads variant
    // 3.
    const PkbMotionRow::Variant& v = row.variants[variant & 3];
    out->ballFlag = v.ballFlag != 0 ? 1 : 0;
    out->actionKind = static_cast<uint8_t>(v.actionKind);
    out->animation = v.animation;
    out->mirror = static_cast<uint8_t>(v.mirror);
    for (PkbMotionInfo::Entry& e : out->entries) {
        e = {255, 255, 0};
    }
    const PkbAnimPoint* points = AnimPoints(v.animation);
    const PkbAnimRow* anim = AnimRow(v.animation);
    const bool mirror = v.mirror == 1;
    if (points != nullptr) {
        UnpackPoint(points[0], mirror, &out->points[0]);
    }
    // Moves data from the animation's order to the role's own index: with roleA equal to 4,
    // animation point 1 ends up in points[4]. A role of -1 means the row leaves that place unused,
    // and nothing is written.
    auto role = [&](int32_t r, const int8_t* pair, uint8_t time, int32_t point) {
        if (!IsRole(r)) {
            return;
        }
        // A pair byte of -1 becomes 255 in the cast, the same mark as no pair. The time is kept
        // even without an animation row, because ChargeStamina bases its cost on it.
        out->entries[r] = {anim != nullptr ? static_cast<uint8_t>(pair[0]) : uint8_t{255},
                           anim != nullptr ? static_cast<uint8_t>(pair[1]) : uint8_t{255}, time};
        if (points != nullptr) {
            UnpackPoint(points[point], mirror, &out->points[r]);
        }
    };
    // Gives the lambda a valid pointer when there is no animation row; the lambda then writes 255
    // without reading it.
    static const int8_t kNoPair[2] = {-1, -1};
    role(row.roleA, anim != nullptr ? anim->pairA : kNoPair, v.timeA, 1);
    role(row.roleB, anim != nullptr ? anim->pairB : kNoPair, v.timeB, 2);
}

}  // namespace

// Copies the struct and its pointers, not the rows behind them, so the caller must keep the rows
// alive while any judge is in use. Motion and animation counts are capped here; the rule count is
// checked against its limit in EvaluateRule.
void PkbOutcomeJudge::SetTables(const PkbMotionTables& tables) {
    PkbMotionTables t = tables;
    if (t.motionCount > PkbMotionTables::kMotions) {
        t.motionCount = PkbMotionTables::kMotions;
    }
    if (t.animationCount > PkbMotionTables::kAnimations) {
        t.animationCount = PkbMotionTables::kAnimations;
    }
    Tables() = t;
}

const PkbMotionTables& PkbOutcomeJudge::GetTables() {
    return Tables();
}

const PkbMotionRow* PkbOutcomeJudge::GetMotion(int32_t motion) {
    const PkbMotionTables& t = Tables();
    if (t.motions == nullptr || motion < 0 || motion >= t.motionCount) {
        return nullptr;
    }
    return &t.motions[motion];
}

// Fills the plan in full and returns true when the row and its animations disagree, so true is a
// warning about the data and not a sign of success.
bool PkbOutcomeJudge::BuildPlanFromRow(const PkbMotionRow& row, PkbMotionPlan* out) {
    std::memset(out->takesPart, 0, sizeof out->takesPart);
    // Sets every byte to 255, the mark for a role without a tag.
    std::memset(out->tags, 255, sizeof out->tags);
    out->contestRule = row.contestRule;
    if (IsRole(row.roleA)) {
        out->takesPart[row.roleA] = 1;
        out->tags[row.roleA] = static_cast<uint8_t>(row.tagA);
    }
    if (IsRole(row.roleB)) {
        out->takesPart[row.roleB] = 1;
        out->tags[row.roleB] = static_cast<uint8_t>(row.tagB);
    }
    bool mismatch = false;
    for (int32_t v = 0; v < 4; ++v) {
        FillInfo(row, v, &out->infos[v]);
        const PkbAnimPoint* points = AnimPoints(row.variants[v].animation);
        // A variant without point data cannot be compared, so it does not count as a mismatch.
        if (points == nullptr) {
            continue;
        }
        const bool ball = row.variants[v].ballFlag != 0;
        // An end frame of zero means the animation does not move that participant. A variant with
        // the ball flag set but a ball end frame of 0 is therefore a mismatch, as is the reverse;
        // the next two tests do the same for the roles.
        mismatch |= ball != (points[0].endFrame != 0);
        mismatch |= (row.roleA != -1) != (points[1].endFrame != 0);
        mismatch |= (row.roleB != -1) != (points[2].endFrame != 0);
    }
    return mismatch;
}

// An unknown motion yields a plan in which nobody takes part and also returns false, so the return
// value cannot tell a missing row from a consistent one. Use GetMotion for that.
bool PkbOutcomeJudge::BuildPlan(int32_t motion, PkbMotionPlan* out) {
    const PkbMotionRow* row = GetMotion(motion);
    if (row == nullptr) {
        std::memset(out, 0, sizeof *out);
        std::memset(out->tags, 255, sizeof out->tags);
        return false;
    }
    return BuildPlanFromRow(*row, out);
}

void PkbOutcomeJudge::BuildMotionInfo(PkbMotionInfo* out, int32_t motion, int32_t variant) {
    const PkbMotionRow* row = GetMotion(motion);
    if (row == nullptr) {
        std::memset(out, 0, sizeof *out);
        return;
    }
    FillInfo(*row, variant, out);
}

// Returns -1 for a motion without a row as well as for a role the row does not name.
int32_t PkbOutcomeJudge::GetRoleTag(int32_t motion, int32_t role) {
    const PkbMotionRow* row = GetMotion(motion);
    if (row == nullptr) {
        return -1;
    }
    if (role == row->roleA) {
        return row->tagA;
    }
    if (role == row->roleB) {
        return row->tagB;
    }
    return -1;
}

// Role 0 stands for the ball, whose part depends on the variant. For the other roles the answer
// comes from the row and is the same in all four variants.
bool PkbOutcomeJudge::IsTakingPart(int32_t motion, int32_t variant, int32_t role) {
    PkbMotionPlan plan;
    BuildPlan(motion, &plan);
    if (role == 0) {
        return plan.infos[variant & 3].ballFlag != 0;
    }
    return IsRole(role) && plan.takesPart[role] != 0;
}

// The latest end frame among the players. The loop starts at 1, so a ball that moves longer does
// not extend the duration, whereas IsMotionFinished does wait for it.
int32_t PkbOutcomeJudge::GetDuration(int32_t motion, int32_t variant) {
    PkbMotionPlan plan;
    BuildPlan(motion, &plan);
    int32_t longest = 0;
    for (int32_t r = 1; r < kRoles; ++r) {
        if (plan.takesPart[r] != 0 && plan.infos[variant & 3].points[r].endFrame > longest) {
            longest = plan.infos[variant & 3].points[r].endFrame;
        }
    }
    return longest;
}

bool PkbOutcomeJudge::IsTakingPartInPlan(const PkbMotionPlan& plan, int32_t variant, int32_t role) {
    if (role == 0) {
        return plan.infos[variant & 3].ballFlag != 0;
    }
    return IsRole(role) && plan.takesPart[role] != 0;
}

void PkbOutcomeJudge::BuildPoint(PkbMotionPoint* out, int32_t motion, int32_t variant,
                                 int32_t role) {
    PkbMotionInfo info;
    BuildMotionInfo(&info, motion, variant);
    *out = info.points[IsRole(role) ? role : 0];
    // An invalid role was read from index 0 above to stay inside the array, so the ball's data has
    // to be wiped before it reaches the caller.
    if (!IsRole(role)) {
        std::memset(out, 0, sizeof *out);
    }
}

// Returns the mismatch flag from BuildPlan. Index 0 carries the ball flag of the chosen variant
// and the other indices the players' participation.
bool PkbOutcomeJudge::GetParticipation(uint8_t out[8], int32_t motion, int32_t variant) {
    PkbMotionPlan plan;
    const bool mismatch = BuildPlan(motion, &plan);
    out[0] = plan.infos[variant & 3].ballFlag;
    for (int32_t r = 1; r < kRoles; ++r) {
        out[r] = plan.takesPart[r];
    }
    return mismatch;
}

void PkbOutcomeJudge::ClearParticipation(uint8_t out[8]) {
    std::memset(out, 0, 8);
}

int32_t PkbOutcomeJudge::GetAnimation(int32_t motion, int32_t variant) {
    const PkbMotionRow* row = GetMotion(motion);
    return row != nullptr ? row->variants[variant & 3].animation : -1;
}

// Codes go in half steps from 0.5: code 0 gives 0.5, code 1 gives 1.0, code 3 gives 2.0. With a
// non-negative code the result is at least 0.5, so 0.0 marks a missing animation.
float PkbOutcomeJudge::GetAnimSpeed(int32_t motion, int32_t variant) {
    const PkbAnimRow* anim = AnimRow(GetAnimation(motion, variant));
    return anim != nullptr ? static_cast<float>(anim->speedCode) * 0.5f + 0.5f : 0.0f;
}

bool PkbOutcomeJudge::HasAnimFlag(int32_t motion, int32_t variant) {
    const PkbAnimRow* anim = AnimRow(GetAnimation(motion, variant));
    return anim != nullptr && anim->flag != 0;
}

// A stored value of 0 means the place is empty, and the outputs are then left untouched. With a
// code of 8 or more the outputs are written but the result is still false, so callers must go by
// the return value.
bool PkbOutcomeJudge::GetAnimValue(float* outValue, int32_t* outCode, int32_t motion,
                                   int32_t variant, int32_t n) {
    const PkbAnimRow* anim = AnimRow(GetAnimation(motion, variant));
    if (anim == nullptr || (n != 0 && n != 1) || anim->values[n] == 0) {
        return false;
    }
    *outValue = static_cast<float>(anim->values[n]);
    *outCode = anim->codes[n];
    return anim->codes[n] < 8;
}

// The participation test comes first because it also bounds the role before it is used as an
// index.
bool PkbOutcomeJudge::HasStarted(const PkbMotionPlan& plan, int32_t variant, int32_t role,
                                 int32_t frame) {
    return IsTakingPartInPlan(plan, variant, role) &&
           frame >= plan.infos[variant & 3].points[role].startFrame;
}

// A role that takes no part counts as finished, which lets IsMotionFinished run over all roles
// without waiting for absent ones.
bool PkbOutcomeJudge::HasFinished(const PkbMotionPlan& plan, int32_t variant, int32_t role,
                                  int32_t frame) {
    return !IsTakingPartInPlan(plan, variant, role) ||
           frame >= plan.infos[variant & 3].points[role].endFrame;
}

// Waits for the ball and the players alike: with a ball end frame of 40 and a player end frame of
// 55 it turns true at 55. An unknown motion has no participants and is finished at once.
bool PkbOutcomeJudge::IsMotionFinished(int32_t motion, int32_t variant, int32_t frame) {
    PkbMotionPlan plan;
    BuildPlan(motion, &plan);
    for (int32_t r = 0; r < kRoles; ++r) {
        if (!HasFinished(plan, variant, r, frame)) {
            return false;
        }
    }
    return true;
}

void PkbOutcomeJudge::SetPassZoneTest(PkbPassZoneTest test) {
    PassZoneTest() = test;
}

// Teams are taken in view order here. BindParticipants later replaces teams_ according to its side
// map, so the order seen by PlayerOf and ChargeStamina depends on the latest of the two calls.
void PkbOutcomeJudge::BindMatch(const PkbMatchViews& views) {
    views_ = views;
    teams_[0] = views.teams[0];
    teams_[1] = views.teams[1];
}

// Looked up on each call through component 0. Null is a normal result that every caller has to
// handle.
PkbRandom* PkbOutcomeJudge::Random() const {
    auto* link = dynamic_cast<PkbAppLink*>(GetComponent(0));
    return link != nullptr ? link->GetRandom() : nullptr;
}

PkbTeam* PkbOutcomeJudge::TeamOfParticipant(int32_t n) const {
    const int32_t* p = work_.participants[n];
    return ValidEntry(p) ? teams_[p[0]] : nullptr;
}

// Finds the player on first use and keeps him until BindParticipants clears the cache. A failed
// lookup is not remembered and is tried again next time.
PkbPlayer* PkbOutcomeJudge::GetParticipantPlayer(int32_t n) {
    if (n < 0 || n >= kParticipants) {
        return nullptr;
    }
    if (players_[n] == nullptr) {
        PkbTeam* team = TeamOfParticipant(n);
        if (team != nullptr && team->IsBound()) {
            players_[n] = team->GetPlayerBySlot(work_.participants[n][1]);
        }
    }
    return players_[n];
}

// Fills six numbered participants that rule terms refer to. From the first list come the acting
// player (0) and the other side's player (1); from the second list the same pair as 2 and 5.
// Participant 3 is the other side's situation slot and 4 is the caller's own reference. Sources
// that are null leave their participants empty.
void PkbOutcomeJudge::BindParticipants(const PkbRoleList list, const PkbRoleList list2,
                                       int32_t actingSide, const int32_t sideMap[2],
                                       const int32_t* situationSlots, const int32_t ownRef[2]) {
    actingSide_ = actingSide;
    teams_[0] = views_.Team(sideMap[0]);
    teams_[1] = views_.Team(sideMap[1]);
    // Everything from the previous contest is dropped here, including totals and relations, so
    // values must be written to work_ after this call and not before.
    work_ = WorkingState{};
    work_.rule = -1;
    for (int32_t(&p)[2] : work_.participants) {
        p[0] = -1;
        p[1] = 0;
    }
    // The cache has to go together with the participants; otherwise GetParticipantPlayer would
    // return players of the previous contest.
    std::memset(players_, 0, sizeof players_);
    // The first role of a list that is a player of the wanted side and names one.
    auto first = [](const PkbRoleList roles, bool acting, int32_t* out) {
        if (roles == nullptr) {
            return;
        }
        for (int32_t r = 0; r < kRoles; ++r) {
            const PkbRoleFlagRow* flags = PkbRoleFlags::Row(r);
            const bool side = acting ? flags->inPossession != 0 : flags->otherSide != 0;
            if (flags->player != 0 && side && ValidEntry(roles[r])) {
                out[0] = roles[r][0];
                out[1] = roles[r][1];
                return;
            }
        }
    };
    first(list, true, work_.participants[0]);
    first(list, false, work_.participants[1]);
    first(list2, true, work_.participants[2]);
    if (situationSlots != nullptr) {
        // The slots are indexed by side, and the one opposing the acting side is wanted: with
        // actingSide 0 this reads situationSlots[1].
        const int32_t other = actingSide == 0 ? 1 : 0;
        const int32_t slot = situationSlots[other];
        if (slot >= 0 && slot <= 10) {
            work_.participants[3][0] = other;
            work_.participants[3][1] = slot;
        }
    }
    // Copied without a check. An invalid pair does no harm to the terms, since TeamOfParticipant
    // applies ValidEntry before using it.
    if (ownRef != nullptr) {
        work_.participants[4][0] = ownRef[0];
        work_.participants[4][1] = ownRef[1];
    }
    first(list2, false, work_.participants[5]);
    const int32_t* p0 = work_.participants[0];
    PkbTeam* team0 = TeamOfParticipant(0);
    // Relations are measured from participant 0, so without his team both keep their reset value.
    if (team0 == nullptr || !team0->IsBound()) {
        return;
    }
    const int32_t m0 = team0->GetMemberOfSlot(p0[1]);
    const int32_t* p1 = work_.participants[1];
    // A relation needs two different players of the same side; an opponent or the player himself
    // gets none.
    if (ValidEntry(p1) && p1[0] == p0[0] && p1[1] != p0[1]) {
        work_.relation1 = team0->GetPairLevel(team0->GetMemberOfSlot(p1[1]), m0);
    }
    const int32_t* p2 = work_.participants[2];
    if (ValidEntry(p2) && p2[0] == p0[0] && p2[1] != p0[1]) {
        work_.relation2 = team0->GetPairLevel(m0, team0->GetMemberOfSlot(p2[1]));
    }
}

// Contribution of one rule term, as a percentage of a player's parameter. A selector outside 0 to
// 26 or an absent player adds 0, so rows can leave terms unused.
int32_t PkbOutcomeJudge::TermValue(int32_t participant, int32_t selector, int32_t weight) {
    if (selector < 0 || selector > 26) {
        return 0;
    }
    PkbPlayer* player = GetParticipantPlayer(participant);
    if (player == nullptr) {
        return 0;
    }
    // In a pass zone, selectors 3 and 4 both read parameter 5 instead. This must come before the
    // table lookup below.
    if (passZone_ != 0 && (selector == 3 || selector == 4)) {
        selector = 5;
    }
    // Selectors match parameter numbers up to 24; 25 and 26 lead to parameters 27 and 46.
    const int32_t param = kAffectableParam[selector];
    int32_t p = player->GetParam(param);
    // Relations help only participant 0: relation1 raises parameter 2 and relation2 raises
    // parameter 1. A parameter 2 of 80 at relation level 2 becomes 88, and with weight 50 the term
    // is 44. Fractions are cut off at both steps.
    if (participant == 0) {
        const float m1 = param == 2 ? RelationMultiplier(work_.relation1) : 1.0f;
        const float m2 = param == 1 ? RelationMultiplier(work_.relation2) : 1.0f;
        p = static_cast<int32_t>(static_cast<float>(p) * m1 * m2);
    }
    return p * weight / 100;
}

// Picks outcome 0 to 3 from the band that holds the difference of the totals. Outcome 2 is the
// fallback when no band fits, the weights add up to nothing or there is no random source.
int32_t PkbOutcomeJudge::DrawOutcome(const PkbContestRule& rule) {
    int32_t diff = work_.actingTotal - work_.opposingTotal;
    if (diff < -99) {
        diff = -100;
    } else if (diff >= 100) {
        diff = 100;
    }
    // Band limits are inclusive, and the first match ends the search, so the order of bands
    // matters where they overlap.
    for (const PkbContestBand* band : rule.bands) {
        if (band == nullptr || diff < band->minDiff || diff > band->maxDiff) {
            continue;
        }
        int32_t sum = 0;
        for (int32_t k = 0; k < 4; ++k) {
            // Weights become running sums: 10, 20, 30, 40 turn into 10, 30, 60, 100, and a draw of
            // 35 is first below 60, giving outcome 2. Weights need not add up to 100.
            sum += band->weights[k];
            work_.cumulative[k] = sum;
        }
        PkbRandom* random = Random();
        if (sum < 1 || random == nullptr) {
            break;
        }
        const int32_t r = static_cast<int32_t>(random->RandA(sum));
        work_.lastDraw = r;
        for (int32_t k = 0; k < 4; ++k) {
            if (r < work_.cumulative[k]) {
                return k;
            }
        }
        break;
    }
    return 2;
}

// Binds the participants, adds each side's bonus and four weighted terms, and draws on the
// difference. An unknown rule gives outcome 1, unlike the fallback of 2 inside DrawOutcome.
int32_t PkbOutcomeJudge::EvaluateRule(int32_t rule, const PkbRoleList list, const PkbRoleList list2,
                                      int32_t actingSide, const int32_t sideMap[2],
                                      const int32_t* situationSlots, const int32_t ownRef[2]) {
    // The cast makes a negative rule a large number, -1 becoming 65535, so the upper limits below
    // are the only range check.
    const uint16_t id = static_cast<uint16_t>(rule);
    const PkbMotionTables& t = Tables();
    if (id >= PkbMotionTables::kRules || t.rules == nullptr || id >= t.ruleCount) {
        lastOutcome_ = 1;
        return 1;
    }
    BindParticipants(list, list2, actingSide, sideMap, situationSlots, ownRef);
    const PkbContestRule& row = t.rules[id];
    // Set after binding, which resets the rule to -1.
    work_.rule = static_cast<int16_t>(id);
    int32_t acting = row.actingBonus;
    int32_t opposing = row.opposingBonus;
    for (int32_t i = 0; i < 4; ++i) {
        acting +=
            TermValue(row.acting[i].participant, row.acting[i].selector, row.acting[i].weight);
        opposing += TermValue(row.opposing[i].participant, row.opposing[i].selector,
                              row.opposing[i].weight);
    }
    work_.actingTotal = acting;
    work_.opposingTotal = opposing;
    const int32_t outcome = DrawOutcome(row);
    lastOutcome_ = static_cast<uint8_t>(outcome);
    return outcome;
}

// Only kinds 5 to 7 are tested, and only when both the hook and component 14 are present.
bool PkbOutcomeJudge::IsPassZone(const PkbContestCandidate& candidate, int32_t actingSide) {
    if (candidate.kind < 5 || candidate.kind > 7 || PassZoneTest() == nullptr) {
        return false;
    }
    PkbComponent* decisions = GetComponent(14);
    return decisions != nullptr && PassZoneTest()(decisions, candidate.target, actingSide);
}

// Runs the contest rule of a motion. The caller's first list is changed on the way, so it should
// not be reused as if it were untouched.
int32_t PkbOutcomeJudge::ResolveContest(const PkbContestCandidate& candidate, int32_t motion,
                                        PkbRoleList list, const PkbRoleList list2,
                                        int32_t actingSide, const int32_t sideMap[2]) {
    // Must be set before the rule is evaluated, because TermValue reads it and BindParticipants
    // does not reset it.
    passZone_ = IsPassZone(candidate, actingSide) ? 1 : 0;
    const PkbMotionRow* row = GetMotion(motion);
    if (row == nullptr) {
        lastOutcome_ = 1;
        return 1;
    }
    for (int32_t role : {static_cast<int32_t>(row->roleA), static_cast<int32_t>(row->roleB)}) {
        if (IsRole(role)) {
            // An unset half of an entry becomes 0, so {-1, -1} turns into side 0, slot 0 and
            // passes ValidEntry when the participants are bound.
            list[role][0] = list[role][0] == -1 ? 0 : list[role][0];
            list[role][1] = list[role][1] == -1 ? 0 : list[role][1];
        }
    }
    return EvaluateRule(row->contestRule, list, list2, actingSide, sideMap, nullptr,
                        candidate.ownRef);
}

// Outcomes 2 and 3 count as success. A missing rule yields 1 and so fails, while the draw's
// fallback of 2 passes.
bool PkbOutcomeJudge::CheckRule139(const PkbRoleList list, const PkbRoleList list2,
                                   int32_t actingSide, const int32_t sideMap[2]) {
    const int32_t outcome = EvaluateRule(139, list, list2, actingSide, sideMap, nullptr, nullptr);
    return outcome == 2 || outcome == 3;
}

// Both lists are null, so participant 3, taken from the situation slots, is the only one this rule
// can draw on.
bool PkbOutcomeJudge::CheckRule138(const int32_t situationSlots[2], int32_t actingSide,
                                   const int32_t sideMap[2]) {
    const int32_t outcome =
        EvaluateRule(138, nullptr, nullptr, actingSide, sideMap, situationSlots, nullptr);
    return outcome == 2 || outcome == 3;
}

float PkbOutcomeJudge::FloatByIndex(const float table[4], int32_t i) {
    return (i >= 0 && i < 4) ? table[i] : 0.0f;
}

// Column one is compared directly, column two as a running sum, and the remainder is result 2. For
// a row of 0.30, 0.60, 0.10 a draw of 0.5 gives 1 and 0.95 gives 2. An index out of range or a
// missing random source gives 0.
int32_t PkbOutcomeJudge::ThreeWayDraw(int32_t count, const float (*table)[3], int32_t index) {
    if (index < 0 || index >= count) {
        return 0;
    }
    PkbRandom* random = Random();
    if (random == nullptr) {
        return 0;
    }
    const float d = random->RandAFloat();
    if (d < table[index][0]) {
        return 0;
    }
    return d < table[index][0] + table[index][1] ? 1 : 2;
}

float PkbOutcomeJudge::FloatKeyStep(int32_t count, const FloatKey* pairs, float x) {
    for (int32_t i = 0; i < count; ++i) {
        if (pairs[i].key <= x) {
            return pairs[i].value;
        }
    }
    return 0.0f;
}

// Values above the top key take the first pair, so a grade of 9 is treated like 7; values below
// the last key give 0.
float PkbOutcomeJudge::IntKeyStep(int32_t count, const IntKey* pairs, int32_t n) {
    for (int32_t i = 0; i < count; ++i) {
        if (pairs[i].key <= n) {
            return pairs[i].value;
        }
    }
    return 0.0f;
}

float PkbOutcomeJudge::ExactKey(int32_t count, const IntKey* pairs, int32_t n) {
    for (int32_t i = 0; i < count; ++i) {
        if (pairs[i].key == n) {
            return pairs[i].value;
        }
    }
    return 0.0f;
}

// Stamina and grade come from participant 1, while participant 0 adds 0.1 through style code 18.
// Stamina 0.6, grade 2 and the style give 0.05 + 0.03 + 0.1 = 0.18.
float PkbOutcomeJudge::FoulChance(const PkbVec3& point) {
    PkbPlayer* p0 = GetParticipantPlayer(0);
    PkbPlayer* p1 = GetParticipantPlayer(1);
    if (p0 == nullptr || p1 == nullptr) {
        return 0.0f;
    }
    const float s = FloatKeyStep(5, kFoulStamina, p1->GetStaminaRatio());
    const float g = IntKeyStep(8, kFoulGrade, p1->GetMasterGrade13());
    const float c = std::max(s + g + (p0->HasStyleCode(18) ? 0.1f : 0.0f), 0.0f);
    const bool inBox = views_.pitch != nullptr && views_.pitch->IsInPenaltyBoxPos(point);
    // The penalty box scales only the base, 0.18 becoming 0.054; the status factor is added
    // afterwards at full size.
    return (inBox ? c * 0.3f : c) + p1->GetStatus3Factor();
}

bool PkbOutcomeJudge::CheckFoul(int32_t motion, int32_t outcome, const PkbRoleList list,
                                const PkbVec3& point, int32_t actingSide,
                                const int32_t sideMap[2]) {
    (void)motion;
    // Only contest outcomes 1 and 2 can lead to a foul; the others return before anything is
    // rebound or drawn.
    if (outcome != 1 && outcome != 2) {
        return false;
    }
    BindParticipants(list, nullptr, actingSide, sideMap, nullptr, nullptr);
    const float chance = FoulChance(point);
    if (!(chance > 0.0f)) {
        return false;
    }
    PkbRandom* random = Random();
    return random != nullptr && random->RandAFloat() < chance;
}

// Unlike the foul, this looks at participant 0. A stamina ratio of 0.4, grade 1 and condition
// class 1 give 0.03 + 0.03 + 0.07 = 0.13; a negative sum becomes 0.
float PkbOutcomeJudge::InjuryChance() {
    PkbPlayer* p0 = GetParticipantPlayer(0);
    if (p0 == nullptr) {
        return 0.0f;
    }
    const float s = FloatKeyStep(5, kInjuryStamina, p0->GetStaminaRatio());
    const float g = IntKeyStep(8, kInjuryGrade, p0->GetMasterGrade12());
    const float c = ExactKey(5, kInjuryCondition, p0->GetConditionClass());
    return std::max(s + g + c, 0.0f);
}

// Severity 0 to 2, or -1 without a player. The table depends on whether he is already injured.
int32_t PkbOutcomeJudge::InjuryDraw(float matchTime) {
    PkbPlayer* p0 = GetParticipantPlayer(0);
    if (p0 == nullptr) {
        return -1;
    }
    const float(*table)[3] = p0->GetInjuryState() == 0 ? kInjuryFit : kInjuryHurt;
    int32_t c = ThreeWayDraw(7, table, p0->GetMasterGrade12());
    PkbTeam* team = TeamOfParticipant(0);
    const int32_t onPitch = team != nullptr ? team->CountOnPitch() : 0;
    // Results 1 and 2 are lowered to 0 in the first half or when the team has 8 or fewer on the
    // pitch. An unknown team counts as 0 players and so is lowered too.
    if ((c == 1 || c == 2) && (matchTime < kHalfMatch || onPitch <= 8)) {
        c = 0;
    }
    return c;
}

// Returns -1 for no card, otherwise 0 or 2. The draw is made before the team limits are checked,
// so the random sequence advances even when the card is then withheld.
int32_t PkbOutcomeJudge::CardDraw(const PkbVec3& point, float matchTime) {
    PkbPlayer* p1 = GetParticipantPlayer(1);
    if (p1 == nullptr) {
        return -1;
    }
    const int32_t inBox = views_.pitch != nullptr && views_.pitch->IsInPenaltyBoxPos(point) ? 1 : 0;
    const int32_t status3 = p1->HasStatus3() ? 1 : 0;
    static constexpr int32_t kByDraw[3] = {-1, 0, 2};
    int32_t f = kByDraw[ThreeWayDraw(8, kCards[inBox][status3], p1->GetMasterGrade13())];
    PkbTeam* team = TeamOfParticipant(1);
    // A team that already has 6 cards gets no more.
    if (team == nullptr || team->CountCards() >= 6) {
        return -1;
    }
    if (matchTime >= kHalfMatch && team->CountOnPitch() > 8) {
        return f;
    }
    // Order matters here: a 2 is first reduced to 0, and then a player with a booking gets -1, so
    // a booked player who drew 2 ends with no card at all.
    if (f == 2) {
        f = 0;
    }
    if (f == 0 && p1->GetBookings() != 0) {
        f = -1;
    }
    return f;
}

// Packs both results into one number from 0 to 11: three times the injury group plus the card
// group. Injury result 1 (group 2) with card result 2 (group 2) gives 8. Division by 3 and the
// remainder recover the two parts.
int32_t PkbOutcomeJudge::SanctionClass(int32_t motion, int32_t outcome, const PkbRoleList list,
                                       const PkbVec3& point, int32_t actingSide,
                                       const int32_t sideMap[2], const PkbPeriodTime& periodTime) {
    (void)motion;
    (void)outcome;
    BindParticipants(list, nullptr, actingSide, sideMap, nullptr, nullptr);
    const float matchTime =
        views_.clock != nullptr ? views_.clock->ToMatchTime(periodTime, 0) : 0.0f;
    const float chance = InjuryChance();
    PkbRandom* random = Random();
    // Without a random source the draw is 1.0, which the injury chance cannot exceed, so no injury
    // follows.
    const float draw = random != nullptr ? random->RandAFloat() : 1.0f;
    const int32_t c = chance > draw ? InjuryDraw(matchTime) : -1;
    const int32_t f = CardDraw(point, matchTime);
    const int32_t cardGroup = (f == 0 || f == 1) ? 1 : f == 2 ? 2 : 0;
    // Injury result 0 is a real, lightest result and needs a group of its own, apart from -1 for
    // none.
    const int32_t injuryGroup = c == 0 ? 1 : c == 1 ? 2 : c == 2 ? 3 : 0;
    return 3 * injuryGroup + cardGroup;
}

// Rates a shot by distance and by angle, both widened by the shooter's skill. Returns true only
// when the angle is fully open and the distance exceeds pitch value 8.
bool PkbOutcomeJudge::ShotFactors(float* outDistance, float* outAngle, const PkbVec3& point,
                                  int32_t play, int32_t restartKind,
                                  const PkbPlayer* shooter) const {
    const PkbPlayFlagRow* flags = PkbPlayFlagTable::Row(play);
    int32_t param = 2;
    // flagD wins over flagE, and restart kind 5 keeps parameter 2 even when flagE is set.
    if (flags != nullptr && flags->flagD != 0) {
        param = 6;
    } else if (flags != nullptr && flags->flagE != 0 && restartKind != 5) {
        param = 9;
    }
    const float v = shooter != nullptr ? static_cast<float>(shooter->GetParam(param)) : 100.0f;
    // Skill runs from 0 at a parameter of 20 to 1 at 80, so 50 gives 0.5. A missing shooter counts
    // as 100 and gets full skill.
    const float t = std::clamp((v - 20.0f) / 60.0f, 0.0f, 1.0f);
    auto map = [t](float a, float b) { return a + (b - a) * t; };
    const bool head = param == 9;
    const float farShare = head ? map(0.5f, 1.0f) : map(0.4f, 0.65f);
    const float nearShare = head ? map(0.25f, 0.35f) : map(0.15f, 0.25f);
    const float nearFactor = head ? map(0.5f, 1.0f) : 1.0f;
    const float farFactor = head ? map(0.1f, 0.5f) : 0.45f;
    const PkbPitch* pitch = views_.pitch;
    const float d = pitch != nullptr ? pitch->DistanceToGoalPos(point) : 0.0f;
    const float h = pitch != nullptr ? pitch->GetLength() / 2.0f : 0.0f;
    const float nearD = h * nearShare;
    const float farD = h * farShare;
    // Full factor up close, the far factor beyond, a straight line between. With a half length of
    // 50 and skill 0.5 on parameter 2, the limits are 10 and 26.25, and 18.125 gives 0.725.
    // Without a pitch all distances are 0 and the far branch applies, which avoids dividing by
    // zero.
    if (d < nearD) {
        *outDistance = nearFactor;
    } else if (d >= farD) {
        *outDistance = farFactor;
    } else {
        *outDistance = farFactor + (nearFactor - farFactor) * (farD - d) / (farD - nearD);
    }
    // The widest open angle, 15 to 60 degrees in 16-bit units.
    const float a = map(2730.0f, 10922.0f);
    const float c = std::cos(a * 3.14159265f / 32768.0f);
    const float g = pitch != nullptr ? pitch->GoalPosAngleCos(point) : 0.0f;
    // A smaller cosine means a wider angle, so this is the case outside or on the edge of the open
    // angle. The factor rises from 0.4 to 1.0 at the edge: with c at 0.5 and g at 0.25 it is 0.7.
    // Since c stays between about 0.5 and 0.97, the division is defined.
    if (c >= g) {
        *outAngle = g < 0.0f ? 0.4f : 0.4f + 0.6f * g / c;
        return false;
    }
    *outAngle = 1.0f;
    return pitch != nullptr && d > pitch->Value(8);
}

float PkbOutcomeJudge::ShotChance(const PkbShotInput* input) {
    if (input == nullptr) {
        return 0.0f;
    }
    // Side 1 is turned by half a circle, negating the first and third coordinates, so that both
    // sides are measured against the same goal.
    const float m = input->actingSide == 1 ? -1.0f : 1.0f;
    const PkbVec3 point{input->position[0] * m, input->position[1], input->position[2] * m};
    PkbPlayer* shooter = nullptr;
    if (ValidEntry(input->shooter)) {
        // Uses the side map of the input and the match views, so no earlier BindParticipants call
        // is needed.
        PkbTeam* team = views_.Team(input->sideMap[input->shooter[0]]);
        shooter = (team != nullptr && team->IsBound()) ? team->GetPlayerBySlot(input->shooter[1])
                                                       : nullptr;
    }
    float distance = 0.0f;
    float angle = 0.0f;
    ShotFactors(&distance, &angle, point, input->play, input->restartKind, shooter);
    const PkbPlayRow* play = PkbPlayTable::Row(input->play);
    const float w = play != nullptr ? static_cast<float>(play->weight) / 100.0f : 0.0f;
    const int8_t s = input->state;
    const float state = s == 0 ? 1.2f : s == 2 ? 0.1f : s == 3 ? 0.0f : 1.0f;
    // Kind 15 cannot score and kinds other than 14 and 21 are certain; the factors computed above
    // matter only for those two.
    if (input->kind == 15) {
        return 0.0f;
    }
    if (input->kind != 14 && input->kind != 21) {
        return 1.0f;
    }
    float k = 1.0f;
    if (input->hasKeeper && views_.pitch != nullptr) {
        const PkbVec3 keeper{input->keeper[0] * m, input->keeper[1], input->keeper[2] * m};
        // Raises the chance by half when the ball is nearer to the goal than the keeper. Factors
        // 0.725, 0.7 and 1.2 with weight 100 give 0.609, and 0.9135 with this bonus.
        k = views_.pitch->DistanceToGoalPos(point) < views_.pitch->DistanceToGoalPos(keeper) ? 1.5f
                                                                                             : 1.0f;
    }
    return std::clamp(distance * angle * state * w * k, 0.0f, 1.0f);
}

// Without a random source the answer is false, even where ShotChance returns 1.
bool PkbOutcomeJudge::CheckShot(const PkbShotInput* input) {
    const float chance = ShotChance(input);
    PkbRandom* random = Random();
    return random != nullptr && random->RandAFloat() < chance;
}

// Falls back generously: an invalid entry uses team 0, and an unfilled slot gets any player of the
// team. Null remains only when that team is absent or unbound, or has no player to give.
PkbPlayer* PkbOutcomeJudge::PlayerOf(const int32_t entry[2]) const {
    const bool valid = (entry[0] == 0 || entry[0] == 1) && entry[1] >= 0 && entry[1] <= 10;
    PkbTeam* team = teams_[valid ? entry[0] : 0];
    if (team == nullptr || !team->IsBound()) {
        return nullptr;
    }
    PkbPlayer* player = valid ? team->GetPlayerBySlot(entry[1]) : nullptr;
    return player != nullptr ? player : team->GetAnyPlayer();
}

// Charges each role's player for the motion. It reads teams_ as last set by BindMatch or
// BindParticipants. A motion without a row charges nobody and is reported once per process, to
// keep the log short.
void PkbOutcomeJudge::ChargeStamina(int32_t motion, int32_t variant,
                                    const int32_t list[kRoles][2]) {
    static bool warned = false;
    if (GetMotion(motion) == nullptr && !warned) {
        warned = true;
        std::fprintf(stderr, "[host] match: motion %d has no row in the motion table\n",
                     static_cast<int>(motion));
    }
    PkbMotionPlan plan;
    BuildPlan(motion, &plan);
    const PkbMotionInfo& info = plan.infos[variant & 3];
    for (int32_t r = 0; r < kRoles; ++r) {
        if (plan.takesPart[r] == 0) {
            continue;
        }
        // Only the player who takes the role pays: nobody stands in for a role without one.
        const int32_t* e = list[r];
        const bool valid = (e[0] == 0 || e[0] == 1) && e[1] >= 0 && e[1] <= 10;
        PkbTeam* team = valid ? teams_[e[0]] : nullptr;
        PkbPlayer* player =
            team != nullptr && team->IsBound() ? team->GetPlayerBySlot(e[1]) : nullptr;
        if (player == nullptr) {
            continue;
        }
        // The drain rate is multiplied by the role's time from the motion row: a rate of 0.5 and a
        // time of 12 cost 6.
        const float cost = player->GetMotion(kStaminaDrainValue) *
                           std::fabs(static_cast<float>(info.entries[r].time));
        player->ChargeAction(cost);
    }
}
