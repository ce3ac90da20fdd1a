/*
 * Generates indexed emblem pictures from functions of the pixel position and nests them into
 * packs. emblemIndexImage writes one picture, local helpers repeat it by picture number and bundle
 * the results, and two file builders sit on top: the part file is a pack of packs, the preset file
 * a single pack. The sample part file only fills a description, so table sizes and entry order are
 * kept in emblemPartFile alone.
 */
#include "tools/stdfixtures/EmblemFixtures.h"

#include <cstdlib>
#include <cstring>

#include "tools/stdfixtures/PaletteFixtures.h"

namespace stdfix {

namespace {

// The GE's layout of 8-bit pixels: blocks of 16 bytes by 8 rows, block rows one after another.
size_t swizzled(int x, int y, int w) {
    // Needs a width that is a multiple of 16 and a height that is a multiple of 8, or offsets can
    // collide or pass the end. With w = 64, pixel (17, 9) is in block 1 * 4 + 1 = 5, at 5 * 128 +
    // 1 * 16 + 1 = 657.
    const int blocksPerRow = w / 16;
    const int block = (y / 8) * blocksPerRow + x / 16;
    return static_cast<size_t>(block * 128 + (y % 8) * 16 + x % 16);
}

Bytes pack(const std::vector<Bytes>& pictures) {
    std::vector<PackEntry> entries;
    for (size_t i = 0; i < pictures.size(); ++i) {
        entries.push_back({"p" + std::to_string(i), pictures[i]});
    }
    return buildPack(entries, false, 16);
}

std::vector<Bytes> pictures(int count, int w, int h,
                            const std::function<uint8_t(int, int, int)>& index,
                            const std::vector<uint32_t>& palette) {
    std::vector<Bytes> out;
    for (int n = 0; n < count; ++n) {
        // An unset function gives pictures full of index 0, where calling an empty std::function
        // would throw; a description may thus leave tables unset.
        out.push_back(emblemIndexImage(
            w, h, [&](int x, int y) { return index ? index(n, x, y) : uint8_t{0}; }, palette));
    }
    return out;
}

}  // namespace

Bytes emblemIndexImage(int w, int h, const EmblemIndexFn& index,
                       const std::vector<uint32_t>& palette) {
    const bool withPalette = !palette.empty();
    const size_t head = 32 + (withPalette ? 1024 : 0);
    Bytes b(head + static_cast<size_t>(w * h), 0);
    std::memcpy(b.data(), "GBIX", 4);
    b[4] = 8;
    std::memcpy(b.data() + 16, "UVRT", 4);
    // The length counts from offset 24: 64 x 64 with a palette gives 4096 + 8 + 1024 = 5128, of
    // 5152 bytes in all.
    putU32(b, 20, static_cast<uint32_t>(w * h + 8 + (withPalette ? 1024 : 0)));
    putU16(b, 24, static_cast<uint16_t>((withPalette ? 0x8C00 : 0x8400) | 3));
    putU16(b, 28, static_cast<uint16_t>(w));
    putU16(b, 30, static_cast<uint16_t>(h));
    // A short palette leaves its last entries zero and colours past 256 are dropped, so the pixels
    // start at the same offset.
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        const uint32_t c = palette[i];
        b[32 + 4 * i] = static_cast<uint8_t>(c >> 24);
        b[33 + 4 * i] = static_cast<uint8_t>(c >> 16);
        b[34 + 4 * i] = static_cast<uint8_t>(c >> 8);
        b[35 + 4 * i] = static_cast<uint8_t>(c);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b[head + swizzled(x, y, w)] = index(x, y);
        }
    }
    return b;
}

