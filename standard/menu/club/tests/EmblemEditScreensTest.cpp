#include <gtest/gtest.h>

#include "standard/menu/club/ColourPaletteScreen.h"
#include "standard/menu/club/EmblemMenuList.h"
#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "tools/stdfixtures/PlayerEditFixtures.h"

namespace {

class EmblemEditScreensTest : public ClubScreenTest {
  protected:
    void SetUp() override {
        ClubScreenTest::SetUp();
        AddLoadedFile(146, stdfix::playerEditPack(146), true);
        AddLoadedFile(159, stdfix::playerEditPack(159), true);
    }
    template <class T, class... Args>
    T* Opened(Args... args) {
        T* s = Make<T>(args...);
        Start(*s);
        EXPECT_TRUE(Until(*s, 3));
        return s;
    }
};

TEST(ColourPalette, ColoursRunDownTheColumnsOfTheGrid) {
    const struct {
        int32_t colour, row;
    } cases[] = {{0, 0}, {6, 72}, {7, 1}, {13, 73}, {77, 11}, {83, 83}, {40, 65}, {1, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColourPaletteScreen::RowOfColour(c.colour), c.row) << c.colour;
        EXPECT_EQ(ColourPaletteScreen::ColourOfRow(c.row), c.colour) << c.row;
    }
    for (int32_t r = 0; r < 84; ++r) {
        EXPECT_EQ(ColourPaletteScreen::ColourOfRow(r), r / 12 + 7 * (r % 12));
        EXPECT_EQ(ColourPaletteScreen::RowOfColour(ColourPaletteScreen::ColourOfRow(r)), r);
    }
    EXPECT_EQ(ColourPaletteScreen::RowOfColour(-1), -1);
    EXPECT_EQ(ColourPaletteScreen::ColourOfRow(10000), 10000);
}

TEST_F(EmblemEditScreensTest, PaletteCursorMovesAcrossColumnsAndDecidesAColour) {
    ColourPaletteScreen* p = Opened<ColourPaletteScreen>();
    EXPECT_EQ(p->control.GetEntryCount(), 84);
    p->SetCursorColour(0);
    Press(*p, {kPadRight});
    EXPECT_EQ(p->GetCursorColour(), 7);
    float rgba[4];
    p->GetCursorRgba(rgba);
    EXPECT_EQ(rgba[0], 255.0f);  // ffdebf
    EXPECT_EQ(rgba[1], 222.0f);
    EXPECT_EQ(rgba[2], 191.0f);
    EXPECT_EQ(rgba[3], 255.0f);
    Press(*p, {kPadDown});
    EXPECT_EQ(p->GetCursorColour(), 8);
    p->SetCursorColour(6);
    EXPECT_EQ(p->GetCursor(), 72);
    Press(*p, {kPadCircle});
    EXPECT_TRUE(Until(*p, 4));
    EXPECT_EQ(p->GetDecisionColour(), 6);
    p->Open();
    Press(*p, {kPadCross});
    EXPECT_TRUE(Until(*p, 4));
    EXPECT_EQ(p->GetDecisionColour(), 10000);
    Free(p);
}

TEST_F(EmblemEditScreensTest, EmblemMenusHoldTheirRowsAndSwatches) {
    const struct {
        int32_t menu, rows, title;
        uint32_t flags;
        int32_t swatch;  // first swatch row, -1 none
    } cases[] = {
        {EmblemMenuList::kTop, 4, 222, 2, -1},     {EmblemMenuList::kLayers, 5, 131, 0, -1},
        {EmblemMenuList::kBase, 6, 135, 0, -1},    {EmblemMenuList::kOverlay1, 3, 136, 0, 1},
        {EmblemMenuList::kOverlay4, 3, 139, 0, 1}, {EmblemMenuList::kBaseColours, 6, 144, 0, 0}};
    for (const auto& c : cases) {
        EmblemMenuList* m = Opened<EmblemMenuList>(c.menu);
        EXPECT_EQ(m->ItemCount(), c.rows) << c.menu;
        EXPECT_EQ(m->control.GetFlags(), c.flags) << c.menu;
        EXPECT_EQ(EmblemMenuList::TitleId(c.menu), c.title);
        if (c.swatch >= 0) {
            EXPECT_EQ(m->RowColour(c.swatch)[3], 0.0f);  // clear until painted
            m->SetRowColour(c.swatch, 3);
            EXPECT_EQ(m->RowColour(c.swatch)[0], 255.0f);  // ff0000
            EXPECT_EQ(m->RowColour(c.swatch)[1], 0.0f);
            EXPECT_EQ(m->RowColour(c.swatch)[3], 255.0f);
            m->SetRowColour(c.swatch, 200);  // past the palette: colour 83, black
            EXPECT_EQ(m->RowColour(c.swatch)[0], 0.0f);
            EXPECT_EQ(m->RowColour(c.swatch)[3], 255.0f);
        }
        Free(m);
    }
    EXPECT_EQ(EmblemMenuList::RowId(EmblemMenuList::kLayers, 1), 137);
    EXPECT_EQ(EmblemMenuList::RowId(EmblemMenuList::kBase, 5), 144);
    EXPECT_FALSE(EmblemMenuList::IsSwatchRow(EmblemMenuList::kOverlay2, 0));
    EXPECT_TRUE(EmblemMenuList::IsSwatchRow(EmblemMenuList::kOverlay2, 2));
}

}  // namespace
