/*
 * Chooses which players take part in a play and in which role. ViewOf gathers a snapshot and the
 * previous play into a view; CollectCandidates builds candidates from it, filling the roles of a
 * situation kind through SelectRole; BuildSubCandidates turns the leading ones into action codes
 * with actor slots and a target. These steps share the availability table, which must be filled
 * before collecting: a player given a role is marked there with the candidate's index, so that
 * searches for a free player pass over him. The list's order must be set between collecting and
 * building sub-candidates, which is what SortCandidates computes.
 */
#include "standard/pkb/PkbPlaySelector.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

using S = PkbPlaySelector;

// What a kind yields once its candidate stands. An actor is taken from the candidate's role with
// the same id, and its filler is asked only when that role was left empty.
struct S::SubEntry {
    int32_t maker;  // 0..3, else no target
    uint8_t code;
    struct Actor {
        uint8_t slot;  // 255 none
        int32_t role;
        int32_t filler;
    } actors[4];
    int32_t checkRow;
    int32_t mainRole;
};

// The roles are asked for in table order. One with required set that finds no player drops the
// whole candidate, while an optional one is simply left out.
struct S::Kind {
    struct RoleEntry {
        uint8_t required;
        int32_t role;
        int32_t selector;
    };
    int32_t roleCount;
    RoleEntry roles[4];
    SubEntry sub;
};

