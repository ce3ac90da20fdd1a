// The scene scripts' hot paths: one game frame of the interpreters (2 steps) over 2 slots and
// 76 nodes with all 13 channels of every node running; the fast-forward of a 1,800-frame
// scene; a 767-frame ball flight plan after that fast-forward; one frame of the scene
// controller playing that busy scene (its per-frame step, the scene step with the scene clock
// and two interpreter steps, the events, and the actors and camera); and the whole frame of the
// controller playing the sample disc's goal scene: that frame with the cast's figures in both
// kits, the stadium and the ball posed, linked and drawn under the scene camera into list
// memory. The frames are reported as frames per 1/30 s (at least 100 are wanted for the
// interpreters, 10 for the controller) and the whole frame also as its share of 1/30 s, the
// other two as a share of a game frame. Last, the rebuild of the 1,142-entry scene texture
// table under two full override packs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/DecompressWorker.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/BallModels.h"
#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/StadiumObject.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_scene.h"
#include "standard/gmsc/lib_ball.h"
#include "standard/gmsc/tests/SceneMatchRig.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/SceneObject.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqFrame.h"
#include "tools/stdfixtures/SceneFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"

namespace {

using stdfix::ScriptKind;

// A scene of `nodes` nodes whose every channel runs a few commands each step and then waits.
stdfix::Bytes BusyImage(int nodes) {
    stdfix::SceneDesc scene;
    scene.gameAi = {stdfix::sceneScript(ScriptKind::GameAi,
                                        "LABEL SET 1 SETMOTION -1 COLOR 1 2 3 WAIT 1 JUMP")};
    scene.motion = {stdfix::sceneScript(ScriptKind::Motion,
                                        "LABEL FOR 2 SET 3 NEXT SETMOTION 1 2 3 4 5 WAIT 1 JUMP")};
    for (int i = 0; i < nodes; ++i) {
        scene.object.push_back(stdfix::sceneScript(
            ScriptKind::Object,
            "ID " + std::to_string(i) + " LABEL TRANS 1.0 2.0 3.0 ROTY 5 ALPHA 1 WAIT 1 JUMP"));
    }
    scene.human = {stdfix::sceneScript(ScriptKind::Human,
                                       "LABEL SETMATERIAL 1 2 3 4 5 6 7 8 9 SETLOD 1 WAIT 1 JUMP")};
    scene.nodes.resize(static_cast<size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        scene.nodes[static_cast<size_t>(i)].object = i;
    }
    stdfix::SceneImageDesc desc;
    desc.scenes = {scene};
    return stdfix::sceneImage(desc);
}

// A 1,800-frame scene of 38 nodes: every channel counts down in waits of 15 frames.
stdfix::Bytes LongImage() {
    stdfix::SceneDesc scene;
    const std::string body = "FOR 120 WAIT 15 NEXT END";
    scene.gameAi = {stdfix::sceneScript(ScriptKind::GameAi, "SET 1 " + body)};
    scene.motion = {stdfix::sceneScript(ScriptKind::Motion, "SET 1 " + body)};
    for (int i = 0; i < 38; ++i) {
        scene.object.push_back(stdfix::sceneScript(ScriptKind::Object, "ID 1 " + body));
    }
    scene.human = {stdfix::sceneScript(ScriptKind::Human, "SETLOD 1 " + body)};
    scene.nodes.resize(38);
    for (int i = 0; i < 38; ++i) {
        scene.nodes[static_cast<size_t>(i)].object = i;
    }
    stdfix::SceneImageDesc desc;
    desc.scenes = {scene};
    return stdfix::sceneImage(desc);
}

struct World {
    World() {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapInstance));
        const GmscSceneDesc desc = {2, 76};
        context = gmsc_scene_create(&desc);
    }
    ~World() {
        gmsc_scene_destroy(context);
        MemPopHeap();
        GetMemoryManager().Term();
    }
    GmscSceneImage* Parse(const stdfix::Bytes& bytes) {
        return gmsc_scene_parse_image(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    GmscSceneContext* context = nullptr;
};

void BM_FrameStep2Slots76Nodes(benchmark::State& state) {
    World world;
    GmscSceneImage* image = world.Parse(BusyImage(38));
    GmscScriptSlot* a = gmsc_scene_start(world.context, image, 0, nullptr);
    GmscScriptSlot* b = gmsc_scene_start(world.context, image, 0, nullptr);
    if (a == nullptr || b == nullptr) {
        state.SkipWithError("scene start failed");
        return;
    }
    gmsc_scene_rewind(a);
    gmsc_scene_rewind(b);
    for (auto _ : state) {
        GmscVmFrameStep(world.context, 2);
        benchmark::DoNotOptimize(a->status);
    }
    if (a->status != 0xFF030700u) {
        state.SkipWithError("not every channel kept running");
    }
    state.counters["frames_per_30th"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    gmsc_scene_release_slot(a);
    gmsc_scene_release_slot(b);
    gmsc_scene_free_image(image);
}
BENCHMARK(BM_FrameStep2Slots76Nodes)->Unit(benchmark::kMicrosecond);

void BM_FastForward1800Frames(benchmark::State& state) {
    World world;
    GmscSceneImage* image = world.Parse(LongImage());
    GmscScriptSlot* slot = gmsc_scene_start(world.context, image, 0, nullptr);
    for (auto _ : state) {
        gmsc_scene_rewind(slot);
        gmsc_scene_run_to(world.context, slot, 1800.0f, nullptr);
        benchmark::DoNotOptimize(slot->firstNode->channels[0].loopCount);
    }
    state.counters["share_of_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 30.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    gmsc_scene_release_slot(slot);
    gmsc_scene_free_image(image);
}
BENCHMARK(BM_FastForward1800Frames)->Unit(benchmark::kMicrosecond);

void BM_FastForwardAndPlanFlight767(benchmark::State& state) {
    World world;
    GmscSceneImage* image = world.Parse(LongImage());
    GmscScriptSlot* slot = gmsc_scene_start(world.context, image, 0, nullptr);
    GmscBall* ball = GmscBall::Create();
    GmscBallFlight flight{};
    flight.start[0] = -300.0f;
    flight.start[1] = 1.3f;
    flight.end[0] = 200.0f;
    flight.end[1] = 1.3f;
    flight.end[2] = 100.0f;
    flight.frames = 767.0f;
    flight.timeScale = 1.0f;
    flight.curve = 4.0f;
    flight.bounceCount = 3;
    flight.sourceHuman = flight.targetHuman = -1;
    for (auto _ : state) {
        gmsc_scene_rewind(slot);
        gmsc_scene_run_to(world.context, slot, 1800.0f, nullptr);
        benchmark::DoNotOptimize(ball->PlanFlight(&flight, 1));
    }
    state.counters["share_of_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 30.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GmscBall::Destroy(ball);
    gmsc_scene_release_slot(slot);
    gmsc_scene_free_image(image);
}
BENCHMARK(BM_FastForwardAndPlanFlight767)->Unit(benchmark::kMicrosecond);

// A made controller playing a request of one busy situation scene that never reaches its end
// frame, started by hand (the controller has no resources to load it through); false when it
// cannot be made.
bool PlayBusyScene(World& world, GmscControl& control) {
    gmsc_main_init(&control);
    CHeap* heaps[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    control.SetHeaps(heaps);
    if (control.Create(GmscCreateParams{}) == 0) {
        return false;
    }
    control.state = 3;
    control.requestA[0] = control.requestB[0] = 1;
    control.requestA[1] = 1;
    control.requestA[1 + 8 + 11] = 1 << 30;
    control.requestB[1] = 1;
    control.records[0][gmsc_main::kKind] = 1;
    control.records[0][gmsc_main::kLoaded] = 1;
    control.records[0][gmsc_main::kWindowEnd] = -1;
    control.slots[0].image = world.Parse(BusyImage(38));
    control.current = 0;
    control.StartSlot(0);
    control.playing = 1;
    return true;
}

// The controller's frame as the match engine runs it.
void ControllerFrame(GmscControl& control) {
    int32_t codes[4];
    control.Update();
    control.StepScenes();
    benchmark::DoNotOptimize(control.CollectSceneEvents(codes));
    control.PoseActors();
    control.UpdateCamera();
}

bool StillPlaying(const GmscControl& control) {
    return control.slots[0].script != nullptr && control.finished == 0;
}

void BM_ControllerFramePlayingBusyScene(benchmark::State& state) {
    World world;
    GmscControl control;
    if (!PlayBusyScene(world, control)) {
        state.SkipWithError("controller create failed");
        return;
    }
    for (auto _ : state) {
        ControllerFrame(control);
    }
    if (!StillPlaying(control)) {
        state.SkipWithError("the scene did not keep playing");
    }
    state.counters["frames_per_30th"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    control.Destroy();
}
BENCHMARK(BM_ControllerFramePlayingBusyScene)->Unit(benchmark::kMicrosecond);

std::vector<SceneObject*> gLinked;

// Requests the goal scene (the ended one cleared first, as the match does) and serves its loads
// until it plays: false if it does not.
bool StartGoalScene(SceneMatchRig& rig) {
    if (gmsc_is_finished(&rig.c_) != 0) {
        gmsc_stop_scenes(&rig.c_);
        gmsc_clear_scenes(&rig.c_);
    }
    if (!rig.RequestGoalScene()) {
        return false;
    }
    int32_t codes[4];
    for (int32_t f = 0; f < 10 && gmsc_is_playing(&rig.c_) == 0; ++f) {
        rig.EngineFrame(codes);
    }
    return gmsc_is_playing(&rig.c_) != 0;
}

// The whole frame of the sample goal scene as the match runs it: the engine's frame of the
// controller (its step, the scene step with two interpreter steps, the events, the actors posed
// and the scene camera), then the draw pass under camera slot 1 (the world stack loaded with
// the scene view, the slot's light set applied): the stadium stepped and linked (its parts, 40
// supporters and 14 crowd blocks), the ball with its shadow and the cast's figures in both kits
// posed and linked, and every linked object drawn into list memory. When the scene ends it is
// requested and loaded again outside the timing.
void BM_ControllerFrameGoalScene(benchmark::State& state) {
    SceneMatchRig rig;
    rig.StartFiles();
    GmscSetDecompressHooks(InflateHooks());
    sceGuInit();
    StartStadiumServices();
    rig.UsePeople();
    StadiumModel* model = rig.LoadStadium();
    constexpr uint32_t kListBytes = 0x100000;
    void* list = MemAllocAligned(kListBytes, 16);
    GuGeSink sink;
    // The screen first: it also puts back the default world stack.
    benchmodels::SetUpScreen(10000.0f);
    gCameraSet = new CameraSet;
    static wqMatrixStack stack;
    static WqMatrix matrices[32];
    static WqMatrix palette[32];
    static WqMatrix second[32];
    wqMatStackInit(&stack, matrices, 32);
    LightSet::SetWorldStack(&stack);
    wqSetMatrixPaletteBuffer(palette, 32);
    wqRegisterMatrixBuffer(second, 32);
    auto* lights = new LightSetTable;
    uint32_t bytes = 0;
    uint32_t mostBytes = 0;
    size_t objects = 0;
    int32_t figures = 0;
    if (list == nullptr || !rig.StageGoalScene(model) || !StartGoalScene(rig)) {
        state.SkipWithError(("the goal scene could not be played: " + rig.failure_).c_str());
    } else {
        ScreenSceneLinkSetSource([](const IntrusiveList& linked) {
            for (ListLink* l = linked.first; l != nullptr; l = l->next) {
                gLinked.push_back(l->Get<SceneObject>());
            }
        });
        GmscControl& c = rig.c_;
        for (auto _ : state) {
            gLinked.clear();
            int32_t codes[4];
            benchmark::DoNotOptimize(gmsc_engine_frame(&c, codes));
            gCameraSet->ActivateSlot(1);
            wqMatStackPush(&stack, nullptr);
            wqMatStackLoad(&stack, &gCameraSet->View());
            lights->Apply(1);
            c.DrawSceneObjects();
            bytes =
                benchmodels::DrawScene(&sink, gLinked, guest::toGuest(list), kListBytes, 10000.0f);
            wqMatStackPop(&stack);
            objects = std::max(objects, gLinked.size());
            mostBytes = std::max(mostBytes, bytes);
            int32_t shown = 0;
            for (const SceneHuman& person : c.people) {
                shown += person.Shown();
            }
            figures = std::max(figures, shown);
            if (gmsc_is_finished(&c) != 0) {
                state.PauseTiming();
                const bool again = StartGoalScene(rig);
                state.ResumeTiming();
                if (!again) {
                    state.SkipWithError("the goal scene did not play again");
                    break;
                }
            }
        }
        ScreenSceneLinkSetSource(nullptr);
        if (figures == 0) {
            state.SkipWithError("the cast's figures were not drawn");
        }
        state.counters["list_bytes"] = mostBytes;
        state.counters["scene_objects"] = static_cast<double>(objects);
        state.counters["figures"] = figures;
        state.counters["frames_per_30th"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        state.counters["share_of_30th"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 30.0),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    delete lights;
    wqRegisterMatrixBuffer(nullptr, 0);
    wqSetMatrixPaletteBuffer(nullptr, 0);
    LightSet::SetWorldStack(nullptr);
    delete gCameraSet;
    gCameraSet = nullptr;
    rig.Unmake();
    MemFree(list);
    SceneMatchRig::ReleaseStadium(model);
    rig.FreePeople();
    StopStadiumServices();
    GmscSetDecompressHooks(GmscDecompressHooks{});
    rig.StopFiles();
}
BENCHMARK(BM_ControllerFrameGoalScene)->Unit(benchmark::kMicrosecond);

// The graphic resources with their textures loaded and both slots holding a full override pack
// (157 images each, 314 table entries overridden); one iteration rebuilds the 1,142-entry table.
void BM_TextureTableRebuild(benchmark::State& state) {
    SceneFiles disc;
    disc.StartFiles();
    GmscSetDecompressHooks(InflateHooks());
    // Each slot holds at most 157 textures: two override packs of 157, spread over the table.
    constexpr int32_t kEntries = 1142;
    constexpr int32_t kPerSlot = 157;
    std::vector<stdfix::Bytes> packs;
    for (int32_t slot = 0; slot < 2; ++slot) {
        std::vector<int16_t> indexes;
        std::vector<stdfix::Bytes> images;
        for (int32_t i = 0; i < kPerSlot; ++i) {
            indexes.push_back(static_cast<int16_t>((i * 7 + slot * 3) % kEntries));
            images.push_back(stdfix::sceneTextureImage(static_cast<uint8_t>(i)));
        }
        packs.push_back(stdfix::gzip(stdfix::overridePack(indexes, images)));
    }
    const stdfix::SceneArchive scenes = stdfix::sceneArchive({}, packs);
    const stdfix::SceneGraphicFiles files = stdfix::sampleSceneGraphicFiles();
    stdfix::Bytes members(4, 0);
    stdfix::putU16(members, 0, 1);
    stdfix::putU16(members, 2, 2);
    std::vector<stdfix::Bytes> baseImages;
    for (uint8_t f = 1; f <= 29; ++f) {
        baseImages.push_back(stdfix::sceneTextureImage(f));
    }
    const stdfix::Bytes textures = stdfix::alignedPack(
        {stdfix::alignedPack(baseImages), scenes.directory, members, files.imageDirectory});
    std::vector<void*> blocks;
    CHeap* heap = MemCurrentHeap();
    auto* g = new GmscGraphicResource(heap, heap, heap, heap);
    g->Start();
    g->StartStages();
    auto* archive = new FileBase;
    archive->InitById(448, heap, 0);
    gFileManager->AddFile(nullptr, archive);
    g->SetSceneFile(archive);
    g->Step();
    DeliverQueuedLoads(86, textures, nullptr, -1, &blocks);
    DeliverQueuedLoads(448, scenes.file, nullptr, -1, &blocks);
    g->Step();
    for (int32_t slot = 0; slot < 2 && g->AllocateImageBuffers() == 1; ++slot) {
        if (g->RequestArchiveImages(slot, slot) == 1) {
            DeliverQueuedLoads(448, scenes.file, &scenes.directory, slot + 1, &blocks);
            for (int32_t i = 0; i < 10 && g->IsSlotReady(slot) == 0; ++i) {
                g->Step();
            }
        }
    }
    int32_t overridden = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        overridden += g->GetTexture(i) != g->GetDefaultTexture() ? 1 : 0;
    }
    if (overridden != 2 * kPerSlot) {
        state.SkipWithError("the override pack did not fill the table");
    } else {
        for (auto _ : state) {
            g->RebuildTextureTable();
            benchmark::DoNotOptimize(g->GetTexture(0));
        }
        state.counters["rebuilds_per_30th"] = benchmark::Counter(
            static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    }
    delete g;
    GmscSetDecompressHooks(GmscDecompressHooks{});
    disc.blocks_.insert(disc.blocks_.end(), blocks.begin(), blocks.end());
    disc.StopFiles();
}
BENCHMARK(BM_TextureTableRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
