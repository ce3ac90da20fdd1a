// Opening the match result after a league match of a season set up as a new game: the factory
// of "MenuCtrl_MatchResult" runs Init (the resource set), the set-up (the row flags and the
// music) and CreateScreens (both clubs' squads built, the twelve screens, the players grouped by
// line, the league's three player rankings over every club of the league, the competition
// information child), then the controller is released again. "frame_pct" is the share of one
// 1/30 s frame the opening takes; it has to stay below 100.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/MatchMenuControllers.h"
#include "standard/menu/match/MenuCtrl_MatchResult.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// A 2-1 home win of the own club over the league's first other club, every member of both
// sides rated.
void PlayedLeagueMatch() {
    auto& r = *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    std::memset(&r, 0, sizeof r);
    const LeagueBlock* league = sim_league_block(1);
    r.competition = league->competition;
    r.sides[0].clubId = kStartOwnClub;
    r.sides[1].clubId = league->clubs[0] != kStartOwnClub ? league->clubs[0] : league->clubs[1];
    r.sides[0].periodGoals[0] = 2;
    r.sides[1].periodGoals[1] = 1;
    r.outcome = 2;
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < MatchResultSide::kPlayers; ++k) {
            MatchResultPlayer& p = r.sides[s].players[k];
            p.playerId = 1 + 23 * s + k;
            p.role = k < 11 ? 2 : 1;
            p.rating = static_cast<uint8_t>(50 + k);
        }
    }
    sim_match_day_attendance_record().host = 1;
}

void BM_MatchResultOpen(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    RegisterMatchMenuControllers();
    RegisterMatchDayControllers();
    benchplatform::RunStartedApp(state, [&](AppSystem&) {
        BuildSeasonStartState();
        PlayedLeagueMatch();
        auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        const int32_t block[2] = {0, 0};
        bool opened = true;
        for (auto _ : state) {
            const int32_t slot = menu->OpenMenuSlot("MATCHRESULT", 4608 * 1024, 16);
            MenuSlot* s = menu->GetMenuSlot(slot);
            MenuCtrl* ctrl = s != nullptr ? CreateMenuCtrl("MenuCtrl_MatchResult", menu, block,
                                                           sizeof block, &s->heap)
                                          : nullptr;
            opened = opened && dynamic_cast<MenuCtrl_MatchResult*>(ctrl) != nullptr;
            MenuCtrl::Destroy(ctrl);
            menu->CloseMenuSlot(slot);
        }
        if (!opened) {
            state.SkipWithError("the match result did not open");
        }
    });
    benchplatform::RemoveBenchRoot();
    state.counters["frame_pct"] = benchmark::Counter(
        1.0 / 3000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchResultOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
