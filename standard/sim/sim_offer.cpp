/*
 * Handles the own club's player market: offers from computer clubs for squad members, the two
 * requests for outside players, and the loan and renewal lists. It works on the shared season
 * state, where the offer and loan tables are raw blocks viewed as structs. An offer fills a free
 * entry, loses a week per countdown and takes an answer; settling turns the answer into 4 or 5,
 * sales act on the 4, and clearing frees the entry, so those three steps must run in that order. A
 * request is set, answered by a season step and then dropped, while a flag marks its player at the
 * source.
 */
#include "standard/sim/sim_offer.h"

#include <algorithm>
#include <cstring>

#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

// The entries are a cast view of this raw block, so a size change on either side has to stop the
// build.
static_assert(sizeof(OwnClubBlock::personnel_records_28) == sizeof(OfferEntry) * kOfferEntries);

// The reference points into the live season state, so writing through it changes the offer itself.
// Index -1 gives entry 0 and index 3 gives entry 2.
OfferEntry& sim_offer_entry(int32_t i) {
    const int32_t n = i < 0 ? 0 : (i >= kOfferEntries ? kOfferEntries - 1 : i);
    return reinterpret_cast<OfferEntry*>(sim_state().own.personnel_records_28)[n];
}

int32_t CheckOfferPendingCount() {
    int32_t count = 0;
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        const OfferEntry& e = sim_offer_entry(i);
        if (!sim_is_valid_player_id(e.player) || e.answer != 0) {
            continue;
        }
        const SquadMember* m = sim_own_member_by_player(e.player);
        // An offer whose player has no squad member still counts as pending; only a member found
        // with the leaving flag takes it out of the count.
        if (m == nullptr || (m->flags & 0x2000u) == 0) {
            ++count;
        }
    }
    return count;
}

namespace {

constexpr uint32_t kLeaving = 0x2000u;
constexpr uint32_t kAccepted = 0x4000u;

// Both fields must be empty, so an entry that still names a club is not reused.
bool slotFree(const OfferEntry& e) {
    return !sim_is_valid_player_id(e.player) && e.club == 0;
}

bool hasOffer(int32_t player) {
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        if (sim_offer_entry(i).player == player) {
            return true;
        }
    }
    return false;
}

// Share of the season's matches the member has played (0 when none were played).
double playedShare(int slot, int32_t player) {
    const SeasonHistoryRecord* rec = sim_history_record_ago(0);
    const SeasonHistoryEntry& entry = rec->entries[slot];
    const int possible = rec->header[0] + rec->header[1];
    if (entry.player_id != player || possible <= 0) {
        return 0.0;
    }
    return static_cast<double>(entry.counts[1]) / possible;
}

// Turns the share of matches played into the member's appeal in steps of a tenth, upper bounds
// included. The peak is in the middle: 0.45 passes the bounds 0.1 to 0.4, stops at 0.5 and gives
// 100, while 0 gives 20 and a share above 0.9 gives 10. Regulars and unused players are therefore
// picked last.
int offerWeight(double s) {
    static constexpr int kWeights[10] = {20, 30, 60, 80, 100, 80, 60, 40, 20, 10};
    for (int i = 0; i < 9; ++i) {
        if (s <= (i + 1) / 10.0) {
            return kWeights[i];
        }
    }
    return kWeights[9];
}

// Besides the leaving and accepted flags this rules out 0x8000 (retiring), 0x10000 (on loan) and
// 0x20000. Edited players are left out as well.
bool transferable(const SquadMember& m) {
    return sim_is_valid_player_id(m.player_id) && !sim_is_edit_player_id(m.player_id) &&
           !sim_is_edit_player_with_face_id(m.player_id) &&
           (m.flags & (kLeaving | kAccepted | 0x10000u | 0x20000u | 0x8000u)) == 0;
}

// Foreign means a country other than the club's own, so the same player can count at one club and
// not at another.
int foreignCount(const ClubRoster& roster) {
    const int country = sim_club_record(roster.club_id)->country_id;
    int n = 0;
    for (const RosterEntry& e : roster.entries) {
        if (sim_is_valid_player_id(e.player_id) &&
            sim_player_master(e.player_id)->country_id != country) {
            ++n;
        }
    }
    return n;
}

