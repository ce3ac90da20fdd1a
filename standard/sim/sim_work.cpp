#include "standard/sim/sim_work.h"

#include <cstring>

#include "standard/app/RandomStreams.h"

namespace {

struct SimWork {
    int32_t residentColumn;
    int32_t residentMonthColumn;
    SimClubListEntry clubList[kSimClubListEntries];
};

SimWork gSimWork;
void* gArchiveSlots[kSimArchiveSlots];
uint8_t gSmallBlock[64];

}  // namespace

void sim_state_clear() {
    std::memset(&gSimWork, 0, sizeof gSimWork);
    std::memset(gArchiveSlots, 0, sizeof gArchiveSlots);
    std::memset(gSmallBlock, 0, sizeof gSmallBlock);
    RandomStreams::SeedAll();
}

int sim_resident_column() {
    return gSimWork.residentColumn;
}

int sim_resident_month_column() {
    return gSimWork.residentMonthColumn;
}

void sim_set_resident_indices(int column, int monthColumn) {
    gSimWork.residentColumn = column;
    gSimWork.residentMonthColumn = monthColumn;
}

SimClubListEntry* sim_club_list() {
    return gSimWork.clubList;
}

void* sim_archive_slot(int slot) {
    return (slot >= 0 && slot < kSimArchiveSlots) ? gArchiveSlots[slot] : nullptr;
}

void sim_set_master_archive(void* archive) {
    if (archive != nullptr) {
        gArchiveSlots[1] = archive;
    }
}
