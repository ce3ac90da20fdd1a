// The battle interface over 44 units and 100 map objects in the viewed area (every unit in sight,
// 80 plain objects, 10 side objects of the local side and 10 strongholds):
// - the chip manager's frame on the area map (44 unit chips rebuilt from their units); its
//   "frame_share" must stay below 0.05 of one frame at 30 frames a second, and a frame that
//   makes a record or a chip (the manager's only allocations) stops it with an error;
// - a battle frame of the interface with every head-up screen open (the influence, action-point,
//   unit and command point gauges, the three status panels, the button guide, the action screen,
//   the radar, the cooperation display and the aiming display drawing its arc and marker): the
//   interface's update and draw as "frame_share" of one frame at 30 frames a second, which must
//   stay below 0.1; a steady frame that allocates stops it with an error.
// "frame_share" is one frame's time as a share of 1/30 second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/io/Io.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/slg/SlgChipManager.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnits.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/LayoutBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace {

// Allocations while counting is on: the program's malloc goes through here to the C library's
// (every operator new of the host side ends in malloc).
std::atomic<bool> g_counting{false};
// Counts calls, not bytes. BM_HudFrame clears it before its loop and reads it afterwards.
std::atomic<int64_t> g_allocations{0};

}  // namespace

// The C library's own entry points. The replacements below need them because a call to malloc from
// inside malloc would come straight back to itself.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

