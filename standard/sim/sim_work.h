#pragma once
// Season work data that is never saved: the archive area (master archive copies, temporary
// blocks, the three work buffers, the match squad records), the resident background indices
// and the 27-entry club list that the application frame reads, and the start-of-program clear.
// Module of the season data; it may use the program core (memory, random streams).
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimClubListEntries = 27;
constexpr int kSimArchiveSlots = 10;

struct SimClubListEntry {
    int32_t clubId;
    uint8_t flag;
    uint8_t pad[3];
};
static_assert(sizeof(SimClubListEntry) == 8);

// Clears the season save state, the archive area and the small block, and seeds every random
// stream afresh (stream n from seed n).
void sim_state_clear();

// The resident background's season column (0..2) and month column (0..10).
int sim_resident_column();
int sim_resident_month_column();
void sim_set_resident_indices(int column, int monthColumn);

SimClubListEntry* sim_club_list();

// Archive slots: 0 the resident master archive, 1 the current one, 2..4 temporary blocks,
// 5 the mission archive, 7..9 the work buffers. Slot 6 holds a count, not a block: null.
void* sim_archive_slot(int slot);
// The word of a slot (null for slot 6 and out-of-range slots); its address never changes.
void* const* sim_archive_slot_word(int slot);
void sim_set_archive_slot(int slot, void* block);
// Makes a checked archive block current (see sim_master.h); a null block is ignored.
void sim_set_master_archive(void* archive);

// Work buffers (0x20000 bytes each) on the "MODE" heap.
constexpr uint32_t kSimWorkBufferSize = 0x20000;
void sim_work_alloc();
void sim_work_free();
void* sim_work_take();
void sim_work_give_back(void* block);
int sim_work_taken();
void* sim_temp_alloc();
void sim_temp_free(void* block);

// The two match squad work records.
void sim_match_squads_mark();
SquadRecord* sim_match_squads();
SquadRecord* sim_match_squad(int n);
int sim_match_squads_clear();
bool sim_match_squads_in_use();

// Transient match-day records of the archive area.
constexpr int kSimMatchResultSize = 3420;
constexpr int kSimMatchDaySetupSize = 136;
uint8_t* sim_match_result_block();
uint8_t* sim_match_day_setup();

// The versus block pointer and the versus-active byte (owned by sim_vsmatch).
struct VersusBlock;
VersusBlock*& sim_archive_versus_block();
uint8_t& sim_archive_versus_active();

// Zeroes the archive area, keeping the resident archive (the state reset).
void sim_archive_area_reset();
