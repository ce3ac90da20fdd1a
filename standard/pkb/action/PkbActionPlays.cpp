// Plays of a candidate action: the play choosers build a list of options, the play choice picks
// one by facing, motion and the partner's timing, and the plan binds the play's roles to players.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "standard/pkb/action/PkbActionCommon.h"
#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayFlagTable.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/action/PkbRoleFlags.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbComponent9.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

using A = PkbActionSystem;

namespace {

// Measures ground distance between two points: index 1 is the height and is left out, so a raised
// point counts as if it lay on the pitch.
float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The kind is stored one higher than the enumerator so that 0 stays free to mean "no filter";
// ChoosePlay takes the one off again. Change both places together.
PkbFacingFilter FilterOf(A::Filter f) {
    return {static_cast<int32_t>(f) + 1, 0};
}

// ChoosePlay reads kind 0 as Filter::kKeepFacing, so an option with this filter still goes through
// ApplyFilter and the sector test.
constexpr PkbFacingFilter kNoFilter{0, 0};

// Target rows whose plays hand the ball to a receiver.
bool RowHasReceiver(int32_t row) {
    return (row >= 5 && row <= 10) || row == 17 || row == 21;
}

}  // namespace

// ---- References and claims ----

const PkbRoleRef* A::FindRef(const PkbCandidateAction& c, int32_t role) {
    // The first entry with the role and a real player wins; an entry that has the role but no
    // player is passed over. The result points into the candidate's own array, so it must not
    // outlive the candidate.
    for (const PkbRoleRef& r : c.refs) {
        if (r.role == role && r.pair.IsPlayer())
            return &r;
    }
    return nullptr;
}

// A reference is claimable when its entry has a nonzero claimable mark and a plan other than 0.
// The value -1 that ReleaseClaims writes passes this test. Without a claim table the answer is
// null, which drops every option that needs a partner.
const PkbRoleRef* A::FindClaimableRef(const PkbCandidateAction& c, const PkbClaim (*claims)[11],
                                      int32_t role) {
    const PkbRoleRef* r = FindRef(c, role);
    if (r == nullptr || claims == nullptr)
        return nullptr;
    const PkbClaim& e = claims[r->pair.side][r->pair.slot];
    return (e.claimable != 0 && e.plan != 0) ? r : nullptr;
}

// Undoes what PlanCandidate wrote for one plan number. It goes through both sides and all eleven
// slots, so every claim with this number is released, whichever call made it; the number must
// therefore belong to one plan at a time.
void A::ReleaseClaims(PkbClaim (*claims)[11], int32_t number,
                      const PkbTimingRecord (*timings)[11]) {
    if (claims == nullptr)
        return;
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbClaim& e = claims[side][slot];
            if (e.plan != number)
                continue;
            e.plan = -1;
            e.role = 255;
            // The busy time goes back to the value in the timing table, or to zero when the caller
            // has no table.
            e.busy = timings != nullptr ? timings[side][slot].busy : 0.0f;
        }
    }
}

// Appends an option, or returns 0 and leaves the list as it was when the list is full or the
// partner cannot be claimed. The choosers ignore that result: an option without its partner simply
// drops out and the others compete. A partnerRole outside 0 to 7, such as -1, means the play needs
// no partner.
int32_t A::AddPlayOption(PkbPlayList* list, int32_t priority, int32_t play, int32_t mask,
                         PkbFacingFilter filter, const PkbCandidateAction& c,
                         const PkbClaim (*claims)[11], int32_t partnerRole, int32_t noTiming) {
    if (list == nullptr || list->count < 0 || list->count >= PkbPlayList::kOptions)
        return 0;
    const PkbRoleRef* partner = nullptr;
    if (partnerRole >= 0 && partnerRole <= 7) {
        partner = FindClaimableRef(c, claims, partnerRole);
        if (partner == nullptr)
            return 0;
    }
    // The partner pointer refers to the candidate's reference array, so the list is valid no
    // longer than the candidate.
    list->options[list->count++] = {priority, play, mask, partner, noTiming, filter};
    return 1;
}

// Searches the threats by attacker slot and answers only for players of the snapshot's side;
// FindThreatOfDefender is the counterpart for the other side. The count is clamped to 11 before it
// is used as a loop bound.
const PkbThreat* A::FindThreatOfAttacker(const PkbDecisionRecord* record, const PkbPair& player,
                                         const PkbSnapshot& s) {
    if (record == nullptr || !player.IsPlayer() || player.side != s.side)
        return nullptr;
    const int32_t n = std::clamp(record->threatCount, 0, 11);
    for (int32_t i = 0; i < n; ++i) {
        if (record->threats[i].attacker == player.slot)
            return &record->threats[i];
    }
    return nullptr;
}

// ---- Play choice ----

float A::TravelTime(const PkbPlayer* p, const PkbPair& pair, float d, float t,
                    const PkbSnapshot& s) {
    // FLT_MAX stands for "cannot get there", so an unknown or motionless player loses every
    // comparison of times without a special case in the caller.
    if (p == nullptr)
        return FLT_MAX;
    const int32_t profile = pair.side != s.side ? 1 : 0;
    const float v0 = p->GetRunSpeed(profile, s.possessionTime + t);
    if (!(v0 > 0.0f))
        return FLT_MAX;
    // The speed is read a second time for the moment he would arrive at his first speed, and the
    // two durations are averaged. With d = 10, 8 at the start and 5 at the end, that is (1.25 + 2)
    // / 2 = 1.625.
    const float v1 = p->GetRunSpeed(profile, s.possessionTime + t + d / v0);
    if (!(v1 > 0.0f))
        return FLT_MAX;
    return (d / v0 + d / v1) * 0.5f;
}