// Copies bytes rather than casting the pointer, so the notice buffer needs no int32 alignment.
void put32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

}  // namespace

// Scales the salary base by club level / 4.5, so level 9 pays twice the base. Levels 0 to 4 give a
// factor below 1, which the cast cuts to 0; they use 1.20 to 1.69 from the month seed instead. A
// seed remainder of 30 gives 1.50, and a base of 1000 then becomes 1500 before rounding.
int32_t sim_transfer_fee(const SquadMember& m, int32_t club_level) {
    const double factor = club_level / 4.5;
    const int64_t base = sim_salary_base(m);
    if (static_cast<int>(factor) == 0) {
        const double f = (120 + sim_month_seed() % 50u) / 100.0;
        return sim_round10(static_cast<int64_t>(static_cast<double>(base) * f));
    }
    return sim_round10(static_cast<int64_t>(static_cast<double>(base) * factor));
}

int32_t sim_fee_rounded(const SquadMember& m, int32_t club_level) {
    return sim_transfer_fee(m, club_level);
}

void sim_offers_make() {
    int freeSlots = 0;
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        freeSlots += slotFree(sim_offer_entry(i)) ? 1 : 0;
    }
    if (freeSlots == 0) {
        return;
    }
    SeasonState& s = sim_state();
    // The remainder is 0, 1 or 2, so some calls make no offer even with free slots.
    const int attempts = static_cast<int>(sim_month_seed() % 3u);
    uint8_t notice[kSimReportSize] = {};
    put32(notice, 7);
    int made = 0;
    for (int a = 0; a < attempts; ++a) {
        // The choice is made afresh on every attempt, because hasOffer now excludes the player
        // picked the time before. On equal weights the strict comparison keeps the lowest slot.
        int best = -1;
        int bestWeight = -1;
        for (int slot = 0; slot < kSimSquadSlots; ++slot) {
            const SquadMember& m = s.own.squad.members[slot];
            if (!transferable(m) || hasOffer(m.player_id)) {
                continue;
            }
            const int w = offerWeight(playedShare(slot, m.player_id));
            if (w > bestWeight) {
                best = slot;
                bestWeight = w;
            }
        }
        int32_t clubs[kSimClubIds];
        int nClubs = 0;
        for (int c = 0; c < kSimClubIds; ++c) {
            // A club with five or more foreign players makes no offer, and club 228 takes part
            // only while the extra club is switched on.
            if (sim_is_ai_club(c) && (c != 228 || s.extra_club_flag != 0) &&
                foreignCount(s.rosters[c]) < 5) {
                clubs[nClubs++] = c;
            }
        }
        int32_t slotIndex = -1;
        for (int32_t i = 0; i < kOfferEntries && slotIndex < 0; ++i) {
            if (slotFree(sim_offer_entry(i))) {
                slotIndex = i;
            }
        }
        // No member, no club or no free slot: no offer.
        if (best < 0 || nClubs == 0 || slotIndex < 0) {
            break;
        }
        SquadMember& m = s.own.squad.members[best];
        const int club = clubs[sim_draw1(nClubs)];
        OfferEntry& e = sim_offer_entry(slotIndex);
        e = {};
        e.player = m.player_id;
        e.club = club;
        e.weeks = 4 + sim_draw1(8);
        e.fee = sim_fee_rounded(m, s.rosters[club].club_level);
        e.answer = 0;
        e.paid_off = sim_contract_remaining_value(m);
        // Target kind 3 follows the offer: value 1 means one has arrived, and the counter starts
        // with the same number of weeks as the offer. A target whose value is no longer 0 keeps
        // its state.
        if (m.target_kind == 3 && m.target_value == 0) {
            m.target_value = 1;
            m.target_counter = static_cast<uint8_t>(e.weeks);
            m.target_met = 0;
        }
        // The notice holds three columns of three words, at offsets 8, 20 and 32. The second offer
        // of a run therefore writes at 12, 24 and 36.
        put32(notice + 8 + 4 * made, club);
        put32(notice + 20 + 4 * made, m.player_id);
        put32(notice + 32 + 4 * made, e.fee);
        ++made;
    }
    if (made > 0) {
        sim_report_post(notice);
    }
}

