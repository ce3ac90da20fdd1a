/*
 * Builds the constant empty values that play records and their parts are reset to. Most builders
 * clear a record to zero and then write its none values, because zero is often real data here:
 * side 0 with slot 0 is a player, and 0 is a valid plan, slot or restart kind. The accessors keep
 * the results in function-local statics, so a value is ready at its first use, whatever the order
 * in which other static objects start. The template takes its decision part from the empty
 * decision record, which takes its slots and threats from their own accessors. A new field of a
 * record needs a line here whenever zero is not its empty value.
 */
#include "standard/pkb/action/PkbPlayRecord.h"

#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

PkbActionState MakeEmptyActionState() {
    PkbActionState s;
    std::memset(&s, 0, sizeof s);
    s.serial = -1;
    s.side = -1;
    s.candidate[0] = 0xffff;
    s.motion = 0xffff;
    s.params.ballActor = 255;
    s.tail.variant = 255;
    s.tail.actionKind = 255;
    s.tail.secondKind = 255;
    s.tail.sanction = 255;
    for (PkbPair& p : s.roles)
        p = kPkbNoPair;
    s.holder = kPkbNoPair;
    s.opposing6 = kPkbNoPair;
    s.opposing3 = kPkbNoPair;
    return s;
}

// The event word 0 is what marks the entry as free. The empty braces would leave all eight roles
// at {0, 0}, a real player, hence the loop.
PkbPlayEvent MakeFreeEvent() {
    PkbPlayEvent e{-1, 0xffff, 255, 0, 255, {}};
    for (PkbPair& p : e.roles)
        p = kPkbNoPair;
    return e;
}

PkbCandidate MakeEmptyCandidate() {
    PkbCandidate c;
    std::memset(&c, 0, sizeof c);
    c.source = -1;
    c.target[0] = 255;
    c.actor = kPkbNoPair;
    return c;
}

void ResetPoseGroup(PkbPoseGroup* g) {
    std::memset(g, 0, sizeof *g);
    g->state = 255;
    g->offside = -1;
}

// Both counts stay 0, so AttackKindOf and DefenceKindOf return -1 for every slot and never read
// the zeroed candidate entries.
PkbDecisionRecord MakeEmptyDecision() {
    PkbDecisionRecord d;
    std::memset(&d, 0, sizeof d);
    for (PkbSidePlan* plan : {&d.attack, &d.defence}) {
        std::memset(plan->playKinds, 255, sizeof plan->playKinds);
        for (PkbPlanSlot& slot : plan->slots)
            slot = PkbEmptyPlanSlot();
        std::memset(plan->finishing, 255, sizeof plan->finishing);
    }
    for (PkbThreat& t : d.threats)
        t = PkbEmptyThreat();
    return d;
}

