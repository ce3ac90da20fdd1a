/*
 * Answers lookups on a step's plans and turns positions into zones, target points and free cells
 * for either side. The geometry works in a side's own frame, where its goal lies at negative z and
 * it attacks towards positive z; world positions are mapped in first, and some results are mapped
 * back. frame->side is the side in possession: attack plans and threat attackers belong to it,
 * defence plans and markers to the other side. The methods change no member, so results go into
 * the records and outputs passed in. The match views and the grid must be bound beforehand, or
 * pitch values read as 0 and cell work is skipped.
 */
#include "standard/pkb/decision/PkbDecision.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "standard/core/FloatToInt.h"
#include "standard/human3d/AreaCellGrid.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/core/PkbTacticsLists.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"
#include "standard/sim/sim_lineup.h"

namespace {

// Per situation code: the holder's choice method and the attacking candidate-list row.
constexpr uint8_t kSituationTable[PkbDecision::kSituations][2] = {
    {1, 255}, {1, 255}, {1, 2}, {1, 3}, {1, 9}, {1, 9}, {1, 1}, {1, 8},   {1, 10}, {0, 0}, {1, 5},
    {1, 6},   {1, 6},   {1, 7}, {1, 4}, {1, 1}, {1, 2}, {1, 3}, {1, 255}, {0, 10}, {0, 11}};

float Sign(int32_t side) {
    return side == 1 ? -1.0f : 1.0f;
}

bool ValidPair(int32_t side, int32_t slot) {
    return (side == 0 || side == 1) && slot >= 0 && slot <= 10;
}

// Side 1 is turned half round: x and z change sign and the height stays, so (3, 0, -40) becomes
// (-3, 0, 40). The mapping is its own inverse, and the same call therefore also leads from the
// side's frame back to the world.
void ToFrame(float out[3], const float p[3], int32_t side) {
    const float k = Sign(side);
    out[0] = p[0] * k;
    out[1] = p[1];
    out[2] = p[2] * k;
}

int CompareGoalDistance(const void* a, const void* b) {
    return TruncToInt32(static_cast<const PkbBalanceEntry*>(a)->goalDistance -
                        static_cast<const PkbBalanceEntry*>(b)->goalDistance);
}

// The operands are swapped compared with the goal distance order, so the higher score comes first.
int CompareDanger(const void* a, const void* b) {
    return TruncToInt32(static_cast<const PkbThreat*>(b)->score -
                        static_cast<const PkbThreat*>(a)->score);
}

}  // namespace

float PkbDecision::PitchValue(int32_t i) const {
    return views_.pitch != nullptr ? views_.pitch->Value(i) : 0.0f;
}

// The team state's role slot takes precedence, and the frame's own entry serves when there is no
// team state. The side indexes the frame's arrays, so it must already be known to be 0 or 1.
int32_t PkbDecision::KeeperSlot(const PkbSnapshot& frame, int32_t side) const {
    const PkbTeamState* ts = views_.TeamState(frame.teamOfSide[side]);
    return ts != nullptr ? ts->GetDefaultRoleSlot() : frame.role6Slot[side];
}

// ---- Entry operations ----

