#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/AudioInternal.h"
#include "platform/audio/OutputChannel.h"
#include "platform/backend/Backend.h"
#include "platform/base/CpuFeatures.h"
#include "platform/base/HostAllocator.h"
#include "platform/kernel/Kernel.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace host {

namespace {

struct Stream {
    AudioStreamSource source;
    int gainLeft = 0;  // Q15
    int gainRight = 0;
    HostVector<int16_t> in;
    size_t inPos = 0;  // frames
    size_t inLen = 0;
    bool primed = false;
    int prev[2] = {0, 0};
    int cur[2] = {0, 0};
    uint32_t phase = 0;  // in 1/44100 of an input frame
    bool removed = false;
    HostVector<int32_t> run;  // a resampled block's input frames: prev, cur, then the pull's
};

struct Mixer {
    HostVector<OutputChannel*> outputs;
    HostMap<AudioStreamId, Stream> streams;
    AudioStreamId nextStreamId = 1;
    uint64_t framesOut = 0;
    bool running = false;
    bool inTick = false;
    TimerId timer = 0;
    HostVector<int32_t> acc;  // the grain being mixed
    HostVector<int16_t> out;  // what goes to the back end
};

constexpr int kSilenceChunk = 4096;  // frames of silence handed over at a time

Mixer& mixer() {
    static Mixer m;
    return m;
}

void updateGains(Stream& s) {
    const float vol = std::clamp(s.source.volume, 0.0f, 1.0f);
    const float pan = std::clamp(s.source.pan, -1.0f, 1.0f);
    const float left = vol * std::min(1.0f, 1.0f - pan);
    const float right = vol * std::min(1.0f, 1.0f + pan);
    s.gainLeft = static_cast<int>(left * 32768.0f);
    s.gainRight = static_cast<int>(right * 32768.0f);
}

// Next input frame of a stream (silence when its source has nothing).
void nextInput(Stream& s, int* frame) {
    const int ch = s.source.channels;
    if (s.inPos == s.inLen) {
        constexpr size_t kChunk = 1024;
        s.in.resize(kChunk * ch);
        s.inLen = std::min(s.source.pull(s.in.data(), kChunk), kChunk);
        s.inPos = 0;
        if (s.inLen == 0) {
            frame[0] = frame[1] = 0;
            return;
        }
    }
    const int16_t* f = &s.in[s.inPos * ch];
    frame[0] = f[0];
    frame[1] = ch == 2 ? f[1] : f[0];
    ++s.inPos;
}

// Resampling over a run of input frames (`ch` samples each, mono read for both sides): output j
// lies ph / 44100 of the way from frame k to frame k + 1, where phase + j * rate = k * 44100 + ph.
// Adds outputs [from, n) into acc; the products fit 32 bits (16-bit samples, Q15 gains).
void resampleRun(const int32_t* run, int ch, uint32_t phase, uint32_t rate, int from, int n,
                 int gainLeft, int gainRight, int32_t* acc) {
    for (int j = from; j < n; ++j) {
        const uint32_t t = phase + static_cast<uint32_t>(j) * rate;
        const uint32_t k = t / kAudioRate, ph = t % kAudioRate;
        for (int c = 0; c < 2; ++c) {
            const int32_t a = run[k * ch + (ch == 2 ? c : 0)];
            const int32_t b = run[(k + 1) * ch + (ch == 2 ? c : 0)];
            const int64_t v = a + (int64_t{b - a} * ph) / kAudioRate;
            acc[2 * j + c] += static_cast<int32_t>((v * (c == 0 ? gainLeft : gainRight)) >> 15);
        }
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HOST_RESAMPLE_AVX2 1
const bool g_resampleAvx2 = host::cpu::avx2();

// One side of four outputs: a + (b - a) * ph / 44100 truncated, in doubles. Every value is a
// whole number below 2^33 (exact), and a quotient's fraction is a multiple of 1/44100, far
// wider than the division's rounding, so the truncation gives the integer division's result.
__attribute__((target("avx2"))) inline __m128i interpolate4(const int32_t* run, __m128i at,
                                                            int next, __m256d ph, __m256d div) {
    const __m128i a = _mm_i32gather_epi32(run, at, 4);
    const __m128i b = _mm_i32gather_epi32(run + next, at, 4);
    const __m256d prod = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(b, a)), ph);
    return _mm_add_epi32(a, _mm256_cvttpd_epi32(_mm256_div_pd(prod, div)));
}

// resampleRun's outputs four at a time from 0; returns how many it made (k and ph as above).
__attribute__((target("avx2"))) int resampleRunAvx2(const int32_t* run, int ch, uint32_t phase,
                                                    uint32_t rate, int n, int gainLeft,
                                                    int gainRight, int32_t* acc) {
    const __m128i steps =
        _mm_mullo_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(static_cast<int>(rate)));
    const __m256d div = _mm256_set1_pd(kAudioRate);
    const __m128i divInt = _mm_set1_epi32(kAudioRate);
    const __m128i gl = _mm_set1_epi32(gainLeft), gr = _mm_set1_epi32(gainRight);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128i t = _mm_add_epi32(
            _mm_set1_epi32(static_cast<int>(phase + static_cast<uint32_t>(j) * rate)), steps);
        const __m128i k = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(t), div));
        const __m256d ph = _mm256_cvtepi32_pd(_mm_sub_epi32(t, _mm_mullo_epi32(k, divInt)));
        __m128i left, right;
        if (ch == 1) {
            left = right = interpolate4(run, k, 1, ph, div);
        } else {
            const __m128i at = _mm_add_epi32(k, k);
            left = interpolate4(run, at, 2, ph, div);
            right = interpolate4(run, _mm_add_epi32(at, _mm_set1_epi32(1)), 2, ph, div);
        }
        left = _mm_srai_epi32(_mm_mullo_epi32(left, gl), 15);
        right = _mm_srai_epi32(_mm_mullo_epi32(right, gr), 15);
        __m128i* o = reinterpret_cast<__m128i*>(acc + 2 * j);
        _mm_storeu_si128(o, _mm_add_epi32(_mm_loadu_si128(o), _mm_unpacklo_epi32(left, right)));
        _mm_storeu_si128(o + 1,
                         _mm_add_epi32(_mm_loadu_si128(o + 1), _mm_unpackhi_epi32(left, right)));
    }
    return j;
}
#endif

