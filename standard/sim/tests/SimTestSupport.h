#pragma once
// Shared set-up of the season tests: the default world archive built once, and a loaded copy
// in the resident slot.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/sim/sim_master.h"
#include "standard/sim/sim_work.h"
#include "tools/simtables/SimTables.h"

inline const std::vector<uint8_t>& DefaultArchive() {
    static const std::vector<uint8_t> archive = simtables::buildArchive(simtables::defaultWorld());
    return archive;
}

// A 2 MB block (word aligned) that a test loads an archive into.
struct ArchiveBlock {
    std::vector<uint32_t> words = std::vector<uint32_t>(kSimArchiveCapacity / 4);
    void* data() { return words.data(); }
};

// Clears the season data and loads the default archive as the resident copy.
struct LoadedArchive {
    ArchiveBlock block;
    int status;
    LoadedArchive() {
        sim_state_clear();
        const std::vector<uint8_t>& gz = DefaultArchive();
        status = sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                                  static_cast<uint32_t>(gz.size()));
    }
    ~LoadedArchive() { sim_archive_release(kSimResidentSlot); }
};
