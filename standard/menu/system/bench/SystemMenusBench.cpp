// One frame of the main menu with its 74-row shortcut list open (the office menu and every
// shortcut row update each frame), and one frame of the 50-row record list of the save menu
// (every row with a photo, position icon, gauges and texts), each with the cursor moving a row
// a frame, and one frame of the versus club making's player step: its 23-row squad list and
// 50-row pool list, every row refreshed as after an exchange, both lists ticked and drawn.
// "x_30fps" is how many such frames fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/system/MainMenuScreens.h"
#include "standard/menu/system/SaveRecordListScreen.h"
#include "standard/menu/system/VersusPlayerListScreen.h"
#include "standard/sim/sim_edit.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/sys/tests/LoadedFileTestSupport.h"
#include "standard/ui/Draw2DContext.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"
#include "tools/stdfixtures/VersusClubFixtures.h"

namespace {

// The mode heap, the managers the screens use and an owner task whose registry holds the
// packs entered; all of it released when the bench ends.
struct ScreenBench {
    // The order matters: the memory manager must be up before the root heap is taken, and the heap
    // is pushed before the managers and the task are made. Each bench builds its own set, so none
    // inherits state from the one before.
    ScreenBench() {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap = MemRootHeap(kHeapMode);
        MemPushHeap(heap);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gDraw2DContext = new Draw2DContext;
        task = new TaskBase(1, 0, 0, heap, -1, 0);
    }
    // Goes back through the set-up: the registry records, the task, the files and managers, then
    // the heap and last the memory manager. The global pointers are nulled so that nothing stale
    // is left between two benches.
    ~ScreenBench() {
        // Unlinking moves the list's first entry on, which is what ends the loop; the record is
        // deleted only once it is out of the list.
        while (task->resources.first != nullptr) {
            ResourceRecord* r = task->resources.first->Get<ResourceRecord>();
            r->link.Unlink();
            delete r;
        }
        delete task;
        gFileManager->ReleaseAll();
        delete gFileManager;
        gFileManager = nullptr;
        delete gTextureManager;
        gTextureManager = nullptr;
        delete gDraw2DContext;
        gDraw2DContext = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;
    // The pack loaded under its id and listed in the task's registry.
    void Register(int32_t id, const stdfix::Bytes& bytes) {
        auto* pack = AddLoadedFileById<QlvPack>(heap, id, bytes);
        auto* r = new ResourceRecord;
        r->id = id;
        r->heap = heap;
        r->count = 1;
        r->file = pack;
        task->resources.Append(&r->link, r);
    }
    CHeap* heap = nullptr;
    TaskBase* task = nullptr;
};

// Builds the list from a hand-made image of 50 player records, lets it run 30 frames, then times
// one tick and one draw per iteration.
void BM_SaveRecordList50Rows(benchmark::State& state) {
    ScreenBench bench;
    CHeap* heap = bench.heap;
    TaskBase* task = bench.task;
    bench.Register(stdfix::kCorePartsPack, stdfix::corePartsPack());
    bench.Register(stdfix::kSavePack, stdfix::savePack());
    // Fifty edited players, each with a photo.
    const uint32_t stride = SaveRecordListScreen::kEditStride;
    // Records lie one stride apart and start zeroed, so only the id at byte 0 and the photo at
    // byte 704 are filled in. The ids run from 1 to 50, which leaves no record with id 0.
    auto* image = static_cast<uint8_t*>(MemAllocAligned(50 * stride, 64));
    std::memset(image, 0, 50 * stride);
    const stdfix::Bytes photo = stdfix::textureImage(64, 64, 3, 0x8000, 0x22);
    for (int32_t i = 0; i < 50; ++i) {
        uint8_t* r = image + static_cast<size_t>(i) * stride;
        const int32_t id = 1 + i;
        std::memcpy(r, &id, 4);
        std::memcpy(r + 704, photo.data(), photo.size());
    }
    {
        // The screen is given a pointer to this pad, so the inner block has to outlast it: the
        // list is destroyed at the block's end while the pad still exists, and the image is freed
        // after both.
        PadState pad(0);
        const int32_t node = task->AddNode<SaveRecordListScreen>(heap);
        auto* list = static_cast<SaveRecordListScreen*>(task->FindNode(node));
        list->Input()->Attach(&pad);
        // One tick comes before Start, and the rows are built only once the screen is started and
        // has its records.
        list->Tick();
        list->Start();
        list->SetEditPlayers(image);
        list->BuildRows();
        // These frames run before the timing, so the work of the first 30 frames stays out of the
        // result.
        for (int32_t n = 0; n < 30; ++n) {
            list->Tick();
        }
        // Index 49 is the last of the 50 rows; if it is in use and has a photo texture, the full
        // list is being measured. After SkipWithError the timed loop runs no iteration, but the
        // clean-up below it still takes place.
        if (list->control.GetEntryCount() != 50 || !list->RowInUse(49) ||
            list->RowPhotoTexture(49) < 0) {
            state.SkipWithError("the record list was not built");
        }
        for (auto _ : state) {
            // Only the repeat bit is set, as for a button held down, and both fields are written
            // again each frame so that the cursor is asked to move every time.
            pad.pressed = 0;
            pad.repeat = 1u << kPadDown;
            list->Tick();
            list->Draw(6);
            benchmark::DoNotOptimize(list->GetCursor());
        }
        // A rate counter is divided by the measured time. For example, 60000 frames in 2 seconds
        // give 60000 / 30 / 2 = 1000 frames for each 30 Hz frame.
        state.counters["x_30fps"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        task->DestroyNodeObject(list);
    }
    MemFree(image);
}
BENCHMARK(BM_SaveRecordList50Rows);

// Two screens share the frame here, so the cost measured is that of the open list together with
// the office menu behind it.
void BM_MainMenuFrame74Shortcuts(benchmark::State& state) {
    ScreenBench bench;
    CHeap* heap = bench.heap;
    TaskBase* task = bench.task;
    bench.Register(stdfix::kCorePartsPack, stdfix::corePartsPack());
    bench.Register(224, stdfix::officePack());
    {
        PadState pad(0);
        MainMenuShortcut entries[kMainMenuShortcutMax];
        // The kinds cycle through 0 to 8 so that the rows are not all alike; with 74 entries the
        // last one, 73, gets kind 73 % 9 = 1.
        for (int32_t i = 0; i < kMainMenuShortcutMax; ++i) {
            entries[i] = {i % 9, 0};
        }
        auto* office =
            static_cast<OfficeMenuScreen*>(task->FindNode(task->AddNode<OfficeMenuScreen>(heap)));
        auto* list = static_cast<ShortcutListScreen*>(
            task->FindNode(task->AddNode<ShortcutListScreen>(heap)));
        // The entries are handed over before the first tick and Start, unlike the record list
        // above, whose rows are built after them.
        list->SetEntries(entries, kMainMenuShortcutMax);
        for (MenuScreen* s : {static_cast<MenuScreen*>(office), static_cast<MenuScreen*>(list)}) {
            s->Input()->Attach(&pad);
            s->Tick();
            s->Start();
        }
        office->SetFlags(12);  // the office menu waits under the open list
        for (int32_t n = 0; n < 30; ++n) {
            office->Tick();
            list->Tick();
        }
        // A list that does not scroll would make the frame cheaper than the one meant to be timed,
        // so scrolling is checked as well as the row count.
        if (list->control.GetEntryCount() != kMainMenuShortcutMax || !list->Scrolls()) {
            state.SkipWithError("the shortcut list was not built");
        }
        for (auto _ : state) {
            pad.pressed = 0;
            pad.repeat = 1u << kPadDown;
            // The office menu goes first in both passes, so the list is drawn after it and lands
            // on top.
            office->Tick();
            list->Tick();
            office->Draw(6);
            list->Draw(6);
            benchmark::DoNotOptimize(list->GetCursor());
        }
        state.counters["x_30fps"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        // The screens go in the reverse order of their making, while the pad they read is still
        // alive.
        task->DestroyNodeObject(list);
        task->DestroyNodeObject(office);
    }
}
BENCHMARK(BM_MainMenuFrame74Shortcuts);

// Fills a squad and a pool with plain records, then times a frame in which both lists rewrite all
// their texts, tick and draw.
void BM_VersusPlayerStepFrame(benchmark::State& state) {
    ScreenBench bench;
    CHeap* heap = bench.heap;
    TaskBase* task = bench.task;
    bench.Register(stdfix::kCorePartsPack, stdfix::corePartsPack());
    bench.Register(stdfix::kVsclubPlayerListPack, stdfix::vsclubPlayerListPack());
    auto* image = static_cast<VersusSideImage*>(MemAllocAligned(sizeof(VersusSideImage), 64));
    std::memset(image, 0, sizeof *image);
    image->squad.club_id = 12;
    // Ids and shirt numbers both run from 1 to 23, so no two members share either.
    for (int32_t i = 0; i < 23; ++i) {
        image->squad.members[i].player_id = 1 + i;
        image->squad.members[i].shirt_number = static_cast<uint8_t>(1 + i);
    }
    auto* records =
        static_cast<EditPlayerPackage*>(MemAllocAligned(50 * sizeof(EditPlayerPackage), 64));
    std::memset(records, 0, 50 * sizeof(EditPlayerPackage));
    EditPlayerPackage* pointers[50];
    // Pool ids run from 100 to 149, clear of the squad's 1 to 23, so no player stands in both
    // lists. The pool is filled from an array of pointers, not from the records themselves, and
    // the records stay allocated until its screen is gone.
    for (int32_t i = 0; i < 50; ++i) {
        records[i].member.player_id = 100 + i;
        pointers[i] = &records[i];
    }
    {
        PadState pad(0);
        auto* squad = static_cast<VersusSquadListScreen*>(
            task->FindNode(task->AddNode<VersusSquadListScreen>(heap)));
        auto* pool = static_cast<VersusPoolListScreen*>(
            task->FindNode(task->AddNode<VersusPoolListScreen>(heap)));
        for (VersusPlayerListScreen* s : {static_cast<VersusPlayerListScreen*>(squad),
                                          static_cast<VersusPlayerListScreen*>(pool)}) {
            s->Input()->Attach(&pad);
            s->Tick();
            s->Start();
        }
        squad->Fill(*image);
        pool->Fill(pointers);
        pool->SetFlags(12);  // the pool waits while the squad list moves
        for (int32_t n = 0; n < 30; ++n) {
            squad->Tick();
            pool->Tick();
        }
        if (squad->control.GetEntryCount() != 23 || pool->control.GetEntryCount() != 50) {
            state.SkipWithError("the player lists were not built");
        }
        for (auto _ : state) {
            pad.pressed = 0;
            pad.repeat = 1u << kPadDown;
            // The texts are refilled before the ticks, so each frame carries the whole cost of a
            // refresh even though no player is really exchanged.
            squad->FillTexts();
            pool->FillTexts();
            squad->Tick();
            pool->Tick();
            squad->Draw(6);
            pool->Draw(6);
            benchmark::DoNotOptimize(squad->GetCursor());
        }
        state.counters["x_30fps"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        task->DestroyNodeObject(pool);
        task->DestroyNodeObject(squad);
    }
    // Freed only after the block above has destroyed both screens that were filled from this
    // memory.
    MemFree(records);
    MemFree(image);
}
BENCHMARK(BM_VersusPlayerStepFrame);

}  // namespace

// Supplies main, which runs the benches that the BENCHMARK lines above have registered.
BENCHMARK_MAIN();
