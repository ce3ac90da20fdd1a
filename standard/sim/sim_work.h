#pragma once
// Season work data: the parts the application frame reads and clears (the resident background
// indices, the 27-entry club list, the archive slots), and the start-of-program clear.
// Module of the season data; it may use the application frame (random streams).
#include <cstdint>

constexpr int kSimClubListEntries = 27;
constexpr int kSimArchiveSlots = 10;

struct SimClubListEntry {
    int32_t clubId;
    uint8_t flag;
    uint8_t pad[3];
};
static_assert(sizeof(SimClubListEntry) == 8);

// Clears the season save state, the archive area and the small block, and seeds every random
// stream that is not seeded yet.
void sim_state_clear();

// The resident background's season column (0..2) and month column (0..10).
int sim_resident_column();
int sim_resident_month_column();
void sim_set_resident_indices(int column, int monthColumn);

SimClubListEntry* sim_club_list();

// Archive slots (slot 0 the resident master archive, slot 1 the current one, 5 the month archive).
void* sim_archive_slot(int slot);
// Makes a block the current master archive; a null block is ignored.
void sim_set_master_archive(void* archive);