void PkbDecision::CollectTeamPlays(PkbSidePlan* attack, PkbSidePlan* defence,
                                   const PkbSnapshot* frame) const {
    if (attack == nullptr || defence == nullptr || frame == nullptr) {
        return;
    }
    // Both lists are reset before the side is checked, so an invalid side or a missing team leaves
    // a list of 255s and not the kinds of an earlier step.
    for (PkbSidePlan* plan : {attack, defence})
        for (uint8_t& k : plan->playKinds)
            k = 255;
    if (frame->side != 0 && frame->side != 1) {
        return;
    }
    // Pass 0 fills the attacking plan from the team in possession, pass 1 the defending plan from
    // the other team.
    for (int32_t p = 0; p < 2; ++p) {
        PkbSidePlan* plan = p == 0 ? attack : defence;
        const int32_t side = p == 0 ? frame->side : 1 - frame->side;
        PkbTeam* team = views_.Team(frame->teamOfSide[side]);
        if (team == nullptr) {
            continue;
        }
        PkbTeamRecord::ActionEntry* entries[3];
        team->ListTeamActions(entries);
        int32_t n = 0;
        for (PkbTeamRecord::ActionEntry* e : entries)
            n += (e != nullptr && e->byteA != 0) ? 1 : 0;
        int32_t count = 0;
        for (int32_t i = 0; i < n && count < PkbSidePlan::kPlayKinds; ++i) {
            if (entries[i] == nullptr || entries[i]->byteA == 0) {
                continue;
            }
            // An action leads to its play kinds in steps: its byte picks a tactics row, each code
            // of that row an effect, the effect a boost row, and the boost row holds the kind. A
            // break anywhere in this chain skips that item only.
            const PkbTacticsEffectRow* row =
                PkbTacticsLists::GetRow(static_cast<int8_t>(entries[i]->byteA));
            if (row == nullptr) {
                continue;
            }
            for (int32_t c = 0; c < row->count && c < 3 && count < PkbSidePlan::kPlayKinds; ++c) {
                const PkbEffectRow* effect = effects_.At(row->codes[c]);
                const PkbBoostRow* boost =
                    effect != nullptr ? boosts_.At(effect->boostRow) : nullptr;
                if (boost == nullptr) {
                    continue;
                }
                const int8_t kind = boost->playKind;
                // Kinds outside 0 to 29 take up no place, so the stored kinds stay packed from the
                // front. A kind reached twice is stored twice.
                if (kind >= 0 && kind < 30) {
                    plan->playKinds[count++] = static_cast<uint8_t>(kind);
                }
            }
        }
    }
}

// Overwrites, in place, the timings of defenders whose kind is 7, 8 or 9. The kinds come from the
// record's defence plan, so that plan must be filled before the call, and whatever reads the table
// afterwards, such as IsFreeForTask, sees the new values.
void PkbDecision::ExcludeBusyDefenders(PkbTimingRecord (*timings)[11], const PkbSnapshot* frame,
                                       const PkbDecisionRecord* record) const {
    if (timings == nullptr || frame == nullptr || record == nullptr ||
        (frame->side != 0 && frame->side != 1)) {
        return;
    }
    const int32_t side = 1 - frame->side;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const int32_t k = DefenceKindOfSlot(record, side, slot, frame);
        if (k >= 7 && k <= 9) {
            timings[side][slot] = {FLT_MAX, 0.0f};
        }
    }
}

// ---- Queries ----

int32_t PkbDecision::GetMarkingRole(int32_t side, int32_t slot, const PkbSnapshot* frame) const {
    if (frame == nullptr || !ValidPair(side, slot)) {
        return -1;
    }
    // This reads the decision record inside the frame, while the kind and threat lookups below
    // take the record as an argument.
    return frame->decision.record.MarkingRole(side, slot, frame->side, KeeperSlot(*frame, side));
}

// The number is narrowed to a signed byte, so 255 reaches the table as -1.
const PkbPlayRow* PkbDecision::GetPlayRow(int32_t play) {
    return PkbPlayTable::Row(static_cast<int8_t>(play));
}

// Returns the first entry of the kind, or null. The count is held to 0..11 so that a bad one
// cannot lead past the array, and the result points into the plan, so it is valid only as long as
// the plan is.
const PkbAttackCandidate* PkbDecision::FindAttackCandidate(const PkbSidePlan* plan, int32_t kind) {
    if (plan == nullptr) {
        return nullptr;
    }
    const int32_t n = plan->attackCount < 0 ? 0 : (plan->attackCount > 11 ? 11 : plan->attackCount);
    for (int32_t i = 0; i < n; ++i)
        if (plan->attack[i].kind == static_cast<int8_t>(kind)) {
            return &plan->attack[i];
        }
    return nullptr;
}

const PkbDefenceCandidate* PkbDecision::FindDefenceCandidate(const PkbSidePlan* plan,
                                                             int32_t kind) {
    if (plan == nullptr) {
        return nullptr;
    }
    const int32_t n =
        plan->defenceCount < 0 ? 0 : (plan->defenceCount > 11 ? 11 : plan->defenceCount);
    for (int32_t i = 0; i < n; ++i)
        if (plan->defence[i].kind == static_cast<int8_t>(kind)) {
            return &plan->defence[i];
        }
    return nullptr;
}

