// The unit action nodes of the AI script: each a small state machine on its sub-state that
// makes its unit act through the battle system, done (1) once the action is over or refused.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIRouteTask.h"
#include "tarn/slg/ai/AIScript.h"
#include "tarn/slg/ai/AIScriptNode.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"

namespace {

// Battle and unit states the nodes wait for.
constexpr int32_t kStateMove = 8;
constexpr int32_t kStateAttack = 9;
constexpr int32_t kStateKatyusha = 24;
// These two are compared with the unit's own state field (u_.state), while the three values above
// are compared with battleState(). The two sets are separate scales.
constexpr int32_t kUnitStay = 10002;
constexpr int32_t kUnitMove = 10005;
// Bits of the posture field in AISystemUnit. The field is a mask, so the nodes test single bits
// with & and do not compare it as a whole.
constexpr uint32_t kCrouching = 0x8;
constexpr uint32_t kCreeping = 0x10;
constexpr uint32_t kAttacked = 0x100;

// The hooks are fetched anew at every use, and a hook may be unset. The nodes therefore test an
// entry before they call it, and what an absent hook means is decided at each place.
const AISystemUnitHooks& units() {
    return AISystemGetUnitHooks();
}
const AISystemHooks& battle() {
    return AISystemGetHooks();
}
// Questions (kAIPostureCan...) and changes (kAIPostureCrouch and the like) go through the same
// hook and differ only in op. Only an answer of exactly 1 counts as yes; an unset hook reads as a
// refusal.
int posture(int32_t unit, int32_t op) {
    return units().posture && units().posture(unit, op) == 1;
}
int32_t battleState() {
    return AISystem::GetBattleState();
}

// Shared frame of the action nodes. A subclass keeps its place in subState and does one step per
// Act, returning 0 to be run again and 1 when it is over.
class AIActionNode : public AIScriptNode {
  public:
    AIActionNode(AIThinkTask* o, const uint8_t* c) : AIScriptNode(o, c) {}
    // Loads u_ afresh before each Act, so a sub-state that waits on u_.state or u_.posture sees
    // the present value. The instance test here is also what lets Ai() be dereferenced without a
    // test inside Act.
    int Execute() override {
        // A unit that is gone ends every action at once.
        if (!AISystemGetUnit(Unit(), &u_) || !AISystem::GetInstance())
            return 1;
        return Act();
    }

  protected:
    virtual int Act() = 0;
    int32_t Unit() const { return owner->GetOwnerId(); }
    AISystem* Ai() const { return AISystem::GetInstance(); }
    AIUnit* UnitAI() const { return Ai()->FindUnitAI(Unit()); }
    // The line is formatted twice. The first pass turns %%d into %d and inserts the message with
    // its own %d left intact; the second fills in the unit id, then a, then b. A message can thus
    // hold at most two conversions, both for integers.
    void Log(const char* format, int32_t a = 0, int32_t b = 0) const {
        char line[192];
        std::snprintf(line, sizeof line, "[SLG][AI] <unit = %%d>%s\n", format);
        YqPrintWarning(line, static_cast<int>(Unit()), static_cast<int>(a), static_cast<int>(b));
    }
    // Begin the action: the unit's area shown, then its action started (only when it does not
    // act yet, for `onlyIdle`). 0 while the area is not shown yet.
    int Begin(int onlyIdle) {
        if (!Ai()->RequestAreaOfUnit(Unit()))
            return 0;
        // Attack, Move and Turn pass 0 for onlyIdle and start the action even while a move runs.
        // Repair and Occupy pass 1 and join an action that is already going on.
        if (!onlyIdle || !Ai()->IsMoveRunning())
            Ai()->StartUnitAction(Unit());
        return 1;
    }
    // Begins the action and moves on to `next` once it began; 0 (the node waits) either way.
    int BeginThen(int onlyIdle, int32_t next) {
        // If the area is not shown yet, subState stays as it is, so the same case runs again on
        // the next Execute and asks once more.
        if (Begin(onlyIdle))
            subState = next;
        return 0;
    }
    // The weapon (or tool) of a slot selected and the ATTACK state pushed against a unit.
    void PushAttack(int32_t slot, int32_t target) {
        // Attack has already selected its slot in sub-state 0, but several calls may pass before
        // the unit acts. Selecting again here makes the slot current at the moment the state is
        // pushed.
        if (units().selectWeapon)
            units().selectWeapon(Unit(), slot);
        if (battle().pushState)
            battle().pushState(kStateAttack, target, -1);
    }
    // Asks the AI system whether its move is running. No unit id is passed, so the answer is about
    // the system's current move.
    int Acting() const { return Ai()->IsMoveRunning(); }
    // Tells an operand that is absent from one that is present with the value 0, which GetOperand
    // alone might not show.
    int OperandGiven(uint32_t i) const { return OperandKind(i) != kAIOperandAbsent; }

