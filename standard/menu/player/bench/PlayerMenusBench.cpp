// One frame of the own squad's list as "PLAYERLIST" shows it: the 50-row player table with the
// cursor moving a row a frame, the player card beside it following the cursor (its four pages
// take the player, the first is drawn under the tab bar), and the
// formation board of 23 markers with the cursor's player ringed and its zone overlay; and one
// frame of the shirt number grid beside its member list. "x_30fps" is how many such frames fit
// in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/player/CardPages.h"
#include "standard/menu/player/CardTabScreen.h"
#include "standard/menu/player/NumberScreens.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/player/PolicyGraphScreen.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/tests/LoadedFileTestSupport.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/PlayerListEntry.h"
#include "standard/ui/ScreenResources.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/PersonnelMenuFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

// The mode heap, the managers the screens use and an owner task whose registry holds the
// packs entered; all of it released when the bench ends.
struct ScreenBench {
    // The steps build on each other: the heap comes from the memory manager that Init has just set
    // up, the heap is pushed before the managers are created, and the task is handed that heap.
    // The destructor takes it all down, so the bench must outlive every screen added to its task.
    ScreenBench() {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap = MemRootHeap(kHeapMode);
        MemPushHeap(heap);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gDraw2DContext = new Draw2DContext;
        task = new TaskBase(1, 0, 0, heap, -1, 0);
        // The hooks send a screen's pack requests to the task passed in, which is where Register
        // puts its records. The lambdas capture nothing, so they work on the task they are given
        // and not on this bench.
        ScreenResourceHooks hooks;
        hooks.acquirePack = [](TaskBase* t, int32_t id, CHeap* h, uint32_t flags) {
            return t->AcquireResource(id, h, flags);
        };
        hooks.release = [](TaskBase* t, FileBase* f) { t->ReleaseResource(f); };
        ScreenResourcesSetHooks(hooks);
    }
    ~ScreenBench() {
        // The hooks are cleared first, so that no later release can be sent to a task that is
        // going away.
        ScreenResourcesSetHooks({});
        // Unlink takes the record out of the list, so first moves on to the next one and the loop
        // ends when the list is empty. The link lies inside the record and must be undone before
        // the delete. The packs themselves are left to ReleaseAll below.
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
        // The heap is popped and the memory manager ended last, after everything created while
        // they were in force is gone.
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // The destructor deletes the task and the global managers, so a copy would delete them a
    // second time.
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;
    // Loads the bytes as a pack under the id and enters it in the task's registry with a count of
    // 1, although no screen has asked for it yet. Call it for each pack before adding the screens
    // that use it.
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

// Sets up the packs, the data and seven screens outside the timed loop, checks that they were
// built, and then times only the cursor step, the updates and the draws.
void BM_PlayerListFrame50RowsCardAndBoard(benchmark::State& state) {
    ScreenBench bench;
    CHeap* heap = bench.heap;
    TaskBase* task = bench.task;
    bench.Register(stdfix::kCorePartsPack, stdfix::corePartsPack());
    bench.Register(200, stdfix::trialMenuPack(200));
    bench.Register(230, stdfix::playerCardPack());
    bench.Register(234, stdfix::policyGraphPack());
    // The vector gets its full size here and is not resized later, so the pointers into it that
    // the list and the card pages are given stay valid.
    std::vector<PlayerListEntry> entries(50);
    FormationBoardData board{};
    for (int32_t i = 0; i < 50; ++i) {
        PlayerListEntry& e = entries[static_cast<size_t>(i)];
        // The cast to void* marks the raw clearing of a class type as intended. Every field not
        // set below stays zero.
        std::memset(static_cast<void*>(&e), 0, sizeof e);
        // Ids run from 1 to 50 and the other values cycle or climb with the row: row 49 gets id
        // 50, position 10, salary 5000 and 2 contract years.
        e.member.player_id = 1 + i;
        e.member.position = i % 13;
        e.member.shirt_number = static_cast<uint8_t>(i + 1);
        e.member.salary = 100 * (i + 1);
        e.member.contract_years_left = static_cast<uint8_t>(1 + i % 4);
        // Only the first rows also go on the board. With 23 members the first value climbs from 0
        // to 61600 while the second falls from 65535 to 3935, so both stay within 16 bits.
        if (i < FormationBoardData::kMembers) {
            board.members[i] = {2800 * i, 65535 - 2800 * i, i + 1, i % 4, 1 + i, 0};
        }
    }
    board.zoneColumn = 2;
    board.zoneRow = 2;
    board.zoneLevel = 3;
    {
        // The screens are attached to this pad by address, so it is declared before them and they
        // are destroyed before its block ends.
        PadState pad(0);
        auto* list =
            static_cast<PlayerListScreen*>(task->FindNode(task->AddNode<PlayerListScreen>(heap)));
        // AddNode gives an id, which FindNode turns into the object. The order matters, since page
        // 0 is the one drawn in the loop.
        CardPageScreen* pages[4] = {
            static_cast<CardPageScreen*>(task->FindNode(task->AddNode<CardCommentScreen>(heap))),
            static_cast<CardPageScreen*>(task->FindNode(task->AddNode<CardRecordScreen>(heap))),
            static_cast<CardPageScreen*>(task->FindNode(task->AddNode<CardStyleScreen>(heap))),
            static_cast<CardPageScreen*>(task->FindNode(task->AddNode<CardTraitScreen>(heap)))};
        auto* tabs =
            static_cast<CardTabScreen*>(task->FindNode(task->AddNode<CardTabScreen>(heap)));
        auto* graph =
            static_cast<PolicyGraphScreen*>(task->FindNode(task->AddNode<PolicyGraphScreen>(heap)));
        list->SetPlayers(entries.data(), 50);
        graph->SetBoard(board);
        std::vector<MenuScreen*> screens = {list, tabs, graph};
        screens.insert(screens.end(), std::begin(pages), std::end(pages));
        // Each screen needs its pad before its first Tick, and gets one Tick before Start.
        for (MenuScreen* s : screens) {
            s->Input()->Attach(&pad);
            s->Tick();
            s->Start();
        }
        // Thirty untimed rounds let the screens finish building, so that the loop measures a
        // settled frame.
        for (int32_t n = 0; n < 30; ++n) {
            for (MenuScreen* s : screens) {
                s->Tick();
            }
        }
        // A half-built screen would give a flatteringly short time. After SkipWithError the timed
        // loop runs no rounds, but the cleanup below it still takes place.
        if (list->control.GetEntryCount() != 50 || !list->HasScrollBar() ||
            graph->ShownCount() != FormationBoardData::kMembers) {
            state.SkipWithError("the list or the board was not built");
        }
        for (auto _ : state) {
            // The pad is written directly: no new press, just the repeat bit for down, set again
            // for every frame.
            pad.pressed = 0;
            pad.repeat = 1u << kPadDown;
            // The list is updated first, so the row read next is already the new one and the card
            // and board follow in the same frame.
            list->Tick();
            // A negative cursor would become a huge index in the cast to size_t, so it counts as
            // row 0.
            const int32_t row = list->GetCursor() < 0 ? 0 : list->GetCursor();
            // All four pages take the player and update, while only the first is drawn further
            // down.
            for (CardPageScreen* page : pages) {
                page->SetPlayer(&entries[static_cast<size_t>(row)].member, 9, 16);
                page->Tick();
            }
            // Ids are the row plus 1, matching the entries: row 0 selects player 1.
            graph->SelectPlayer(1 + row);
            tabs->Tick();
            graph->Tick();
            list->Draw(6);
            tabs->Draw(6);
            pages[0]->Draw(6);
            graph->Draw(6);
            benchmark::DoNotOptimize(list->GetCursor());
        }
        // kIsRate divides the value by the measured time. For example, 60000 frames in 2 seconds
        // give 60000 / 30 / 2 = 1000 frames per 30 Hz frame.
        state.counters["x_30fps"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        task->DestroyNodeObject(graph);
        for (CardPageScreen* page : pages) {
            task->DestroyNodeObject(page);
        }
        task->DestroyNodeObject(tabs);
        task->DestroyNodeObject(list);
    }
}
BENCHMARK(BM_PlayerListFrame50RowsCardAndBoard);

// One frame of the shirt number setting: the 99-cell number grid with its cursor moving a
// cell a frame, beside the 23-row member list, both updated and drawn.
void BM_NumberGridFrameBesideList(benchmark::State& state) {
    ScreenBench bench;
    CHeap* heap = bench.heap;
    TaskBase* task = bench.task;
    bench.Register(stdfix::kCorePartsPack, stdfix::corePartsPack());
    bench.Register(223, stdfix::numberSetPack());
    NumberListBlock rows{};
    NumberGridBlock taken{};
    // Numbers go up in threes from 1, so row 4 has 13 and row 6 has 19. Row 5 holds -1 instead of
    // 16, in both blocks, so the list and the grid agree.
    for (int32_t i = 0; i < kNumberRows; ++i) {
        rows.rows[i] = {1 + i, i % 4, i == 5 ? -1 : 3 * i + 1};
        taken.rows[i] = {1 + i, i == 5 ? -1 : 3 * i + 1};
    }
    rows.kitColour = taken.kitColour = 7;
    {
        PadState pad(0);
        auto* list =
            static_cast<NumberListScreen*>(task->FindNode(task->AddNode<NumberListScreen>(heap)));
        auto* grid =
            static_cast<NumberGridScreen*>(task->FindNode(task->AddNode<NumberGridScreen>(heap)));
        list->SetRows(rows);
        grid->SetTaken(taken);
        // The casts give the braced list a single element type, which the loop needs. Both screens
        // share the one pad.
        for (MenuScreen* s : {static_cast<MenuScreen*>(list), static_cast<MenuScreen*>(grid)}) {
            s->Input()->Attach(&pad);
            s->Tick();
            s->Start();
        }
        for (int32_t n = 0; n < 30; ++n) {
            list->Tick();
            grid->Tick();
        }
        // The counts are checked before timing, so an empty list or grid is reported as an error
        // and not as a fast result.
        if (list->control.GetEntryCount() != kNumberRows ||
            grid->control.GetEntryCount() != NumberGridScreen::kCells) {
            state.SkipWithError("the list or the grid was not built");
        }
        for (auto _ : state) {
            pad.pressed = 0;
            // Right is held as a repeat, without a new press, to step the grid's cursor.
            pad.repeat = 1u << kPadRight;
            grid->Tick();
            list->Tick();
            grid->Draw(6);
            list->Draw(6);
            benchmark::DoNotOptimize(grid->GetCursor());
        }
        state.counters["x_30fps"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        // Both screens go while the pad and the task they depend on still exist.
        task->DestroyNodeObject(grid);
        task->DestroyNodeObject(list);
    }
}
BENCHMARK(BM_NumberGridFrameBesideList);

}  // namespace

// Defines the program's main, which runs every registered benchmark. A program can have just one,
// so no other file linked with this one may define it too.
BENCHMARK_MAIN();