void sim_offer_countdown() {
    uint8_t notice[kSimReportSize] = {};
    put32(notice, 12);
    int listed = 0;
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        OfferEntry& e = sim_offer_entry(i);
        // Only the low byte counts weeks, and the write-back below keeps the upper bits. Free
        // entries hold 0 here and are skipped.
        const int weeks = e.weeks & 0xff;
        if (weeks <= 0) {
            continue;
        }
        SquadMember* m = sim_own_member_ptr(e.player);
        // The id is compared again so that a pointer to another player's record is never updated.
        const bool promise = m != nullptr && m->player_id == e.player && m->target_kind == 3;
        e.weeks = (e.weeks & ~0xff) | (weeks - 1);
        // The test keeps the counter from dropping below zero when it runs out before the offer
        // does.
        if (promise && m->target_counter > 0) {
            --m->target_counter;
        }
        if (weeks - 1 == 0) {
            if (promise) {
                // Expiry leaves the same target value as a settled refusal, 5. It is written
                // before the entry is emptied.
                m->target_value = 5;
            }
            e = {};
        } else if (weeks - 1 == 1) {
            put32(notice + 8 + 4 * listed, e.club);
            put32(notice + 20 + 4 * listed, e.player);
            // The third column holds single bytes here, unlike the fee words of the new-offer
            // notice: 1 when the player has a kind 3 target.
            notice[32 + listed] = promise ? 1 : 0;
            ++listed;
        }
    }
    if (listed > 0) {
        sim_report_post(notice);
    }
}

// Answer 0 reopens an offer, so CheckOfferPendingCount can count it again. The settled values 4
// and 5 cannot be entered here; they come from sim_offer_settle_answers.
void sim_answer_offer(OfferEntry& e, int32_t answer) {
    if (answer < 0 || answer > 2) {
        return;
    }
    e.answer = answer;
    if (SquadMember* m = sim_own_member_ptr(e.player); m != nullptr && m->player_id == e.player) {
        m->flags = answer == 2 ? (m->flags | kAccepted) : (m->flags & ~kAccepted);
    }
}

void sim_offer_set_answer(int32_t offer, int32_t answer) {
    // The range test is needed because sim_offer_entry clamps: without it, an answer for offer 7
    // would land on entry 2.
    if (offer >= 0 && offer < kOfferEntries) {
        sim_answer_offer(sim_offer_entry(offer), answer);
    }
}

void sim_offer_settle_answers() {
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        OfferEntry& e = sim_offer_entry(i);
        // Open and already settled entries are passed over, so a second run does not raise the
        // relation again.
        if (e.answer != 1 && e.answer != 2) {
            continue;
        }
        // From here on the answer holds the settled value, and the lines below rely on it: an
        // accepted offer adds 21 to the club relation, a refused one 10, and the target receives
        // the same 4 or 5.
        e.answer = e.answer == 2 ? 4 : 5;
        sim_club_relation_add(e.club, e.answer == 4 ? 21 : 10);
        SquadMember* m = sim_own_member_ptr(e.player);
        if (m != nullptr && m->player_id == e.player && m->target_kind == 3) {
            m->target_value = static_cast<uint8_t>(e.answer);
        }
    }
}

// Must run after settling, which produces the 4, and before sim_offer_clear_settled, which erases
// it. An accepted offer is passed over when the player has left the squad or the buyer is not a
// computer club.
void sim_offer_execute_sales() {
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        OfferEntry e = sim_offer_entry(i);
        const SquadMember* m = sim_own_member_by_player(e.player);
        if (e.answer != 4 || m == nullptr || m->player_id != e.player || !sim_is_ai_club(e.club)) {
            continue;
        }
        // The sum is formed in 64 bits because two int32 amounts can exceed the range:
        // 1,500,000,000 plus 1,000,000,000 would overflow. It is capped at the funds limit before
        // being narrowed.
        const int64_t income = int64_t{e.fee} + e.paid_off;
        sim_funds_book(7, static_cast<int32_t>(std::min<int64_t>(income, kSimFundsLimit)));
        // Read before the signing, so the value does not depend on what that call does to the
        // member.
        const int age = m->age;
        sim_roster_sign(sim_state().rosters[e.club], e.player, kSourceOwnSquad, age, 0);
        sim_roster_reorder(e.club);
        sim_sale_note(e.player, e.club);
    }
}