    // Filled by Execute, so it holds nothing usable in a constructor. AINodeMove reads a copy of
    // its own there for that reason.
    AISystemUnit u_;
};

// Sub-state 0 picks target, weapon and posture and falls through to 2, which begins the action. 3
// fires, 4 waits for the ATTACK state to come and 5 for the MOVE state to return. There is no
// sub-state 1.
class AINodeAttack : public AIActionNode {
  public:
    AINodeAttack(AIThinkTask* o, const uint8_t* c) : AIActionNode(o, c) { Log(" 'Attack' Start."); }
    int Act() override {
        const AISystemUnitHooks& h = units();
        switch (subState) {
            case 0: {
                if (u_.posture & kAttacked) {
                    Log("   -> Already attacked.");
                    return 1;
                }
                AIUnit* ua = UnitAI();
                if (ua) {
                    ua->RebuildTargets(1);
                    ua->ScoreTargets(0, 0.0f);
                }
                // Index 0 is read after the targets were rebuilt and scored. Without a unit AI the
                // target is -1 and the node ends just below, which is why the later SelectWeapon
                // call can use ua without a test.
                target_ = ua ? ua->GetTargetId(0) : -1;
                (void)GetOperand(0);
                if (target_ == -1) {
                    Log("   -> Target is not exist.");
                    return 1;
                }
                // The condition covers the whole || expression: operand 2 names the slot only if
                // at least three operands exist and this one is given. With two operands, for
                // example, the unit AI chooses the weapon.
                weapon_ = OperandCount() < 3 || !OperandGiven(2) ? ua->SelectWeapon(target_, 0)
                                                                 : GetOperand(2);
                if (weapon_ == -1) {
                    Log("   -> Not equiped suitable weapon.");
                    return 1;
                }
                if (h.selectWeapon)
                    h.selectWeapon(Unit(), weapon_);
                // The shot is first tested for the unit as it is. Only if that is refused, and the
                // posture may change, is it tested again with 144 in place of 16; a yes there
                // means that the unit has to get up first.
                int can = h.canAttack && h.canAttack(Unit(), target_, weapon_, 16);
                if (!can && posture(Unit(), kAIPostureMayChange) && h.canAttack &&
                    h.canAttack(Unit(), target_, weapon_, 144)) {
                    can = 1;
                    stoodUp_ = 1;
                    // Kept now because u_ is reloaded on every call and will no longer show the
                    // old posture when sub-state 5 puts it back.
                    wasCreeping_ = (u_.posture & kCreeping) != 0;
                }
                if (!can) {
                    Log("   -> Cannot attack to %d. Probably interrupted by the obstacle.",
                        target_);
                    return 1;
                }
                if (stoodUp_) {
                    if ((u_.posture & kCrouching) && posture(Unit(), kAIPostureCanStopCrouch))
                        posture(Unit(), kAIPostureStopCrouch);
                    else if ((u_.posture & kCreeping) && posture(Unit(), kAIPostureCanStopCreep))
                        posture(Unit(), kAIPostureStopCreep);
                }
                if (AIForce* f = Ai()->GetForce(u_.influence))
                    f->lastTarget = target_;
                subState = 2;
                [[fallthrough]];
            }
            // Entered by fall-through the first time, and again on each later call until the area
            // is shown. The current target is set before StartUnitAction can run.
            case 2:
                Ai()->currentTarget = target_;
                return BeginThen(0, 3);
            case 3:
                if (!Acting())
                    return 0;
                PushAttack(weapon_, target_);
                Log(" 'Attack' Target is unit:%d. Fire.", target_);
                subState = 4;
                return 0;
            case 4:
                // The pushed state need not be current at once. Without this step, sub-state 5
                // could take the MOVE state from before the attack for the one after it and end
                // the node too early.
                if (battleState() == kStateAttack)
                    subState = 5;
                return 0;
            case 5:
                // The return to the MOVE state marks the end of the attack. Only then is the
                // posture given up for the shot taken again.
                if (battleState() != kStateMove)
                    return 0;
                if (stoodUp_)
                    posture(Unit(), wasCreeping_ ? kAIPostureCreep : kAIPostureCrouch);
                return 1;
            default:
                return 1;
        }
    }

  private:
    int32_t target_ = -1;
    int32_t weapon_ = -1;
    int32_t stoodUp_ = 0;
    int32_t wasCreeping_ = 0;
};

// Sub-state 0 chooses a goal cell and starts a route search, 1 waits for the route and turns it
// into move points, 2 and 3 begin the action and prepare the unit, 4 starts the walk, 5 waits
// until it is seen walking and 6 waits for its end.
class AINodeMove : public AIActionNode {
  public:
    AINodeMove(AIThinkTask* o, const uint8_t* c) : AIActionNode(o, c) {
        Log(" 'Move' Start.");
        AISystemUnit u;
        if (AISystemGetUnit(Unit(), &u)) {
            // The durability at creation is the mark for the cancel on damage in Act. If the unit
            // cannot be read, threshold_ stays -1, which switches that cancel off.
            threshold_ = u.durability;
            start_ = {u.x, u.y, u.z, 1.0f};
        }
    }
    // Move points belong to the unit and not to the node, so they are cleared here, however the
    // node came to its end.
    ~AINodeMove() override {
        if (units().clearMovePoints)
            units().clearMovePoints(Unit());
    }
    int Act() override;

