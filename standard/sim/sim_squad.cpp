/*
 * Turns the different sources of players (master rows, club rosters, the free-agent pool) into
 * uniform SquadMember records, assembles whole squads with two lineups, and looks players up
 * again. The builders share one path: clear the record, copy the common part, set the params, then
 * derive the table values from them. The lookups come in two kinds: those returning const pointers
 * fall back to another slot or a zero record, while the _ptr functions demand an exact match and
 * return null otherwise.
 */
#include "standard/sim/sim_squad.h"

#include <cstring>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"

namespace {

// The zero records stand in for a failed lookup, so those callers get a readable record instead of
// null.
const SquadMember kZeroMember{};
const RosterEntry kZeroRoster{};
const FreeAgentEntry kZeroFreeAgent{};
// The one buffer behind sim_member_of_any_player; its next call overwrites the contents.
SquadMember gScratch;

// First slot with the wanted id; else the first valid slot; else null.
template <typename T>
const T* findById(const T* slots, int count, int player_id) {
    const T* first = nullptr;
    for (int i = 0; i < count; ++i) {
        // Skipping invalid slots first means that an invalid wanted id can never match and yields
        // the first valid slot.
        if (!sim_is_valid_player_id(slots[i].player_id)) {
            continue;
        }
        if (slots[i].player_id == player_id) {
            return &slots[i];
        }
        if (first == nullptr) {
            first = &slots[i];
        }
    }
    return first;
}

}  // namespace

const SquadMember& sim_zero_member() {
    return kZeroMember;
}

namespace {

// The common part of every builder, with the master's extension looked up once by the caller.
void buildBase(SquadMember& m, const PlayerMaster* master, const PlayerExtension* ext, int age) {
    // Sets neither the params nor the contract years nor the flags. Those keep what the record
    // held, so the full builders clear it beforehand.
    m.player_id = master->player_id;
    m.age = static_cast<uint8_t>(age);
    m.exp_grade = master->exp_grade;
    m.position = master->position;
    m.natural_position = master->position;
    m.growth_curve = ext->growth_curve;
    m.shirt_number = master->shirt_number;
    m.play_styles[0] = ext->play_style;
    m.fatigue = 0;
    m.mood = 0;
    m.mood_weeks = 0;
    m.condition_bonus = 0;
    int x = 0;
    int y = 0;
    sim_zone_point_jittered(&x, &y, ext->home_cell, master->player_id);
    m.home_x = static_cast<uint16_t>(x);
    m.home_y = static_cast<uint16_t>(y);
}

// Needs m.params and m.exp_grade in place already, since it derives from them; calling it before
// they are set gives values for the wrong params.
void fillValues(SquadMember& m, const PlayerExtension* ext) {
    // Table 63 has passed the archive check: its counted rows lie inside it.
    const uint8_t* values = sim_master_counted_row(63, 0, 2);
    const int count = sim_master_count(63);
    for (int i = 0; i < kSimParams; ++i) {
        uint16_t v = 0;
        // With an empty table the values become 0. Otherwise the param is the index of a 2-byte
        // value, clamped to the table's rows.
        if (count > 0) {
            std::memcpy(&v, values + 2 * sim_clamped_index(m.params[i], count), 2);
        }
        m.param_values[i] = v;
    }
    m.exp_points = sim_exp_grade_value(m.exp_grade);
    m.level_points = static_cast<uint16_t>(sim_extension_has_full_traits(ext) ? 20475 : 0);
}

}  // namespace

// Does not clear the record, unlike the full builders: fields outside the common part survive.
void sim_build_member_base(SquadMember& m, const PlayerMaster* master, int age) {
    buildBase(m, master, sim_player_extension(master), age);
}

void sim_member_fill_values(SquadMember& m, const PlayerMaster* master) {
    fillValues(m, sim_player_extension(master));
}

// The player as the master data describes him: start age, and current params equal to the base
// params, with no growth applied.
void sim_build_member_from_master(SquadMember& m, const PlayerMaster* master) {
    std::memset(&m, 0, sizeof m);
    const PlayerExtension* ext = sim_player_extension(master);
    buildBase(m, master, ext, master->start_age);
    std::memcpy(m.params, ext->base_params, kSimParams);
    std::memcpy(m.base_params, ext->base_params, kSimParams);
    fillValues(m, ext);
}

// Differs from the master build in that the current params are computed from the growth curve for
// the given age.
void sim_build_member(SquadMember& m, const PlayerMaster* master, int age) {
    std::memset(&m, 0, sizeof m);
    const PlayerExtension* ext = sim_player_extension(master);
    buildBase(m, master, ext, age);
    sim_current_params(m.params, ext->base_params, ext->growth_curve, age);
    std::memcpy(m.base_params, ext->base_params, kSimParams);
    fillValues(m, ext);
}

