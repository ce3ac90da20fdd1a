/*
 * Turns glyph cells into the font's chunk file. Glyphs come from patternFont or, through
 * sjisToUnicode, from renderFont, and both fill the same FontDesc that buildFontBinary packs. A
 * Shift-JIS glyph is placed by its code in one of three blocks, or appended to the extra glyphs
 * with a table entry. sampleFontBinary chains the code list, the rendering and the packing.
 */
#include "tools/tarnfont/TarnFontBuilder.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

#include "platform/font/FontRaster.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/FontBuilder.h"

namespace tarnfont {

namespace {

constexpr uint32_t kType = 16;  // 4 bits a pixel, high nibble first
constexpr uint32_t kSjisGlyphBytes = kCell * kCell / 2;
// ASCII glyph stride of the type: type x width x height / 16 bytes (the first half is read).
constexpr uint32_t kAsciiGlyphBytes = kType * kCell * kCell / 16;

// Two pixels share a byte, the left one in the high nibble: levels 9 and 15 become 0x9F. It writes
// 128 bytes, so an ASCII slot of 256 keeps its second half zero.
void packLevels(const FontGlyph& g, uint8_t* out) {
    for (int i = 0; i < kCell * kCell; i += 2)
        out[i / 2] = uint8_t((g.levels[size_t(i)] & 15) << 4 | (g.levels[size_t(i + 1)] & 15));
}

// Block and glyph index of a code inside the Shift-JIS chunk, or -1 (extra table).
int blockOf(uint32_t code, uint32_t* index) {
    // Each lead byte spans 192 indices. 0x82A0 gives (0x82 - 0x81) * 192 + 0x60 = 288 in the first
    // block. In the second range, trail bytes below 0x90 match no block, so 0x8940 goes to the
    // extra table.
    const uint32_t l = code >> 8 & 0xFF, t = code & 0xFF;
    if (code >= 0x8140 && code <= 0x839F && t >= 0x40) {
        *index = (l - 0x81) * 192 + (t - 0x40);
        return 0;
    }
    if (code >= 0x8890 && code <= 0x8FFF && t >= 0x90) {
        *index = (l - 0x88) * 192 + (t - 0x90);
        return 1;
    }
    if (code >= 0x9040 && code <= 0x987F && t >= 0x40) {
        *index = (l - 0x90) * 192 + (t - 0x40);
        return 2;
    }
    return -1;
}

}  // namespace

Bytes buildFontBinary(const FontDesc& font) {
    // ASCII: 96 glyphs; the space is drawn from glyph 95.
    Bytes ascii(96 * kAsciiGlyphBytes, 0);
    Bytes widths(96, uint8_t(kCell / 2));
    for (const FontGlyph& g : font.ascii) {
        // Only these codes have one of the 96 slots; another would index outside both arrays.
        if (g.code < 32 || g.code > 127)
            continue;
        const uint32_t i = g.code - 32;
        packLevels(g, ascii.data() + i * kAsciiGlyphBytes);
        widths[i] = uint8_t(std::clamp(g.width, 1, kCell));
    }
    // Slot 95 must stand for the space, so this runs after the loop and replaces whatever a glyph
    // of code 127 left there.
    widths[95] = widths[0];
    std::fill(ascii.begin() + 95 * kAsciiGlyphBytes, ascii.end(), 0);

    // Shift-JIS: three blocks, each as long as its last glyph needs; other codes in the extra
    // glyphs with their table.
    Bytes blocks[3];
    Bytes extra;
    std::vector<std::pair<uint32_t, uint32_t>> table;
    for (const FontGlyph& g : font.sjis) {
        uint32_t index = 0;
        const int b = blockOf(g.code, &index);
        uint8_t* at;
        if (b >= 0) {
            Bytes& block = blocks[b];
            // Grows only, so glyphs may come in any order and skipped indices stay blank. The
            // pointer is taken after the resize, which may move the data.
            if (block.size() < (index + 1) * kSjisGlyphBytes)
                block.resize((index + 1) * kSjisGlyphBytes, 0);
            at = block.data() + index * kSjisGlyphBytes;
        } else {
            // The offset is read before the extra data grows, so it is where this glyph begins: 0,
            // 128, 256 and so on.
            table.emplace_back(g.code, uint32_t(extra.size()));
            extra.resize(extra.size() + kSjisGlyphBytes, 0);
            at = extra.data() + extra.size() - kSjisGlyphBytes;
        }
        packLevels(g, at);
    }
    // Block offsets count from the chunk start: block 1 follows the 32-byte head.
    const uint32_t block2 = uint32_t(32 + blocks[0].size());
    // An empty block takes no room and shares its offset with the next one. The blocks must be
    // joined below in this same order.
    const uint32_t block3 = uint32_t(block2 + blocks[1].size());
    Bytes sjis = blocks[0];
    sjis.insert(sjis.end(), blocks[1].begin(), blocks[1].end());
    sjis.insert(sjis.end(), blocks[2].begin(), blocks[2].end());

    std::vector<tarnfix::Chunk> chunks;
    chunks.push_back(tarnfix::fontChunk("SFNT", kCell, kCell, kType, ascii));
    chunks.push_back(tarnfix::fontChunk("HFSJ", kCell, kCell, kType, sjis, false, block2, block3));
    chunks.push_back(tarnfix::extraGlyphs(extra));
    chunks.push_back(tarnfix::extraTable(table));
    chunks.push_back(tarnfix::widthChunk(widths));
    return tarnfix::build(chunks, true);
}

FontDesc patternFont(const std::vector<uint16_t>& sjisCodes) {
    FontDesc f;
    auto pattern = [](FontGlyph& g, int w) {
        g.width = w;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == kCell - 1;
                // The code shifts the marks, so neighbouring codes differ. For "A" (65) at x = 1,
                // y = 1 the sum is 7 + 3 + 65 = 75, a multiple of 5, giving level 9. The border
                // takes precedence with 15.
                const bool mark = (uint32_t(x * 7 + y * 3) + g.code) % 5 == 0;
                g.levels[size_t(y * kCell + x)] = edge ? 15 : mark ? 9 : 0;
            }
    };
    for (uint32_t c = 32; c < 128; ++c) {
        FontGlyph g;
        g.code = c;
        if (c == 32 || c == 127)
            g.width = 8;
        else
            pattern(g, 8);
        f.ascii.push_back(g);
    }
    for (uint16_t code : sjisCodes) {
        FontGlyph g;
        g.code = code;
        if (code != 0x8140)
            pattern(g, kCell);
        f.sjis.push_back(g);
    }
    return f;
}