// Only the side in possession has attack kinds; a player of the other side gets -1, the same
// answer as for bad input.
int32_t PkbDecision::AttackKindOfSlot(const PkbDecisionRecord* record, int32_t side, int32_t slot,
                                      const PkbSnapshot* frame) {
    if (record == nullptr || frame == nullptr || !ValidPair(side, slot) || side != frame->side) {
        return -1;
    }
    return record->attack.AttackKindOf(slot);
}

int32_t PkbDecision::DefenceKindOfSlot(const PkbDecisionRecord* record, int32_t side, int32_t slot,
                                       const PkbSnapshot* frame) {
    if (record == nullptr || frame == nullptr || !ValidPair(side, slot) || side == frame->side) {
        return -1;
    }
    return record->defence.DefenceKindOf(slot);
}

// A threat stores bare slot numbers, and slot 4 exists on both sides. The side test is what keeps
// a defender in slot 4 from being taken for the attacker in slot 4.
const PkbThreat* PkbDecision::FindThreatByAttacker(const PkbPair& player, const PkbSnapshot* frame,
                                                   const PkbDecisionRecord* record) {
    if (record == nullptr || frame == nullptr || !player.IsPlayer() || player.side != frame->side) {
        return nullptr;
    }
    const int32_t n =
        record->threatCount < 0 ? 0 : (record->threatCount > 11 ? 11 : record->threatCount);
    for (int32_t i = 0; i < n; ++i)
        if (record->threats[i].attacker == player.slot) {
            return &record->threats[i];
        }
    return nullptr;
}

// The mirror of the lookup by attacker: the player must belong to the side without the ball. If he
// marks several threats, the first in list order is returned.
const PkbThreat* PkbDecision::FindThreatByMarker(const PkbPair& player, const PkbSnapshot* frame,
                                                 const PkbDecisionRecord* record) {
    if (record == nullptr || frame == nullptr || !player.IsPlayer() || player.side == frame->side) {
        return nullptr;
    }
    const int32_t n =
        record->threatCount < 0 ? 0 : (record->threatCount > 11 ? 11 : record->threatCount);
    for (int32_t i = 0; i < n; ++i)
        if (record->threats[i].marker == player.slot) {
            return &record->threats[i];
        }
    return nullptr;
}

int32_t PkbDecision::GetChoiceMethod(int32_t situation) {
    if (situation < 0 || situation >= kSituations) {
        return -1;
    }
    return kSituationTable[situation][0];
}

int32_t PkbDecision::GetCandidateListRow(int32_t situation) {
    if (situation < 0 || situation >= kSituations) {
        return -1;
    }
    // The table is unsigned, so 255 comes back as 255 and stays distinct from the -1 for an
    // invalid code.
    return kSituationTable[situation][1];
}

// ---- Classifications ----

int32_t PkbDecision::GetDepthZone(const float p[3]) const {
    return PkbDepthZone(p[2], PitchValue(4));
}

int32_t PkbDecision::IsOnWing(const float p[3]) const {
    // With a pitch value 5 of 68, h is 34 and the wing starts beyond 17 on either side; exactly 17
    // is not on the wing.
    const float h = PitchValue(5) * 0.5f;
    return (p[0] < -h * 0.5f || p[0] > h * 0.5f) ? 1 : 0;
}

// Lanes count from positive to negative x. With a pitch value 5 of 68 the cuts lie at 17, 3.4,
// -3.4 and -17, so x = 10 is lane 1 and x = -20 lane 4. Lanes 0 and 4 cover just the places that
// IsOnWing accepts.
int32_t PkbDecision::GetLane(const float p[3]) const {
    const float h = PitchValue(5) * 0.5f;
    if (p[0] > h * 0.5f) {
        return 0;
    }
    if (p[0] > h * 0.1f) {
        return 1;
    }
    if (p[0] >= -h * 0.1f) {
        return 2;
    }
    return p[0] >= -h * 0.5f ? 3 : 4;
}

// Bands rise with depth, and a value on a cut belongs to the lower band: 0.5 gives 2, 0 gives 1
// and -0.5 gives 0.
int32_t PkbDecision::GetDepthBand(const float n[2]) {
    if (n[1] > 0.5f) {
        return 3;
    }
    if (n[1] > 0.0f) {
        return 2;
    }
    return n[1] > -0.5f ? 1 : 0;
}