namespace {

using Kind = S::Kind;
constexpr Kind::RoleEntry R(int32_t req, int32_t role, int32_t sel) {
    return {static_cast<uint8_t>(req), role, sel};
}
constexpr S::SubEntry::Actor A(int32_t slot, int32_t role, int32_t filler) {
    return {static_cast<uint8_t>(slot), role, filler};
}
constexpr S::SubEntry::Actor kNone{255, -1, 0};

constexpr Kind Make(std::initializer_list<Kind::RoleEntry> roles, int32_t maker, int32_t code,
                    std::initializer_list<S::SubEntry::Actor> actors) {
    // Starts with check row 255, which means no check, and main role -1, which no row's role uses,
    // so the main slot stays at 255. The table is constexpr, so a fifth role or actor in a row
    // fails to compile instead of overrunning the arrays.
    Kind k{0, {R(0, -1, 0), R(0, -1, 0), R(0, -1, 0), R(0, -1, 0)}, {maker, 0, {}, 255, -1}};
    for (const auto& r : roles)
        k.roles[k.roleCount++] = r;
    k.sub.code = static_cast<uint8_t>(code);
    int32_t n = 0;
    for (const auto& a : actors)
        k.sub.actors[n++] = a;
    for (; n < 4; ++n)
        k.sub.actors[n] = kNone;
    return k;
}

// The 21 situation kinds: roles (required, role id, selector), target maker, action code and
// the actor slots each role (or filler) fills.
constexpr Kind kKindTable[S::kKinds] = {
    Make({R(1, 0, 0), R(0, 1, 1), R(0, 2, 4)}, 0, 0, {A(1, 0, 0), A(4, 1, 2), A(3, 2, 1)}),
    Make({R(1, 0, 0), R(1, 1, 1)}, 0, 1, {A(1, 0, 0), A(4, 1, 0)}),
    Make({R(1, 0, 0), R(1, 1, 1)}, 0, 2, {A(1, 0, 0), A(4, 1, 0)}),
    Make({R(1, 0, 5)}, 0, 3, {A(3, 0, 0)}),
    Make({R(1, 0, 2), R(0, 1, 3), R(0, 2, 4), R(0, 3, 8)}, 1, 4,
         {A(2, 0, 0), A(5, 1, 3), A(3, 2, 1), A(6, 3, 5)}),
    Make({R(1, 0, 2), R(0, 1, 3), R(0, 2, 4), R(0, 3, 8)}, 1, 5,
         {A(2, 0, 0), A(5, 1, 3), A(3, 2, 1), A(6, 3, 5)}),
    Make({R(1, 0, 6), R(0, 1, 7), R(0, 2, 4)}, 1, 4, {A(2, 0, 0), A(5, 1, 3), A(3, 2, 1)}),
    Make({R(1, 0, 6), R(0, 1, 7), R(0, 2, 4)}, 1, 5, {A(2, 0, 0), A(5, 1, 3), A(3, 2, 1)}),
    Make({R(1, 0, 4), R(1, 1, 9)}, 1, 6, {A(3, 0, 1), A(6, 1, 5)}),
    Make({R(1, 0, 4), R(1, 1, 9)}, 1, 7, {A(3, 0, 1), A(6, 1, 5)}),
    Make({R(1, 0, 4), R(1, 1, 9)}, 1, 6, {A(3, 0, 1), A(6, 1, 5)}),
    Make({R(1, 0, 4), R(1, 1, 9)}, 1, 6, {A(3, 0, 1), A(6, 1, 5)}),
    Make({R(1, 0, 11)}, 1, 8, {A(6, 0, 5)}),
    Make({R(1, 0, 4), R(1, 1, 10)}, 1, 9, {A(3, 0, 1), A(6, 1, 5)}),
    Make({R(1, 0, 4), R(1, 1, 10)}, 1, 10, {A(3, 0, 1), A(6, 1, 5)}),
    Make({R(1, 0, 12), R(1, 1, 14)}, 0, 11, {A(1, 0, 0), A(7, 1, 0)}),
    Make({R(1, 0, 12)}, 0, 14, {A(1, 0, 0)}),
    Make({R(1, 0, 12)}, 0, 13, {A(1, 0, 0)}),
    Make({R(1, 0, 12)}, 0, 12, {A(1, 0, 0)}),
    Make({R(1, 0, 12), R(0, 1, 13)}, 0, 16, {A(1, 0, 0), A(7, 1, 0)}),
    Make({R(1, 0, 12)}, 0, 15, {A(1, 0, 0)}),
};

// Indexed by actor slot, 0 to 7; PreviousActor reads here whether a slot belongs to the view's
// side or to its opponents.
constexpr const PkbActorSlotProps (&kSlots)[8] = kPkbActorSlots;

// Every kind has one variant of one sub-entry.
constexpr S::VariantEntry Variant(int32_t kind) {
    // Points into the table itself, which has static storage, so the pointer stays valid for the
    // whole run.
    return {1, &kKindTable[kind].sub};
}
constexpr S::VariantEntry kVariants[S::kKinds] = {
    Variant(0),  Variant(1),  Variant(2),  Variant(3),  Variant(4),  Variant(5),  Variant(6),
    Variant(7),  Variant(8),  Variant(9),  Variant(10), Variant(11), Variant(12), Variant(13),
    Variant(14), Variant(15), Variant(16), Variant(17), Variant(18), Variant(19), Variant(20)};

// The kind lists: no extra candidates; flag 1 but for classes 9, 19 and 20.
constexpr S::KindList List(uint8_t classByte, int32_t flag = 1) {
    return {0, nullptr, flag, classByte};
}
constexpr S::KindList kKindLists[S::kKinds] = {
    List(255), List(255), List(2),    List(3), List(9),   List(9),     List(1),
    List(8),   List(10),  List(0, 0), List(5), List(6),   List(6),     List(7),
    List(4),   List(1),   List(2),    List(3), List(255), List(10, 0), List(11, 0)};

// The choosers of the operation table, one per kind: the variant of a new candidate (every
// kind answers 0) and the variant that carries a previous candidate on (every kind: none).
using VariantChooser = int32_t (*)(const PkbSelectorRole* roles, const PkbSelectorView& v);
using ContinuationChooser = int32_t (*)(int32_t entry, const PkbPlayCandidate& previous,
                                        const PkbSelectorRole* roles, const PkbSnapshot* made,
                                        const PkbSelectorView& v);
int32_t FirstVariant(const PkbSelectorRole*, const PkbSelectorView&) {
    return 0;
}
int32_t NoContinuation(int32_t, const PkbPlayCandidate&, const PkbSelectorRole*, const PkbSnapshot*,
                       const PkbSelectorView&) {
    return -1;
}
template <typename F, F f, size_t... I>
constexpr std::array<F, sizeof...(I)> Same(std::index_sequence<I...>) {
    // The index is used only to repeat f, giving one equal entry for each kind. A kind that needs
    // an answer of its own needs its own entry in the array.
    return {((void)I, f)...};
}
constexpr auto kVariantChoosers =
    Same<VariantChooser, FirstVariant>(std::make_index_sequence<S::kKinds>());
constexpr auto kContinuationChoosers =
    Same<ContinuationChooser, NoContinuation>(std::make_index_sequence<S::kKinds>());

// Busy and idle 0, candidate 0, role -1. Candidate 0 is also the index of the first real
// candidate, so the index alone does not tell whether a player is taken.
constexpr PkbAvailability kFreeEntry{0.0f, 0.0f, 0, -1};
constexpr PkbPlayCandidate kEmptyCandidate{
    -1, -1, -1,
    0,  0,  {kPkbNoSelectorRole, kPkbNoSelectorRole, kPkbNoSelectorRole, kPkbNoSelectorRole}};

// The blank that output entries are reset to. Slots and codes use 255 for none, because 0 is a
// valid action code in the kind table.
PkbSubCandidate EmptySub() {
    PkbSubCandidate s{};
    s.candidate = 0;
    s.subEntry = 0;
    s.code = 255;
    s.target = {{0, 0, 0}, 0, 255};
    for (PkbSubActor& a : s.actors)
        a = {255, {-1, 0}};
    // The block is zeroed first and its two codes are set after it; the other way round the
    // zeroing would wipe them.
    std::memset(s.check, 0, sizeof s.check);
    s.check[0] = s.check[1] = 255;
    s.mainSlot = 255;
    return s;
}

// Gives back the players a candidate had marked, on both sides, when it fails or is pushed out of
// the list. Busy and idle times stay as they are, since they do not depend on the candidate.
void ClearMarks(PkbAvailabilityTable* avail, int32_t index) {
    for (auto& side : *avail)
        for (PkbAvailability& a : side)
            if (a.candidate == index && !S::IsUntaken(a)) {
                a.candidate = 0;
                a.role = -1;
            }
}

// Squared distance in the ground plane; the height at index 1 is left out. Limits compared with it
// must be squared too: 0.0025 stands for 0.05.
float Dist2(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return dx * dx + dz * dz;
}

}  // namespace

