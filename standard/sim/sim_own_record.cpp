/*
 * Works on the personal record of each own squad slot, reached either by slot number or by player
 * id through slotOf. A concern keeps its reason bits in concerns and its details in the same
 * Promise block that later holds the promise, with kind still 0. sim_concern_candidates names the
 * slots that speak up, sim_concern_promise builds a promise from one slot's concern, and
 * sim_promise_store saves it. sim_promises_check_event then marks it fulfilled, and
 * sim_promise_outcomes lists those that are met or due. The records belong to the sim state, so a
 * change made through one function shows at once in the others.
 */
#include "standard/sim/sim_own_record.h"

#include <cstring>

#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

// Byte offsets into the raw record. They must stay equal to those of match_marks, slump_meter,
// peak_meter and season_marks in PersonalRecord, because meterAdd and markWord write without going
// through the struct.
constexpr int kMatchMarks = 0;
constexpr int kSlumpMeter = 80;
constexpr int kPeakMeter = 81;
constexpr int kSeasonMarks = 84;
constexpr uint32_t kSlumpFlag = 0x8000000u;
constexpr uint32_t kPeakFlag = 0x40000u;

// Changes the meter byte at offset at only while the member's flag for that meter is set, so a
// result leaves the meter alone for a member without a running slump or peak.
void meterAdd(int slot, int amount, uint32_t flag, int at) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        return;
    }
    const SquadRecord& squad = sim_state().own.squad;
    if (!sim_member_can_play(squad, slot) || (squad.members[slot].flags & flag) == 0) {
        return;
    }
    uint8_t& meter = sim_personal_record(slot)[at];
    // The sum is made in int before it is narrowed: a meter of 30 with -50 becomes -20 and is then
    // held at 0, where byte arithmetic would wrap to 236.
    int v = meter + amount;
    v = v < 0 ? 0 : v > 100 ? 100 : v;
    meter = static_cast<uint8_t>(v);
}

// Sets bits without clearing earlier ones. The slot is not checked here, so callers must do that
// first. The copies through memcpy avoid reading a byte buffer as a uint32_t.
void markWord(int slot, int at, uint32_t bits) {
    uint8_t* record = sim_personal_record(slot);
    uint32_t v;
    std::memcpy(&v, record + at, 4);
    v |= bits;
    std::memcpy(record + at, &v, 4);
}

}  // namespace

void sim_member_slump_meter_add(int slot, int amount) {
    meterAdd(slot, amount, kSlumpFlag, kSlumpMeter);
}

void sim_member_peak_meter_add(int slot, int amount) {
    meterAdd(slot, amount, kPeakFlag, kPeakMeter);
}

// The bands are tested in rising order, so each needs only its upper bound: 48 takes the first, 49
// and 50 the second, 56 to 59 change nothing, and 75 or more reaches the last.
void sim_match_rating_bands(int slot, int rating) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        return;
    }
    if (rating < 49) {
        sim_member_slump_meter_add(slot, -50);
        // The marks do not depend on a running slump or peak. Only the meter calls test the flags,
        // so a 40 leaves both marks on any member.
        markWord(slot, kMatchMarks, 0x1);
        markWord(slot, kSeasonMarks, 0x10);
    } else if (rating <= 50) {
        sim_member_slump_meter_add(slot, -30);
    } else if (rating <= 55) {
        sim_member_slump_meter_add(slot, -5);
        sim_member_peak_meter_add(slot, -5);
    } else if (rating <= 59) {
        // No change.
    } else if (rating <= 74) {
        sim_member_peak_meter_add(slot, -20);
    } else {
        sim_member_slump_meter_add(slot, 10);
        sim_member_peak_meter_add(slot, -30);
        markWord(slot, kMatchMarks, 0x2);
        markWord(slot, kSeasonMarks, 0x20);
    }
}

PersonalRecord& sim_personal(int slot) {
    return *reinterpret_cast<PersonalRecord*>(sim_personal_record(slot));
}

