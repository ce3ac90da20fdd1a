/*
 * Describes fonts as Chunk values: the builders set a tag and own data, copy bitmaps and widths
 * through unchecked, and serialise nothing themselves.
 */
#include "tools/tarnfixtures/FontBuilder.h"

namespace tarnfix {

Chunk fontChunk(const char* tag, int width, int height, uint32_t type, const Bytes& glyphs,
                bool wide, uint32_t block2, uint32_t block3) {
    Chunk c;
    c.tag = tag;
    c.version = 0;
    c.extraFlags = wide ? 2u : 0u;
    // Height takes the low half and width the high half: 16 wide by 24 high gives 0x00100018.
    appendU32(c.own, uint32_t(height & 0xFFFF) | uint32_t(width & 0xFFFF) << 16);
    appendU32(c.own, block2);
    appendU32(c.own, block3);
    appendU32(c.own, type);
    c.own.insert(c.own.end(), glyphs.begin(), glyphs.end());
    return c;
}

Chunk extraGlyphs(const Bytes& glyphs) {
    Chunk c;
    c.tag = "HFEX";
    c.version = 0;
    c.own = glyphs;
    return c;
}

Chunk extraTable(const std::vector<std::pair<uint32_t, uint32_t>>& codeOffsets) {
    Chunk c;
    c.tag = "HFET";
    // Pairs keep the caller's order; nothing is sorted or merged here.
    for (auto [code, offset] : codeOffsets) {
        appendU32(c.own, code);
        appendU32(c.own, offset);
    }
    return c;
}

Chunk widthChunk(const Bytes& widths) {
    Chunk c;
    c.tag = "HFPR";
    c.own = widths;
    return c;
}

}  // namespace tarnfix
