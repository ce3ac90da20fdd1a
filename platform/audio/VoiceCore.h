#pragma once
// The voice core: 32 voices of 4-bit ADPCM waves or 16-bit PCM, each with its pitch (4096 = one
// input sample per 44.1 kHz output sample), ADSR envelope, left/right volumes and effect sends,
// mixed into stereo with the effect (reverb) applied. The wave data stays the caller's and must
// outlive the voice's use of it. Part of platform/audio; uses only the C++ standard library.
#include <cstdint>
#include <vector>

#include "platform/audio/AdpcmBlockCache.h"
#include "platform/audio/AdpcmDecoder.h"
#include "platform/audio/AdsrEnvelope.h"
#include "platform/audio/Reverb.h"
#include "platform/base/HostAllocator.h"

namespace host {

class VoiceCore {
  public:
    static constexpr int kVoices = 32;
    static constexpr int kMaxPitch = 0x4000;
    static constexpr int kMaxVolume = 0x1000;

    VoiceCore();

    // Stops every voice and restores the defaults (effect off).
    void reset();

    // Sets the wave of a voice: `size` bytes of whole 16-byte blocks. With `loop` the block
    // flags' loop is honoured; without it the wave ends at its first end flag. The voice must
    // be keyed again for the new wave to sound.
    void setWave(int voice, const uint8_t* data, int size, bool loop);
    // Sets a 16-bit mono PCM wave of `samples` samples (read as bytes, any alignment). With
    // `loopPos` >= 0 the wave repeats from that sample after its last; with -1 it plays once.
    void setPcm(int voice, const int16_t* data, int samples, int loopPos);
    void setPitch(int voice, int pitch);
    int pitch(int voice) const { return voices_[voice].pitch; }
    void setVolume(int voice, int left, int right, int effectLeft, int effectRight);
    void setAdsr(int voice, uint16_t adsr1, uint16_t adsr2);
    AdsrEnvelope& envelope(int voice) { return voices_[voice].env; }
    void keyOn(int voice);
    void keyOff(int voice);
    void stop(int voice);
    // A paused voice keeps its position and envelope and is silent until resumed; key-on and
    // key-off still apply to it and take effect from where it stands when it resumes.
    void setPaused(int voice, bool paused) { voices_[voice].paused = paused; }
    uint32_t pauseFlags() const;

    // Bit n set: voice n is not sounding (never keyed, ended its wave, or finished release).
    uint32_t endFlags() const;
    bool sounding(int voice) const { return voices_[voice].on; }
    bool released(int voice) const;
    int envelopeHeight(int voice) const { return voices_[voice].env.level(); }

    Reverb& reverb() { return reverb_; }

    // Adds `frames` stereo frames of every sounding voice (dry and wet) into `out`.
    void render(int32_t* out, int frames);

  private:
    struct Voice {
        const uint8_t* data = nullptr;
        int blocks = 0;
        const uint8_t* pcm = nullptr;  // PCM wave instead of ADPCM blocks
        int pcmSamples = 0;
        int pcmLoop = -1;
        int pcmPos = 0;
        bool loop = false;
        int nextBlock = 0;
        int loopBlock = 0;
        int16_t buf[kAdpcmBlockSamples] = {};
        int bufPos = 0;
        int bufLen = 0;
        bool dataEnd = false;
        AdpcmDecoder decoder;
        int pitch = 4096;
        uint32_t frac = 0;
        int s0 = 0, s1 = 0;
        bool valid0 = false, valid1 = false;
        AdsrEnvelope env;
        int volLeft = kMaxVolume, volRight = kMaxVolume;
        int effLeft = 0, effRight = 0;
        bool on = false;
        bool paused = false;
    };
    // Next decoded sample of the voice's wave; false when the wave has ended.
    bool fetch(Voice& v, int& sample);
    // Holding: v's envelope holds its level (AdsrEnvelope::holding()).
    // dry nullptr: the voice's dry mix is not wanted.
    template <bool Holding>
    void renderVoice(Voice& v, int32_t* dry, int32_t* send, int frames, bool wantSend);

    Voice voices_[kVoices];
    AdpcmBlockCache blocks_;  // shared by the voices: the same waves play on many
    Reverb reverb_;
    HostVector<int32_t> send_;
    HostVector<int32_t> scaled_;  // one voice's samples after its envelope, before the mix
    HostVector<int32_t> input_;   // a holding voice's input samples over one render
};

}  // namespace host
