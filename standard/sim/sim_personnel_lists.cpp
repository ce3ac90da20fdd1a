/*
 * Gives typed access to the personnel lists, which lie as raw byte blocks in the own club's season
 * data, and keeps them consistent with the rest of the state. A listed player also carries a mark
 * in the flags of his roster or pool entry, so taking him off a list means clearing both. Members
 * leave through sim_member_depart, which has sim_member_forget clear what refers to the player and
 * his slot before the slot itself is emptied. sim_personnel_validate goes over the same blocks in
 * a state passed to it and puts ids and counts back in range.
 */
#include "standard/sim/sim_personnel_lists.h"

#include <algorithm>
#include <cstring>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_pair.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sim/sim_zone.h"

namespace {

OwnClubBlock& own() {
    return sim_state().own;
}

// A view, not a copy: writes through the pointer change the season data at once. The bytes must
// hold an array of T.
template <typename T>
T* listAt(uint8_t* bytes) {
    return reinterpret_cast<T*>(bytes);
}

// These tie the blocks to their entry types: changing the size of an entry or a slot count without
// the block stops the build instead of letting a list run into its neighbour.
static_assert(sizeof(OwnClubBlock::personnel_list_a) == sizeof(ScoutListEntry) * 8);
static_assert(sizeof(OwnClubBlock::personnel_list_c) == sizeof(ScoutListEntry) * 20);
static_assert(sizeof(OwnClubBlock::personnel_list_d) == sizeof(StaffCandidate) * 4);
static_assert(sizeof(OwnClubBlock::personnel_list_f) == sizeof(InstalmentPlan) * 5);
static_assert(sizeof(OwnClubBlock::personnel_list) == sizeof(AgreementEntry) * 8);
static_assert(sizeof(OwnClubBlock::personnel_list_g) == sizeof(WatchEntry) * 16);
// The month block is a 4-byte trial count followed by ten entries of 48 bytes, 484 bytes in all.
static_assert(sizeof(OwnClubBlock::personnel_month) == 4 + sizeof(TrialEntry) * 10);
static_assert(sizeof(OwnClubBlock::personnel_list_h) == sizeof(ScoutListEntry) * 5);
static_assert(sizeof(OwnClubBlock::personnel_records_12) == sizeof(StaffCandidate) * 2);

// Flags word of the player's roster or pool entry, null when he is in neither.
uint32_t* markOf(int player_id) {
    // The roster is asked first, so for a player found there the pool is not searched.
    if (RosterEntry* e = sim_roster_entry_ptr(player_id)) {
        return &e->flags;
    }
    for (FreeAgentEntry& e : sim_state().free_agents) {
        // The validity test keeps an invalid id from matching the id left in an unused pool entry.
        if (e.player_id == player_id && sim_is_valid_player_id(player_id)) {
            return &e.flags;
        }
    }
    return nullptr;
}

void unmark(int player_id, uint32_t bits) {
    // A player without a roster or pool entry has no mark to clear, and the call passes quietly.
    if (uint32_t* f = markOf(player_id)) {
        *f &= ~bits;
    }
}

}  // namespace

ScoutListEntry* sim_scout_list(int which, int* out_slots) {
    OwnClubBlock& o = own();
    int slots = which < 2 ? kSimScoutListSlots : kSimEventScoutSlots;
    uint8_t* bytes = which == 0   ? o.personnel_list_a
                     : which == 1 ? o.personnel_list_b
                     : which == 2 ? o.personnel_list_h
                                  : o.personnel_list_i;
    // Callers that need only the list may pass null. The count matters to those that loop, because
    // the two scout lists have 8 slots and the two event lists 5.
    if (out_slots != nullptr) {
        *out_slots = slots;
    }
    return listAt<ScoutListEntry>(bytes);
}

ScoutListEntry* sim_free_agent_list() {
    return listAt<ScoutListEntry>(own().personnel_list_c);
}

StaffCandidate* sim_manager_candidate_list() {
    return listAt<StaffCandidate>(own().personnel_list_d);
}

StaffCandidate* sim_scout_candidate_list() {
    return listAt<StaffCandidate>(own().personnel_list_e);
}

StaffCandidate* sim_special_manager_offers() {
    return listAt<StaffCandidate>(own().personnel_records_12);
}

