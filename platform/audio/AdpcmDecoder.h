#pragma once
// Decoder of the voice core's 4-bit ADPCM: 16-byte blocks of a shift/filter byte, a flag byte
// and 28 samples in 14 bytes (low nibble first), predicted by one of five filters.
// Part of platform/audio; uses only the C++ standard library.
#include <cstdint>

namespace host {

// Flag byte of a block.
constexpr uint8_t kAdpcmFlagEnd = 0x01;        // last block of the wave or of the loop
constexpr uint8_t kAdpcmFlagRepeat = 0x02;     // with End: jump back to the loop start
constexpr uint8_t kAdpcmFlagLoopStart = 0x04;  // the loop starts at this block
constexpr int kAdpcmBlockBytes = 16;
constexpr int kAdpcmBlockSamples = 28;

class AdpcmDecoder {
  public:
    // Filter coefficient pairs (in 1/64) applied to the two previous samples.
    static constexpr int kFilters[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

    // Decodes one block into 28 samples and returns its flag byte. A filter number above 4 or a
    // shift above 12 is treated as the nearest valid one, so corrupt data stays bounded.
    uint8_t decodeBlock(const uint8_t* block, int16_t* out);
    void reset() { hist1_ = hist2_ = 0; }
    // The last two samples given out (0 before any), which the next block is predicted from.
    int history1() const { return hist1_; }
    int history2() const { return hist2_; }
    void setHistory(int hist1, int hist2) {
        hist1_ = hist1;
        hist2_ = hist2;
    }

  private:
    int hist1_ = 0;
    int hist2_ = 0;
};

}  // namespace host