// The cuts have the same proportions as in GetLane, but the numbers run the other way: band 4 is
// the most positive x, where GetLane gives 0. The two results cannot be exchanged.
int32_t PkbDecision::GetWidthBand(const float n[2]) {
    if (n[0] > 0.5f) {
        return 4;
    }
    if (n[0] > 0.1f) {
        return 3;
    }
    if (n[0] >= -0.1f) {
        return 2;
    }
    return n[0] >= -0.5f ? 1 : 0;
}

int32_t PkbDecision::IsCrossInFrame(const float from[3], const float to[3]) const {
    // A cross starts on the wing in the half the side attacks and ends off the wing inside the
    // penalty box; both points must already be in the side's frame.
    if (IsOnWing(from) == 0 || !(from[2] > 0.0f) || IsOnWing(to) != 0 || views_.pitch == nullptr) {
        return 0;
    }
    return views_.pitch->IsInPenaltyBoxPos({to[0], to[1], to[2]}) ? 1 : 0;
}

int32_t PkbDecision::IsCross(int32_t side, const float from[3], const float to[3]) const {
    float a[3], b[3];
    ToFrame(a, from, side);
    ToFrame(b, to, side);
    return IsCrossInFrame(a, b);
}

// ---- Targets and lines ----

int32_t PkbDecision::GetKeeperTarget(float out[3], int32_t side, const PkbSnapshot* frame) const {
    if (out == nullptr || frame == nullptr) {
        return 0;
    }
    const float L = PitchValue(4), u = L * 0.5f, w = PitchValue(10) * 0.5f, v = PitchValue(6);
    float ball[3];
    ToFrame(ball, frame->outcome.ball.position, side);
    // The vector from the centre of the side's own goal line to the ball; its length decides how
    // far out the keeper stands.
    const float gx = ball[0], gz = ball[2] + u;
    float m = L > 0.0f ? std::sqrt(gx * gx + gz * gz) * (v - 0.5f) / L : 0.0f;
    // The lower limit is applied last, so the result is at least 0.5 even when the pitch values
    // are 0.
    m = std::fmax(std::fmin(m, v - 0.5f), 0.5f);
    // C is the slope of the line from the ball to the goal line at x = w. The keeper is placed on
    // a parallel line through the goal centre, at the x where it is m in front of goal. With L =
    // 100, w = 3.5, v = 10.5 and the ball at the centre spot, m is 5, C about -14.29 and D -0.35,
    // which gives the point (-0.35, 0, -45).
    const float rx = w - ball[0], rz = -u - ball[2];
    const float C = rx != 0.0f ? rz / rx : 0.0f;
    const float D = C != 0.0f ? m / C : 0.0f;
    const float x = std::fmax(std::fmin(D, w - 0.5f), -w + 0.5f);
    // A zero x means there was no usable slope, and the keeper then stands m straight in front of
    // the goal centre. When x was limited, z follows it along the line and is no longer m from the
    // goal line.
    const float t[3] = {x, 0.0f, x == 0.0f ? -u + m : -u + x * C};
    ToFrame(out, t, side);
    return 1;
}

void PkbDecision::ClampToOffsideLine(PkbSidePlan* plan, const PkbSidePlan* other, int32_t side,
                                     const PkbSnapshot* frame) const {
    if (plan == nullptr || other == nullptr || frame == nullptr || (side != 0 && side != 1)) {
        return;
    }
    const int32_t keeper = KeeperSlot(*frame, 1 - side);
    // Starting at 0 keeps the line from falling behind halfway. If no counted opponent stands
    // deeper, targets are held at -0.5, just inside the side's own half.
    float line = 0.0f;
    for (int32_t i = 0; i < 11; ++i) {
        const PkbPlanSlot& q = other->slots[i];
        if (q.active == 0 || q.slot == keeper) {
            continue;
        }
        const float z = q.target[2] * Sign(side);
        if (z > line) {
            line = z;
        }
    }
    // Every slot is limited, active or not. For side 1 with the last opponent at world z -30, the
    // line is 30 and the limit 29.5, so a target at -33 moves to -29.5 and one at -20 stays.
    for (PkbPlanSlot& p : plan->slots) {
        const float z = std::fmin(p.target[2] * Sign(side), line - 0.5f);
        p.target[2] = z * Sign(side);
    }
}