bool sim_is_former_player_manager_on_offer(int manager_id) {
    const StaffCandidate* slots = listAt<StaffCandidate>(own().staff_candidates);
    for (int i = 0; i < 5; ++i) {
        // The test for a positive id keeps 0 from matching an empty slot.
        if (slots[i].staff_id == manager_id && manager_id > 0) {
            return true;
        }
    }
    return false;
}

InstalmentPlan* sim_instalment_plans() {
    return listAt<InstalmentPlan>(own().personnel_list_f);
}

bool sim_instalment_due(const InstalmentPlan& plan) {
    return plan.left == 1 || plan.left == 2;
}

AgreementEntry* sim_agreement_list() {
    return listAt<AgreementEntry>(own().personnel_list);
}

WatchEntry* sim_watch_list() {
    return listAt<WatchEntry>(own().personnel_list_g);
}

int32_t& sim_trial_count() {
    // The count is the first word of the month block; the entries start right after it, at byte 4.
    return *listAt<int32_t>(own().personnel_month);
}

TrialEntry& sim_trial_entry(int i) {
    // The index is clamped instead of refused, so a bad i yields some existing entry; callers
    // cannot tell that from a hit and must keep i in range themselves.
    return listAt<TrialEntry>(own().personnel_month + 4)[sim_clamped_index(i, kSimTrialEntries)];
}

uint8_t& sim_rookie_search_counter() {
    return own().season_counter_a;
}

TrialEntry* sim_trial_find(int32_t player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return nullptr;
    }
    // Searches all ten entries and does not consult the trial count.
    for (int i = 0; i < kSimTrialEntries; ++i) {
        if (sim_trial_entry(i).player_id == player_id) {
            return &sim_trial_entry(i);
        }
    }
    return nullptr;
}

void sim_trial_block_clear() {
    // Count and entries share one block, so a single clear resets both.
    std::memset(own().personnel_month, 0, sizeof own().personnel_month);
    for (int club = 0; club < kSimClubIds; ++club) {
        if (sim_is_ai_club(club)) {
            // Bit 0 is the trial bit; the club's other roster flags are kept.
            sim_state().rosters[club].roster_flags &= ~1u;
        }
    }
}

PersonnelRequest& sim_request(int which) {
    return *listAt<PersonnelRequest>(which == 0 ? own().personnel_record_a
                                                : own().personnel_record_b);
}

bool sim_is_ai_club(int club_id) {
    // The range excludes both ends, so ids from 0 to kSimClubIds - 1 pass, and sim_is_other_club
    // is asked only about those.
    return sim_in_open_range(club_id, -1, kSimClubIds) && sim_is_other_club(club_id);
}

int sim_club_relation_class(int club_id) {
    return sim_in_open_range(club_id, -1, kSimClubIds) ? sim_club_relation_state(club_id) : 0;
}

void sim_region_knowledge_add(int region, int n) {
    if (!sim_in_open_range(region, -1, 15)) {
        return;
    }
    uint8_t& v = own().step_bytes[region];
    const int next = v + n;
    // Worked out as int first, so the byte cannot wrap: 250 + 10 gives 255. Knowledge that has
    // reached 64 never falls below it again: 70 - 20 would be 50 and is stored as 64, while 40 -
    // 50 gives 0.
    v = static_cast<uint8_t>(v / 64 > 0 && next < 64 ? 64 : std::clamp(next, 0, 255));
}

int sim_region_scouting_level(int region) {
    if (!sim_in_open_range(region, -1, 15)) {
        return 0;
    }
    const int club = own().step_bytes[region] / 64;
    const int scout = sim_scout_master(own().scout_staff.staff_id)->abilities[region] / 64;
    // Region 0 has no bonus, and the table begins with region 1 at index 0.
    const int bonus = region >= 1 ? sim_region_scouting_bonuses()[region - 1] : 0;
    // The better of club and scout counts, not their sum. A club byte of 130 gives 2, a scout
    // ability of 70 gives 1; with a bonus of 1 the level is 3, which is also the ceiling.
    return std::clamp(bonus + std::max(club, scout), 0, 3);
}

