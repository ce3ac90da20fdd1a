// Squad builds (23 members and both line-up sets) and line-up solves over the sample world,
// and a whole match day of the sample leagues: for every fixture both squads are built and
// three solves are run. A match day must take under a tenth of one 1/30 s frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_solver.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/simtables/SimTables.h"

namespace {

// The sample world is built once, on the first call to world(), and every benchmark here then
// reads it. The constructor loads a generated archive, gathers the league clubs, heads their
// rosters and fills them from the player master. The benchmarks turn rosters into squads in
// gSquads and solve line-ups on those, so a squad has to be built before solve() sees it. None of
// them restores the season state between iterations.
struct World {
    std::vector<uint32_t> block = std::vector<uint32_t>(kSimArchiveCapacity / 4);
    std::vector<int> clubs;
    World() {
        sim_state_clear();
        const std::vector<uint8_t> gz = simtables::buildArchive(simtables::defaultWorld());
        sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                         static_cast<uint32_t>(gz.size()));
        auto add = [&](const int32_t* ids, int n) {
            for (int i = 0; i < n; ++i) {
                // The own club and ids from 226 up are dropped, so clubs can hold fewer entries
                // than the league tables list.
                if (!sim_is_own_club(ids[i]) && ids[i] != 226 && ids[i] < 226) {
                    clubs.push_back(ids[i]);
                }
            }
        };
        add(kSimDefaultDiv1, 18);
        add(kSimDefaultDiv2, 20);
        for (const auto& league : kSimDefaultRegional) {
            add(league, 12);
        }
        // Rosters of every club, as a new game makes them.
        for (int club : clubs) {
            ClubRoster& roster = sim_state().rosters[club];
            roster.club_id = club;
            roster.club_kind = 3;
            roster.club_level = sim_club_record(club)->level;
            roster.manager_id = sim_club_record(club)->manager_id;
        }
        std::vector<int> filled(kSimClubIds, 0);
        for (int id = 1; id < kSimPlayerRows; ++id) {
            const PlayerMaster* p = sim_player_master(id);
            const int club = p->start_club_id;
            // The range test on club comes first because it guards the index into filled. A row
            // counts only if it carries its own index as player id. The first player of a club
            // lands in entry 0, the 23rd in entry 22, and later ones are skipped.
            if (p->player_id == id && club > 0 && club < 226 && filled[club] < 23) {
                sim_make_roster_entry(sim_state().rosters[club].entries[filled[club]++], p);
            }
        }
    }
};

World& world() {
    static World w;
    return w;
}

SquadRecord gSquads[2];

void solve(const SquadRecord& squad, SimSolveResult* r) {
    uint8_t avail[23];
    for (int s = 0; s < 23; ++s) {
        avail[s] = sim_is_valid_player_id(squad.members[s].player_id) ? 1 : 0;
    }
    SimLineupLimits limits;
    sim_lineup_options_init(&limits, 0);
    sim_lineup_solve(r, squad.members, avail, sim_condition_weights_mild(),
                     sim_lineup_default_weights(), squad.lineups[0].tactics[0].entries,
                     squad.club_id, limits, 11);
}

void BM_SquadBuild(benchmark::State& state) {
    World& w = world();
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through the clubs so that the average covers different rosters; with 50 clubs,
        // iteration 50 starts again at the first. The list must not be empty, as its size is the
        // divisor.
        sim_build_squad(w.clubs[i++ % w.clubs.size()], &gSquads[0]);
        benchmark::DoNotOptimize(gSquads[0].lineups[1].starters[10]);
    }
}
BENCHMARK(BM_SquadBuild);

void BM_Solve(benchmark::State& state) {
    world();
    // Built once outside the loop, so only the solve is timed.
    sim_build_squad(1, &gSquads[0]);
    SimSolveResult r;
    for (auto _ : state) {
        solve(gSquads[0], &r);
        benchmark::DoNotOptimize(r.places_filled);
    }
}
BENCHMARK(BM_Solve);

void BM_MatchDay(benchmark::State& state) {
    World& w = world();
    // Clubs are paired by neighbouring index and an odd one sits out: 49 clubs give 24 fixtures,
    // the last using indexes 46 and 47.
    const int fixtures = static_cast<int>(w.clubs.size()) / 2;
    SimSolveResult r;
    for (auto _ : state) {
        for (int f = 0; f < fixtures; ++f) {
            sim_build_squad(w.clubs[2 * f], &gSquads[0]);
            sim_build_squad(w.clubs[2 * f + 1], &gSquads[1]);
            solve(gSquads[0], &r);
            solve(gSquads[1], &r);
            // The third solve alternates, taking the first squad in even fixtures and the second
            // in odd ones.
            solve(gSquads[f & 1], &r);
            benchmark::DoNotOptimize(r.places_filled);
        }
    }
    state.counters["fixtures"] = fixtures;
    // Time of one match day in tenths of a 1/30 s frame: below 1 is within budget.
    state.counters["frame_tenths"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 300.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