namespace {

SquadRecord& ownSquad() {
    return sim_state().own.squad;
}

// The index test comes first, so members is not read with a slot outside the squad.
bool filled(int slot) {
    return sim_is_index(slot, kSimSquadSlots) &&
           sim_is_valid_player_id(ownSquad().members[slot].player_id);
}

// The own slot of a player, -1 when he is not in the own squad.
int slotOf(int player_id) {
    if (sim_squad_lacks_player(ownSquad(), player_id)) {
        return -1;
    }
    return sim_squad_slot_of_player(ownSquad(), player_id);
}

// The slot that reads answer for a player: his own, or slot 0.
int readSlot(int player_id) {
    // A player outside the squad is read as slot 0, so an answer through this function does not
    // prove that he is a member.
    const int slot = slotOf(player_id);
    return slot < 0 ? 0 : slot;
}

// The mask is compared as a whole, so data is cleared only for one reason at a time, with the
// three time bits passed together as 0x38. A mask of 0x3 or 0x8 matches no case and leaves the
// data alone.
void clearConcernData(Promise& p, uint32_t mask, uint32_t& word) {
    switch (mask) {
        case 0x1:
            p.player_id = 0;
            word &= ~0x200u;
            break;
        case 0x2:
            p.manager_id = 0;
            break;
        case 0x4:
            p.wished_salary = 0;
            p.wished_years = 0;
            break;
        case 0x38:
            p.time_kind = 0;
            break;
        case 0x80:
            p.facility_kind = 0;
            p.facility_sum = 0;
            break;
        default:
            break;
    }
}

// Each list is six pairs of player and club, 12 words, so list 1 begins at word 12. The first pair
// without a valid player id is taken; when all six are filled the new entry is dropped. Duplicates
// are not looked for.
void listAdd(int list, int player_id, int club_id) {
    int32_t* entries = reinterpret_cast<int32_t*>(sim_state().own.transfer_lists) + list * 12;
    for (int i = 0; i < 6; ++i) {
        if (!sim_is_valid_player_id(entries[2 * i])) {
            entries[2 * i] = player_id;
            entries[2 * i + 1] = club_id;
            return;
        }
    }
}

}  // namespace

// A slot outside the squad gives slot 0's promise, so check the slot before writing through the
// pointer.
Promise* sim_member_promise(int slot) {
    return &sim_personal(sim_is_index(slot, kSimSquadSlots) ? slot : 0).promise;
}

// A promise of kind 0 is ignored, so the empty result of sim_concern_promise cannot wipe a stored
// one. Clearing is left to sim_member_concerns_reset.
void sim_promise_store(int slot, const Promise* promise) {
    if (sim_is_index(slot, kSimSquadSlots) && promise != nullptr && promise->kind != 0) {
        sim_personal(slot).promise = *promise;
    }
}

void sim_member_season_mark_set(int slot, uint32_t bits) {
    if (sim_is_index(slot, kSimSquadSlots)) {
        sim_personal(slot).season_marks |= bits;
    }
}

bool sim_member_season_mark_test(int slot, uint32_t bits) {
    return sim_is_index(slot, kSimSquadSlots) && (sim_personal(slot).season_marks & bits) != 0;
}

// Reads last_season_marks, a different word from the one sim_member_season_mark_set writes, so a
// mark set there does not show here.
bool sim_member_record_flag(int slot, uint32_t bits) {
    return sim_is_index(slot, kSimSquadSlots) && (sim_personal(slot).last_season_marks & bits) != 0;
}

bool sim_member_mark_byte_active(int slot, int index) {
    return sim_is_index(slot, kSimSquadSlots) && sim_is_index(index, 7) &&
           sim_personal(slot).mark_bytes[index] != 0;
}