// The view keeps pointers to the record, the previous role table, the previous candidates and the
// plan map inside the previous snapshot, so all of these must outlive it. The ball and flight data
// are copied. A null previous leaves hasPrevious and the plan map unset, and then nothing is
// continued from the last play.
PkbSelectorView S::ViewOf(const PkbSnapshot& r, const PkbSnapshot* previous,
                          const PkbRoleTable* prevRoles,
                          const PkbPlayCandidateList* prevCandidates) {
    PkbSelectorView v;
    v.record = &r;
    v.serial = r.serial;
    v.side = r.side == 1 ? 1 : 0;
    const int32_t situation = r.decision.record.attack.situation;
    // A situation outside the table becomes -1, which BuildCandidate refuses, so a bad value gives
    // no candidate and never indexes the table.
    v.playKind = (situation >= 0 && situation < kKinds) ? situation : -1;
    v.possessionKind = r.outcome.type;
    // The holder; before the first action, the player the step's outcome gives the ball.
    v.possession = r.holder.IsPlayer() ? r.holder : r.outcome.target.pair;
    v.secondKind = r.outcome.second.role;
    v.second = r.outcome.second.pair;
    std::memcpy(v.ball, r.positions.ballNow.position, sizeof v.ball);
    v.ballFacing = r.positions.ballNow.facing;
    v.flightSide = r.action.side;
    std::memcpy(v.flightStart, r.action.ballStart, sizeof v.flightStart);
    std::memcpy(v.flightTarget, r.action.params.target, sizeof v.flightTarget);
    v.flightKind = r.action.params.kickKind;
    v.flightPlayer = r.action.opposing3;
    v.window[0] = r.ballTiming[0];
    v.window[1] = 0.0f;
    v.runningTime = r.possessionTime;
    v.playStart = r.stepTimes[0];
    // The view's side takes its eligible slots from the attack plan and the opponents take theirs
    // from the defence plan, so one table answers for both.
    for (int32_t side = 0; side < 2; ++side) {
        const PkbSidePlan& plan =
            side == v.side ? r.decision.record.attack : r.decision.record.defence;
        for (int32_t slot = 0; slot < 11; ++slot)
            v.eligible[side][slot] = plan.slots[slot].active;
    }
    if (previous != nullptr) {
        v.hasPrevious = true;
        std::memcpy(v.prevFlags, previous->choice.roleFlags, sizeof v.prevFlags);
        std::memcpy(v.prevActors, previous->choice.roles, sizeof v.prevActors);
    }
    v.prevRoles = prevRoles;
    v.prevCandidates = prevCandidates;
    if (previous != nullptr)
        v.prevPlanMap = &previous->selector.planMap;
    v.situationClass = v.playKind;
    return v;
}

// A player is free when what is left of his busy time, less his idle time, fits into the window.
// With a window of 10, busy 8 gives -2 and is free, while busy 12 gives 2 and is not. A negative
// window counts as 0, so it does not make anyone busier.
bool S::IsFree(const PkbAvailability& a, const PkbSelectorView& v) {
    const float w = v.window[0] - v.window[1];
    return a.busy - a.idle - (w > 0.0f ? w : 0.0f) <= 0.0f;
}

bool S::IsValidVariant(int32_t kind, int32_t variant) {
    // Every kind has one variant.
    return kind >= 0 && kind < kKinds && variant == 0;
}

// Goes from side to team through the record's teamOfSide, since a side's number is not the team's
// number. Null for a pair that is no player, a view without a record, a side without a team or an
// empty slot.
const PkbPlayer* S::Player(const PkbPair& p, const PkbSelectorView& v) const {
    if (!p.IsPlayer() || v.record == nullptr)
        return nullptr;
    PkbTeam* team = views_.Team(v.record->teamOfSide[p.side]);
    return team != nullptr ? team->GetPlayerBySlot(p.slot) : nullptr;
}

// The default role slot in the team state of the given side, or -1 without a record, a valid side
// or a state. Callers still check the range 0 to 10 before using it as an index.
int32_t S::Role6(int32_t side, const PkbSelectorView& v) const {
    if (v.record == nullptr || side < 0 || side > 1)
        return -1;
    const PkbTeamState* ts = views_.TeamState(v.record->teamOfSide[side]);
    return ts != nullptr ? ts->GetDefaultRoleSlot() : -1;
}

// Splits the previous busy time, taken relative to the previous play's start, into time still owed
// and time already spent free. With a start of 100, a busy time of 130 gives busy 30 and idle 0,
// and 80 gives busy 0 and idle 20, so at most one of them is above 0. It also wipes the marks of
// an earlier collection. Without previous roles everyone starts free.
void S::FillAvailability(PkbAvailabilityTable* avail, const PkbRoleTable* prevRoles,
                         float prevPlayStart) {
    if (avail == nullptr)
        return;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbAvailability& a = (*avail)[side][slot];
            a = kFreeEntry;
            if (prevRoles != nullptr) {
                const float b = (*prevRoles)[side][slot].busy;
                a.busy = std::fmax(b - prevPlayStart, 0.0f);
                a.idle = std::fmax(prevPlayStart - b, 0.0f);
            }
        }
}

// Needs the availability table filled first, because the busy times are taken from it. Each entry
// is emptied before its two values are written, so no role or map index of an earlier play
// survives.
void S::ResetRoleTable(PkbRoleTable* roles, const PkbSelectorView& v,
                       const PkbAvailabilityTable& avail) {
    if (roles == nullptr)
        return;
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t side = k == 0 ? v.side : 1 - v.side;
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbRoleTableEntry& e = (*roles)[side][slot];
            e = kPkbEmptyRoleEntry;
            e.eligible = v.eligible[side][slot];
            e.busy = avail[side][slot].busy;
        }
    }
}

// The player who held an actor slot in the previous play, or no pair when there was no previous
// play, the slot was not flagged or it held no player. Neither his marks nor his busy time are
// looked at.
PkbPair S::PreviousActor(int32_t slot, bool required, const PkbSelectorView& v) const {
    if (!v.hasPrevious || slot < 0 || slot > 7 || v.prevFlags[slot] == 0)
        return kPkbNoPair;
    const PkbPair p = v.prevActors[slot];
    if (!p.IsPlayer())
        return kPkbNoPair;
    // The side now in the view may differ from the previous play's, so a remembered player can
    // stand on the wrong side. An optional role then refuses him, and slot 3 refuses him always.
    // Other required roles keep him: for slot 4, kind 1 accepts such a player where kind 0, whose
    // role is optional, goes without.
    const int32_t expected = kSlots[slot].other != 0 ? 1 - v.side : v.side;
    if (p.side != expected && (slot == 3 || !required))
        return kPkbNoPair;
    return p;
}