void sim_offer_clear_settled() {
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        OfferEntry& e = sim_offer_entry(i);
        if (e.answer == 4 || e.answer == 5) {
            e = {};
        }
    }
}

namespace {

int32_t& requestState(int32_t which) {
    OwnClubBlock& own = sim_state().own;
    return which == 0 ? own.personnel_state_a : own.personnel_state_b;
}

// Finds the flag word of the player in the place his source names: a club roster, the free-agent
// pool or the edit data. The pointer leads into live data. Null means he is not there or the
// source has no such word, and callers then skip the marking.
uint32_t* requestMark(const PersonnelRequest& r) {
    if (r.source == kSourceRoster) {
        if (RosterEntry* e = sim_roster_entry_ptr(r.player_id)) {
            return &e->flags;
        }
    } else if (r.source == kSourcePool) {
        for (FreeAgentEntry& e : sim_state().free_agents) {
            if (e.player_id == r.player_id) {
                return &e.flags;
            }
        }
    } else if (r.source == kSourceEdit) {
        SquadMember* image = sim_edit_member_image(r.player_id);
        if (image != nullptr && image->player_id == r.player_id) {
            return &image->flags;
        }
    }
    return nullptr;
}

// The trial entry a contract request names (a rookie candidate).
TrialEntry* contractTrial(int32_t which, const PersonnelRequest& r) {
    return which == 1 && r.source == kSourceTrial ? sim_trial_find(r.player_id) : nullptr;
}

}  // namespace

int32_t sim_acceptance_chance(int32_t club, int32_t player) {
    const PlayerMaster* p = sim_player_master(player);
    // The club level is halved to compare it with the player's grade, and a lead of up to 2 costs
    // nothing. With grade 7 and level 6, d is 4 and the chance 80 - 20 = 60; relation class 3
    // lifts it to 110.
    const int d = p->exp_grade - sim_state().own.squad.club_level / 2;
    int chance = 80 - 10 * std::max(d - 2, 0);
    const int relation = sim_club_relation_class(club);
    // Two cases override the sum with 0: relation class 0, and a player from a region without
    // scouting.
    if (relation == 0) {
        return 0;
    }
    chance += relation == 2 ? 30 : relation == 3 ? 50 : 0;
    if (sim_region_scouting_level(sim_country_region(p->country_id)) == 0) {
        return 0;
    }
    // A large grade gap makes the sum negative, hence the lower bound. Values of 99 and more are
    // never refused, as the draw in sim_requests_step ends at 99.
    return std::clamp(chance, 0, 130);
}

void sim_request_clear(int32_t which) {
    PersonnelRequest& r = sim_request(which);
    // The marks have to be removed while the record still names the player and his source; after
    // the reset below they could not be found.
    if (uint32_t* mark = requestMark(r)) {
        *mark &= ~kRosterRequested;
    }
    // A candidate already won by a club (1 to 237) stays taken; only an undecided one becomes
    // available again.
    if (TrialEntry* t = contractTrial(which, r);
        t != nullptr && (t->winner < 1 || t->winner > 237)) {
        t->taken = 0;
    }
    r = {};
    requestState(which) = 0;
}

// The record is copied first because clearing empties the live request, which the caller's pointer
// may refer to. The checks come before the clearing, so a refused record leaves the earlier
// request as it was.
bool sim_request_set(int32_t which, const uint8_t* record20, bool answer_needed) {
    PersonnelRequest next;
    std::memcpy(&next, record20, sizeof next);
    if (!sim_is_valid_player_id(next.player_id) ||
        (which == 0 && (next.club_id < 1 || next.club_id > 237 || next.mode == 0))) {
        return false;
    }
    // Clearing has to precede the new mark: when the same player is requested again, the reverse
    // order would wipe the mark just set.
    sim_request_clear(which);
    sim_request(which) = next;
    // The answer-needed flag is kept only for contract requests; a transfer request is put to the
    // club in every case.
    requestState(which) = which == 1 && answer_needed ? kSimRequestAnswerNeeded : 0;
    if (uint32_t* mark = requestMark(next)) {
        *mark |= kRosterRequested;
    }
    if (TrialEntry* t = contractTrial(which, next)) {
        t->taken = 1;
    }
    return true;
}