constexpr int kResampleBlockMin = 8;

// `n` resampled outputs (at most a grain) whose steps take only frames the last pull gave:
// the same outputs, and the same state after them, as n steps of the loop in mixStream.
uint32_t resampleBlock(Stream& s, int* prev, int* cur, uint32_t phase, int n, int32_t* acc) {
    const int ch = s.source.channels;
    const auto rate = static_cast<uint32_t>(s.source.sampleRate);
    const uint64_t steps = (phase + uint64_t(n) * rate) / kAudioRate;  // frames taken
    s.run.resize((steps + 2) * static_cast<size_t>(ch));
    int32_t* const run = s.run.data();
    for (int c = 0; c < ch; ++c) {
        run[c] = prev[c];
        run[ch + c] = cur[c];
    }
    const int16_t* in = &s.in[s.inPos * static_cast<size_t>(ch)];
    for (size_t i = 0; i < steps * static_cast<size_t>(ch); ++i) {
        run[2 * ch + i] = in[i];
    }
    int made = 0;
#if defined(HOST_RESAMPLE_AVX2)
    if (g_resampleAvx2) {
        made = resampleRunAvx2(run, ch, phase, rate, n, s.gainLeft, s.gainRight, acc);
    }
#endif
    resampleRun(run, ch, phase, rate, made, n, s.gainLeft, s.gainRight, acc);
    for (int c = 0; c < 2; ++c) {
        prev[c] = run[steps * ch + (ch == 2 ? c : 0)];
        cur[c] = run[(steps + 1) * ch + (ch == 2 ? c : 0)];
    }
    s.inPos += steps;
    return static_cast<uint32_t>((phase + uint64_t(n) * rate) % kAudioRate);
}

