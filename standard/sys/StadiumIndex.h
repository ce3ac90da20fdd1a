#pragma once
// The stadium index of a venue: 0..17 for the venues that have a stadium pack of their own,
// -1 for every other venue.
#include <cstdint>

int32_t StadiumIndexOfVenue(int32_t venue);