// Searches one side for the eligible, free and untaken player nearest to the point, or farthest
// from it. The comparisons are strict, so between equal distances the lower slot wins. No pair
// when nobody qualifies.
PkbPair S::NearestFree(bool otherSide, const float point[3], bool farthest,
                       const PkbAvailabilityTable& avail, const PkbSelectorView& v) const {
    if (v.record == nullptr)
        return kPkbNoPair;
    const int32_t side = otherSide ? 1 - v.side : v.side;
    PkbPair best = kPkbNoPair;
    // The farthest search starts just above 0, which is enough because squared distances are never
    // negative; a player exactly on the point is not picked.
    float bestD = farthest ? FLT_MIN : FLT_MAX;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const PkbAvailability& a = avail[side][slot];
        if (v.eligible[side][slot] == 0 || !IsFree(a, v) || !IsUntaken(a))
            continue;
        const float d = Dist2(v.record->positions.players[side][slot].now.position, point);
        if (farthest ? d > bestD : d < bestD) {
            bestD = d;
            best = {side, slot};
        }
    }
    return best;
}

// Looks among the opponents for a player who can get to the ball's line of flight, and takes the
// one closest to that line. The two flags leave out the side's Role6 player and the marker of the
// player in possession.
PkbPair S::BallPathPlayer(bool skipRole6, bool skipMarker, const PkbAvailabilityTable& avail,
                          const PkbSelectorView& v) const {
    if (v.record == nullptr)
        return kPkbNoPair;
    const float* a = v.flightStart;
    const float* t = v.flightTarget;
    const float px = a[0] - t[0], pz = a[2] - t[2];
    const float len2 = px * px + pz * pz;
    // A flight shorter than 0.05 has no usable direction, and the projection below divides by its
    // squared length.
    if (len2 < 0.0025f)
        return kPkbNoPair;
    const float len = std::sqrt(len2);
    const float speed = PkbKickKind::Speed(v.flightKind, len, 1.0f);
    if (!(speed > 0.0f))
        return kPkbNoPair;
    const int32_t side = 1 - v.side;
    const int32_t role6 = skipRole6 ? Role6(side, v) : -1;
    // Stays -1, which equals no slot, when there is nothing to skip. The loop runs on after a
    // match, so the last threat entry that names the attacker decides.
    int32_t marker = -1;
    if (skipMarker && v.possession.IsPlayer()) {
        const PkbDecisionRecord& d = v.record->decision.record;
        for (int32_t i = 0; i < d.threatCount && i < 11; ++i)
            if (d.threats[i].attacker == v.possession.slot)
                marker = d.threats[i].marker;
    }
    PkbPair best = kPkbNoPair;
    float bestD = FLT_MAX;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const PkbAvailability& av = avail[side][slot];
        if (v.eligible[side][slot] == 0 || !IsFree(av, v) || !IsUntaken(av) || slot == role6 ||
            slot == marker)
            continue;
        const float* q = v.record->positions.players[side][slot].now.position;
        if (Dist2(q, t) < 0.0025f)
            continue;
        // The projection from the target towards the start.
        const float s = ((q[0] - t[0]) * px + (q[2] - t[2]) * pz) / len2;
        // s is 0 at the target and 1 at the start, so a player whose nearest point on the line
        // lies beyond either end is left out. For a flight from x 0 to x 20, a player at x 15 has
        // s 0.25 and stays in, while one at x 25 has s -0.25 and is dropped.
        if (s < 0.0f || s > 1.0f)
            continue;
        const float proj[3] = {t[0] + px * s, 0.0f, t[2] + pz * s};
        const float time = s * len / speed - av.busy;
        if (time < 0.0f)
            continue;
        const PkbPlayer* p = Player({side, slot}, v);
        // Without a player object the range is 0, so only someone already on the line could pass
        // the test below.
        const float run = p != nullptr ? p->GetRunSpeed(1, v.runningTime) * time : 0.0f;
        const float d = Dist2(q, proj);
        // Both sides are squared, which saves a root for each player. Being within range is only
        // the entry condition; the smallest distance to the line decides.
        if (d <= run * run && d < bestD) {
            bestD = d;
            best = {side, slot};
        }
    }
    return best;
}

