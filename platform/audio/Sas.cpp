// The voice core's calls (sceSas*) over the module's one VoiceCore.
#include "platform/audio/Sas.h"

#include <algorithm>
#include <vector>

#include "platform/audio/AudioInternal.h"
#include "platform/base/HostAllocator.h"

namespace host {

namespace {

struct SasState {
    bool initialised = false;
    int grain = 256;
    int voices = SCE_SAS_VOICE_MAX;
    HostVector<int32_t> acc;
};

// Built on the first call, so code that runs during static initialisation elsewhere can use it
// whatever the order of the source files.
SasState& sas() {
    static SasState s;
    return s;
}

// The limit is the count of the last successful sceSasInit, not SCE_SAS_VOICE_MAX: after an init
// with 8 voices, voice 8 is refused. sceSasExit leaves that count in place.
bool badVoice(int voice) {
    return voice < 0 || voice >= sas().voices;
}

}  // namespace

VoiceCore& voiceCore() {
    // Built in place in host allocator memory and never destroyed, so the reference stays valid
    // until the process ends, even while other static objects are being torn down.
    static VoiceCore* core = ::new (hostAlloc(sizeof(VoiceCore), alignof(VoiceCore))) VoiceCore;
    return *core;
}

// Goes further than sceSasExit: the grain and the voice count return to their defaults as well, so
// voices 0..31 are accepted again.
void resetSas() {
    sas() = SasState{};
    voiceCore().reset();
}

}  // namespace host

using host::sas;
using host::voiceCore;

// Every argument is checked before anything changes, so a refused call leaves a running core with
// its voices, grain and count. A second call without sceSasExit is accepted and starts again from
// a reset core.
int sceSasInit(int grainSamples, int maxVoices, int outputMode, int sampleRate) {
    // A grain of 96 passes; 100 lies in the range but fails, as 100 % 32 is 4.
    if (grainSamples < SCE_SAS_GRAIN_MIN || grainSamples > SCE_SAS_GRAIN_MAX ||
        grainSamples % 32 != 0) {
        return kErrorSasInvalidGrain;
    }
    if (maxVoices < 1 || maxVoices > SCE_SAS_VOICE_MAX) {
        return kErrorSasInvalidVoiceCount;
    }
    if (outputMode != 0 && outputMode != 1) {
        return kErrorSasInvalidOutputMode;
    }
    if (sampleRate != 44100) {
        return kErrorSasInvalidSampleRate;
    }
    voiceCore().reset();
    sas().initialised = true;
    sas().grain = grainSamples;
    sas().voices = maxVoices;
    return 0;
}

int sceSasExit() {
    if (!sas().initialised) {
        return kErrorSasNotInitialized;
    }
    voiceCore().reset();
    sas().initialised = false;
    return 0;
}

int sceSasCore(int16_t* out) {
    if (!sas().initialised) {
        return kErrorSasNotInitialized;
    }
    if (!out) {
        return kErrorSasInvalidAddress;
    }
    auto& acc = sas().acc;
    // Each grain starts from silence. A grain of 256 needs 512 cells, left and right interleaved;
    // the vector lives in the shared state so that its storage can serve the next call.
    acc.assign(static_cast<size_t>(sas().grain) * 2, 0);
    voiceCore().render(acc.data(), sas().grain);
    // The mix stays 32 bits wide up to here, so loud voices may add up past the 16-bit range and
    // are limited once, on the final sum.
    host::saturate16(acc.data(), acc.size(), out);
    return 0;
}

int sceSasSetVoice(int voice, const void* data, int size, int loop) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    if (!data) {
        return kErrorSasInvalidAddress;
    }
    // A wave is made of whole 16-byte blocks: 32 bytes pass, 40 do not.
    if (size <= 0 || size % 16 != 0) {
        return kErrorSasInvalidSize;
    }
    // The sequence library drives the same voices, so it is told before the wave is replaced.
    // Coming after the checks, this does not happen for a refused call.
    host::sequenceForgetVoice(voice);
    voiceCore().setWave(voice, static_cast<const uint8_t*>(data), size, loop != 0);
    return 0;
}

int sceSasSetVoicePCM(int voice, const void* data, int samples, int loopPosition) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    if (!data) {
        return kErrorSasInvalidAddress;
    }
    if (samples <= 0 || samples > SCE_SAS_PCM_SAMPLES_MAX) {
        return kErrorSasInvalidSize;
    }
    // SCE_SAS_LOOP_NONE is -1, directly below the first valid position, so one range test covers
    // both cases: 100 samples allow -1..99.
    if (loopPosition < SCE_SAS_LOOP_NONE || loopPosition >= samples) {
        return kErrorSasInvalidLoopPosition;
    }
    host::sequenceForgetVoice(voice);
    voiceCore().setPcm(voice, static_cast<const int16_t*>(data), samples, loopPosition);
    return 0;
}

int sceSasSetPitch(int voice, int pitch) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    if (pitch < 1 || pitch > SCE_SAS_PITCH_MAX) {
        return kErrorSasInvalidPitch;
    }
    voiceCore().setPitch(voice, pitch);
    return 0;
}

int sceSasSetVolume(int voice, int left, int right, int effectLeft, int effectRight) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    // Negative volumes are allowed down to -0x1000. All four values are checked before the voice
    // is touched, so one bad value changes none of them.
    for (int v : {left, right, effectLeft, effectRight}) {
        if (v < -SCE_SAS_VOLUME_MAX || v > SCE_SAS_VOLUME_MAX) {
            return kErrorSasInvalidVolume;
        }
    }
    voiceCore().setVolume(voice, left, right, effectLeft, effectRight);
    return 0;
}