// An empty slot keeps whatever snapshot it had.
void sim_member_ratings_snapshot(int slot) {
    if (filled(slot)) {
        uint8_t ratings[6];
        sim_member_ratings(ratings, ownSquad().members[slot], &ownSquad());
        std::memcpy(sim_personal(slot).ratings_snapshot, ratings, 6);
        sim_personal(slot).start_points = ownSquad().members[slot].exp_points;
    }
}

void sim_own_member_add_mood(int slot, int step, int weeks) {
    if (filled(slot)) {
        sim_member_add_mood(ownSquad().members[slot], step, weeks);
    }
}

void sim_own_squad_add_mood(int step, int weeks) {
    for (int s = 0; s < kSimSquadSlots; ++s) {
        sim_own_member_add_mood(s, step, weeks);
    }
}

// Level and grade count as at least 1: level 3 and grade 4 give 1200, while level 0 and grade 0
// still give 100. Only an empty slot gives 0.
int sim_member_payment_value(int slot) {
    if (!filled(slot)) {
        return 0;
    }
    const int level = ownSquad().club_level;
    const int grade = ownSquad().members[slot].exp_grade;
    return (level > 1 ? level : 1) * (grade > 1 ? grade : 1) * 100;
}

// The amount is passed on negated, so callers give a positive sum. The reset is forced because the
// concern may already be closed, and a closed one would otherwise stay.
void sim_member_concern_pay(int slot, int amount) {
    if (sim_is_index(slot, kSimSquadSlots)) {
        sim_money_add(21, -amount);
        sim_member_concerns_reset(ownSquad().members[slot].player_id, true);
    }
}

// Unlike the season mark test by player, this answers false for a player outside the own squad
// instead of reading slot 0.
bool sim_member_has_distinction(int player_id, uint32_t bits) {
    const int slot = slotOf(player_id);
    return slot >= 0 && (sim_personal(slot).distinctions & bits) != 0;
}

void sim_member_season_mark_set_by_player(int player_id, uint32_t bits) {
    const int slot = slotOf(player_id);
    if (slot >= 0) {
        sim_member_season_mark_set(slot, bits);
    }
}

bool sim_member_season_mark_test_by_player(int player_id, uint32_t bits) {
    return sim_member_season_mark_test(readSlot(player_id), bits);
}

void sim_member_add_level_points(int player_id, int amount) {
    const int slot = slotOf(player_id);
    if (slot < 0 || !sim_member_can_play(ownSquad(), slot)) {
        return;
    }
    uint16_t& points = ownSquad().members[slot].level_points;
    // Added in 64 bits so that no amount can overflow, then held within 0..0xfffe: 65500 plus 100
    // is stored as 65534.
    const int64_t v = static_cast<int64_t>(points) + amount;
    points = static_cast<uint16_t>(v < 0 ? 0 : v > 0xfffe ? 0xfffe : v);
}

// The flag and the step count are set together. The count is kept in one byte, so steps must lie
// within 0..255.
void sim_member_timed_mark_set(int player_id, int steps) {
    const int slot = slotOf(player_id);
    if (slot >= 0) {
        ownSquad().members[slot].flags |= 0x1000u;
        sim_personal(slot).timed_mark_steps = static_cast<uint8_t>(steps);
    }
}

void sim_member_concern_clear(int player_id, uint32_t mask) {
    const int slot = slotOf(player_id);
    if (slot < 0) {
        return;
    }
    PersonalRecord& r = sim_personal(slot);
    if ((r.concerns & kSimConcernClosed) != 0) {
        return;
    }
    // The reason bit goes first, then its data. Clearing 0x4 from 0x5 leaves 0x1 and the record
    // lives on; clearing 0x1 as well leaves no reason and leads to the full reset.
    r.concerns &= ~mask;
    clearConcernData(r.promise, mask, r.concerns);
    // kSimConcernMask covers the reason bits but not the leader or linked bits, so a record with
    // only those left is reset too.
    if ((r.concerns & kSimConcernMask) == 0) {
        sim_member_concerns_reset(player_id, true);
    }
}

