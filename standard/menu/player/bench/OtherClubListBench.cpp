// Opening another club's player list: the club's squad built from its roster in the match squad
// work records (sim_build_squad) and its 23 list entries filled (BuildOtherClubEntries), as the
// club lists and the player search do in the frame the list opens. "frame_pct" is the share of
// one 1/30 s frame it takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/PlayerListEntry.h"
#include "tools/simtables/SimTables.h"

namespace {

void BM_OpenOtherClubList(benchmark::State& state) {
    host::resetPlatform();
    GetMemoryManager().Init();
    sim_state_clear();
    std::vector<uint32_t> block(kSimArchiveCapacity / 4);
    const std::vector<uint8_t> gz = simtables::buildArchive(simtables::defaultWorld());
    if (sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                         static_cast<uint32_t>(gz.size())) != kSimArchiveOk) {
        std::fprintf(stderr, "OtherClubListBench: the sample archive does not load\n");
        std::abort();
    }
    sim_work_alloc();
    // Club 9 with a full roster of 23 sample players.
    constexpr int32_t kClub = 9;
    ClubRoster& roster = sim_state().rosters[kClub];
    roster.club_id = kClub;
    roster.club_kind = 3;
    roster.club_level = sim_club_record(kClub)->level;
    roster.manager_id = sim_club_record(kClub)->manager_id;
    int32_t k = 0;
    for (int32_t id = 1; id < kSimPlayerRows && k < 23; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        if (p->player_id == id) {
            sim_make_roster_entry(roster.entries[k++], p);
        }
    }
    std::vector<PlayerListEntry> entries(50);
    int32_t count = 0;
    for (auto _ : state) {
        std::fill(entries.begin(), entries.end(), PlayerListEntry{});
        count = BuildOtherClubEntries(entries.data(), kClub);
        benchmark::DoNotOptimize(count);
    }
    if (count != 23) {
        state.SkipWithError("the list does not hold the club's 23 players");
    }
    state.counters["frame_pct"] = benchmark::Counter(
        1.0 / 3000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    sim_work_free();
    sim_archive_release(kSimResidentSlot);
    GetMemoryManager().Term();
}
BENCHMARK(BM_OpenOtherClubList);

}  // namespace
