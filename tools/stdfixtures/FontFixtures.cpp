/*
 * Rasterises the given characters with a host font into 4-bit glyph pages and records each one's
 * place and spacing in a table indexed by character code. Grid fixes the cells first, from the
 * face's largest glyph, and a character's position in its page's string picks its cell. Pages and
 * table are filled in the same pass, then compressed and packed with the table first.
 */
#include "tools/stdfixtures/FontFixtures.h"

#include <string>

#include "platform/font/FontRaster.h"

namespace stdfix {

namespace {

constexpr int kPixelSize = 16;

struct Cell {
    int x;  // bytes
    int y;
};

// The cache grid: cells of h = (max width + 1) / 2 rounded bytes, rows of the maximum height,
// at most 650 cells, none reaching below the page.
std::vector<Cell> Grid(int maxWidth, int maxHeight) {
    std::vector<Cell> cells;
    // Half the cell's pixels, rounded up, as a byte holds two: a maximum width of 16 gives 17
    // pixels and 9 bytes.
    const int h = (maxWidth + 2) / 2;
    int x = 0;
    int y = 0;
    while (h > 0 && maxHeight > 0 && cells.size() < 650 && y + maxHeight <= 512) {
        cells.push_back({x, y});
        // Moves right only if the next cell would end before byte 256; one ending exactly there
        // starts a new row instead. With h = 8 the last cell of a row starts at 240, giving 31
        // cells.
        if (x + 2 * h < 256) {
            x += h;
        } else {
            x = 0;
            y += maxHeight;
        }
    }
    return cells;
}

}  // namespace

Bytes fontDataPack(const std::vector<FontPageChars>& pages) {
    const std::string path = host::systemFontPath("ipag.ttf");
    host::FontRaster raster;
    std::string error;
    if (path.empty() || !raster.openFile(path, kPixelSize, error)) {
        return {};
    }
    const host::RasterFaceMetrics m = raster.metrics();
    const int maxWidth = m.maxGlyphWidth;
    const int maxHeight = m.maxGlyphHeight;
    const int cellWidth = maxWidth + 1;
    const int cellHeight = maxHeight;
    const std::vector<Cell> grid = Grid(maxWidth, maxHeight);
    // Starts as zeros, so a character that is not given keeps an entry whose lowest bit is clear.
    Bytes index(65536 * 4);
    std::vector<Bytes> images(6, Bytes(512 * 256));
    for (const FontPageChars& p : pages) {
        if (p.page < 0 || p.page > 5) {
            continue;
        }
        // Characters beyond the grid's last cell are dropped. Numbering restarts at cell 0 for
        // each list element, so a page should be listed once.
        for (size_t k = 0; k < p.chars.size() && k < grid.size(); ++k) {
            const char16_t code = p.chars[k];
            const Cell& cell = grid[k];
            int width;
            int left;
            int right;
            // The two space characters draw nothing and get a fixed width of half the widest
            // glyph.
            if (code == 0x20 || code == 0x3000) {
                width = maxWidth / 2;
                left = 0;
                right = 0;
            } else {
                const host::RasterGlyph g = raster.glyph(code);
                width = g.width;
                left = g.left;
                // The advance is in 64ths of a pixel and is rounded first: 672 (10.5 pixels)
                // becomes 11, and with width 8 and left 1 leaves 2 on the right.
                right = (g.advance64 + 32) / 64 - width - left;
                const int x0 = cell.x * 2;
                // The baseline lies 16 rows below the cell's top, so a glyph with top 12 starts at
                // row 4. Rows and columns outside the cell are skipped, which keeps neighbouring
                // glyphs intact.
                const int y0 = cell.y - g.top + 16;
                for (int y = 0; y < g.height; ++y) {
                    const int py = y0 + y;
                    if (py < cell.y || py >= cell.y + cellHeight || py >= 512) {
                        continue;
                    }
                    for (int x = 0; x < g.width; ++x) {
                        const int px = x0 + x;
                        if (px < x0 || px >= x0 + cellWidth || px >= 512) {
                            continue;
                        }
                        const uint8_t v = g.coverage[static_cast<size_t>(y) * g.width + x] >> 4;
                        uint8_t& b = images[p.page][static_cast<size_t>(py) * 256 + px / 2];
                        // The even, left pixel of a pair is the low nibble; the other nibble is
                        // kept.
                        b = (px & 1) == 0 ? static_cast<uint8_t>((b & 0xF0) | v)
                                          : static_cast<uint8_t>((b & 0x0F) | (v << 4));
                    }
                }
            }
            // From the lowest bit: a set bit, the cell (10 bits), the unused cell width (5), left
            // (6), right (6) and the page. A negative bearing is stored in two's complement, so -1
            // becomes 63.
            const uint32_t entry = 1u | (static_cast<uint32_t>(k) & 0x3ff) << 1 |
                                   (static_cast<uint32_t>(cellWidth - width) & 0x1f) << 11 |
                                   (static_cast<uint32_t>(left) & 0x3f) << 16 |
                                   (static_cast<uint32_t>(right) & 0x3f) << 22 |
                                   static_cast<uint32_t>(p.page) << 28;
            // A character has a single entry, so the last page naming it wins. In the sample data
            // "0" is drawn in cell 16 of page 0, but its entry ends up at page 1, cell 0.
            putU32(index, 4u * code, entry);
        }
    }
    std::vector<PackEntry> entries;
    entries.push_back({"", gzip(index)});
    for (const Bytes& image : images) {
        entries.push_back({"", gzip(image)});
    }
    return buildPack(entries, false, 16);
}

Bytes sampleFontData() {
    std::u16string ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        ascii.push_back(c);
    }
    return fontDataPack({{0, ascii}, {1, u"0123456789"}});
}

}  // namespace stdfix