int sim_country_region(int country) {
    // The result is always 0 to 14, so it can be passed straight to the two region functions
    // above.
    return sim_clamped_range(sim_country_master(country)->continent, 0, 15);
}

void sim_drop_from_lists(int player_id) {
    // Without this an invalid id could match the empty slots.
    if (!sim_is_valid_player_id(player_id)) {
        return;
    }
    WatchEntry* watch = sim_watch_list();
    for (int i = 0; i < kSimWatchSlots; ++i) {
        if (watch[i].player_id == player_id) {
            unmark(player_id, kRosterWatched);
            std::memset(&watch[i], 0, sizeof watch[i]);
        }
    }
    // Indexed by list number as in sim_scout_list: each event list shares its mark with the scout
    // list of the same kind. Clearing it on the first find is right because the player is taken
    // off both.
    static constexpr uint32_t kMarks[4] = {kRosterScoutDomestic, kRosterScoutForeign,
                                           kRosterScoutDomestic, kRosterScoutForeign};
    for (int l = 0; l < 4; ++l) {
        int slots = 0;
        ScoutListEntry* list = sim_scout_list(l, &slots);
        for (int i = 0; i < slots; ++i) {
            if (list[i].player_id == player_id) {
                unmark(player_id, kMarks[l]);
                std::memset(&list[i], 0, sizeof list[i]);
            }
        }
    }
    ScoutListEntry* free = sim_free_agent_list();
    for (int i = 0; i < kSimFreeAgentSlots; ++i) {
        // Only the list entry and the mark go; the player's pool entry itself stays.
        if (free[i].player_id == player_id) {
            unmark(player_id, kRosterFreeAgent);
            std::memset(&free[i], 0, sizeof free[i]);
        }
    }
}

namespace {
constexpr int kStepSoldAt = 116;
constexpr int kStepLoansAt = 144;
constexpr int kStepListSlots = 3;
}  // namespace

void sim_step_list_add(StepList list, int player_id, int club_id) {
    uint8_t* scratch = sim_state().event_state.step_scratch;
    const int at = list == StepList::Sold ? kStepSoldAt : kStepLoansAt;
    // The count byte follows the three pairs of 8 bytes: 116 + 24 = 140 for the sold list, 144 +
    // 24 = 168 for the loans.
    uint8_t& count = scratch[at + 8 * kStepListSlots];
    if (count >= kStepListSlots) {
        return;
    }
    const int32_t pair[2] = {player_id, club_id};
    // The second sale goes to 116 + 8 = 124. The count is raised only after the pair is written,
    // since it also gives the place to write to.
    std::memcpy(scratch + at + 8 * count, pair, sizeof pair);
    ++count;
}

void sim_sale_note(int player_id, int club_id) {
    sim_season_sale_add(player_id, club_id);
    sim_step_list_add(StepList::Sold, player_id, club_id);
}

void sim_member_forget(const SquadMember& member) {
    SquadRecord& squad = own().squad;
    // The slot is taken from the member's address, so the argument must be the element of the own
    // squad itself and not a copy. It must also still hold its player id, which the clearing below
    // compares with.
    const int slot = static_cast<int>(&member - squad.members);
    for (int i = 0; i < kOfferEntries; ++i) {
        OfferEntry& e = sim_offer_entry(i);
        if (e.player == member.player_id) {
            std::memset(&e, 0, sizeof e);
        }
    }
    // Everything from here on belongs to a place in the own squad; the offers above are matched by
    // player id alone.
    if (slot < 0 || slot >= kSimSquadSlots) {
        return;
    }
    sim_special_training_remove(member.player_id);
    sim_study_remove(member.player_id);
    sim_pair_slot_clear_player(member.player_id);
    // The step's sales and new loans no longer name him.
    uint8_t* scratch = sim_state().event_state.step_scratch;
    // Only the pair is zeroed. The count stays and the others do not move up, so with two sales
    // and the first cleared, the next still goes to the third place and readers must expect empty
    // pairs.
    for (int list : {kStepSoldAt, kStepLoansAt}) {
        for (int k = 0; k < kStepListSlots; ++k) {
            int32_t id = 0;
            std::memcpy(&id, scratch + list + 8 * k, 4);
            if (id == member.player_id) {
                std::memset(scratch + list + 8 * k, 0, 8);
            }
        }
    }
    // Away entries run parallel to the squad slots; the id is compared so that an entry naming
    // someone else is kept.
    AwayEntry& away = own().away_record.away[slot];
    if (away.player_id == member.player_id) {
        std::memset(&away, 0, sizeof away);
    }
    // From here the data is keyed by slot, not by player. Whoever is put in the slot next would
    // otherwise take over the line-up place, statistics and personal record of the one who left.
    sim_lineup_remove_member(squad, slot);
    sim_lineup_order_remove(squad, slot);
    sim_setpiece_remove(squad, slot);
    sim_pair_tables_clear_slot(slot);
    std::memset(sim_own_member_stats(slot), 0, 104);
    std::memset(sim_personal_record(slot), 0, 200);
    std::memset(own().personnel_slots + slot * 64, 0, 64);
}

