// Plays of a candidate action: the play choosers build a list of options, the play choice picks
// one by facing, motion and the partner's timing, and the plan binds the play's roles to players.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayFlagTable.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

using A = PkbActionSystem;

namespace {

float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

PkbFacingFilter FilterOf(A::Filter f) {
    return {static_cast<int32_t>(f) + 1, 0};
}

constexpr PkbFacingFilter kNoFilter{0, 0};

// Target rows whose plays hand the ball to a receiver.
bool RowHasReceiver(int32_t row) {
    return (row >= 5 && row <= 10) || row == 17 || row == 21;
}

}  // namespace

// ---- References and claims ----

const PkbRoleRef* A::FindRef(const PkbCandidateAction& c, int32_t role) {
    for (const PkbRoleRef& r : c.refs) {
        if (r.role == role && r.pair.IsPlayer())
            return &r;
    }
    return nullptr;
}

const PkbRoleRef* A::FindClaimableRef(const PkbCandidateAction& c, const PkbClaim (*claims)[11],
                                      int32_t role) {
    const PkbRoleRef* r = FindRef(c, role);
    if (r == nullptr || claims == nullptr)
        return nullptr;
    const PkbClaim& e = claims[r->pair.side][r->pair.slot];
    return (e.claimable != 0 && e.plan != 0) ? r : nullptr;
}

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
            e.busy = timings != nullptr ? timings[side][slot].busy : 0.0f;
        }
    }
}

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
    list->options[list->count++] = {priority, play, mask, partner, noTiming, filter};
    return 1;
}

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
    if (p == nullptr)
        return FLT_MAX;
    const int32_t profile = pair.side != s.side ? 1 : 0;
    const float v0 = p->GetRunSpeed(profile, s.possessionTime + t);
    if (!(v0 > 0.0f))
        return FLT_MAX;
    const float v1 = p->GetRunSpeed(profile, s.possessionTime + t + d / v0);
    if (!(v1 > 0.0f))
        return FLT_MAX;
    return (d / v0 + d / v1) * 0.5f;
}

