#pragma once
// The private copy of the season master archive that the season-start missions (first year,
// first month, month start, year start) hold while their personnel work runs: taken before
// the step's own work, given back once the personnel thread has been joined.
#include <cstdint>

// When the mission slot is empty: allocates the three season work buffers, takes 2 MB on the
// "MODE" heap, zeroes it and loads file 298 into it through the season data's checked loader;
// the copy becomes the current archive. Returns 0 (kSimArchiveOk) when a private copy is
// current, else the refusal (reported by the season data; the block is freed again and the
// resident copy stays current).
int32_t SeasonArchiveBegin();
// When the mission slot holds the copy SeasonArchiveBegin made: the season data forgets it (the
// resident copy becomes current again) and the block is freed; a copy that was there before
// Begin stays. The work buffers taken by SeasonArchiveBegin are freed in either case.
void SeasonArchiveEnd();
