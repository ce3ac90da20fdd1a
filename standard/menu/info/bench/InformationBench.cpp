// The national team page of a season set up as a new game: the factory of
// "MenuCtrl_InformationDaihyou" (the squad collected, its list, card view, windows and player
// card child), then the controller released again; and the squad's collection alone over its
// worst case, 33 valid ids none of which the 238 clubs' 23 roster places hold. "frame_pct" is
// the share of one 1/30 s frame a pass takes; it has to stay below 100.
#include <benchmark/benchmark.h>

#include <cstring>

#include "standard/app/bench/BenchPlatform.h"
#include "standard/menu/info/NationalSquad.h"
#include "standard/menu/info/bench/InfoBenchSupport.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/ui/MenuCtrl.h"

namespace {

// Every roster place of every club holds a valid id, and the squad's 33 ids are valid ids no
// roster holds: the walk visits all 238 x 23 places against all 33 ids.
void WorstCaseSquad() {
    SeasonState& s = sim_state();
    int32_t id = 1000;
    for (ClubRoster& r : s.rosters) {
        for (RosterEntry& e : r.entries) {
            e.player_id = id++;
        }
    }
    NationalTeam& t = sim_national_team();
    for (int32_t k = 0; k < 11; ++k) {
        t.starters[k].player_id = 100 + k;
        t.substitutes[k].player_id = 200 + k;
        t.reserves[k].player_id = 300 + k;
    }
}

void BM_NationalTeamOpen(benchmark::State& state) {
    OpenControllerBench(state, "INFORMATION_DAIHYOU", 5 * 1024 * 1024,
                        "MenuCtrl_InformationDaihyou", WorstCaseSquad);
}
BENCHMARK(BM_NationalTeamOpen)->Unit(benchmark::kMicrosecond);

void BM_NationalSquadCollect(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    benchplatform::RunStartedApp(state, [&](AppSystem&) {
        BuildSeasonStartState();
        WorstCaseSquad();
        int32_t ids[kNationalSquadIds];
        sim_national_squad_ids(ids);
        InfoPlayerRecord records[kNationalSquadIds];
        for (auto _ : state) {
            benchmark::DoNotOptimize(CollectNationalSquad(ids, records));
        }
    });
    benchplatform::RemoveBenchRoot();
    FramePct(state);
}
BENCHMARK(BM_NationalSquadCollect)->Unit(benchmark::kMicrosecond);

}  // namespace
