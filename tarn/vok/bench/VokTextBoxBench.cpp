// A full-screen text box (48 columns x 17 lines of ASCII and Shift-JIS, with a four-way outline
// and the wave effect) laid out and built every frame, and drawn from its kept vertex buffers
// once settled. The graphics calls go to the library without a frame open, so what is measured
// is the text code: printing, style interning, glyph registration and the sprite build. A frame
// at 30 frames a second lasts 33.3 ms; "frame_share" is the part of it one box takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace {

struct World {
    tarnfix::GuestBuffer area{size_t(8u << 20)};
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    YqHeap* heap = nullptr;
    std::unique_ptr<TaskSystem> system;
    std::unique_ptr<Task> root;
    std::unique_ptr<tarnfix::GuestBuffer> font;
    std::unique_ptr<VokText> text;
    World() {
        YqLogInit();
        YqLogSetOutputLevel(0);
        heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
        YqSetDefaultHeap(heap);
        // 30 frames a second: two display refreshes a frame.
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        YqLogSetOutputLevel(0);
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        system = std::make_unique<TaskSystem>();
        root = std::make_unique<Task>(system.get());
        std::vector<uint16_t> codes = {0x8140, 0x817E};
        for (uint16_t c = 0x829F; c <= 0x82F1; ++c)
            codes.push_back(c);
        font = std::make_unique<tarnfix::GuestBuffer>(
            tarnfont::buildFontBinary(tarnfont::patternFont(codes)));
        text.reset(new VokText(root.get(), font->data(), uint32_t(font->size())));
        text->RegisterStandardEffects();
    }
};

World& world() {
    static World w;
    return w;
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

void BM_TextBoxUncached(benchmark::State& state) {
    World& w = world();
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
    World& w = world();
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