  private:
    int chooseGoal();
    int takeRoute();
    SvVector Position(const AISystemUnit& u) const { return {u.x, u.y, u.z, 1.0f}; }

    float ap_ = 0.0f;
    // Length limit of the walk, in world units. It is worked out once, while still 0, and
    // takeRoute cuts the route to it.
    float range2_ = 0.0f;
    int32_t threshold_ = -1;
    // Tells the cancel on damage whether a walk is under way that has to be waited for.
    int32_t moveStarted_ = 0;
    int32_t firstTarget_ = -1;
    SvVector start_{};
    AIGridCell* startCell_ = nullptr;
};

int AINodeMove::Act() {
    AISystem* ai = Ai();
    FieldEval* grid = ai->GetGrid();
    AIUnit* ua = UnitAI();
    // With a durability of 100 at creation, a drop to 80 cancels the move. Sub-state 6 is left out
    // because the node is then only waiting for the end, and the cancel itself leads there;
    // otherwise it would repeat on every call.
    if (ua && ua->cancelOnDamage && subState != 6 && threshold_ >= 0 &&
        u_.durability < threshold_ && !u_.keepsMoveOnDamage) {
        Log(" -> Cancel by Damage.");
        if (units().clearMovePoints)
            units().clearMovePoints(Unit());
        if (grid)
            grid->StopRoute();
        // Before the walk began there is nothing to wait for and the node is over. Afterwards it
        // goes on to sub-state 6 so that it ends only when the unit has come to rest.
        if (!moveStarted_)
            return 1;
        subState = 6;
    }
    if (!grid)
        return 1;
    switch (subState) {
        case 0:
            return chooseGoal();
        case 1:
            // The search runs on over several calls, and the route may be taken only when it is
            // done.
            if (!grid->IsRouteDone())
                return 0;
            return takeRoute();
        case 2:
            ai->currentTarget = firstTarget_;
            return BeginThen(0, 3);
        case 3:
            if (!Acting())
                return 0;
            // Only requests the MOVE state. Sub-state 4 holds the walk back until the battle is
            // really in it.
            if (battleState() != kStateMove && battle().requestMove)
                battle().requestMove();
            if (!(u_.posture & kCrouching) && posture(Unit(), kAIPostureCanCrouch))
                posture(Unit(), kAIPostureCrouch);
            Log(" Detected moving target. Move start.");
            subState = 4;
            return 0;
        case 4:
            if (battleState() != kStateMove)
                return 0;
            // With neither hook nothing could set the unit walking, and sub-state 5 would wait for
            // kUnitMove without end. If both are set, runMove is used.
            if (!battle().runMove && !units().startMove) {
                Log(" -> The battle runs no planned move, no move.");
                return 1;
            }
            if (battle().runMove)
                battle().runMove();
            else
                units().startMove(Unit());
            moveStarted_ = 1;
            subState = 5;
            return 0;
        case 5:
            // The unit must be seen walking once before the end is looked for. Otherwise the tests
            // in sub-state 6 could answer for a unit that has not set out yet.
            if (u_.state == kUnitMove && battleState() == kStateMove)
                subState = 6;
            return 0;
        case 6:
        case 7:
            // Over with the MOVE state's end bit, or once the unit has stopped walking.
            return (battle().moveEnded && battle().moveEnded()) ||
                           (units().moveDone && units().moveDone(Unit()))
                       ? 1
                       : 0;
        default:
            return 1;
    }
}

// Returns 1 if the move is refused or needless, or 0 with a route search started and subState at
// 1. Most move types score the cells of the grid in several passes and take the best one; types 5,
// 6 and 9 go to a fixed place.
int AINodeMove::chooseGoal() {
    AISystem* ai = Ai();
    FieldEval* grid = ai->GetGrid();
    AIUnit* ua = UnitAI();
    // The area has to be set before any cell is looked up, since the start cell and the goal are
    // both taken from the grid of the unit's area.
    grid->SetArea(u_.area);
    startCell_ = grid->GetCellAt(u_.x, u_.z);
    if (u_.vehicle && u_.fixedBattery) {
        Log(" -> Unit is FixedBattery, move disable.");
        return 1;
    }
    if (u_.vehicle && !grid->CanStandAt(startCell_, Unit(), u_.sizeCells, 0, 1)) {
        Log(" -> Cannot move. ( by other tank grid )");
        return 1;
    }
    if (u_.actionPoints < 30.0f) {
        Log(" -> Cannot move. ( AP is empty )");
        return 1;
    }
    // At least 30 points are needed and 10 are held back, so ap_ is 20.0 or more from here on.
    ap_ = u_.actionPoints - 10.0f;
    if (ua)
        ua->RebuildTargets(0);
    firstTarget_ = ua ? ua->GetTargetId(0) : -1;
    grid->ClearEvaluation();
    if (!startCell_) {
        Log(" -> Cannot move. ( current grid is disable )");
        return 1;
    }
    // Operands 3 and 4 are percentages of ap_. With 110 action points ap_ is 100.0; an operand 4
    // of 80 then gives a scoring range of 80.0, and an operand 3 of 50 a walking limit of 50.0.
    const float range = ap_ * static_cast<float>(GetOperand(4)) * 0.01f;
    if (range2_ == 0.0f)
        range2_ = ap_ * static_cast<float>(GetOperand(3)) * 0.01f;
    const SvVector me = Position(u_);
    SvVector startPos;
    ai->GetCellPosition(startCell_, &startPos);
    int32_t type = GetOperand(0);
    // Values outside 1 to 10, and 7 as well, fall back to type 2, the random goal. The default
    // case of the switch below is therefore not reached.
    if (type < 1 || type > 10 || type == 2 || type == 7)
        type = 2;
    AIGridCell* goal = nullptr;
    // First scoring stage of types 1, 3, 4, 5, 6, 8 and 10, run before their own terms are put on
    // top. Type 2 leaves out the EvalZeroNear pass, and type 9 scores nothing.
    auto common = [&](int32_t value) {
        grid->EvalReachable(Unit(), range, value, 0);
        ai->MarkThreats(Unit());
        grid->EvalZeroNear(&me, range);
    };
    // A tie counts as not better: if the best cell and the start cell both have 40, the unit
    // stays. startCell_ is known to be non-null by now.
    auto notBetter = [&](AIGridCell* best) {
        return !best || best->evaluation <= startCell_->evaluation;
    };
    switch (type) {
        case 1:
            common(10);
            grid->EvalBehindCover(&startPos, range2_, 30);
            goal = grid->FindBestCell(1, &me);
            if (notBetter(goal)) {
                Log(" -> Already stay in conceal grid, or same conceal eval grid. Moving is "
                    "unnecessary.");
                return 1;
            }
            break;
        case 2: {
            grid->EvalReachable(Unit(), range2_, 10, 0);
            ai->MarkThreats(Unit());
            // Ten tries at most. A cell is accepted only with an evaluation above 0, so a try that
            // lands off the grid or on a cell scored 0 or less is thrown away.
            for (int32_t i = 0; i < 10 && !goal; ++i) {
                // 360 * 182.04445 is 65536, so a full turn has 65536 steps, and dividing by
                // 10430.378 gives radians. 90 degrees become 16384 and then 1.5708: the sine moves
                // the point along +x, while heading 0 points along +z.
                const int32_t heading = static_cast<int32_t>(SvRandFloat(360.0f) * 182.04445f);
                const float d = 40.0f + SvRandFloat(range2_ - 40.0f);
                const float a = static_cast<float>(heading) / 10430.378f;
                AIGridCell* c = grid->GetCellAt(u_.x + std::sin(a) * d, u_.z + std::cos(a) * d);
                if (c && c->evaluation > 0)
                    goal = c;
            }
            if (!goal) {
                Log(" -> Random selecting is failed, no move.");
                return 1;
            }
            break;
        }
        case 3: {
            common(20);
            // The callback captures nothing, so all it needs travels through the user pointer in
            // this struct.
            struct Pass {
                FieldEval* grid;
                const AISystemUnit* me;
            } pass{grid, &u_};
            if (units().forEachUnit)
                units().forEachUnit(
                    [](int32_t id, const SvVector*, void* user) {
                        auto* p = static_cast<Pass*>(user);
                        AISystemUnit e;
                        const AISystemUnitHooks& h = AISystemGetUnitHooks();
                        // Only living units whose relation to this unit's influence is 1 count.
                        // Without the relation hook no unit passes, and the goal rests on the
                        // common scoring alone.
                        if (!AISystemGetUnit(id, &e) || e.hp <= 0 || !h.relation ||
                            h.relation(p->me->influence, e.influence) != 1)
                            return;
                        // The longest proper range of the weapons that exist, plus a margin of
                        // 20.0: ranges of 50 and 120 give a radius of 140. The weight is negative,
                        // unlike in the other EvalNearer calls, and weaker for a vehicle (-6
                        // against -14).
                        float reach = 0.0f;
                        for (const AISystemWeapon& w : e.weapons)
                            if (w.exists)
                                reach = std::fmax(reach, w.properRange);
                        const SvVector at{e.x, e.y, e.z, 1.0f};
                        p->grid->EvalNearer(&at, reach + 20.0f, p->me->vehicle ? -6 : -14);
                    },
                    &pass);
            goal = grid->FindBestCell(1, &me);
            if (notBetter(goal)) {
                Log(" -> Already stay in safety grid, or same safety eval grid. Moving is "
                    "unnecessary.");
                return 1;
            }
            break;
        }
        case 4:
        case 8: {
            AISystemUnit t;
            if (firstTarget_ == -1) {
                Log(" -> Cannot move type 'MOVE_OFFENSE' / 'MOVE_ORDER'. ( target is not found )");
                return 1;
            }
            if (!AISystemGetUnit(firstTarget_, &t)) {
                Log(" -> Cannot move type 'MOVE_OFFENSE' / 'MOVE_ORDER'. ( target %d is not "
                    "found )",
                    firstTarget_);
                return 1;
            }
            common(10);
            const SvVector at{t.x, t.y, t.z, 1.0f};
            const int32_t slot = ua ? ua->SelectWeapon(firstTarget_, 0) : -1;
            // Without a fitting weapon the terms for distance and sight are skipped, and the unit
            // is still scored for approaching its target.
            if (slot >= 0) {
                const AISystemWeapon& w = u_.weapons[slot];
                if (w.type == 1 || w.type == 2)
                    grid->EvalZeroInside(&at, t.radius + w.minDistance + 10.0f);
                // The wanted distance band lies 10.0 inside both limits. A target radius of 5 and
                // a proper range of 100 give a ring from 15 to 90.
                grid->EvalRing(&at, t.radius + 10.0f, w.properRange - 10.0f, 20);
                grid->EvalSeen(&at, w.properRange, 20);
            }
            if (u_.vehicle) {
                grid->EvalHidden(&at, range, 30);
            } else {
                const float dx = t.x - u_.x, dy = t.y - u_.y, dz = t.z - u_.z;
                grid->EvalNearer(&at, std::sqrt(dx * dx + dy * dy + dz * dz), 25);
            }
            // Comes after the terms that add to the score, so that none of them can make a cell
            // attractive again where the bodies of the two units would overlap.
            grid->EvalZeroInside(&at, u_.radius + t.radius);
            goal = grid->FindBestCell(1, &me);
            break;
        }
        case 5:
        case 6: {
            const AISystemUnitHooks& h = units();
            const int32_t at = h.strongholdAt ? h.strongholdAt(Unit()) : -1;
            AISystemStronghold here;
            if (at >= 0 && h.findStronghold && h.findStronghold(at, &here)) {
                if (type == 5 && here.ownerSide == u_.side) {
                    Log(" -> Already arrived ally stronghold, no move.");
                    return 1;
                }
                // For type 6 standing in a stronghold of another side is enough only if the unit
                // can occupy it. Otherwise the search for a stronghold goes on.
                if (type == 6 && here.ownerSide != u_.side && h.canOccupy &&
                    h.canOccupy(Unit(), at) == 1) {
                    Log(" -> Already arrived enemy stronghold, no move.");
                    return 1;
                }
            }
            struct Pass {
                const AISystemUnit* me;
                int own;
                AISystemStronghold best;
                float bestD;
            } pass{&u_, type == 5, {}, -1.0f};
            if (h.forEachStronghold)
                h.forEachStronghold(
                    [](const AISystemStronghold* s, void* user) {
                        auto* p = static_cast<Pass*>(user);
                        // Both sides of the comparison are truth values: type 5 (own is 1) keeps
                        // strongholds of the unit's side, type 6 (own is 0) keeps the others.
                        // Strongholds of another area or kind are passed over.
                        if (s->kind != 4 || s->area != p->me->area ||
                            (s->ownerSide == p->me->side) != (p->own != 0))
                            return;
                        const float dx = s->x - p->me->x, dz = s->z - p->me->z;
                        const float d = std::sqrt(dx * dx + dz * dz);
                        // A bestD of -1 means that none has been found yet. On equal distances the
                        // first one stays, and the record is copied whole so that it can be read
                        // after the walk through the strongholds.
                        if (p->bestD < 0.0f || d < p->bestD) {
                            p->best = *s;
                            p->bestD = d;
                        }
                    },
                    &pass);
            if (pass.bestD < 0.0f) {
                Log(" -> Cannot move type 'FORT'. ( target fort is not found )");
                return 1;
            }
            common(10);
            const SvVector fort{pass.best.x, pass.best.y, pass.best.z, 1.0f};
            grid->EvalNearer(&fort, pass.bestD, 25);
            grid->EvalFarther(&startPos, pass.bestD, 25);
            if (type == 5)
                grid->EvalHidden(&fort, range, 0);
            // The goal is the cell under the stronghold itself and not the best scored one. If
            // that point has no cell, the null goal is caught after the switch.
            goal = grid->GetCellAt(fort.x, fort.z);
            break;
        }
        case 9: {
            const float* p = ua ? ua->GetSavedPosition() : nullptr;
            goal = p ? grid->GetCellAt(p[0], p[2]) : nullptr;
            break;
        }
        case 10: {
            const float* p = ua ? ua->GetFirstPosition() : nullptr;
            AIGridCell* firstCell = p ? grid->GetCellAt(p[0], p[2]) : nullptr;
            // startCell_ is not null here, so a missing first position never matches it. The node
            // then goes on and picks a goal by cover alone.
            if (firstCell == startCell_) {
                Log(" -> No changed first position, no move.");
                return 1;
            }
            common(10);
            grid->EvalBehindCover(&startPos, range2_, 30);
            if (p) {
                const SvVector first{p[0], p[1], p[2], 1.0f};
                grid->EvalNearer(&first, 0.0f, 25);
                grid->EvalFarther(&startPos, 0.0f, 25);
            }
            goal = grid->FindBestCell(1, &me);
            break;
        }
        default:
            break;
    }
    if (!goal) {
        Log(" -> Detected no grid to Move.");
        return 1;
    }
    // Catches the types that did not compare their goal with the start cell themselves, such as a
    // saved position in the cell where the unit already stands.
    if (goal == startCell_) {
        Log(" -> Already arrived target grid. Moving is unnecessary.");
        return 1;
    }
    Log(" -> Searching route to Grid ( %d, %d )...", goal->x, goal->y);
    grid->StartRoute(startCell_, goal, Unit());
    subState = 1;
    return 0;
}

// Takes the finished route over from the grid and has to free it, which happens on the single path
// after the loop. A null route passes through as no points added.
int AINodeMove::takeRoute() {
    FieldEval* grid = Ai()->GetGrid();
    AIRoutePoint* route = grid->TakeRoute();
    const AIGridLayer& l = grid->CurrentLayer();
    const float cell = grid->GetCellSize();
    // Cells with any of these flags are refused as a shortened end point. The costly flag matters
    // only for a vehicle.
    const uint32_t bad = kAICellNear | (u_.vehicle ? kAICellCostly : 0u);
    // Cell index times cell size plus the origin of the layer: with cells of 10.0 and an origin of
    // -200, x = 25 becomes 50. The height is handed in by the caller.
    const auto world = [&](int32_t x, int32_t y, float height) {
        return SvVector{static_cast<float>(x) * cell + l.originX, height,
                        static_cast<float>(y) * cell + l.originZ, 1.0f};
    };
    // Counts only the points that the hook accepted. If the hook is missing or refuses them, the
    // count stays low and the move ends below as having no route.
    int32_t added = 0;
    const auto add = [&](const SvVector& at) {
        if (units().addMovePoint && units().addMovePoint(Unit(), &at, -1))
            ++added;
    };
    if (units().clearMovePoints)
        units().clearMovePoints(Unit());
    // Every point of the route is a move point, the first (the unit's own cell, which the
    // unit's MOVE state passes over) included. The walk is limited to the second range: the
    // point that would pass it is pulled back along its step to the length left, then back
    // 10.0 at a time onto a cell that no threat reaches (for a vehicle, not a costly one).
    if (route)
        add(world(route->x, route->y, route->height));
    float walked = 0.0f;
    for (AIRoutePoint *prev = route, *p = route ? route->next : nullptr; p; prev = p, p = p->next) {
        const SvVector from = world(prev->x, prev->y, prev->height);
        const SvVector to = world(p->x, p->y, p->height);
        const float dx = to.x - from.x, dz = to.z - from.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        if (walked + len <= range2_) {
            walked += len;
            add(to);
            continue;
        }
        // With a limit of 100, 80 walked and a step of 40, d starts at 20 (t = 0.5) and then tries
        // 10 (t = 0.25). This branch is reached only when the length left is shorter than the
        // step, so t stays between 0 and 1. If no cell fits, the walk ends at the previous point.
        for (float d = range2_ - walked; d > 0.0f; d -= 10.0f) {
            const float t = d / len;
            const AIGridCell* c = grid->GetCellAt(from.x + dx * t, from.z + dz * t);
            if (c && !(c->flags & bad)) {
                add(world(c->x, c->y, from.y + (to.y - from.y) * t));
                break;
            }
        }
        break;
    }
    FieldEval::FreeRoute(route);
    // The first point is the unit's own cell, so a single point would be no movement.
    if (added < 2) {
        if (units().clearMovePoints)
            units().clearMovePoints(Unit());
        Log(" -> Detected no route to Move.");
        return 1;
    }
    subState = 2;
    return 0;
}

// Fixes a hostile's position in sub-state 0, begins the action in 2, posts the heading in 3 once
// the unit stands still, and waits in 4 for the turn to finish.
class AINodeTurn : public AIActionNode {
  public:
    using AIActionNode::AIActionNode;
    int Act() override {
        switch (subState) {
            case 0: {
                const int32_t t = Ai()->FindNearestHostile(Unit());
                AISystemUnit tu;
                if (t < 0 || !AISystemGetUnit(t, &tu)) {
                    Log(" At 'Turn', target is not found.");
                    return 1;
                }
                // The position is stored once. The unit turns to where the hostile stood at this
                // moment, even if it moves on during the waits.
                tx_ = tu.x;
                tz_ = tu.z;
                subState = 1;
                [[fallthrough]];
            }
            case 1:
                // A non-zero operand 2 lets the node go on for a unit that is not acting yet;
                // sub-state 2 then starts its action.
                if (!Acting() && !GetOperand(2)) {
                    Log(" At 'Turn', unit is not active.");
                    return 1;
                }
                Log(" 'Turn' start.");
                subState = 2;
                [[fallthrough]];
            case 2:
                return BeginThen(0, 3);
            case 3:
                if (!Acting() || u_.state != kUnitStay)
                    return 0;
                // atan2 takes the x difference first, so 0 faces +z, in the same 65536 steps per
                // turn that the random move uses. A target straight along +x gives 16384, one
                // along -x gives -16384.
                if (units().postHeading)
                    units().postHeading(
                        Unit(),
                        static_cast<int32_t>(std::atan2(tx_ - u_.x, tz_ - u_.z) * 10430.378f));
                subState = 4;
                return 0;
            case 4:
                // The standing state alone is enough if there is no turnComplete hook.
                return u_.state == kUnitStay &&
                       (!units().turnComplete || units().turnComplete(Unit()));
            default:
                return 1;
        }
    }

