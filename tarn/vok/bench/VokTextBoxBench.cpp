// A full-screen text box (48 columns x 17 lines of ASCII and Shift-JIS, with a four-way outline
// and the wave effect) laid out and built every frame, and drawn from its kept vertex buffers
// once settled. The graphics calls go to the library without a frame open, so what is measured
// is the text code: printing, style interning, glyph registration and the sprite build. A frame
// at 30 frames a second lasts 33.3 ms; "frame_share" is the part of it one box takes. The first
// benchmark runs the same uncached frame through the graphics library and the GE (begin, batch,
// render of the draw environment, end, flip), so its time includes the software GE's drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/tests/VokTextWorld.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace {

std::vector<uint16_t> kana() {
    std::vector<uint16_t> codes = {0x8140, 0x817E};
    for (uint16_t c = 0x829F; c <= 0x82F1; ++c)
        codes.push_back(c);
    return codes;
}

// Made once and kept to the end: it lives in guest memory of its own.
VokTextWorld& world() {
    static VokTextWorld* w = [] {
        // 30 frames a second: two display refreshes a frame.
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        return new VokTextWorld(tarnfont::buildFontBinary(tarnfont::patternFont(kana())));
    }();
    return *w;
}

// 17 full lines of 48 columns (each wraps onto the next): 24 ASCII letters and 12 kana each.
std::string screenText() {
    std::string s = "@DT3:@DCff000000:@AR2,60,8:";
    for (int l = 0; l < 17; ++l) {
        for (int i = 0; i < 24; ++i)
            s += char('A' + (l + i) % 26);
        for (int i = 0; i < 12; ++i) {
            s += char(0x82);
            s += char(0x9F + (l * 12 + i) % 80);
        }
    }
    return s;
}

void report(benchmark::State& state) {
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) / 30.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Registered first: it starts the machine afresh and leaves nothing behind for the others.
void BM_TextBoxUncachedOnTheGe(benchmark::State& state) {
    host::setLogLevel(host::LogLevel::Warning);
    host::resetKernel();
    guest::clearArena();
    host::resetGe();
    uint32_t table[36] = {};
    table[1] = 64;
    KdSystemSetConfigTable(table);
    if (!KdSystemCreateHeap()) {
        state.SkipWithError("no system heap");
        return;
    }
    YqSetDefaultHeap(KdSystemGetHeap());
    KdSystemInitSettings();
    KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
    YqLogSetOutputLevel(0);
    SvLinkObjectLayer();
    const SvSystemConfig config{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x200000,
                                 0x40000, 0x10000, 256, 256}};
    auto block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config));
    // The process start-up: the platform's heap services and the scratch stack over 64 KB.
    YqInstallGraphicsHooks();
    static uint32_t scratchSize = 0x10000;
    tarnfix::GuestBuffer scratch(scratchSize);
    SvProcessStartup(&scratchSize, scratch.data());
    if (SvSystemInit(&config, block->data())) {
        auto system = std::make_unique<TaskSystem>();
        auto root = std::make_unique<Task>(system.get());
        tarnfix::GuestBuffer font(tarnfont::buildFontBinary(tarnfont::patternFont(kana())));
        auto text = std::make_unique<VokText>(root.get(), font.data(), uint32_t(font.size()));
        text->RegisterStandardEffects();
        const std::string s = screenText();
        auto box = std::make_unique<VokTextBox>(48, 17);
        auto* env = new SvEnv(16);
        SvSetCurrentEnv(env);
        SvMatrix m;
        SvMtxIdentity(&m);
        m.m[3][2] = -1.0f;  // in front of the 2D projection's near plane
        for (auto _ : state) {
            SvBeginFrame();
            SvClearScreen();
            SvEnv::SetMatrix(env, &m);
            box->Clear();
            box->Print(s.c_str());
            text->RegisterGlyphs();
            box->Draw();
            env->Render(0xFFFFFFFFu, 0);
            text->EndFrame();
            SvEndFrame();
            SvFrameFlip();
        }
        report(state);
        SvSetCurrentEnv(nullptr);
        env->Release();
        box.reset();
        text.reset();
        root.reset();
        system.reset();
        SvSystemTerm();
    } else {
        state.SkipWithError("graphics start-up failed");
    }
    block.reset();
    SvProcessShutdown();
    SvSetObjectLayer(nullptr);
    KdSystemTermSettings();
    YqSetDefaultHeap(nullptr);
    KdSystemDestroyHeap();
}
BENCHMARK(BM_TextBoxUncachedOnTheGe)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TextBoxUncached(benchmark::State& state) {
    VokTextWorld& w = world();
    if (!w.text->GetFont(0)) {
        state.SkipWithError("the font did not load");
        return;
    }
    const std::string s = screenText();
    VokTextBox box(48, 17);
    for (auto _ : state) {
        box.Clear();
        box.Print(s.c_str());
        w.text->RegisterGlyphs();
        box.Draw();
        w.text->EndFrame();
    }
    report(state);
}
BENCHMARK(BM_TextBoxUncached)->Unit(benchmark::kMicrosecond);

void BM_TextBoxCached(benchmark::State& state) {
    VokTextWorld& w = world();
    if (!w.text->GetFont(0)) {
        state.SkipWithError("the font did not load");
        return;
    }
    VokTextBox box(48, 17);
    box.flags |= VokTextBox::kKeepBuffers;
    box.Print(screenText().c_str());
    for (int i = 0; i < 4; ++i) {
        w.text->RegisterGlyphs();
        box.Draw();
        w.text->EndFrame();
    }
    if (!(box.flags & VokTextBox::kSettled) || !box.cachedSingle[0])
        state.SkipWithError("the box did not settle");
    for (auto _ : state) {
        w.text->RegisterGlyphs();
        box.Draw();
        w.text->EndFrame();
    }
    report(state);
}
BENCHMARK(BM_TextBoxCached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