void sim_member_concerns_reset(int player_id, bool force) {
    const int slot = slotOf(player_id);
    if (slot < 0) {
        return;
    }
    PersonalRecord& r = sim_personal(slot);
    if ((r.concerns & kSimConcernClosed) != 0 && !force) {
        return;
    }
    // A leader's followers have to be released before his own bits are cleared, since the leader
    // bit is what starts this search. Followers lose the link but keep their own reasons; those
    // already closed are passed over.
    if ((r.concerns & kSimConcernLeader) != 0) {
        const int leader = ownSquad().members[slot].player_id;
        for (int s = 0; s < kSimSquadSlots; ++s) {
            PersonalRecord& f = sim_personal(s);
            if (s == slot || !sim_is_valid_player_id(f.link_player_id) ||
                f.link_player_id != leader || (f.concerns & kSimConcernClosed) != 0) {
                continue;
            }
            f.concerns &= ~kSimConcernLinked;
            f.link_months = 0;
            f.link_player_id = 0;
        }
    }
    r.concerns = 0;
    r.link_months = 0;
    std::memset(r.reserved41, 0, sizeof(r.reserved41));
    r.link_player_id = 0;
    std::memset(r.reserved48, 0, sizeof(r.reserved48));
    // This erases the concern's details and also any promise already stored in the block.
    std::memset(&r.promise, 0, sizeof(r.promise));
}

void sim_member_concerns_reset_slot(int slot) {
    if (sim_is_index(slot, kSimSquadSlots)) {
        sim_member_concerns_reset(ownSquad().members[slot].player_id, true);
    }
}

// Only a strictly higher value replaces the best, so the lowest slot wins a tie. When nobody can
// play, the squad's first member is answered instead.
int sim_squad_top_member() {
    int best = -1;
    int bestValue = -1;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!sim_member_can_play(ownSquad(), s)) {
            continue;
        }
        const int v = sim_own_member_stats(s)[6];
        if (v > bestValue) {
            bestValue = v;
            best = s;
        }
    }
    const int id = best >= 0 ? ownSquad().members[best].player_id : 0;
    return sim_is_valid_player_id(id) ? id : sim_squad_first_member(ownSquad()).player_id;
}

// slots23 needs room for kSimSquadSlots entries; the hits are packed at the front and the rest
// stay -1. A promise counts as due with one step left as well as with none. Nothing is cleared
// here, so the same slot is listed again until its record changes.
int sim_promise_outcomes(int32_t* slots23) {
    int count = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        slots23[s] = -1;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const Promise& p = sim_personal(s).promise;
        if (sim_member_can_play(ownSquad(), s) &&
            (p.fulfilled != 0 || (p.kind != 0 && p.steps_left < 2))) {
            slots23[count++] = s;
        }
    }
    return count;
}

int sim_concern_candidates(int32_t* slots23) {
    for (int s = 0; s < kSimSquadSlots; ++s) {
        slots23[s] = -1;
    }
    bool listed[kSimSquadSlots] = {};
    int count = 0;
    const int month = sim_state().date.month;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const PersonalRecord& r = sim_personal(s);
        if (!sim_member_can_play(ownSquad(), s) || (r.concerns & kSimConcernClosed) == 0 ||
            (r.concerns & 0x3f) == 0 || r.promise.kind != 0 || r.promise.steps_left != 0) {
            continue;
        }
        bool voice;
        // Time reasons standing alone are held back in month 5. Joined by a reason in 0x87 they
        // take the other branch: with 0x9 the month no longer matters, but the other player's id
        // must be valid.
        if ((r.concerns & 0x38) != 0 && (r.concerns & 0x87) == 0) {
            voice = month != 5;
        } else {
            // Reason 0 needs its other person; the other reasons are voiced as they stand.
            voice = (r.concerns & 0x1) == 0 || sim_is_valid_player_id(r.promise.player_id);
        }
        if (voice) {
            slots23[count++] = s;
            listed[s] = true;
        }
    }
    int32_t candidates[kSimSquadSlots];
    int found = 0;
    int grade = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const PersonalRecord& r = sim_personal(s);
        if (listed[s] || !sim_member_can_play(ownSquad(), s) || r.promise.kind != 0 ||
            r.promise.steps_left != 0 || (r.concerns & kSimConcernClosed) == 0 ||
            (r.concerns & 0x80) == 0 || ownSquad().members[s].exp_grade < grade) {
            continue;
        }
        candidates[found++] = s;
        grade = ownSquad().members[s].exp_grade;
    }
    if (found > 0) {
        // At most one member with the 0x80 reason is added per call. With a seed of 17 and three
        // candidates, 17 % 3 takes the one at index 2.
        slots23[count++] = candidates[sim_step_seed() % static_cast<uint32_t>(found)];
    }
    return count;
}

