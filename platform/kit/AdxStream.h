#pragma once
// ADX ADPCM streams: the big-endian header (0x8000, data offset, encoding 3, 18-byte blocks of
// 4-bit samples, channels, rate, sample count, high-pass frequency, version 3 or 4 with the
// loop points) and the decoder: per channel, each block holds a 16-bit scale and 32 samples
// predicted from the two previous ones with coefficients derived from the high-pass
// frequency. Channels' blocks are interleaved frame by frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace kit {

struct AdxHeader {
    uint32_t dataOffset = 0;  // first block
    uint8_t encoding = 0, blockSize = 0, sampleBits = 0, channels = 0;
    uint32_t sampleRate = 0, totalSamples = 0;
    uint16_t highpass = 0;
    uint8_t version = 0;
    bool loop = false;
    uint32_t loopStart = 0, loopEnd = 0;  // samples; the loop plays [loopStart, loopEnd)
    int32_t coef1 = 0, coef2 = 0;         // prediction coefficients, 12 fraction bits

    uint32_t samplesPerBlock() const { return (blockSize - 2u) * 8u / sampleBits; }
    // Bytes from the stream's start up to the end of the last block of samples.
    uint64_t streamBytes() const;
};

constexpr int kAdxMaxChannels = 2;

// False when the bytes are not a supported ADX header (or not all of it is given).
bool parseAdxHeader(const uint8_t* p, size_t size, AdxHeader& out);
// The published coefficient pair for a high-pass frequency and rate.
void adxCoefficients(uint32_t highpass, uint32_t rate, int32_t& coef1, int32_t& coef2);

class AdxDecoder {
  public:
    enum class Result { Ok, NeedData, End, Error };

    void reset(const AdxHeader& header);
    // Decodes up to `frames` interleaved frames from the stream's first `available` bytes.
    // Returns the frames written; `why` tells why fewer came (more bytes needed, the end).
    int decode(const uint8_t* data, size_t available, int16_t* out, int frames, bool loop,
               Result& why);
    uint32_t position() const { return position_; }
    uint32_t loopCount() const { return loops_; }
    // Bytes the decoder needs loaded before it can go on from where it is.
    uint64_t bytesNeeded() const;

  private:
    bool decodeBlock(const uint8_t* data, size_t available);
    template <int Channels>
    void decodeChannels(const uint8_t* blocks, uint32_t spb);

    AdxHeader h_;
    uint32_t position_ = 0;  // next sample to hand out
    uint32_t block_ = 0;     // block held in samples_ (~0 when none)
    int32_t hist_[kAdxMaxChannels][2] = {};
    int32_t loopHist_[kAdxMaxChannels][2] = {};
    bool loopSaved_ = false;
    uint32_t loops_ = 0;
    host::HostVector<int16_t> samples_;  // decoded block, frames of interleaved channels
};

}  // namespace kit
