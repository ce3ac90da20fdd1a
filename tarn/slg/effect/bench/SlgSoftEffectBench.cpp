// One saturated frame of the soft battle effects: the flash buffer full (40 flash quads and the
// sprite flashes of types 7 to 9), ten trails, the hit lists full with composed hits beside
// them, the general effects (flames, glows, smoke, the five particle designs) and one full
// particle pool of 256, updated and drawn. The lists step by 0 so that nothing expires and the
// frame stays the same; the emitter steps by a frame with particles that never die. The draw
// calls go to a counting batch: this is the effects' own work. A frame must stay under a
// twentieth of a frame at 30 frames a second (1.67 ms) and allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgGeneralEffectKinds.h"
#include "tarn/slg/effect/SlgGunFireEffectList.h"
#include "tarn/slg/effect/SlgHitEffectList.h"
#include "tarn/slg/effect/SlgShotTrailList.h"
#include "tarn/slg/effect/SlgSoftEffect.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqHeap.h"

namespace {

std::atomic<long> g_news{0};

// The designed-effect player is not needed: handles from a counter.
struct Handles : SlgDesignedEffects {
    int32_t next = 0;
    int Exists() override { return 1; }
    int32_t NewHandle() override { return next++; }
};

// Takes every draw call and counts the vertices.
struct CountingBatch : SlgQuadBatch {
    long vertices = 0;
    int Begin(int) override { return 1; }
    void SetBlend(int32_t) override {}
    void SetTexture(const SvObject*, int32_t) override {}
    void SetFilter(int32_t) override {}
    void AddVertexBuffer(SvVertexBuffer*, int32_t, int32_t count, int32_t) override {
        vertices += count;
    }
    void AddVertices(const SlgQuadVertex*, int32_t count, int32_t, const SvMatrix*) override {
        vertices += count;
    }
    void AddSprites(const SvBillboard*, int32_t count, int) override { vertices += count; }
    void End() override {}
    void DrawModel(SvModelObject*, const SvMatrix*, const float*, int32_t) override {}
};

KdEntity* g_units[48] = {};
int32_t unitId(KdEntity* e) {
    for (int32_t i = 0; i < 48; ++i)
        if (g_units[i] == e)
            return i;
    return -1;
}
KdEntity* findUnit(int32_t id) {
    return id >= 0 && id < 48 ? g_units[id] : nullptr;
}
int muzzle(KdEntity* unit, int, SvMatrix* out) {
    SvMtxIdentity(out);
    SvMtxSetTranslation(out, unit->GetPositionRef());
    return 1;
}
const SlgEffectUnitHooks kUnits = {&unitId, &findUnit, nullptr, nullptr, nullptr,
                                   nullptr, nullptr,   nullptr, &muzzle};

void BM_SaturatedFrame(benchmark::State& state) {
    static const int started = kdtest::startHost(0);
    (void)started;
    FrInitialize(YqGetDefaultHeap());
    SvObjectManager::ClearInstance();
    SvObjectManager::Create(nullptr);
    Handles handles;
    CountingBatch batch;
    SlgSetDesignedEffects(&handles);
    SlgSetQuadBatch(&batch);
    SlgSetEffectUnitHooks(&kUnits);
    auto* system = new TaskSystem(0);
    Task* root = new Task(system);
    for (int32_t i = 0; i < 48; ++i) {
        g_units[i] = new KdEntity(root);
        *g_units[i]->GetPositionRef() = {float(i), 0.0f, 0.0f, 1.0f};
    }
    // Without the file the muzzle models are empty and the trails take a stand-in texture set.
    auto* standIn = new SvModelObject();
    auto* gunFire = new SlgGunFireEffectList();
    auto* trails = new SlgShotTrailList();
    trails->BindTexture(standIn);
    auto* hits = new SlgHitEffectList();
    auto* general = new SlgGeneralEffectList();
    for (int32_t i = 0; i < 40; ++i)
        gunFire->Create(i % 7, g_units[i], 1);
    for (int32_t i = 40; i < 46; ++i)
        gunFire->Create(7 + i % 3, g_units[i], 1);
    for (int32_t i = 0; i < 10; ++i) {
        const SvVector a = {float(i), 0.0f, 0.0f, 1.0f}, b = {float(i), 0.0f, 150.0f, 1.0f};
        const int32_t h = trails->Create(i % 3, &a);
        trails->SetPosition(h, &b);
    }
    for (int32_t i = 0; i < 12; ++i)
        hits->Create(21, nullptr);
    for (int32_t i = 0; i < 12; ++i)
        hits->Create(20, nullptr);
    for (int32_t kind : {2, 3, 9, 30, 49, 83, 84, 85, 93, 87, 88, 89, 91, 95})
        general->Create(kind, 1);
    SlgParticleEmitter pool;
    pool.capacity = 256;
    pool.sizeCurveOn = 0;
    pool.perEmission = 32;
    pool.shape = 1;
    pool.radius = 4.0f;
    pool.deathMode = 3;
    pool.rotate = 1;
    pool.rotationMax = 360.0f;
    pool.widthMin = pool.widthMax = pool.heightMin = pool.heightMax = 2.0f;
    const SlgColourKey keys[3] = {
        {0, 1, 1, 1, 0}, {10, 1, 0.5f, 0.2f, 1}, {10, 0.2f, 0.2f, 0.2f, 0}};
    pool.SetColourKeys(keys, 3);
    pool.colourLoop = 1;
    pool.Setup();
    for (int i = 0; i < 8; ++i)
        pool.Update(nullptr, 1.0f);
    // Warm up: every list draws once.
    for (int i = 0; i < 2; ++i) {
        gunFire->Update(0.0f);
        trails->Update(0.0f);
        hits->Update(0.0f);
        general->Update(0.0f);
        gunFire->Draw();
        trails->Draw();
        general->Draw();
        hits->Draw();
    }
    const long before = g_news.load();
    batch.vertices = 0;
    long frames = 0;
    for (auto _ : state) {
        gunFire->Update(0.0f);
        trails->Update(0.0f);
        hits->Update(0.0f);
        general->Update(0.0f);
        pool.Update(nullptr, 1.0f);
        gunFire->Draw();
        trails->Draw();
        general->Draw();
        hits->Draw();
        pool.Draw();
        ++frames;
    }
    const long allocations = g_news.load() - before;
    state.counters["vertices_per_frame"] = double(batch.vertices) / double(frames ? frames : 1);
    state.counters["live_particles"] = pool.LiveCount();
    state.counters["allocations"] = double(allocations);
    if (allocations != 0)
        state.SkipWithError("the frame allocated");
    delete general;
    delete hits;
    delete trails;
    delete gunFire;
    pool.Release();
    SlgReleaseObject(standIn);
    delete system;
    SvObjectManager::Update();
    SvObjectManager::Destroy();
    SlgSetEffectUnitHooks(nullptr);
    SlgSetQuadBatch(nullptr);
    SlgSetDesignedEffects(nullptr);
}
BENCHMARK(BM_SaturatedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counts every allocation (the bench is linked with malloc wrapped).
extern "C" void* __real_malloc(std::size_t n);
extern "C" void* __wrap_malloc(std::size_t n) {
    ++g_news;
    return __real_malloc(n);
}

BENCHMARK_MAIN();