// Replaces the library's malloc for the whole process, so it also runs before main. That works
// because both atomics are constant-initialised and need no constructor to have run.
extern "C" void* malloc(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
// Forwards to the library's calloc and not to its malloc, since callers rely on zeroed memory.
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Counted whether or not the block moves, so a container that grows in place still shows up.
extern "C" void* realloc(void* p, std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {

using R = tarnfix::QzeRecordBuilder;

// A unit that carries its own character link, so the link lives exactly as long as the unit. The
// base's pointer is set in the body, once the member has been built.
class BenchSoldier : public SlgUnit {
  public:
    BenchSoldier(Task* parent, BmMember* m) : SlgUnit(parent, m), characterLink(this, 5, 0) {
        link = &characterLink;
    }
    BmUnitCharacterLink characterLink;
};

// A sprite of 53 scenes of one node and four motions of 20 frames.
tarnfix::SpriteDesc chipSprite() {
    tarnfix::SpriteDesc d;
    for (int s = 0; s < 53; ++s) {
        tarnfix::SpriteSceneDesc sc;
        tarnfix::SpriteNodeDesc2 n;
        // The ids run on from scene to scene, so no two of the 53 nodes share one.
        n.id = 0x41414141u + uint32_t(s);
        n.width = 8;
        n.height = 8;
        n.cells = {tarnfix::SpriteCellDesc{}};
        sc.nodes = {n};
        for (int m = 0; m < 8; ++m) {
            tarnfix::SpriteMotionDesc md;
            md.end = 20;
            sc.motions.push_back(md);
        }
        d.scenes.push_back(sc);
    }
    return d;
}

// The models' sprite textures stand in as plain texture objects ("HTEX"), as no texture heap is
// made here.
SvObject* standInSurface(SvChunkHeader*) {
    return new SvObject(nullptr);
}
SvObject* standInTexture(int, SvObject* const*) {
    auto* t = new SvObject(nullptr);
    t->SetTag("HTEX");
    return t;
}
SvObject* noEntryTexture(SvChunkHeader*) {
    return nullptr;
}
// Installed by startInterface before the interface manager is made, and taken out by stopInterface
// after the manager's task system is gone.
const wj_multimodel::TextureMakers kTextureStandIns = {&standInSurface, &standInTexture,
                                                       &noEntryTexture};

// Holds everything the two benchmarks run on. start builds the game data, units, map and chips,
// startInterface puts the interface on top, and stop takes both down. stop also runs after a start
// that failed halfway, which is why the pointers begin as null.
struct World {
    TaskSystem* resources = nullptr;
    TaskSystem* system = nullptr;
    Task* root = nullptr;
    // The scene is made from this buffer's address, so the buffer is a member and goes only with
    // the World, after stop has released the scene.
    std::unique_ptr<tarnfix::GuestBuffer> package;
    KdScene* scene = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> spriteData;
    SvSprite* sprite = nullptr;
    std::unique_ptr<SvObject> texture;
    IfPartsGroup* groups[4] = {};
    SlgChipManager* chips = nullptr;

    bool start() {
        kdtest::startHost(0);
        if (SvObjectManager::Create(nullptr) != 1)
            return false;
        BmGameInfoInstall();
        if (BmGameInfoInit() != 1)
            return false;
        resources = new TaskSystem(0);
        RcsvProcessCreate(new Task(resources), "ResourceServer", 0, 0);
        // A record is a type name and a size in bytes, followed by writes whose first argument is
        // the offset: i16(230, 50) puts 50 at byte 230.
        const tarnfix::Bytes bytes = tarnfix::buildQze({
            R("BmQzCountryInfo", 8).i32(0, 0),
            R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).i16(228, -1).i16(230, 50).i16(232, 20),
            R("BmQzArmsKindInfo", 144).i32(0, 0).i32(4, 1).i32(20, 5).i16(56, 40),
            R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0),
            R("BmQzWeaponTypeInfo", 24).i32(0, 0),
            R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 40).i8(121, 6).i8(122, 0x7F),
        });
        package = std::make_unique<tarnfix::GuestBuffer>(bytes);
        scene = SceneServer::CreateScene(package->data(), uint32_t(bytes.size()));
        if (!scene || scene->RegisterTypeTable(BmGetGameInfoTypeTable()) != 1)
            return false;
        scene->Build();
        system = new TaskSystem(0);
        root = new Task(system);
        if (!IfServer::GetOrCreate(root))
            return false;
        SlgUnitSystem::Create();
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        // Number, side and player index are the same for both influences, and influence 0 becomes
        // the local player's below.
        for (int8_t i = 0; i < 2; ++i) {
            slg->battleInfo.influences[i].number = i;
            slg->battleInfo.influences[i].side = i;
            slg->battleInfo.influences[i].bound = 1;
            slg->players[i].Setup(i, i);
            slg->SetPlayer(i, &slg->players[i]);
        }
        slg->battleInfo.influences[0].phase[34] = 1;
        SlgSetLocalPlayer(&slg->players[0], &slg->battleInfo.influences[0].group);
        for (int32_t k = 0; k < 44; ++k) {
            BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
            if (!m)
                return false;
            m->SetHp(100);
            // Area 0 is used throughout: here, in the unit ids, for the map objects and in the
            // SetViewArea call that the chips are made from.
            m->SetBattleAreaIndex(0);
            auto* u = new BenchSoldier(root, m);
            // Alternates the influences, so each gets 22 of the 44 units.
            const int8_t influence = int8_t(k % 2);
            u->influenceEntry = &slg->battleInfo.influences[influence];
            u->unitId = SlgMakeUnitId(0, influence, k + 1, m->GetMemberId());
            u->unitNumber = uint8_t(k % 12);
            *u->GetPositionRef() = {float(k * 13 % 600) - 300.0f, 0.0f,
                                    float(k * 29 % 600) - 300.0f, 1.0f};
            // Done last, when the unit already has its influence, id, number and position.
            SlgUnitSystem::GetInstance()->AttachUnit(u);
        }
        SlgMapDataServer* map = SlgMapDataServer::Create();
        // One buffer serves the 100 objects in turn, so this depends on Add being done with the
        // bytes when it returns. It is cleared each time so that nothing carries over from the
        // object before.
        std::vector<uint8_t> record(128, 0);
        for (int32_t k = 0; k < 100; ++k) {
            std::memset(record.data(), 0, record.size());
            SlgMapDataObject o;
            o.instanceId = 1000 + k;
            o.area = 0;
            // The first ten objects get category 2 and the next ten 15; the other 80 alternate
            // between 3 for even k and 12 for odd, 40 of each.
            o.category = k < 10 ? 2 : k < 20 ? 15 : uint8_t(k % 2 ? 12 : 3);
            o.kind = k < 10 ? 4 : -1;
            // 7 shares no factor with 600, so the 100 objects get 100 different x values between
            // -300 and 299. For k = 90, 630 wraps to 30 and x is -270.
            const float x = float(k * 7 % 600) - 300.0f;
            // Copied byte by byte because the record is a plain byte array, where a write through
            // a float pointer would break the aliasing rules.
            std::memcpy(record.data() + 24, &x, 4);
            const int32_t state = 2, code = 100 + k + 1;
            std::memcpy(record.data() + 64, &state, 4);
            std::memcpy(record.data() + 72, &code, 4);
            record[64 + 28] = uint8_t(k % 2);
            record[64 + 44] = 0;
            o.record = record.data();
            o.recordSize = uint32_t(record.size());
            if (!map->Add(o))
                return false;
        }
        spriteData = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::build(tarnfix::sprite(chipSprite()), false));
        sprite = new SvSprite(spriteData->as<SvChunkHeader>());
        texture = std::make_unique<SvObject>(SvObject::Unmanaged{});
        for (auto& g : groups)
            g = new IfPartsGroup(0, nullptr, nullptr, nullptr);
        chips = new SlgChipManager(root);
        chips->SetResource(sprite, texture.get());
        chips->SetViewArea(0, groups[0], groups[1], groups[2], groups[3], nullptr);
        // One entry for each unit. Any other count fails the start, so the benchmark cannot time a
        // map with missing chips.
        return groups[0]->GetEntryCount() == 44;
    }

    // The battle interface manager in a task system of its own, over a battle model (slot 48)
    // that holds the status panels' layout (4) and the aiming display's (5), read from a host
    // folder; every head-up screen open, unit 0 acting and the aiming display drawing.
    std::filesystem::path folder;
    TaskSystem* ui = nullptr;
    SlgInterfaceManager* manager = nullptr;

    // A whole frame with file, resource and battle work, used while starting up. The timed loop
    // calls interfaceFrame alone, which is why the interface has a task system of its own.
    void frame() {
        YqFsUpdate();
        resources->RunPhase1();
        resources->RunPhase2();
        resources->Cleanup();
        system->RunPhase1();
        system->RunPhase2();
        system->RunPhase4();
        system->Cleanup();
        interfaceFrame();
    }
    void interfaceFrame() {
        ui->RunPhase1();
        ui->RunPhase2();
        ui->RunPhase4();
        ui->RunDraw();
        ui->Cleanup();
    }
    bool startInterface() {
        // The process id in the name keeps two runs at the same time from writing to, or removing,
        // each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("tarn_if_slg_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "data/resource/if/mlx");
        std::vector<tarnfix::Chunk> files;
        auto container = [](const tarnfix::Bytes& body) {
            tarnfix::Chunk c;
            c.tag = "TKHS";
            c.own = body;
            return c;
        };
        std::string status = "main -1\n", aim = "main -1\n";
        for (int id = 0; id <= 30; ++id) {
            // Part 0 is the root and so gets no parent: its line is "part kind=3 id=0 sprite=1",
            // while part 7 becomes "part kind=4 id=7 parent=0". Only kind 3 names a sprite.
            const int kind = id == 1                                        ? 7
                             : id == 7 || id == 8 || (id >= 26 && id <= 29) ? 4
                             : id == 5 || (id >= 22 && id <= 24)            ? 5
                                                                            : 3;
            status += "part kind=" + std::to_string(kind) + " id=" + std::to_string(id) +
                      (id ? " parent=0" : "") + (kind == 3 ? " sprite=1" : "") + "\n";
        }
        for (int id = 0; id <= 19; ++id) {
            // Unlike the status parts, these are written without a parent.
            const int kind = id == 10 || id == 11 ? 4 : id == 12 || id == 16 || id == 19 ? 5 : 3;
            aim += "part kind=" + std::to_string(kind) + " id=" + std::to_string(id) +
                   (kind == 3 ? " sprite=0" : "") + "\n";
        }
        // Four fillers, so that the status layout lands at index 4 and the aiming layout at 5.
        for (int i = 0; i < 4; ++i)
            files.push_back(container({0, 0, 0, 0}));
        files.push_back(container(tarnfix::layoutFile(tarnfix::parseLayout(status))));
        files.push_back(container(tarnfix::layoutFile(tarnfix::parseLayout(aim))));
        // The same sprite 14 times over; the waiting loop below asks for number 12.
        const tarnfix::Bytes model = tarnfix::spritesMlx(
            std::vector<tarnfix::SpriteDesc>(14, chipSprite()), "if_mlx_slg", files);
        std::ofstream(folder / "data/resource/if/mlx/if_mlx_slg.mlx", std::ios::binary)
            .write(reinterpret_cast<const char*>(model.data()), std::streamsize(model.size()));
        // The calls build on each other in this order, and the first to fail ends the start.
        if (!host::mapDevice("host0:", folder.string()) || YqFsCreateServer() != 1 ||
            YqFsAssign("root+", 9, "host0:/", 1) != 1)
            return false;
        SvLinkSpriteObjects();
        wj_multimodel::SetTextureMakers(&kTextureStandIns);
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        slg->GetSlice()->activePhase = 0;
        slg->GetSlice()->actingUnitId = SlgUnitSystem::GetInstance()->GetUnit(0)->GetUnitId();
        ui = new TaskSystem(0);
        manager = new SlgInterfaceManager(new Task(ui));
        // Loading is spread over frames, so this polls. The limit of 300 turns a load that never
        // finishes into a failed start instead of a hang.
        for (int i = 0; i < 300 && !(manager->IsReady() && SlgIfModelSprite(12)); ++i)
            frame();
        if (!manager->IsReady() || !SlgIfBattleModel())
            return false;
        for (int32_t id : {15, 16, 17, 18, 19, 20, 25, 36, 37, 38, 39, 41})
            manager->OpenScreen(id);
        for (int i = 0; i < 10; ++i)
            frame();
        IfMessage show(63);
        // Unit 1 goes into the message while unit 0 stays the acting unit set above.
        show.words[0].i = SlgUnitSystem::GetInstance()->GetUnit(1)->GetUnitId();
        manager->OnMessage(nullptr, &show);
        IfMessage mode(49);
        mode.words[4].i = 2;
        manager->OnMessage(nullptr, &mode);
        IfArcArgs arc;
        arc.apexOffset = 80.0f;
        arc.target[0] = 200.0f;
        arc.target[2] = 120.0f;
        IfMessage line(57);
        line.arc = &arc;
        manager->OnMessage(nullptr, &line);
        // Lets the work set off by the messages settle, since BM_HudFrame fails on a single
        // allocation in its timed frames.
        for (int i = 0; i < 30; ++i)
            frame();
        return true;
    }
    void stopInterface() {
        // The manager was made under a task of ui and is not deleted separately; its pointer is
        // only cleared.
        delete ui;
        ui = nullptr;
        manager = nullptr;
        YqFsDestroyServer();
        wj_multimodel::SetTextureMakers(nullptr);
        // An empty path means that startInterface never ran and there is nothing on disk to
        // remove.
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // Goes roughly backwards through the start: the interface first, as it reads the battle, and
    // the object manager last. Parts that were not made are null, and deleting null does nothing.
    void stop() {
        stopInterface();
        for (auto& g : groups)
            delete g;
        // The local player points into the game info, so it is cleared before BmGameInfoTerm.
        SlgSetLocalPlayer(nullptr, nullptr);
        delete system;
        SlgUnitSystem::Destroy();
        SlgMapDataServer::Destroy();
        if (sprite)
            sprite->Release();
        if (scene)
            SceneServer::ReleaseScene(scene);
        BmGameInfoTerm();
        delete resources;
        SvObjectManager::Destroy();
    }
};

