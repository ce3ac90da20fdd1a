#include "platform/audio/VoiceCore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/audio/AudioInternal.h"
#include "platform/base/CpuFeatures.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HOST_AUDIO_SSE2 1
#endif

namespace host {

VoiceCore::VoiceCore() {
    reset();
}

void VoiceCore::reset() {
    for (Voice& v : voices_) {
        v = Voice{};
    }
    reverb_.reset();
    blocks_.clear();
}

void VoiceCore::setWave(int voice, const uint8_t* data, int size, bool loop) {
    Voice& v = voices_[voice];
    v.data = data;
    v.blocks = data ? std::max(size, 0) / kAdpcmBlockBytes : 0;
    v.loop = loop;
    v.pcm = nullptr;
    v.pcmSamples = 0;
}

void VoiceCore::setPcm(int voice, const int16_t* data, int samples, int loopPos) {
    Voice& v = voices_[voice];
    v.data = nullptr;
    v.blocks = 0;
    v.pcm = reinterpret_cast<const uint8_t*>(data);
    v.pcmSamples = data ? std::max(samples, 0) : 0;
    v.pcmLoop = loopPos >= 0 && loopPos < v.pcmSamples ? loopPos : -1;
}

void VoiceCore::setPitch(int voice, int pitch) {
    voices_[voice].pitch = std::clamp(pitch, 0, kMaxPitch);
}

void VoiceCore::setVolume(int voice, int left, int right, int effectLeft, int effectRight) {
    Voice& v = voices_[voice];
    v.volLeft = std::clamp(left, -kMaxVolume, kMaxVolume);
    v.volRight = std::clamp(right, -kMaxVolume, kMaxVolume);
    v.effLeft = std::clamp(effectLeft, -kMaxVolume, kMaxVolume);
    v.effRight = std::clamp(effectRight, -kMaxVolume, kMaxVolume);
}

void VoiceCore::setAdsr(int voice, uint16_t adsr1, uint16_t adsr2) {
    voices_[voice].env.setWords(adsr1, adsr2);
}

void VoiceCore::keyOn(int voice) {
    Voice& v = voices_[voice];
    v.decoder.reset();
    v.nextBlock = 0;
    v.loopBlock = 0;
    v.bufPos = v.bufLen = 0;
    v.pcmPos = 0;
    v.dataEnd = v.pcm ? v.pcmSamples == 0 : v.blocks == 0;
    v.frac = 0;
    v.valid0 = fetch(v, v.s0);
    v.valid1 = v.valid0 && fetch(v, v.s1);
    if (!v.valid1) {
        v.s1 = 0;
    }
    v.on = v.valid0;
    if (v.on) {
        v.env.keyOn();
    } else {
        v.env.stop();
    }
}

void VoiceCore::keyOff(int voice) {
    voices_[voice].env.keyOff();
}

void VoiceCore::stop(int voice) {
    voices_[voice].on = false;
    voices_[voice].env.stop();
}

bool VoiceCore::released(int voice) const {
    return voices_[voice].env.phase() == AdsrEnvelope::Phase::Release;
}

uint32_t VoiceCore::endFlags() const {
    uint32_t flags = 0;
    for (int i = 0; i < kVoices; ++i) {
        if (!voices_[i].on) {
            flags |= 1u << i;
        }
    }
    return flags;
}

uint32_t VoiceCore::pauseFlags() const {
    uint32_t flags = 0;
    for (int i = 0; i < kVoices; ++i) {
        if (voices_[i].paused) {
            flags |= 1u << i;
        }
    }
    return flags;
}

bool VoiceCore::fetch(Voice& v, int& sample) {
    if (v.pcm) {
        if (v.dataEnd) {
            return false;
        }
        int16_t s16;
        std::memcpy(&s16, v.pcm + 2 * static_cast<size_t>(v.pcmPos), sizeof s16);
        sample = s16;
        if (++v.pcmPos >= v.pcmSamples) {
            if (v.pcmLoop >= 0) {
                v.pcmPos = v.pcmLoop;
            } else {
                v.dataEnd = true;
            }
        }
        return true;
    }
    if (v.bufPos == v.bufLen) {
        if (v.dataEnd) {
            return false;
        }
        const uint8_t* block = v.data + v.nextBlock * kAdpcmBlockBytes;
        const uint8_t flags = block[1];
        // All three flags mark a silent terminator block: the wave ends before it.
        if ((flags & 0x07) == 0x07 && !v.loop) {
            v.dataEnd = true;
            return false;
        }
        blocks_.decode(v.decoder, block, v.buf);
        v.bufPos = 0;
        v.bufLen = kAdpcmBlockSamples;
        if (flags & kAdpcmFlagLoopStart) {
            v.loopBlock = v.nextBlock;
        }
        if (flags & kAdpcmFlagEnd) {
            if ((flags & kAdpcmFlagRepeat) && v.loop) {
                v.nextBlock = v.loopBlock;
            } else {
                v.dataEnd = true;
            }
        } else if (++v.nextBlock >= v.blocks) {
            v.dataEnd = true;
        }
        if (!v.dataEnd) {
            // The next block starts from this one's last two samples.
            blocks_.prefetch(v.data + v.nextBlock * kAdpcmBlockBytes, v.buf[kAdpcmBlockSamples - 1],
                             v.buf[kAdpcmBlockSamples - 2]);
        }
    }
    sample = v.buf[v.bufPos++];
    return true;
}

namespace {

// Adds (s[i] * left) >> 12 and (s[i] * right) >> 12 of the n samples s to the stereo pairs of
// `out`.
void mixInto(const int32_t* s, int n, int left, int right, int32_t* out) {
    for (int i = 0; i < n; ++i) {
        out[2 * i] += (s[i] * left) >> 12;
        out[2 * i + 1] += (s[i] * right) >> 12;
    }
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HOST_MIX_AVX2 1
const bool g_mixAvx2 = host::cpu::avx2();
// mixInto four samples (eight outputs) at a time.
__attribute__((target("avx2"))) void mixIntoAvx2(const int32_t* s, int n, int left, int right,
                                                 int32_t* out) {
    const __m256i vol = _mm256_setr_epi32(left, right, left, right, left, right, left, right);
    const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256i x = _mm256_permutevar8x32_epi32(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))),
            pairs);
        __m256i* o = reinterpret_cast<__m256i*>(out + 2 * i);
        _mm256_storeu_si256(o, _mm256_add_epi32(_mm256_loadu_si256(o),
                                                _mm256_srai_epi32(_mm256_mullo_epi32(x, vol), 12)));
    }
    mixInto(s + i, n - i, left, right, out + 2 * i);
}

