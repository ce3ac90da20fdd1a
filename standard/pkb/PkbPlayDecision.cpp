// The decision half of a play step: the selector's sub-candidate planned by the action system,
// the holder's options and his choice, the variant the contest gives, and the chosen play fixed
// for the presentation and the next step (roles, their start and end, the step's times, the
// players' claims, poses and move schedules).
#include <algorithm>
#include <cfloat>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlaySelector.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlanList.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/judge/PkbSkillSystem.h"
#include "standard/pkb/model/PkbKickKind.h"

namespace {

PkbActionSystem::PkbPlayContext ContextOf(const PkbPlayRecord& n, const PkbPlayRecord* p) {
    PkbActionSystem::PkbPlayContext c;
    c.frame = &n;
    c.record = &n.decision.record;
    c.timings = n.timings;
    c.positions = &n.positions;
    if (p != nullptr) {
        c.previous = p;
        c.prevTimings = p->timings;
        c.prevChoice = &p->choice;
        c.prevPositions = &p->positions;
    }
    return c;
}

// The selector's sub-candidate as the action system plans it: its action code is the decision
// kind, its actor slots the roles.
PkbCandidateAction ActionOf(const PkbSubCandidate& sc) {
    PkbCandidateAction a{
        sc.code, sc.target, {kPkbNoRole, kPkbNoRole, kPkbNoRole, kPkbNoRole}, kPkbNoTarget, 255};
    for (int32_t i = 0; i < 4; ++i)
        if (sc.actors[i].slot < 8 && sc.actors[i].pair.IsPlayer())
            a.refs[i] = {sc.actors[i].slot, sc.actors[i].pair};
    return a;
}

}  // namespace

void PkbPlayTimeline::FillTimings(PkbPlayRecord* out, const PkbPlayRecord* previous) {
    if (previous == nullptr)
        return;
    const float d = previous->stepTimes[0];
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            const float end = previous->claims[side][slot].busy;
            out->timings[side][slot] = {std::max(end - d, 0.0f), std::max(d - end, 0.0f)};
        }
}

void PkbPlayTimeline::PrepareClaims(PkbPlayRecord* out) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeam* team = core != nullptr ? core->GetTeam(out->teamOfSide[side]) : nullptr;
        const bool bound = team != nullptr && team->IsBound();
        for (int32_t slot = 0; slot < 11; ++slot) {
            const bool present = bound && team->GetPlayerBySlot(slot) != nullptr;
            out->claims[side][slot] = {static_cast<uint8_t>(present ? 1 : 0), -1, 255,
                                       out->timings[side][slot].busy,         -1, -1};
        }
    }
}

void PkbPlayTimeline::PlanSubCandidates(PkbPlayRecord* out, const PkbPlayRecord* previous) {
    auto* actions = dynamic_cast<PkbActionSystem*>(GetComponent(PkbActionSystem::kId));
    PkbSelectorBlock& sel = out->selector;
    PkbPlanList& plans = out->plans;
    plans.count = 0;
    plans.current = -1;
    out->actionCount = 0;
    if (actions == nullptr)
        return;
    const PkbActionSystem::PkbPlayContext c = ContextOf(*out, previous);
    const PkbSubCandidateList& subs = sel.subCandidates;
    for (int32_t i = 0; i < subs.count && i < PkbSubCandidateList::kSubCandidates; ++i) {
        const PkbSubCandidate& sc = subs.items[i];
        if ((sc.candidate != 0 && sc.candidate != 1) || sc.candidate >= sel.plays.count ||
            sc.code == 255 || plans.count >= PkbPlanList::kPlans)
            continue;
        const PkbCandidateAction a = ActionOf(sc);
        out->actions[out->actionCount++] = a;
        const int32_t n = plans.count;
        if (actions->PlanCandidate(&plans.plans[n], out->claims, a, sc.candidate, c, n) == 0)
            continue;
        ++plans.count;
        if (i == subs.marked)
            plans.current = n;
    }
    MapCandidatePlans(out);
}