  private:
    float tx_ = 0.0f, tz_ = 0.0f;
};

class AINodeRepair : public AIActionNode {
  public:
    using AIActionNode::AIActionNode;
    int Act() override {
        const AISystemUnitHooks& h = units();
        switch (subState) {
            case 0: {
                tool_ = -1;
                // The first of the five slots with an existing item of kind 31 is taken. It must
                // be found before the target is chosen, because neediest() reads its range.
                for (int32_t i = 0; i < 5 && tool_ < 0; ++i)
                    if (u_.weapons[i].exists && u_.weapons[i].kind == 31)
                        tool_ = i;
                if (tool_ < 0) {
                    Log(" 'Repair' Cannot repair tank:%d, probably not have PINCER.", Unit());
                    return 1;
                }
                target_ = Unit();
                // 1 takes operand 1 as a unit id, and 11 takes it as the limit for neediest(). An
                // absent operand or any other value leaves the unit itself as the target, which
                // then has to pass the vehicle test below like any other.
                const int32_t how = OperandGiven(0) ? GetOperand(0) : -1;
                if (how == 1)
                    target_ = GetOperand(1);
                else if (how == 11)
                    target_ = neediest(GetOperand(1));
                AISystemUnit t;
                if (target_ < 0 || !AISystemGetUnit(target_, &t)) {
                    Log(" 'Repair' Target is not exist.");
                    return 1;
                }
                if (!t.vehicle || t.fixedBattery) {
                    Log(" 'Repair' Target is not Tank.");
                    return 1;
                }
                if (!h.canRepair || !h.canRepair(Unit(), target_)) {
                    Log(" 'Repair' Cannot repair unit:%d, probably already action.", target_);
                    return 1;
                }
                subState = 1;
                [[fallthrough]];
            }
            case 1:
                return BeginThen(1, 2);
            case 2:
                if (!Acting())
                    return 0;
                PushAttack(tool_, target_);
                Log(" 'Repair' Target is unit:%d.", target_);
                subState = 3;
                return 0;
            case 3:
                return battleState() == kStateMove;
            default:
                return 1;
        }
    }