// The held path's outputs eight at a time while the eighth's pair lies before `endAt`:
// output j at position p + j * pitch mixes in[p >> 12] and in[(p >> 12) + 1], as the scalar
// loop does (positions in 32-bit lanes: the loop stops before they could pass INT32_MAX).
// Returns the outputs made; p moves past them.
__attribute__((target("avx2"))) int heldOutputsAvx2(const int32_t* in, uint64_t& p, uint32_t pitch,
                                                    int level, uint64_t endAt, int frames,
                                                    int32_t* scaled) {
    const uint64_t span = 7 * uint64_t{pitch};
    const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                             _mm256_set1_epi32(static_cast<int>(pitch)));
    const __m256i fracMask = _mm256_set1_epi32(4095);
    const __m256i lvl = _mm256_set1_epi32(level);
    int produced = 0;
    while (produced + 8 <= frames && p + span <= uint64_t{INT32_MAX} &&
           ((p + span) >> 12) < endAt) {
        const __m256i pos = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p)), steps);
        const __m256i k = _mm256_srli_epi32(pos, 12);
        const __m256i a = _mm256_i32gather_epi32(in, k, 4);
        const __m256i b = _mm256_i32gather_epi32(in + 1, k, 4);
        const __m256i d = _mm256_srai_epi32(
            _mm256_mullo_epi32(_mm256_sub_epi32(b, a), _mm256_and_si256(pos, fracMask)), 12);
        const __m256i v = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_add_epi32(a, d), lvl), 15);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(scaled + produced), v);
        produced += 8;
        p += 8 * uint64_t{pitch};
    }
    return produced;
}
#endif

void mix(const int32_t* s, int n, int left, int right, int32_t* out) {
#if defined(HOST_MIX_AVX2)
    if (g_mixAvx2) {
        mixIntoAvx2(s, n, left, right, out);
        return;
    }
#endif
    mixInto(s, n, left, right, out);
}

}  // namespace