// Only builds the promise; saving it is up to the caller. The reasons are tried from the lowest
// bit up, so a concern of 0x6 becomes kind 4 and its pay wish is not carried over.
int sim_concern_promise(Promise* out, int slot) {
    std::memset(out, 0, sizeof(*out));
    const PersonalRecord& r = sim_personal(sim_is_index(slot, kSimSquadSlots) ? slot : 0);
    const uint32_t w = r.concerns;
    const int kind = (w & 0x1) != 0    ? 3
                     : (w & 0x2) != 0  ? 4
                     : (w & 0x4) != 0  ? 5
                     : (w & 0x38) != 0 ? 6
                     : (w & 0x80) != 0 ? 7
                                       : 0;
    if (kind == 0) {
        return 0;
    }
    out->kind = kind;
    const SeasonDate& d = sim_state().date;
    // A playing-time promise starts at 16 and loses 4 for each week and 1 for the half: week 2
    // with half 1 leaves 7 steps.
    out->steps_left = static_cast<uint8_t>(kind == 7   ? 24
                                           : kind == 6 ? 16 - d.half - 4 * d.week
                                                       : 8);
    switch (kind) {
        case 3:
            out->player_id = r.promise.player_id;
            break;
        case 4:
            out->manager_id = r.promise.manager_id;
            break;
        case 5:
            out->wished_salary = r.promise.wished_salary;
            out->wished_years = r.promise.wished_years;
            break;
        case 6:
            out->time_kind = r.promise.time_kind;
            break;
        // Only kind 7 arrives here, because kind 0 has already returned.
        default:
            out->facility_kind = r.promise.facility_kind;
            out->facility_sum = r.promise.facility_sum;
            break;
    }
    return 1;
}

void sim_promises_check_event(int kind, int player_id, int years, int salary, int player,
                              int manager) {
    for (int s = 0; s < kSimSquadSlots; ++s) {
        Promise& p = sim_personal(s).promise;
        if (!sim_member_can_play(ownSquad(), s) || p.kind != kind || p.steps_left == 0) {
            continue;
        }
        // Kinds 3 and 4 compare the person promised, while kind 5 needs the promised member
        // himself and both terms: with 3 years and 500 wished, 4 years at 400 do not meet it.
        // Kinds 6 and 7 are never met through this function.
        const bool met = (kind == 3 && player == p.player_id) ||
                         (kind == 4 && manager == p.manager_id) ||
                         (kind == 5 && player_id == ownSquad().members[s].player_id &&
                          years >= p.wished_years && salary >= p.wished_salary);
        if (met) {
            p.fulfilled = 1;
        }
    }
}

// Signings go to list 0 and sales to list 1, so a full list of one does not block the other.
void sim_season_signing_add(int player_id, int club_id) {
    listAdd(0, player_id, club_id);
}

void sim_season_sale_add(int player_id, int club_id) {
    listAdd(1, player_id, club_id);
}
