#include "platform/audio/AdpcmDecoder.h"

#include <algorithm>

namespace host {

namespace {

// The prediction run through a block's scaled nibbles with the filter's pair as constants (the
// multiplies become shifts and adds; the chain from sample to sample is what limits the speed).
template <int F0, int F1>
void predict(const int* raw, int16_t* out, int& hist1, int& hist2) {
    int h1 = hist1, h2 = hist2;
    for (int i = 0; i < kAdpcmBlockSamples; ++i) {
        int sample = raw[i] + ((h1 * F0 + h2 * F1 + 32) >> 6);
        // The clamp as a rarely taken branch, off the chain.
        if (__builtin_expect(sample != static_cast<int16_t>(sample), 0))
            sample = sample < 0 ? -32768 : 32767;
        out[i] = static_cast<int16_t>(sample);
        h2 = h1;
        h1 = sample;
    }
    hist1 = h1;
    hist2 = h2;
}

}  // namespace

uint8_t AdpcmDecoder::decodeBlock(const uint8_t* block, int16_t* out) {
    int shift = block[0] & 0x0F;
    int filter = block[0] >> 4;
    filter = std::min(filter, 4);
    shift = std::min(shift, 12);
    // Each nibble sign-extended into the top of a 16-bit word, then scaled down by the shift.
    int raw[kAdpcmBlockSamples];
    for (int i = 0; i < kAdpcmBlockSamples; ++i) {
        const uint8_t byte = block[2 + i / 2];
        const int nibble = (i & 1) ? (byte >> 4) : (byte & 0x0F);
        raw[i] = static_cast<int16_t>(static_cast<uint16_t>(nibble << 12)) >> shift;
    }
    static_assert(kFilters[0][0] == 0 && kFilters[0][1] == 0);
    switch (filter) {
        case 0:
            // No prediction: (0 + 0 + 32) >> 6 adds nothing, and a scaled nibble needs no clamp.
            for (int i = 0; i < kAdpcmBlockSamples; ++i)
                out[i] = static_cast<int16_t>(raw[i]);
            hist1_ = raw[kAdpcmBlockSamples - 1];
            hist2_ = raw[kAdpcmBlockSamples - 2];
            break;
        case 1:
            predict<kFilters[1][0], kFilters[1][1]>(raw, out, hist1_, hist2_);
            break;
        case 2:
            predict<kFilters[2][0], kFilters[2][1]>(raw, out, hist1_, hist2_);
            break;
        case 3:
            predict<kFilters[3][0], kFilters[3][1]>(raw, out, hist1_, hist2_);
            break;
        default:
            predict<kFilters[4][0], kFilters[4][1]>(raw, out, hist1_, hist2_);
            break;
    }
    return block[1];
}

}  // namespace host