template <bool Holding>
void VoiceCore::renderVoice(Voice& v, int32_t* dry, int32_t* send, int frames, bool wantSend) {
    // The playing state in locals (the mix buffers' stores cannot change them), saved on return.
    AdsrEnvelope env = v.env;
    int s0 = v.s0, s1 = v.s1;
    uint32_t frac = v.frac;
    bool valid0 = v.valid0, valid1 = v.valid1;
    const uint32_t pitch = static_cast<uint32_t>(v.pitch);
    const int volLeft = v.volLeft, volRight = v.volRight;
    const int effLeft = v.effLeft, effRight = v.effRight;
    // Holding: the envelope keeps its level all through (its steps change nothing).
    const int heldLevel = env.level();
    // The samples after the envelope one by one (each fetch follows the last), then mixed in
    // one pass: every sample worked out is mixed, the one where the voice ends too.
    if (scaled_.size() < static_cast<size_t>(frames)) {
        scaled_.resize(static_cast<size_t>(frames));
    }
    int32_t* const scaled = scaled_.data();
    int made = 0;
    auto save = [&] {
        v.env = env;
        v.s0 = s0;
        v.s1 = s1;
        v.frac = frac;
        v.valid0 = valid0;
        v.valid1 = valid1;
        // A pair of zero volumes adds nothing.
        if (dry != nullptr && (volLeft | volRight) != 0) {
            mix(scaled, made, volLeft, volRight, dry);
        }
        if (wantSend && (effLeft | effRight) != 0) {
            mix(scaled, made, effLeft, effRight, send);
        }
    };
    if (Holding && frac < 4096) {
        // The level holds and the pitch is fixed: the input samples the call steps over are
        // fetched first (the same fetches, in the same order), then each output mixes its pair
        // without a branch on how many samples its step passes. in[j] is s0 after j steps.
        const uint64_t steps = (uint64_t(frac) + uint64_t(frames) * pitch) >> 12;
        if (input_.size() < steps + 2) {
            input_.resize(steps + 2);
        }
        int32_t* const in = input_.data();
        in[0] = s0;
        in[1] = s1;
        // The first step whose sample is past the wave's end: the voice stops there.
        uint64_t endAt = valid1 ? steps + 2 : 1;
        for (uint64_t j = 1; j <= steps && endAt > steps + 1;) {
            // The samples fetch() gives without a step of its own: the rest of the block
            // decoded last, or PCM samples before the wave's last.
            uint64_t n = 0;
            if (!v.pcm) {
                n = std::min<uint64_t>(steps - j + 1, uint64_t(std::max(v.bufLen - v.bufPos, 0)));
                for (uint64_t q = 0; q < n; ++q) {
                    in[j + 1 + q] = v.buf[v.bufPos + int(q)];
                }
                v.bufPos += int(n);
            } else if (!v.dataEnd) {
                n = std::min<uint64_t>(steps - j + 1,
                                       uint64_t(std::max(v.pcmSamples - 1 - v.pcmPos, 0)));
                for (uint64_t q = 0; q < n; ++q) {
                    int16_t s16;
                    std::memcpy(&s16, v.pcm + 2 * (static_cast<size_t>(v.pcmPos) + q), 2);
                    in[j + 1 + q] = s16;
                }
                v.pcmPos += int(n);
            }
            if (n > 0) {
                j += n;
                continue;
            }
            int sample = 0;
            if (fetch(v, sample)) {
                in[j + 1] = sample;
            } else {
                in[j + 1] = 0;
                endAt = j + 1;
            }
            ++j;
        }
        int produced = 0;
        uint64_t p = frac;
#if defined(HOST_MIX_AVX2)
        if (g_mixAvx2) {
            produced = heldOutputsAvx2(in, p, pitch, heldLevel, endAt, frames, scaled);
        }
#endif
        for (; produced < frames && (p >> 12) < endAt; ++produced, p += pitch) {
            const uint64_t k = p >> 12;
            const int a = in[k], b = in[k + 1];
            scaled[produced] =
                ((a + (((b - a) * static_cast<int>(p & 4095)) >> 12)) * heldLevel) >> 15;
        }
        made = produced;
        if (endAt <= steps) {
            // Stopped at step endAt, after the last output made.
            frac = static_cast<uint32_t>(p - 4096 * endAt);
            s0 = s1 = in[endAt];
            valid0 = valid1 = false;
            v.on = false;
            env.stop();
        } else {
            frac = static_cast<uint32_t>(p & 4095);
            s0 = in[steps];
            s1 = in[steps + 1];
            valid0 = steps < endAt;
            valid1 = steps + 1 < endAt;
        }
        save();
        return;
    }
    for (int i = 0; i < frames; ++i) {
        const int level = Holding ? heldLevel : env.tick();
        const int interp = s0 + (((s1 - s0) * static_cast<int>(frac)) >> 12);
        scaled[i] = (interp * level) >> 15;
        made = i + 1;
        if (!Holding && !env.active()) {
            v.on = false;
            save();
            return;
        }
        frac += pitch;
        while (frac >= 4096) {
            frac -= 4096;
            s0 = s1;
            valid0 = valid1;
            if (!valid0) {
                v.on = false;
                env.stop();
                save();
                return;
            }
            valid1 = fetch(v, s1);
            if (!valid1) {
                s1 = 0;
            }
        }
    }
    save();
}

