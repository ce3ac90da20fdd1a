/*
 * Gives access to the sponsor record inside the own-club block and finds the sponsor that stands
 * for the home town, by matching the sponsor's series with the town and the current series step.
 */
#include "standard/sim/sim_sponsor_local.h"

#include <cstddef>
#include <cstring>

#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"

namespace {

int32_t intAt(const uint8_t* row, int at) {
    int32_t v = 0;
    std::memcpy(&v, row + at, sizeof v);
    return v;
}

}  // namespace

// The result aliases the season state, so writes through it are lasting. The assertion keeps the
// block's layout aligned for the cast.
SponsorRecord& sim_sponsor_record() {
    static_assert(offsetof(OwnClubBlock, sponsor_record) % alignof(SponsorRecord) == 0);
    return *reinterpret_cast<SponsorRecord*>(sim_state().own.sponsor_record);
}

// Apart from 0, the id must name a row of the sponsor table, since it is read without a range
// test.
bool sim_is_local_sponsor(int sponsor) {
    if (sponsor == 0) {
        return false;
    }
    const int series = intAt(sim_sponsor_master(sponsor), 12);
    if (series == 0 ||
        series != sim_town_master(sim_state().own.club_record.town_id)->map_point_id) {
        return false;
    }
    // A series row holds three sponsor ids; a stored index outside them names nobody.
    const int32_t step = sim_sponsor_record().series_step;
    if (step < 0 || step > 2) {
        return false;
    }
    return intAt(sim_table40_row(series), 4 * step) == sponsor;
}

// A local main sponsor wins over local sub-sponsors, which are tried in slot order.
int sim_local_sponsor(int* kind) {
    const SponsorRecord& r = sim_sponsor_record();
    int found = 0;
    int k = 0;
    if (sim_is_local_sponsor(r.main)) {
        found = r.main;
        k = 1;
    } else {
        for (int32_t id : r.subs) {
            if (sim_is_local_sponsor(id)) {
                found = id;
                k = 2;
                break;
            }
        }
    }
    if (kind != nullptr) {
        *kind = k;
    }
    return found;
}
