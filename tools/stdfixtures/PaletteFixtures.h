#pragma once
// Builders of the palette data of the menus and models: palette entries as the palette slots
// read them ("UVPL", a format word whose low byte is 3 for 32-bit colours, the colour count
// at byte 12, colours from byte 16), the resident palette file (file 46, entries 0..22), the
// picture palettes (file 21, 20 entries of 256 32-bit colours) and the kit-family palettes of
// the picture backgrounds ("PAL" resources "ax".."lz").
// Tool module; it uses the pack helpers of StdFixtures.h.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// `colours` as 32-bit colours (format 3) or their low 16 bits (any other format).
Bytes slotPaletteEntry(uint32_t format, const std::vector<uint32_t>& colours);
// Colour i of resident entry e: entries 0..13 hold 256 colours, 14..22 hold 16.
uint32_t residentPaletteColour(uint32_t entry, uint32_t i);
// File 46: a named pack of the 23 resident entries, all 32-bit.
Bytes residentPaletteFile();
// Colour i of picture palette e: 0xFF000000 | e << 16 | i << 8 | (255 - i).
uint32_t imagePaletteColour(uint32_t entry, uint32_t i);
// File 21: a named pack of 20 entries of 1,024 bytes.
Bytes imagePaletteFile();
// The 13 names of the kit-family palettes, "ax".."kx", "lx", "lz".
const std::vector<std::string>& kitFamilyPaletteNames();
// Kit-family palette n: 256 32-bit colours, colour i = 0xFF000000 | n << 16 | i.
Bytes kitFamilyPalette(uint32_t n);

}  // namespace stdfix
