// The candidate actions of the side in possession in a step: the chosen plan's play kinds, the
// other plans, every available teammate and, when all of these give nothing, a relaxed stage.
#include <algorithm>

#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"

using A = PkbActionSystem;

namespace {

// Fills the caller's list with plays for which the planner finds a motion, using one Lists object
// that every stage shares. A stage writes a target and an actor into the slot at the count; a
// common step then evaluates that slot and either advances the count or blanks the slot for reuse.
// The first stage also marks the target rows the chosen play offers, and later stages accept no
// other rows. Rows that were tried are marked as well, and the relaxed stage goes back to those
// alone, so the order of the stages matters.
struct Lists {
    PkbCandidate* list;
    int32_t count = 0;
    bool offered[22] = {};
    bool targeted[22] = {};
    bool Full() const { return count >= PkbPlayRecord::kCandidates; }
};

}  // namespace

// Returns the number of entries and stores the same number in count. A null list or count returns
// 0 with nothing written. A missing planner or a plan index other than 0 also returns 0, but only
// after the list has been emptied, so no stale entries remain.
int32_t A::BuildCandidates(PkbCandidate* list, uint8_t* count, const PkbPlanList& plans,
                           const PkbSnapshot& s, const PkbTimingRecord (*timings)[11],
                           const PkbClaim (*claims)[11], const PkbPositions& block,
                           const PkbPlanInput& base) const {
    if (list == nullptr || count == nullptr)
        return 0;
    for (int32_t i = 0; i < PkbPlayRecord::kCandidates; ++i)
        list[i] = PkbEmptyCandidate();
    *count = 0;
    auto* planner = dynamic_cast<const PkbPlayPlanner*>(GetComponent(PkbPlayPlanner::kId));
    const PkbPlan* P = plans.current == 0 ? plans.At(0) : nullptr;
    if (planner == nullptr || P == nullptr)
        return 0;
    const int32_t side = s.side == 1 ? 1 : 0;
    Lists L{list};

    // Teammates who may be asked for a target.
    bool eligible[11] = {};
    bool anyOwn = false;
    // When no participant of the chosen plan is a player of this side, the loop below does not run
    // and no teammate is eligible.
    for (const PkbRoleRef& r : P->participants)
        anyOwn = anyOwn || (r.pair.IsPlayer() && r.pair.side == side);
    for (int32_t t = 0; t < 11 && anyOwn; ++t) {
        const PkbClaim* e = claims != nullptr ? &claims[side][t] : nullptr;
        const PkbTimingRecord q = timings != nullptr ? timings[side][t] : PkbTimingRecord{};
        // A teammate must be free by the time the ball timing runs out: with busy 30, idle 5 and a
        // ball timing of 20, 25 exceeds 20 and he is left out. Null claims leave everyone out,
        // while null timings fall back to a default record.
        eligible[t] = e != nullptr && e->claimable != 0 && e->plan != 0 &&
                      !(q.busy - q.idle > std::max(s.ballTiming[0], 0.0f)) &&
                      block.players[side][t].now.offside != 2;
    }

    // The planner's input for an acting player.
    auto inputFor = [&](const PkbPair& actor, const PkbRoleRef* roles) {
        // The caller's base supplies whatever is not replaced here, including position and facing
        // when the actor is not a player. The input points into the snapshot, positions and plans,
        // so it must not outlive them.
        PkbPlanInput in = base;
        in.frame = &s;
        in.positions = &block;
        in.timings = timings;
        in.side = side;
        in.kickKind = s.action.params.kickKind;
        in.roles = roles;
        in.actor = actor;
        if (actor.IsPlayer()) {
            const PkbPoseGroup& now = block.players[actor.side][actor.slot].now;
            std::copy(now.position, now.position + 3, in.position);
            in.facing = now.facing;
        }
        return in;
    };
    const PkbPair holder = GetPlanFirstParticipant(*P).pair;
    const PkbPlanInput own = inputFor(holder, P->participants);
    const int32_t play = P->first.play;
    // Once the list is full this slot lies past its end, so the stages test Full before using it.
    // The relaxed stage needs no test because it runs only at count 0.
    auto entry = [&]() -> PkbCandidate& { return L.list[L.count]; };
    auto target = [&](PkbCandidate& c) { return PkbFromWords<PkbTarget>(c.target); };
    // Evaluates the entry at the count; kept entries advance the count.
    auto keep = [&](const PkbPlanInput& in, bool relaxed, bool search) {
        PkbCandidate& c = entry();
        PkbMotionChoice eval;
        const PkbTarget t = target(c);
        // The motion is sought for the chosen plan's play even when the target comes from another
        // plan or a teammate.
        const int32_t ok = relaxed ? planner->FindAnyMotion(&eval, t, play, in, search)
                                   : planner->ChooseMotion(&eval, t, play, in);
        if (ok != 0 && GetNowOffsideCode(c.actor, block) != 2) {
            PkbToWords(c.evaluation, eval);
            ++L.count;
            return true;
        }
        // Blanking the slot keeps a rejected target from showing up past the final count.
        c = PkbEmptyCandidate();
        return false;
    };
    auto fromPlan = [&](const PkbPlan& plan, int32_t i) {
        PkbCandidate& c = entry();
        c.source = i;
        PkbToWords(c.target, plan.target);
        c.actor = plan.receiver;
        return inputFor(plan.receiver, plan.participants);
    };
    auto fromTeammate = [&](const PkbTarget& t, int32_t slot) {
        PkbCandidate& c = entry();
        c.source = -1;
        PkbToWords(c.target, t);
        c.actor = {side, slot};
        return inputFor(c.actor, nullptr);
    };

    // The chosen plan's play.
    const PkbPlayRow* row = PkbPlayTable::Row(play);
    for (int32_t i = 0; row != nullptr && i < row->targetCount && i < 16 && !L.Full(); ++i) {
        const int32_t k = row->targets[i];
        if (k < 0 || k > 21)
            continue;
        // The row is marked before the indirect test, since an indirect row gets no target here
        // but may still be filled by another plan or a teammate.
        L.offered[k] = true;
        if (GetSnapRow(k).indirect != 0)
            continue;
        PkbCandidate& c = entry();
        c.source = 0;
        PkbTarget t;
        if (planner->RunTargetHandler(&t, k, own) == 0) {
            c = PkbEmptyCandidate();
            continue;
        }
        PkbToWords(c.target, t);
        c.actor = kPkbNoPair;
        L.targeted[k] = true;
        keep(own, false, false);
    }
    // The other plans.
    for (int32_t i = 0; i < plans.count && i < PkbPlanList::kPlans && !L.Full(); ++i) {
        const PkbPlan& plan = plans.plans[i];
        const int32_t k = plan.target.row;
        if (i == plans.current || plan.first.play > 55 || k > 21 || !L.offered[k])
            continue;
        keep(fromPlan(plan, i), false, false);
        // Marked even if the entry was rejected, because the relaxed stage retries exactly such
        // rows.
        L.targeted[k] = true;
    }
    // The teammates, in a second pass only while the list is still empty.
    for (int32_t pass = 0; pass < 2 && (pass == 0 || L.count == 0); ++pass) {
        for (int32_t t = 0; t < 11; ++t) {
            if (!eligible[t])
                continue;
            PkbTarget found;
            // The last argument is false in the first pass and true in the second, so the second
            // pass can find targets the first did not.
            if (planner->ChoosePassHeight(&found, {side, t}, play, own, pass != 0) == 0 ||
                found.row > 21 || !L.offered[found.row])
                continue;
            if (L.Full())
                break;
            keep(fromTeammate(found, t), false, false);
            L.targeted[found.row] = true;
        }
    }
    // The relaxed stage.
    for (int32_t n = 0; n < 2 && L.count == 0; ++n) {
        for (int32_t k = 0; k < 22 && L.count == 0; ++k) {
            if (!L.targeted[k])
                continue;
            if (GetSnapRow(k).indirect != 0) {
                for (int32_t i = 0; i < plans.count && i < PkbPlanList::kPlans; ++i) {
                    const PkbPlan& plan = plans.plans[i];
                    if (i != plans.current && plan.first.play <= 55 && plan.target.row == k) {
                        keep(fromPlan(plan, i), true, n == 1);
                        // Only the first matching plan is tried for a row, kept or not; after a
                        // rejection the teammates get their turn.
                        break;
                    }
                }
                for (int32_t t = 0; t < 11 && L.count == 0; ++t) {
                    PkbTarget found;
                    if (!eligible[t] ||
                        planner->ChoosePassHeight(&found, {side, t}, play, own, true) == 0 ||
                        found.row != k)
                        continue;
                    keep(fromTeammate(found, t), true, n == 1);
                }
            } else {
                PkbCandidate& c = entry();
                c.source = 0;
                PkbTarget t;
                planner->RunTargetHandler(&t, k, own);
                PkbToWords(c.target, t);
                c.actor = kPkbNoPair;
                if (keep(own, true, n == 1))
                    break;
            }
        }
    }
    *count = static_cast<uint8_t>(L.count);
    return L.count;
}