int sceSasSetSimpleADSR(int voice, SceUInt32 adsr1, SceUInt32 adsr2) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    // Only the low 16 bits of each word count: 0x12345678 is taken as 0x5678, without an error.
    voiceCore().setAdsr(voice, static_cast<uint16_t>(adsr1), static_cast<uint16_t>(adsr2));
    return 0;
}

int sceSasSetADSR(int voice, int flags, SceUInt32 attack, SceUInt32 decay, SceUInt32 sustain,
                  SceUInt32 release) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    if (flags & ~0xF) {
        return kErrorSasInvalidAdsrFlag;
    }
    const SceUInt32 rates[4] = {attack, decay, sustain, release};
    for (int i = 0; i < 4; ++i) {
        // Only flagged phases are checked. With flags 5 (attack and sustain) the decay and release
        // arguments may hold anything.
        if ((flags & (1 << i)) && rates[i] > host::AdsrEnvelope::kMaxRate) {
            return kErrorSasInvalidAdsrRate;
        }
    }
    voiceCore().envelope(voice).setRates(flags, attack, decay, sustain, release);
    return 0;
}

int sceSasSetADSRMode(int voice, int flags, int attack, int decay, int sustain, int release) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    if (flags & ~0xF) {
        return kErrorSasInvalidAdsrFlag;
    }
    const int curves[4] = {attack, decay, sustain, release};
    for (int i = 0; i < 4; ++i) {
        // curveAllowed takes the phase as its flag bit (1, 2, 4, 8), not as the index i.
        if ((flags & (1 << i)) && !host::AdsrEnvelope::curveAllowed(1 << i, curves[i])) {
            return kErrorSasInvalidAdsrCurve;
        }
    }
    using Curve = host::AdsrEnvelope::Curve;
    // Unset phases pass a placeholder that setCurves ignores.
    auto curve = [&](int i) {
        // Only a number that passed the check above is cast; the argument of an unflagged phase
        // may match no Curve at all.
        return (flags & (1 << i)) ? static_cast<Curve>(curves[i]) : Curve::Direct;
    };
    voiceCore().envelope(voice).setCurves(flags, curve(0), curve(1), curve(2), curve(3));
    return 0;
}

int sceSasSetSL(int voice, int level) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    if (level < 0 || level > SCE_SAS_ENVELOPE_MAX) {
        return kErrorSasInvalidSustainLevel;
    }
    voiceCore().envelope(voice).setSustainLevel(level);
    return 0;
}

int sceSasSetKeyOn(int voice) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    voiceCore().keyOn(voice);
    return 0;
}

int sceSasSetKeyOff(int voice) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    voiceCore().keyOff(voice);
    return 0;
}

SceUInt32 sceSasGetEndFlag() {
    return voiceCore().endFlags();
}

// Levels and errors share the return value: the error codes have bit 31 set and so are negative as
// int.
int sceSasGetEnvelopeHeight(int voice) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    return voiceCore().envelopeHeight(voice);
}

int sceSasGetAllEnvelopeHeights(SceInt32* heights) {
    if (!heights) {
        return kErrorSasInvalidAddress;
    }
    // Writes all 32 entries whatever the voice count, so the caller's array must have room for
    // them. After an init with 8 voices, entries 8..31 are 0.
    for (int v = 0; v < SCE_SAS_VOICE_MAX; ++v) {
        heights[v] = v < sas().voices ? voiceCore().envelopeHeight(v) : 0;
    }
    return 0;
}

int sceSasSetPause(SceUInt32 voiceBits, int pause) {
    if (pause != 0 && pause != 1) {
        return kErrorSasInvalidPause;
    }
    const int voices = sas().voices;
    // Any bit past the voice count refuses the whole call before a voice changes: with 8 voices,
    // 0x100 >> 8 leaves 1. A full set of 32 voices skips the test, since shifting a 32-bit value
    // by 32 is undefined.
    if (voices < 32 && (voiceBits >> voices) != 0) {
        return kErrorSasInvalidVoice;
    }
    for (int v = 0; v < voices; ++v) {
        if (voiceBits & (1u << v)) {
            voiceCore().setPaused(v, pause != 0);
        }
    }
    return 0;
}

SceUInt32 sceSasGetPauseFlag() {
    return voiceCore().pauseFlags();
}

int sceSasSetEffectType(int type) {
    // setType does the range check itself. A new type also clears the delay line, cutting off the
    // old tail, while setting the current type again keeps it.
    return voiceCore().reverb().setType(type) ? 0 : kErrorSasInvalidEffectType;
}

int sceSasSetEffectParam(int delay, int feedback) {
    // Reverb::setParam would clamp these values silently; checking first turns a bad one into an
    // error and keeps the old setting.
    if (delay < 0 || delay > 127 || feedback < 0 || feedback > 127) {
        return kErrorSasInvalidEffectParam;
    }
    voiceCore().reverb().setParam(delay, feedback);
    return 0;
}

int sceSasSetEffectVolume(int left, int right) {
    if (left < -SCE_SAS_VOLUME_MAX || left > SCE_SAS_VOLUME_MAX || right < -SCE_SAS_VOLUME_MAX ||
        right > SCE_SAS_VOLUME_MAX) {
        return kErrorSasInvalidVolume;
    }
    voiceCore().reverb().setVolume(left, right);
    return 0;
}

int sceSasSetEffect(int drySwitch, int wetSwitch) {
    // The wet switch alone is not enough: Reverb::wet() also needs a type other than -1.
    voiceCore().reverb().setSwitch(drySwitch != 0, wetSwitch != 0);
    return 0;
}
