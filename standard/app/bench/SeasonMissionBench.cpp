// The season missions on the running program (AppSystem::Frame, the sample world, stand-in
// screens): the month archive step (take the 2 MB block, inflate file 298 into it, give it
// back), one news-free pass of the week hub with its season step (from the pass's first step
// to the frame in which the date moves on), and a whole season of 96 half-weeks through the
// hub, month and year missions. The first two are reported as a share of one 33.3 ms frame;
// the hub pass must fit in one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionWeek.h"
#include "standard/app/SeasonArchive.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/tests/SimMissionRun.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;

// Runs `body` on the program's main thread with the application started and the season's
// start state built.
template <class Body>
void InApp(benchmark::State& state, Body body) {
    if (!benchplatform::FreshPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        sim_option_set(3, 2);  // no main menu: a news-free pass shows nothing
        BuildSeasonStartState();
        body(app);
        MissionManager::BindKind(12, nullptr);
    });
    benchplatform::RemoveBenchRoot();
}

int DateIndex() {
    return sim_state().date.year_index * 96 + sim_state().date.step;
}

// Frames until the date has moved on `steps` half-weeks; false when it did not within `limit`.
bool RunHalfWeeks(AppSystem& app, int steps, int limit) {
    const int target = DateIndex() + steps;
    for (int frame = 0; frame < limit; ++frame) {
        app.Frame();
        if (DateIndex() >= target) {
            return true;
        }
    }
    return false;
}

void FrameShare(benchmark::State& state) {
    state.counters["frame_share"] = benchmark::Counter(
        kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MonthArchiveStep(benchmark::State& state) {
    InApp(state, [&state](AppSystem&) {
        for (auto _ : state) {
            if (SeasonArchiveBegin() != 0) {
                state.SkipWithError("file 298 was refused");
                break;
            }
            SeasonArchiveEnd();
        }
    });
    FrameShare(state);
}
BENCHMARK(BM_MonthArchiveStep)->Unit(benchmark::kMillisecond);

// Step 5 of the sample season (month 0, week 2, half 1): no own match, no news.
void BM_NewsFreeHubPass(benchmark::State& state) {
    InApp(state, [&state](AppSystem& app) {
        gGameFlowRequest->Request(14);
        if (!RunHalfWeeks(app, 5, 3000)) {
            state.SkipWithError("the season did not reach step 5");
            return;
        }
        const std::vector<uint8_t> start = SeasonSnapshot();
        auto* hub = dynamic_cast<MissionWeek*>(gMissionManager->GetCurrent());
        if (hub == nullptr || hub->step != 1) {
            state.SkipWithError("the hub is not at a pass's first step");
            return;
        }
        int frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            SeasonRestore(start);
            hub->step = 1;
            state.ResumeTiming();
            const int before = DateIndex();
            while (DateIndex() == before && frames < 1000000) {
                app.Frame();
                ++frames;
            }
        }
        state.counters["frames"] =
            benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    });
    FrameShare(state);
}
BENCHMARK(BM_NewsFreeHubPass)->Unit(benchmark::kMillisecond);

void BM_SeasonThroughTheMissions(benchmark::State& state) {
    InApp(state, [&state](AppSystem& app) {
        const std::vector<uint8_t> start = SeasonSnapshot();
        for (auto _ : state) {
            state.PauseTiming();
            gGameFlowRequest->Request(4);
            app.Frame();
            SeasonRestore(start);
            gGameFlowRequest->Request(14);
            state.ResumeTiming();
            if (!RunHalfWeeks(app, 96, 40000)) {
                state.SkipWithError("the season did not end");
                break;
            }
        }
    });
}
BENCHMARK(BM_SeasonThroughTheMissions)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
