#pragma once
// Writers of font chunks as the graphics library's glyph textures read them: an ASCII or
// Shift-JIS font (16-byte header, then cell height and width, two block offsets, the type code
// and the glyph bitmaps), extra-table glyph data and its code/offset table, and "HFPR" widths.
// Tool module; it may use tarn/sv.
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// `glyphs` bitmaps one after another; `wide`: the 224-character set (flags bit 1).
Chunk fontChunk(const char* tag, int width, int height, uint32_t type, const Bytes& glyphs,
                bool wide = false, uint32_t block2 = 0, uint32_t block3 = 0);
Chunk extraGlyphs(const Bytes& glyphs);
Chunk extraTable(const std::vector<std::pair<uint32_t, uint32_t>>& codeOffsets);
Chunk widthChunk(const Bytes& widths);

}  // namespace tarnfix