bool A::ChoosePlay(PkbPlayChoice* first, PkbPlayChoice* second, const PkbPlacement& target,
                   const PkbPlayList& list, const PkbRoleRef& player,
                   const PkbPlayContext& c) const {
    // The early returns differ: a missing output or frame leaves both choices untouched, while a
    // missing deciding player still resets the first choice. The second choice is not reset at
    // all, so callers must hand in one that already holds a sensible value.
    if (first == nullptr || second == nullptr || c.frame == nullptr)
        return false;
    *first = kPkbNoPlayChoice;
    if (!player.pair.IsPlayer())
        return false;  // no deciding player: no play
    const PkbSnapshot& s = *c.frame;
    // P1 and B1 hold the priority and partner time of the first choice, P2 and B2 those of the
    // second. Priorities start at -1, so an option of priority 0 can win.
    int32_t P1 = -1, P2 = -1;
    float B1 = FLT_MAX, B2 = FLT_MAX;
    // The first step time of the previous snapshot counts only when a previous choice is known
    // too; it is used below to work out where the partner was when his spare time began.
    const float L =
        c.prevChoice != nullptr && c.previous != nullptr ? c.previous->stepTimes[0] : 0.0f;
    // True when the deciding player is also the contact player of the previous choice. Options
    // that depend on a partner's timing are then passed over.
    const bool contact = c.prevChoice != nullptr && c.prevChoice->contact.IsPlayer() &&
                         c.prevChoice->contact == player.pair;
    const bool restart = s.restart.kind >= 0 && s.restart.kind <= 6;
    PkbTeam* ownTeam = TeamOnSide(s, player.pair.side);
    const PkbPlayer* decider =
        ownTeam != nullptr ? ownTeam->GetPlayerBySlot(player.pair.slot) : nullptr;
    const int32_t n = std::clamp(list.count, 0, PkbPlayList::kOptions);
    for (int32_t i = 0; i < n; ++i) {
        const PkbPlayOption& o = list.options[i];
        // An option below the priority already won cannot become the first choice, so it is
        // dropped before any geometry is done. It therefore cannot become the second choice
        // either, which makes the order of the list matter.
        if (o.priority < P1 || o.play < 0 || o.play >= 56)
            continue;
        const PkbPlayRow* row = PkbPlayTable::Row(o.play);
        const Filter filter =
            o.filter.kind > 0 ? static_cast<Filter>(o.filter.kind - 1) : Filter::kKeepFacing;
        int32_t variant = -1, facing = 0;
        // Variants are tried in the order of the play's row, and the first one that passes the
        // mask, the filter and the sector test is kept. Bit v of the mask permits variant v: mask
        // 17 permits 0 and 4, mask 63 permits all six.
        for (uint8_t v : row->variants) {
            if (v >= 6 || ((o.mask >> v) & 1) == 0)
                continue;
            int32_t f = 0;
            if (ApplyFilter(filter, &f, v, target, player, s) == 0)
                continue;
            // The filter proposes a facing, and the variant counts only if that facing puts it in
            // one of the sectors FacingSectors reports. The facing is kept along with the variant
            // because the placement needs it.
            if (((FacingSectors(f, target, player, s) >> v) & 1u) != 0) {
                variant = v;
                facing = f;
                break;
            }
        }
        if (variant < 0)
            continue;
        // The position stays that of the target and only the facing is replaced, so options do not
        // disturb one another's placement.
        PkbPlacement placement = target;
        placement.facing = facing;
        int32_t motion = 0, motionVariant = 0;
        if (GetPlayMotion(&motion, &motionVariant, o.play, player.role) == 0)
            continue;
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, motion, motionVariant);
        float arrival = 0.0f;
        // The deciding player's arrival is his travel time to the start of the motion plus the
        // time stamp of his present pose. At a restart, or without positions, it stays zero.
        if (!restart && c.positions != nullptr) {
            const PkbPoseGroup& now = c.positions->players[player.pair.side][player.pair.slot].now;
            float at[3] = {0, 0, 0};
            int32_t f = 0;
            RoleStartPlacement(at, &f, placement, info, player.role);
            arrival = TravelTime(decider, player.pair, Flat(now.position, at), 0.0f, s) + now.time;
        }
        const PkbRoleRef* partner = o.partner;
        bool take = false;
        // These options are judged on priority alone. The comparison is strict, so among such
        // options of equal priority the one listed first stays. AddPlayOption order is thus part
        // of the choosers' meaning.
        if (partner == nullptr || !partner->pair.IsPlayer() || restart || o.noTiming != 0) {
            take = o.priority > P1;
        } else if (contact) {
            take = false;
        } else if (c.prevPositions == nullptr || c.timings == nullptr) {
            continue;
        } else {
            // Whether the partner gets to the ball point in time.
            const PkbPair& q = partner->pair;
            float ball[3] = {0, 0, 0};
            int32_t f = 0;
            RoleStartPlacement(ball, &f, placement, info, partner->role);
            // When the ball timing has run out or is zero, the stored third value replaces the
            // motion's own start frame. The difference is then held at zero or above, so S is the
            // time left before the motion must start.
            const float start =
                s.ballTiming[0] > 0.0f ? GetBallStartFrame(motion, motionVariant) : s.ballTiming[2];
            const float S = std::max(s.ballTiming[0] - start, 0.0f);
            const PkbTimingRecord& t = c.timings[q.side][q.slot];
            // Drops the option when the partner is still occupied past the start. With busy 1.5,
            // idle 0.4 and S 1.0 the rest is 0.1, so he is too late; InTime makes a similar test.
            if (t.busy - t.idle - S > 0.0f)
                continue;
            // The partner has until the later of the deciding player's arrival and the start of
            // the motion.
            const float G = std::max(arrival, S);
            PkbTeam* team = TeamOnSide(s, q.side);
            const PkbPlayer* pp = team != nullptr ? team->GetPlayerBySlot(q.slot) : nullptr;
            float F = pp != nullptr ? pp->GetFatigueB() : 0.0f;
            const PkbThreat* threat = FindThreatOfAttacker(c.record, player.pair, s);
            // When the partner is the very marker of the deciding player, the threat's time is
            // taken off his GetFatigueB value, but not below zero.
            if (threat != nullptr && threat->marker == q.slot)
                F = std::max(F - threat->time, 0.0f);
            // E is the partner's head start: his idle time less whatever holds him longest. With
            // idle 1.2, busy 0.3 and F 0.5 it is 0.7. A negative E is a delay, and subtracting it
            // below lengthens his time.
            const float E = t.idle - std::max(t.busy, F);
            const PkbPlayerPlan& prev = c.prevPositions->players[q.side][q.slot];
            float pos[3] = {prev.atAction.position[0], prev.atAction.position[1],
                            prev.atAction.position[2]};
            // A partner with a head start is measured from where he was when it began, which can
            // lie between his earlier pose and his pose at the action. Without a head start the
            // pose at the action is used as it stands.
            if (E > 0.0f) {
                float from[3] = {prev.now.position[0], prev.now.position[1], prev.now.position[2]};
                float fromTime = prev.now.time;
                if (c.prevChoice != nullptr) {
                    // If he had a role in the previous choice, his run began at the end of that
                    // role's schedule, so its position and time replace his earlier pose. The
                    // first matching role is taken.
                    for (int32_t r = 0; r < 8; ++r) {
                        if (c.prevChoice->roleFlags[r] != 0 && c.prevChoice->roles[r] == q) {
                            const PkbScheduleGroup& g = c.prevChoice->schedule[r].second;
                            std::copy(g.position, g.position + 3, from);
                            fromTime = g.time;
                            break;
                        }
                    }
                }
                const float delay = c.prevChoice != nullptr
                                        ? GetRestartDelay(c.previous, c.prevChoice->motion,
                                                          c.prevChoice->tail.variant)
                                        : 0.0f;
                // The moment to look at, on the previous snapshot's clock: its first step time
                // less the head start and the restart delay of the previous motion.
                const float query = L - E - delay;
                const float v = pp != nullptr
                                    ? pp->GetRunSpeed(q.side != s.side ? 1 : 0, s.possessionTime)
                                    : 0.0f;
                const float dist = Flat(from, pos);
                // Before the run began he stands at its origin; during it he is placed in
                // proportion to the time run; after it, or with no speed, he stays at the pose at
                // the action. Starting at 0.5 with speed 6 over a distance of 9, he is halfway at
                // 1.25, since k = 0.75 * 6 / 9 = 0.5.
                if (!(query > fromTime)) {
                    std::copy(from, from + 3, pos);
                } else if (v > 0.0f && query <= fromTime + dist / v && dist > 0.0f) {
                    const float k = (query - fromTime) * v / dist;
                    for (int32_t a = 0; a < 3; ++a)
                        pos[a] = from[a] + (pos[a] - from[a]) * k;
                }
            }
            const float N = TravelTime(pp, q, Flat(pos, ball), 0.0f, s) - E;
            // In time and of higher priority, or of equal priority with a quicker partner, makes
            // the option the first choice. Anything else that was weighed, a late partner or an
            // in-time one beaten by the current best, competes for the second choice. A first
            // choice that is replaced later does not move down to second.
            if (N <= G && (P1 < o.priority || (P1 == o.priority && N < B1))) {
                take = true;
                B1 = N;
            } else if (P2 < o.priority || (P2 == o.priority && N < B2)) {
                *second = {
                    static_cast<uint8_t>(o.play), static_cast<uint8_t>(variant), {0, 0}, placement};
                P2 = o.priority;
                B2 = N;
            }
        }
        if (take) {
            *first = {
                static_cast<uint8_t>(o.play), static_cast<uint8_t>(variant), {0, 0}, placement};
            P1 = o.priority;
        }
    }
    // Play numbers from 56 up mean that nothing was chosen.
    return first->play < 56;
}

// Both outputs are written only on success. Failure covers an unknown play, a motion outside the
// table and a motion with no variant for this role.
int32_t A::GetPlayMotion(int32_t* motion, int32_t* variant, int32_t play, int32_t role) {
    const PkbPlayRow* row = PkbPlayTable::Row(play);
    if (row == nullptr || row->motion < 0 || row->motion >= kMotions)
        return 0;
    const int32_t v = ChooseMotionVariant(row->motion, role);
    if (v < 0)
        return 0;
    *motion = row->motion;
    *variant = v;
    return 1;
}

// ---- Plans ----

