/*
 * Sets start ages in the club rosters of the season state and clears optional players from the
 * free-agent pool. Ages come either straight from the master records or from a generator that is
 * given the number of a club's players and returns one age per place, matched back to the roster
 * by player id. Generated ages use up draws of random stream 1, so their number and order shape
 * what that stream gives afterwards.
 */
#include "standard/sim/sim_start_options.h"

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"

namespace {

constexpr int kLastClub = 237;

int draw16() {
    return static_cast<int>(RandomStreams::Next(1) & 0xffff);
}

// The clubs whose rosters the start options change.
bool takesStartAges(int club) {
    // Ids 226..237 are all refused, so the loops up to kLastClub in effect end at 225.
    return !sim_is_own_club(club) && (club < 226 || club > 229) && (club < 230 || club > 237);
}

// Gives `count` free places (searched forward from a drawn start, wrapping) base + draw % span.
void giveAges(int32_t* flags, int32_t* ages, int32_t n, int count, int base, int span) {
    for (int k = 0; k < count; ++k) {
        int place = draw16() % n;
        int tried = 0;
        while (flags[place] != 0 && tried < n) {
            place = (place + 1) % n;
            ++tried;
        }
        // A full circle found no free place. With n = 4 the first call fills 4 places, then its
        // fifth pass uses up one draw and returns here.
        if (tried == n) {
            return;
        }
        flags[place] = 1;
        ages[place] = base + draw16() % span;
    }
}

}  // namespace

void sim_make_random_ages(int32_t* flags, int32_t* ages, int32_t n) {
    if (flags == nullptr || ages == nullptr || n <= 0) {
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        flags[i] = 0;
    }
    // Runs first, so a club of 6 or fewer gets ages of 30..34 only; 8 players give six of those
    // and two of 18..22.
    giveAges(flags, ages, n, 6, 30, 5);
    giveAges(flags, ages, n, 6, 18, 5);
    for (int32_t i = 0; i < n; ++i) {
        if (flags[i] == 0) {
            flags[i] = 1;
            ages[i] = 18 + draw16() % 15;
        }
    }
}

void sim_roster_ages_from_master() {
    SeasonState& s = sim_state();
    for (int club = 1; club <= kLastClub; ++club) {
        if (!takesStartAges(club)) {
            continue;
        }
        for (RosterEntry& e : s.rosters[club].entries) {
            if (sim_is_valid_player_id(e.player_id)) {
                e.age = sim_player_master(e.player_id)->start_age;
            }
        }
    }
}

void sim_roster_ages_random() {
    SeasonState& s = sim_state();
    for (int club = 1; club <= kLastClub; ++club) {
        if (!takesStartAges(club)) {
            continue;
        }
        int32_t ids[kSimSquadSlots] = {};
        int32_t n = 0;
        for (int id = 1; id < kSimPlayerRows && n < kSimSquadSlots; ++id) {
            const PlayerMaster* m = sim_player_master(id);
            if (m != nullptr && m->player_id == id && m->start_club_id == club) {
                ids[n++] = id;
            }
        }
        if (n == 0) {
            continue;
        }
        int32_t flags[kSimSquadSlots] = {};
        int32_t ages[kSimSquadSlots] = {};
        sim_make_random_ages(flags, ages, n);
        // Roster entries whose id is not among the collected ids keep their age.
        for (int32_t i = 0; i < n; ++i) {
            for (RosterEntry& e : s.rosters[club].entries) {
                if (e.player_id == ids[i]) {
                    e.age = static_cast<uint8_t>(ages[i]);
                }
            }
        }
    }
}

void sim_pool_remove_special_players() {
    for (FreeAgentEntry& e : sim_state().free_agents) {
        if (sim_player_optional(e.player_id)) {
            e = FreeAgentEntry{};
        }
    }
    sim_pool_compact();
}