void PkbPlayTimeline::MapCandidatePlans(PkbPlayRecord* out) {
    PkbSelectorBlock& sel = out->selector;
    const PkbPlanList& plans = out->plans;
    PkbPlanMap& map = sel.planMap;
    map.count = 0;
    for (PkbPlanMap::Entry& e : map.entries)
        e = {-1, -1, 0};
    // A candidate is mapped when each of its sub-entries got a plan; the plans are built in
    // sub-candidate order, so a candidate's plans follow one another.
    const int32_t candidates = std::min(sel.plays.count, PkbPlayCandidateList::kCandidates);
    for (int32_t ci = 0; ci < candidates && map.count < PkbPlanMap::kEntries; ++ci) {
        const PkbPlayCandidate& c = sel.plays.items[ci];
        int32_t first = -1, count = 0;
        for (int32_t n = 0; n < plans.count && n < PkbPlanList::kPlans; ++n)
            if (plans.plans[n].value == ci) {
                if (first < 0)
                    first = n;
                ++count;
            }
        if (c.subCount <= 0 || count != c.subCount)
            continue;
        const int32_t m = map.count++;
        map.entries[m] = {ci, first, count};
        // Its plans' players are claimed by the map index, with the role of the variant's
        // actor whose slot is the plan actor's key.
        for (int32_t n = first; n < first + count; ++n)
            for (const PkbRoleRef& r : plans.plans[n].participants) {
                if (r.role >= 8 || !r.pair.IsPlayer())
                    continue;
                PkbRoleTableEntry& e = sel.roles[r.pair.side][r.pair.slot];
                e.mapIndex = m;
                e.role = PkbPlaySelector::ActorRole(c.kind, c.variant, n - first, r.role);
            }
    }
}

int32_t PkbPlayTimeline::ChooseOption(PkbPlayRecord* out) {
    auto* actions = dynamic_cast<PkbActionSystem*>(GetComponent(PkbActionSystem::kId));
    auto* decision = dynamic_cast<PkbDecision*>(GetComponent(PkbDecision::kId));
    out->candidateCount = 0;
    if (actions == nullptr || decision == nullptr)
        return -1;
    const PkbPlanInput base;
    actions->BuildCandidates(out->candidates, &out->candidateCount, out->plans, *out, out->timings,
                             out->claims, out->positions, base);
    if (out->candidateCount == 0)
        return -1;
    PkbScoreSheet sheet{};
    const PkbDecision::ChoiceArgs args{&sheet,
                                       out,
                                       &out->plans,
                                       out->candidates,
                                       out->candidateCount,
                                       &out->decision.record,
                                       &out->positions};
    return decision->ChooseCandidateAction(args);
}

int32_t PkbPlayTimeline::ChooseVariant(PkbPlayRecord* out, const PkbPlayRecord* previous) {
    const PkbPlayRecord& n = *out;
    const PkbActionChoice& c = n.choice;
    if (c.motion < 0 || c.motion >= PkbActionSystem::kMotions)
        return 255;
    auto* judge = dynamic_cast<PkbOutcomeJudge*>(GetComponent(PkbOutcomeJudge::kId));
    if (judge == nullptr)
        return 1;
    int32_t list[8][2];
    int32_t list2[8][2];
    for (int32_t r = 0; r < 8; ++r) {
        const bool used = c.roleFlags[r] != 0 && c.roles[r].IsPlayer();
        list[r][0] = used ? c.roles[r].side : -1;
        list[r][1] = used ? c.roles[r].slot : 0;
        const bool before = previous != nullptr && previous->choice.roleFlags[r] != 0 &&
                            previous->choice.roles[r].IsPlayer();
        list2[r][0] = before ? previous->choice.roles[r].side : -1;
        list2[r][1] = before ? previous->choice.roles[r].slot : 0;
    }
    PkbContestCandidate candidate;
    if (c.candidate >= 0 && c.candidate < n.candidateCount) {
        const PkbCandidate& option = n.candidates[c.candidate];
        candidate.kind = static_cast<uint8_t>(option.target[0]);
        candidate.ownRef[0] = option.actor.side;
        candidate.ownRef[1] = option.actor.slot;
    }
    std::copy(c.params.target, c.params.target + 3, candidate.target);
    const int32_t side = n.side == 1 ? 1 : 0;
    int32_t v = judge->ResolveContest(candidate, c.motion, list, list2, side, n.teamOfSide);
    v = (v >= 0 && v < 4) ? v : 1;
    // The special skills of the play's participants may fire: the chosen skill's plan is played
    // and contested again, and the lower outcome stands.
    const PkbSkillPlan* plan = ChooseSkills(out, list, v);
    if (plan != nullptr) {
        const int32_t second =
            judge->ResolveContest(candidate, plan->motion, list, list2, side, n.teamOfSide);
        ClearSkills(*out, list, plan->motion, v);
        if (second >= 0 && second < 4)
            v = std::min(v, second);
        PlaySkillPlan(&out->choice, *plan);
    }
    DrawFoul(out, list, v);
    return v;
}