int32_t A::PlanCandidate(PkbPlan* plan, PkbClaim (*claims)[11], const PkbCandidateAction& cand,
                         int32_t value, const PkbPlayContext& c, int32_t number) const {
    // From here to the end the plan is all or nothing: the chooser fills the two choices, the
    // participants are claimed one by one under the plan's number, and any missing participant
    // resets the plan and gives the claims back.
    if (plan == nullptr || claims == nullptr)
        return 0;
    *plan = kPkbEmptyPlan;
    int32_t play = 255;
    // The choosers dereference c.frame without testing it themselves, so they depend on this
    // check. A kind beyond the table leaves play at 255, which has no row.
    if (cand.kind < kChoosers && c.frame != nullptr) {
        play = (this->*kChooserTable[cand.kind])(plan, cand, claims, c);
    }
    const PkbPlayRow* row = play < 56 ? PkbPlayTable::Row(play) : nullptr;
    bool ok = row != nullptr;
    if (ok) {
        plan->value = value;
        plan->target = cand.target;
        plan->receiver = {-1, -1};
        // The receiver's role counts only for rows that hand the ball on. Otherwise 255 stands in,
        // which no participant can match because roles of 8 and above are skipped below.
        const int32_t h =
            (cand.target.row < 22 && RowHasReceiver(cand.target.row)) ? cand.receiverRole : 255;
        int32_t k = 0;
        const int32_t count = std::min<int32_t>(row->participantCount, 2);
        for (int32_t i = 0; i < count && ok; ++i) {
            const int32_t role = row->roles[i];
            // A role of 8 or more marks an unused place in the row and is not an error.
            if (role >= 8)
                continue;
            const PkbRoleRef* ref = FindRef(cand, role);
            // A play that names a role the candidate cannot fill fails as a whole.
            if (ref == nullptr) {
                ok = false;
                break;
            }
            plan->participants[k++] = *ref;
            PkbClaim& e = claims[ref->pair.side][ref->pair.slot];
            e.plan = number;
            e.role = static_cast<uint8_t>(role);
            if (role == h)
                plan->receiver = ref->pair;
        }
        // The participant array has four places and a play fills at most two; the rest get the
        // empty role that GetPlanParticipant looks for.
        for (; ok && k < 4; ++k)
            plan->participants[k] = kPkbNoRole;
    }
    if (!ok) {
        *plan = kPkbEmptyPlan;
        // The first participant may have been claimed before the second was found missing, so the
        // claims must be released here or that player would stay bound to a plan that does not
        // exist.
        ReleaseClaims(claims, number, c.timings);
        return 0;
    }
    return 1;
}

// ---- The small choosers ----

int32_t A::ChooseWith(PkbPlan* plan, const PkbCandidateAction& cand, int32_t role,
                      const PkbPlayList& list, const PkbPlacement& at,
                      const PkbPlayContext& c) const {
    const PkbRoleRef* decider = FindRef(cand, role);
    // 255 is the choosers' shared answer for "no play"; PlanCandidate turns it into a failed plan.
    if (decider == nullptr)
        return 255;
    ChoosePlay(&plan->first, &plan->second, at, list, *decider, c);
    return plan->first.play;
}

// Writes the option straight into the list instead of using AddPlayOption, so no claim is looked
// up and no partner is timed. The play is taken if one of its variants passes the filter and its
// motion can be found.
int32_t A::ChooseSingle(PkbPlan* plan, const PkbCandidateAction& cand, int32_t role, int32_t play,
                        int32_t mask, PkbFacingFilter filter, const PkbPlacement& at,
                        const PkbPlayContext& c) const {
    PkbPlayList list{};
    list.options[list.count++] = {0, play, mask, nullptr, 0, filter};
    return ChooseWith(plan, cand, role, list, at, c);
}

int32_t A::DeciderSideFlag(const PkbCandidateAction& cand, int32_t role,
                           const PkbSnapshot& s) const {
    const PkbRoleRef* r = FindRef(cand, role);
    PkbTeam* team = r != nullptr ? TeamOnSide(s, r->pair.side) : nullptr;
    const PkbPlayer* p = team != nullptr ? team->GetPlayerBySlot(r->pair.slot) : nullptr;
    // An unknown player gives 0, and since the callers compare with 1 they then use the second
    // play of the pair.
    return p != nullptr ? p->GetSideCodeFlag() : 0;
}

int32_t A::ChoosePlayWithFallbacks(PkbPlan* plan, const PkbCandidateAction& cand,
                                   const PkbClaim (*claims)[11], int32_t play,
                                   const PkbPlayContext& c) const {
    PkbPlayList list{};
    // Role 4 must be claimable for this option, but the last argument of 1 switches off its
    // timing, so priority alone decides. For play 7 the order is 7, then 9, then 6; for play 8 it
    // is 8, 10, 6; any other play goes directly to 6.
    AddPlayOption(&list, 2, play, 63, kNoFilter, cand, claims, 4, 1);
    if (play == 7 || play == 8)
        AddPlayOption(&list, 1, play == 7 ? 9 : 10, 63, kNoFilter, cand, claims, 4, 1);
    // Play 6 needs no partner and so remains when role 4 is missing or already claimed.
    AddPlayOption(&list, 0, 6, 63, kNoFilter, cand, claims, -1, 0);
    return ChooseWith(plan, cand, 1, list, cand.placement, c);
}

// One function is instantiated per decision kind for the table below; the kinds missing from the
// switch go to default, which in that table means kind 17.
template <int32_t Kind>
int32_t A::ChoosePlayKind(PkbPlan* plan, const PkbCandidateAction& cand,
                          const PkbClaim (*claims)[11], const PkbPlayContext& c) const {
    const PkbSnapshot& s = *c.frame;
    switch (Kind) {
        case 1:
            return ChoosePlayWithFallbacks(plan, cand, claims, 7, c);
        case 2:
            return ChoosePlayWithFallbacks(plan, cand, claims, 8, c);
        case 3:
            return ChooseSingle(plan, cand, 3, 11, 63, FilterOf(Filter::kPresetFacing),
                                cand.placement, c);
        // Role 6 plays from where he stands, not from the candidate's target: the position is his
        // own, the facing points to the ball's start, and reference 6 names the role the placement
        // belongs to.
        case 8: {
            const PkbRoleRef* keeper = FindRef(cand, 6);
            if (keeper == nullptr || c.positions == nullptr)
                return 255;
            PkbPlacement at = cand.placement;
            const float* p =
                c.positions->players[keeper->pair.side][keeper->pair.slot].now.position;
            std::copy(p, p + 3, at.position);
            at.facing = AngleOf(s.action.ballStart[0] - p[0], s.action.ballStart[2] - p[2]);
            at.reference = 6;
            return ChooseSingle(plan, cand, 6, 38, 63, kNoFilter, at, c);
        }
        case 9:
        case 10: {
            // With an opposing player in role 3 there is no play for our own role 3 here, so the
            // choice passes to role 6 in ChooseCoverPlay.
            if (s.action.opposing3.IsPlayer())
                return ChooseCoverPlay(plan, cand, claims, c);
            const PkbRoleRef* r3 = FindRef(cand, 3);
            if (r3 == nullptr || c.positions == nullptr)
                return 255;
            const float* k3 = c.positions->players[r3->pair.side][r3->pair.slot].now.position;
            PkbPlacement at = cand.placement;
            at.position[1] = 0.0f;
            // For kind 10 the placement moves to the player himself. The vector k is then zero,
            // the cross product is zero too, and the facing becomes the direction to the ball.
            if (Kind == 10)
                std::copy(k3, k3 + 3, at.position);
            const float k[2] = {k3[0] - at.position[0], k3[2] - at.position[2]};
            const float* ball = s.outcome.ball.position;
            const float b[2] = {ball[0] - at.position[0], ball[2] - at.position[2]};
            const float cross = k[1] * b[0] - k[0] * b[1];
            // Angles run 65536 to a full turn, so 16384 is a quarter turn. The facing is square to
            // the line towards the player, and the sign of the cross product picks which of the
            // two sides.
            if (cross > 0.0f)
                at.facing = AngleOf(k[0], k[1]) + 16384;
            else if (cross < 0.0f)
                at.facing = AngleOf(k[0], k[1]) - 16384;
            else
                at.facing = AngleOf(b[0], b[1]);
            at.reference = Kind == 10 ? 3 : 0;
            // Mask 1 leaves variant 0 as the only one allowed.
            return ChooseSingle(plan, cand, 3, Kind == 9 ? 36 : 37, 1,
                                FilterOf(Filter::kFacingWithinSixth), at, c);
        }
        case 11:
            return ChooseSingle(plan, cand, 1, 42, 63, kNoFilter, cand.placement, c);
        case 12:
            return ChooseSingle(plan, cand, 1, DeciderSideFlag(cand, 1, s) == 1 ? 43 : 44, 63,
                                kNoFilter, cand.placement, c);
        case 13:
            return ChooseSingle(plan, cand, 1, 45, 63, kNoFilter, cand.placement, c);
        case 14:
            return ChooseSingle(plan, cand, 1, 46, 63, kNoFilter, cand.placement, c);
        case 15:
            return ChooseSingle(plan, cand, 1, DeciderSideFlag(cand, 1, s) == 1 ? 47 : 48, 63,
                                kNoFilter, cand.placement, c);
        case 16: {
            const bool one = DeciderSideFlag(cand, 1, s) == 1;
            // Without a decision record this is false, so plays 51 and 52 are used.
            const bool free = c.record != nullptr && c.record->attack.situation == 16;
            const int32_t play = free ? (one ? 49 : 50) : (one ? 51 : 52);
            return ChooseSingle(plan, cand, 1, play, 63, kNoFilter, cand.placement, c);
        }
        default: {
            PkbPlayList list{};
            const PkbFacingFilter third = FilterOf(Filter::kFacingWithinThird);
            // Plays 55 and 54 share a priority, so when timing counts the one that role 5 reaches
            // sooner wins. Play 53 has no partner and is left when neither of them is in time.
            AddPlayOption(&list, 1, 55, 63, third, cand, claims, 5, 0);
            AddPlayOption(&list, 1, 54, 63, third, cand, claims, 5, 0);
            AddPlayOption(&list, 0, 53, 63, kNoFilter, cand, claims, -1, 0);
            return ChooseWith(plan, cand, 2, list, cand.placement, c);
        }
    }
}

