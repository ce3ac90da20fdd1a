#pragma once
// Reading the sound server's data files: the chunk header of music parts, effect sheets and
// voice packs, the voice-pack entry table, and the capacity check of the server's memory areas.
// Everything is bounded by the data it is given.
#include <cstdint>

constexpr uint32_t kBmChunkHeaderSize = 32;
constexpr uint32_t kBmVoiceEntrySize = 16;

// The body size of the chunk at `data` (header word 1, or word 5 when the header's rule nibble is
// set). False when the header or the body does not lie inside `size` bytes.
bool BmChunkBody(const uint8_t* data, uint32_t size, uint32_t& bodySize);

// A music part's part count (header word 7, high 16 bits); 0 for a header shorter than 32 bytes.
int32_t BmMusicPartCount(const uint8_t* data, uint32_t size);

struct BmVoiceEntry {
    int32_t requestId;
    int32_t voiceId;
    int32_t reserved;
    uint32_t data;  // offset from the body start; an address once the pack is placed
};

// True when a voice pack's entry table and every entry's data offset lie inside its body.
bool BmCheckVoicePack(const uint8_t* pack, uint32_t size);
// Checks a voice pack (chunk header, body {word, entry count, entries}): the entry table and every
// entry's data offset must lie inside the body. On success, when `guestBody` is not 0 each offset
// is rewritten to guestBody + offset in `pack` (the placed copy). False (nothing rewritten) when
// any part lies outside.
bool BmFixVoicePack(uint8_t* pack, uint32_t size, uint32_t guestBody);

// The entry count and entry i of a checked pack (entries start 8 bytes into the body).
uint32_t BmVoicePackCount(const uint8_t* pack);
BmVoiceEntry BmVoicePackEntry(const uint8_t* pack, uint32_t i);

// True when `size` bytes fit at `fill` in an area of `capacity` bytes.
inline bool BmAreaFits(uint32_t fill, uint32_t size, uint32_t capacity) {
    return fill <= capacity && size <= capacity - fill;
}

// One of the sound server's memory areas (music, effects, voices): a block with a fill offset.
// Every placement checks fill + size against the capacity first and leaves the area unchanged
// when it does not fit or the data is broken. A null base is no area (nothing fits).
struct BmSoundArea {
    uint8_t* base = nullptr;
    uint32_t capacity = 0;
    uint32_t fill = 0;

    // Copies a chunk's header and body (an effect sheet); the copy, or null.
    uint8_t* PlaceChunk(const uint8_t* chunk, uint32_t size);
    // Appends a chunk's body (a music part); the start of the appended body, or null.
    uint8_t* AppendBody(const uint8_t* chunk, uint32_t size);
    // Copies a voice pack and turns its entry offsets into addresses of the copy (`guestBase` is
    // the guest address of `base`); the copy, or null.
    uint8_t* PlaceVoicePack(const uint8_t* pack, uint32_t size, uint32_t guestBase);
};