int32_t PkbPlayTimeline::DrawFoul(PkbPlayRecord* out, const int32_t list[8][2], int32_t variant) {
    auto* judge = dynamic_cast<PkbOutcomeJudge*>(GetComponent(PkbOutcomeJudge::kId));
    auto* planner = dynamic_cast<const PkbPlayPlanner*>(GetComponent(PkbPlayPlanner::kId));
    PkbPlayRecord& n = *out;
    PkbActionChoice& c = n.choice;
    const PkbPlan* chosen = n.plans.current == 0 ? n.plans.At(0) : nullptr;
    // A shoot-out kick is never a foul: its stoppages are its own (goal or not).
    if (judge == nullptr || planner == nullptr || chosen == nullptr || c.candidate < 0 ||
        c.candidate >= n.candidateCount || n.period.period == 4 || n.period.period == 5)
        return 255;
    // Only an action with a player of the other side can be a foul: the stoppage names him.
    int32_t fouler = -1, fouled = -1;
    PkbActionSystem::FoulRoles(c, &fouler, &fouled);
    if (fouler < 0)
        return 255;
    // Where the action is played (its placement), in the frame of the side in possession.
    const PkbCandidate& option = n.candidates[c.candidate];
    const PkbMotionChoice own = PkbFromWords<PkbMotionChoice>(option.evaluation);
    const float m = n.side == 1 ? -1.0f : 1.0f;
    const PkbVec3 point{own.start[0] * m, own.start[1], own.start[2] * m};
    const int32_t side = n.side == 1 ? 1 : 0;
    if (!judge->CheckFoul(c.motion, variant, list, point, side, n.teamOfSide))
        return 255;
    const PkbPeriodTime time{n.period.period, n.period.counterA, n.period.counterB, n.period.time};
    const int32_t code =
        judge->SanctionClass(c.motion, variant, list, point, side, n.teamOfSide, time);
    PkbMotionChoice reaction;
    if (planner->FoulMotion(&reaction, PkbFromWords<PkbTarget>(option.target), chosen->first.play,
                            OptionPlanInput(n, *chosen), code) != 0)
        PlayFoulReaction(&c, reaction, variant);
    c.tail.sanction = code;
    return code;
}

bool PkbPlayTimeline::PlayFoulReaction(PkbActionChoice* c, const PkbMotionChoice& reaction,
                                       int32_t variant) {
    if (!PkbPlayPlanner::ValidMotion(reaction.motion))
        return false;
    // The reaction is played by the action's own players: each of its roles (in the variant
    // played and in variant 1, by which the actors are checked) must have one, and the fouler
    // must still be among them.
    PkbActionChoice r = *c;
    r.motion = static_cast<uint16_t>(reaction.motion);
    for (const int32_t v : {variant, 1}) {
        uint8_t part[8];
        PkbOutcomeJudge::GetParticipation(part, r.motion, v);
        for (int32_t i = 1; i < 8; ++i)
            if (part[i] != 0 && !r.roles[i].IsPlayer())
                return false;
        if (v == variant)
            std::copy(part, part + 8, r.roleFlags);
    }
    int32_t fouler = -1, fouled = -1;
    PkbActionSystem::FoulRoles(r, &fouler, &fouled);
    if (fouler < 0)
        return false;
    std::copy(reaction.ballTarget, reaction.ballTarget + 3, r.params.target);
    r.params.targetFacing = reaction.direction;
    r.params.maxBallSpeed = reaction.kickValue;
    *c = r;
    return true;
}