// ---- Candidate and plan helpers ----

int32_t A::IsPlayParticipant(int32_t play, int32_t role) {
    const PkbPlayRow* row = PkbPlayTable::Row(play);
    // The range test keeps the row's filler values of 8 and above from matching a role.
    if (row == nullptr || role < 0 || role >= 8)
        return 0;
    return (row->roles[0] == role || row->roles[1] == role) ? 1 : 0;
}

int32_t A::KeepInMode(int32_t play, int32_t actionKind, bool modeB) {
    const PkbPlayFlagRow* row = PkbPlayFlagTable::Row(play);
    // -1 means the play has no such mode: modeB looks at flagC, otherwise flagA decides. It is
    // distinct from 0, which means the mode exists but is not kept.
    if (row == nullptr || (modeB ? row->flagC : row->flagA) == 0)
        return -1;
    // A nonzero keepIn is passed on unchanged. Zero leaves the decision to the action kind, whose
    // byteE must be 0 for a result of 1; an unknown kind gives 0.
    if (row->keepIn != 0)
        return row->keepIn;
    const PkbActionKindRow* kind = PkbActionKindTable::Row(actionKind);
    return (kind != nullptr && kind->byteE == 0) ? 1 : 0;
}

int32_t A::GetPlayFlagB(int32_t play) {
    const PkbPlayFlagRow* row = PkbPlayFlagTable::Row(play);
    return row != nullptr ? row->flagB : 0;
}

PkbRoleRef A::GetPlanParticipant(const PkbPlan& plan, int32_t index) {
    // The index wraps within the four places, so 5 reads place 1. An empty or unbound place comes
    // back as kPkbNoRole.
    const PkbRoleRef& r = plan.participants[index & 3];
    return (r.role < 8 && r.pair.IsPlayer()) ? r : kPkbNoRole;
}

int32_t A::PlaceRelativeToLine(PkbPositions* block, const PkbPair& player, int32_t mode) {
    if (block == nullptr || !player.IsPlayer())
        return 0;
    // Side 1 is mirrored so that a larger z means the same direction of play for both sides; the
    // result is mirrored back when it is stored.
    const float c = player.side == 1 ? -1.0f : 1.0f;
    PkbPoseGroup& at = block->players[player.side][player.slot].atAction;
    const float z = at.position[2] * c;
    const float line = block->lines[1 - player.side].atAction.point[2] * c;
    // Mode 1 keeps the player no more than 1.6 past the line, mode 2 puts him at least 2.0 past
    // it, and other modes allow 1.0. For side 1 with z -30 and the line at -27, the mirrored
    // values are 30 and 27: mode 0 gives 28 and stores -28, mode 2 keeps -30.
    float out = std::min(z, line + 1.0f);
    if (mode == 1)
        out = std::min(z, line + 1.6f);
    else if (mode == 2)
        out = std::max(z, line + 2.0f);
    at.position[2] = out * c;
    // The mode is kept with the pose: FindOffsidePlayer later looks for a 2 here in the previous
    // snapshot.
    at.offside = mode;
    return 1;
}

int32_t A::GetNowOffsideCode(const PkbPair& player, const PkbPositions& block) {
    return player.IsPlayer() ? block.players[player.side][player.slot].now.offside : -1;
}

void A::PlaceParticipantsAtEnd(PkbPositions* block, const PkbPlacement& ball,
                               const PkbSnapshot& s) {
    if (block == nullptr)
        return;
    const PkbActionChoice& ch = s.choice;
    // Only the low byte counts, so a variant of -1 becomes 255 and is refused by the range test
    // below.
    const int32_t variant = ch.tail.variant & 0xff;
    if (ch.motion < 0 || ch.motion >= kMotions || variant > 3)
        return;
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, ch.motion, variant);
    for (int32_t r = 0; r < 8; ++r) {
        if (ch.roleFlags[r] == 0)
            continue;
        PkbPoseGroup* pose = nullptr;
        // Role 0 is the ball itself, which has its own pose; the other roles write to their
        // player's present pose, and a role without a player is skipped.
        if (r == 0)
            pose = &block->ballNow;
        else if (ch.roles[r].IsPlayer())
            pose = &block->players[ch.roles[r].side][ch.roles[r].slot].now;
        if (pose != nullptr)
            RoleEndPlacement(pose->position, &pose->facing, ball, info, r);
    }
}

// ---- The choosers of the main decision kinds ----

const PkbThreat* A::FindThreatOfDefender(const PkbDecisionRecord* record, const PkbPair& player,
                                         const PkbSnapshot& s) {
    // Answers only for the side that is not the snapshot's side, and matches the marker's slot
    // where FindThreatOfAttacker matches the attacker's.
    if (record == nullptr || !player.IsPlayer() || player.side == s.side)
        return nullptr;
    const int32_t n = std::clamp(record->threatCount, 0, 11);
    for (int32_t i = 0; i < n; ++i) {
        if (record->threats[i].marker == player.slot)
            return &record->threats[i];
    }
    return nullptr;
}

int32_t A::MarkingModeOfRole(const PkbCandidateAction& cand, int32_t role,
                             const PkbPlayContext& c) const {
    const PkbRoleRef* r = FindRef(cand, role);
    // The frame is used without a test, so callers must have one. A role without a threat gives
    // -1, which fits none of the modes the main chooser looks for.
    const PkbThreat* t = r != nullptr ? FindThreatOfDefender(c.record, r->pair, *c.frame) : nullptr;
    return t != nullptr ? t->mode : -1;
}

const PkbPlayer* A::PlayerOf(const PkbSnapshot& s, const PkbRoleRef* r) const {
    // Accepts a null reference, so callers can pass the result of FindRef on directly and test the
    // player alone.
    PkbTeam* team = r != nullptr ? TeamOnSide(s, r->pair.side) : nullptr;
    return team != nullptr ? team->GetPlayerBySlot(r->pair.slot) : nullptr;
}

