// One match frame of the 3D presentation: 23 figures stepped, posed and linked, the stadium
// animated and linked (its 40 supporters and 14 crowd blocks), the screen and scene effects
// stepped, the goal net pushed and stepped, and every linked scene object drawn into list
// memory. "x_30fps" is how many such frames fit in one 30 Hz frame; "list_bytes" is the list
// the frame writes. The second benchmark runs that list on the software GE.
#include <benchmark/benchmark.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/GoalNet.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/SceneEffects.h"
#include "standard/human3d/Stadium.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqVisibility.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

constexpr uint32_t kFiguresAt = guest::kUserBase + 0x00400000;
constexpr uint32_t kStadiumAt = guest::kUserBase + 0x00800000;
constexpr uint32_t kModelsAt = guest::kUserBase + 0x00A00000;
constexpr uint32_t kList = guest::kUserBase + 0x00C00000;
constexpr uint32_t kListSize = 0x00300000;

// Filled by the link callback that SetUpScene installs and emptied at the start of each Frame. The
// pointers are borrowed; the objects belong to the scene.
std::vector<SceneObject*> gScene;

// Copies the built image to the cursor and looks up its root there, so the returned guest address
// refers to the copy and not to the temporary bytes. The cursor moves on in 64-byte steps: an
// image of 100 bytes advances it by 128. Kind 0 looks for an object, 1 for a motion and any other
// value for a WUMA record.
uint32_t Place(const stdfix::ModelImageDesc& desc, uint32_t* at, const void** root, int kind) {
    const stdfix::Bytes bytes = stdfix::modelImage(desc);
    void* host = guest::toHost(*at);
    std::memcpy(host, bytes.data(), bytes.size());
    const auto size = static_cast<uint32_t>(bytes.size());
    *at += (size + 63) & ~63u;
    if (kind == 0) {
        ModelFile::FindObject(root, host, size);
    } else if (kind == 1) {
        ModelFile::FindMotion(root, host, size);
    } else {
        ModelFile::FindWumaRecord(root, host, size);
    }
    return guest::toGuest(*root);
}

struct MatchScene {
    benchmodels::Figures figures;
    Stadium* stadium = nullptr;
    ScreenDimmer dimmer;
    CornerShade shade;
    AfterimageSet afterimages;
    WeatherStreaks streaks;
    GoalNet net;
    GuGeSink sink;
    float t = 0.0f;
};

// Made once; both benchmarks use the same scene.
MatchScene* SetUpScene() {
    // Stays null until the whole scene is built, so a later call returns here without resetting
    // the platform under the objects already placed in guest memory.
    static MatchScene* made = nullptr;
    if (made != nullptr) {
        return made;
    }
    host::resetPlatform();
    sceGuInit();
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    benchmodels::SetUpScreen(1000.0f);
    wqInitLights();
    wqSetLightEnable(0, 1);
    // Static because the draws that need it come after this function has returned.
    static WqMatrix palette[32];
    wqSetMatrixPaletteBuffer(palette, 32);
    // The callback captures nothing and so collects into the file-level vector. It stays installed
    // for both benchmarks.
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        for (ListLink* l = objects.first; l != nullptr; l = l->next) {
            gScene.push_back(l->Get<SceneObject>());
        }
    });
    static MatchScene scene;
    scene.figures.Make(kFiguresAt);

    uint32_t at = kModelsAt;
    const void* root = nullptr;
    stdfix::ModelImageDesc part;
    part.chunks = {stdfix::stadiumPartChunk(1)};
    const uint32_t model = Place(part, &at, &root, 0);
    // Taken now because the next Place call overwrites root.
    const auto* modelObject = static_cast<const WqObject*>(root);
    stdfix::ModelImageDesc places;
    places.chunks = {stdfix::stadiumPartChunk(21)};
    const uint32_t placement = Place(places, &at, &root, 0);
    uint32_t motions[4];
    for (int k = 0; k < 4; ++k) {
        stdfix::MotionDesc md;
        // The four motions differ in length: they end at 10, 15, 20 and 25.
        md.end = 10.0f + 5.0f * static_cast<float>(k);
        stdfix::ModelImageDesc m;
        m.chunks = {stdfix::motionChunk(md)};
        motions[k] = Place(m, &at, &root, 1);
    }
    stdfix::MotionDesc crowd;
    crowd.magic = "WUMA";
    crowd.flags = 0x10 | 0x20000;
    stdfix::ModelImageDesc c;
    c.chunks = {stdfix::motionChunk(crowd)};
    const uint32_t crowdMotion = Place(c, &at, &root, 2);

    StadiumDrawDescription d;
    // These 25 words share one model, so the stadium's parts differ in use but not in geometry.
    for (int32_t w : {3,  5,  7,  9,  10, 12, 14, 16, 18, 20, 21, 23, 24,
                      55, 56, 57, 58, 59, 60, 61, 62, 64, 66, 68, 73}) {
        d.word[w] = model;
    }
    d.word[0] = 3;
    for (int k = 0; k < 4; ++k) {
        d.word[31 + k] = motions[k];
    }
    d.word[35] = d.word[36] = placement;
    d.word[53] = d.word[54] = crowdMotion;
    d.word[StadiumDrawDescription::kBigCrowdHome] = 1;
    d.word[StadiumDrawDescription::kBigCrowdAway] = 1;
    d.word[StadiumDrawDescription::kGroundFlag] = 1;
    // Built in guest memory and left there for both benchmarks, so nothing here destroys it.
    scene.stadium = new (guest::toHost(kStadiumAt)) Stadium;
    scene.stadium->Setup(&d);
    scene.stadium->SetAllCheer(1);

    scene.dimmer.SetOn(1);
    scene.afterimages.Setup(modelObject, nullptr);
    // Figure 0 exists only after Make, so the figures have to be set up before this.
    scene.afterimages.SetSource(scene.figures.figure[0]->LocalMatrices());
    scene.streaks.Setup(2);
    stdfix::ModelImageDesc goal = stdfix::goalModel();
    const stdfix::Bytes goalBytes = stdfix::modelImage(goal);
    // The cursor already points past the last placed image. It isn't advanced again because the
    // goal is the last model.
    void* goalAt = guest::toHost(at);
    std::memcpy(goalAt, goalBytes.data(), goalBytes.size());
    scene.net.Build(goalAt, static_cast<uint32_t>(goalBytes.size()));
    made = &scene;
    return made;
}

