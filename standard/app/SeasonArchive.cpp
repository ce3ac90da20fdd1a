/*
 * Swaps a privately loaded archive into the mission slot and takes it out again. Begin and End
 * share two notes, the block made here and whether the work buffers were taken, so End undoes only
 * what Begin did.
 */
#include "standard/app/SeasonArchive.h"

#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_work.h"

namespace {
bool gWorkBuffersTaken = false;
// The block SeasonArchiveBegin made; a copy some other code put in the slot is not ours to free.
void* gOwnBlock = nullptr;
}  // namespace

int32_t SeasonArchiveBegin() {
    if (sim_archive_slot(kSimMissionSlot) != nullptr) {
        return kSimArchiveOk;
    }
    sim_work_alloc();
    // Noted before the steps that can fail, so End has to be called after a refused Begin too, or
    // the work buffers stay allocated.
    gWorkBuffersTaken = true;
    void* block = nullptr;
    {
        HeapScope scope(MemRootHeap(kHeapMode));
        block = MemAlloc(kSimArchiveCapacity, "SeasonArchive", 0);
    }
    if (block == nullptr) {
        return kSimArchiveBadArgument;
    }
    std::memset(block, 0, kSimArchiveCapacity);
    const int status = sim_archive_load_file(kSimMissionSlot, block, kSimArchiveCapacity);
    if (status != kSimArchiveOk) {
        // End frees only a noted block, so a refused one has to go here.
        MemFree(block);
    } else {
        gOwnBlock = block;
    }
    return status;
}

void SeasonArchiveEnd() {
    void* block = sim_archive_slot(kSimMissionSlot);
    if (block != nullptr && block == gOwnBlock) {
        sim_archive_release(kSimMissionSlot);
        MemFree(block);
    }
    gOwnBlock = nullptr;
    if (gWorkBuffersTaken) {
        sim_work_free();
        gWorkBuffersTaken = false;
    }
}