bool A::InterceptAt(PkbPlacement* at, const PkbRoleRef& p, int32_t technique, float reach,
                    float extraReach, int32_t point, bool checkWindow, bool sideFacing,
                    const PkbPlayContext& c) const {
    const PkbSnapshot& s = *c.frame;
    const PkbPlayer* player = PlayerOf(s, &p);
    // The output placement is written only when everything succeeds, so on false the caller's
    // value is unchanged. The steps are: find the stretch of the ball's way he can reach, take its
    // point nearest to him, then derive the facing.
    if (player == nullptr || c.positions == nullptr)
        return false;
    const float goalRadius = PitchValue(4) + PitchValue(5);
    const float busy = c.timings != nullptr ? c.timings[p.pair.side][p.pair.slot].busy : 0.0f;
    // He can start once he is no longer busy and his GetFatigueA value has passed, so the larger
    // of the two is handed on as the offset.
    const float offset = std::max(busy, player->GetFatigueA());
    float E[3], X[3], t0 = 0.0f, t1 = 0.0f;
    if (ComputeKickInterception(E, X, &t0, &t1, p.pair, s.action, technique, reach, extraReach,
                                goalRadius, offset, 0.0f, point, s, *c.positions) == 0)
        return false;
    // The checked window goes into separate arrays first, because the unchecked one is still its
    // input, and then replaces it.
    if (checkWindow) {
        float e[3], x[3];
        if (CheckKickWindow(e, x, E, X, s.action, s) == 0)
            return false;
        std::memcpy(E, e, sizeof E);
        std::memcpy(X, x, sizeof X);
    }
    // The point of the window nearest the player.
    const float* P = c.positions->players[p.pair.side][p.pair.slot].now.position;
    float J[3] = {E[0], 0.0f, E[2]};
    const float wx = X[0] - E[0], wz = X[2] - E[2];
    const float w2 = wx * wx + wz * wz;
    // A window shorter than 0.05 (0.0025 is its square) is treated as the single point E. This
    // also keeps the division below away from zero.
    if (w2 >= 0.0025f) {
        // k is the player's projection onto the window, 0 at E and 1 at X, and values outside end
        // at the nearer end. With E at (0, 0), X at (4, 0) and the player at (3, 5), k is 12 / 16
        // = 0.75 and the point is (3, 0).
        const float k = ((P[0] - E[0]) * wx + (P[2] - E[2]) * wz) / w2;
        if (k >= 1.0f) {
            J[0] = X[0];
            J[2] = X[2];
        } else if (k > 0.0f) {
            J[0] = E[0] + k * wx;
            J[2] = E[2] + k * wz;
        }
    }
    const float ax = P[0] - J[0], az = P[2] - J[2];
    const float bx = s.action.ballStart[0] - J[0], bz = s.action.ballStart[2] - J[2];
    int32_t facing = 0;
    if (sideFacing) {
        // Side on to the ball's way, turned towards it.
        const float cross = az * bx - ax * bz;
        facing = cross > 0.0f   ? AngleOf(ax, az) + 16384
                 : cross < 0.0f ? AngleOf(ax, az) - 16384
                                : AngleOf(bx, bz);
    } else {
        // He faces the way he runs: the vector points from the interception back to him, so half a
        // turn is added. If he is already within 0.05 of the point that direction means nothing,
        // and a quarter turn from the ball's start is used.
        facing = ax * ax + az * az <= 0.0025f ? AngleOf(bx, bz) + 16384 : AngleOf(ax, az) + 32768;
    }
    *at = {{J[0], J[1], J[2]}, facing, 0};
    return true;
}

// Works in three stages, each used only if the one before chose nothing: for kinds 4 and 5 an
// interception by role 6, then the plays with a partner in order of priority, then plays the
// deciding player can do alone.
template <int32_t Kind>
int32_t A::ChooseMainPlay(PkbPlan* plan, const PkbCandidateAction& cand,
                          const PkbClaim (*claims)[11], const PkbPlayContext& c) const {
    static_assert(Kind == 0 || Kind == 4 || Kind == 5);
    const PkbSnapshot& s = *c.frame;
    // Kind 0 is decided by role 1, kinds 4 and 5 by role 2. Without that player the whole choice
    // ends here, the interception by role 6 included.
    const int32_t decidingRole = Kind == 0 ? 1 : 2;
    const PkbRoleRef* decider = FindRef(cand, decidingRole);
    if (decider == nullptr)
        return 255;
    // Kinds 4 and 5 first try the interception of a kick by role 6.
    const int32_t kick = s.action.params.kickKind;
    if (Kind != 0 && PkbKickKind::Column(kick, 7) != 0 && !s.action.opposing6.IsPlayer()) {
        const PkbRoleRef* p6 = FindRef(cand, 6);
        const PkbPlayer* player6 = PlayerOf(s, p6);
        PkbPlacement at{};
        if (player6 != nullptr && InterceptAt(&at, *p6, Kind == 4 ? 12 : 24, player6->GetMotion(11),
                                              player6->GetMotion(12), 6, true, false, c)) {
            int32_t pair = Kind == 4 ? 12 : 24;
            float kickPoint[3];
            // For this kind of kick, an interception close to the kick's start uses plays 24 and
            // 25 instead of 12 and 13. With factor 0.5 and a kick point 20 away the limit is 10,
            // so an interception at 9 switches. Without the component the factor is 0, and only a
            // distance of zero would switch.
            if (Kind == 4 && PkbKickKind::Column(kick, 1) == 1 &&
                BallPointAt(kickPoint, pkb_action::KindMotion(s.action.tail.actionKind),
                            s.outcome.ball)) {
                const auto* ball =
                    dynamic_cast<const PkbComponent9*>(GetComponent(PkbComponent9::kId));
                const float W = ball != nullptr ? ball->GetKickFactor(kick) : 0.0f;
                if (Flat(s.action.ballStart, at.position) <=
                    W * Flat(s.action.ballStart, kickPoint))
                    pair = 24;
            }
            PkbPlayList list{};
            AddPlayOption(&list, 7, pair, 63, FilterOf(Filter::kBallSidePositive), cand, claims, -1,
                          0);
            AddPlayOption(&list, 7, pair + 1, 63, FilterOf(Filter::kBallSideNegative), cand, claims,
                          -1, 0);
            // When neither side filter lets a play through, control goes on to the ordinary plays;
            // their call of ChoosePlay resets the first choice.
            if (ChoosePlay(&plan->first, &plan->second, at, list, *p6, c))
                return plan->first.play;
        }
    }
    // T is the target mirrored for side 1, so the tests below can be written for one direction. It
    // serves the choice of options only; ChoosePlay gets the placement unmirrored.
    const float k = s.side == 1 ? -1.0f : 1.0f;
    const float T[3] = {cand.placement.position[0] * k, cand.placement.position[1],
                        cand.placement.position[2] * k};
    const bool left = T[0] <= 0.0f;
    // Keeper radius flag.
    bool K = false;
    int32_t m3 = -1;
    const PkbRoleRef* p3 = FindRef(cand, 3);
    if (views_.pitch != nullptr && p3 != nullptr &&
        views_.pitch->IsInPenaltyBoxPos({T[0], T[1], T[2]})) {
        m3 = MarkingModeOfRole(cand, 3, c);
        const PkbPlayer* keeper = PlayerOf(s, p3);
        const float goal[3] = {0.0f, 0.0f, PitchValue(4) * 0.5f};
        // K says the target lies in the penalty box and closer to the middle of the goal line than
        // the player's motion value 16. It stays false without pitch data or without role 3.
        K = keeper != nullptr && Flat(T, goal) < keeper->GetMotion(16);
    }
    const PkbFacingFilter third = FilterOf(Filter::kFacingWithinThird);
    const PkbFacingFilter notNeg = FilterOf(Filter::kPresetBallNotNegative);
    const PkbFacingFilter notPos = FilterOf(Filter::kPresetBallNotPositive);
    const int32_t keeperPlay = Kind == 0 ? 0 : (Kind == 4 ? 14 : 26);
    // Kind 0 has one play for this, kinds 4 and 5 a pair split by the ball's side. In each case
    // role 3 must be claimable and, outside restarts, his timing counts.
    auto keeperOptions = [&](PkbPlayList* list, int32_t priority) {
        if (Kind == 0) {
            AddPlayOption(list, priority, 0, 63, FilterOf(Filter::kPresetFacing), cand, claims, 3,
                          0);
        } else {
            AddPlayOption(list, priority, keeperPlay, 63, notNeg, cand, claims, 3, 0);
            AddPlayOption(list, priority, keeperPlay + 1, 63, notPos, cand, claims, 3, 0);
        }
    };
    PkbPlayList list{};
    // On the first pass the marking mode of role 3 must fit as well. Mode 6 is admitted at
    // priority 3, below several of the partner plays that follow.
    if (K && (m3 == 0 || m3 == 4 || m3 == 6))
        keeperOptions(&list, m3 == 6 ? 3 : (Kind == 0 ? 7 : 6));
    // The partner's marking mode decides how many options are offered. The sets are nested: modes
    // 0, 4 and 7 open all three groups, mode 1 the second and third, mode 2 the third alone. With
    // any other mode, -1 included, none of these plays is added.
    const int32_t m = MarkingModeOfRole(cand, Kind == 0 ? 4 : 5, c);
    const bool F1 = m == 0 || m == 4 || m == 7;
    const bool F2 = F1 || m == 1;
    const bool F3 = F1 || m == 1 || m == 2;
    // Partner and filter are the same for all these plays: role 4 without a filter for kind 0,
    // role 5 facing within a third for kinds 4 and 5.
    auto add = [&](int32_t priority, int32_t play, int32_t mask) {
        AddPlayOption(&list, priority, play, mask, Kind == 0 ? kNoFilter : third, cand, claims,
                      Kind == 0 ? 4 : 5, 0);
    };
    if (Kind == 0) {
        if (F2) {
            // Mode 7 drops these plays from the top of the list to the bottom.
            const int32_t q = m == 7 ? 1 : 6;
            // The limit is a quarter of the pitch's width to either side of the middle. For a
            // width of 68 it is 17: a target at 20 offers play 2 or 3 and also play 1 with mask
            // 19, a target at 10 only play 1 with mask 17.
            const float h = PitchValue(5) * 0.25f;
            if (std::fabs(T[0]) >= h)
                add(q, left ? 2 : 3, 63);
            add(q, 1, std::fabs(T[0]) < h ? 17 : 19);
        }
        if (F1) {
            // The same play returns at several priorities with other masks, so a variant's rank
            // depends on the mask: 2, 4 and 8 allow variants 1, 2 and 3, and 6 allows 1 and 2. The
            // side of the target decides which of plays 4 and 5 ranks higher.
            add(5, left ? 5 : 4, 2);
            add(4, left ? 4 : 5, 4);
            add(4, 9, 8);
            add(4, 10, 8);
            add(3, 9, 6);
            add(3, 10, 6);
        }
        if (F3) {
            add(2, left ? 4 : 5, 17);
            add(2, 9, 17);
            add(2, 10, 17);
        }
    } else {
        // The plays come in threes, 16 to 18 for kind 4 and 28 to 30 for kind 5, with the same
        // order of preference for both kinds.
        const int32_t a = Kind == 4 ? 16 : 28, b = a + 1, cc = a + 2;
        if (F2)
            add(m == 7 ? 1 : 5, cc, 12);
        if (F1) {
            add(4, left ? b : a, 10);
            add(4, left ? a : b, 4);
            add(3, left ? a : b, 10);
            add(3, left ? b : a, 4);
        }
        if (F3) {
            add(2, left ? a : b, 17);
            add(2, left ? b : a, 17);
        }
        if (F1)
            add(1, cc, 19);
    }
    // If no partner is in time the first choice fails, though a late option may already stand in
    // the second. The fallback call does not reset it, so it survives as the alternative unless a
    // timed option of that call replaces it.
    if (ChoosePlay(&plan->first, &plan->second, cand.placement, list, *decider, c))
        return plan->first.play;
    // Fallbacks.
    list.count = 0;
    // The second try no longer asks for role 3's marking mode; being inside the radius is enough.
    if (K)
        keeperOptions(&list, Kind == 0 ? 7 : 6);
    if (Kind == 0) {
        AddPlayOption(&list, 0, 6, 63, kNoFilter, cand, claims, -1, 0);
    } else {
        const int32_t f = Kind == 4 ? 19 : 31;
        // Five plays of equal priority, 19 to 23 or 31 to 35, each with its own filter on where
        // the ball comes from. None has a partner, so the first whose filter lets a variant
        // through is taken.
        AddPlayOption(&list, 0, f, 63, FilterOf(Filter::kBallBehindPositive), cand, claims, -1, 0);
        AddPlayOption(&list, 0, f + 1, 63, FilterOf(Filter::kBallBehindNegative), cand, claims, -1,
                      0);
        AddPlayOption(&list, 0, f + 2, 63, FilterOf(Filter::kBallOnPositiveSide), cand, claims, -1,
                      0);
        AddPlayOption(&list, 0, f + 3, 63, FilterOf(Filter::kBallOnNegativeSide), cand, claims, -1,
                      0);
        AddPlayOption(&list, 0, f + 4, 63, FilterOf(Filter::kBallAhead), cand, claims, -1, 0);
    }
    ChoosePlay(&plan->first, &plan->second, cand.placement, list, *decider, c);
    return plan->first.play;
}

