#pragma once
// The reading cursor of "HSL" data: a byte-coded tree of named nodes and values with a shared
// string table, stored in a "GHSL" graphics data chunk. The cursor is two guest-address words.
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"

struct HslValue {
    int32_t kind;  // 0, 1 integer; 2 string (payload: its address); 3 missing
    uint32_t payload;
};

class HslCursor {
  public:
    static constexpr uint8_t kNode = 0x00;
    static constexpr uint8_t kValue = 0x80;
    static constexpr uint8_t kEndOrLink = 0xC0;

    HslCursor() = default;

    // 1 when the chunk is a "GHSL" chunk with a payload whose string table lies inside it;
    // otherwise 0 and the cursor is unchanged.
    int Open(SvChunkHeader* chunk);
    static uint32_t CodeClass(uint8_t byte) { return byte & 0xC0u; }
    static int32_t ReadInt(const uint8_t* bytes, int length);
    // Address of string `index` (0 when there is no table or the index is not below N).
    uint32_t String(uint32_t index) const;
    const char* StringText(uint32_t index) const;
    HslValue MakeValue(int32_t kind, uint32_t payload) const;

    guest::GuestPtr<const uint8_t> position;
    guest::GuestPtr<const uint8_t> stringTable;
};
static_assert(sizeof(HslCursor) == 8);
