// Voices mixed per second: all 32 voices keyed on looping waves at different pitches, mixed in
// grains of 256 samples. "x_realtime" is seconds of audio rendered per second of host time;
// "voices_x_realtime" the same times the 32 voices.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundBankBuilder.h"
#include "platform/audio/VoiceCore.h"

namespace {

std::vector<uint8_t> sineWave() {
    std::vector<int16_t> pcm(28 * 64);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // A triangle, so the encoder's filters all get used.
        const int phase = static_cast<int>(i % 112);
        pcm[i] = static_cast<int16_t>((phase < 56 ? phase : 112 - phase) * 500 - 14000);
    }
    return host::encodeAdpcm(pcm, 0);
}

void keyAll(host::VoiceCore& core, const std::vector<uint8_t>& wave) {
    for (int v = 0; v < host::VoiceCore::kVoices; ++v) {
        core.setWave(v, wave.data(), static_cast<int>(wave.size()), true);
        core.setAdsr(v, 0x000F, 0x1FC0);
        core.setPitch(v, 0x800 + v * 0x180);
        core.setVolume(v, 0x200, 0x200, 0x100, 0x100);
        core.keyOn(v);
    }
}

void report(benchmark::State& state, int64_t frames) {
    const double seconds = static_cast<double>(frames) / host::kAudioRate;
    state.counters["x_realtime"] = benchmark::Counter(
        seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["voices_x_realtime"] = benchmark::Counter(
        32 * seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_VoiceCore32Voices(benchmark::State& state) {
    const auto wave = sineWave();
    host::VoiceCore core;
    keyAll(core, wave);
    core.reverb().setType(state.range(0) ? 3 : -1);
    core.reverb().setSwitch(true, state.range(0) != 0);
    std::vector<int32_t> buf(2 * 256);
    constexpr int kGrains = 172;  // about one second
    for (auto _ : state) {
        for (int g = 0; g < kGrains; ++g) {
            std::fill(buf.begin(), buf.end(), 0);
            core.render(buf.data(), 256);
        }
        benchmark::DoNotOptimize(buf.data());
    }
    report(state, int64_t{kGrains} * 256);
}
BENCHMARK(BM_VoiceCore32Voices)->Arg(0)->Arg(1);

// The same through the sequence library's synthesis call, with 32 one-shot notes held.
void BM_SsSynthesis32Notes(benchmark::State& state) {
    host::resetAudio();
    sceSsInit(32, 256);
    const auto wave = sineWave();
    host::SoundBankBuilder b;
    host::SsToneRecord t{};
    t.keyHigh = 127;
    t.rootKey = 60;
    t.volume = 100;
    t.pan = 64;
    t.flags = host::kSsToneLoop;
    t.waveOffset = b.addWave(wave);
    t.waveSize = static_cast<uint32_t>(wave.size());
    t.adsr1 = 0x000F;
    t.adsr2 = 0x1FC0;
    b.addProgram(b.addTone(t), 1);
    const auto header = b.header();
    const int sd = sceSsBindSoundData(nullptr, header.data(), b.body().data());
    for (int n = 0; n < 32; ++n) {
        sceSsNoteOn(sd, 0, 40 + n, 0, nullptr);
    }
    int16_t out[512];
    constexpr int kGrains = 172;
    for (auto _ : state) {
        for (int g = 0; g < kGrains; ++g) {
            sceSsSynthesis(out);
        }
        benchmark::DoNotOptimize(out);
    }
    report(state, int64_t{kGrains} * 256);
    host::resetAudio();
}
BENCHMARK(BM_SsSynthesis32Notes);

}  // namespace

BENCHMARK_MAIN();
