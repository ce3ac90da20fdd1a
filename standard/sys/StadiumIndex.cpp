/*
 * Range-checks a venue number, which doubles as its stadium index.
 */
#include "standard/sys/StadiumIndex.h"

namespace {
constexpr int32_t kStadiums = 18;
}  // namespace

int32_t StadiumIndexOfVenue(int32_t venue) {
    return venue >= 0 && venue < kStadiums ? venue : -1;
}
