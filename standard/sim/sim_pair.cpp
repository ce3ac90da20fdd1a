/*
 * Picks the situation that currently holds between two own players in the relation slots. parties
 * gathers the slots that take part, and the sim_pair_check functions look among them for a player
 * A and a partner B and draw one pair. sim_pair_situation_choose keeps the applying situations of
 * highest priority, draws one and writes its value into the slots of the players involved.
 * sim_pair_situation_update stores the number in the event state, where sim_pair_situation reads
 * it without a new draw.
 */
#include "standard/sim/sim_pair.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training_programme.h"

namespace {

constexpr int kPairTable = 93;
// Two fields of a row are read here: byte 0 as the priority and the four bytes from 4 as the
// value.
constexpr int kPairRowSize = 8;
// Bits of a member's season_marks. The first is also set by sim_match_rating_bands for a rating of
// 75 or more.
constexpr uint32_t kRecordA = 0x20u;
constexpr uint32_t kRecordB = 0x40u;
// Either bit alone is enough for away.
constexpr uint32_t kStatusAway = 0x20u | 0x2000000u;
constexpr int kVeteranClass = 2;

// Second player of the last choice, 0 when none applied. It lives outside the sim state, so it
// reflects only choices made since the program started.
int gLastSecond = 0;

// A relation slot that takes part: filled, in an active group, held by an own member.
struct Party {
    int32_t player_id;
    int32_t group;
    int member_slot;
    // Points into the live squad, so a list of parties must not be kept across a change of the
    // squad.
    const SquadMember* member;
};

// The result is packed: a skipped slot moves later ones forward, so a party index is not a pair
// slot number.
int parties(Party (&out)[kSimPairSlots]) {
    const SquadRecord& squad = sim_state().own.squad;
    int n = 0;
    for (const PairSlot& s : sim_event_state().pair_slots) {
        if (!sim_is_valid_player_id(s.player_id) || !sim_relation_group_active(s.group)) {
            continue;
        }
        const int slot = sim_squad_slot_of_player(squad, s.player_id);
        if (!sim_is_index(slot, kSimSquadSlots)) {
            continue;
        }
        out[n++] = {s.player_id, s.group, slot, &squad.members[slot]};
    }
    return n;
}

bool veteran(const Party& p) {
    return sim_age_class(p.member->age) == kVeteranClass;
}
bool record(const Party& p, uint32_t bits) {
    return sim_member_season_mark_test(p.member_slot, bits);
}
bool away(const Party& p) {
    return (p.member->flags & kStatusAway) != 0;
}

bool filled(const PairSlot& s) {
    return sim_is_valid_player_id(s.player_id);
}

int pairValue(const Party& p, int param, bool b, bool c) {
    // b goes before c when both are set, and with either of them param is ignored.
    if (b || c) {
        uint8_t ratings[6] = {};
        sim_member_ratings(ratings, *p.member, &sim_state().own.squad);
        return ratings[b ? 0 : 1];
    }
    return p.member->params[sim_clamped_index(param, 55)];
}

void setPair(PairRecord* out, int32_t first, int32_t second) {
    // A null out lets a caller ask only whether a situation applies.
    if (out != nullptr) {
        *out = {first, second, 0};
    }
}

struct Found {
    int a;       // party index of A
    int last_b;  // party index of A's last qualifying B
};

// Situations 18 to 21: each A (not the first order pick) of an active group with the other
// parties of its group as B. Fills the A's that have a B, and the B's in the order found.
template <typename TestA, typename TestB>
int scan(const Party (&p)[kSimPairSlots], int n, TestA testA, TestB testB, Found (&as)[3],
         int (&bs)[9], int* bCount) {
    // The first order pick is ruled out only as A; he can still be the B of someone else.
    const int firstPick = sim_lineup_order_pick(sim_state().own.squad, 0, false);
    int count = 0;
    *bCount = 0;
    for (int a = 0; a < n; ++a) {
        if (p[a].member_slot == firstPick || !testA(p[a])) {
            continue;
        }
        int last = -1;
        for (int b = 0; b < n; ++b) {
            if (b != a && p[b].group == p[a].group && testB(p[b])) {
                last = b;
                // The B's of all A's share one list, so a partner of two A's stands in it twice
                // and is twice as likely in a draw over it. Three parties of one group give at
                // most six entries.
                bs[(*bCount)++] = b;
            }
        }
        if (last >= 0) {
            as[count++] = {a, last};
        }
    }
    return count;
}

// 18 and 21: A drawn among the qualifying A's, B that A's last qualifying B.
template <typename TestA, typename TestB>
int drawWithLastB(PairRecord* out, TestA testA, TestB testB) {
    Party p[kSimPairSlots];
    const int n = parties(p);
    Found as[3];
    int bs[9];
    int bCount = 0;
    const int count = scan(p, n, testA, testB, as, bs, &bCount);
    if (count == 0) {
        return 0;
    }
    // Reached only with at least one A, so the draw always has something to choose from.
    const Found& f = as[sim_draw1(count)];
    setPair(out, p[f.a].player_id, p[f.last_b].player_id);
    return 1;
}

}  // namespace

