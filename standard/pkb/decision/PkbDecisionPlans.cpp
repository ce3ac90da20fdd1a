// The passes of a step's plans, and each side's targets: formation places mapped into the
// side's region, balanced between depth bands, moved by the behaviour rows and snapped to free
// cells of the pitch grid.
#include <algorithm>
#include <cmath>

#include "standard/human3d/AreaCellGrid.h"
#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/decision/PkbDecisionFrame.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

using D = PkbDecision;
using pkbdecision::Flat;
using pkbdecision::ToFrame;

namespace {

// Region arrays put depth before width: [0] and [1] are the near and far z edges, [2] and [3] the
// low and high x edges, as ComputeRegion writes them.
PkbBounds BoundsOf(const float region[4]) {
    return {region[0], region[1], region[2], region[3]};
}

// Situation codes in which a take-over need not repeat the previous frame's.
bool IsFreeCode(int32_t planKind, int32_t code) {
    // The two plans have separate lists, so planKind must match the plan the code came from: code
    // 2 is free in an attack plan but not in a defence plan, code 18 the other way round, and code
    // 12 in neither.
    if (planKind == 0) {
        return (code >= 2 && code <= 8) || code == 13 || (code >= 15 && code <= 17) || code == 19;
    }
    return (code >= 6 && code <= 9) || code == 11 || (code >= 13 && code <= 19);
}

}  // namespace

// ---- Step passes ----

void D::WriteSituationBytes(PkbDecisionRecord* record, const PkbSnapshot* frame) const {
    // Both plans later look up behaviour rows with these bytes, which are taken once from the ball
    // as seen by frame->side, not by the side being planned. With a null argument or another side
    // value the record keeps its old bytes.
    if (record == nullptr || frame == nullptr || (frame->side != 0 && frame->side != 1)) {
        return;
    }
    float ball[3];
    ToFrame(ball, frame->outcome.ball.position, frame->side);
    record->depthZone = static_cast<int8_t>(GetDepthZone(ball));
    record->onWing = static_cast<int8_t>(IsOnWing(ball));
    record->lane = static_cast<int8_t>(GetLane(ball));
    // An action kind without a row, or with a category outside 0 to 3, falls back to category 0,
    // so the byte stays within that range.
    const PkbActionKindRow* row = PkbActionKindTable::Row(frame->action.tail.actionKind);
    record->category = static_cast<int8_t>(
        row != nullptr && row->category >= 0 && row->category <= 3 ? row->category : 0);
}

// Builds both plans from nothing. The scratch block starts as the template's positions and is
// filled while the passes run, so later passes read this step's own points instead of an earlier
// frame's. It is dropped on return; results remain in the record, the frame and the timings.
int32_t D::BuildPlans(PkbDecisionRecord* record, PkbSnapshot* frame,
                      PkbTimingRecord (*timings)[11]) const {
    if (record == nullptr || frame == nullptr || timings == nullptr) {
        return 0;
    }
    PkbPositions scratch = PkbSnapshot::Template().positions;
    return PlanPasses(record, frame, timings, &scratch, nullptr);
}

// Plans a later frame against the positions stored in the previous one. With no scratch block the
// refresh passes are skipped, so both sides are planned from the same unchanged positions.
int32_t D::UpdatePlans(PkbDecisionRecord* record, PkbSnapshot* frame,
                       PkbTimingRecord (*timings)[11], const PkbSnapshot* previous) const {
    if (record == nullptr || frame == nullptr || timings == nullptr || previous == nullptr) {
        return 0;
    }
    return PlanPasses(record, frame, timings, nullptr, previous);
}