bool PkbPlayTimeline::AppliedSkill(PkbSkillRequest* r, const PkbPlayRecord& n, int32_t k,
                                   const int32_t list[8][2], int32_t motion, int32_t variant) {
    // The secondary skill 18 is noted, never applied.
    if (n.skills[k] < 0 || (k == 1 && n.skills[k] == PkbSkillSystem::kSecondarySkill))
        return false;
    r->skill = n.skills[k];
    r->role = static_cast<int8_t>(n.skillRoles[k]);
    r->list = list;
    r->motion = static_cast<int16_t>(motion);
    r->variant = static_cast<int8_t>(variant);
    r->sideMap[0] = n.teamOfSide[0];
    r->sideMap[1] = n.teamOfSide[1];
    return true;
}

PkbPlanInput PkbPlayTimeline::OptionPlanInput(const PkbPlayRecord& n, const PkbPlan& chosen) {
    // The candidate's plan entry, as the candidate list asked the planner for it: its own
    // plan's, another plan's (the source) or a teammate's without roles.
    const PkbCandidate& option = n.candidates[n.choice.candidate];
    const PkbPlan* source = option.source >= 0 ? n.plans.At(option.source) : nullptr;
    PkbPlanInput in;
    in.frame = &n;
    in.positions = &n.positions;
    in.timings = n.timings;
    in.side = n.side == 1 ? 1 : 0;
    in.kickKind = n.action.params.kickKind;
    in.roles = option.source == 0 ? chosen.participants
                                  : (source != nullptr ? source->participants : nullptr);
    in.actor =
        option.source == 0 ? PkbActionSystem::GetPlanFirstParticipant(chosen).pair : option.actor;
    if (in.actor.IsPlayer()) {
        const PkbPoseGroup& now = n.positions.players[in.actor.side][in.actor.slot].now;
        std::copy(now.position, now.position + 3, in.position);
        in.facing = now.facing;
    }
    return in;
}

const PkbSkillPlan* PkbPlayTimeline::ChooseSkills(PkbPlayRecord* out, const int32_t list[8][2],
                                                  int32_t variant) {
    auto* planner = dynamic_cast<const PkbPlayPlanner*>(GetComponent(PkbPlayPlanner::kId));
    auto* skills = dynamic_cast<PkbSkillSystem*>(GetComponent(PkbSkillSystem::kId));
    PkbPlayRecord& n = *out;
    const PkbActionChoice& c = n.choice;
    const PkbPlan* chosen = n.plans.current == 0 ? n.plans.At(0) : nullptr;
    if (planner == nullptr || skills == nullptr || chosen == nullptr || c.candidate < 0 ||
        c.candidate >= n.candidateCount)
        return nullptr;
    const PkbCandidate& option = n.candidates[c.candidate];
    const PkbPlanInput in = OptionPlanInput(n, *chosen);
    const PkbTarget target = PkbFromWords<PkbTarget>(option.target);
    const PkbMotionChoice own = PkbFromWords<PkbMotionChoice>(option.evaluation);
    PkbSkillCandidate table[2][5];
    if (!planner->ListSkillCandidates(table, target, chosen->first.play, own, in))
        return nullptr;
    PkbSkillChoiceRequest request;
    request.motion = static_cast<int16_t>(c.motion);
    request.list = list;
    request.sideMap[0] = n.teamOfSide[0];
    request.sideMap[1] = n.teamOfSide[1];
    request.candidates = table;
    int32_t primary = -1, primaryRole = -1, secondary = -1, secondaryRole = -1;
    const PkbSkillPlan* plan =
        skills->ChooseSkill(&primary, &primaryRole, &secondary, &secondaryRole, request, in.side);
    if (plan == nullptr)
        return nullptr;
    n.skills[0] = primary;
    n.skills[1] = secondary;
    n.skillRoles[0] = primaryRole;
    n.skillRoles[1] = secondaryRole;
    // The plan outlives the table: it is kept in the record's words for the second contest.
    skillPlan_ = *plan;
    for (int32_t k = 0; k < 2; ++k) {
        PkbSkillRequest r;
        if (AppliedSkill(&r, n, k, list, skillPlan_.motion, variant))
            skills->ApplySkill(r);
    }
    return &skillPlan_;
}