  private:
    // The vehicle of the unit's side within the tool's range whose HP share is below `limit`
    // and that misses the most durability; -1 none.
    int32_t neediest(int32_t limit) {
        // missing starts at -1, so even a vehicle that misses nothing can be chosen if its share
        // is below the limit. On equal losses the first one found stays.
        struct Pass {
            const AISystemUnit* me;
            float range;
            int32_t limit;
            int32_t best;
            int32_t missing;
        } pass{&u_, u_.weapons[tool_].properRange, limit, -1, -1};
        if (!units().forEachUnit)
            return -1;
        units().forEachUnit(
            [](int32_t id, const SvVector*, void* user) {
                auto* p = static_cast<Pass*>(user);
                AISystemUnit v;
                if (!AISystemGetUnit(id, &v) || !v.vehicle || v.hp <= 0 || v.side != p->me->side)
                    return;
                const float dx = v.x - p->me->x, dy = v.y - p->me->y, dz = v.z - p->me->z;
                if (std::sqrt(dx * dx + dy * dy + dz * dz) > p->range ||
                    AISystem::GetInstance()->GetParam(0, id) >= p->limit)
                    return;
                if (v.maxHp - v.hp > p->missing) {
                    p->missing = v.maxHp - v.hp;
                    p->best = id;
                }
            },
            &pass);
        return pass.best;
    }
    int32_t tool_ = -1;
    int32_t target_ = -1;
};

class AINodeCrouch : public AIActionNode {
  public:
    AINodeCrouch(AIThinkTask* o, const uint8_t* c) : AIActionNode(o, c) { Log(" 'Crouch' Try."); }
    int Act() override {
        // The whole action takes one call. The posture change happens inside the last condition,
        // after the question whether it is possible, and the node is over whether it worked or
        // not.
        if (!Acting())
            Log("   -> Inactive unit, cannot crouch.");
        else if (u_.posture & kCrouching)
            Log("   -> Already crouching.");
        else if (posture(Unit(), kAIPostureCanCrouch) && posture(Unit(), kAIPostureCrouch))
            Log("   -> Success !");
        else
            Log("   -> Cannot crouch.");
        return 1;
    }
};

class AINodeStandUp : public AIActionNode {
  public:
    AINodeStandUp(AIThinkTask* o, const uint8_t* c) : AIActionNode(o, c) {
        Log(" 'Stand Up' Try.");
    }
    int Act() override {
        // Crouching is tried before creeping. If a step is refused, the chain goes on to the next
        // condition, so the final message covers a refusal in either posture.
        if (!Acting())
            Log("   -> Inactive unit, cannot stand up.");
        else if (!(u_.posture & (kCrouching | kCreeping)))
            Log("   -> Already standing.");
        else if ((u_.posture & kCrouching) && posture(Unit(), kAIPostureCanStopCrouch) &&
                 posture(Unit(), kAIPostureStopCrouch))
            Log("   -> Crouch end.");
        else if ((u_.posture & kCreeping) && posture(Unit(), kAIPostureCanStopCreep) &&
                 posture(Unit(), kAIPostureStopCreep))
            Log("   -> Creep end.");
        else
            Log("   -> Cannot stand up.");
        return 1;
    }
};

class AINodeOccupy : public AIActionNode {
  public:
    using AIActionNode::AIActionNode;
    int Act() override {
        const AISystemUnitHooks& h = units();
        switch (subState) {
            case 0: {
                AISystemStronghold s;
                // Without the operand the stronghold is the one at the unit's position. Only an id
                // given by the script is looked up and checked for kind 4; both ways then have to
                // pass canOccupy.
                if (!OperandGiven(0)) {
                    fort_ = h.strongholdAt ? h.strongholdAt(Unit()) : -1;
                    if (fort_ < 0) {
                        Log(" -> Current position is not Stronghold, cannot occupy.");
                        return 1;
                    }
                } else {
                    fort_ = GetOperand(0);
                    if (!h.findStronghold || !h.findStronghold(fort_, &s) || s.kind != 4) {
                        Log(" Target id %d is not Stronghold, cannot occupy.", fort_);
                        return 1;
                    }
                }
                if (!h.canOccupy || h.canOccupy(Unit(), fort_) != 1) {
                    Log(" Cannot occupy stronghold ( instance id = %d ).", fort_);
                    return 1;
                }
                subState = 1;
                [[fallthrough]];
            }
            case 1:
                return BeginThen(1, 2);
            case 2:
                if (!Acting())
                    return 0;
                if (battle().requestOccupy && battle().requestOccupy(fort_, u_.influence, 1))
                    Log(" Occupy Target id %d.", fort_);
                // A denied request still moves on.
                subState = 3;
                return 0;
            case 3:
                // Waits as long as the battle reports a pending move. Without that hook the node
                // ends on its first call in this sub-state.
                return !battle().movePending || !battle().movePending();
            default:
                return 1;
        }
    }

