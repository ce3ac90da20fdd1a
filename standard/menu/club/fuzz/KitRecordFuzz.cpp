// Feeds arbitrary bytes as a 39-word kit record to the kit designer's reading of it: every
// element reads a value within its options and a page within its tabs, every colour slot a
// colour of the palette and a palette row, whatever the words hold.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/human3d/HumanParts.h"
#include "standard/menu/club/KitEditRules.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> plain(156, 0);
    for (int32_t w = 0; w < 39; ++w) {
        plain[4 * static_cast<size_t>(w)] = static_cast<uint8_t>(w * 3);
    }
    seeds.push_back(plain);
    seeds.push_back(std::vector<uint8_t>(156, 0xFF));
    seeds.push_back(std::vector<uint8_t>(40, 0x5A));  // short: read over a cleared record
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KitRecord kit{};
    std::memcpy(&kit, data, size < sizeof kit ? size : sizeof kit);
    for (int32_t e = 0; e < kKitElements; ++e) {
        const int32_t v = KitElementValue(kit, e);
        if (v < 0 || v >= KitElementOptions(e) || KitElementPage(kit, e) >= KitElementPages(e) ||
            KitElementRow(kit, e) > 9) {
            std::abort();
        }
    }
    for (int32_t s = 0; s < kKitColourSlots; ++s) {
        const int32_t c = KitColourValue(kit, s);
        const int32_t row = KitColourPaletteRow(kit, s);
        if (c < 0 || c > 83 || row < 0 || row > 83) {
            std::abort();
        }
    }
    return 0;
}
