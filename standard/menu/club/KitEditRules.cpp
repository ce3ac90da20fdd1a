/*
 * Maps a kit's design elements and colour slots to words of its record and reads them back within
 * their ranges. Readers go from a number to its word, fetch it through KitWord and clamp it; page,
 * row and palette row derive from that value. Nothing here keeps state, and reading never writes a
 * clamped value back.
 */
#include "standard/menu/club/KitEditRules.h"

#include <cstring>

#include "standard/human3d/HumanParts.h"
#include "standard/menu/club/ColourPaletteScreen.h"

static_assert(sizeof(KitRecord) == kKitWords * 4);

namespace {

// The two word tables never share a word: between them they use words 0 to 2 and 21 to 37, once
// each.
constexpr int32_t kElementWords[kKitElements] = {24, 23, 32, 28, 21, 0, 1, 2, 22};
constexpr int32_t kElementOptions[kKitElements] = {60, 25, 20, 60, 7, 4, 3, 20, 2};
constexpr int32_t kColourWords[kKitColourSlots] = {25, 26, 27, 29, 30, 31, 33, 34, 36, 37, 35};

int32_t Clamp(int32_t v, int32_t last) {
    return v < 0 ? 0 : v > last ? last : v;
}

}  // namespace

int32_t KitWord(const KitRecord& kit, int32_t n) {
    if (n < 0 || n >= kKitWords) {
        return 0;
    }
    int32_t v;
    // Copying the bytes reads the word without breaking the aliasing rules.
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&kit) + 4 * n, 4);
    return v;
}

void SetKitWord(KitRecord& kit, int32_t n, int32_t value) {
    if (n >= 0 && n < kKitWords) {
        std::memcpy(reinterpret_cast<uint8_t*>(&kit) + 4 * n, &value, 4);
    }
}

int32_t KitElementWord(int32_t e) {
    return e >= 0 && e < kKitElements ? kElementWords[e] : -1;
}

int32_t KitColourWord(int32_t s) {
    return s >= 0 && s < kKitColourSlots ? kColourWords[s] : -1;
}

int32_t KitElementOptions(int32_t e) {
    return e >= 0 && e < kKitElements ? kElementOptions[e] : 0;
}

int32_t KitElementPages(int32_t e) {
    // Rounds up, so 25 options give 34 / 10 = 3 pages.
    return (KitElementOptions(e) + 9) / 10;
}

int32_t KitElementValue(const KitRecord& kit, int32_t e) {
    const int32_t options = KitElementOptions(e);
    // An element outside the range has 0 options, so this test also keeps the table index within
    // bounds.
    return options > 0 ? Clamp(KitWord(kit, kElementWords[e]), options - 1) : 0;
}

int32_t KitElementPage(const KitRecord& kit, int32_t e) {
    return KitElementValue(kit, e) / 10;
}

int32_t KitElementRow(const KitRecord& kit, int32_t e) {
    return KitElementValue(kit, e) % 10;
}

int32_t KitColourValue(const KitRecord& kit, int32_t s) {
    const int32_t word = KitColourWord(s);
    return word >= 0 ? Clamp(KitWord(kit, word), 83) : 0;
}

int32_t KitColourPaletteRow(const KitRecord& kit, int32_t s) {
    return ColourPaletteScreen::RowOfColour(KitColourValue(kit, s));
}

int32_t KitPreviewTurn(int32_t state, float analogX) {
    if (state == 4) {
        return 0;
    }
    return analogX < -0.5f ? -50 : analogX > 0.5f ? 50 : 0;
}
