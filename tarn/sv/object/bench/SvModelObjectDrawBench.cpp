// One frame of 32 model instances of one 64-node model with mesh records drawn as the game
// draws them: each instance queued in the draw environment with its own matrix and motion
// frame, its node matrices evaluated from the motion, the pre-draw update (node matrices with
// billboard nodes turned towards the eye, node culling by bounding points, as the model has no
// bounding sphere) and the mesh draw through the material lists (one quad a node), within a
// cleared and flipped frame; the skinned form draws every quad through its node's skin palette
// entry (a bone matrix) instead. Reported as frames a second, as a multiple of the 30 frames a
// second the game runs at ("x_needed") and of a 60 Hz frame ("x_60hz").
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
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
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

constexpr int kNodes = 64;
constexpr int kModels = 32;

// Node 0 the root, the others its children on an 8 x 8 grid; every eighth node a billboard of
// each kind in turn; four shared materials, every node's mesh one quad.
tarnfix::LodSpec gridModel(bool skinned) {
    tarnfix::LodSpec lod;
    lod.radius = 0.0f;
    if (skinned) {
        lod.declaration = 0x81000002;
        lod.stride = 44;
    }
    const uint16_t kinds[4] = {0x10, 0x20, 0x40, 0x80};
    for (int i = 0; i < kNodes; ++i) {
        tarnfix::NodeSpec n;
        n.parent = i == 0 ? -1 : 0;
        n.t[0] = i ? float(i % 8) * 0.5f - 2.0f : 0.0f;
        n.t[1] = i ? float(i / 8) * 0.5f - 2.0f : 0.0f;
        n.flags = uint16_t(0xE000 | (i % 8 == 0 ? kinds[(i / 8) % 4] : 0));
        n.vectors = {{-0.2f, -0.2f, -0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}};
        n.recordFlags = skinned ? 0x20000000u : 0u;
        lod.nodes.push_back(n);
    }
    const float xy[4][2] = {{-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}};
    // Skinned: one square a node, bound in the node's bind pose (its place on the grid).
    for (int i = 0; i < (skinned ? kNodes : 1); ++i)
        for (const auto& p : xy) {
            const float x = p[0] + lod.nodes[size_t(i)].t[0];
            const float y = p[1] + lod.nodes[size_t(i)].t[1];
            if (skinned)
                tarnfix::appendSkinVertex(lod.vertices, 1, 0, 0, 0, x, y, 0, 0, 0, 1, 0xFF80C0FFu);
            else
                tarnfix::appendLitVertex(lod.vertices, p[0], p[1], 0, 0, 0, 1, 0xFF80C0FFu);
        }
    for (int m = 0; m < 4; ++m) {
        tarnfix::MaterialSpec mat;
        mat.id = uint32_t(m + 1);
        mat.flags = uint32_t(m % 2);
        mat.blendSrc = 2;
        mat.blendDst = 1;
        lod.materials.push_back(mat);
    }
    for (int i = 0; i < kNodes; ++i) {
        tarnfix::MeshSpec mesh;
        tarnfix::EntrySpec e;
        e.material = i % 4;
        tarnfix::PrimSpec quad;
        quad.vertexCount = 4;
        if (skinned) {
            quad.firstVertex = uint32_t(4 * i);
            quad.pairs = {{int16_t(i), 0}};
        }
        e.prims.push_back(quad);
        mesh.lists[0].push_back(e);
        lod.meshes.push_back(mesh);
    }
    return lod;
}

// The root turns a full circle about Y in 60 frames; the children keep their places.
tarnfix::MotionSpec turn() {
    tarnfix::MotionSpec m;
    m.length = 60.0f;
    std::vector<std::pair<float, std::array<float, 7>>> keys;
    for (int k = 0; k <= 4; ++k) {
        const float half = float(k) * 3.14159265f / 4.0f;
        keys.push_back({float(k * 15), {0, 0, 0, 0, std::sin(half), 0, std::cos(half)}});
    }
    m.channels.push_back(tarnfix::poseChannel(keys));
    for (int i = 1; i < kNodes; ++i) {
        const float x = float(i % 8) * 0.5f - 2.0f, y = float(i / 8) * 0.5f - 2.0f;
        m.channels.push_back(tarnfix::poseChannel({{0.0f, {x, y, 0, 0, 0, 0, 1}}}));
    }
    return m;
}

void drawModels(benchmark::State& state, bool skinned) {
    SvBenchGraphics graphics(0x40000, size_t(4u << 20), SvLinkObjectLayer);
    if (!graphics.ok()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    tarnfix::GuestBuffer modelData(tarnfix::build(tarnfix::hmdl({gridModel(skinned)}), false));
    tarnfix::GuestBuffer motionData(tarnfix::build(tarnfix::hmot(turn()), false));
    auto* model = new SvModel(modelData.as<SvChunkHeader>(), 0);
    auto* motion = new SvMotion(motionData.as<SvChunkHeader>());
    if (!model->IsCreated() || !motion->IsCreated())
        state.SkipWithError("model data refused");
    auto* env = new SvEnv(64);
    auto* camera = new SvCamera;
    auto* screen = new SvScreen;
    camera->SetPosition(0, 0, 40);
    env->camera = camera;
    env->screen = screen;
    auto* ambient = new SvLight;
    const float white[4] = {1, 1, 1, 1};
    ambient->SetAmbient(white);
    SvLightSet::SetMainLight(SvEnv::GetWritableLightSet(env), ambient);
    std::vector<std::unique_ptr<SvModelObject>> objects;
    for (int k = 0; k < kModels; ++k) {
        objects.push_back(std::make_unique<SvModelObject>(model));
        objects.back()->SetMotion(motion);
    }
    int64_t frames = 0;
    for (auto _ : state) {
        SvBeginFrame();
        SvClearScreen();
        SvSetCurrentEnv(env);
        for (int k = 0; k < kModels; ++k) {
            SvMatrix at;
            SvMtxIdentity(&at);
            at.m[3][0] = float(k % 8) * 6.0f - 21.0f;
            at.m[3][1] = float(k / 8) * 5.0f - 8.0f;
            at.m[3][2] = -float(k % 3) * 4.0f;
            objects[size_t(k)]->SetFrame(float((frames + k * 7) % 60));
            objects[size_t(k)]->DrawWithMatrix(&at);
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
    for (auto& o : objects)
        o->SetModel(nullptr);
    objects.clear();
    SvSetCurrentEnv(nullptr);
    env->camera = nullptr;
    env->screen = nullptr;
    for (SvObject* x : {static_cast<SvObject*>(env), static_cast<SvObject*>(camera),
                        static_cast<SvObject*>(screen), static_cast<SvObject*>(ambient)})
        x->Release();
    delete motion;
    delete model;
}
void BM_ModelObjectDraw32(benchmark::State& state) {
    drawModels(state, false);
}
void BM_SkinnedModelObjectDraw32(benchmark::State& state) {
    drawModels(state, true);
}
BENCHMARK(BM_ModelObjectDraw32)->UseRealTime();
BENCHMARK(BM_SkinnedModelObjectDraw32)->UseRealTime();

}  // namespace
