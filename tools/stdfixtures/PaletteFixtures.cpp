/*
 * Builds palettes whose colours are computed from the palette's number and the colour's index, so
 * that a wrong palette or index shows in the value. Resident and kit-family palettes go through
 * slotPaletteEntry, which adds a 16-byte header; the picture palettes are bare colour words.
 */
#include "tools/stdfixtures/PaletteFixtures.h"

namespace stdfix {

Bytes slotPaletteEntry(uint32_t format, const std::vector<uint32_t>& colours) {
    // Only the low byte of the format decides: 3 gives 4 bytes a colour, all else 2.
    const size_t width = (format & 0xFF) == 3 ? 4 : 2;
    Bytes b = bytesOf("UVPL");
    // Growing with zeros clears the header bytes not written below, 8..11 and 14..15. With 256
    // colours of 32 bits the entry is 1040 bytes long.
    b.resize(16 + width * colours.size(), 0);
    putU32(b, 4, format);
    putU16(b, 12, static_cast<uint16_t>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i) {
        if (width == 4) {
            putU32(b, 16 + 4 * i, colours[i]);
        } else {
            putU16(b, 16 + 2 * i, static_cast<uint16_t>(colours[i]));
        }
    }
    return b;
}

// Entry 3, colour 250 gives 0xFF21FAFD. The largest entry built here, 22, gives 242, so the masked
// product does not wrap within the file.
uint32_t residentPaletteColour(uint32_t entry, uint32_t i) {
    return 0xFF000000u | (entry * 11 & 0xFF) << 16 | (i & 0xFF) << 8 | ((entry + i) & 0xFF);
}

Bytes residentPaletteFile() {
    std::vector<PackEntry> entries;
    for (uint32_t e = 0; e < 23; ++e) {
        std::vector<uint32_t> colours(e < 14 ? 256 : 16);
        for (uint32_t i = 0; i < colours.size(); ++i) {
            colours[i] = residentPaletteColour(e, i);
        }
        entries.push_back({"pltt" + std::to_string(e), slotPaletteEntry(3, colours)});
    }
    return buildPack(entries, true, 16);
}

uint32_t imagePaletteColour(uint32_t entry, uint32_t i) {
    return 0xFF000000u | (entry & 0xFF) << 16 | (i & 0xFF) << 8 | (255 - (i & 0xFF));
}

Bytes imagePaletteFile() {
    std::vector<PackEntry> entries;
    for (uint32_t e = 0; e < 20; ++e) {
        Bytes palette(1024);
        for (uint32_t i = 0; i < 256; ++i) {
            putU32(palette, 4 * i, imagePaletteColour(e, i));
        }
        entries.push_back({"pltt" + std::to_string(e), palette});
    }
    return buildPack(entries, true, 16);
}

// The list skips "ly", so index 12 is "lz" and a name cannot be worked out from its index. The
// static vector keeps the returned reference valid.
const std::vector<std::string>& kitFamilyPaletteNames() {
    static const std::vector<std::string> names = {"ax", "bx", "cx", "dx", "ex", "fx", "gx",
                                                   "hx", "ix", "jx", "kx", "lx", "lz"};
    return names;
}

Bytes kitFamilyPalette(uint32_t n) {
    std::vector<uint32_t> colours(256);
    for (uint32_t i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000u | (n & 0xFF) << 16 | i;
    }
    return slotPaletteEntry(3, colours);
}

}  // namespace stdfix