bool A::ChoosePlay(PkbPlayChoice* first, PkbPlayChoice* second, const PkbPlacement& target,
                   const PkbPlayList& list, const PkbRoleRef& player,
                   const PkbPlayContext& c) const {
    if (first == nullptr || second == nullptr || c.frame == nullptr)
        return false;
    *first = kPkbNoPlayChoice;
    if (!player.pair.IsPlayer())
        return false;  // no deciding player: no play
    const PkbSnapshot& s = *c.frame;
    int32_t P1 = -1, P2 = -1;
    float B1 = FLT_MAX, B2 = FLT_MAX;
    const float L =
        c.prevChoice != nullptr && c.previous != nullptr ? c.previous->stepTimes[0] : 0.0f;
    const bool contact = c.prevChoice != nullptr && c.prevChoice->contact.IsPlayer() &&
                         c.prevChoice->contact == player.pair;
    const bool restart = s.restart.kind >= 0 && s.restart.kind <= 6;
    PkbTeam* ownTeam = TeamOnSide(s, player.pair.side);
    const PkbPlayer* decider =
        ownTeam != nullptr ? ownTeam->GetPlayerBySlot(player.pair.slot) : nullptr;
    const int32_t n = std::clamp(list.count, 0, PkbPlayList::kOptions);
    for (int32_t i = 0; i < n; ++i) {
        const PkbPlayOption& o = list.options[i];
        if (o.priority < P1 || o.play < 0 || o.play >= 56)
            continue;
        const PkbPlayRow* row = PkbPlayTable::Row(o.play);
        const Filter filter =
            o.filter.kind > 0 ? static_cast<Filter>(o.filter.kind - 1) : Filter::kKeepFacing;
        int32_t variant = -1, facing = 0;
        for (uint8_t v : row->variants) {
            if (v >= 6 || ((o.mask >> v) & 1) == 0)
                continue;
            int32_t f = 0;
            if (ApplyFilter(filter, &f, v, target, player, s) == 0)
                continue;
            if (((FacingSectors(f, target, player, s) >> v) & 1u) != 0) {
                variant = v;
                facing = f;
                break;
            }
        }
        if (variant < 0)
            continue;
        PkbPlacement placement = target;
        placement.facing = facing;
        int32_t motion = 0, motionVariant = 0;
        if (GetPlayMotion(&motion, &motionVariant, o.play, player.role) == 0)
            continue;
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, motion, motionVariant);
        float arrival = 0.0f;
        if (!restart && c.positions != nullptr) {
            const PkbPoseGroup& now = c.positions->players[player.pair.side][player.pair.slot].now;
            float at[3] = {0, 0, 0};
            int32_t f = 0;
            RoleStartPlacement(at, &f, placement, info, player.role);
            arrival = TravelTime(decider, player.pair, Flat(now.position, at), 0.0f, s) + now.time;
        }
        const PkbRoleRef* partner = o.partner;
        bool take = false;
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
            const float start =
                s.ballTiming[0] > 0.0f ? GetBallStartFrame(motion, motionVariant) : s.ballTiming[2];
            const float S = std::max(s.ballTiming[0] - start, 0.0f);
            const PkbTimingRecord& t = c.timings[q.side][q.slot];
            if (t.busy - t.idle - S > 0.0f)
                continue;
            const float G = std::max(arrival, S);
            PkbTeam* team = TeamOnSide(s, q.side);
            const PkbPlayer* pp = team != nullptr ? team->GetPlayerBySlot(q.slot) : nullptr;
            float F = pp != nullptr ? pp->GetFatigueB() : 0.0f;
            const PkbThreat* threat = FindThreatOfAttacker(c.record, player.pair, s);
            if (threat != nullptr && threat->marker == q.slot)
                F = std::max(F - threat->time, 0.0f);
            const float E = t.idle - std::max(t.busy, F);
            const PkbPlayerPlan& prev = c.prevPositions->players[q.side][q.slot];
            float pos[3] = {prev.atAction.position[0], prev.atAction.position[1],
                            prev.atAction.position[2]};
            if (E > 0.0f) {
                float from[3] = {prev.now.position[0], prev.now.position[1], prev.now.position[2]};
                float fromTime = prev.now.time;
                if (c.prevChoice != nullptr) {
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
                const float query = L - E - delay;
                const float v = pp != nullptr
                                    ? pp->GetRunSpeed(q.side != s.side ? 1 : 0, s.possessionTime)
                                    : 0.0f;
                const float dist = Flat(from, pos);
                if (!(query > fromTime)) {
                    std::copy(from, from + 3, pos);
                } else if (v > 0.0f && query <= fromTime + dist / v && dist > 0.0f) {
                    const float k = (query - fromTime) * v / dist;
                    for (int32_t a = 0; a < 3; ++a)
                        pos[a] = from[a] + (pos[a] - from[a]) * k;
                }
            }
            const float N = TravelTime(pp, q, Flat(pos, ball), 0.0f, s) - E;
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
    return first->play < 56;
}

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
    if (plan == nullptr || claims == nullptr)
        return 0;
    *plan = kPkbEmptyPlan;
    int32_t play = 255;
    if (cand.kind < kChoosers && c.frame != nullptr) {
        const Chooser chooser = kChooserTable[cand.kind];
        if (chooser != nullptr) {
            play = (this->*chooser)(plan, cand, claims, c);
        } else if ((unbuiltKinds_ & (1u << cand.kind)) == 0) {
            unbuiltKinds_ |= 1u << cand.kind;
            std::fprintf(stderr, "[host] match: decision kind %d has no play chooser yet\n",
                         static_cast<int>(cand.kind));
        }
    }
    const PkbPlayRow* row = play < 56 ? PkbPlayTable::Row(play) : nullptr;
    bool ok = row != nullptr;
    if (ok) {
        plan->value = value;
        plan->target = cand.target;
        plan->receiver = {-1, -1};
        const int32_t h =
            (cand.target.row < 22 && RowHasReceiver(cand.target.row)) ? cand.receiverRole : 255;
        int32_t k = 0;
        const int32_t count = std::min<int32_t>(row->participantCount, 2);
        for (int32_t i = 0; i < count && ok; ++i) {
            const int32_t role = row->roles[i];
            if (role >= 8)
                continue;
            const PkbRoleRef* ref = FindRef(cand, role);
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
        for (; ok && k < 4; ++k)
            plan->participants[k] = kPkbNoRole;
    }
    if (!ok) {
        *plan = kPkbEmptyPlan;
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
    if (decider == nullptr)
        return 255;
    ChoosePlay(&plan->first, &plan->second, at, list, *decider, c);
    return plan->first.play;
}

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
    return p != nullptr ? p->GetSideCodeFlag() : 0;
}

int32_t A::ChoosePlayWithFallbacks(PkbPlan* plan, const PkbCandidateAction& cand,
                                   const PkbClaim (*claims)[11], int32_t play,
                                   const PkbPlayContext& c) const {
    PkbPlayList list{};
    AddPlayOption(&list, 2, play, 63, kNoFilter, cand, claims, 4, 1);
    if (play == 7 || play == 8)
        AddPlayOption(&list, 1, play == 7 ? 9 : 10, 63, kNoFilter, cand, claims, 4, 1);
    AddPlayOption(&list, 0, 6, 63, kNoFilter, cand, claims, -1, 0);
    return ChooseWith(plan, cand, 1, list, cand.placement, c);
}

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
            if (s.action.opposing3.IsPlayer())
                return 255;  // the cover play's chooser decides this case
            const PkbRoleRef* r3 = FindRef(cand, 3);
            if (r3 == nullptr || c.positions == nullptr)
                return 255;
            const float* k3 = c.positions->players[r3->pair.side][r3->pair.slot].now.position;
            PkbPlacement at = cand.placement;
            at.position[1] = 0.0f;
            if (Kind == 10)
                std::copy(k3, k3 + 3, at.position);
            const float k[2] = {k3[0] - at.position[0], k3[2] - at.position[2]};
            const float* ball = s.outcome.ball.position;
            const float b[2] = {ball[0] - at.position[0], ball[2] - at.position[2]};
            const float cross = k[1] * b[0] - k[0] * b[1];
            if (cross > 0.0f)
                at.facing = AngleOf(k[0], k[1]) + 16384;
            else if (cross < 0.0f)
                at.facing = AngleOf(k[0], k[1]) - 16384;
            else
                at.facing = AngleOf(b[0], b[1]);
            at.reference = Kind == 10 ? 3 : 0;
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
            const bool free = c.record != nullptr && c.record->attack.situation == 16;
            const int32_t play = free ? (one ? 49 : 50) : (one ? 51 : 52);
            return ChooseSingle(plan, cand, 1, play, 63, kNoFilter, cand.placement, c);
        }
        default: {
            PkbPlayList list{};
            const PkbFacingFilter third = FilterOf(Filter::kFacingWithinThird);
            AddPlayOption(&list, 1, 55, 63, third, cand, claims, 5, 0);
            AddPlayOption(&list, 1, 54, 63, third, cand, claims, 5, 0);
            AddPlayOption(&list, 0, 53, 63, kNoFilter, cand, claims, -1, 0);
            return ChooseWith(plan, cand, 2, list, cand.placement, c);
        }
    }
}