bool A::InTime(const PkbRoleRef* r, const PkbPlayContext& c) const {
    if (r == nullptr || c.timings == nullptr)
        return false;
    const PkbSnapshot& s = *c.frame;
    // Unlike the test in ChoosePlay, no play is known yet, so the stored third value serves as the
    // start time. Busy 1.0, idle 0.2 and S 0.8 leave exactly zero, which still counts as in time.
    const float S = std::max(s.ballTiming[0] - s.ballTiming[2], 0.0f);
    const PkbTimingRecord& t = c.timings[r->pair.side][r->pair.slot];
    return t.busy - t.idle - S <= 0.0f;
}

// Where a defender moves towards the ball's target point: as far as his slack lets him.
void A::MoveTowardsBallTarget(float out[3], const PkbRoleRef& r, int32_t reachValue,
                              const PkbPlayContext& c) const {
    const PkbSnapshot& s = *c.frame;
    // The positions are used without a test; both callers check them first.
    const float* P = c.positions->players[r.pair.side][r.pair.slot].now.position;
    float d[2] = {s.action.params.target[0] - P[0], s.action.params.target[2] - P[2]};
    float g = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    out[0] = P[0];
    out[2] = P[2];
    if (const PkbPlayer* p = PlayerOf(s, &r)) {
        g -= p->GetMotion(reachValue);
        const float S = std::max(s.ballTiming[0] - s.ballTiming[2], 0.0f);
        const float busy = c.timings != nullptr ? c.timings[r.pair.side][r.pair.slot].busy : 0.0f;
        const float t = std::max(busy, p->GetFatigueA());
        // He stays where he is when the gap beyond his reach is under 0.05 or when no more than
        // 0.5 of time is left to move.
        if (g >= 0.05f && S - t > 0.5f) {
            const float u =
                (S - t) * p->GetRunSpeed(r.pair.side != s.side ? 1 : 0, s.possessionTime);
            if (g > u) {
                d[0] *= u / g;
                d[1] *= u / g;
            }
            out[0] = P[0] + d[0];
            out[2] = P[2] + d[1];
        }
    }
    // The point ends at least 0.3 inside the lines, even when he has not moved. For a pitch 105
    // long the limit is 52.2.
    const float w2 = PitchValue(5) * 0.5f - 0.3f, l2 = PitchValue(4) * 0.5f - 0.3f;
    out[0] = std::clamp(out[0], -w2, w2);
    out[2] = std::clamp(out[2], -l2, l2);
    out[1] = 0.0f;
}

