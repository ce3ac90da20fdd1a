#pragma once
// Builder of tarn_psp's font binary: 16 x 16 glyph cells of 4-bit levels, written as the chunk
// file the text manager loads ("SFNT" with the ASCII glyphs, the Shift-JIS blocks, the extra
// glyphs and their code table, "HFPR" widths, "EOFC"). Glyphs come either from the host font
// library's rasteriser (the system's Japanese gothic font) or from a fixed pattern for tests.
// Tool module; it may use tools/tarnfixtures, platform/font and the C library's iconv.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnfont {

using Bytes = std::vector<uint8_t>;

constexpr int kCell = 16;

struct FontGlyph {
    uint32_t code = 0;                            // ASCII byte or 16-bit Shift-JIS code
    int width = kCell;                            // advance in pixels (the ASCII width table)
    std::array<uint8_t, kCell * kCell> levels{};  // 0..15, row by row
};

struct FontDesc {
    std::vector<FontGlyph> ascii;  // codes 32..127 in order (96 glyphs)
    std::vector<FontGlyph> sjis;
};

// The chunk file of the glyphs.
Bytes buildFontBinary(const FontDesc& font);

// Glyphs of a fixed pattern (every code its own): ASCII 8 pixels wide, Shift-JIS 16.
FontDesc patternFont(const std::vector<uint16_t>& sjisCodes);
// Glyphs rendered by the host font library; false (with the reason) when the system font is
// missing.
bool renderFont(const std::vector<uint16_t>& sjisCodes, FontDesc* out, std::string* error);

// The Shift-JIS codes of the sample disc's font: symbols, full-width digits and letters,
// hiragana, katakana and a few kanji.
std::vector<uint16_t> sampleSjisCodes();
// "tarn_font_16.bf1": ASCII and the sample codes rendered; empty when the system font is
// missing (the reason in `error`).
Bytes sampleFontBinary(std::string* error);

// The Unicode character of a Shift-JIS code, 0 when it has none.
uint32_t sjisToUnicode(uint16_t code);

}  // namespace tarnfont