// Gives the player the first unclaimed cell on a straight walk from his target and appends it to
// claims. Players placed earlier keep their cells, so the call order sets the priority. With count
// up to 10 the new pair may land in row 10, so claims needs 11 rows. Unusable input returns the
// count unchanged and claims nothing.
int32_t PkbDecision::ResolveCellConflict(int32_t* target, int32_t start, int32_t side,
                                         int32_t claims[][2], int32_t count) const {
    if (target == nullptr || claims == nullptr || grid_ == nullptr || count < 0 || count > 10 ||
        *target == -1 || start == -1) {
        return count;
    }
    CellDelta d;
    grid_->MakeDelta(&d, *target, start);
    // A player already at his target gives no direction to walk in. The centre spot is used
    // instead, and if the target is that very cell, the side's own goal.
    if (grid_->DeltaManhattan(&d) == 0) {
        const float spot[3] = {0.0f, 0.0f, 0.0f};
        grid_->MakeDelta(&d, *target, grid_->IndexAtPoint(spot));
        if (grid_->DeltaManhattan(&d) == 0) {
            const float goal[3] = {0.0f, 0.0f, -PitchValue(4) * 0.5f * Sign(side)};
            grid_->MakeDelta(&d, *target, grid_->IndexAtPoint(goal));
        }
    }
    const int32_t angle = grid_->DeltaAngle(&d);
    int32_t cell = *target;
    // The angle stays fixed during the walk. At most 10 cells can be claimed, so 11 moves are
    // enough to pass them all.
    for (int32_t moves = 0; moves < 11; ++moves) {
        bool taken = false;
        for (int32_t i = 0; i < count && !taken; ++i)
            taken = claims[i][0] == cell;
        if (!taken) {
            break;
        }
        const int32_t next = grid_->NeighbourInDirection(cell, angle);
        // With no neighbour that way the walk ends, and the current cell is kept even if it is
        // claimed.
        if (next == -1) {
            break;
        }
        cell = next;
    }
    claims[count][0] = cell;
    claims[count][1] = start;
    *target = cell;
    return count + 1;
}

void PkbDecision::GetDefensiveLinePoint(float out[3], int32_t side, const PkbSnapshot* frame,
                                        const PkbSidePlan* plan) const {
    if (out == nullptr || frame == nullptr || plan == nullptr || (side != 0 && side != 1)) {
        return;
    }
    // Only points with negative z can replace this start, so without any the result is (0, 0,
    // -1.5).
    float best[3] = {0.0f, 0.0f, 0.0f};
    auto consider = [&](const float world[3]) {
        float p[3];
        ToFrame(p, world, side);
        if (p[2] < best[2]) {
            best[0] = p[0];
            best[1] = p[1];
            best[2] = p[2];
        }
    };
    // The ball's start and target count only while the frame has an action, that is with a serial
    // of 0 or more.
    if (frame->action.serial >= 0) {
        consider(frame->action.ballStart);
        consider(frame->action.params.target);
    }
    const int32_t keeper = KeeperSlot(*frame, side);
    for (const PkbPlanSlot& s : plan->slots) {
        float c[3];
        if (s.active == 0 || s.slot == keeper || grid_ == nullptr ||
            grid_->CellCentre(c, s.cell) == 0) {
            continue;
        }
        consider(c);
    }
    best[2] -= 1.5f;
    // The result stays in the side's frame, unlike those of GetKeeperTarget and GetGoalSidePoint,
    // which are mapped back to the world.
    out[0] = best[0];
    out[1] = best[1];
    out[2] = best[2];
}

void PkbDecision::GetGoalSidePoint(float out[3], const PkbSnapshot* frame) const {
    if (out == nullptr || frame == nullptr || (frame->side != 0 && frame->side != 1)) {
        return;
    }
    const int32_t side = 1 - frame->side;
    const float u = PitchValue(4) * 0.5f;
    float ball[3];
    ToFrame(ball, frame->outcome.ball.position, side);
    const float vx = -ball[0], vz = -u - ball[2];
    const float len = std::sqrt(vx * vx + vz * vz);
    // Nearer than 8 to the goal centre, the goal centre itself is the answer.
    float p[3] = {0.0f, 0.0f, -u};
    // Otherwise the point lies 8 from the ball on the way to the goal centre. With u = 50 and the
    // ball at (30, -10) in x and z, the vector is (-30, -40), its length 50 and the point (25.2,
    // -16.4). This branch also keeps len from being 0 in the division.
    if (!(len < 8.0f)) {
        p[0] = ball[0] + vx * 8.0f / len;
        p[1] = ball[1];
        p[2] = ball[2] + vz * 8.0f / len;
    }
    ToFrame(out, p, side);
}

