#include "platform/audio/AdpcmDecoder.h"

#include <algorithm>

namespace host {

uint8_t AdpcmDecoder::decodeBlock(const uint8_t* block, int16_t* out) {
    int shift = block[0] & 0x0F;
    int filter = block[0] >> 4;
    filter = std::min(filter, 4);
    shift = std::min(shift, 12);
    const int f0 = kFilters[filter][0];
    const int f1 = kFilters[filter][1];
    for (int i = 0; i < kAdpcmBlockSamples; ++i) {
        const uint8_t byte = block[2 + i / 2];
        const int nibble = (i & 1) ? (byte >> 4) : (byte & 0x0F);
        // Sign-extend the nibble into the top of a 16-bit word, then scale down by the shift.
        const int16_t raw = static_cast<int16_t>(static_cast<uint16_t>(nibble << 12));
        int sample = raw >> shift;
        sample += (hist1_ * f0 + hist2_ * f1 + 32) >> 6;
        sample = std::clamp(sample, -32768, 32767);
        out[i] = static_cast<int16_t>(sample);
        hist2_ = hist1_;
        hist1_ = sample;
    }
    return block[1];
}

}  // namespace host