PairSlot& sim_pair_slot(int slot) {
    return sim_event_state().pair_slots[sim_clamped_index(slot, kSimPairSlots)];
}

// The group number is used directly as a training programme number, so a group is active exactly
// while that programme is training.
bool sim_relation_group_active(int group) {
    return sim_programme_is_training(group);
}

int sim_pair_param_gap(PairRecord* out, int group, int param, bool b, bool c) {
    Party p[kSimPairSlots];
    const int n = parties(p);
    int pairs[kSimPairSlots][2];
    int count = 0;
    for (int a = 0; a < n; ++a) {
        if (p[a].group != group) {
            continue;
        }
        const int va = pairValue(p[a], param, b, c);
        for (int o = 0; o < n; ++o) {
            if (o == a || p[o].group != p[a].group) {
                continue;
            }
            const int vb = pairValue(p[o], param, b, c);
            // The product is cut to a whole number: 47 gives 70, so the partner needs 71. For low
            // values the floor of 70 decides: 40 gives 60, yet 65 is not enough.
            if (static_cast<int>(va * 1.5) < vb && vb >= 70) {
                pairs[count][0] = a;
                pairs[count][1] = o;
                ++count;
                // Stopping at the first fitting partner keeps to one pair per party, which is what
                // lets pairs hold only kSimPairSlots rows.
                break;
            }
        }
    }
    if (count == 0) {
        return 0;
    }
    const int k = sim_draw1(count);
    setPair(out, p[pairs[k][0]].player_id, p[pairs[k][1]].player_id);
    return 1;
}

// Bars A only for the 0x20 mark and asks 0x40 of B; sim_pair_check_record20 is the mirror image. A
// may therefore carry the very mark that B is chosen for.
int sim_pair_check_record40(PairRecord* out) {
    return drawWithLastB(
        out, [](const Party& a) { return !veteran(a) && !record(a, kRecordA); },
        [](const Party& b) { return record(b, kRecordB); });
}

int sim_pair_check_record20(PairRecord* out) {
    return drawWithLastB(
        out, [](const Party& a) { return !veteran(a) && !record(a, kRecordB); },
        [](const Party& b) { return record(b, kRecordA); });
}

int sim_pair_check_veteran(PairRecord* out) {
    Party p[kSimPairSlots];
    const int n = parties(p);
    Found as[3];
    int bs[9];
    int bCount = 0;
    const int count = scan(
        p, n, [](const Party& a) { return !veteran(a) && !record(a, kRecordA | kRecordB); },
        [](const Party& b) { return veteran(b); }, as, bs, &bCount);
    if (count == 0) {
        return 0;
    }
    const Party& a = p[as[sim_draw1(count)].a];
    // B is drawn from the partners found for every A, not just for the one drawn. The limit on
    // tries makes sure the loop ends; out stays untouched when it runs out.
    for (int tries = 0; tries < 1000; ++tries) {
        const Party& b = p[bs[sim_draw1(bCount)]];
        if (b.player_id != a.player_id) {
            setPair(out, a.player_id, b.player_id);
            return 1;
        }
    }
    return 0;
}

