// A particle stream of 1,000 particles (100 steps of 10) over a flat ground: the whole emission
// (one ray a step), every particle's flight to the ground and the sprite batch of each frame,
// from the first frame to the last particle's end. "frame_share" is one frame's work as a share
// of one frame at 30 frames a second (the stream's frames run at 60 a second); it must stay
// below 0.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/if/slg/SlgParticleStreamNode.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

namespace {

using tarnfix::cellFloat;

// Times a whole particle stream against a world that is built once for the process. start() brings
// up the host, graphics, collision ground, texture and node definition, each step resting on the
// ones before it, and streamWorld() hands the same result to later calls. The benchmark then makes
// a fresh node for each iteration, ticks and draws it frame by frame until its particles are gone,
// and deletes it, so iterations share the world but not the node. Both counters come from its own
// totals, kept beside the library's timing.
struct StreamWorld {
    bool start() {
        // Another benchmark of this program may have started the host already.
        if (!KdSystemGetHeap())
            kdtest::startHost(0);
        if (!BmGameHeapsGet(kBmHeapCollision))
            BmGameHeapsCreate();
        const SvSystemConfig sv{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x200000,
                                 0x40000, 0x10000, 256, 256}};
        block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&sv));
        SvLinkObjectLayer();
        YqInstallGraphicsHooks();
        scratch = std::make_unique<tarnfix::GuestBuffer>(scratchSize);
        SvProcessStartup(&scratchSize, scratch->data());
        if (!SvSystemInit(&sv, block->data()))
            return false;
        env = new SvEnv(1024);
        area = std::make_unique<tarnfix::GuestBuffer>(size_t(0x200000));
        // The area is divided by hand: the first 0x20000 bytes hold the key lists, cells and
        // definition, and the other 0x1E0000 are the heap given to FrInitialize. The two sizes
        // must add up to the 0x200000 allocated above, and the heap must start where the cells
        // end.
        cells.emplace(guest::toGuest(area->data()), 0x20000);
        heap.emplace(area->data() + 0x20000, 0x1E0000, 16);
        FrInitialize(&*heap);
        system = new TaskSystem(0);
        root = new Task(system);
        server = new KdCollisionServer(root, 1);
        fieldData = std::make_unique<tarnfix::GuestBuffer>(tarnfix::heightData(
            65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(size_t(65 * 65), 0)));
        field = std::make_unique<KdHeightField>(fieldData->data(), uint32_t(fieldData->size()));
        server->SetGroupField(0, field.get());
        tarnfix::GimImage g;
        g.format = 3;
        g.width = g.height = 16;
        // The texel count has to match the size set above: 16 times 16 is 256.
        g.texels.assign(256, 0xFFFFFFFFu);
        sheet = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))})));
        texture = new SvTexture(reinterpret_cast<const SvChunkHeader*>(sheet->data()));
        element.texture = texture;
        // 100 steps of 10 over 100 frames, flying 40 a second to a ground 40 ahead.
        std::vector<uint32_t> c(36, 0);
        c[0] = cellFloat(100.0f / 60.0f);
        c[1] = cellFloat(1.0f / 60.0f);
        c[2] = 10;
        c[3] = cellFloat(1.0f);
        c[4] = cellFloat(2.0f);
        c[6] = cellFloat(0.05f);
        c[7] = 1;
        c[8] = c[9] = 4;
        c[11] = 15;
        c[13] = c[14] = cellFloat(-1.0f);
        c[16] = c[17] = cellFloat(1.0f);
        c[15] = cellFloat(35.0f);
        c[18] = cellFloat(45.0f);
        c[25] = 1;
        c[27] = cellFloat(360.0f);
        c[28] = cells->KeyList(
            {{cellFloat(0.0f), cellFloat(1.0f)}, {cellFloat(1.0f), cellFloat(3.0f)}});
        const uint32_t one = cellFloat(1.0f);
        c[29] = cells->KeyList({{cellFloat(0.0f), one, one, one, one},
                                {cellFloat(2.0f), one, one, one, cellFloat(0.0f)}});
        c[30] = 1;
        c[31] = one;
        c[33] = cellFloat(10.0f);
        c[34] = cellFloat(100.0f);
        c[35] = 1;
        // Cells 28 and 29 must already hold their key list addresses here, because the finished
        // vector is what goes into the definition. The result is a guest address inside the area,
        // so it is good only while the area lives.
        def = cells->Definition(FrNode::kVisible, 0.0f, -1.0f, cells->Cells(c));
        return true;
    }

    std::unique_ptr<tarnfix::GuestBuffer> block;
    uint32_t scratchSize = 0x10000;
    std::unique_ptr<tarnfix::GuestBuffer> scratch;
    SvEnv* env = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> area;
    std::optional<tarnfix::NodeCellBuilder> cells;
    std::optional<YqHeap> heap;
    TaskSystem* system = nullptr;
    Task* root = nullptr;
    KdCollisionServer* server = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData;
    std::unique_ptr<KdHeightField> field;
    std::unique_ptr<tarnfix::GuestBuffer> sheet;
    SvTexture* texture = nullptr;
    FrEffectContext context{};
    FrEntityBlock entity{};
    FrElementBlock element{};
    uint32_t def = 0;
};

