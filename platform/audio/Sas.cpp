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

SasState& sas() {
    static SasState s;
    return s;
}

bool badVoice(int voice) {
    return voice < 0 || voice >= sas().voices;
}

}  // namespace

VoiceCore& voiceCore() {
    static VoiceCore* core = ::new (hostAlloc(sizeof(VoiceCore), alignof(VoiceCore))) VoiceCore;
    return *core;
}

void resetSas() {
    sas() = SasState{};
    voiceCore().reset();
}

}  // namespace host

using host::sas;
using host::voiceCore;

int sceSasInit(int grainSamples, int maxVoices, int outputMode, int sampleRate) {
    if (grainSamples < SCE_SAS_GRAIN_MIN || grainSamples > SCE_SAS_GRAIN_MAX ||
        grainSamples % 32 != 0) {
        return kErrorSasInvalidGrain;
    }
    if (maxVoices < 1 || maxVoices > SCE_SAS_VOICE_MAX) {
        return kErrorSasInvalidVoiceCount;
    }
    if (outputMode != 0) {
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
    acc.assign(static_cast<size_t>(sas().grain) * 2, 0);
    voiceCore().render(acc.data(), sas().grain);
    for (size_t i = 0; i < acc.size(); ++i) {
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
    }
    return 0;
}

int sceSasSetVoice(int voice, const void* data, int size, int loop) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    if (!data) {
        return kErrorSasInvalidAddress;
    }
    if (size <= 0 || size % 16 != 0) {
        return kErrorSasInvalidSize;
    }
    host::sequenceForgetVoice(voice);
    voiceCore().setWave(voice, static_cast<const uint8_t*>(data), size, loop != 0);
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
    voiceCore().setAdsr(voice, static_cast<uint16_t>(adsr1), static_cast<uint16_t>(adsr2));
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

int sceSasGetEnvelopeHeight(int voice) {
    if (host::badVoice(voice)) {
        return kErrorSasInvalidVoice;
    }
    return voiceCore().envelopeHeight(voice);
}

int sceSasSetEffectType(int type) {
    return voiceCore().reverb().setType(type) ? 0 : kErrorSasInvalidEffectType;
}

int sceSasSetEffectParam(int delay, int feedback) {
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
    voiceCore().reverb().setSwitch(drySwitch != 0, wetSwitch != 0);
    return 0;
}
