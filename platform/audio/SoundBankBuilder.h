#pragma once
// Writes sound banks in the layout SoundBank reads (program header and wave body), and encodes
// 16-bit PCM into the voice core's ADPCM blocks. Used by tests and the sample-data builders.
// Part of platform/audio; uses only the C++ standard library.
#include <cstdint>
#include <vector>

#include "platform/audio/SoundBank.h"

namespace host {

// Encodes PCM into whole ADPCM blocks (filter and shift chosen per block for the least error).
// With `loopStartBlock` >= 0 the wave loops from that block to its end; otherwise the last
// block carries the end flag alone.
std::vector<uint8_t> encodeAdpcm(const std::vector<int16_t>& pcm, int loopStartBlock = -1);

class SoundBankBuilder {
  public:
    // Adds a wave to the body; returns its offset.
    uint32_t addWave(const std::vector<uint8_t>& adpcm);
    // Adds a tone (its fields as given; waveOffset/waveSize from addWave's wave).
    uint32_t addTone(const SsToneRecord& tone);
    // Adds a program over tones [firstTone, firstTone + toneCount).
    uint32_t addProgram(uint32_t firstTone, uint32_t toneCount, uint32_t note = 60,
                        uint8_t volume = 127, uint8_t pan = 64);

    std::vector<uint8_t> header() const;
    const std::vector<uint8_t>& body() const { return body_; }

  private:
    std::vector<SsProgramRecord> programs_;
    std::vector<SsToneRecord> tones_;
    std::vector<uint8_t> body_;
};

}  // namespace host
