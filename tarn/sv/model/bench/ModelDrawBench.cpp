// One frame of 32 model instances of 64 nodes each: the per-frame update (node matrices with
// billboard nodes turned towards the eye, the skin palette, node culling against the view) and
// the mesh draw through the material lists (one quad a node), within a cleared and flipped
// frame. Reported as frames a second, as a multiple of the 30 frames a second the game runs at
// ("x_needed") and of a 60 Hz frame ("x_60hz"), and as the display-list bytes the model draw
// writes a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/bench/SvBenchGraphics.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/model/SvModelUpdate.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

constexpr int kNodes = 64;
constexpr int kModels = 32;

// The shared model data in guest memory: per node a mesh whose list 0 draws one quad, the
// bounding points, and the vertex buffer.
struct Model {
    tarnfix::GuestBuffer mem{size_t(256 * 1024)};
    size_t used = 0;
    template <class T>
    T* take(size_t n = 1) {
        used = (used + 15) & ~size_t(15);
        T* p = mem.as<T>(used);
        std::memset(static_cast<void*>(p), 0, n * sizeof(T));
        used += n * sizeof(T);
        return p;
    }
    std::vector<SvNodeRecord> records = std::vector<SvNodeRecord>(kNodes, SvNodeRecord{});
    std::vector<uint16_t> flags = std::vector<uint16_t>(kNodes);
    std::vector<SvMatrix> matrices = std::vector<SvMatrix>(kNodes);
    SvMeshRecord* meshes = nullptr;
    uint8_t* vertices = nullptr;

    Model() {
        vertices = take<uint8_t>(36 * 4);
        const float xy[4][2] = {{-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}};
        for (int v = 0; v < 4; ++v) {
            const float f[9] = {0, 0, 0, 0, 0, 1, xy[v][0], xy[v][1], 0};
            std::memcpy(vertices + 36 * v, f, sizeof f);
            const uint32_t c = 0xFF80C0FFu;
            std::memcpy(vertices + 36 * v + 8, &c, 4);
        }
        auto* points = take<SvVector>(2);
        points[0] = {-0.2f, -0.2f, -0.2f, 1};
        points[1] = {0.2f, 0.2f, 0.2f, 1};
        auto* quad = take<SvPrimList>();
        quad->vertexCount = 4;
        meshes = take<SvMeshRecord>(kNodes);
        for (int i = 0; i < kNodes; ++i) {
            auto* m = take<SvMaterial>();
            m->id = uint32_t(1 + i % 4);  // four shared materials
            m->flags = i % 2;
            m->blendSrc = 2;
            m->blendDst = 1;
            const float a[4] = {1, 1, 1, 1};
            std::memcpy(m->colourA, a, sizeof a);
            auto* e = take<SvMaterialEntry>();
            e->material = guest::GuestPtr<const SvMaterial>(m);
            e->prims = guest::GuestPtr<const SvPrimList>(quad);
            e->primCount = 1;
            meshes[i].lists[0] = guest::GuestPtr<const SvMaterialEntry>(e);
            meshes[i].listCount[0] = 1;
            records[size_t(i)].flags = kSvNodeOwnPalette;
            records[size_t(i)].vectors = guest::GuestPtr<SvVector>(points);
            records[size_t(i)].vectorCount = 2;
            // Every eighth node a billboard of each kind in turn.
            const uint16_t kinds[4] = {kSvNodeFaceEye, kSvNodeFaceAboutX, kSvNodeFaceAboutY,
                                       kSvNodeFaceBoth};
            flags[size_t(i)] = uint16_t(0xE000 | (i % 8 == 0 ? kinds[(i / 8) % 4] : 0));
            SvMtxIdentity(&matrices[size_t(i)]);
            matrices[size_t(i)].m[3][0] = float(i % 8) * 0.5f - 2.0f;
            matrices[size_t(i)].m[3][1] = float(i / 8) * 0.5f - 2.0f;
        }
    }
};

void BM_ModelUpdateDraw32(benchmark::State& state) {
    SvBenchGraphics graphics(0x10000, size_t(1u << 20));
    if (!graphics.ok()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    auto model = std::make_unique<Model>();
    const SvModelNodeSet set = {
        kNodes, 0, 0, model->flags.data(), model->records.data(), model->matrices.data()};
    std::vector<std::vector<uint8_t>> work(kModels,
                                           std::vector<uint8_t>(SvModelWorkSize(kNodes) + 16));
    SvMaterialDrawSource source{};
    source.vertices = model->vertices;
    source.vertexCount = 4;
    source.stride = 36;
    for (float& c : source.globalColour)
        c = 1.0f;
    SvDevice* device = SvGetDevice();
    int64_t listBytes = 0, frames = 0;
    for (auto _ : state) {
        SvBeginFrame();
        SvClearScreen();
        SvSetScreenDefaults();
        SvApplyProjection();
        SvMatrix view;
        SvMtxIdentity(&view);
        SvDeviceSetViewMatrix(device, view);
        SvDeviceSetVertexFormat(device, SvVertexFormatFind(0x81000100));
        const int before = sceGuCheckList();
        for (int k = 0; k < kModels; ++k) {
            auto* w = reinterpret_cast<SvModelWorkHeader*>(
                (reinterpret_cast<uintptr_t>(work[size_t(k)].data()) + 15) & ~uintptr_t(15));
            SvModelWorkLayout(w, kNodes, 0);
            SvMatrix root;
            SvMtxIdentity(&root);
            SvMtxRotateY(&root, &root, int32_t(frames * 91 + k * 2048));
            root.m[3][0] = float(k % 8) * 6.0f - 21.0f;
            root.m[3][1] = float(k / 8) * 5.0f - 8.0f;
            root.m[3][2] = -30.0f - float(k % 3) * 4.0f;
            SvModelUpdateMatrices(w, &set, &root, 1, 65535.0f);
            const SvMeshDraw draw = {model->meshes, kNodes, SvModelWorkFlags(w),
                                     SvModelWorkMatrices(w), SvModelWorkPalette(w)};
            SvModelDrawMeshes(&draw, &source, 0);
        }
        listBytes += sceGuCheckList() - before;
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
    state.counters["list_bytes"] = frames ? double(listBytes) / double(frames) : 0.0;
    model.reset();
}
BENCHMARK(BM_ModelUpdateDraw32)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
