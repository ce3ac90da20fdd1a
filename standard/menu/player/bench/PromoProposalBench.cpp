// One proposal of the promotion calendar for a half-week with a home fixture: the gate
// estimate and both match squads built, the advice drawn and the squads released
// (sim_promotion_propose_match), as the calendar does whenever its cursor reaches another
// half-week. "frame_pct" is the share of one 1/30 s frame it takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/simtables/PromotionTables.h"
#include "tools/simtables/SimTables.h"

namespace {

// Fills the club's roster from the loaded master tables, so the archive must be loaded first. The
// roster is indexed by the club id itself.
void FillRoster(int32_t club) {
    ClubRoster& roster = sim_state().rosters[club];
    roster.club_id = club;
    roster.club_kind = 3;
    roster.club_level = sim_club_record(club)->level;
    roster.manager_id = sim_club_record(club)->manager_id;
    int32_t k = 0;
    // Takes the first 23 players, in id order, who start at the club. A row whose stored id
    // differs from its index is skipped, and k grows only on a match, so the entries have no gaps.
    for (int32_t id = 1; id < kSimPlayerRows && k < 23; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        if (p->player_id == id && p->start_club_id == club) {
            sim_make_roster_entry(roster.entries[k++], p);
        }
    }
}

void BM_PromotionProposal(benchmark::State& state) {
    host::resetPlatform();
    GetMemoryManager().Init();
    sim_state_clear();
    // Words instead of bytes keep the block aligned for 32-bit data. It must last until the
    // archive slot is released at the end.
    std::vector<uint32_t> block(kSimArchiveCapacity / 4);
    simtables::World world = simtables::defaultWorld();
    simtables::addPromotionTables(world);
    const std::vector<uint8_t> gz = simtables::buildArchive(world);
    if (sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                         static_cast<uint32_t>(gz.size())) != kSimArchiveOk) {
        // Everything below reads the archive's tables, so a failed load ends the program.
        std::fprintf(stderr, "PromoProposalBench: the sample archive does not load\n");
        std::abort();
    }
    sim_work_alloc();
    // Club 1 becomes the own club, and it is also the fixture's home side below.
    sim_state().own.club_record = *sim_club_record(1);
    sim_state().own.squad.club_id = 1;
    for (int32_t club : {1, 20}) {
        FillRoster(club);
    }
    for (int32_t p = 0; p < kSimPromotions; ++p) {
        sim_schedule_item_state(p).available = 1;
        sim_schedule_item_state(p).stock = 2;
    }
    // Both sides must be clubs whose rosters were filled above, as the proposal builds a squad for
    // each.
    FixtureRecord f{};
    f.step = 42;
    f.home = 1;
    f.away = 20;
    PromotionProposal proposal{};
    for (auto _ : state) {
        sim_promotion_propose_match(&proposal, 1, &f);
        benchmark::DoNotOptimize(proposal);
    }
    // Confirms that the timed calls took the home fixture's path.
    if (proposal.table != kSimProposalHome) {
        state.SkipWithError("the home fixture did not give the home advice");
    }
    // The rate is iterations / 3000 / seconds, and inverting it gives 3000 times the seconds per
    // proposal: 1 ms shows as 3, a full 1/30 s as 100.
    state.counters["frame_pct"] = benchmark::Counter(
        1.0 / 3000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Taken down in reverse order of setup, with the memory manager last.
    sim_work_free();
    sim_archive_release(kSimResidentSlot);
    GetMemoryManager().Term();
}
BENCHMARK(BM_PromotionProposal);

}  // namespace