void PkbPlayTimeline::ClearSkills(const PkbPlayRecord& n, const int32_t list[8][2], int32_t motion,
                                  int32_t variant) {
    auto* skills = dynamic_cast<PkbSkillSystem*>(GetComponent(PkbSkillSystem::kId));
    for (int32_t k = 0; skills != nullptr && k < 2; ++k) {
        PkbSkillRequest r;
        if (AppliedSkill(&r, n, k, list, motion, variant))
            skills->ClearSkill(r);
    }
}

void PkbPlayTimeline::PlaySkillPlan(PkbActionChoice* c, const PkbSkillPlan& plan) {
    if (!PkbPlayPlanner::ValidMotion(plan.motion))
        return;
    const bool same = c->motion == static_cast<uint16_t>(plan.motion);
    c->motion = static_cast<uint16_t>(plan.motion);
    std::copy(plan.ballTarget, plan.ballTarget + 3, c->params.target);
    c->params.targetFacing = plan.direction;
    c->params.maxBallSpeed = plan.kickValue;
    if (same)
        return;  // the actors already fit the motion
    SetRoleFlags(c);
    ValidateActors(c);
}

void PkbPlayTimeline::RefreshActionInfo(PkbActionChoice* c) {
    ValidateActors(c);
    if (c->tail.variant >= 4 || c->tail.variant < 0)
        c->tail.variant = 1;
    if (static_cast<uint32_t>(c->tail.actionKind) >= 37u) {
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, c->motion, c->tail.variant);
        c->tail.subMotion = info.animation > 865 || info.animation < 0 ? 0 : info.animation;
        c->tail.flag = info.mirror;
        c->tail.actionKind = info.actionKind > 36 ? 0 : info.actionKind;
        c->tail.duration = PkbActionSystem::GetMotionLength(c->motion, c->tail.variant);
    }
}

int32_t PkbPlayTimeline::PlayKickKind(int32_t motion, int32_t variant, int32_t planned) {
    if (motion < 0 || motion >= PkbActionSystem::kMotions || variant < 0 || variant >= 4)
        return -1;
    if (planned >= 0 && planned < PkbKickKind::kKinds)
        return planned;
    // An option whose target names no kick (a dribble, a run) kicks as its outcome does: a
    // tackled dribble that sends the ball loose gives it the variant's kick.
    const PkbMotionRow* row = PkbOutcomeJudge::GetMotion(motion);
    const int32_t own = row != nullptr ? row->variants[variant].kickKind : -1;
    return (own >= 0 && own < PkbKickKind::kKinds) ? own : -1;
}

void PkbPlayTimeline::NoteBallContact(PkbPlayRecord* n, const PkbPlayRecord* previous) {
    // The ball came in the previous play: its actors are the flight's.
    PkbPair flight[8];
    for (int32_t r = 0; r < 8; ++r)
        flight[r] = previous != nullptr && previous->choice.roleFlags[r] != 0
                        ? previous->choice.roles[r]
                        : PkbPair{-1, -1};
    UpdateBallContact(&n->ballContact,
                      previous != nullptr ? previous->ballContact : PkbEmptyBallContact(), flight,
                      n->choice.tail.actionKind, n->choice, *n);
}

