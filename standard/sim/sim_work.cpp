/*
 * Keeps the unsaved season work data in two static structs and gives access to it by slot number,
 * pointer or reference. The work buffers are allocated together, then lent in stack order through
 * a single count. Temporary blocks come from those buffers while a mission archive is set, and
 * from the memory manager's scratch buffer otherwise.
 */
#include "standard/sim/sim_work.h"

#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"

namespace {

// The frame's view of the season: resident background indices and the club list.
struct SimWork {
    int32_t residentColumn;
    int32_t residentMonthColumn;
    SimClubListEntry clubList[kSimClubListEntries];
};

// Never saved: archive copies, temporary blocks, work buffers and match-day scratch records.
struct SimArchiveArea {
    void* archiveBlock;    // slot 0
    void* currentArchive;  // slot 1
    void* tempBlocks[3];   // slots 2..4
    void* missionArchive;  // slot 5
    // Both the number of buffers lent out and the index of the next one to lend.
    int32_t workTaken;     // slot 6
    void* workBuffers[3];  // slots 7..9
    SquadRecord matchSquads[2];
    uint8_t matchSquadsInUse;
    uint8_t versusActive;
    VersusBlock* versusBlock;
    uint8_t matchResult[kSimMatchResultSize];
    uint8_t matchDaySetup[kSimMatchDaySetupSize];
};

SimWork gSimWork;
SimArchiveArea gArea;

// Maps a slot number to the pointer that holds it, for example slot 4 to tempBlocks[2] and slot 9
// to workBuffers[2]. Slot 6 falls to the default because its word is an integer, not a pointer.
void** slotRef(int slot) {
    switch (slot) {
        case 0:
            return &gArea.archiveBlock;
        case 1:
            return &gArea.currentArchive;
        case 2:
        case 3:
        case 4:
            return &gArea.tempBlocks[slot - 2];
        case 5:
            return &gArea.missionArchive;
        case 7:
        case 8:
        case 9:
            return &gArea.workBuffers[slot - 7];
        default:
            return nullptr;
    }
}

}  // namespace

void sim_state_clear() {
    std::memset(sim_save_load_record(), 0, kSimSaveLoadRecordSize);
    std::memset(&sim_state(), 0, sizeof(SeasonState));
    std::memset(&sim_state_extra(), 0, sizeof(SeasonStateExtra));
    std::memset(&gSimWork, 0, sizeof gSimWork);
    // Drops the resident archive pointer as well, unlike sim_archive_area_reset.
    std::memset(&gArea, 0, sizeof gArea);
    // The streams' state is part of the season state: cleared, every stream starts again
    // from its own index.
    RandomStreams::Reset();
    // Seeding has to follow the memsets above, which would otherwise wipe the fresh stream state.
    RandomStreams::SeedAll();
    TopicClear();
}

// Slot 0 is saved across the memset and then made current again, since the memset also nulls slot
// 1. Only pointers are zeroed here; no block is freed.
void sim_archive_area_reset() {
    void* resident = gArea.archiveBlock;
    std::memset(&gArea, 0, sizeof gArea);
    gArea.archiveBlock = resident;
    sim_set_master_archive(resident);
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
    void** ref = slotRef(slot);
    // Null means either an empty slot or a number without a pointer; sim_archive_slot_word tells
    // the two apart.
    return ref != nullptr ? *ref : nullptr;
}

void* const* sim_archive_slot_word(int slot) {
    return slotRef(slot);
}

void sim_set_archive_slot(int slot, void* block) {
    if (void** ref = slotRef(slot)) {
        *ref = block;
    }
}

void sim_work_alloc() {
    MemPushHeap(MemRootHeap(kHeapMode));
    for (void*& buffer : gArea.workBuffers) {
        // Only empty entries are filled, so a repeated call keeps the buffers already held and
        // retries those that are missing.
        if (buffer == nullptr) {
            buffer = MemAlloc(kSimWorkBufferSize, "src/sim/sim_work", 373);
        }
    }
    MemPopHeap();
}

void sim_work_free() {
    for (void*& buffer : gArea.workBuffers) {
        if (buffer != nullptr) {
            MemFree(buffer);
            buffer = nullptr;
        }
    }
    // The count returns to zero with the buffers, so pointers taken earlier must no longer be used
    // or given back.
    gArea.workTaken = 0;
}

void* sim_work_take() {
    if (gArea.workTaken < 0 || gArea.workTaken >= 3) {
        return nullptr;
    }
    // With a count of 1 this lends workBuffers[1] and leaves 2; at 3 the check above returns null.
    return gArea.workBuffers[gArea.workTaken++];
}

void sim_work_give_back(void* block) {
    // Accepts only the most recently lent buffer. With a count of 2 that is workBuffers[1]; giving
    // back workBuffers[0] first is ignored and it stays lent.
    if (gArea.workTaken > 0 && gArea.workTaken <= 3 &&
        block == gArea.workBuffers[gArea.workTaken - 1]) {
        --gArea.workTaken;
    }
}

int sim_work_taken() {
    return gArea.workTaken;
}

void* sim_temp_alloc() {
    if (gArea.missionArchive != nullptr) {
        return sim_work_take();
    }
    return GetMemoryManager().TakeScratchBuffer();
}

void sim_temp_free(void* block) {
    if (block == nullptr) {
        return;
    }
    // The source is chosen again here from slot 5, so that slot must not switch between null and
    // set while a temporary block is out.
    if (gArea.missionArchive != nullptr) {
        sim_work_give_back(block);
    } else {
        GetMemoryManager().ReturnScratchBuffer();
    }
}

void sim_match_squads_mark() {
    gArea.matchSquadsInUse = 1;
}

SquadRecord* sim_match_squads() {
    return &gArea.matchSquads[0];
}

SquadRecord* sim_match_squad(int n) {
    return &gArea.matchSquads[n == 1 ? 1 : 0];
}

int sim_match_squads_clear() {
    // The records are wiped only after sim_match_squads_mark; without the mark they stay as they
    // are and the result is 0.
    if (gArea.matchSquadsInUse == 0) {
        return 0;
    }
    gArea.matchSquadsInUse = 0;
    std::memset(gArea.matchSquads, 0, sizeof gArea.matchSquads);
    return 1;
}

bool sim_match_squads_in_use() {
    return gArea.matchSquadsInUse != 0;
}

uint8_t* sim_match_result_block() {
    return gArea.matchResult;
}

uint8_t* sim_match_day_setup() {
    return gArea.matchDaySetup;
}

// Returned by reference because sim_vsmatch allocates, replaces and frees the block through it.
VersusBlock*& sim_archive_versus_block() {
    return gArea.versusBlock;
}

uint8_t& sim_archive_versus_active() {
    return gArea.versusActive;
}