// The frame's steps and links; then the linked objects drawn into the list. Returns its bytes.
uint32_t Frame(MatchScene& s) {
    s.t += 1.0f;
    // Must come before the steps below, which link objects through the callback; otherwise the
    // previous frame's objects would be drawn again and the vector would keep growing.
    gScene.clear();
    s.figures.Frame(s.t);
    s.stadium->Animate();
    s.stadium->Draw();
    s.dimmer.Step();
    s.dimmer.AddToScene();
    s.shade.AddToScene();
    s.afterimages.Capture();
    s.afterimages.Fade();
    s.afterimages.Draw();
    s.streaks.Step();
    s.streaks.AddToScene();
    float before[3];
    float after[3];
    // The same ball position and velocity every frame, so the push has constant input. The before
    // and after arrays are not read afterwards.
    const float ball[3] = {-530.0f, 8.0f, 3.0f};
    const float velocity[3] = {-1.5f, 0.2f, 0.3f};
    s.net.Push(before, after, ball, velocity, 0);
    s.net.Step();

    // Drawn last, once everything is linked. DrawScene goes through the layers in order, so link
    // order matters only between objects of the same layer.
    return benchmodels::DrawScene(&s.sink, gScene, kList, kListSize, 1000.0f);
}

// Times the steps and the writing of the list, without running it. The byte and object counters
// show the last iteration's frame.
void BM_MatchSceneFrame(benchmark::State& state) {
    MatchScene* s = SetUpScene();
    uint32_t bytes = 0;
    size_t objects = 0;
    for (auto _ : state) {
        bytes = Frame(*s);
        objects = gScene.size();
        benchmark::ClobberMemory();
    }
    state.counters["list_bytes"] = bytes;
    state.counters["scene_objects"] = static_cast<double>(objects);
    // Iterations over 30, divided by the elapsed time: 600 iterations in 2 seconds give 20 / 2 =
    // 10 frames in each 30 Hz frame.
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchSceneFrame)->UseRealTime();

void BM_MatchSceneFrameOnTheGe(benchmark::State& state) {
    MatchScene* s = SetUpScene();
    ge::setRasterThreads(0);
    // One list is built outside the timed loop and run again in each iteration. The scene is
    // shared, so its time carries on from any frames the first benchmark has already stepped.
    const uint32_t bytes = Frame(*s);
    for (auto _ : state) {
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    }
    state.counters["list_bytes"] = bytes;
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchSceneFrameOnTheGe)->UseRealTime();

}  // namespace
