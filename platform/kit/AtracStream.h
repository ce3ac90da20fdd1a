#pragma once
// ATRAC3plus streams: the RIFF "WAVE" container (an extensible "fmt " chunk naming the codec,
// the frame size as the block alignment, the sample count of "fact", the loop of "smpl", and
// the frames in "data"), and a frame decoder over FFmpeg's libavcodec that gives 16-bit
// interleaved PCM.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace kit {

struct AtracHeader {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;    // bytes of one frame
    uint32_t dataOffset = 0;    // first frame
    uint32_t dataSize = 0;      // whole frames only
    uint32_t totalSamples = 0;  // from "fact", else from the frames
    uint32_t skipSamples = 0;   // decoder delay at the start, from "fact"
    bool loop = false;
    uint32_t loopStart = 0, loopEnd = 0;  // samples, [start, end]
    static constexpr uint32_t kSamplesPerFrame = 2048;
    uint64_t streamBytes() const { return uint64_t(dataOffset) + dataSize; }
    uint32_t frameCount() const { return blockAlign ? dataSize / blockAlign : 0; }
};

// False when the bytes are not an ATRAC3plus RIFF header (or not all of it is given).
bool parseAtracHeader(const uint8_t* p, size_t size, AtracHeader& out);

class AtracDecoder {
  public:
    AtracDecoder();
    ~AtracDecoder();
    AtracDecoder(const AtracDecoder&) = delete;
    AtracDecoder& operator=(const AtracDecoder&) = delete;
    // False when the codec is not available or does not take the parameters.
    bool open(const AtracHeader& header);
    void close();
    // Decodes one frame (blockAlign bytes) and appends its samples, interleaved; false on a
    // frame the codec rejects.
    bool decodeFrame(const uint8_t* frame, std::vector<int16_t>& out);
    bool decodeFrame(const uint8_t* frame, host::HostVector<int16_t>& out);
    // Drops the codec's history (a loop jump restarts it).
    void flush();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kit
