#pragma once
// The debug print's built-in font: an "HTSF" chunk holding one 4-bit GIM image of 256 x 128
// texels (16 x 8 cells of 16 x 16 for bytes 0-127) with a 16-entry 4-4-4-4 palette.
#include <cstdint>

// Bytes of the chunk (header and own data).
constexpr uint32_t kSvPrintFontChunkBytes = 32 + 16656;
// Writes the chunk at `out` (kSvPrintFontChunkBytes bytes, 16-byte aligned).
void SvBuildPrintFont(uint8_t* out);