void PkbPlayTimeline::NoteHolder(PkbPlayRecord* n, const PkbPlayRecord* previous) {
    // The player the step's outcome gives the ball; while it runs loose or flies, the last one
    // who had it (the ball out of play and the restart side are judged by him).
    const PkbPair last = previous != nullptr ? previous->holder : kPkbNoPair;
    n->holder = n->outcome.target.pair.IsPlayer() ? n->outcome.target.pair : last;
    // A goal from this play names him and the teammate who had the ball before him (while he
    // keeps it, the one he had it from).
    n->afterHolder[0] = n->holder;
    const PkbPair before = last.IsPlayer() && last == n->holder ? previous->afterHolder[1] : last;
    n->afterHolder[1] = before.IsPlayer() && before.side == n->holder.side && before != n->holder
                            ? before
                            : kPkbNoPair;
}

PkbPlayTimeline::KeyPlayerCheck PkbPlayTimeline::CheckKeyPlayerState(int32_t s, int32_t t,
                                                                     bool confirmed) {
    const bool running = t == 1 || t == 2;
    KeyPlayerCheck k{s == 2 && running, false, 0};
    k.candidate = !k.direct && (s == 2 || running);
    if (k.candidate && confirmed)
        k.direct = true;
    k.mode = k.direct ? 2 : (t == 2 ? 1 : t);
    return k;
}

PkbPair PkbPlayTimeline::CheckKeyPlayer(PkbPlayRecord* n) {
    const PkbActionChoice& c = n->choice;
    if (c.candidate < 0 || c.candidate >= n->candidateCount ||
        c.candidate >= PkbPlayRecord::kCandidates)
        return kPkbNoPair;
    const PkbPair key = n->candidates[c.candidate].actor;
    if (!key.IsPlayer())
        return kPkbNoPair;
    for (int32_t slot = 0; slot < 8; ++slot)
        if (c.roleFlags[slot] != 0 && c.roles[slot] == key && kPkbActorSlots[slot].keyCheck == 0)
            return kPkbNoPair;
    // His state at the action: the motion state and its variant word.
    const PkbPoseGroup& at = n->positions.players[key.side][key.slot].atAction;
    const KeyPlayerCheck k = CheckKeyPlayerState(at.state, at.variant, false);
    n->keyPlayerMode = k.mode;
    return k.direct ? key : kPkbNoPair;
}

void PkbPlayTimeline::NoteKeyPlayer(PkbPlayRecord* n) {
    n->keyPlayer = CheckKeyPlayer(n);
    n->keyPlayerTime = n->keyPlayer.IsPlayer() ? n->positions.actionSerial : -1;
}