namespace {

// The level a member needs to count for the own club's level (nobody from level 32 on).
bool levelFitsClub(const SquadMember& m) {
    const int c = own().squad.club_level;
    const int level = sim_member_level(m);
    // The first bound that fits decides, so each line covers the levels above the previous one: a
    // club at 13 asks for member level 10, a club at 14 for 11.
    return c <= 1    ? level >= 6
           : c <= 5  ? level >= 8
           : c <= 13 ? level > 9
           : c <= 19 ? level > 10
           : c <= 25 ? level >= 12
           : c <= 31 ? level >= 13
                     : false;
}

void noteBestDeparting(const SquadMember& m) {
    if (!levelFitsClub(m)) {
        return;
    }
    YearClubRecord& y = sim_year_record();
    // The first fitting member takes an empty record; after that only more points replace him, so
    // on a tie the earlier departure stays.
    if (!sim_is_valid_player_id(y.best_departing) || m.level_points > y.best_departing_points) {
        y.best_departing = m.player_id;
        y.best_departing_points = m.level_points;
    }
    // Kept apart from the record above and compared by exp_grade, so a member can take this one
    // without having the most points.
    if (sim_member_has_full_traits(m) && (!sim_is_valid_player_id(y.best_departing_full_traits) ||
                                          m.exp_grade > y.best_full_traits_class)) {
        y.best_departing_full_traits = m.player_id;
        y.best_full_traits_class = m.exp_grade;
    }
}

}  // namespace

void sim_member_depart(int player_id, int kind, int first_slot) {
    if (!sim_is_valid_player_id(player_id)) {
        return;
    }
    SquadRecord& squad = own().squad;
    for (SquadMember& m : squad.members) {
        if (m.player_id != player_id) {
            continue;
        }
        const bool edit =
            sim_is_edit_player_id(player_id) || sim_is_edit_player_with_face_id(player_id);
        // Done while the member is still intact, as the comparison reads his level, points and
        // traits.
        if (kind == 2) {
            noteBestDeparting(m);
        }
        // Must come before the slot is cleared at the end, because it finds the references by the
        // player id in m.
        sim_member_forget(m);
        // A loaned-in player's entry goes with him.
        for (auto& loan : own().away_record.personnel_pairs) {
            if (loan[0] == player_id) {
                loan[0] = loan[1] = 0;
            }
        }
        // Such a player goes to neither the pool nor the released list, whatever the kind.
        if (edit) {
            // He leaves the game: his master record goes with him.
            EditPlayerRecord* record = player_id == 55535 ? &own().edit_player_2
                                       : player_id == 0xffff || player_id == 55532
                                           ? &own().edit_player
                                           : nullptr;
            if (record != nullptr) {
                std::memset(record, 0, sizeof *record);
            }
            if (SquadMember* image = sim_edit_member_image(player_id)) {
                std::memset(image, 0, sizeof *image);
            }
        } else {
            // Retirement outweighs the kind: a retiring member goes to the released list even when
            // kind 2 was asked for. Otherwise kind 2 leads to the pool, and kind 1 leaves no entry
            // in either.
            if (kind == 4 || (m.flags & kRosterRetiring) != 0) {
                sim_released_put(player_id, 1 + sim_draw1(4), first_slot);
            } else if (kind == 2) {
                sim_pool_put(player_id, m.age, 1 + sim_draw1(4), first_slot);
            }
        }
        // Last, since the branches above still read his flags and age. The return then ends the
        // walk, as one slot per player is cleared.
        std::memset(&m, 0, sizeof m);
        return;
    }
}

