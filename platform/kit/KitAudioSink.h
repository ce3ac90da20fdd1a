#pragma once
// Where the kit's stream players send their PCM: by default the platform's audio mixer, which
// pulls each playing stream at its own rate; tests put a sink of their own in its place.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/base/HostAllocator.h"

namespace host {

class KitAudioSink {
  public:
    using Pull = HostFunction<size_t(int16_t* out, size_t frames)>;
    virtual ~KitAudioSink() = default;
    // A stream of interleaved 16-bit frames; returns its id (> 0) or 0 when refused.
    virtual int open(int sampleRate, int channels, Pull pull) = 0;
    virtual void close(int id) = 0;
    virtual void setVolume(int id, float linear) = 0;
    virtual void setPan(int id, float pan) = 0;  // -1 left .. +1 right
};

// null puts the mixer back.
void setKitAudioSink(KitAudioSink* sink);
KitAudioSink& kitAudioSink();

}  // namespace host