uint32_t sjisToUnicode(uint16_t code) {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == iconv_t(-1))
        return 0;
    // The lead byte goes first. A code below 0x100 therefore starts with a zero byte and converts
    // to two characters, which the length check below turns into 0.
    char in[2] = {char(code >> 8), char(code & 0xFF)};
    uint8_t out[8] = {};
    char* ip = in;
    auto* op = reinterpret_cast<char*>(out);
    size_t il = 2, ol = sizeof out;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == size_t(-1) || sizeof out - ol != 4)
        return 0;
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 |
           uint32_t(out[3]) << 24;
}

bool renderFont(const std::vector<uint16_t>& sjisCodes, FontDesc* out, std::string* error) {
    const std::string path = host::systemFontPath("ipag.ttf");
    host::FontRaster raster;
    std::string why;
    // On failure `out` stays untouched.
    if (path.empty() || !raster.openFile(path, kCell, why)) {
        if (error)
            *error = path.empty() ? "system font ipag.ttf not found" : why;
        return false;
    }
    const host::RasterFaceMetrics m = raster.metrics();
    // The baseline sits at the ascender's share of the cell.
    const int span = std::max(1, (m.ascender64 - m.descender64 + 63) / 64);
    // Scales the ascent to the cell, rounding to nearest. With an ascent of 17 pixels in a span of
    // 20, (272 + 10) / 20 gives 14 of 16 rows. The span is at least 1, so the division is defined.
    const int baseline = std::clamp((m.ascender64 * kCell / 64 + span / 2) / span, 1, kCell);
    auto draw = [&](uint32_t unicode, FontGlyph* g, bool proportional) {
        const host::RasterGlyph r = raster.glyph(unicode);
        const int advance = (r.advance64 + 32) / 64;
        g->width = proportional ? std::clamp(advance, 1, kCell) : kCell;
        // Proportional glyphs start at the cell's left; full-width ones keep their bearing.
        const int x0 = proportional ? std::max(0, r.left) : r.left;
        const int y0 = baseline - r.top;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const int px = x0 + x, py = y0 + y;
                // Ink beyond the cell is dropped; without this test it would wrap into a
                // neighbouring row or leave the array.
                if (px < 0 || py < 0 || px >= kCell || py >= kCell)
                    continue;
                g->levels[size_t(py * kCell + px)] =
                    uint8_t(r.coverage[size_t(y * r.width + x)] >> 4);
            }
    };
    FontDesc f;
    for (uint32_t c = 32; c < 128; ++c) {
        FontGlyph g;
        g.code = c;
        // Code 127 stays blank, but is still added so that the index remains code - 32.
        if (c < 127)
            draw(c, &g, true);
        f.ascii.push_back(g);
    }
    for (uint16_t code : sjisCodes) {
        const uint32_t u = sjisToUnicode(code);
        // A code without a character is left out, so the result can hold fewer glyphs than codes
        // given.
        if (!u)
            continue;
        FontGlyph g;
        g.code = code;
        draw(u, &g, false);
        f.sjis.push_back(g);
    }
    *out = std::move(f);
    return true;
}

std::vector<uint16_t> sampleSjisCodes() {
    std::vector<uint16_t> codes;
    // Ideographic space, punctuation, the full-width "x" that stands in for missing glyphs.
    for (uint16_t c :
         {0x8140, 0x8141, 0x8142, 0x8145, 0x8148, 0x8149, 0x815B, 0x8175, 0x8176, 0x817E})
        codes.push_back(c);
    for (uint16_t c = 0x824F; c <= 0x8258; ++c)  // digits
        codes.push_back(c);
    for (uint16_t c = 0x8260; c <= 0x8279; ++c)  // A-Z
        codes.push_back(c);
    for (uint16_t c = 0x8281; c <= 0x829A; ++c)  // a-z
        codes.push_back(c);
    for (uint16_t c = 0x829F; c <= 0x82F1; ++c)  // hiragana
        codes.push_back(c);
    // 0x7F is not a valid Shift-JIS trail byte, so the katakana run has a gap there.
    for (uint16_t c = 0x8340; c <= 0x8396; ++c)  // katakana
        if (c != 0x837F)
            codes.push_back(c);
    // A few kanji of the battle screens.
    for (uint16_t c :
         {0x93FA, 0x967B, 0x8CEA, 0x90ED, 0x8ED4, 0x95BA, 0x8FAB, 0x8DB2, 0x8FE3, 0x9F58})
        codes.push_back(c);
    // 0x9F58 lies past the last block, so this list also fills the extra table.
    return codes;
}

Bytes sampleFontBinary(std::string* error) {
    FontDesc f;
    if (!renderFont(sampleSjisCodes(), &f, error))
        return {};
    return buildFontBinary(f);
}

}  // namespace tarnfont
