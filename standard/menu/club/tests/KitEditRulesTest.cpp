/*
 * Checks how the kit editor turns words of a kit record into options, pages, palette cells and
 * colours, and how the stick turns the preview.
 */
#include "standard/menu/club/KitEditRules.h"

#include <gtest/gtest.h>

#include "standard/human3d/HumanParts.h"

namespace {

// Stored words may be out of range; reading clamps them. An option's page is value / 10 and its
// row value % 10, so 37 is page 3, row 7, and 75 becomes 59 on page 5, row 9. Element 5 stops at
// 3, short of a full page.
TEST(KitEditRules, ElementsAndColoursReadTheirWordsClampedAtUse) {
    KitRecord kit{};
    const struct {
        int32_t element, word, stored, value, page, row;
    } elements[] = {
        {0, 24, 37, 37, 3, 7}, {0, 24, 75, 59, 5, 9},  // past its six pages: the last option
        {1, 23, 24, 24, 2, 4}, {2, 32, 200, 19, 1, 9}, {3, 28, -4, 0, 0, 0}, {4, 21, 6, 6, 0, 6},
        {5, 0, 9, 3, 0, 3},    {6, 1, 2, 2, 0, 2},     {7, 2, 19, 19, 1, 9}, {8, 22, 1, 1, 0, 1},
    };
    for (const auto& c : elements) {
        EXPECT_EQ(KitElementWord(c.element), c.word);
        SetKitWord(kit, c.word, c.stored);
        EXPECT_EQ(KitElementValue(kit, c.element), c.value) << c.element << "=" << c.stored;
        EXPECT_EQ(KitElementPage(kit, c.element), c.page) << c.element << "=" << c.stored;
        EXPECT_EQ(KitElementRow(kit, c.element), c.row) << c.element << "=" << c.stored;
    }
    const int32_t pages[9] = {6, 3, 2, 6, 1, 1, 1, 2, 1};
    for (int32_t e = 0; e < 9; ++e) {
        EXPECT_EQ(KitElementPages(e), pages[e]);
    }
    const struct {
        int32_t slot, word, stored, colour, row;
    } colours[] = {
        {0, 25, 7, 7, 1},    {1, 26, 83, 83, 83},  {2, 27, 90, 83, 83},  // 90: the palette's last
        {3, 29, -1, 0, 0},   {6, 33, 6, 6, 72},    {8, 36, 13, 13, 73},
        {9, 37, 84, 83, 83}, {10, 35, 40, 40, 65},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(KitColourWord(c.slot), c.word);
        SetKitWord(kit, c.word, c.stored);
        // Palette rows use the 12-column grid: colour 13 is column 1, cell 6, so 6 * 12 + 1 = 73.
        EXPECT_EQ(KitColourValue(kit, c.slot), c.colour) << c.slot << "=" << c.stored;
        EXPECT_EQ(KitColourPaletteRow(kit, c.slot), c.row) << c.slot << "=" << c.stored;
    }
    EXPECT_EQ(KitWord(kit, 39), 0);
    EXPECT_EQ(KitElementWord(9), -1);
    EXPECT_EQ(KitColourWord(11), -1);
}

// The stick must pass 0.5 either way; exactly 0.5 does nothing. Beyond it the turn is a fixed 50
// with the stick's sign, and in state 4 it is 0 at full deflection.
TEST(KitEditRules, TheStickTurnsThePreviewOutsideThePalette) {
    const struct {
        int32_t state;
        float x;
        int32_t turn;
    } cases[] = {{0, -0.51f, -50}, {0, -0.5f, 0}, {5, 0.0f, 0}, {5, 0.5f, 0},
                 {10, 0.51f, 50},  {4, -1.0f, 0}, {4, 1.0f, 0}, {2, 1.0f, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(KitPreviewTurn(c.state, c.x), c.turn) << c.state << " " << c.x;
    }
}

}  // namespace