// The two callers pass either scratch or previous, never both and never neither, and a null
// scratch makes previous be dereferenced. The order matters: situation bytes first because the
// side plans read them, attack before defence because defence moves and candidates receive the
// attack plan, and the clamps and final targets after markers are assigned. Apart from a bad side,
// failures inside a pass are not reported: the result is still 1.
int32_t D::PlanPasses(PkbDecisionRecord* record, PkbSnapshot* frame, PkbTimingRecord (*timings)[11],
                      PkbPositions* scratch, const PkbSnapshot* previous) const {
    const int32_t s = frame->side;
    if (s != 0 && s != 1) {
        return 0;
    }
    const PkbPositions* positions = scratch != nullptr ? scratch : &previous->positions;
    WriteSituationBytes(record, frame);
    if (scratch != nullptr) {
        BuildSidePlan(&record->attack, record, 0, s, frame, scratch);
        // Publishing the attack's cells here lets the defence build, which counts opponents by
        // depth band, read the attackers' new points rather than template ones.
        RefreshPositions(scratch, record, frame, 0, 0);
        BuildSidePlan(&record->defence, record, 1, 1 - s, frame, scratch);
        RefreshPositions(scratch, record, frame, 1, 0);
    } else {
        UpdateSidePlan(&record->attack, record, 0, s, frame, positions, previous);
        UpdateSidePlan(&record->defence, record, 1, 1 - s, frame, positions, previous);
    }
    SelectAttackCandidates(&record->attack, record, frame, timings, positions, previous);
    if (scratch != nullptr) {
        // Candidate selection has run on the attack plan since the first refresh, so the block is
        // written again, now from the targets (mode 1) instead of the cells, before the defence
        // picks its candidates.
        RefreshPositions(scratch, record, frame, 0, 1);
    }
    SelectDefenceCandidates(&record->defence, &record->attack, record, frame, timings, positions,
                            previous);
    AssignMarkers(record, frame, timings, positions, previous);
    ClampToOffsideLine(&record->attack, &record->defence, s, frame);
    ClampToOffsideLine(&record->defence, &record->attack, 1 - s, frame);
    FinishTargets(record, frame, positions);
    return 1;
}

// ---- Side plans ----

int32_t D::RestartTaker(int32_t side, const PkbSnapshot& frame, const float region[4],
                        int32_t actionType) const {
    const PkbTeamState* ts = views_.TeamState(frame.teamOfSide[side]);
    if (ts == nullptr) {
        return -1;
    }
    const PkbRestartSetup& r = frame.restart;
    const PkbTeamState::RestartEvent event{
        r.kind, r.period, r.counterA, {r.spot[0], r.spot[1], r.spot[2]}, side};
    const PkbTeamState::Area area{region[0], region[1], region[2], region[3]};
    return ts->PickRestartTaker(event, &area, actionType);
}

// Turns a world point into the side's frame, normalises it within the region and reads the bands
// there: out[0] is depth, out[1] width. The bands belong to this region, so the same point can
// fall in another band once the region moves or for the other side.
void D::BandsOf(int8_t out[2], const float world[3], int32_t side, const float region[4]) const {
    float p[3];
    ToFrame(p, world, side);
    const PkbVec3 v{p[0], p[1], p[2]};
    const PkbBounds bounds = BoundsOf(region);
    PkbVec2 n{};
    PkbToNormalized(&n, &v, &bounds);
    const float nv[2] = {n.u, n.v};
    out[0] = static_cast<int8_t>(GetDepthBand(nv));
    out[1] = static_cast<int8_t>(GetWidthBand(nv));
}

// Fresh build: one block is both written and read, and the null previous is what marks the plan as
// fresh in SidePlan. The outcome target is handed over so that a chosen restart taker can replace
// it.
int32_t D::BuildSidePlan(PkbSidePlan* plan, const PkbDecisionRecord* record, int32_t planKind,
                         int32_t side, PkbSnapshot* frame, PkbPositions* positions) const {
    if (plan == nullptr || record == nullptr || frame == nullptr || positions == nullptr) {
        return 0;
    }
    return SidePlan(plan, *record, planKind, side, frame, &frame->outcome.target, positions,
                    positions, nullptr);
}

