#pragma once
// A sound bank as the sequence library binds it: a program header (programs and tones) and a
// wave body of ADPCM waves. Layout of the program header (little-endian):
//   0x00 "SPHD", header size, body size, version 1, tone section offset,
//   0x14 program section offset, two reserved words                         (32 bytes)
//   each section: "PROG"/"TONE", section size, record count, record size, 4 reserved words
//   (32 bytes), then its records: programs of 96 bytes (the program's own note, the one a
//   sound effect plays, is the word at byte 0x30), tones of 32 bytes.
// What programs and tones hold beyond these fields (the console's own extra words) is not
// known; they are reserved and ignored. Binding copies both parts and checks every offset and
// count, so an unknown or corrupt bank is refused, never read out of bounds.
// Part of platform/audio; uses only the C++ standard library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace host {

struct SsProgramHeader {
    char magic[4];  // "SPHD"
    uint32_t headerSize;
    uint32_t bodySize;
    uint32_t version;
    uint32_t toneSectionOffset;
    uint32_t programSectionOffset;
    uint32_t reserved[2];
};
static_assert(sizeof(SsProgramHeader) == 32);
static_assert(offsetof(SsProgramHeader, programSectionOffset) == 0x14);

struct SsSectionHeader {
    char magic[4];  // "PROG" or "TONE"
    uint32_t size;  // bytes including this header
    uint32_t count;
    uint32_t recordSize;
    uint32_t reserved[4];
};
static_assert(sizeof(SsSectionHeader) == 32);

struct SsProgramRecord {
    uint32_t firstTone;
    uint32_t toneCount;
    uint8_t volume;  // 0..127
    uint8_t pan;     // 0..127, 64 centre
    uint8_t priority;
    uint8_t flags;
    uint32_t reserved0[9];
    uint32_t note;  // the program's own note
    uint32_t reserved1[11];
};
static_assert(sizeof(SsProgramRecord) == 96);
static_assert(offsetof(SsProgramRecord, note) == 0x30);

struct SsToneRecord {
    uint8_t keyLow;  // key range, inclusive
    uint8_t keyHigh;
    uint8_t rootKey;      // the key that plays the wave at its own rate
    int8_t fineTune;      // cents
    uint8_t volume;       // 0..127
    uint8_t pan;          // 0..127, 64 centre
    uint8_t effect;       // non-zero: sent to the effect
    uint8_t flags;        // bit 0: honour the wave's loop flags
    uint32_t waveOffset;  // in the body, 16-byte aligned
    uint32_t waveSize;    // whole 16-byte blocks
    uint32_t sampleRate;  // Hz of the wave (0: 44100)
    uint16_t adsr1;
    uint16_t adsr2;
    uint32_t reserved[2];
};
static_assert(sizeof(SsToneRecord) == 32);

constexpr uint32_t kSsBankVersion = 1;
constexpr uint8_t kSsToneLoop = 0x01;

class SoundBank {
  public:
    enum class Result { Ok, Unknown, Corrupt };

    // Checks and copies a bank. `headerAvail` and `bodyAvail` bound how far the parts may be
    // read (the sizes the header declares must fit in them).
    Result load(const uint8_t* header, size_t headerAvail, const uint8_t* body, size_t bodyAvail);

    int programCount() const { return static_cast<int>(programs_.size()); }
    const SsProgramRecord* program(int index) const;
    // The tone of a program that covers `note`, or nullptr.
    const SsToneRecord* findTone(int program, int note) const;
    const uint8_t* wave(const SsToneRecord& tone) const { return body_.data() + tone.waveOffset; }

  private:
    HostVector<SsProgramRecord> programs_;
    HostVector<SsToneRecord> tones_;
    HostVector<uint8_t> body_;
};

}  // namespace host