const A::Chooser A::kChooserTable[kChoosers] = {nullptr,
                                                &A::ChoosePlayKind<1>,
                                                &A::ChoosePlayKind<2>,
                                                &A::ChoosePlayKind<3>,
                                                nullptr,
                                                nullptr,
                                                nullptr,
                                                nullptr,
                                                &A::ChoosePlayKind<8>,
                                                &A::ChoosePlayKind<9>,
                                                &A::ChoosePlayKind<10>,
                                                &A::ChoosePlayKind<11>,
                                                &A::ChoosePlayKind<12>,
                                                &A::ChoosePlayKind<13>,
                                                &A::ChoosePlayKind<14>,
                                                &A::ChoosePlayKind<15>,
                                                &A::ChoosePlayKind<16>,
                                                &A::ChoosePlayKind<17>};

// ---- Candidate and plan helpers ----

int32_t A::IsPlayParticipant(int32_t play, int32_t role) {
    const PkbPlayRow* row = PkbPlayTable::Row(play);
    if (row == nullptr || role < 0 || role >= 8)
        return 0;
    return (row->roles[0] == role || row->roles[1] == role) ? 1 : 0;
}

int32_t A::KeepInMode(int32_t play, int32_t actionKind, bool modeB) {
    const PkbPlayFlagRow* row = PkbPlayFlagTable::Row(play);
    if (row == nullptr || (modeB ? row->flagC : row->flagA) == 0)
        return -1;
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
    const PkbRoleRef& r = plan.participants[index & 3];
    return (r.role < 8 && r.pair.IsPlayer()) ? r : kPkbNoRole;
}

int32_t A::PlaceRelativeToLine(PkbPositions* block, const PkbPair& player, int32_t mode) {
    if (block == nullptr || !player.IsPlayer())
        return 0;
    const float c = player.side == 1 ? -1.0f : 1.0f;
    PkbPoseGroup& at = block->players[player.side][player.slot].atAction;
    const float z = at.position[2] * c;
    const float line = block->lines[1 - player.side].atAction.point[2] * c;
    float out = std::min(z, line + 1.0f);
    if (mode == 1)
        out = std::min(z, line + 1.6f);
    else if (mode == 2)
        out = std::max(z, line + 2.0f);
    at.position[2] = out * c;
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
    const int32_t variant = ch.tail.variant & 0xff;
    if (ch.motion < 0 || ch.motion >= kMotions || variant > 3)
        return;
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, ch.motion, variant);
    for (int32_t r = 0; r < 8; ++r) {
        if (ch.roleFlags[r] == 0)
            continue;
        PkbPoseGroup* pose = nullptr;
        if (r == 0)
            pose = &block->ballNow;
        else if (ch.roles[r].IsPlayer())
            pose = &block->players[ch.roles[r].side][ch.roles[r].slot].now;
        if (pose != nullptr)
            RoleEndPlacement(pose->position, &pose->facing, ball, info, r);
    }
}
