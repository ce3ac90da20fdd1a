// One frame of primitive records through the graphics library and the GE at 480 x 272: 2,000
// textured quads from a 4-bit GIM texture and 500 eight-point line strips, cleared and flipped.
// Reported as frames a second and as a multiple of the 30 frames a second the game runs at
// ("x_needed").
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/display/Display.h"
#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace {

void primitiveFrame(benchmark::State& state, int threads) {
    host::setLogLevel(host::LogLevel::Warning);
    host::resetKernel();
    guest::clearArena();
    host::resetGe();
    ge::setRasterThreads(threads);
    const SvSystemConfig config{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x200000,
                                 0x40000, 0x10000, 256, 256}};
    auto block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config));
    // The process start-up: the platform's heap services and the scratch stack over 64 KB.
    YqInstallGraphicsHooks();
    static uint32_t scratchSize = 0x10000;
    tarnfix::GuestBuffer scratch(scratchSize);
    SvProcessStartup(&scratchSize, scratch.data());
    if (!SvSystemInit(&config, block->data())) {
        state.SkipWithError("graphics start-up failed");
        SvProcessShutdown();
        return;
    }
    tarnfix::GimImage g;
    g.format = 4;
    g.width = g.height = 32;
    for (int i = 0; i < 32 * 32; ++i)
        g.texels.push_back(uint32_t(i * 7 % 16));
    g.palette = true;
    g.paletteFormat = 3;
    for (uint32_t i = 0; i < 16; ++i)
        g.entries.push_back(0xFF000000 | i * 0x0F0F0F);
    tarnfix::GuestBuffer chunk(tarnfix::build(tarnfix::htsf(tarnfix::gim(g))));
    SvTexImage tex{};
    SvClutImage clut{};
    SvTexImageFromHtsf(&tex, &clut, chunk.as<SvChunkHeader>());
    const SvTexturePair pair{&tex, &clut};
    std::vector<SvTexturedVertex> quads;
    for (int q = 0; q < 2000; ++q) {
        const float x = float(q % 50) * 9.0f, y = float(q / 50) * 6.5f;
        const uint32_t c = 0xFF000000 | uint32_t(q * 2654435761u >> 8);
        quads.push_back({0, 0, c, x, y, 0});
        quads.push_back({1, 0, c, x + 16, y, 0});
        quads.push_back({0, 1, c, x, y + 16, 0});
        quads.push_back({1, 1, c, x + 16, y + 16, 0});
    }
    std::vector<SvColouredVertex> lines;
    for (int s = 0; s < 500; ++s)
        for (int k = 0; k < 8; ++k)
            lines.push_back({0xFF00FFFF, float(s % 480), float(k * 34 + s % 17), 0});
    for (auto _ : state) {
        SvBeginFrame();
        SvClearScreen();
        SvTextureListSet(&pair, 1);
        SvPrimRecord r;
        SvPrimRecord::Init(&r, 3, 2);
        SvPrimRecord::SetBlendMode(&r, 3);
        SvPrimRecord::AddTextured(&r, quads.data(), int(quads.size()), 4, nullptr);
        SvPrimRecord::Terminate(&r);
        SvPrimRecord::Execute(&r, nullptr);
        SvPrimRecord l;
        SvPrimRecord::Init(&l, 8, 0);
        for (int s = 0; s < 500; ++s)
            SvPrimRecord::AddColoured(&l, &lines[size_t(s) * 8], 8, 8, nullptr);
        SvPrimRecord::Terminate(&l);
        SvPrimRecord::Execute(&l, nullptr);
        SvEndFrame();
        SvFrameFlip();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    // The first quad's texels cover (8, 8) of the frame on show: a frame that drew nothing
    // measures nothing.
    const SvDevice* device = SvGetDevice();
    if (device && (guest::toHost<uint32_t>(device->displayBuffer)[8 * 512 + 8] & 0xFFFFFF) == 0)
        state.SkipWithError("the frame drew nothing");
    SvSystemTerm();
    SvProcessShutdown();
    ge::setRasterThreads(0);
}

void BM_PrimitiveFrame(benchmark::State& state) {
    primitiveFrame(state, 0);
}
BENCHMARK(BM_PrimitiveFrame)->UseRealTime();

void BM_PrimitiveFrameOneThread(benchmark::State& state) {
    primitiveFrame(state, 1);
}
BENCHMARK(BM_PrimitiveFrameOneThread)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The empty frame cycle (begin, end, finish, sync, flip) at interval 2 on the game thread, paced
// by virtual vertical blanks: the host cost of one frame of the cycle itself.
void BM_EmptyFrameCycle(benchmark::State& state) {
    host::setLogLevel(host::LogLevel::Warning);
    host::resetKernel();
    guest::clearArena();
    host::resetGe();
    const SvSystemConfig config{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x80000,
                                 0x10000, 0x10000, 256, 256}};
    auto block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config));
    // The process start-up: the platform's heap services and the scratch stack over 64 KB.
    YqInstallGraphicsHooks();
    static uint32_t scratchSize = 0x10000;
    tarnfix::GuestBuffer scratch(scratchSize);
    SvProcessStartup(&scratchSize, scratch.data());
    if (!SvSystemInit(&config, block->data())) {
        state.SkipWithError("graphics start-up failed");
        SvProcessShutdown();
        return;
    }
    host::startDisplay();
    unsigned blanks = 0;
    host::startGuestThread("Bench", [&] {
        const unsigned v0 = sceDisplayGetVcount();
        for (auto _ : state) {
            SvBeginFrame();
            SvEndFrame();
            SvFinishFrame();
            SvFrameSync();
            SvFrameFlip();
        }
        blanks = sceDisplayGetVcount() - v0;
        return 0;
    });
    host::runScheduler();
    state.counters["blanks_per_frame"] = double(blanks) / double(state.iterations());
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    SvSystemTerm();
    SvProcessShutdown();
}
BENCHMARK(BM_EmptyFrameCycle)->UseRealTime();