// Turns a kind's selector number into a player, or no pair when none fits or the number is
// unknown. Only some selectors look at the availability table: possession, previous actors and the
// second player are returned even if already marked. The marking itself is left to the caller.
PkbPair S::SelectRole(int32_t selector, bool required, const PkbAvailabilityTable& avail,
                      const PkbSelectorView& v) const {
    const int32_t other = 1 - v.side;
    auto role6If = [&](int32_t side, bool check) -> PkbPair {
        const int32_t slot = Role6(side, v);
        if (slot < 0 || slot > 10)
            return kPkbNoPair;
        const PkbAvailability& a = avail[side][slot];
        // With the check off the player is returned even when busy or taken, which selector 4
        // relies on to find an opponent as long as the side has a default role slot.
        if (check && (!IsFree(a, v) || !IsUntaken(a)))
            return kPkbNoPair;
        return {side, slot};
    };
    switch (selector) {
        case 0:
        case 2:
        case 6:
        case 12:
            return v.possession.IsPlayer() ? v.possession : kPkbNoPair;
        case 1:
            return PreviousActor(4, required, v);
        case 3:
            return PreviousActor(5, required, v);
        case 4: {
            const PkbPair p = PreviousActor(3, required, v);
            return p.IsPlayer() ? p : role6If(other, false);
        }
        case 5: {
            const PkbPair p = PreviousActor(3, required, v);
            if (p.IsPlayer())
                return p;
            // Reached only when the previous play left no usable player in slot 3. The player in
            // possession counts just for possession kind 3; otherwise the side's own Role6 player
            // is taken, and only if free.
            if (v.possessionKind == 3 && v.possession.IsPlayer())
                return v.possession;
            return role6If(v.side, true);
        }
        case 7:
            return (v.secondKind >= 0 && v.secondKind < 8 && v.second.IsPlayer()) ? v.second
                                                                                  : kPkbNoPair;
        case 8:
            // A flight that already names an opposing player gets no second one from here.
            return v.flightPlayer.IsPlayer() ? kPkbNoPair : BallPathPlayer(true, true, avail, v);
        case 9: {
            const PkbPair p = BallPathPlayer(true, false, avail, v);
            // When nobody can reach the flight, the free opponent nearest to the ball takes the
            // role, so this selector comes back empty only if no opponent is free. The marker is
            // not skipped here, unlike in selector 8.
            return p.IsPlayer() ? p : NearestFree(true, v.ball, false, avail, v);
        }
        case 10:
            return NearestFree(true, v.ball, true, avail, v);
        case 11: {
            int32_t slots[11];
            int32_t n = 0;
            // Gathers the slots with defence kinds 7 to 9 and draws one of them at random. This
            // needs a previous play.
            if (v.record != nullptr && v.hasPrevious) {
                const PkbSidePlan& d = v.record->decision.record.defence;
                for (int32_t i = 0; i < d.defenceCount && i < 11; ++i)
                    if (d.defence[i].kind >= 7 && d.defence[i].kind <= 9)
                        slots[n++] = d.defence[i].slot;
            }
            // The n > 0 test also keeps the modulo from dividing by zero, and the modulo keeps the
            // drawn index inside the gathered slots.
            if (n > 0 && views_.clock != nullptr) {
                const int32_t slot = slots[views_.clock->Rand(n) % static_cast<uint32_t>(n)];
                if (slot >= 0 && slot <= 10)
                    return {other, slot};
            }
            // Fallback when nothing was gathered, no clock is there or the drawn slot is out of
            // range: the first opponents' slot that holds a player, whether or not he is eligible
            // or free.
            for (int32_t slot = 0; slot < 11; ++slot)
                if (Player({other, slot}, v) != nullptr)
                    return {other, slot};
            return kPkbNoPair;
        }
        case 13:
            return NearestFree(false, v.ball, false, avail, v);
        case 14: {
            const PkbTeamState* ts =
                v.record != nullptr ? views_.TeamState(v.record->teamOfSide[v.side]) : nullptr;
            PkbPair best = kPkbNoPair;
            float bestD = FLT_MAX;
            // Compares formation points with (0, 1), not the players' places on the pitch. Without
            // a team state the loop does not run and no pair comes back.
            for (int32_t slot = 0; ts != nullptr && slot < 11; ++slot) {
                const PkbAvailability& a = avail[v.side][slot];
                if (v.eligible[v.side][slot] == 0 || !IsFree(a, v) || !IsUntaken(a))
                    continue;
                float f[2];
                ts->GetFormationPoint(slot, f);
                const float d = f[0] * f[0] + (f[1] - 1.0f) * (f[1] - 1.0f);
                if (d < bestD) {
                    bestD = d;
                    best = {v.side, slot};
                }
            }
            return best;
        }
        default:
            return kPkbNoPair;
    }
}

// Fills the roles of a kind in order and marks each player at once, so that a later role's search
// does not find him again. The index must be the place the candidate will take in the list, since
// KeepCandidate relies on the marks carrying it. On failure the output is empty and the marks are
// given back.
bool S::BuildCandidate(PkbPlayCandidate* out, int32_t kind, uint32_t priority, int32_t index,
                       PkbAvailabilityTable* avail, const PkbSelectorView& v) const {
    *out = kEmptyCandidate;
    if (kind < 0 || kind >= kKinds)
        return false;
    const Kind& k = kKindTable[kind];
    int32_t n = 0;
    bool ok = true;
    for (int32_t i = 0; i < k.roleCount && ok; ++i) {
        const Kind::RoleEntry& e = k.roles[i];
        const PkbPair p = SelectRole(e.selector, e.required != 0, *avail, v);
        if (p.IsPlayer()) {
            // Found roles are packed from the front, so with an optional role missing the position
            // no longer equals the role's place in the table; readers go by the role id.
            out->roles[n++] = {e.role, p};
            (*avail)[p.side][p.slot].candidate = index;
            (*avail)[p.side][p.slot].role = e.role;
        } else if (e.required != 0) {
            // Ends the loop with earlier roles already marked. Kind 1 without a previous play
            // marks the player in possession, finds nobody for its second role and has to release
            // the first again below.
            ok = false;
        }
    }
    const int32_t variant = ok ? kVariantChoosers[kind](out->roles, v) : -1;
    if (ok && IsValidVariant(kind, variant)) {
        out->kind = kind;
        out->priority = priority;
        out->variant = variant;
        out->subCount = GetVariantEntry(kind, variant)->count;
        out->serial = v.serial;
        return true;
    }
    *out = kEmptyCandidate;
    ClearMarks(avail, index);
    return false;
}

