#pragma once
// What the information menus' benchmarks share: the share of one 1/30 s frame a pass takes
// ("frame_pct", below 100 to fit), and the factory of a controller class on a fresh menu
// slot, then the controller released again, over a season set up as a new game.
#include <benchmark/benchmark.h>

#include <functional>

#include "standard/app/AppSystem.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/ui/MenuCtrl.h"

inline void FramePct(benchmark::State& state) {
    state.counters["frame_pct"] = benchmark::Counter(
        1.0 / 3000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// `season` changes the season set up as a new game before the passes.
inline void OpenControllerBench(benchmark::State& state, const char* screenId, uint32_t bytes,
                                const char* cls, const std::function<void()>& season) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    RegisterInfoMenuControllers();
    benchplatform::RunStartedApp(state, [&](AppSystem&) {
        BuildSeasonStartState();
        season();
        auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        bool opened = true;
        for (auto _ : state) {
            const int32_t slot = menu->OpenMenuSlot(screenId, bytes, 16);
            MenuSlot* s = menu->GetMenuSlot(slot);
            MenuCtrl* ctrl =
                s != nullptr ? CreateMenuCtrl(cls, menu, nullptr, 0, &s->heap) : nullptr;
            opened = opened && ctrl != nullptr;
            MenuCtrl::Destroy(ctrl);
            menu->CloseMenuSlot(slot);
        }
        if (!opened) {
            state.SkipWithError("the controller did not open");
        }
    });
    benchplatform::RemoveBenchRoot();
    FramePct(state);
}
