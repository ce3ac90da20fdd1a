#pragma once
// The font binary: a chunk file that starts with "SFNT". Its "SFNT" chunk and the three chunks
// after it make the font, with a fifth chunk used only when it is "HFPR" (widths). Every chunk is
// bounded by the file: a header or data reaching past the end, a header that is not on a 4-byte
// boundary or of neither header form ends the walk.
#include <cstdint>

struct SvChunkHeader;

class VokFontBinary {
  public:
    // The chunks of the font: [0] "SFNT", [1..3] the three after it, [4] "HFPR" or null. 1 when
    // the first four are present, else 0 ("[FTL] Font binary error." is the caller's).
    static int FindFontChunks(const void* binary, uint32_t size, SvChunkHeader* out[5]);
    // The first chunk tagged `tag`, walking from the start: null at "EOFC", at an invalid
    // header ("illigal chunk") and, with a nonzero limit, when the next chunk starts at or beyond
    // start + limit.
    static SvChunkHeader* FindChunk(const void* binary, uint32_t size, const char* tag,
                                    uint32_t limit = 0);
    // Offset of the chunk after the one at `at`, or 0 when the header at `at` is not valid
    // within `size` bytes.
    static uint32_t NextChunk(const uint8_t* binary, uint32_t size, uint32_t at);
};