// Rebuilds a candidate of the previous play from its plan map entry, keeping kind, priority and
// serial. It needs the previous plan map, candidates and roles together. The continuation chooser
// has the last word: on -1 the candidate is emptied and its marks are cleared.
bool S::ContinueCandidate(PkbPlayCandidate* out, int32_t entry, int32_t index,
                          PkbAvailabilityTable* avail, const PkbSelectorView& v) const {
    *out = kEmptyCandidate;
    if (v.prevPlanMap == nullptr || v.prevCandidates == nullptr || v.prevRoles == nullptr ||
        entry < 0 || entry >= v.prevPlanMap->count || entry >= PkbPlanMap::kEntries)
        return false;
    const int32_t ci = v.prevPlanMap->entries[entry].candidate;
    if (ci < 0 || ci >= v.prevCandidates->count || ci >= PkbPlayCandidateList::kCandidates)
        return false;
    const PkbPlayCandidate& previous = v.prevCandidates->items[ci];
    if (!IsValidVariant(previous.kind, previous.variant))
        return false;
    // The role set comes from the kind, but the players come from the previous role table: the
    // first entry whose map index and role both match. A role nobody holds any more is left out,
    // even if the kind requires it.
    const Kind& k = kKindTable[previous.kind];
    out->kind = previous.kind;
    out->priority = previous.priority;
    int32_t n = 0;
    for (int32_t i = 0; i < k.roleCount; ++i) {
        const int32_t role = k.roles[i].role;
        bool found = false;
        for (int32_t side = 0; side < 2 && !found; ++side)
            for (int32_t slot = 0; slot < 11 && !found; ++slot) {
                const PkbRoleTableEntry& e = (*v.prevRoles)[side][slot];
                if (e.mapIndex != entry || e.role != role)
                    continue;
                found = true;
                out->roles[n++] = {role, {side, slot}};
                (*avail)[side][slot].candidate = index;
                (*avail)[side][slot].role = role;
            }
    }
    const PkbPlayTimeline* timeline =
        dynamic_cast<const PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
    // The snapshot in which the candidate was first made, looked up by its serial. It may be null,
    // and a chooser has to allow for that.
    const PkbSnapshot* made =
        timeline != nullptr ? timeline->FindBySerial(previous.serial, 0) : nullptr;
    const int32_t variant =
        kContinuationChoosers[previous.kind](entry, previous, out->roles, made, v);
    if (IsValidVariant(previous.kind, variant)) {
        out->variant = variant;
        out->subCount = GetVariantEntry(previous.kind, variant)->count;
        // Keeps the serial of the play that made the candidate, where a new candidate gets the
        // view's own, so a later play can still find that first snapshot.
        out->serial = previous.serial;
        return true;
    }
    *out = kEmptyCandidate;
    ClearMarks(avail, index);
    return false;
}

const S::VariantEntry* S::GetVariantEntry(int32_t kind, int32_t variant) {
    return IsValidVariant(kind, variant) ? &kVariants[kind] : nullptr;
}

// The index is held to 0 or 1 and below the variant's count; with one sub-entry for each variant,
// index 1 gives null.
const S::SubEntry* S::GetVariantSubEntry(int32_t kind, int32_t variant, int32_t index) {
    const VariantEntry* e = GetVariantEntry(kind, variant);
    return (e != nullptr && (index == 0 || index == 1) && index < e->count) ? &e->subEntries[index]
                                                                            : nullptr;
}

// The first actor entry with the slot decides. Unused entries carry slot 255 and cannot match, as
// the slot asked for is below 8. Gives -1 when the kind, variant or index is not valid or the slot
// is not among the actors.
int32_t S::ActorRole(int32_t kind, int32_t variant, int32_t index, int32_t actorSlot) {
    const SubEntry* e = GetVariantSubEntry(kind, variant, index);
    if (e == nullptr || actorSlot < 0 || actorSlot >= 8)
        return -1;
    for (const SubEntry::Actor& a : e->actors)
        if (a.slot == actorSlot)
            return a.role;
    return -1;
}

const S::KindList* S::GetKindList(int32_t situationClass) {
    return (situationClass >= 0 && situationClass < kKinds) ? &kKindLists[situationClass] : nullptr;
}

bool S::CallPredicate(int32_t entry, int32_t count, const PkbPlayCandidateList& list) {
    (void)count, (void)list;
    return entry == 1;
}

// Adds a candidate, or at the limit replaces the lowest-priority one if the new one is strictly
// higher. The new candidate's marks must carry the index list->count on entry. The state remembers
// the lowest entry between calls, so one collection has to use the same state throughout.
bool S::KeepCandidate(PkbPlayCandidateList* list, int32_t limit, const PkbPlayCandidate& c,
                      PkbAvailabilityTable* avail, KeepState* state) {
    int32_t* worst = &state->worst;
    uint32_t* worstPriority = &state->priority;
    if (list->count >= limit) {
        // An equal priority does not displace an older candidate. The marks of the refused one are
        // cleared, or its players would stay taken by a candidate that is not in the list.
        if (!(*worstPriority < c.priority)) {
            ClearMarks(avail, list->count);
            return false;
        }
        const int32_t w = *worst;
        for (int32_t i = w; i + 1 < list->count; ++i)
            list->items[i] = list->items[i + 1];
        --list->count;
        // The removed candidate's marks must go before the renumbering, otherwise those of the
        // next one would move onto index w and be cleared with them.
        ClearMarks(avail, w);
        // Marks above w follow their candidates down by one. With two entries and w 0, the old
        // entry 1 becomes 0 and the new candidate's mark 2 becomes 1, which is just where it is
        // stored below.
        for (auto& side : *avail)
            for (PkbAvailability& a : side)
                if (!IsUntaken(a) && a.candidate > w)
                    --a.candidate;
        *worst = -1;
        *worstPriority = 0xffffffffu;
        // The remembered lowest entry has gone, so it is searched for again among those left; of
        // equal priorities the first is taken.
        for (int32_t i = 0; i < list->count; ++i)
            if (*worst < 0 || list->items[i].priority < *worstPriority) {
                *worst = i;
                *worstPriority = list->items[i].priority;
            }
    }
    list->items[list->count] = c;
    if (c.priority < *worstPriority || *worst < 0) {
        *worst = list->count;
        *worstPriority = c.priority;
    }
    ++list->count;
    return true;
}

