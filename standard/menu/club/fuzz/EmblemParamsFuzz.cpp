// Feeds arbitrary bytes as an emblem parameter block to the emblem designer: the block decoded
// field by field keeps every field in its range and agrees with what the emblem maker stores;
// every carousel mode and every colour slot of the palette reads a choice and a row in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/menu/club/ColourPaletteScreen.h"
#include "standard/menu/club/EmblemEditScreens.h"
#include "standard/menu/club/EmblemParams.h"
#include "standard/ui/EmblemDesign.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (int32_t n = 0; n < 20; n += 7) {
        const uint8_t* p = EmblemPreset(n);
        seeds.emplace_back(p, p + 23);
    }
    seeds.push_back(std::vector<uint8_t>(23, 0xFF));
    seeds.push_back(std::vector<uint8_t>(11, 3));  // short
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    EmblemParams params;
    const bool ok = DecodeEmblemParams(bytes.empty() ? nullptr : bytes.data(), size, &params);
    if (ok != (size >= 23)) {
        std::abort();
    }
    if (!ok) {
        return 0;
    }
    uint8_t block[23];
    EncodeEmblemParams(params, block);
    EditEmblemMaker maker;
    maker.SetDesign(bytes.data());
    for (int32_t n = 0; n < 23; ++n) {
        if (block[n] != maker.Design()[n] || block[n] > EmblemDesignByteLimit(n)) {
            std::abort();
        }
    }
    for (int32_t mode = 0; mode < EmblemCarousel::kModes; ++mode) {
        EmblemCarousel k;
        k.SetMode(mode, block);
        k.Step(static_cast<int32_t>(data[mode % 23]) - 128);
        if (k.Choice() < 0 || k.Choice() >= k.Count()) {
            std::abort();
        }
        for (int32_t s = 0; s < EmblemCarousel::kShown; ++s) {
            if (k.Shown(s) < 0 || k.Shown(s) >= k.Count()) {
                std::abort();
            }
        }
    }
    for (int32_t n = 9; n < 23; ++n) {
        const int32_t row = ColourPaletteScreen::RowOfColour(block[n]);
        if (row < 0 || row >= 84 || ColourPaletteScreen::ColourOfRow(row) != block[n]) {
            std::abort();
        }
    }
    return 0;
}