// Later-frame update: without an outcome target or a block to write, SidePlan neither picks a
// restart taker nor changes the positions.
int32_t D::UpdateSidePlan(PkbSidePlan* plan, const PkbDecisionRecord* record, int32_t planKind,
                          int32_t side, const PkbSnapshot* frame, const PkbPositions* positions,
                          const PkbSnapshot* previous) const {
    if (plan == nullptr || record == nullptr || frame == nullptr || positions == nullptr ||
        previous == nullptr) {
        return 0;
    }
    return SidePlan(plan, *record, planKind, side, frame, nullptr, nullptr, positions, previous);
}

// Works in two passes over the slots. The first gives each player a base place from the formation
// mapped into the region; BalanceZones then lets players take over each other's places; the second
// applies the behaviour move, clamps to the pitch and settles on a cell. Balancing needs the zones
// and cells of the whole side, so the passes can't be merged.
int32_t D::SidePlan(PkbSidePlan* plan, const PkbDecisionRecord& record, int32_t planKind,
                    int32_t side, const PkbSnapshot* frame, PkbRoleRef* outcomeTarget,
                    PkbPositions* written, const PkbPositions* read,
                    const PkbSnapshot* previous) const {
    if ((side != 0 && side != 1) || (planKind != 0 && planKind != 1)) {
        return 0;
    }
    const int32_t period = frame->period.period;
    // These periods replace the whole plan with the line-up, so the region, the balance and the
    // moves are skipped and plan->region keeps its old value.
    if (period == 4 || period == 5) {
        return LineUpForShootOut(plan, planKind, side, frame);
    }
    const bool fresh = previous == nullptr;
    const PkbTeamState* ts = views_.TeamState(frame->teamOfSide[side]);
    PkbTeam* team = views_.Team(frame->teamOfSide[side]);
    const auto* tactics =
        dynamic_cast<const PkbTacticsService*>(GetComponent(PkbTacticsService::kId));
    const float L = PitchValue(4), W = PitchValue(5), k = pkbdecision::Sign(side);
    // A fresh plan first tries the anchor of its restart. Restart kinds outside 0 to 5 make that
    // return 0 with the region unwritten, and only then does the situation code choose the anchor.
    if (!fresh || AnchorFreshRegion(plan->region, planKind, side, frame) == 0) {
        // Open play has no fresh anchor: the region follows the ball as in later frames.
        ChooseRegionAnchor(plan->region, planKind, side, frame, &record);
    }
    const PkbBounds bounds = BoundsOf(plan->region);
    const int32_t keeper = KeeperSlot(*frame, side);
    int32_t taker = -1;
    // Only the attack plan of a fresh build looks for a taker. If the slot found differs from the
    // outcome's target, the target is overwritten, so passes that read the frame afterwards see
    // the taker.
    if (outcomeTarget != nullptr && planKind == 0 && frame->restart.kind >= 0 &&
        frame->restart.kind <= 5) {
        taker = RestartTaker(side, *frame, plan->region, plan->situation);
        if (taker >= 0 && taker <= 10 && taker != outcomeTarget->pair.slot) {
            *outcomeTarget = {1, {frame->side, taker}};
        }
    }
    // A slot needs both its on-pitch flag and a player object; otherwise the first pass empties it
    // and the second pass skips it as inactive.
    const auto hasPlayer = [&](int32_t i) {
        return ts != nullptr && team != nullptr && ts->IsSlotOnPitch(i) &&
               team->GetPlayerBySlot(i) != nullptr;
    };
    // First pass: the base places.
    for (int32_t i = 0; i < 11; ++i) {
        PkbPlanSlot& slot = plan->slots[i];
        if (!hasPlayer(i)) {
            slot = PkbEmptyPlanSlot();
            continue;
        }
        slot.active = 1;
        slot.slot = i;
        float f[2];
        ts->GetFormationPoint(i, f);
        // The formation point is a normalised place inside the region, not a pitch position, so
        // the three shifts below work in region units. Each takes the result of the one before, so
        // their order affects the place.
        PkbVec2 place{f[0], f[1]};
        if (!fresh && tactics != nullptr) {
            const int32_t teamIndex = frame->teamOfSide[side];
            place = tactics->ShiftForLine(place, teamIndex, side, frame->side, bounds, i);
            place = tactics->ShiftForLevel(place, teamIndex, bounds);
            const float* b = frame->outcome.ball.position;
            place = tactics->PullTowardBall(place, teamIndex, side, frame->side, {b[0], b[1], b[2]},
                                            bounds);
        }
        const float nv[2] = {place.u, place.v};
        // zones[0] and [1] hold the depth and width band of the planned place, zones[2] and [3]
        // the band where the player stood. BalanceZones compares the pairs.
        slot.zones[0] = static_cast<int8_t>(GetDepthBand(nv));
        slot.zones[1] = static_cast<int8_t>(GetWidthBand(nv));
        // A fresh plan has no earlier stance to compare with, so the pairs are made equal. These
        // slots then don't count as misplaced and BalanceZones leaves them in their own places.
        if (fresh) {
            slot.zones[2] = slot.zones[0];
            slot.zones[3] = slot.zones[1];
        } else {
            BandsOf(&slot.zones[2], read->players[side][i].atAction.position, side, plan->region);
        }
        if (i == keeper) {
            GetKeeperTarget(slot.target, side, frame);
            // For this restart a fresh defending keeper is put half a unit inside the end line:
            // with L = 105 and k = 1 his z becomes 0.5 - 52.5 = -52.
            if (fresh && planKind == 1 && frame->restart.kind == 5) {
                slot.target[2] = (0.5f - L * 0.5f) * k;
            }
        } else if (i == taker) {
            std::copy(frame->restart.spot, frame->restart.spot + 3, slot.target);
        } else {
            PkbVec3 w{};
            PkbToWorld(&w, &place, &bounds);
            const float p[3] = {w.x, w.y, w.z};
            // The same ToFrame call is used in both directions, from world to the side's frame and
            // back, so here it turns the mapped point into a world target.
            ToFrame(slot.target, p, side);
        }
        slot.cell = grid_ != nullptr ? grid_->IndexAtPoint(slot.target) : -1;
        slot.secondCell = -1;
        // The base place is stored as both current and at-action pose, since the balance below and
        // the moves measure from the at-action positions.
        if (written != nullptr) {
            PkbPlayerPlan& pose = written->players[side][i];
            std::copy(slot.target, slot.target + 3, pose.now.position);
            std::copy(slot.target, slot.target + 3, pose.atAction.position);
        }
    }
    // Must come after the zones and cells of the side are filled in and before the second pass,
    // which detects a take-over by slot.slot differing from the index.
    BalanceZones(plan, planKind, side, frame, read, previous);
    // Second pass: the moves and the cells.
    int32_t claims[11][2];
    // Cells claimed so far by this side in this pass. Slots are handled in ascending order, so a
    // lower slot makes its claim before a higher one.
    for (auto& c : claims)
        c[0] = c[1] = -1;
    int32_t claimCount = 0;
    // A fresh plan for restart kind 0 stays on its formation places; later frames and the other
    // restarts get the behaviour moves.
    const bool moves = !fresh || frame->restart.kind != 0;
    for (int32_t j = 0; j < 11; ++j) {
        PkbPlanSlot& slot = plan->slots[j];
        if (slot.active == 0) {
            continue;
        }
        float world[3] = {slot.target[0], slot.target[1], slot.target[2]};
        // After a take-over slot.target still holds the player's own base place, because
        // BalanceZones copies only the slot, cell and zones. The centre of the taken cell replaces
        // it as the starting point. CellCentre is tested before written, so world is updated in
        // later frames too; only the copy to the block depends on written.
        if (slot.slot != j && grid_ != nullptr && grid_->CellCentre(world, slot.cell) != 0 &&
            written != nullptr) {
            std::copy(world, world + 3, written->players[side][j].now.position);
            std::copy(world, world + 3, written->players[side][j].atAction.position);
        }
        float t[3];
        ToFrame(t, world, side);
        const PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(j) : nullptr;
        if (moves && player != nullptr) {
            // Both plans use the record's situation bytes; the player's play style makes the row
            // individual. Without a row the player keeps his place.
            const PkbBehaviourTable::Row* row = PkbBehaviourTable::At(
                record.depthZone, record.onWing, record.category, player->GetPlayStyleWord0());
            if (row != nullptr) {
                // The move changes t in place, in the side's frame. An attack move gets its own
                // plan and no defence plan; a defence move gets the finished attack plan as well
                // as its own.
                const MoveArgs args{t,
                                    {side, j},
                                    frame,
                                    planKind == 0 ? plan : &record.attack,
                                    planKind == 0 ? nullptr : plan,
                                    read,
                                    previous};
                if (planKind == 0) {
                    RunAttackMove(row->bytes[4], args);
                } else {
                    RunDefenceMove(row->bytes[6], args);
                }
            }
        }
        // Moves may push a point off the pitch. Depth stops half a unit short of each end line, so
        // L = 105 allows -52 to 52. The inner max keeps the upper limit from falling below the
        // lower one, which std::clamp doesn't allow: with L = 0 both become 0.5.
        t[0] = std::clamp(t[0], -W * 0.5f, W * 0.5f);
        t[2] = std::clamp(t[2], 0.5f - L * 0.5f, std::max(L * 0.5f - 0.5f, 0.5f - L * 0.5f));
        ToFrame(world, t, side);
        if (grid_ != nullptr) {
            int32_t cell = grid_->IndexAtPoint(world);
            // slot.cell, the cell before the move, is passed along with the wanted cell, and the
            // returned count must be kept so that the next slot sees this claim.
            claimCount = ResolveCellConflict(&cell, slot.cell, side, claims, claimCount);
            slot.secondCell = cell;
            // The target is snapped to the centre of the settled cell; the exact point is used
            // only when the cell has no centre to give.
            if (grid_->CellCentre(slot.target, cell) == 0) {
                std::copy(world, world + 3, slot.target);
            }
        } else {
            std::copy(world, world + 3, slot.target);
        }
        // The standing bands of a fresh plan were only copies of the planned ones, so they are now
        // taken from the final target after move and snap.
        if (fresh) {
            BandsOf(&slot.zones[2], slot.target, side, plan->region);
        }
    }
    return 1;
}

