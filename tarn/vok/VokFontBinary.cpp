/*
 * Walks a chunked font file in memory and returns pointers into it without copying, so results
 * last only as long as the buffer. NextChunk validates one header and gives the next offset; the
 * two finders rely on it for every step.
 */
#include "tarn/vok/VokFontBinary.h"

#include <cstring>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqLog.h"

namespace {

// Compares exactly four bytes, with no terminator expected in the file.
bool tagIs(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

}  // namespace

// Sums are made in 64 bits so that huge sizes cannot wrap past the bounds test. A 16-byte header
// with 48 bytes of data at offset 0 gives 64, accepted if the file has at least 64 bytes. A valid
// result is at least 16, so 0 can only mean failure.
uint32_t VokFontBinary::NextChunk(const uint8_t* b, uint32_t size, uint32_t at) {
    if (at % 4 != 0 || uint64_t(at) + 16 > size)
        return 0;
    const uint8_t* h = b + at;
    const uint32_t dataSize = SvLoadU32(h + 4), headerSize = SvLoadU32(h + 8),
                   flags = SvLoadU32(h + 12);
    const bool first = flags < 0x10000000u && headerSize >= 16;
    const bool second = (flags >> 28) == 1 && headerSize >= 32;
    if (!first && !second)
        return 0;
    // The second form's own data (at +20) must lie inside its data area.
    if (second && (uint64_t(at) + 32 > size || SvLoadU32(h + 20) > dataSize))
        return 0;
    const uint64_t next = uint64_t(at) + headerSize + dataSize;
    if (next > size || next % 4 != 0)
        return 0;
    return uint32_t(next);
}

SvChunkHeader* VokFontBinary::FindChunk(const void* binary, uint32_t size, const char* tag,
                                        uint32_t limit) {
    const auto* b = static_cast<const uint8_t*>(binary);
    if (!b)
        return nullptr;
    uint32_t at = 0;
    while (true) {
        // Validated before the tag is compared, so a returned chunk lies wholly inside the file.
        const uint32_t next = NextChunk(b, size, at);
        if (!next) {
            YqPrintf("illigal chunk\n");
            return nullptr;
        }
        if (tagIs(b + at, tag))
            return reinterpret_cast<SvChunkHeader*>(const_cast<uint8_t*>(b + at));
        if (tagIs(b + at, "EOFC"))
            return nullptr;
        if ((limit && next >= limit) || next >= size)
            return nullptr;
        at = next;
    }
}

int VokFontBinary::FindFontChunks(const void* binary, uint32_t size, SvChunkHeader* out[5]) {
    for (int i = 0; i < 5; ++i)
        out[i] = nullptr;
    const auto* b = static_cast<const uint8_t*>(binary);
    SvChunkHeader* sfnt = FindChunk(binary, size, "SFNT");
    if (!sfnt)
        return 0;
    uint32_t at = uint32_t(reinterpret_cast<const uint8_t*>(sfnt) - b);
    out[0] = sfnt;
    for (int i = 1; i < 5; ++i) {
        at = NextChunk(b, size, at);
        // The chunk after must itself be whole and not the end chunk.
        if (!at || !NextChunk(b, size, at) || tagIs(b + at, "EOFC"))
            break;
        if (i == 4 && !tagIs(b + at, "HFPR"))
            break;
        out[i] = reinterpret_cast<SvChunkHeader*>(const_cast<uint8_t*>(b + at));
    }
    // A partial font is not handed out: the whole array is cleared again.
    if (!out[1] || !out[2] || !out[3]) {
        for (int i = 0; i < 5; ++i)
            out[i] = nullptr;
        return 0;
    }
    return 1;
}
