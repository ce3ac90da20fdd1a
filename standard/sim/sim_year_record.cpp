#include "standard/sim/sim_year_record.h"

#include <cstring>

#include "standard/sim/sim_state.h"

namespace {

// Bytes 100..139 of the season-step records, after the all-time words and the partner bits.
constexpr int kYearRecord = 100;
static_assert(kYearRecord + sizeof(YearClubRecord) <= sizeof(OwnClubBlock::step_records));
static_assert((offsetof(OwnClubBlock, step_records) + kYearRecord) % alignof(YearClubRecord) == 0);

}  // namespace

YearClubRecord& sim_year_record() {
    return *reinterpret_cast<YearClubRecord*>(sim_state().own.step_records + kYearRecord);
}

void sim_year_record_clear() {
    std::memset(&sim_year_record(), 0, sizeof(YearClubRecord));
}

uint16_t& sim_popularity_points() {
    return sim_state().own.club_figure_b;
}