// Empties the list and gathers candidates in a fixed order: those carried on from the previous
// play, the view's own kind, then extra kinds. Each is built with list->count as its index, as
// KeepCandidate expects. The limit is held between 0 and the list's capacity. The availability
// table keeps the marks of the candidates that stay; the list's order is not set here.
int32_t S::CollectCandidates(PkbPlayCandidateList* list, int32_t limit, PkbAvailabilityTable* avail,
                             const PkbSelectorView& v) const {
    if (list == nullptr || avail == nullptr)
        return 0;
    const int32_t L =
        limit < 0 ? 0
                  : (limit > PkbPlayCandidateList::kCandidates ? PkbPlayCandidateList::kCandidates
                                                               : limit);
    list->count = 0;
    list->marked = -1;
    for (PkbPlayCandidate& c : list->items)
        c = kEmptyCandidate;
    KeepState keep;
    PkbPlayCandidate c;
    if (v.prevPlanMap != nullptr)
        for (int32_t e = 0; e < v.prevPlanMap->count && e < PkbPlanMap::kEntries; ++e)
            if (ContinueCandidate(&c, e, list->count, avail, v))
                KeepCandidate(list, L, c, avail, &keep);
    // The priority is the largest value still below 0xffffffff, the value the search for the
    // lowest entry starts from, so the view's own kind displaces any lower one when the list is
    // full.
    if (BuildCandidate(&c, v.playKind, 0xfffffffeu, list->count, avail, v))
        KeepCandidate(list, L, c, avail, &keep);
    if (const KindList* extra = GetKindList(v.situationClass))
        for (int32_t i = 0; i < extra->count; ++i) {
            const ExtraKind& x = extra->list[i];
            if (CallPredicate(x.predicate, list->count, *list) &&
                BuildCandidate(&c, x.kind, x.priority, list->count, avail, v))
                KeepCandidate(list, L, c, avail, &keep);
        }
    return list->count;
}

// Writes the candidates' indexes by falling priority and leaves the candidates in place, so marks
// that refer to their indexes stay right. The comparison is strict, so equal priorities keep their
// order: 5, 9, 5 gives 1, 0, 2. The order array must have room for count entries.
void S::SortCandidates(int32_t* order, const PkbPlayCandidate* candidates, int32_t count) {
    if (order == nullptr || candidates == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        order[i] = i;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t x = order[i];
        int32_t j = i;
        while (j > 0 && candidates[order[j - 1]].priority < candidates[x].priority) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = x;
    }
}

// Finds the opponent who marks the sub-candidate's first actor on the view's side. Variant 0
// accepts him only if he is the Role6 player and the target lies in the penalty box; variant 1
// refuses just that case. With Role6 in slot 0 and a target in the box, marker 0 is returned by
// variant 0 and marker 4 by variant 1; outside the box variant 1 returns either.
PkbPair S::ActionActorPlayer(int32_t variant, const PkbSubCandidate& sub,
                             const PkbAvailabilityTable& avail, const PkbSelectorView& v) const {
    if (v.record == nullptr)
        return kPkbNoPair;
    // The target point, mirrored into side 1's frame.
    const PkbVec3 p{-sub.target.position[0], sub.target.position[1], -sub.target.position[2]};
    // Without a pitch the point counts as outside, so variant 0 finds nobody.
    const bool zone = views_.pitch != nullptr && views_.pitch->IsInPenaltyBoxPos(p);
    if (variant == 0 && !zone)
        return kPkbNoPair;
    const int32_t other = 1 - v.side;
    const int32_t role6 = Role6(other, v);
    PkbPair attacker = kPkbNoPair;
    // The actors are packed with the candidate's roles first, so the attacker is normally one of
    // those. Without an actor on the view's side there is nobody whose marker could be looked up.
    for (const PkbSubActor& a : sub.actors)
        if (a.slot < 8 && a.pair.IsPlayer() && a.pair.side == v.side) {
            attacker = a.pair;
            break;
        }
    if (!attacker.IsPlayer())
        return kPkbNoPair;
    int32_t marker = -1;
    const PkbDecisionRecord& d = v.record->decision.record;
    for (int32_t i = 0; i < d.threatCount && i < 11; ++i)
        if (d.threats[i].attacker == attacker.slot)
            marker = d.threats[i].marker;
    if (marker < 0 || marker > 10)
        return kPkbNoPair;
    if (variant == 0 && marker != role6)
        return kPkbNoPair;
    if (variant == 1 && marker == role6 && zone)
        return kPkbNoPair;
    const PkbAvailability& a = avail[other][marker];
    return (IsUntaken(a) && IsFree(a, v)) ? PkbPair{other, marker} : kPkbNoPair;
}

