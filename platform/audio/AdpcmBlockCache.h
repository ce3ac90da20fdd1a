#pragma once
// Decoded ADPCM blocks kept by their bytes and the history they start from. A block decodes to
// the same samples whenever both are the same, as a looping wave's blocks do on every pass and
// an instrument's on every note: those are copied instead of decoded again. Part of
// platform/audio; uses platform/base.
#include <cstdint>

#include "platform/audio/AdpcmDecoder.h"
#include "platform/base/HostAllocator.h"

namespace host {

class AdpcmBlockCache {
  public:
    // What decoder.decodeBlock(block, out) gives (the samples, the flag byte and the decoder's
    // history after the block), from the cache when it holds the block with that history.
    uint8_t decode(AdpcmDecoder& decoder, const uint8_t* block, int16_t* out);
    // Starts loading the entry a later decode(block) from that history looks at, so that it is
    // at hand by then (the table is far larger than the first-level cache). Changes nothing.
    void prefetch(const uint8_t* block, int16_t hist1, int16_t hist2) const;
    // Forgets every block.
    void clear();

  private:
    static uint32_t slotOf(const uint8_t* block, int16_t hist1, int16_t hist2);
    struct Entry {
        uint8_t bytes[kAdpcmBlockBytes];
        int16_t hist1, hist2;
        uint32_t generation;  // 0: empty
        int16_t samples[kAdpcmBlockSamples];
    };
    static constexpr uint32_t kEntries = 2048;  // a power of two
    HostVector<Entry> entries_;
    uint32_t generation_ = 1;
};

}  // namespace host
