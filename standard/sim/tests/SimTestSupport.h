#pragma once
// Shared set-up of the season tests: the default world archive built once, a loaded copy in
// the resident slot, and a test case's whole season world.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/simtables/SimTables.h"

inline const std::vector<uint8_t>& DefaultArchive() {
    static const std::vector<uint8_t> archive = simtables::buildArchive(simtables::defaultWorld());
    return archive;
}

// The season state and its extra section, as a save carries them: taken and put back whole.
inline std::vector<uint8_t> SeasonSnapshot() {
    const auto* state = reinterpret_cast<const uint8_t*>(&sim_state());
    const auto* extra = reinterpret_cast<const uint8_t*>(&sim_state_extra());
    std::vector<uint8_t> out(state, state + sizeof(SeasonState));
    out.insert(out.end(), extra, extra + sizeof(SeasonStateExtra));
    return out;
}

inline void SeasonRestore(const std::vector<uint8_t>& snapshot) {
    std::memcpy(&sim_state(), snapshot.data(), sizeof(SeasonState));
    std::memcpy(&sim_state_extra(), snapshot.data() + sizeof(SeasonState),
                sizeof(SeasonStateExtra));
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
    // Clears the season data and loads the archive of a world of the test's own.
    explicit LoadedArchive(const simtables::World& world) {
        sim_state_clear();
        const std::vector<uint8_t> gz = simtables::buildArchive(world);
        status = sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                                  static_cast<uint32_t>(gz.size()));
    }
    ~LoadedArchive() { sim_archive_release(kSimResidentSlot); }
};

// The program's memory, the default archive and the season work buffers of one test case, in
// the order the program sets them up, and torn down in reverse.
struct SeasonWorld {
    SeasonWorld() {
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>();
        sim_work_alloc();
    }
    ~SeasonWorld() {
        sim_work_free();
        archive.reset();
        GetMemoryManager().Term();
    }
    SeasonWorld(const SeasonWorld&) = delete;
    SeasonWorld& operator=(const SeasonWorld&) = delete;
    std::unique_ptr<LoadedArchive> archive;
};

// Fills a club's roster from the players the master table starts at the club, as a new game
// does: roster entries of the master records, the club's level and manager.
inline void FillRosterFromMaster(int club) {
    ClubRoster& roster = sim_state().rosters[club];
    std::memset(&roster, 0, sizeof roster);
    const ClubRecord* record = sim_club_record(club);
    roster.club_id = club;
    roster.club_kind = 3;
    roster.club_level = record->level;
    roster.manager_id = record->manager_id;
    int k = 0;
    for (int id = 1; id < 14320 && k < 23; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        if (p->player_id == id && p->start_club_id == club) {
            sim_make_roster_entry(roster.entries[k++], p);
        }
    }
}
