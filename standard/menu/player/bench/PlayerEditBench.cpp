// One frame of the player edit ("PLAYER_EDIT") with its 56 screens alive, on its edit menu over
// the data sheet and the step strip, and one frame of the edited player list with its 100 rows
// (50 saved, 50 downloaded) and the card beside it, the cursor moving a row a frame. "x30fps"
// is how many such frames fit in one 30 Hz frame; "slot_peak_kb" is the most of the edit's
// 4,096 KB slot heap in use over the run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/ctrl/PadScript.h"
#include "standard/app/TaskDLData.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/EditPlayerListScreen.h"
#include "standard/menu/player/MenuCtrl_PlayerEdit.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/StepTabScreen.h"

namespace {

TaskMenu* Menu() {
    return static_cast<TaskMenu*>(gTaskManager->GetTask(1));
}

template <class C>
C* Top() {
    TaskMenu* menu = Menu();
    return menu != nullptr && menu->Current() != nullptr
               ? dynamic_cast<C*>(menu->Current()->controller)
               : nullptr;
}

// The sample disc, the player menus registered and the game started with request 8, the
// player edit's mission; false (the bench skipped) when the disc could not be written.
bool StartEditMission(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return false;
    }
    RegisterPlayerMenuControllers();
    RegisterStepTabScreens();
    host::HostOptions options = host::options();
    for (std::string& setting : options.settings) {
        if (setting.rfind("standard.first_request=", 0) == 0) {
            setting = "standard.first_request=8";
        }
    }
    host::setOptions(options);
    return true;
}

// Frames until the edit shows its top menu; the edit, or null (the bench skipped).
MenuCtrl_PlayerEdit* OpenEdit(benchmark::State& state, AppSystem& app) {
    MenuCtrl_PlayerEdit* edit = nullptr;
    for (int32_t i = 0; i < 2000 && (edit == nullptr || edit->GetState() != 4); ++i) {
        app.Frame();
        edit = Top<MenuCtrl_PlayerEdit>();
    }
    if (edit == nullptr || edit->GetState() != 4) {
        state.SkipWithError("the player edit did not open");
        return nullptr;
    }
    return edit;
}

void BM_PlayerEditFrame56Screens(benchmark::State& state) {
    if (!StartEditMission(state)) {
        return;
    }
    uint32_t peak = 0;
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        MenuCtrl_PlayerEdit* edit = OpenEdit(state, app);
        if (edit == nullptr) {
            return;
        }
        CHeap* slot = edit->Heap();
        // The edit menu over the data sheet: circle on the top menu's first entry.
        host::PadScript pad;
        std::string error;
        const uint64_t at = host::vblankCount() + 20;
        pad.parse(std::to_string(at) + " CIRCLE\n" + std::to_string(at + 2) + " -\n", error);
        host::setPadScript(pad);
        for (int32_t i = 0; i < 200 && edit->GetState() != 5; ++i) {
            app.Frame();
        }
        for (auto _ : state) {
            app.Frame();
            const uint32_t used = (slot->End() - slot->Start()) - slot->FreeTotal();
            peak = used > peak ? used : peak;
        }
    });
    benchplatform::FrameRateCounters(state);
    state.counters["slot_peak_kb"] = static_cast<double>(peak) / 1024.0;
    state.counters["slot_kb"] = 4096;
    benchplatform::RemoveBenchRoot();
}
BENCHMARK(BM_PlayerEditFrame56Screens)->Unit(benchmark::kMicrosecond);

void BM_EditedPlayerList100Rows(benchmark::State& state) {
    if (!StartEditMission(state)) {
        return;
    }
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        if (OpenEdit(state, app) == nullptr) {
            return;
        }
        TaskMenu* menu = Menu();
        CHeap* heap = MemRootHeap(kHeapMode);
        auto* list = static_cast<EditPlayerListScreen*>(
            menu->FindNode(menu->AddNode<EditPlayerListScreen>(heap)));
        std::vector<EditPlayerRow> rows(100);
        for (int32_t i = 0; i < 100; ++i) {
            EditPlayerRow& r = rows[static_cast<size_t>(i)];
            std::memset(&r, 0, sizeof r);
            const char16_t name[] = u"Edit player";
            std::memcpy(r.name, name, sizeof name);
            r.playerId = i < 50 ? 0xffff : 55535;
            r.line = i % 4;
            r.age = 18 + i % 20;
            r.nation = 3 + i % 5;
        }
        list->SetRows(rows.data(), 100);
        for (int32_t i = 0; i < 300 && list->state != MenuScreen::kReady; ++i) {
            app.Frame();
        }
        if (list->state != MenuScreen::kReady) {
            state.SkipWithError("the list did not load");
            return;
        }
        list->Start();
        int32_t row = 0;
        for (auto _ : state) {
            list->SetCursor(row);
            row = (row + 1) % 100;
            app.Frame();
        }
        state.counters["rows"] = list->RowCount();
        menu->DestroyNode(list->nodeId);
    });
    benchplatform::FrameRateCounters(state);
    benchplatform::RemoveBenchRoot();
}
BENCHMARK(BM_EditedPlayerList100Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