// Puts the side in a row along x at a fixed depth, in its own frame, one unit per slot. For the
// attack plan of team 0, a is -1, so slot 0 stands at x = -5, slot 10 at x = -15, and z is 15. Its
// defence plan gives x from 5 to 15 at z = -15.
int32_t D::LineUpForShootOut(PkbSidePlan* plan, int32_t planKind, int32_t side,
                             const PkbSnapshot* frame) const {
    if (plan == nullptr || frame == nullptr || (side != 0 && side != 1)) {
        return 0;
    }
    const float k = planKind == 1 ? -1.0f : 1.0f;
    const float t = frame->teamOfSide[side] == 0 ? -1.0f : 1.0f;
    const float a = k * t;
    float p[3] = {5.0f * a, 0.0f, 15.0f * k};
    const PkbTeamState* ts = views_.TeamState(frame->teamOfSide[side]);
    for (int32_t i = 0; i < 11; ++i) {
        PkbPlanSlot& slot = plan->slots[i];
        if (ts == nullptr || !ts->IsSlotOnPitch(i)) {
            slot = PkbEmptyPlanSlot();
            // The position advances for an absent slot too, so the others keep their fixed places
            // and a gap is left.
            p[0] += a;
            continue;
        }
        float world[3];
        ToFrame(world, p, side);
        slot.active = 1;
        slot.slot = i;
        slot.zones[0] = slot.zones[2] = 3;
        slot.zones[1] = slot.zones[3] = 2;
        slot.cell = slot.secondCell = grid_ != nullptr ? grid_->IndexAtPoint(world) : -1;
        // CellCentre writes the target itself when it succeeds; the copy below covers a missing
        // grid or a cell without a centre.
        if (grid_ == nullptr || grid_->CellCentre(slot.target, slot.cell) == 0) {
            std::copy(world, world + 3, slot.target);
        }
        p[0] += a;
    }
    return 1;
}