int32_t A::ChooseBlockPlay(PkbPlan* plan, const PkbCandidateAction& cand,
                           const PkbClaim (*claims)[11], const PkbPlayContext& c) const {
    (void)claims;
    // The option list is filled directly, without a look at the claims; role 3 is the one player
    // involved.
    const PkbRoleRef* p3 = FindRef(cand, 3);
    if (plan == nullptr || p3 == nullptr || c.positions == nullptr)
        return 255;
    const PkbSnapshot& s = *c.frame;
    PkbPlacement at = cand.placement;
    MoveTowardsBallTarget(at.position, *p3, 15, c);
    const float* P = c.positions->players[p3->pair.side][p3->pair.slot].now.position;
    const float* tp = s.action.params.target;
    const float a[2] = {P[0] - tp[0], P[2] - tp[2]};
    const float b[2] = {s.action.ballStart[0] - tp[0], s.action.ballStart[2] - tp[2]};
    const float cross = a[1] * b[0] - a[0] * b[1];
    int32_t facing = cross > 0.0f   ? AngleOf(a[0], a[1]) + 16384
                     : cross < 0.0f ? AngleOf(a[0], a[1]) - 16384
                                    : AngleOf(b[0], b[1]);
    const float k = s.side == 1 ? 1.0f : -1.0f;
    // o is the room left to the goal line that the snapshot's side plays towards, measured to the
    // same 0.3 margin. For side 0 on a length of 105 and z 51.2, it is 52.2 - 51.2 = 1.0.
    const float o = (PitchValue(4) * 0.5f - 0.3f) + k * at.position[2];
    const PkbPlayer* p = PlayerOf(s, p3);
    const float r = p != nullptr ? p->GetMotion(15) : 0.0f;
    // L limits how far he may turn from the goal line's direction. 32768 is no limit and no room
    // means no turn; in between it is the angle at which his reach just touches the line. With o 1
    // and reach 2, asin(0.5) is a twelfth of a turn, or 5461.
    int32_t L = 32768;
    if (o < 0.05f)
        L = 0;
    else if (!(r <= o))
        L = static_cast<int32_t>(std::asin(o / r) * 10430.378f);
    const int32_t turn = s.side == 0 ? 32768 : 0;
    // The facing is shifted so that one range around zero serves both ends of the pitch. The cast
    // wraps it to half a turn either way, which the clamp needs; the shift is added back
    // afterwards.
    const int32_t f = static_cast<int16_t>(facing + turn);
    facing = std::clamp(f, -L, L) + turn;
    at.facing = facing;
    at.reference = 3;
    PkbPlayList list{};
    // A limited facing is kept as computed; an unlimited one may be adjusted by the filter.
    list.options[list.count++] = {
        0, 37, 63, nullptr, 0, L < 32768 ? kNoFilter : FilterOf(Filter::kFacingWithinSixth)};
    ChoosePlay(&plan->first, &plan->second, at, list, *p3, c);
    return plan->first.play;
}

int32_t A::ChooseCoverPlay(PkbPlan* plan, const PkbCandidateAction& cand,
                           const PkbClaim (*claims)[11], const PkbPlayContext& c) const {
    (void)claims;
    const PkbRoleRef* p6 = FindRef(cand, 6);
    if (plan == nullptr || p6 == nullptr || c.positions == nullptr)
        return 255;
    const PkbSnapshot& s = *c.frame;
    PkbPlacement at = cand.placement;
    MoveTowardsBallTarget(at.position, *p6, 13, c);
    const float g2 = PitchValue(10) * 0.5f;
    float& x = at.position[0];
    // Keeps him 0.3 clear of the two points at plus and minus g2, staying on the side where he is.
    // With g2 3.66, an x of 3.5 becomes 3.36 and an x of 3.7 becomes 3.96.
    if (g2 > std::fabs(x))
        x = std::clamp(x, 0.3f - g2, g2 - 0.3f);
    else
        x = (x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f)) * std::max(std::fabs(x), g2 + 0.3f);
    const float* P = c.positions->players[p6->pair.side][p6->pair.slot].now.position;
    const float* tp = s.action.params.target;
    const float a[2] = {P[0] - tp[0], P[2] - tp[2]};
    const float b[2] = {s.action.ballStart[0] - tp[0], s.action.ballStart[2] - tp[2]};
    // He faces along his run to the ball's target, and when he is already there, a quarter turn
    // from the direction of the ball's start.
    int32_t facing = a[0] * a[0] + a[1] * a[1] <= 0.0025f ? AngleOf(b[0], b[1]) + 16384
                                                          : AngleOf(a[0], a[1]) + 32768;
    const float k = s.side == 1 ? 1.0f : -1.0f;
    const float o = (PitchValue(4) * 0.5f - 0.3f) + k * at.position[2];
    const PkbPlayer* p = PlayerOf(s, p6);
    const float r = p != nullptr ? p->GetMotion(13) : 0.0f;
    int32_t lo = -32768, hi = 32768;
    bool narrow = false;
    if (o < 0.05f) {
        lo = -16384, hi = 16384, narrow = true;
    } else if (!(r <= o)) {
        // The same reach angle as in ChooseBlockPlay, widened by a quarter turn on both sides:
        // room 1 and reach 2 give 5461 + 16384 = 21845.
        const int32_t h = static_cast<int32_t>(std::asin(o / r) * 10430.378f) + 16384;
        lo = -h, hi = h, narrow = true;
    }
    const int32_t turn = s.side == 0 ? 32768 : 0;
    // The reach is a divisor below, so a player with next to none keeps the facing found above.
    if (r > 0.05f) {
        int32_t f = static_cast<int16_t>(facing + turn);
        const float xs = k * x;
        // U is the distance along the line to each of the two points. Its angle comes from the
        // reach, or is a quarter turn when the point is out of reach.
        for (const float U : {g2 - xs, -g2 - xs}) {
            int32_t angle = 0;
            if (r > std::fabs(U))
                angle = static_cast<int16_t>(static_cast<int32_t>(std::asin(U / r) * 10430.378f));
            else
                angle = U > 0.0f ? 16384 : (U < 0.0f ? -16384 : 0);
            // A facing between lo and hi is left alone; one beyond a limit is pushed on towards
            // half a turn. With hi 16384, f 20000 and an angle of 5461, f becomes 32768 - 5461 =
            // 27307.
            if (angle < 0 && f < lo)
                f = std::min(f, -32768 - angle);
            else if (angle >= 0 && f > hi)
                f = std::max(f, 32768 - angle);
        }
        facing = f + turn;
    }
    at.facing = facing;
    at.reference = 6;
    PkbPlayList list{};
    // Both plays have the same priority and no partner, so play 40 is taken if both filters let a
    // variant through.
    list.options[list.count++] = {
        0,       40, 63,
        nullptr, 0,  FilterOf(narrow ? Filter::kBallNotNegative : Filter::kBallSidePositive)};
    list.options[list.count++] = {
        0,       41, 63,
        nullptr, 0,  FilterOf(narrow ? Filter::kBallNotPositive : Filter::kBallSideNegative)};
    ChoosePlay(&plan->first, &plan->second, at, list, *p6, c);
    return plan->first.play;
}

const PkbPlan* A::NearerInterception(const PkbPlan* r6, const PkbPlan* r3, const float ball[3]) {
    auto d2 = [ball](const PkbPlan& r) {
        const float dx = r.first.placement.position[0] - ball[0];
        const float dz = r.first.placement.position[2] - ball[2];
        return dx * dx + dz * dz;
    };
    // Role 6 must be strictly nearer; a tie goes to role 3. With neither present the result is
    // null. Squared distances are enough for the comparison.
    if (r6 != nullptr && (r3 == nullptr || d2(*r6) < d2(*r3)))
        return r6;
    return r3;
}

