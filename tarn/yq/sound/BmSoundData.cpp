/*
 * Reads chunk headers and voice-pack tables and lays chunks one after another in areas of fixed
 * capacity. BmChunkBody is the gate for the placing methods: it yields a body size only if the
 * body lies inside the given bytes. Each placement then tests the room left, copies, and advances
 * fill last, so a refusal changes nothing. Voice packs are checked in the source and have their
 * offsets rewritten only in the copy.
 */
#include "tarn/yq/sound/BmSoundData.h"

#include <cstring>

namespace {

// Copies the bytes instead of casting the pointer, so p needs no alignment.
uint32_t word(const uint8_t* p, uint32_t i) {
    uint32_t v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
}

}  // namespace

bool BmChunkBody(const uint8_t* data, uint32_t size, uint32_t& bodySize) {
    bodySize = 0;
    if (data == nullptr || size < kBmChunkHeaderSize)
        return false;
    // Only the top four bits of word 3 choose: 0x10000000 takes word 5, 0x0FFFFFFF takes word 1.
    const uint32_t body = (word(data, 3) >> 28) != 0 ? word(data, 5) : word(data, 1);
    // The subtraction cannot wrap because size is at least 32 here, while body + 32 could. With
    // size 100 the largest body accepted is 68.
    if (body > size - kBmChunkHeaderSize)
        return false;
    bodySize = body;
    return true;
}

int32_t BmMusicPartCount(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size < kBmChunkHeaderSize)
        return 0;
    return int32_t(word(data, 7) >> 16);
}

bool BmCheckVoicePack(const uint8_t* pack, uint32_t size) {
    uint32_t body;
    // The entry count lies in the first 8 bytes, and body - 8 below must not wrap.
    if (!BmChunkBody(pack, size, body) || body < 8)
        return false;
    const uint8_t* b = pack + kBmChunkHeaderSize;
    const uint32_t count = word(b, 1);
    // Dividing avoids the overflow that count * 16 could have. A body of 40 bytes has room for (40
    // - 8) / 16 = 2 entries.
    if (count > (body - 8) / kBmVoiceEntrySize)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t off = word(b + 8 + i * kBmVoiceEntrySize, 3);
        if (off >= body)
            return false;
    }
    return true;
}

bool BmFixVoicePack(uint8_t* pack, uint32_t size, uint32_t guestBody) {
    if (!BmCheckVoicePack(pack, size))
        return false;
    if (guestBody == 0)
        return true;
    const uint32_t count = word(pack + kBmChunkHeaderSize, 1);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* e = pack + kBmChunkHeaderSize + 8 + i * kBmVoiceEntrySize;
        // Offset 0x40 with a body at 0x1000 becomes 0x1040. This may run only once per copy, since
        // afterwards the field holds an address and no longer an offset.
        const uint32_t address = guestBody + word(e, 3);
        std::memcpy(e + 12, &address, 4);
    }
    return true;
}

uint32_t BmVoicePackCount(const uint8_t* pack) {
    return word(pack + kBmChunkHeaderSize, 1);
}

BmVoiceEntry BmVoicePackEntry(const uint8_t* pack, uint32_t i) {
    BmVoiceEntry e;
    std::memcpy(&e, pack + kBmChunkHeaderSize + 8 + i * kBmVoiceEntrySize, sizeof e);
    return e;
}

uint8_t* BmSoundArea::PlaceChunk(const uint8_t* chunk, uint32_t size) {
    uint32_t body;
    if (base == nullptr || !BmChunkBody(chunk, size, body))
        return nullptr;
    const uint32_t whole = body + kBmChunkHeaderSize;
    if (!BmAreaFits(fill, whole, capacity))
        return nullptr;
    uint8_t* at = base + fill;
    std::memcpy(at, chunk, whole);
    fill += whole;
    return at;
}

uint8_t* BmSoundArea::AppendBody(const uint8_t* chunk, uint32_t size) {
    uint32_t body;
    if (base == nullptr || !BmChunkBody(chunk, size, body) || !BmAreaFits(fill, body, capacity))
        return nullptr;
    uint8_t* at = base + fill;
    // An empty body still succeeds: fill stays put and the current end is returned.
    if (body != 0)
        std::memcpy(at, chunk + kBmChunkHeaderSize, body);
    fill += body;
    return at;
}

uint8_t* BmSoundArea::PlaceVoicePack(const uint8_t* pack, uint32_t size, uint32_t guestBase) {
    uint32_t body;
    if (base == nullptr || !BmChunkBody(pack, size, body))
        return nullptr;
    const uint32_t whole = body + kBmChunkHeaderSize;
    // Checking before the copy means the fix below, run on the same bytes and size, passes its own
    // check, so its result is not tested.
    if (!BmAreaFits(fill, whole, capacity) || !BmCheckVoicePack(pack, whole))
        return nullptr;
    uint8_t* at = base + fill;
    std::memcpy(at, pack, whole);
    // Uses fill before it advances: guest base 0x1000 and fill 0x40 put the body at 0x1060.
    BmFixVoicePack(at, whole, guestBase + fill + kBmChunkHeaderSize);
    fill += whole;
    return at;
}