// Moves the target's x to 5 outside the point's, but only on the same flank. With the point at x =
// 10, a target at 12 goes to 15, while targets at 16 or -12 stay.
void PkbDecision::KeepOutsideOf(float target[3], const float point[3]) {
    const float a = std::fabs(point[0]);
    const auto sign = [](float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); };
    if (sign(target[0]) != sign(point[0]) || !(std::fabs(target[0]) < a + 5.0f)) {
        return;
    }
    float s = static_cast<float>(sign(point[0]));
    // Reached only when both x values are 0; the target then goes to +5.
    if (s == 0.0f) {
        s = target[0] < 0.0f ? -1.0f : 1.0f;
    }
    target[0] = (a + 5.0f) * s;
}

void PkbDecision::ClearPair(PkbPair* pair) {
    if (pair != nullptr) {
        *pair = {-1, -1};
    }
}

// At most the first 11 entries are sorted; later ones stay where they are.
void PkbDecision::SortByGoalDistance(PkbBalanceEntry* entries, int32_t count) {
    sim_sort_small(entries, count > 11 ? 11 : count, sizeof *entries, &CompareGoalDistance);
}

void PkbDecision::SortByDanger(PkbThreat* threats, int32_t count) {
    sim_sort_small(threats, count > 11 ? 11 : count, sizeof *threats, &CompareDanger);
}

// The plan must be the one of the given side, because its slots are indexed with that side's slot
// number. The timings must have a row for each side.
int32_t PkbDecision::IsFreeForTask(int32_t slot, int32_t side, const PkbSidePlan& plan,
                                   const PkbSnapshot& frame,
                                   const PkbTimingRecord (*timings)[11]) const {
    if (slot < 0 || slot > 10 || side < 0 || side > 1 || timings == nullptr) {
        return 0;
    }
    if (plan.slots[slot].active == 0) {
        return 0;
    }
    // Side and slot must both match, so an opponent with the same slot number does not block the
    // player.
    for (const PkbRoleRef* ref : {&frame.outcome.target, &frame.outcome.second})
        if (ref->pair.side == side && ref->pair.slot == slot) {
            return 0;
        }
    // With ball timings of 2.0 and 0.5 the window is 1.5: a player with busy 1.8 and idle 0.4
    // needs 1.4 and is free, with idle 0.2 he needs 1.6 and is not. A negative window counts as 0.
    const float window = std::max(frame.ballTiming[0] - frame.ballTiming[2], 0.0f);
    const PkbTimingRecord& t = timings[side][slot];
    if (!(t.busy - t.idle <= window)) {
        return 0;
    }
    return 1;
}

int32_t PkbDecision::IsAttackerAvailable(int32_t slot, const PkbSidePlan& attack,
                                         const PkbSnapshot& frame,
                                         const PkbTimingRecord (*timings)[11],
                                         const PkbAttackCandidate* kept) const {
    if (IsFreeForTask(slot, frame.side, attack, frame, timings) == 0) {
        return 0;
    }
    // Only a kept entry of this same player can rule him out, once its hold count has run down;
    // one naming another slot has no effect.
    if (kept != nullptr && kept->slot == slot && kept->hold <= 0) {
        return 0;
    }
    return attack.AttackKindOf(slot) == -1 ? 1 : 0;
}

int32_t PkbDecision::IsDefenderAvailable(int32_t slot, const PkbSidePlan& defence,
                                         const PkbSnapshot& frame,
                                         const PkbTimingRecord (*timings)[11]) const {
    if (frame.side < 0 || frame.side > 1 ||
        IsFreeForTask(slot, 1 - frame.side, defence, frame, timings) == 0) {
        return 0;
    }
    // A defender holding any candidate of the defence plan is refused, so the answer changes as
    // the plan fills and has to be asked again for each task.
    return defence.DefenceKindOf(slot) == -1 ? 1 : 0;
}