// Works on the state passed in, not through the list accessors, which read the current state. Each
// field is repaired by itself, so a bad club becomes 0 while the player beside it stays; a result
// of 0 means nothing was changed.
int sim_personnel_validate(SeasonState& state) {
    int changed = 0;
    auto fixId = [&changed](int32_t& id) { changed += sim_clear_invalid_player_id(id); };
    // Generic because the club fields differ in width, some uint16_t and some int32_t. In the
    // 16-bit ones a stored -1 reads as 65535 and is caught by the upper bound.
    auto fixClub = [&changed](auto& club) {
        if (club < 0 || club >= kSimClubIds) {
            club = 0;
            ++changed;
        }
    };
    OwnClubBlock& o = state.own;
    for (uint8_t* bytes : {o.personnel_list_a, o.personnel_list_b, o.personnel_list_c,
                           o.personnel_list_h, o.personnel_list_i}) {
        // The loop carries only a pointer, so the slot count is found by comparing it with the
        // blocks; a list added to the loop needs its count here.
        const int slots = bytes == o.personnel_list_c   ? 20
                          : bytes == o.personnel_list_a ? 8
                          : bytes == o.personnel_list_b ? 8
                                                        : 5;
        ScoutListEntry* list = listAt<ScoutListEntry>(bytes);
        for (int i = 0; i < slots; ++i) {
            fixId(list[i].player_id);
            fixClub(list[i].club_id);
        }
    }
    AgreementEntry* agreements = listAt<AgreementEntry>(o.personnel_list);
    for (int i = 0; i < kSimAgreementSlots; ++i) {
        fixId(agreements[i].player_id);
        fixId(agreements[i].exchange_player);
        fixClub(agreements[i].source_club);
    }
    WatchEntry* watch = listAt<WatchEntry>(o.personnel_list_g);
    for (int i = 0; i < kSimWatchSlots; ++i) {
        fixId(watch[i].player_id);
        fixClub(watch[i].club_id);
    }
    OfferEntry* offers = reinterpret_cast<OfferEntry*>(o.personnel_records_28);
    for (int i = 0; i < kOfferEntries; ++i) {
        fixId(offers[i].player);
        fixClub(offers[i].club);
    }
    int32_t& trials = *listAt<int32_t>(o.personnel_month);
    // A count of 14 becomes 10 and a negative one 0, so that loops up to the count stay within the
    // entries.
    if (trials < 0 || trials > kSimTrialEntries) {
        trials = std::clamp(trials, 0, kSimTrialEntries);
        ++changed;
    }
    TrialEntry* t = listAt<TrialEntry>(o.personnel_month + 4);
    for (int i = 0; i < kSimTrialEntries; ++i) {
        fixId(t[i].player_id);
        // The entry holds six clubs, so a larger count would lead past them. All six ids are
        // checked below, whatever the count says.
        if (t[i].club_count > 6) {
            t[i].club_count = 6;
            ++changed;
        }
        for (int32_t& c : t[i].clubs) {
            fixClub(c);
        }
        fixClub(t[i].winner);
    }
    for (PersonnelRequest* r : {listAt<PersonnelRequest>(o.personnel_record_a),
                                listAt<PersonnelRequest>(o.personnel_record_b)}) {
        fixId(r->player_id);
        fixClub(r->club_id);
    }
    for (AwayEntry& e : o.away_record.away) {
        fixId(e.player_id);
        fixClub(e.club_id);
    }
    // Each pair is {player id, club id}, the form sim_member_depart clears when a loaned-in player
    // leaves.
    for (auto& loan : o.away_record.personnel_pairs) {
        fixId(loan[0]);
        fixClub(loan[1]);
    }
    for (FreeAgentEntry& e : state.free_agents) {
        fixId(e.player_id);
    }
    ReleasedEntry* released = reinterpret_cast<ReleasedEntry*>(state.personnel_records_8);
    for (int i = 0; i < kSimReleasedSlots; ++i) {
        fixId(released[i].player_id);
    }
    return changed;
}