void sim_build_member_from_roster(SquadMember& m, int club_id, const RosterEntry& entry) {
    std::memset(&m, 0, sizeof m);
    sim_clamp_range(club_id, 0, kSimClubIds);
    const PlayerMaster* master = sim_player_master(entry.player_id);
    const PlayerExtension* ext = sim_player_extension(master);
    buildBase(m, master, ext, entry.age);
    // From here the roster entry overrides the master: the shirt number set by the common part,
    // for example, is replaced by the one held at the club.
    m.player_id = entry.player_id;
    m.age = entry.age;
    m.contract_years_left = entry.contract_years_left;
    m.shirt_number = entry.shirt_number;
    m.flags = entry.flags;
    // For the own club the params stay at the zeros of the memset, so the derived values all come
    // from the table's first row.
    if (!sim_is_own_club(club_id)) {
        sim_current_params(m.params, ext->base_params, ext->growth_curve, entry.age);
    }
    std::memcpy(m.base_params, ext->base_params, kSimParams);
    fillValues(m, ext);
}

// A free agent has no contract: the contract years stay 0 from the memset, and the shirt number is
// the master's.
void sim_build_member_from_pool(SquadMember& m, const FreeAgentEntry& entry) {
    std::memset(&m, 0, sizeof m);
    const PlayerMaster* master = sim_player_master(entry.player_id);
    const PlayerExtension* ext = sim_player_extension(master);
    buildBase(m, master, ext, entry.age);
    m.player_id = entry.player_id;
    m.age = entry.age;
    m.flags = entry.flags;
    sim_current_params(m.params, ext->base_params, ext->growth_curve, entry.age);
    std::memcpy(m.base_params, ext->base_params, kSimParams);
    fillValues(m, ext);
}

void sim_make_roster_entry(RosterEntry& entry, const PlayerMaster* master) {
    std::memset(&entry, 0, sizeof entry);
    entry.player_id = master->player_id;
    entry.age = master->start_age;
    entry.shirt_number = master->shirt_number;
    entry.contract_years_left = 1;
    entry.flags = 0;
}

void sim_make_manager_entry(StaffEntry& staff, int manager_id) {
    sim_clamp_range(manager_id, 0, 679);
    std::memset(&staff, 0, sizeof staff);
    const ManagerMaster* m = sim_manager_master(manager_id);
    staff.staff_id = m->manager_id;
    staff.age = m->age;
}

void sim_make_scout_entry(StaffEntry& staff, int scout_index) {
    sim_clamp_range(scout_index, 0, 308);
    std::memset(&staff, 0, sizeof staff);
    staff.staff_id = sim_scout_master(scout_index)->scout_id;
    // Gives an age of 35..49 that depends only on the step seed and the index: seed 100 and index
    // 7 give 107 % 15 = 2, so 37.
    staff.age =
        static_cast<uint8_t>((sim_step_seed() + static_cast<uint32_t>(scout_index)) % 15u + 35u);
}

// Fills the squad from one of three sources, then builds the lineups from it. The members must be
// complete first, because the lineup builder reads the squad it writes into.
void sim_build_squad_ex(SquadRecord& squad, int club_id, const SimLineupLimits* options) {
    sim_clamp_range(club_id, 0, kSimClubIds);
    std::memset(&squad, 0, sizeof squad);
    SeasonState& state = sim_state();
    if (sim_is_own_club(club_id)) {
        squad = state.own.squad;
    } else if (sim_is_versus_club(club_id)) {
        const VersusSideImage* side = sim_vsmatch_side(sim_versus_side_of_club(club_id));
        // Without a side image the own squad is used, so the lineup code still has members to work
        // with.
        squad = side != nullptr ? side->squad : state.own.squad;
    } else {
        const ClubRoster& roster = state.rosters[club_id];
        squad.club_id = roster.club_id;
        squad.club_kind = roster.club_kind;
        squad.club_level = roster.club_level;
        squad.roster_word_a = roster.tail_a;
        squad.roster_word_b = roster.tail_b;
        // A player keeps his roster slot number; invalid entries leave a zeroed member, so the
        // squad can have gaps.
        for (int k = 0; k < kSimSquadSlots; ++k) {
            if (sim_is_valid_player_id(roster.entries[k].player_id)) {
                sim_build_member_from_roster(squad.members[k], club_id, roster.entries[k]);
            }
        }
        sim_make_manager_entry(squad.manager, roster.manager_id);
    }
    SimLineupLimits first;
    if (options != nullptr) {
        first = *options;
    } else {
        sim_lineup_options_init(&first, 0);
    }
    SimLineupLimits second = first;
    // The second set differs from the first only in this foreign-player limit.
    second.max_foreign = 23;
    const int country = sim_club_record(club_id)->country_id;
    const int region = sim_country_master(country)->region_class;
    // Only these clubs get the stricter first lineup; for the others both sets use the limit of
    // 23.
    if (country == 1 || region == 1 || region == 2) {
        sim_lineup_build(squad.lineups[0], squad, false, false, nullptr, nullptr, first, false);
        // While the foreign-player limits cannot bind, the second set comes out the same.
        int foreign = 0;
        // A player counts once, whether he is not domestic, has the special status or both.
        for (const SquadMember& m : squad.members) {
            if (sim_is_valid_player_id(m.player_id) &&
                (!sim_player_is_domestic(m.player_id, squad.club_id) ||
                 sim_player_is_special_status(m, squad.club_id))) {
                ++foreign;
            }
        }
        // With a first limit of 5, four foreign players allow the copy, while six force a second
        // build.
        if (first.bench_size == second.bench_size && foreign <= first.max_foreign &&
            foreign <= second.max_foreign) {
            squad.lineups[1] = squad.lineups[0];
        } else {
            sim_lineup_build(squad.lineups[1], squad, false, false, nullptr, nullptr, second,
                             false);
        }
    } else {
        sim_lineup_build(squad.lineups[0], squad, false, false, nullptr, nullptr, second, false);
        squad.lineups[1] = squad.lineups[0];
    }
}

