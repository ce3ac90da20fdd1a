#pragma once
// What the kit's stream players (ADX and ATRAC) share: the handle list, the stream input (a
// memory block, or a file read into a buffer a refill at a time), the output sink and the
// volume curve.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/base/HostAllocator.h"
#include "platform/kit/AdxFile.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/KitAudioSink.h"

namespace kit {

// Linear gain of a player volume (0 .. ADXT_MIN_VOL, in tenths of a decibel).
float playerGain(int32_t vol);

struct StreamPlayerState {
    int32_t maxChannels = 0;
    int32_t status = ADXT_STAT_STOP;
    int32_t error = ADXT_ERR_OK;
    int32_t volume = 0;

    const uint8_t* mem = nullptr;
    uint64_t memSize = 0;
    host::KitFileReader file;
    uint64_t fileBase = 0, fileSize = 0;
    host::HostVector<uint8_t> buffer;

    int sinkId = 0;
    bool decodeEnded = false;
    uint64_t samplesOut = 0;

    const uint8_t* data() const { return mem ? mem : buffer.data(); }
    uint64_t available() const { return mem ? memSize : buffer.size(); }
    uint64_t total() const { return mem ? memSize : fileSize; }

    // One refill of up to `bytes` from the file; false on a read error.
    bool refill(uint64_t bytes);
    // Opens the output at the player's volume; false when the sink refuses it.
    bool openSink(int sampleRate, int channels, host::KitAudioSink::Pull pull);
    void closeSink();
    // Drops the input and the sink.
    void release();
    // Opens file `flid` of partition `ptid` as the input; false when it cannot be read.
    bool openPartitionFile(int32_t ptid, int32_t flid);
    void setMemory(const void* data, int32_t size);
};

// The live handles of one player kind.
template <class Obj>
class PlayerList {
  public:
    bool valid(const Obj* h) const {
        for (const auto& p : list_) {
            if (p.get() == h)
                return true;
        }
        return false;
    }
    Obj* create(int32_t maxChannels) {
        list_.push_back(std::make_unique<Obj>());
        list_.back()->maxChannels = maxChannels;
        return list_.back().get();
    }
    // `stop` runs on the handle before it goes.
    template <class Stop>
    void destroy(Obj* h, Stop stop) {
        if (!valid(h))
            return;
        stop(*h);
        std::erase_if(list_, [&](const auto& p) { return p.get() == h; });
    }
    template <class Stop>
    void clear(Stop stop) {
        for (auto& h : list_)
            stop(*h);
        list_.clear();
    }
    template <class F>
    void forEach(F f) {
        for (auto& h : list_)
            f(*h);
    }

  private:
    host::HostVector<std::unique_ptr<Obj>> list_;
};

}  // namespace kit