void mixStream(Stream& s, int32_t* acc, int frames) {
    if (!s.primed) {
        nextInput(s, s.prev);
        nextInput(s, s.cur);
        s.primed = true;
    }
    const uint32_t rate = static_cast<uint32_t>(s.source.sampleRate);
    if (rate == static_cast<uint32_t>(kAudioRate) && s.phase == 0) {
        // At the output's rate the phase stays 0: each frame is the previous input frame.
        const int ch = s.source.channels;
        auto add = [&s](int32_t* to, const int* frame) {
            to[0] += static_cast<int32_t>((int64_t{frame[0]} * s.gainLeft) >> 15);
            to[1] += static_cast<int32_t>((int64_t{frame[1]} * s.gainRight) >> 15);
        };
        auto read = [&s, ch](size_t at, int* frame) {
            const int16_t* f = &s.in[at * ch];
            frame[0] = f[0];
            frame[1] = ch == 2 ? f[1] : f[0];
        };
        int i = 0;
        while (i < frames) {
            const int m = static_cast<int>(std::min<size_t>(frames - i, s.inLen - s.inPos));
            if (m >= 2) {
                // m frames that each take the next of the last pull's: prev, cur, then that
                // pull's frames, whose last two read become prev and cur (a Q15 gain times a
                // 16-bit sample fits 32 bits).
                add(acc + 2 * i, s.prev);
                add(acc + 2 * i + 2, s.cur);
                addScaledFrames(reinterpret_cast<const uint8_t*>(&s.in[s.inPos * ch]), ch == 1,
                                m - 2, s.gainLeft, s.gainRight, acc + 2 * i + 4);
                read(s.inPos + m - 2, s.prev);
                read(s.inPos + m - 1, s.cur);
                s.inPos += static_cast<size_t>(m);
                i += m;
                continue;
            }
            add(acc + 2 * i, s.prev);
            s.prev[0] = s.cur[0];
            s.prev[1] = s.cur[1];
            if (s.inPos < s.inLen) {  // nextInput's frame from what the last pull gave
                read(s.inPos, s.cur);
                ++s.inPos;
            } else {
                nextInput(s, s.cur);
            }
            ++i;
        }
        return;
    }
    // The playing state in locals (the stores to acc cannot change them); a mono stream's
    // frames hold one sample on both sides, so one interpolation serves both.
    int prev[2] = {s.prev[0], s.prev[1]};
    int cur[2] = {s.cur[0], s.cur[1]};
    uint32_t phase = s.phase;
    const bool mono = s.source.channels == 1;
    const int gainLeft = s.gainLeft, gainRight = s.gainRight;
    for (int i = 0; i < frames; ++i) {
        // The outputs whose input frames the last pull holds (every step of theirs takes its
        // next frame from it) run as one block.
        const uint64_t fits =
            ((s.inLen - s.inPos + 1) * uint64_t{kAudioRate} - 1 - phase) / uint64_t{rate};
        const int block = static_cast<int>(std::min<uint64_t>(frames - i, fits));
        if (block >= kResampleBlockMin) {
            phase = resampleBlock(s, prev, cur, phase, block, acc + 2 * i);
            i += block - 1;
            continue;
        }
        const int64_t left = prev[0] + (int64_t{cur[0] - prev[0]} * phase) / kAudioRate;
        const int64_t right =
            mono ? left : prev[1] + (int64_t{cur[1] - prev[1]} * phase) / kAudioRate;
        acc[2 * i] += static_cast<int32_t>((left * gainLeft) >> 15);
        acc[2 * i + 1] += static_cast<int32_t>((right * gainRight) >> 15);
        phase += rate;
        while (phase >= static_cast<uint32_t>(kAudioRate)) {
            phase -= kAudioRate;
            prev[0] = cur[0];
            prev[1] = cur[1];
            nextInput(s, cur);
        }
    }
    s.prev[0] = prev[0];
    s.prev[1] = prev[1];
    s.cur[0] = cur[0];
    s.cur[1] = cur[1];
    s.phase = phase;
}

void emit(const int32_t* acc, int frames) {
    HostVector<int16_t>& out = mixer().out;
    out.resize(static_cast<size_t>(frames) * 2);
    saturate16(acc, out.size(), out.data());
    backend().queueAudio(out.data(), static_cast<size_t>(frames));
    mixer().framesOut += static_cast<uint64_t>(frames);
}

void emitSilenceTo(uint64_t frame) {
    Mixer& m = mixer();
    if (m.framesOut >= frame) {
        return;
    }
    static const HostVector<int16_t> kSilence(2 * kSilenceChunk, 0);
    while (m.framesOut < frame) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(frame - m.framesOut, kSilenceChunk));
        backend().queueAudio(kSilence.data(), n);
        m.framesOut += n;
    }
}

bool anyWaiter() {
    for (OutputChannel* ch : mixer().outputs) {
        if (ch->waiters.waiting() > 0) {
            return true;
        }
    }
    return false;
}