void sim_requests_step() {
    // Both requests are measured against this one draw of 0 to 99.
    const int chanceDraw = static_cast<int>(sim_step_seed() % 100u);
    for (int32_t which = 0; which < 2; ++which) {
        PersonnelRequest& r = sim_request(which);
        if (!sim_is_valid_player_id(r.player_id)) {
            continue;
        }
        int32_t& word = requestState(which);
        const int32_t state = word & kSimRequestStateMask;
        if (state == 0) {
            // A contract request without the answer-needed flag is not put to a chance and cannot
            // be refused.
            const bool asked = which == 0 || (word & kSimRequestAnswerNeeded) != 0;
            const bool refused =
                asked && sim_acceptance_chance(r.club_id, r.player_id) < chanceDraw;
            // The request moves to state 1 and keeps its answer-needed flag. A transfer with
            // chance 60 and draw 75 is refused and ends as 0x201; with draw 60 it passes and ends
            // as 0x001.
            word = (word & kSimRequestAnswerNeeded) | 1 | (refused ? kSimRequestRefused : 0);
        } else if (state == 3) {
            sim_request_clear(which);
        } else {
            r = {};
            word = 0;
        }
    }
    WatchEntry* watch = sim_watch_list();
    for (int i = 0; i < kSimWatchSlots; ++i) {
        WatchEntry& w = watch[i];
        // Zero steps means the watch has run out, and skipping it keeps the countdown from going
        // below zero.
        if (!sim_is_valid_player_id(w.player_id) || w.steps_left == 0) {
            continue;
        }
        if (--w.steps_left == 0) {
            // requestMark reads only the player id and the source, so a temporary request with
            // these two fields is enough to find the watched player's flags.
            PersonnelRequest probe{};
            probe.player_id = w.player_id;
            probe.source = w.source;
            if (uint32_t* mark = requestMark(probe)) {
                *mark &= ~kRosterWatched;
            }
        }
    }
}

bool sim_set_negotiation_a(const PersonnelRequest& target) {
    // The false has no effect, since sim_request_set uses that flag for contract requests only.
    return sim_request_set(0, reinterpret_cast<const uint8_t*>(&target), false);
}

bool sim_set_negotiation_b(const PersonnelRequest& target, int32_t value) {
    return sim_request_set(1, reinterpret_cast<const uint8_t*>(&target), value != 0);
}

void sim_clear_negotiation_a() {
    sim_request_clear(0);
}

void sim_clear_negotiation_b() {
    sim_request_clear(1);
}

bool sim_negotiation_a_is_set() {
    return sim_is_valid_player_id(sim_request(0).player_id);
}

bool sim_negotiation_b_is_set() {
    return sim_is_valid_player_id(sim_request(1).player_id);
}

int32_t sim_offer_willingness(int32_t club, int32_t player) {
    // Filters out invalid and edited ids first, because sim_acceptance_chance reads the player's
    // master record without checking it.
    if (!sim_is_valid_player_id(player) || sim_is_edit_player_id(player) ||
        sim_is_edit_player_with_face_id(player)) {
        return 0;
    }
    return sim_acceptance_chance(club, player);
}

int32_t sim_incoming_copy(AgreementEntry* out8) {
    return sim_agreements_copy(out8);
}

void sim_cancel_incoming(const AgreementEntry& entry) {
    sim_agreement_cancel(entry);
}

namespace {

// Either pointer may be null when the caller does not need that flag.
void putFlags(int32_t* flagA, int32_t* flagB, const int32_t* flags) {
    if (flagA != nullptr) {
        *flagA = flags[0];
    }
    if (flagB != nullptr) {
        *flagB = flags[1];
    }
}

}  // namespace

// The result runs opposite to sim_check_foreign_quota: 1 means that the players do not fit.
int32_t sim_incoming_over_limit(int32_t* flagA, int32_t* flagB, const PlayerMaster* candidate) {
    int32_t flags[2] = {0, 0};
    const bool misfit = sim_agreements_fit(flags, candidate);
    putFlags(flagA, flagB, flags);
    return misfit ? 1 : 0;
}