// Supplies a player for an actor whose role the candidate left empty. It reads the target and the
// actors already placed, so both must be set in the sub-candidate beforehand.
PkbPair S::Fill(int32_t filler, const PkbSubCandidate& sub, const PkbAvailabilityTable& avail,
                const PkbSelectorView& v) const {
    switch (filler) {
        case 1: {
            const PkbPair p = ActionActorPlayer(0, sub, avail, v);
            if (p.IsPlayer())
                return p;
            // Nobody from the marker search: the opponents' Role6 player steps in, wherever the
            // target lies, provided he is free and untaken.
            const int32_t other = 1 - v.side;
            const int32_t slot = Role6(other, v);
            if (slot < 0 || slot > 10)
                return kPkbNoPair;
            const PkbAvailability& a = avail[other][slot];
            return (IsFree(a, v) && IsUntaken(a)) ? PkbPair{other, slot} : kPkbNoPair;
        }
        case 2:
        case 3:
        case 4:
            return ActionActorPlayer(1, sub, avail, v);
        default:
            return kPkbNoPair;
    }
}

// Builds one sub-candidate in three steps whose order matters: the actors from the candidate's
// roles, then the target, then the fillers, which read both. Returns false when the target or the
// check cannot be provided; the output may then be partly filled, and the caller has to reset it.
bool S::BuildSubCandidate(PkbSubCandidate* out, const PkbPlayCandidate& c, int32_t ci, int32_t k,
                          PkbAvailabilityTable* avail, const PkbSelectorView& v) const {
    *out = EmptySub();
    const SubEntry& e = kKindTable[c.kind].sub;
    bool filled[4] = {};
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const SubEntry::Actor& a = e.actors[i];
        if (a.slot >= 8)
            continue;
        // Matches by role id, since the candidate's roles are packed. For kind 0 without its role
        // 1, actor slot 4 stays unfilled here and goes to filler 2 below.
        for (const PkbSelectorRole& r : c.roles)
            if (r.role == a.role && r.pair.IsPlayer() && n < 4) {
                out->actors[n++] = {a.slot, r.pair};
                filled[i] = true;
                if (a.role == e.mainRole)
                    out->mainSlot = a.slot;
                break;
            }
    }
    out->candidate = ci;
    out->subEntry = k;
    out->code = e.code;
    // Check row 255 is no check: the block keeps its empty codes.
    bool ok = e.checkRow == 255;
    if (ok && e.maker >= 0 && e.maker <= 3) {
        if (e.maker <= 1) {
            // Makers 0 and 1 give the same target: the ball's current position and facing.
            out->target = {{v.ball[0], v.ball[1], v.ball[2]}, v.ballFacing, 255};
        } else {
            ok = false;  // no kind uses the point makers, which need a checked block
        }
    }
    for (int32_t i = 0; ok && i < 4; ++i) {
        const SubEntry::Actor& a = e.actors[i];
        // Passes over unused entries and actors that already have a player, so a filler does not
        // replace one the candidate chose.
        if (a.slot >= 8 || filled[i] || a.filler >= 6)
            continue;
        const PkbPair p = Fill(a.filler, *out, *avail, v);
        if (p.IsPlayer() && n < 4) {
            (*avail)[p.side][p.slot].candidate = ci;
            (*avail)[p.side][p.slot].role = a.role;
            // Filled actors go behind those taken from roles, whatever their place in the table,
            // so readers must go by the slot stored in each entry. The mark set just before keeps
            // a later filler from choosing the same player.
            out->actors[n++] = {a.slot, p};
        }
    }
    return ok;
}

// Turns the leading candidates into sub-candidates, in the order the list gives. Each candidate
// goes in whole or not at all, and the caller's availability table is left unchanged. Returns the
// number written, at most the limit held to the list's capacity.
int32_t S::BuildSubCandidates(PkbSubCandidateList* out, int32_t limit,
                              const PkbPlayCandidateList& list, const PkbAvailabilityTable& avail,
                              const PkbSelectorView& v) const {
    if (out == nullptr)
        return 0;
    const int32_t L = limit < 0 ? 0
                                : (limit > PkbSubCandidateList::kSubCandidates
                                       ? PkbSubCandidateList::kSubCandidates
                                       : limit);
    out->count = 0;
    out->marked = -1;
    for (PkbSubCandidate& s : out->items)
        s = EmptySub();
    // Only the first two places of the order are looked at, and of those only candidates stored at
    // index 0 or 1.
    const int32_t n = list.count < 0 ? 0 : (list.count > 2 ? 2 : list.count);
    for (int32_t i = 0; i < n && out->count < L; ++i) {
        const int32_t ci = list.order[i];
        if (ci < 0 || ci > 1)
            continue;
        const PkbPlayCandidate& c = list.items[ci];
        if (!IsValidVariant(c.kind, c.variant))
            continue;
        // Each candidate works on its own copy, so players marked by one candidate's fillers stay
        // available to the next.
        PkbAvailabilityTable copy;
        std::memcpy(copy, avail, sizeof copy);
        const int32_t start = out->count;
        bool ok = true;
        for (int32_t k = 0; k < c.subCount && ok; ++k) {
            // Running out of room counts as a failure, so a candidate with only part of its
            // sub-entries is not left in the output.
            if (start + k >= L) {
                ok = false;
                break;
            }
            ok = BuildSubCandidate(&out->items[start + k], c, ci, k, &copy, v);
        }
        if (ok) {
            out->count = start + c.subCount;
        } else {
            // Wipes what the failed candidate wrote. The count has not moved, so the next
            // candidate starts at the same place.
            for (int32_t k = start; k < L; ++k)
                out->items[k] = EmptySub();
        }
    }
    return out->count;
}
