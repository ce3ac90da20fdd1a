#pragma once
// Small fixtures of the audio tests: hand-made ADPCM waves and banks.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/AdpcmDecoder.h"
#include "platform/audio/SoundBankBuilder.h"
#include "platform/mem/GuestMemory.h"

namespace audiotest {

// `blocks` ADPCM blocks whose every sample is 16384 (filter 0, shift 0, nibble 4); with `loop`
// the wave loops from its first block.
inline std::vector<uint8_t> constantWave(int blocks, bool loop) {
    std::vector<uint8_t> w(static_cast<size_t>(blocks) * 16, 0x44);
    for (int b = 0; b < blocks; ++b) {
        w[b * 16] = 0x00;
        w[b * 16 + 1] = 0;
    }
    if (loop) {
        w[1] |= host::kAdpcmFlagLoopStart;
        w[(blocks - 1) * 16 + 1] |= host::kAdpcmFlagEnd | host::kAdpcmFlagRepeat;
    } else {
        w[(blocks - 1) * 16 + 1] |= host::kAdpcmFlagEnd;
    }
    return w;
}

// ADSR words: instant attack, no decay (sustain level 15), steady sustain, linear release of
// 16 per sample (2048 samples from full).
constexpr uint16_t kAdsr1 = 0x000F;
constexpr uint16_t kAdsr2 = 0x1FC0 | 10;

inline host::SsToneRecord tone(uint32_t offset, uint32_t size, bool loop, uint8_t low = 0,
                               uint8_t high = 127, uint8_t root = 60) {
    host::SsToneRecord t{};
    t.keyLow = low;
    t.keyHigh = high;
    t.rootKey = root;
    t.volume = 127;
    t.pan = 64;
    t.flags = loop ? host::kSsToneLoop : 0;
    t.waveOffset = offset;
    t.waveSize = size;
    t.sampleRate = 44100;
    t.adsr1 = kAdsr1;
    t.adsr2 = kAdsr2;
    return t;
}

// A bank of two programs: 0 a looping constant tone, 1 a one-shot of 10 blocks (280 samples).
inline host::SoundBankBuilder twoProgramBank() {
    host::SoundBankBuilder b;
    const auto loopWave = constantWave(2, true);
    const auto shotWave = constantWave(10, false);
    const uint32_t lo = b.addWave(loopWave);
    const uint32_t so = b.addWave(shotWave);
    b.addProgram(b.addTone(tone(lo, 32, true)), 1, 60);
    b.addProgram(b.addTone(tone(so, 160, false)), 1, 72);
    return b;
}

// Copies bytes into guest memory at `addr` and returns the host pointer.
inline void* toGuest(uint32_t addr, const std::vector<uint8_t>& bytes) {
    void* p = guest::toHost(addr);
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

}  // namespace audiotest

namespace audiotest {

// A format-0 standard MIDI file of one track from raw track events (delta times included).
inline std::vector<uint8_t> smf(const std::vector<uint8_t>& track, uint16_t division = 96) {
    std::vector<uint8_t> f = {'M',
                              'T',
                              'h',
                              'd',
                              0,
                              0,
                              0,
                              6,
                              0,
                              0,
                              0,
                              1,
                              static_cast<uint8_t>(division >> 8),
                              static_cast<uint8_t>(division)};
    const uint32_t n = static_cast<uint32_t>(track.size()) + 4;
    // Appended byte by byte: GCC 12 misreads initializer-list inserts here as out of bounds.
    for (uint8_t b : {uint8_t('M'), uint8_t('T'), uint8_t('r'), uint8_t('k'), uint8_t(n >> 24),
                      uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)})
        f.push_back(b);
    for (uint8_t b : track)
        f.push_back(b);
    for (uint8_t b : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x2F), uint8_t(0x00)})
        f.push_back(b);
    return f;
}

// Note 60 on channel 0 from tick 0 to tick 96 (0.5 s at the default tempo); the track ends at
// tick 192 (1 s).
inline std::vector<uint8_t> halfSecondNote() {
    return smf({0x00, 0x90, 60, 127, 0x60, 0x80, 60, 0, 0x60, 0xFF, 0x01, 0x00});
}

}  // namespace audiotest
