#include "tarn/framework/HslCursor.h"

#include <cstring>

#include "tarn/sv/SvBytes.h"

int HslCursor::Open(SvChunkHeader* chunk) {
    if (!chunk || !SvChunkIsTag(chunk, "GHSL") || !SvChunkHeaderSane(chunk))
        return 0;
    const uint32_t size = SvChunkOwnDataSize(chunk);
    const uint8_t* payload = SvChunkOwnData(chunk);
    // A missing payload has no string-table offset to read: the pack is damaged.
    if (!payload || size < 4)
        return 0;
    const uint32_t tableOffset = SvLoadU32(payload);
    if (uint64_t(tableOffset) + 4 > size)
        return 0;
    const uint8_t* table = payload + tableOffset;
    const uint64_t room = size - tableOffset;
    const uint32_t n = SvLoadU32(table);
    if (4 + uint64_t(n) * 4 > room)
        return 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t o = SvLoadU32(table + 4 + 4 * uint64_t(i));
        if (o >= room || !std::memchr(table + o, 0, size_t(room - o)))
            return 0;
    }
    stringTable = guest::GuestPtr<const uint8_t>(table);
    position = guest::GuestPtr<const uint8_t>(payload + 4);
    return 1;
}

int32_t HslCursor::ReadInt(const uint8_t* b, int length) {
    switch (length) {
        case 1:
            return int8_t(b[0]);
        case 2:
            return int16_t(uint16_t(b[0] | b[1] << 8));
        case 3: {
            const uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16;
            return (v & 0x800000u) ? int32_t(v | 0xFF000000u) : int32_t(v);
        }
        case 4:
            return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                           uint32_t(b[3]) << 24);
        default:
            return 0;
    }
}

uint32_t HslCursor::String(uint32_t index) const {
    if (!stringTable)
        return 0;
    const uint8_t* table = stringTable.get();
    if (index >= SvLoadU32(table))
        return 0;
    return stringTable.address() + SvLoadU32(table + 4 + 4 * uint64_t(index));
}

const char* HslCursor::StringText(uint32_t index) const {
    return guest::toHost<const char>(String(index));
}

HslValue HslCursor::MakeValue(int32_t kind, uint32_t payload) const {
    switch (kind) {
        case 0:
        case 1:
            return {kind, payload};
        case 2:
            return {kind, String(payload)};
        default:
            return {kind, 0};
    }
}