int sim_pair_check_status(PairRecord* out) {
    Party p[kSimPairSlots];
    const int n = parties(p);
    // The qualifying pairs (pairA[i], pairB[i]) in the order found.
    int pairA[9];
    int pairB[9];
    int pairs = 0;
    const int firstPick = sim_lineup_order_pick(sim_state().own.squad, 0, false);
    for (int a = 0; a < n; ++a) {
        if (p[a].member_slot == firstPick || veteran(p[a]) || record(p[a], kRecordA | kRecordB) ||
            away(p[a])) {
            continue;
        }
        for (int b = 0; b < n; ++b) {
            if (b != a && p[b].group == p[a].group && away(p[b])) {
                // An A with two partners is entered twice and so has twice the chance in the draw.
                pairA[pairs] = a;
                pairB[pairs++] = b;
            }
        }
    }
    if (pairs == 0) {
        return 0;
    }
    // A and B come from separate draws and may belong to different entries. They still cannot be
    // the same player, since an A is never away and a B always is.
    const int i = sim_draw1(pairs);
    const int j = sim_draw1(pairs);
    setPair(out, p[pairA[i]].player_id, p[pairB[j]].player_id);
    return 1;
}

int sim_pair_situation_choose() {
    PairRecord records[kSimPairSituations] = {};
    bool applies[kSimPairSituations] = {};
    SimEventState& events = sim_event_state();
    // Old values are cleared before anything is chosen, so none is left standing when no situation
    // applies.
    for (PairSlot& s : events.pair_slots) {
        if (filled(s)) {
            s.situation_value = 0;
        }
    }
    for (int n = 0; n < kSimPairSituations; ++n) {
        // Each check fills its own row, so the pair of the chosen situation is still at hand after
        // the priorities are compared.
        PairRecord* r = &records[n];
        switch (n) {
            case 18:
                applies[n] = sim_pair_check_record40(r) != 0;
                break;
            case 19:
                applies[n] = sim_pair_check_veteran(r) != 0;
                break;
            case 20:
                applies[n] = sim_pair_check_status(r) != 0;
                break;
            case 21:
                applies[n] = sim_pair_check_record20(r) != 0;
                break;
            default:
                // Situation 0 never applies; the season step's own tests are not built.
                break;
        }
    }
    int kept[kSimPairSituations];
    int count = 0;
    int best = -1;
    for (int n = 0; n < kSimPairSituations; ++n) {
        if (!applies[n]) {
            continue;
        }
        const int priority = sim_master_row(kPairTable, n, kPairRowSize)[0];
        // A higher priority restarts the list and an equal one joins it: with 3, 5 and 5 for
        // situations 18, 19 and 20, the draw is between 19 and 20. Starting from -1 lets a
        // priority of 0 count.
        if (priority > best) {
            best = priority;
            count = 0;
        }
        if (priority == best) {
            kept[count++] = n;
        }
    }
    // Reset before the early return, so the previous pair's player is not reported when nothing
    // applies.
    gLastSecond = 0;
    if (count == 0) {
        return 0;
    }
    const int chosen = kept[sim_draw1(count)];
    const PairRecord& r = records[chosen];
    const int32_t value = LeI32(sim_master_row(kPairTable, chosen, kPairRowSize), 4);
    for (PairSlot& s : events.pair_slots) {
        // setPair leaves spare at 0; the filled test keeps empty slots from matching it.
        if (filled(s) &&
            (s.player_id == r.first_id || s.player_id == r.second_id || s.player_id == r.spare)) {
            s.situation_value = value;
        }
    }
    gLastSecond = r.second_id;
    return chosen;
}

// Every call draws again, so the situation can change even when the slots have not.
void sim_pair_situation_update() {
    sim_event_state().pair_situation = sim_pair_situation_choose();
}

int sim_pair_situation() {
    return sim_event_state().pair_situation;
}

int sim_pair_last_second_player() {
    return gLastSecond;
}

// The choice is made anew at once, because the stored situation may rest on the player just
// removed.
void sim_pair_slot_clear(int slot) {
    std::memset(&sim_pair_slot(slot), 0, sizeof(PairSlot));
    sim_pair_situation_update();
}

void sim_pair_slot_clear_player(int player_id) {
    // Without this test an id of 0 would match the zeroed slots and set off a new choice for each.
    if (!sim_is_valid_player_id(player_id)) {
        return;
    }
    for (int s = 0; s < kSimPairSlots; ++s) {
        if (sim_pair_slot(s).player_id == player_id) {
            sim_pair_slot_clear(s);
        }
    }
}