// ---- Zone balance ----

int32_t D::BalanceZones(PkbSidePlan* plan, int32_t planKind, int32_t side, const PkbSnapshot* frame,
                        const PkbPositions* positions, const PkbSnapshot* previous) const {
    if (plan == nullptr || frame == nullptr || positions == nullptr || (side != 0 && side != 1)) {
        return 0;
    }
    const PkbTeamState* own = views_.TeamState(frame->teamOfSide[side]);
    const PkbTeamState* other = views_.TeamState(frame->teamOfSide[1 - side]);
    PkbTeam* team = views_.Team(frame->teamOfSide[side]);
    if (own == nullptr || other == nullptr || team == nullptr || views_.pitch == nullptr) {
        return 0;
    }
    int32_t opp[4] = {0, 0, 0, 0}, ownCount[4] = {0, 0, 0, 0}, tgt[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < 11; ++i) {
        if (!other->IsSlotOnPitch(i)) {
            continue;
        }
        int8_t bands[2];
        // Opponents are counted in this side's frame and region, so their bands can be compared
        // directly with its own.
        BandsOf(bands, positions->players[1 - side][i].atAction.position, side, plan->region);
        ++opp[bands[0]];
    }
    struct Entry {
        int32_t slot;
        float centre[3];
        float goal;
        int8_t depth, lateral;
        float ownDistance;
        bool misplaced, done;
        int32_t assigned;
    };
    Entry entries[11];
    PkbBalanceEntry order[11];
    int32_t n = 0;
    for (int32_t i = 0; i < 11; ++i) {
        const PkbPlanSlot& s = plan->slots[i];
        if (!own->IsSlotOnPitch(i)) {
            continue;
        }
        Entry& e = entries[n];
        e = {i, {0, 0, 0}, 0.0f, s.zones[0], s.zones[1], 0.0f, false, false, -1};
        if (grid_ != nullptr) {
            grid_->CellCentre(e.centre, s.cell);
        }
        float c[3];
        ToFrame(c, e.centre, side);
        e.goal = views_.pitch->DistanceToGoalNeg({c[0], c[1], c[2]});
        e.ownDistance = Flat(positions->players[side][i].atAction.position, e.centre);
        if (s.zones[0] >= 0 && s.zones[0] < 4) {
            ++ownCount[s.zones[0]];
        }
        if (s.zones[2] >= 0 && s.zones[2] < 4) {
            ++tgt[s.zones[2]];
        }
        // Misplaced means standing in a higher depth band than planned, or at least two width
        // bands off. Planned 1 and standing in 2 counts; planned 2 and standing in 1 doesn't,
        // unless the width differs enough.
        e.misplaced = s.zones[0] < s.zones[2] || std::abs(s.zones[1] - s.zones[3]) >= 2;
        // The first field is the index into entries, not the team slot; the two differ once an
        // absent slot has been skipped.
        order[n] = {n, e.goal};
        ++n;
    }
    bool used[11] = {};
    const int32_t keeper = KeeperSlot(*frame, side);
    if (keeper >= 0 && keeper <= 10) {
        // Marking the keeper as used stops him from being chosen to cover somebody else's place.
        used[keeper] = true;
    }
    SortByGoalDistance(order, n);
    int32_t need[4];
    for (int32_t j = 0; j < 4; ++j) {
        int32_t limit = j < 3 ? opp[j + 1] : 0;
        if (j == 0) {
            limit += opp[0] + 1;
        }
        // The wanted number follows the opponents one band further on but stays at the planned
        // count or one below it; those already standing in the band are then taken off. With 4
        // planned, 2 opponents in the next band and 1 present in band 1: clamp(2, 3, 4) - 1 = 2. A
        // negative result means no passes.
        need[j] = std::clamp(limit, ownCount[j] - 1, ownCount[j]) - tgt[j];
    }
    const PkbSidePlan* prevPlan = nullptr;
    if (previous != nullptr) {
        // The side may have had the other role in the previous frame, so its old plan is chosen by
        // side and not by planKind.
        prevPlan = previous->side == side ? &previous->decision.record.attack
                                          : &previous->decision.record.defence;
    }
    const bool free = IsFreeCode(planKind, plan->situation);
    for (int32_t j = 0; j < 4; ++j) {
        int32_t k = need[j];
        // k can grow inside the loop, and the limit is evaluated again on each pass; the cap of 11
        // bounds it to one pass per possible entry.
        for (int32_t pass = 0; pass < std::min(k, 11); ++pass) {
            Entry* B = nullptr;
            for (int32_t o = 0; o < n && B == nullptr; ++o) {
                Entry& e = entries[order[o].slot];
                if (!e.done && e.depth == j && e.misplaced) {
                    B = &e;
                }
            }
            if (B == nullptr) {
                continue;
            }
            const int32_t lineup = plan->slots[B->slot].slot;
            Entry* chosen = nullptr;
            float best = 0.0f;
            for (int32_t o = 0; o < n; ++o) {
                Entry& E = entries[order[o].slot];
                // A player covers at most one place, and only one in his own planned band or a
                // lower one.
                if (used[E.slot] || E.depth < j) {
                    continue;
                }
                const int32_t prev = prevPlan != nullptr ? prevPlan->slots[E.slot].slot : -1;
                // Repeating the previous frame's take-over of this same place counts as favoured,
                // which keeps assignments steady between frames. Free codes favour every
                // candidate.
                const bool favoured = prev == lineup || free;
                if (E.misplaced && !favoured) {
                    continue;
                }
                const float F = Flat(positions->players[side][E.slot].atAction.position, B->centre);
                // Others must gain clearly: with own distance 6 and goal distance 40 the sum is
                // 46, which passes against F = 10 and a place at goal distance 30, since 10 + 30 +
                // 3 = 43.
                if (!favoured && E.ownDistance + E.goal < F + B->goal + 3.0f) {
                    continue;
                }
                const PkbPlayer* player = team->GetPlayerBySlot(E.slot);
                const float H = (favoured || player == nullptr) ? 100.0f : player->GetMotion(30);
                const float I = player != nullptr ? player->GetMotion(29) : 0.0f;
                if (!(H + F <= B->ownDistance)) {
                    continue;
                }
                // The lowest distance after subtracting the player's motion value wins: 12 - 3 = 9
                // beats 10 - 0. The strict comparison leaves ties to the earlier entry in the
                // sorted order.
                if (chosen == nullptr || F - I < best) {
                    chosen = &E;
                    best = F - I;
                }
            }
            if (chosen != nullptr) {
                B->assigned = chosen->slot;
                used[chosen->slot] = true;
                // A player taken from the same band leaves his own place open there. Marking him
                // misplaced and adding a pass lets that place be covered in turn.
                if (chosen->depth == j) {
                    chosen->misplaced = true;
                    ++k;
                }
            }
            // Set even when nobody was found, so the next pass moves on to another misplaced entry
            // instead of retrying this one.
            B->done = true;
        }
    }
    PkbPlanSlot before[11];
    // Take-overs can form chains, so sources are read from a copy. If 5 takes the place of 3 and 8
    // takes that of 5, slot 5 is overwritten first, and without the copy 8 would receive the place
    // of 3.
    std::copy(plan->slots, plan->slots + 11, before);
    for (int32_t i = 0; i < n; ++i) {
        const Entry& B = entries[i];
        if (B.assigned < 0 || B.assigned > 10) {
            continue;
        }
        PkbPlanSlot& to = plan->slots[B.assigned];
        const PkbPlanSlot& from = before[B.slot];
        // Only the place moves over. The target and the standing bands still describe the
        // receiving player, which is why the second pass of SidePlan restarts from the cell
        // centre.
        to.slot = from.slot;
        to.cell = from.cell;
        to.zones[0] = from.zones[0];
        to.zones[1] = from.zones[1];
    }
    return 0;
}