// The caller owns the buffer, which must not be null; the same pointer comes back.
SquadRecord* sim_build_squad(int club_id, SquadRecord* buffer) {
    sim_build_squad_ex(*buffer, club_id, nullptr);
    return buffer;
}

const RosterEntry* sim_club_roster_entry(int club_id, int player_id) {
    sim_clamp_range(club_id, 0, kSimClubIds);
    const ClubRoster& roster = sim_state().rosters[club_id];
    // For the own club the wanted id is replaced by -1, so the result is the first valid entry of
    // its roster, whoever was asked for.
    const RosterEntry* e =
        findById(roster.entries, kSimSquadSlots, sim_is_own_club(club_id) ? -1 : player_id);
    return e != nullptr ? e : &kZeroRoster;
}

// The result may be another player when the id is not in the squad; compare player_id before
// relying on it.
const SquadMember* sim_own_member_by_player(int player_id) {
    const SquadMember* m = findById(sim_state().own.squad.members, kSimSquadSlots, player_id);
    return m != nullptr ? m : &kZeroMember;
}

const FreeAgentEntry* sim_free_agent_entry(int player_id) {
    sim_clamp_range(player_id, 0, kSimPlayerRows);
    const FreeAgentEntry* e = findById(sim_state().free_agents, 500, player_id);
    return e != nullptr ? e : &kZeroFreeAgent;
}

const SquadMember* sim_youth_member_by_player(int player_id) {
    const SquadMember* m =
        findById(sim_state().own.youth_record.members, kSimYouthMembers, player_id);
    return m != nullptr ? m : &kZeroMember;
}

// Points into the live squad, so writes change the season state.
SquadMember* sim_own_member_ptr(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return nullptr;
    }
    for (SquadMember& m : sim_state().own.squad.members) {
        if (m.player_id == player_id) {
            return &m;
        }
    }
    return nullptr;
}

RosterEntry* sim_roster_entry_ptr(int player_id) {
    for (int club = 0; club < kSimClubIds; ++club) {
        // These clubs are passed over, so null does not prove that the player has no club. The own
        // squad has its own lookup above.
        if (club == 0 || sim_is_own_club(club) || club == 226 || club == 227 ||
            sim_is_versus_club(club)) {
            continue;
        }
        for (RosterEntry& e : sim_state().rosters[club].entries) {
            if (e.player_id == player_id) {
                return &e;
            }
        }
    }
    return nullptr;
}

bool sim_is_own_member(int player_id) {
    return sim_is_valid_player_id(player_id) && sim_own_member_ptr(player_id) != nullptr;
}

// Looks in order of precedence: the own squad with its current state, an edit player's image, then
// a fresh build. The age matters only for that last case. The pointer may lead into live data or
// into the shared buffer, so copy the member if it must outlast the next call.
const SquadMember* sim_member_of_any_player(int player_id, int age) {
    std::memset(&gScratch, 0, sizeof gScratch);
    if (player_id == 0) {
        return &gScratch;
    }
    if (const SquadMember* own = sim_own_member_ptr(player_id)) {
        return own;
    }
    // An offered edit player is his member image.
    if (const SquadMember* image = sim_edit_member_image(player_id);
        image != nullptr && image->player_id == player_id) {
        return image;
    }
    sim_build_member(gScratch, sim_player_master(player_id), age);
    return &gScratch;
}