// Start-up is tried once only. The tried flag, set before start() runs, makes a failure final:
// later calls return null at once instead of starting the graphics a second time. On success the
// world is kept until the process ends.
StreamWorld* streamWorld() {
    static StreamWorld* w = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto* made = new StreamWorld();
        if (made->start())
            w = made;
    }
    return w;
}

void BM_ParticleStream1000(benchmark::State& state) {
    StreamWorld* w = streamWorld();
    if (!w) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double seconds = 0.0;
    // These totals run over all iterations, so frame_share is an average over every frame and
    // peak_alive is the highest count of the whole run.
    int64_t frames = 0, peak = 0;
    const float dt = 1.0f / 60.0f;
    // The node points down from 40 above the ground.
    SvMatrix down{{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {320, 40, 320, 1}}};
    for (auto _ : state) {
        auto* node = new SlgParticleStreamNode(&w->context, &w->entity, &w->element,
                                               FrPtr<const FrNodeDef>(w->def));
        if (!node->IsReady()) {
            delete node;
            state.SkipWithError("the stream could not make its arrays");
            return;
        }
        const Clock::time_point t0 = Clock::now();
        int32_t alive = 1;
        // The first 100 frames run whatever the count is, since no particle alive during emission
        // does not mean the stream is over. After that the loop ends at the first frame with none
        // alive, and 1000 frames is the limit if some never end.
        for (int f = 0; f < 1000 && (f < 100 || alive > 0); ++f) {
            // The ticks get a pointer to non-const, so each frame starts from a new copy and
            // cannot inherit a changed matrix.
            SvMatrix m = down;
            SvBeginFrame();
            SvSetCurrentEnv(w->env);
            // The node's clock is advanced here by the caller, before the tick receives the same
            // step.
            node->time += dt;
            FrNodeTick(node, &m, dt);
            FrNodeDrawTick(node, &m, dt);
            w->env->FrameReset();
            SvEndFrame();
            SvFrameFlip();
            SvFinishFrame();
            alive = node->AliveCount();
            peak = std::max<int64_t>(peak, alive);
            ++frames;
        }
        // Only the frames are counted: making the node, the ready check and the delete fall
        // outside this span, though the library's own time per iteration includes them.
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        delete node;
    }
    // Mean seconds a frame divided by 1/30 s. A frame of 1 ms gives 0.001 * 30 = 0.03, and the
    // limit of 0.1 is reached at about 3.3 ms.
    state.counters["frame_share"] = frames ? seconds / double(frames) * 30.0 : 0.0;
    state.counters["peak_alive"] = double(peak);
}
BENCHMARK(BM_ParticleStream1000)->Unit(benchmark::kMillisecond);

}  // namespace
