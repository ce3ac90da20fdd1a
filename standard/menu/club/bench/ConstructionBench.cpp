// One frame of construction browsing: the running program with the clubhouse side open over
// its picture and grounds of eight facilities, the browsed facility's view refilled from the
// loaded picture archive (as the browsing state does every frame). Reported as frames per
// second and as "x30fps", how many of them fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/FacilityInfoViews.h"
#include "standard/menu/club/MenuCtrl_ClubFacility.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

void BM_ConstructionBrowsingFrame(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    RegisterClubMenuControllers();
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        BuildSeasonStartState();
        sim_works() = WorksRecord{};
        for (int32_t i = 0; i < 8; ++i) {
            sim_works().clubhouse[i].item_id = 1 + 3 * i;
            sim_works().clubhouse[i].countdown = static_cast<uint8_t>(i % 2 * 4);
        }
        auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        const int32_t slot = menu->OpenMenuSlot("CONSTRUCTION", 3145728, 16);
        MenuSlot* s = menu->GetMenuSlot(slot);
        auto* side = dynamic_cast<MenuCtrl_ClubFacility*>(
            CreateMenuCtrl("MenuCtrl_ClubFacility", menu, nullptr, 0, &s->heap));
        if (side == nullptr || !menu->PushScreen(side, 0, 0, slot)) {
            state.SkipWithError("the clubhouse side did not open");
            return;
        }
        menu->CommitTransition();
        for (int n = 0; n < 600 && side->GetState() != 4; ++n) {
            app.Frame();
        }
        auto* view =
            dynamic_cast<ClubhouseFacilityView*>(side->ScreenOf(MenuCtrl_ClubFacility::kBuilt));
        if (side->GetState() != 4 || view == nullptr) {
            state.SkipWithError("the clubhouse side did not start");
            return;
        }
        int32_t i = 0;
        for (auto _ : state) {
            view->ShowEntry(sim_works().clubhouse[i], -1);
            i = (i + 1) % 8;
            app.Frame();
        }
    });
    benchplatform::RemoveBenchRoot();
    benchplatform::FrameRateCounters(state);
}
BENCHMARK(BM_ConstructionBrowsingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
