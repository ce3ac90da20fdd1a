#pragma once
// Builder of the system font data file "ARC_FONT_DATA" (file 82): a pack of seven gzip entries,
// the 65,536-word glyph index and six 512 x 512 4-bit glyph pages, with the characters given
// pre-rendered by the host font library's Japanese sans-serif font at its pixel size, on the
// cell grid the program lays out, so the pages match what its cache page would render.
// Tool module; it uses platform/font's rasteriser and the pack builder of StdFixtures.h.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct FontPageChars {
    int page;              // 0..5
    std::u16string chars;  // cell 0 onwards
};

// The pack; empty when the host font is not installed.
Bytes fontDataPack(const std::vector<FontPageChars>& pages);
// The sample disc's font data: printable ASCII on page 0, digits again on page 1.
Bytes sampleFontData();

}  // namespace stdfix
