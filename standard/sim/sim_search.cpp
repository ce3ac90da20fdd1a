/*
 * Searches the other clubs' rosters for players who meet a set of optional conditions, and copies
 * the scout and free agent lists into the same record form. A search gathers candidates in a
 * temporary block, lets each condition clear the ids of those that fail, counts the survivors and
 * only then builds members to price them. Names come from a function registered beforehand; until
 * there is one, the name condition lets everyone through.
 */
#include "standard/sim/sim_search.h"

#include <cstdio>
#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// Shared by all searches and null until set; the function may return null for a player, which
// counts as no match.
const char16_t* (*gNameSource)(int) = nullptr;
constexpr int kNameUnits = 16;

bool nameBegins(int player, const uint16_t* prefix) {
    if (prefix[0] == 0) {
        return true;
    }
    if (gNameSource == nullptr) {
        // The message is printed once per run, not once per player.
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr, "player search: no player names; the name condition is ignored\n");
            logged = true;
        }
        return true;
    }
    const char16_t* name = gNameSource(player);
    // The prefix ends at a zero or after 16 units. A prefix of two letters matches a longer name
    // starting with them, but not a name of one letter, whose end is met first.
    for (int i = 0; i < kNameUnits && prefix[i] != 0; ++i) {
        if (name == nullptr || name[i] == 0 || static_cast<uint16_t>(name[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// A condition whose flag is clear is passed, so with no flags set every candidate is kept.
bool keeps(const SearchConditions& c, const PersonnelCandidate& p) {
    const PlayerMaster* master = sim_player_master(p.player_id);
    if ((c.flags & kSearchName) != 0 && !nameBegins(p.player_id, c.name)) {
        return false;
    }
    if ((c.flags & kSearchArea) != 0 && sim_player_style_group(master) != c.area) {
        return false;
    }
    if ((c.flags & kSearchPositions) != 0 &&
        !sim_player_position_fits(master, static_cast<uint32_t>(c.positions))) {
        return false;
    }
    return (c.flags & kSearchAgeClass) == 0 || sim_age_class(p.age) == c.ageClass;
}

}  // namespace

void sim_search_set_name_source(const char16_t* (*name)(int player_id)) {
    gNameSource = name;
}

bool sim_search_players(PlayerSearchResults* out, const SearchConditions& c) {
    // Cleared before anything can fail, so a false return with count 0 means no memory, while
    // false with a positive count means too many hits.
    std::memset(out, 0, sizeof *out);
    auto* candidates = static_cast<PersonnelCandidate*>(sim_temp_alloc());
    if (candidates == nullptr) {
        std::fprintf(stderr, "player search: no temporary block\n");
        return false;
    }
    const SeasonState& s = sim_state();
    int n = 0;
    for (int club = 1; club < kSimClubIds; ++club) {
        if (!sim_is_other_club(club) || (club == 228 && s.extra_club_flag == 0)) {
            continue;
        }
        for (const RosterEntry& e : s.rosters[club].entries) {
            // Bounds the writes to the block; once it is full, players of later clubs are left out
            // of the search.
            if (n < kSimSearchCandidates && sim_is_valid_player_id(e.player_id) &&
                sim_flags_clear_3ff80_below_43(e.flags, e.age)) {
                candidates[n++] = {e.player_id, static_cast<uint16_t>(club), kSourceRoster, e.age};
            }
        }
    }
    // Nationality, keyword, then the rest, as the conditions are ordered.
    if ((c.flags & kSearchNation) != 0) {
        for (int i = 0; i < n; ++i) {
            if (candidates[i].player_id != 0 &&
                sim_player_master(candidates[i].player_id)->country_id != c.nation) {
                candidates[i].player_id = 0;
            }
        }
    }
    if ((c.flags & kSearchKeyword) != 0) {
        // Works in place on the same array, so ids cleared by the nationality step must stay
        // recognisable as 0.
        sim_keyword_filter(candidates, n, c.keyword);
    }
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        if (candidates[i].player_id != 0 && !keeps(c, candidates[i])) {
            candidates[i].player_id = 0;
        }
        hits += candidates[i].player_id != 0 ? 1 : 0;
    }
    // Reaching the limit exactly is already too many. The caller gets the number of hits but no
    // records, and no fees are worked out.
    if (hits >= kSimSearchResults) {
        out->count = hits;
        sim_temp_free(candidates);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const PersonnelCandidate& p = candidates[i];
        if (p.player_id == 0) {
            continue;
        }
        SquadMember member{};
        sim_build_member_from_roster(member, p.club_id,
                                     *sim_club_roster_entry(p.club_id, p.player_id));
        // The count doubles as the write index, so it equals the hits once the loop ends.
        PlayerSearchResult& r = out->results[out->count++];
        r.player_id = static_cast<uint32_t>(p.player_id);
        r.club_id = p.club_id;
        r.kind = kSourceRoster;
        r.age = p.age;
        // State 3 is the one sim_set_offer_state can still change.
        r.offer_state = 3;
        r.value = sim_transfer_fee(member, sim_club_record(p.club_id)->level);
        r.reserved = 0;
    }
    sim_temp_free(candidates);
    return true;
}

namespace {

// A personnel list entry has the record's layout: source is the kind, the deal kind the offer
// state, the fee the value.
static_assert(sizeof(ScoutListEntry) == sizeof(PlayerSearchResult));
// Copies field by field in the record's order, so a reordered field in either type needs a change
// here; empty slots are copied too.
void copyList(PlayerSearchResult* out, const ScoutListEntry* in, int n) {
    for (int i = 0; i < n; ++i) {
        const ScoutListEntry& e = in[i];
        out[i] = PlayerSearchResult{static_cast<uint32_t>(e.player_id),
                                    e.club_id,
                                    e.source,
                                    e.age,
                                    e.deal_kind,
                                    e.fee,
                                    e.spare};
    }
}

}  // namespace

void sim_listup_lists(ListupLists* out) {
    std::memset(out, 0, sizeof *out);
    for (int k = 0; k < 2; ++k) {
        int slots = 0;
        const ScoutListEntry* report = sim_scout_list(k, &slots);
        // Takes the shorter of the two lengths; slots beyond the source list stay zero from the
        // reset above. Index 0 is the domestic report and 1 the foreign one.
        copyList(out->report[k], report,
                 slots < kSimListupReportSlots ? slots : kSimListupReportSlots);
        const ScoutListEntry* extra = sim_scout_list(k + 2, &slots);
        copyList(out->extra[k], extra, slots < kSimListupExtraSlots ? slots : kSimListupExtraSlots);
    }
    copyList(out->unattached, sim_free_agent_list(), kSimListupUnattachedSlots);
    // The copied source is replaced by kind 2 for filled slots only, leaving empty ones as they
    // were.
    for (PlayerSearchResult& r : out->unattached) {
        if (r.player_id != 0) {
            r.kind = 2;
        }
    }
}

void sim_set_offer_state(PlayerSearchResult& record, int32_t state) {
    // Only a record still in state 3 moves, and not to 0 or 3. Going from 3 to 1 works, but a
    // later call with 2 is then ignored.
    if (record.offer_state == 3 && state != 0 && state != 3) {
        record.offer_state = state;
    }
}