int32_t A::ChoosePlayKind6(PkbPlan* plan, const PkbCandidateAction& cand,
                           const PkbClaim (*claims)[11], const PkbPlayContext& c) const {
    if (plan == nullptr)
        return 255;
    const PkbSnapshot& s = *c.frame;
    const PkbRoleRef* p3 = FindRef(cand, 3);
    const bool T3 = InTime(p3, c);
    const int32_t kick = s.action.params.kickKind;
    // Both interceptions are worked out in local plans, so a losing attempt leaves no trace in the
    // caller's plan.
    PkbPlan r6 = kPkbEmptyPlan, r3 = kPkbEmptyPlan;
    bool got6 = false, got3 = false;
    // Role 6 intercepts a kick that both kick-kind columns let him.
    if (PkbKickKind::Column(kick, 7) != 0 && PkbKickKind::Column(kick, 14) != 0 &&
        !s.action.opposing6.IsPlayer()) {
        const PkbRoleRef* p6 = FindRef(cand, 6);
        const PkbPlayer* player6 = PlayerOf(s, p6);
        PkbPlacement at{};
        if (player6 != nullptr && InterceptAt(&at, *p6, 38, player6->GetMotion(13),
                                              player6->GetMotion(14), 6, false, false, c)) {
            PkbPlayList list{};
            AddPlayOption(&list, 0, 38, 63, FilterOf(Filter::kBallSidePositive), cand, claims, -1,
                          0);
            AddPlayOption(&list, 0, 39, 63, FilterOf(Filter::kBallSideNegative), cand, claims, -1,
                          0);
            got6 = ChoosePlay(&r6.first, &r6.second, at, list, *p6, c) && r6.first.play < 56;
        }
    }
    // Role 3 intercepts when he is in time.
    if (!s.action.opposing3.IsPlayer() && T3) {
        const PkbPlayer* player3 = PlayerOf(s, p3);
        const float wide = PitchValue(4) + PitchValue(5);
        PkbPlacement at{};
        if (player3 != nullptr &&
            InterceptAt(&at, *p3, 36, player3->GetMotion(15), wide, 3, false, true, c)) {
            PkbPlayList list{};
            AddPlayOption(&list, 0, 36, 63, FilterOf(Filter::kFacingWithinSixth), cand, claims, -1,
                          0);
            got3 = ChoosePlay(&r3.first, &r3.second, at, list, *p3, c) && r3.first.play < 56;
        }
    }
    if (const PkbPlan* won =
            NearerInterception(got6 ? &r6 : nullptr, got3 ? &r3 : nullptr, s.action.ballStart)) {
        // Only the two choices are copied, because PlanCandidate fills in value, target and
        // participants after the chooser returns.
        plan->first = won->first;
        plan->second = won->second;
        return plan->first.play;
    }
    // Without an interception, role 6 covers if role 3 is opposed or too late; otherwise role 3
    // blocks.
    if (s.action.opposing3.IsPlayer() || !T3)
        return ChooseCoverPlay(plan, cand, claims, c);
    return ChooseBlockPlay(plan, cand, claims, c);
}

int32_t A::ChoosePlayKind7(PkbPlan* plan, const PkbCandidateAction& cand,
                           const PkbClaim (*claims)[11], const PkbPlayContext& c) const {
    const PkbRoleRef* p3 = FindRef(cand, 3);
    // Takes the same last step as kind 6 but tries no interception first. A missing role 3 counts
    // as not in time and leads to the cover play.
    if (c.frame->action.opposing3.IsPlayer() || !InTime(p3, c))
        return ChooseCoverPlay(plan, cand, claims, c);
    return ChooseBlockPlay(plan, cand, claims, c);
}

// The position in the table is the candidate's kind, which PlanCandidate uses as the index, so
// entries must stay in the order of the kinds.
const A::Chooser A::kChooserTable[kChoosers] = {
    &A::ChooseMainPlay<0>,  &A::ChoosePlayKind<1>,  &A::ChoosePlayKind<2>,  &A::ChoosePlayKind<3>,
    &A::ChooseMainPlay<4>,  &A::ChooseMainPlay<5>,  &A::ChoosePlayKind6,    &A::ChoosePlayKind7,
    &A::ChoosePlayKind<8>,  &A::ChoosePlayKind<9>,  &A::ChoosePlayKind<10>, &A::ChoosePlayKind<11>,
    &A::ChoosePlayKind<12>, &A::ChoosePlayKind<13>, &A::ChoosePlayKind<14>, &A::ChoosePlayKind<15>,
    &A::ChoosePlayKind<16>, &A::ChoosePlayKind<17>};

// ---- Offside ----

PkbPair A::FindOffsidePlayer(PkbPair* out, int32_t* serial, const PkbSnapshot& s,
                             const PkbActionChoice& choice, const PkbPositions& block,
                             const PkbSnapshot* previous) const {
    // Two tests run in turn: first the previous contact player is checked against the line where
    // he now stands, and if that names nobody, the placement marks of the previous snapshot are
    // searched. Without a place for the serial nothing is done and out is not written.
    if (serial == nullptr)
        return kPkbNoPair;
    PkbPair result = kPkbNoPair;
    *serial = -1;
    if (previous == nullptr) {
        if (out != nullptr)
            *out = result;
        return result;
    }
    const PkbSnapshot& prev = *previous;
    const PkbPair contact = prev.choice.contact;
    if (contact.IsPlayer()) {
        int32_t role = -1;
        // Finds the first role the previous contact player holds in the new choice. Without a role
        // there, or with flagE unset for it, he is not considered.
        for (int32_t i = 0; i < 8 && role < 0; ++i)
            role = (choice.roleFlags[i] != 0 && choice.roles[i] == contact) ? i : -1;
        if (role >= 0 && PkbRoleFlags::Row(role)->flagE != 0) {
            // He is taken as offside for now; the line test below can withdraw this. If his player
            // object cannot be found, the result stands untested.
            result = contact;
            *serial = prev.serial;
            PkbTeam* team = TeamOnSide(s, contact.side);
            const PkbPlayer* p = team != nullptr ? team->GetPlayerBySlot(contact.slot) : nullptr;
            if (p != nullptr) {
                const float speed =
                    p->GetRunSpeed(contact.side != s.side ? 1 : 0, s.possessionTime);
                float P[3];
                std::copy(prev.positions.players[contact.side][contact.slot].now.position,
                          prev.positions.players[contact.side][contact.slot].now.position + 3, P);
                const PkbMoveSegment* moves = block.players[contact.side][contact.slot].moves;
                // His position now is rebuilt by replaying his move segments from the previous
                // snapshot's position. Times are relative to now, so segments with a positive
                // start lie ahead and are skipped.
                for (int32_t j = 0; j < 4; ++j) {
                    const PkbMoveSegment& m = moves[j];
                    if (m.used == 0 || m.start > 0)
                        continue;
                    // The segment runs until the next one starts or until now.
                    const float o = m.start;
                    const float t = (j < 3 && moves[j + 1].used != 0)
                                        ? std::min(0.0f, static_cast<float>(moves[j + 1].start))
                                        : 0.0f;
                    const float G[3] = {m.x, 0.0f, m.z};
                    const float dist = Flat(P, G);
                    // A goal closer than 0.05 is taken as reached, which also avoids dividing by a
                    // tiny distance.
                    if (dist < 0.05f) {
                        std::copy(G, G + 3, P);
                    } else {
                        // He covers speed times duration but does not run past the goal. A segment
                        // from -1.5 to -0.5 at speed 6 moves him at most 6.
                        const float step = std::min((t - o) * speed, dist);
                        P[0] += (G[0] - P[0]) / dist * step;
                        P[2] += (G[2] - P[2]) / dist * step;
                    }
                }
                const float* line = block.lines[1 - contact.side].now.point;
                // If he is not ahead of the other side's line, both player and serial are cleared,
                // and the search below gets its turn.
                if (AheadLevel(P, line, contact, nullptr, kPkbNoPair, false) == 0) {
                    result = kPkbNoPair;
                    *serial = -1;
                }
            }
        }
    }
    if (!result.IsPlayer()) {
        const int32_t H = prev.holder.side;
        const PkbActionKindRow* kind =
            prev.choice.tail.actionKind >= 0 && prev.choice.tail.actionKind < kKinds
                ? PkbActionKindTable::Row(prev.choice.tail.actionKind)
                : nullptr;
        // The previous snapshot's side is admitted only if its action kind has byteG set; the side
        // of the previous holder is admitted in any case.
        const int32_t Aside = kind != nullptr && kind->byteG != 0 ? prev.side : -1;
        for (int32_t i = 0; i < 8; ++i) {
            const PkbPair& q = choice.roles[i];
            if (choice.roleFlags[i] == 0 || PkbRoleFlags::Row(i)->flagE == 0 || !q.IsPlayer() ||
                (q.side != H && q.side != Aside))
                continue;
            // A 2 is the mark that PlaceRelativeToLine leaves in mode 2. The loop goes on after a
            // hit, so with several marked players the one in the highest role is returned.
            if (prev.positions.players[q.side][q.slot].atAction.offside == 2)
                result = q;
        }
        // The serial here is that of the action stored with the positions, while the contact test
        // reports the previous snapshot's own serial.
        if (result.IsPlayer())
            *serial = prev.positions.actionSerial;
    }
    if (out != nullptr)
        *out = result;
    return result;
}
