#pragma once
// The own club's sponsor record in the season state and the local-sponsor query.
// Module of the season simulation; it uses the season state and master tables 35, 39 and 40.
#include <cstdint>

// The 328-byte sponsor record of the own-club block.
struct SponsorRecord {
    int32_t main;            // main sponsor id, 0 none
    int32_t subs[6];         // further sponsor ids, 0 none
    int8_t years_left[292];  // per sponsor id; -1 a season of rest
    int32_t series_step;     // the town series' current sponsor index, 0..2
    uint8_t series_seasons;  // seasons spent with the series
    uint8_t reserved[3];
};
static_assert(sizeof(SponsorRecord) == 328);

SponsorRecord& sim_sponsor_record();

// The sponsor stands for the own club's home town: its sponsor row names a series (not 0) that
// is the home town's region, and that series' row lists it at the current sponsor index.
bool sim_is_local_sponsor(int sponsor);
// The main sponsor when local (kind 1); else the first non-zero further sponsor that is local
// (kind 2); else 0 (kind 0). kind may be null.
int sim_local_sponsor(int* kind);