void PkbPlayTimeline::FinishPlay(PkbPlayRecord* n, const PkbPlayRecord* previous, int32_t variant) {
    auto* actions = dynamic_cast<PkbActionSystem*>(GetComponent(PkbActionSystem::kId));
    PkbActionChoice& c = n->choice;
    c.tail.variant = variant;
    const bool chosen = n->plans.current == 0;
    const bool valid = chosen && c.motion >= 0 && c.motion < PkbActionSystem::kMotions &&
                       variant >= 0 && variant < 4;
    n->stepTimes[0] = n->stepTimes[1] = n->stepTimes[2] = 0.0f;
    if (!valid) {
        // No action: nobody moves for the ball, which stays where the play began.
        c.tail.actionKind = 255;
        for (int32_t r = 0; r < 8; ++r)
            c.roleFlags[r] = 0;
        n->ballEnd = n->outcome.ball;
        NoteBallContact(n, previous);
        NoteKeyPlayer(n);
        return;
    }
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, c.motion, variant);
    c.tail.subMotion = info.animation;
    c.tail.flag = info.mirror;
    c.tail.actionKind = RemapCategory(info.actionKind, *n);
    c.tail.duration = PkbActionSystem::GetMotionLength(c.motion, variant);
    c.params.kickKind = PlayKickKind(c.motion, variant, c.params.kickKind);
    PkbOutcomeJudge::GetParticipation(c.roleFlags, c.motion, variant);
    // Where the motion is played: the chosen option's start.
    PkbPlacement at = n->outcome.ball;
    if (c.candidate >= 0 && c.candidate < n->candidateCount) {
        const PkbMotionChoice m =
            PkbFromWords<PkbMotionChoice>(n->candidates[c.candidate].evaluation);
        at = {{m.start[0], m.start[1], m.start[2]}, m.startFacing, static_cast<uint8_t>(m.anchor)};
    }
    for (int32_t r = 0; r < 8; ++r) {
        PkbScheduleEntry& e = c.schedule[r];
        e = {};
        if (c.roleFlags[r] == 0)
            continue;
        const PkbMotionPoint& pt = info.points[r];
        e.first.time = pt.startFrame;
        e.second.time = pt.endFrame;
        PkbActionSystem::RoleStartPlacement(e.first.position, &e.first.facing, at, info, r);
        PkbActionSystem::RoleEndPlacement(e.second.position, &e.second.facing, at, info, r);
    }
    if (c.roleFlags[0] != 0) {
        const PkbScheduleGroup& b = c.schedule[0].second;
        n->ballEnd = {{b.position[0], b.position[1], b.position[2]}, b.facing, 0};
    } else {
        n->ballEnd = n->outcome.ball;
    }
    RefreshActionInfo(&c);
    // A foul leaves the ball at rest: the next step stops play for it.
    if (static_cast<uint32_t>(c.tail.sanction) < 12u)
        c.tail.actionKind = kFoulCategory;
    NoteBallContact(n, previous);
    const float extra = actions != nullptr
                            ? actions->ComputeExtraTime(n->participantTimes, *n, c, at, previous)
                            : 0.0f;
    PkbActionSystem::ComputeActionTimes(n->stepTimes, c.motion, c.tail.variant, c.tail.actionKind,
                                        extra);
    for (int32_t r = 0; r < 8; ++r)
        if (c.roleFlags[r] != 0) {
            c.schedule[r].first.time += n->stepTimes[2];
            c.schedule[r].second.time += n->stepTimes[2];
        }
    if (actions == nullptr) {
        NoteKeyPlayer(n);
        return;
    }
    PkbActionSystem::UpdateClaimTimes(n->claims, *n, n->timings, c, n->plans, n->positions);
    PkbActionSystem::PkbActionTimeInputs in;
    in.decision = &n->decision.record;
    in.actions = n->actions;
    in.actionCount = n->actionCount;
    in.plans = &n->plans;
    in.claims = n->claims;
    actions->UpdateActionTimePoses(&n->positions, *n, in);
    actions->BuildAllMoveSchedules(&n->positions, *n, n->plans, n->claims, previous,
                                   previous != nullptr ? previous->claims : nullptr);
    int32_t offsideSerial = -1;
    actions->FindOffsidePlayer(&c.offside, &offsideSerial, *n, c, n->positions, previous);
    NoteKeyPlayer(n);
    // Open play costs the participants their stamina; the plays simulated only to learn a
    // restart's hint are thrown away and cost nothing.
    auto* judge = dynamic_cast<PkbOutcomeJudge*>(GetComponent(PkbOutcomeJudge::kId));
    if (judge != nullptr && !hinting_ && static_cast<uint32_t>(n->deadBall.code) >= 14u) {
        int32_t list[8][2];
        for (int32_t r = 0; r < 8; ++r) {
            const bool used = c.roleFlags[r] != 0 && c.roles[r].IsPlayer();
            list[r][0] = used ? c.roles[r].side : -1;
            list[r][1] = used ? c.roles[r].slot : 0;
        }
        judge->ChargeStamina(c.motion, c.tail.variant, list);
    }
}

void PkbPlayTimeline::DecideAction(PkbPlayRecord* n, const PkbPlayRecord* previous) {
    const int32_t option = ChooseOption(n);
    SelectOption(n, option);
    if (auto* actions = dynamic_cast<PkbActionSystem*>(GetComponent(PkbActionSystem::kId)))
        actions->BindKeeperRole(&n->choice, *n);
    ValidateActors(&n->choice);
    FinishPlay(n, previous, ChooseVariant(n, previous));
}