// The battle is made once for every run of the benchmark (the platform is reset only once)
// and ended after the last.
World* g_world = nullptr;
// Kept apart from the pointer so that a failed start is not tried again: the next benchmark finds
// null at once and reports its own error.
bool g_tried = false;

World* world() {
    if (!g_tried) {
        g_tried = true;
        g_world = new World;
        // startInterface needs the units that start makes, and the short circuit skips it when
        // start has failed.
        if (!g_world->start() || !g_world->startInterface()) {
            g_world->stop();
            delete g_world;
            g_world = nullptr;
        }
    }
    return g_world;
}

void BM_ChipManagerFrame(benchmark::State& state) {
    World* w = world();
    if (!w) {
        state.SkipWithError("battle start-up failed");
        return;
    }
    // A steady frame makes no record and no chip (the manager's only allocations).
    auto made = [w] {
        return w->chips->GetUnitRecordCount() + w->groups[0]->GetEntryCount() +
               w->groups[1]->GetEntryCount() + w->groups[2]->GetEntryCount() +
               w->groups[3]->GetEntryCount();
    };
    // The library may call this function several times with growing iteration counts, so the
    // starting count is taken afresh each time.
    const int32_t before = made();
    double seconds = 0.0;
    for (auto _ : state) {
        // Timed by hand around Update alone, which keeps the loop's own cost out of frame_share.
        const auto t0 = std::chrono::steady_clock::now();
        w->chips->Update();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (made() != before) {
        state.SkipWithError("a steady frame made records or chips");
        return;
    }
    // The mean seconds of one update times 30: a mean of 1 ms gives 0.03.
    state.counters["frame_share"] = seconds / double(state.iterations()) * 30.0;
    state.counters["chips"] = double(w->groups[0]->GetEntryCount() + w->groups[1]->GetEntryCount() +
                                     w->groups[3]->GetEntryCount());
}
BENCHMARK(BM_ChipManagerFrame);

// Counts the node itself and everything below it, so a root with two childless children gives 3.
// The node must not be null; empty cells in a child list are passed over.
int32_t countParts(const IfNode* node) {
    int32_t n = 1;
    for (const IfNodeList::Cell* c = node->GetChildren().GetHead(); c; c = c->next)
        if (c->item)
            n += countParts(c->item);
    return n;
}

void BM_HudFrame(benchmark::State& state) {
    World* w = world();
    if (!w) {
        state.SkipWithError("battle or interface start-up failed");
        return;
    }
    YqHeapStats before = {};
    // The system heap is compared as well, because blocks taken from it need not pass through
    // malloc.
    YqHeapGetStats(KdSystemGetHeap(), &before);
    // Clears what earlier calls of this function may have left.
    g_allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // On only around the frame, so what the benchmark library allocates between iterations is
        // not held against the interface.
        g_counting = true;
        const auto t0 = std::chrono::steady_clock::now();
        w->interfaceFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_counting = false;
    }
    YqHeapStats after = {};
    YqHeapGetStats(KdSystemGetHeap(), &after);
    // The two tests differ: a malloc freed again within the frame still counts, while the heap is
    // judged by its blocks in use before and after the whole loop.
    if (g_allocations != 0 || after.usedCount != before.usedCount) {
        state.SkipWithError("a steady frame allocated");
        return;
    }
    state.counters["frame_share"] = seconds / double(state.iterations()) * 30.0;
    // Screens are the root's direct children; the parts counter below takes in the root and every
    // level under it.
    state.counters["screens"] = double(w->manager->GetRoot()->GetChildren().GetCount());
    state.counters["parts"] = double(countParts(w->manager->GetRoot()));
}
BENCHMARK(BM_HudFrame);

}  // namespace

// Written out in place of the library's ready-made main because the shared battle must be stopped
// after the last benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Null when no benchmark asked for the battle or when its start failed; in the second case
    // world() has already stopped and deleted it.
    if (g_world) {
        g_world->stop();
        delete g_world;
    }
    benchmark::Shutdown();
    return 0;
}
