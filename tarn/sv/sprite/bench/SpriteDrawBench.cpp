// One frame of 32 sprite instances of one scene of 16 nodes (a root and 15 children under it),
// every node moved by a Hermite track on x and a linear colour track, each instance at its own
// frame: the track evaluation, the node states and the queued draw through the environment,
// within a cleared and flipped frame. Reported as frames a second, as a multiple of the 30
// frames a second the game runs at ("x_needed") and of a 60 Hz frame ("x_60hz").
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/bench/SvBenchGraphics.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace {

constexpr int kSprites = 32;
constexpr int kNodes = 16;

tarnfix::SpriteDesc scene() {
    tarnfix::SpriteDesc d;
    tarnfix::SpriteSceneDesc sc;
    tarnfix::SpriteMotionDesc m;
    m.end = 60;
    for (int i = 0; i < kNodes; ++i) {
        tarnfix::SpriteNodeDesc2 n;
        n.id = uint32_t(i + 1);
        n.parent = i == 0 ? -1 : 0;
        n.width = n.height = 12;
        n.originX = n.originY = 6;
        n.tx = float(i % 4) * 14.0f;
        n.ty = float(i / 4) * 14.0f;
        n.cells = {{5, 0, 0, 1, 1}};  // untextured
        n.flags = 0x80 | (3u << 16);
        sc.nodes.push_back(n);
        tarnfix::SpriteMotionNodeDesc mn;
        mn.tracks = {
            {0,
             true,
             0,
             {tarnfix::floatKey(3, 0, 30, n.tx, 0, 0), tarnfix::floatKey(3, 30, 60, n.tx + 20)}},
            {5, false, 0, {tarnfix::wordKey(2, 0, 60, 0xFF0000FFu, 0xFFFF00FFu)}}};
        m.nodes.push_back(mn);
    }
    sc.motions = {m};
    d.scenes = {sc};
    return d;
}

void BM_SpriteDraw32(benchmark::State& state) {
    SvBenchGraphics graphics(0x20000, size_t(1u << 20), SvLinkObjectLayer);
    if (!graphics.ok()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    tarnfix::GuestBuffer data(tarnfix::build(tarnfix::sprite(scene()), false));
    auto* sprite = new SvSprite(data.as<SvChunkHeader>());
    auto* env = new SvEnv(64);
    auto* screen = new SvScreen;
    auto* camera = new SvCamera;
    env->screen = screen;
    env->camera = camera;
    std::vector<std::unique_ptr<SvSpriteObject>> objects;
    for (int k = 0; k < kSprites; ++k)
        objects.push_back(std::make_unique<SvSpriteObject>(sprite, nullptr, 1));
    int64_t frames = 0;
    for (auto _ : state) {
        SvBeginFrame();
        SvClearScreen();
        SvSetCurrentEnv(env);
        for (int k = 0; k < kSprites; ++k) {
            SvMatrix at;
            SvMtxIdentity(&at);
            at.m[3][0] = float(k % 8) * 56.0f;
            at.m[3][1] = float(k / 8) * 64.0f;
            at.m[3][2] = -1.0f;
            SvEnv::SetMatrix(env, &at);
            objects[size_t(k)]->SetFrame(float((frames + k * 3) % 60) + 0.5f);
            objects[size_t(k)]->Draw(2);
        }
        env->Render(0xFFFFFFFFu, 1);
        env->FrameReset();
        ++frames;
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    state.counters["x_60hz"] =
        benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    objects.clear();
    SvSetCurrentEnv(nullptr);
    env->screen = nullptr;
    env->camera = nullptr;
    for (SvObject* x : {static_cast<SvObject*>(env), static_cast<SvObject*>(screen),
                        static_cast<SvObject*>(camera), static_cast<SvObject*>(sprite)})
        x->Release();
}
BENCHMARK(BM_SpriteDraw32)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