namespace {

void saturateFrom(const int32_t* in, size_t i, size_t n, int16_t* out) {
#if defined(HOST_AUDIO_SSE2)
    // A signed pack saturates each 32-bit lane to 16 bits: the clamp, eight samples at a time.
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(a, b));
    }
#endif
    for (; i < n; ++i) {
        out[i] = static_cast<int16_t>(std::clamp(in[i], -32768, 32767));
    }
}

#if defined(HOST_MIX_AVX2)
// The pack sixteen samples at a time (it works within 128-bit halves: the quarters are put
// back in order after it), the rest as above.
__attribute__((target("avx2"))) void saturate16Avx2(const int32_t* in, size_t n, int16_t* out) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8));
    }
    saturateFrom(in, i, n, out);
}

__attribute__((target("avx2"))) void addSamplesAvx2(const int32_t* src, size_t n, int32_t* dst) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* d = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(
            d, _mm256_add_epi32(_mm256_loadu_si256(d),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))));
    }
    for (; i < n; ++i) {
        dst[i] += src[i];
    }
}
#endif

}  // namespace

void saturate16(const int32_t* in, size_t n, int16_t* out) {
#if defined(HOST_MIX_AVX2)
    if (g_mixAvx2) {
        saturate16Avx2(in, n, out);
        return;
    }
#endif
    saturateFrom(in, 0, n, out);
}

void addSamples(const int32_t* src, size_t n, int32_t* dst) {
#if defined(HOST_MIX_AVX2)
    if (g_mixAvx2) {
        addSamplesAvx2(src, n, dst);
        return;
    }
#endif
    for (size_t i = 0; i < n; ++i) {
        dst[i] += src[i];
    }
}

void VoiceCore::render(int32_t* out, int frames) {
    if (frames <= 0) {
        return;
    }
    const bool wet = reverb_.wet();
    // The effect is fed only by voices with an effect volume; without one it gets silence.
    bool sounding = false;
    bool send = false;
    for (const Voice& v : voices_) {
        const bool playing = v.on && !v.paused;
        sounding = sounding || playing;
        send = send || (playing && (v.effLeft | v.effRight) != 0);
    }
    send = send && wet;
    if (!sounding) {
        // Nothing to mix: silence, and the effect plays on what its line holds.
        if (wet) {
            reverb_.process(nullptr, out, frames);
        }
        return;
    }
    const size_t n = static_cast<size_t>(frames) * 2;
    // A dry path mixes straight into `out` (integer sums: the same in any order); without it
    // the voices' dry mix is not made.
    int32_t* const dry = reverb_.dry() ? out : nullptr;
    if (send) {
        send_.assign(n, 0);
    }
    for (Voice& v : voices_) {
        if (v.on && !v.paused) {
            if (v.env.holding()) {
                renderVoice<true>(v, dry, send_.data(), frames, send);
            } else {
                renderVoice<false>(v, dry, send_.data(), frames, send);
            }
        }
    }
    if (wet) {
        reverb_.process(send ? send_.data() : nullptr, out, frames);
    }
}

}  // namespace host