PkbPlayRecord MakeTemplate() {
    PkbPlayRecord r;
    // Clearing the whole record also wipes the -1 defaults that PkbClaim's constructor has just
    // set, so the claims loop further down has to write them again.
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.serial = -1;
    r.restart = kPkbNoRestart;
    r.deadBall = kPkbBallInPlay;
    // Both bytes of 0xffff are 255, above the limits 36 and 11, so motion index and aim zone both
    // read as unknown, as does the result 255.
    r.aim = {255, 0xffff};
    r.action = MakeEmptyActionState();
    for (PkbPlayEvent& e : r.events)
        e = MakeFreeEvent();
    r.teamOfSide[0] = 0;
    r.teamOfSide[1] = 1;
    r.side = -1;
    r.keyCues[0] = r.keyCues[1] = {0, 255};
    r.keyPlayer = kPkbNoPair;
    r.keyPlayerTime = -1;
    r.nextCode = -1;
    r.outcome.type = -1;
    r.outcome.ball.reference = 255;
    r.outcome.target = kPkbNoRole;
    r.outcome.second = kPkbNoRole;
    for (PkbCandidate& c : r.candidates)
        c = MakeEmptyCandidate();
    PkbActionChoice& c = r.choice;
    c.candidate = -1;
    c.motion = 0xffff;
    c.params.ballActor = 255;
    c.tail.variant = 255;
    c.tail.actionKind = 255;
    c.tail.secondKind = 255;
    c.tail.sanction = 255;
    for (PkbPair& p : c.roles)
        p = kPkbNoPair;
    c.contact = kPkbNoPair;
    c.offside = kPkbNoPair;
    r.skills[0] = r.skills[1] = -1;
    r.skillRoles[0] = r.skillRoles[1] = -1;
    r.ballContact = PkbEmptyBallContact();
    r.ballEnd.reference = 255;
    r.holder = kPkbNoPair;
    r.afterHolder[0] = r.afterHolder[1] = kPkbNoPair;
    r.eventByte = 255;
    r.decision.record = PkbEmptyDecisionRecord();
    PkbSelectorBlock& sel = r.selector;
    sel.plays.count = 0;
    for (PkbPlayCandidate& c : sel.plays.items)
        c = kPkbEmptyPlayCandidate;
    sel.plays.order[0] = 0;
    sel.plays.order[1] = 1;
    sel.plays.marked = -1;
    for (auto& side : sel.availability)
        for (PkbAvailability& a : side)
            a = kPkbFreeAvailability;
    sel.subCandidates.count = 0;
    for (PkbSubCandidate& sc : sel.subCandidates.items)
        sc = kPkbEmptySubCandidate;
    sel.subCandidates.marked = -1;
    for (auto& side : sel.roles)
        for (PkbRoleTableEntry& e : side)
            e = kPkbEmptyRoleEntry;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            sel.cues.linked[side][slot] = 0;
            sel.cues.entries[side][slot] = {255, 255, 0};
        }
    // This none value is {-1, -1}: IsPlayer rejects it, but it does not compare equal to
    // kPkbNoPair.
    sel.cues.team = {-1, -1};
    sel.planMap.count = 0;
    for (PkbPlanMap::Entry& e : sel.planMap.entries)
        e = {-1, -1, 0};
    r.actionCount = 0;
    for (PkbCandidateAction& a : r.actions)
        a = {255,
             {{0, 0, 0}, 0, 255},
             {kPkbNoRole, kPkbNoRole, kPkbNoRole, kPkbNoRole},
             kPkbNoTarget,
             255};
    // Index 0 would name a chosen plan; with -1, At returns null.
    r.plans.current = -1;
    r.plans.count = 0;
    for (PkbPlan& plan : r.plans.plans)
        plan = kPkbEmptyPlan;
    for (auto& side : r.claims)
        for (PkbClaim& c : side)
            c = {0, -1, 255, 0.0f, -1, -1};
    PkbPositions& p = r.positions;
    p.nowSerial = -1;
    p.actionSerial = -1;
    ResetPoseGroup(&p.ballNow);
    ResetPoseGroup(&p.ballAtAction);
    for (auto& side : p.players)
        for (PkbPlayerPlan& plan : side) {
            ResetPoseGroup(&plan.now);
            ResetPoseGroup(&plan.atAction);
            for (PkbMoveSegment& m : plan.moves)
                m = {0, 0, 0.0f, 0.0f, 0, 255, 0, -1, 0};
        }
    // A zero here would name the player in slot 0 as the one who sets the line.
    for (PkbDefenceLine& line : p.lines)
        line.now.slot = line.atAction.slot = -1;
    return r;
}

}  // namespace

const PkbActionState& PkbEmptyActionState() {
    static const PkbActionState kState = MakeEmptyActionState();
    return kState;
}

const PkbPlayEvent& PkbFreePlayEvent() {
    static const PkbPlayEvent kEvent = MakeFreeEvent();
    return kEvent;
}

const PkbCandidate& PkbEmptyCandidate() {
    static const PkbCandidate kCandidate = MakeEmptyCandidate();
    return kCandidate;
}

const PkbPlayRecord& PkbPlayRecord::Template() {
    static const PkbPlayRecord kTemplate = MakeTemplate();
    return kTemplate;
}

const PkbBallContact& PkbEmptyBallContact() {
    static constexpr PkbBallContact kContact{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {0, 0}};
    return kContact;
}

const PkbPlanSlot& PkbEmptyPlanSlot() {
    static constexpr PkbPlanSlot kSlot{0, 0, -1, -1, {-1, -1, -1, -1}, {0.0f, 0.0f, 0.0f}};
    return kSlot;
}

const PkbThreat& PkbEmptyThreat() {
    // Mode -1 is what says that nobody marks the attacker; the marker word stays 0, which is also
    // a slot number.
    static constexpr PkbThreat kThreat{0, 255, 255, {0, 0}, -1, std::numeric_limits<float>::min(),
                                       0, 0.0f};
    return kThreat;
}

const PkbDecisionRecord& PkbEmptyDecisionRecord() {
    static const PkbDecisionRecord kRecord = MakeEmptyDecision();
    return kRecord;
}
