// One talk frame at the limits: 255 items (the two scenes and 253 clipped pictures in a tree
// under the current scene, of mixed priorities) and 31 running animations (moves, fades and
// vibrates), stepped, walked, their draw requests sorted and their vertices built and queued.
// "frame_share" is the time of one talk frame as a share of one frame at 30 frames a second;
// it must stay below 0.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/script/talk/BmTalkItemImage.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

// Owns everything one run needs. start() brings up the systems and fills the talk scene, the
// benchmark loop steps it, and stop() takes it down again.
struct Scene {
    TaskSystem* system = nullptr;
    // Both buffers back the running systems. As members they are freed only with the Scene, after
    // stop() has shut those systems down.
    std::unique_ptr<tarnfix::GuestBuffer> block;
    uint32_t scratchSize = 0x10000;
    std::unique_ptr<tarnfix::GuestBuffer> scratch;
    SvEnv* env = nullptr;
    BmTalkSystem* talk = nullptr;
    int items = 0;
    int animes = 0;

    bool start() {
        kdtest::startHost(0);
        YqLogSetOutputLevel(0);
        const SvSystemConfig sv{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x200000,
                                 0x40000, 0x10000, 256, 256}};
        // The work size depends on the configuration, so the same sv must be used for the query
        // and for SvSystemInit.
        block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&sv));
        SvLinkObjectLayer();
        YqInstallGraphicsHooks();
        scratch = std::make_unique<tarnfix::GuestBuffer>(scratchSize);
        SvProcessStartup(&scratchSize, scratch->data());
        if (!SvSystemInit(&sv, block->data()))
            return false;
        env = new SvEnv(1024);
        SvSetCurrentEnv(env);
        system = new TaskSystem(0);
        Task* root = new Task(system);
        talk = new BmTalkSystem(root);
        if (talk->IsFailed() || !talk->Start())
            return false;
        uint8_t parent = 0;
        for (int i = 0; i < 253; ++i) {
            const uint8_t id = talk->MakeImage(0, 0, 0, 0, 20 + i % 40, 10 + i % 20);
            if (!id)
                return false;
            // Every fourth picture hangs under item 0 and becomes the parent of the next three:
            // pictures 1 to 3 go under picture 0, 5 to 7 under picture 4. This gives 64 groups,
            // the last with a single picture.
            talk->AddChildItem(i % 4 == 0 ? 0 : parent, id);
            if (i % 4 == 0)
                parent = id;
            talk->ShowItem(id);
            // Steps of 37 modulo 200 scatter the priorities over 900 to 1099, starting 900, 937,
            // 974, so the requests do not arrive sorted. The first 200 pictures all differ; the
            // other 53 repeat earlier values.
            talk->SetItemPriority(id, 900 + (i * 37) % 200);
            const float window[4] = {-200.0f, -200.0f, 200.0f, 200.0f};
            if (auto* image =
                    dynamic_cast<BmTalkItemImage*>(BmTalkItemManager::Instance()->SearchItem(id)))
                image->SetClip(window);
            if (animes < 31) {
                // When every call succeeds, pictures 0 to 30 take the animations: 11 moves, 10
                // fades and 10 vibrates. An id of 0 is not counted, so a later picture gets
                // another try.
                const uint8_t a = i % 3 == 0   ? talk->MoveItem(id, 400, 200, 1000000, i % 5)
                                  : i % 3 == 1 ? talk->FadeItem(id, 10, 20, 30, 200, 1000000, 1)
                                               : talk->VibrateItem(id, 4, 3, 1000000, 0);
                talk->StartAnime(a, 0);
                animes += a ? 1 : 0;
            }
        }
        // The 253 pictures plus the two scenes.
        items = 255;
        return true;
    }
    void stop() {
        // The task system goes first, while the environment and graphics system still exist. The
        // environment stops being current before it is released, and the heap is destroyed last.
        delete system;
        SvSetCurrentEnv(nullptr);
        env->Release();
        SvSystemTerm();
        SvProcessShutdown();
        SvSetObjectLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
};

using Clock = std::chrono::steady_clock;

void BM_TalkFrame(benchmark::State& state) {
    Scene s;
    if (!s.start()) {
        state.SkipWithError("talk start-up failed");
        return;
    }
    // This clock covers the whole loop, so the frame start, flip and finish calls count towards
    // frame_share too.
    const Clock::time_point begin = Clock::now();
    for (auto _ : state) {
        SvBeginFrame();
        SvSetCurrentEnv(s.env);
        s.talk->Phase2Begin();
        s.talk->DrawBegin();
        benchmark::DoNotOptimize(s.env->entryCount);
        s.env->FrameReset();
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    state.counters["items"] = s.items;
    state.counters["animes"] = s.animes;
    // Read before stop() deletes the task system; it reflects the last frame drawn.
    state.counters["drawn"] = BmTalkItemManager::Instance()->GetRequestCount();
    // Seconds per frame times 30: a talk frame of 2 ms gives 0.06, and the 0.1 limit is reached at
    // about 3.3 ms. Without iterations the share is 0, which avoids a division by zero.
    state.counters["frame_share"] =
        state.iterations() ? seconds / double(state.iterations()) * 30.0 : 0.0;
    s.stop();
}
BENCHMARK(BM_TalkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