  private:
    int32_t fort_ = -1;
};

class AINodeRetreat : public AIActionNode {
  public:
    using AIActionNode::AIActionNode;
    int Act() override {
        const AISystemUnitHooks& h = units();
        if (subState == 0) {
            if (!h.isInOwnStronghold || !h.isInOwnStronghold(Unit()))
                Log(" Cannot retreat, probably no exist ally stronghold by near.");
            // A unit that is not acting makes no retreat request. It only sends its state through
            // the hook, if there is one, and the node is over.
            if (!Acting()) {
                if (battle().sendUnitState)
                    battle().sendUnitState(Unit(), 3, u_.player);
                return 1;
            }
            // A missing hook and a denied request both end the node. Only a granted one leads to
            // the wait for the pending move.
            if (!battle().requestRetreat || !battle().requestRetreat(3, 5, Unit()))
                return 1;
            subState = 1;
            return 0;
        }
        return !battle().movePending || !battle().movePending();
    }
};

// Pushes its battle state once, waits until that state is current and then until it reports its
// end.
class AINodeKatyusha : public AIActionNode {
  public:
    using AIActionNode::AIActionNode;
    int Act() override {
        // The node itself sets subState no higher than 2, so a larger value can only come from
        // elsewhere. It makes the node begin anew.
        if (subState > 2)
            subState = 0;
        switch (subState) {
            case 0:
                if (battle().pushState)
                    battle().pushState(kStateKatyusha, Unit(), 0);
                subState = 1;
                return 0;
            case 1:
                if (battleState() == kStateKatyusha)
                    subState = 2;
                return 0;
            default:
                // The state must still be current when its end is asked for. Without the
                // stateEnded hook, having reached the state is enough.
                return battleState() == kStateKatyusha &&
                       (!battle().stateEnded || battle().stateEnded());
        }
    }
};

}  // namespace

// Makes the node for the code in the first four bytes of the command and hands the same command on
// to it. The caller receives an object made with new, or null if the code is not one of the unit
// actions.
AIScriptNode* AIScriptCreateActionNode(AIThinkTask* owner, const uint8_t* command) {
    int32_t code;
    // Copied bytewise because the command is a plain byte pointer and need not be aligned for a
    // 32-bit read. At least four bytes must be readable there.
    std::memcpy(&code, command, 4);
    switch (code) {
        case 0x01020002:
            return new AINodeAttack(owner, command);
        case 0x01020003:
            return new AINodeMove(owner, command);
        case 0x01020005:
            return new AINodeTurn(owner, command);
        case 0x01020006:
            return new AINodeRepair(owner, command);
        case 0x01030007:
            return new AINodeCrouch(owner, command);
        case 0x01030008:
            return new AINodeStandUp(owner, command);
        case 0x01030009:
            return new AINodeOccupy(owner, command);
        case 0x0103000A:
            return new AINodeRetreat(owner, command);
        case 0x01090001:
            return new AINodeKatyusha(owner, command);
        default:
            return nullptr;
    }
}
