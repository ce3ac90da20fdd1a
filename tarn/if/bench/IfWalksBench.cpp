// The interface's per-frame walks over a tree of about 500 parts (a manager's root, 10 products
// of 49 parts, their parts in three levels, half of them rectangles that queue a polygon each):
// the transform walk with every part dirty, the draw walk into a draw environment, and the
// server's reap walk that finds nothing to delete. "frame_share" is the time of one walk as a
// share of one frame at 30 frames a second; the walks together must stay below 0.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/if/If.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfReapPass.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

class BenchProduct : public IfController {
  public:
    BenchProduct(Task* parent) : IfController(parent, nullptr, 48) {}
};

struct Scene {
    TaskSystem* system = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> block;
    uint32_t scratchSize = 0x10000;
    std::unique_ptr<tarnfix::GuestBuffer> scratch;
    SvEnv* env = nullptr;
    IfParts* top = nullptr;
    int parts = 0;

    bool start() {
        kdtest::startHost(0);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        const SvSystemConfig sv{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x200000,
                                 0x40000, 0x10000, 256, 256}};
        block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&sv));
        SvLinkObjectLayer();
        // The process start-up: the platform's heap services and the scratch stack over 64 KB.
        YqInstallGraphicsHooks();
        scratch = std::make_unique<tarnfix::GuestBuffer>(scratchSize);
        SvProcessStartup(&scratchSize, scratch->data());
        if (!SvSystemInit(&sv, block->data()))
            return false;
        env = new SvEnv(1024);
        system = new TaskSystem(0);
        Task* root = new Task(system);
        IfServer* server = IfServer::GetOrCreate(root);
        top = new IfParts(-1, nullptr, 13);
        top->ClearFlag(kIfHidden);
        for (int p = 0; p < 10; ++p) {
            auto* product = new BenchProduct(root);
            IfParts* proot = product->GetRoot();
            proot->ClearFlag(kIfHidden);
            proot->Attach(top, 0, 0);
            ++parts;
            for (int16_t id = 0; id < 48; ++id) {
                IfParts* part;
                if (id % 2)
                    part = new IfPartsRect(id, product, nullptr, nullptr);
                else
                    part = new IfParts(id, product, 13);
                part->SetWidth(8);
                part->SetHeight(6);
                part->SetPosition(float(id % 7), float(id % 5), 0);
                part->SetAngle(id % 3 ? 0 : 1024);
                IfParts* parent = id < 8 ? proot : product->GetParts(id / 6);
                part->Attach(parent ? parent : proot, 0, 0);
                ++parts;
            }
        }
        (void)server;
        return true;
    }
    void stop() {
        delete top;
        delete system;
        env->Release();
        SvSystemTerm();
        SvProcessShutdown();
        SvSetObjectLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
};

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, int parts, Clock::time_point begin) {
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    state.counters["parts"] = parts;
    // Seconds per walk over the frame time of 1/30 s.
    state.counters["frame_share"] =
        state.iterations() ? seconds / double(state.iterations()) * 30.0 : 0.0;
}

void BM_TransformWalk(benchmark::State& state) {
    Scene s;
    if (!s.start()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    const Clock::time_point begin = Clock::now();
    for (auto _ : state) {
        s.top->SetFlag(kIfDirty);  // every part placed again
        IfTransformPass pass({0, 0, 0, 1}, 0);
        s.top->Accept(&pass);
    }
    report(state, s.parts + 1, begin);
    s.stop();
}
BENCHMARK(BM_TransformWalk)->Unit(benchmark::kMicrosecond);

void BM_DrawWalk(benchmark::State& state) {
    Scene s;
    if (!s.start()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    IfTransformPass place({0, 0, 0, 1}, 0);
    s.top->Accept(&place);
    const Clock::time_point begin = Clock::now();
    for (auto _ : state) {
        SvBeginFrame();
        SvSetCurrentEnv(s.env);
        IfDrawPass pass;
        s.top->Accept(&pass);
        benchmark::DoNotOptimize(s.env->entryCount);
        s.env->FrameReset();
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
    }
    SvSetCurrentEnv(nullptr);
    report(state, s.parts + 1, begin);
    s.stop();
}
BENCHMARK(BM_DrawWalk)->Unit(benchmark::kMicrosecond);

void BM_ReapWalk(benchmark::State& state) {
    Scene s;
    if (!s.start()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    IfParts* holding = IfServer::GetInstance()->GetServerRoot();
    const Clock::time_point begin = Clock::now();
    for (auto _ : state) {
        IfReapPass pass;
        holding->Accept(&pass);
    }
    report(state, s.parts + 1, begin);
    s.stop();
}
BENCHMARK(BM_ReapWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
