#pragma once
// What the end of a competition gives the own squad: the season distinctions 2 to 64 from the
// members' entries of this season and the last, the members' competition experience, and the
// club's progress milestones.
// Module of the season data; it uses the own squad, its personal and season records, the
// competitions and the event state.
#include <cstdint>

// The 24-byte season entry of own slot 0..22 (slot 0's outside) in the history record n
// seasons back (n clamped into 0..49; 0 the current season).
uint8_t* sim_season_entry(int slot, int seasons_back);

// First filled own slot whose distinctions hold any of the bits; -1 when none.
int sim_distinction_holder(uint32_t bits);

// Distinctions 2, 4, 8, 16, 32 and 64 at the end of a league season, then event phase 14.
void sim_season_distinctions_update();

// Discontent groups: when the trigger 0..9 holds, every member with concerns and a high enough
// experience grade leads a group, and members with concerns who live near him or suit him
// join it.
void sim_discontent_group_form(int trigger);

// Experience points of every filled own slot from his appearances and rating in a finished
// competition, by the competition's grade; each slot's 12-byte record keeps the gain.
void sim_competition_experience(int competition);

// One slot's record of the last competition experience.
struct CompetitionExperienceRecord {
    int32_t player_id;
    uint16_t points;
    uint8_t reserved[2];
    int32_t competition;
};
static_assert(sizeof(CompetitionExperienceRecord) == 12);
const CompetitionExperienceRecord* sim_competition_experience_record(int slot);

// Game flags 19, 20 and 21 of the club's rise, from the current season record's flags and
// result bytes.
void sim_progress_milestones();