int32_t sim_check_foreign_quota(int32_t* flagA, int32_t* flagB, const PlayerMaster* player,
                                int32_t foreign, int32_t second) {
    int32_t flags[2] = {0, 0};
    // Without a player the squad is not asked: the result is 0 and both flags are 0, so a 0 alone
    // does not prove a full quota.
    const bool fits = player != nullptr && sim_squad_has_room(flags, player, foreign, second);
    putFlags(flagA, flagB, flags);
    return fits ? 1 : 0;
}

int32_t sim_free_squad_places() {
    return sim_squad_free_slots();
}

int32_t sim_squad_player_count() {
    return sim_squad_member_count(sim_state().own.squad);
}

bool sim_member_releasable(uint32_t flags) {
    // The mask contains 0x2000 and 0x4000, so a member who is leaving or whose offer was accepted
    // cannot be released. The loan flag 0x10000 is not part of it.
    return (flags & 0x10026b80u) == 0;
}

void sim_release_player(int32_t player, int32_t kind, int32_t first_slot) {
    sim_member_depart(player, kind, first_slot);
}

static_assert(sizeof(AwayRecord::personnel_pairs) == sizeof(LoanInEntry) * kSimSquadSlots);

LoanInEntry* sim_loan_table() {
    return reinterpret_cast<LoanInEntry*>(sim_state().own.away_record.personnel_pairs);
}

namespace {

LoanInEntry* loanEntryOf(int32_t player) {
    // Cleared entries hold id 0, so without this test a search for 0 would return one of them as a
    // loan.
    if (!sim_is_valid_player_id(player)) {
        return nullptr;
    }
    LoanInEntry* table = sim_loan_table();
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (table[i].player_id == player) {
            return &table[i];
        }
    }
    return nullptr;
}

}  // namespace

int32_t sim_loan_parent_club(int32_t player) {
    const LoanInEntry* e = loanEntryOf(player);
    return e != nullptr ? e->club_id : 0;
}

int32_t sim_loaned_in_players(int32_t* out23, int32_t filter) {
    // The output is emptied before the month test, so the caller gets a clean list even when the
    // filter returns 0.
    std::memset(out23, 0, sizeof(int32_t) * kSimSquadSlots);
    if (filter != 0 && sim_state().date.month != 11) {
        return 0;
    }
    int32_t n = 0;
    // Walks the squad rather than the loan table, so an entry whose player is no longer a member
    // is not listed. The ids are packed from index 0.
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (sim_is_valid_player_id(m.player_id) && loanEntryOf(m.player_id) != nullptr) {
            out23[n++] = m.player_id;
        }
    }
    return n;
}

void sim_end_loan(int32_t player) {
    LoanInEntry* e = loanEntryOf(player);
    if (e == nullptr) {
        return;
    }
    // The club has to be saved before the entry is emptied on the next line.
    const int32_t club = e->club_id;
    *e = {};
    const SquadMember* m = sim_own_member_by_player(player);
    if (m->player_id != player) {
        return;
    }
    // The age is taken before the departure, after which the slot need not hold this player any
    // more.
    const int age = m->age;
    sim_member_depart(player, 1, 0);
    // Only a computer club takes him onto its roster; with another parent club he just leaves the
    // squad.
    if (sim_is_ai_club(club)) {
        sim_roster_sign(sim_state().rosters[club], player, kSourceOwnSquad, age, 0);
        sim_roster_reorder(club);
    }
}

int32_t sim_list_renewal_candidates(RenewalCandidate* out23) {
    std::memset(out23, 0, sizeof(RenewalCandidate) * kSimSquadSlots);
    const SquadRecord& squad = sim_state().own.squad;
    int32_t n = 0;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        const SquadMember& m = squad.members[slot];
        if (!sim_is_valid_player_id(m.player_id) || m.contract_years_left != 1 ||
            (m.flags & 0x18000u) != 0) {
            continue;
        }
        // The salary is asked for exactly this number of years, so the two values belong together.
        const int years = sim_contract_years_wanted(m);
        // Records are stored by squad slot, not packed. Candidates in slots 2 and 9 fill records 2
        // and 9 and the result is 2, so a reader must go through all 23 records and skip the empty
        // ones.
        out23[slot] = {
            m.player_id, {0, 0}, years, sim_salary_demand(m, squad.club_level, years, true, false)};
        ++n;
    }
    return n;
}