bool active() {
    Mixer& m = mixer();
    if (!m.streams.empty()) {
        return true;
    }
    for (OutputChannel* ch : m.outputs) {
        if (ch->endFrame() > m.framesOut || ch->waiters.waiting() > 0) {
            return true;
        }
    }
    return false;
}

void tick();

void scheduleNext() {
    Mixer& m = mixer();
    m.running = true;
    m.timer = scheduleAt(audioFrameTimeUs(m.framesOut + kMixGrain), tick, anyWaiter());
}

// Mixes `frames` frames of every source and hands them to the back end.
void mixFrames(int frames) {
    Mixer& m = mixer();
    m.inTick = true;
    HostVector<int32_t>& acc = m.acc;
    acc.assign(2 * static_cast<size_t>(frames), 0);
    for (OutputChannel* ch : m.outputs) {
        ch->mixInto(acc.data(), m.framesOut, frames);
    }
    for (auto& [id, s] : m.streams) {
        if (!s.removed) {
            mixStream(s, acc.data(), frames);
        }
    }
    m.inTick = false;
    std::erase_if(m.streams, [](const auto& kv) { return kv.second.removed; });
    emit(acc.data(), frames);
    for (OutputChannel* ch : m.outputs) {
        if (ch->waiters.waiting() > 0 && ch->canTake()) {
            ch->waiters.wakeAll();
        }
    }
}

void tick() {
    mixFrames(kMixGrain);
    if (active()) {
        scheduleNext();
    } else {
        mixer().running = false;
    }
}

}  // namespace

void mixerAddOutput(OutputChannel* ch) {
    auto& outs = mixer().outputs;
    if (std::find(outs.begin(), outs.end(), ch) == outs.end()) {
        outs.push_back(ch);
    }
}

void mixerKick() {
    Mixer& m = mixer();
    if (m.running || m.inTick) {
        return;
    }
    emitSilenceTo(nowUs() * kAudioRate / 1000000);
    scheduleNext();
}

AudioStreamId addAudioStream(AudioStreamSource source) {
    if (!source.pull || source.sampleRate < 8000 || source.sampleRate > 96000 ||
        (source.channels != 1 && source.channels != 2)) {
        return 0;
    }
    Mixer& m = mixer();
    const AudioStreamId id = m.nextStreamId++;
    Stream& s = m.streams[id];
    s.source = std::move(source);
    updateGains(s);
    mixerKick();
    return id;
}

void removeAudioStream(AudioStreamId id) {
    Mixer& m = mixer();
    auto it = m.streams.find(id);
    if (it == m.streams.end()) {
        return;
    }
    if (m.inTick) {
        it->second.removed = true;
    } else {
        m.streams.erase(it);
    }
}

void setAudioStreamVolume(AudioStreamId id, float volume) {
    auto it = mixer().streams.find(id);
    if (it != mixer().streams.end()) {
        it->second.source.volume = volume;
        updateGains(it->second);
    }
}

void setAudioStreamPan(AudioStreamId id, float pan) {
    auto it = mixer().streams.find(id);
    if (it != mixer().streams.end()) {
        it->second.source.pan = pan;
        updateGains(it->second);
    }
}

bool audioStreamExists(AudioStreamId id) {
    auto it = mixer().streams.find(id);
    return it != mixer().streams.end() && !it->second.removed;
}

uint64_t audioFramesMixed() {
    return mixer().framesOut;
}

void audioCatchUp() {
    Mixer& m = mixer();
    const uint64_t target = nowUs() * kAudioRate / 1000000;
    if (!m.running) {
        emitSilenceTo(target);
        return;
    }
    // Mix the part of the current grain that has played by now.
    if (target > m.framesOut) {
        cancelTimer(m.timer);
        m.running = false;
        mixFrames(static_cast<int>(std::min<uint64_t>(target - m.framesOut, kMixGrain)));
        if (active()) {
            scheduleNext();
        }
    }
}

void resetAudio() {
    Mixer& m = mixer();
    if (m.running) {
        cancelTimer(m.timer);
    }
    m.streams.clear();
    m.nextStreamId = 1;
    m.framesOut = 0;
    m.running = false;
    m.inTick = false;
    resetSoundSequence();
    resetSas();
    resetWave();
    resetAudioChannels();
}

}  // namespace host
