/*
 * Routes the kit's audio streams to the platform mixer unless another sink has been installed.
 */
#include "platform/kit/KitAudioSink.h"

#include "platform/audio/AudioMixer.h"

namespace host {

namespace {

class MixerSink : public KitAudioSink {
  public:
    int open(int sampleRate, int channels, Pull pull) override {
        AudioStreamSource s;
        s.pull = std::move(pull);
        s.sampleRate = sampleRate;
        s.channels = channels;
        return addAudioStream(std::move(s));
    }
    void close(int id) override { removeAudioStream(id); }
    void setVolume(int id, float linear) override { setAudioStreamVolume(id, linear); }
    void setPan(int id, float pan) override { setAudioStreamPan(id, pan); }
};

// Borrowed, not owned: whoever installs a sink keeps it alive until it is replaced or reset with
// null.
KitAudioSink* g_sink = nullptr;

}  // namespace

void setKitAudioSink(KitAudioSink* sink) {
    g_sink = sink;
}

KitAudioSink& kitAudioSink() {
    static MixerSink mixer;
    // Chosen afresh on each call.
    return g_sink ? *g_sink : mixer;
}

}  // namespace host
