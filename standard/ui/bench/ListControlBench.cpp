// A list control of 74 rows (the main menu's shortcut list updates every row, not only those
// shown) updated and submitted each frame, with a layout instance behind every row and the
// cursor moving one row a frame. "x_30fps" is how many such frames fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/sys/tests/QlvImageTestSupport.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/ListControl.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

// A relocated one-item layout: a root and `parts` parts with the cursor-state animations.
const uint8_t* Item(int32_t parts) {
    stdfix::QlvItemDesc item{"row", {}, 0, {}};
    for (int32_t a = 0; a < 7; ++a) {
        item.anims.push_back({{}, "", 0x10001 + a, 8});
    }
    item.parts.push_back({1, 0, 0xFFFF, 1000, 0, 0});
    for (int32_t i = 1; i <= parts; ++i) {
        item.parts.push_back(
            {0, static_cast<uint16_t>(i < parts ? i + 1 : 0), 0xFFFF, i, 4.0f * i, 20.0f * i});
    }
    return LoadQlvImage(stdfix::qlvLayout({item}, {}));
}

void BM_ListControl74Rows(benchmark::State& state) {
    host::resetPlatform();
    GetMemoryManager().Init();
    CHeap* heap = MemRootHeap(kHeapMode);
    MemPushHeap(heap);
    gDraw2DContext = new Draw2DContext;
    {
        constexpr int32_t kRows = 74;
        constexpr int32_t kSlots = 8;
        PadState pad(0);
        PadInput input;
        input.Attach(&pad);
        ListControl list;
        list.Create(Item(kSlots), nullptr, &input, 0, kSlots, kRows, 1, -1, heap);
        for (int32_t s = 1; s <= kSlots; ++s) {
            list.AddRow(s, 0, 0);
        }
        const uint8_t* rowItem = Item(3);
        std::vector<std::unique_ptr<StatePart>> rows;
        for (int32_t i = 0; i < kRows; ++i) {
            rows.push_back(std::make_unique<StatePart>());
            rows.back()->Create(rowItem, nullptr, heap);
            list.AttachRowPart(rows.back().get(), 0);
        }
        int32_t decided, cursor, slot;
        float position[2];
        while (list.GetPhase() == 0) {
            list.Tick(&decided, &cursor, &slot, position, 0);
        }
        for (auto _ : state) {
            pad.pressed = pad.repeat = 0;
            pad.repeat = 1u << kPadDown;
            list.Tick(&decided, &cursor, &slot, position, 0);
            list.Submit();
            benchmark::DoNotOptimize(cursor);
        }
        state.counters["x_30fps"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        list.Release();
        rows.clear();
    }
    delete gDraw2DContext;
    gDraw2DContext = nullptr;
    MemPopHeap();
    GetMemoryManager().Term();
}
BENCHMARK(BM_ListControl74Rows);

}  // namespace

BENCHMARK_MAIN();
