/*
 * Reads the own club's id from the season state and tells from its number whether the club already
 * existed.
 */
#include "standard/sim/sim_own_club.h"

#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kFoundedClub = 226;
constexpr int32_t kLastClub = 237;

}  // namespace

int32_t sim_own_club_number() {
    return sim_state().own.club_record.club_id;
}

bool sim_own_club_flag() {
    const int32_t club = sim_own_club_number();
    return club >= 1 && club <= kLastClub && club != kFoundedClub;
}