Bytes emblemPartFile(const EmblemPartDesc& d) {
    std::vector<uint32_t> shapePalette(256, 0);
    for (int i = 0; i < 256; ++i) {
        shapePalette[static_cast<size_t>(i)] = d.shapeColour ? d.shapeColour(i) : 0;
    }
    const Bytes palette = slotPaletteEntry(3, std::vector<uint32_t>(d.templateColours, 0));
    // The three tables run in parallel by entry number, so moving an entry means changing all of
    // them; their slot 4 is a filler the loop never uses.
    const int counts[8] = {30, 31, 120, 101, 0, 30, 21, 21};
    const int sizes[8][2] = {{64, 64}, {64, 64}, {64, 64}, {32, 32},
                             {0, 0},   {64, 64}, {64, 64}, {64, 32}};
    const std::function<uint8_t(int, int, int)> fns[8] = {d.shape, d.layer3,  d.variant, d.layer2,
                                                          nullptr, d.pattern, d.layer4,  d.layer1};
    std::vector<Bytes> entries;
    for (int e = 0; e < 8; ++e) {
        if (e == 4) {
            entries.push_back(pack({palette}));
            continue;
        }
        // Halving rounds down, so 101 becomes 50; the default -1 matches no entry.
        const int count = e == d.shortEntry ? counts[e] / 2 : counts[e];
        entries.push_back(pack(pictures(count, sizes[e][0], sizes[e][1], fns[e],
                                        e == 0 ? shapePalette : std::vector<uint32_t>{})));
    }
    return pack(entries);
}

Bytes sampleEmblemPartFile() {
    EmblemPartDesc d;
    // A disc of radius 20 + form % 12 around (32, 32); the variants split it into three bands
    // and leave the outside to the shape (transparent).
    const auto inside = [](int form, int x, int y) {
        const int r = 20 + form % 12;
        return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= r * r;
    };
    d.shape = [inside](int n, int x, int y) { return uint8_t(inside(n, x, y) ? 1 : 0); };
    d.shapeColour = [](int i) { return i == 1 ? 0xFFFFFFFFu : 0u; };
    d.variant = [inside](int n, int x, int y) {
        // Four variants in a row share a shape: n = 5 is variant 1 of shape 1.
        if (!inside(n / 4, x, y)) {
            return uint8_t{3};
        }
        // At y = 30 the band is 90 / 64 = 1, and variant 1 raises it to 2; variant 3 is capped to
        // 2 everywhere.
        const int band = y * 3 / 64 + n % 4;
        return uint8_t(band > 2 ? 2 : band);
    };
    d.pattern = [](int n, int x, int) { return uint8_t((x / (2 + n % 8)) & 1); };
    const auto square = [](int n, int x, int y) {
        // The strict comparison makes the side 2 * half - 1, from 7 to 21 pixels, which fits the
        // smallest layer picture, 32 x 32.
        const int half = 4 + n % 8;
        return uint8_t(std::abs(x - 16) < half && std::abs(y - 16) < half ? 7 : 30);
    };
    d.layer1 = d.layer2 = d.layer3 = d.layer4 = square;
    return emblemPartFile(d);
}

Bytes emblemPresetFile() {
    // Each preset a shield of its own: a disc of colour n % 4 on a ring of colour 4 + n / 4
    // (ABGR words), transparent outside.
    std::vector<uint32_t> palette(256, 0x00000000u);
    const uint32_t colours[9] = {0xFF3050E0u, 0xFF30C0F0u, 0xFF40A040u, 0xFFE0E0E0u, 0xFF202020u,
                                 0xFF802020u, 0xFF205080u, 0xFF606060u, 0xFF008080u};
    for (int c = 0; c < 9; ++c) {
        palette[1 + c] = colours[c];
    }
    return pack(pictures(
        20, 64, 64,
        [](int n, int x, int y) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            // Index 0 stays transparent, so colours start at 1: preset 7 has centre 1 + 3 = 4 and
            // ring 5 + 1 = 6. The 20 presets use each pairing of four centres and five rings once.
            return static_cast<uint8_t>(d < 400 ? 1 + n % 4 : d < 900 ? 5 + n / 4 : 0);
        },
        palette));
}

}  // namespace stdfix
