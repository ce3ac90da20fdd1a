/*
 * Drives the emblem editor's screens with simulated pad input and checks what the cursor, the
 * design bytes and the row colours become. The carousel and palette arithmetic is tested directly,
 * without a screen. The part picker needs a maker before it leaves its loading state, and from
 * then on writes its choices through to the maker's design. Screens are made on the fixture's
 * heap, run until status 3, where they take input, and freed at the end of their test.
 */
#include <gtest/gtest.h>

#include "standard/menu/club/ColourPaletteScreen.h"
#include "standard/menu/club/EmblemEditScreens.h"
#include "standard/menu/club/EmblemMenuList.h"
#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/EmblemDesign.h"
#include "tools/stdfixtures/EmblemEditFixtures.h"
#include "tools/stdfixtures/PlayerEditFixtures.h"

namespace {

class EmblemEditScreensTest : public ClubScreenTest {
  protected:
    void SetUp() override {
        ClubScreenTest::SetUp();
        AddLoadedFile(146, stdfix::playerEditPack(146), true);
        AddLoadedFile(159, stdfix::playerEditPack(159), true);
        AddLoadedFile(164, stdfix::emblemEditPack(), true);
    }
    // Makes a screen and runs it to status 3. It returns a value, so it uses EXPECT, as gtest's
    // ASSERT macros need a void function; on a timeout the caller still gets the screen.
    template <class T, class... Args>
    T* Opened(Args... args) {
        T* s = Make<T>(args...);
        Start(*s);
        EXPECT_TRUE(Until(*s, 3));
        return s;
    }
};

// A maker that is ready at once: a one-byte part file and a renderer that draws nothing.
class IdleRenderer : public EmblemLayerRenderer {
  public:
    void WaitDrawIdle() override {}
    void SetUp(EditEmblemMaker&) override {}
    void RedrawLayer(EditEmblemMaker&, int32_t) override {}
    void Compose(EditEmblemMaker&) override {}
};

// Slot 3 is the centre, so slot i shows (choice + i - 3) modulo the choice count. With 4 variants
// and choice 0, slots 0 to 6 read 1 2 3 0 1 2 3, and the same variant shows twice.
TEST(EmblemCarousel, SevenSlotsWrapAroundTheCurrentChoice) {
    const struct {
        int32_t mode, byteValue, steps;
        int32_t shown[7];
    } cases[] = {
        {9, 0, 0, {1, 2, 3, 0, 1, 2, 3}},        // 4 variants from choice 0
        {0, 0, -1, {26, 27, 28, 29, 0, 1, 2}},   // left from 0 shows 29 in the centre
        {1, 100, 1, {98, 99, 100, 0, 1, 2, 3}},  // right from 100 of 101 wraps to 0
        {2, 5, 2, {4, 5, 6, 7, 8, 9, 10}},
        {3, 40, 0, {28, 29, 30, 0, 1, 2, 3}},  // 40 is past 31 choices: choice 0
    };
    for (const auto& c : cases) {
        uint8_t design[23] = {};
        // Mode 8, the presets, has no byte of its own and reads -1, so it must stay out of this
        // table: the index would fall before the array.
        design[EmblemCarousel::ModeByte(c.mode)] = static_cast<uint8_t>(c.byteValue);
        EmblemCarousel k;
        k.SetMode(c.mode, design);
        k.Step(c.steps);
        for (int32_t i = 0; i < 7; ++i) {
            EXPECT_EQ(k.Shown(i), c.shown[i]) << "mode " << c.mode << " slot " << i;
        }
    }
    const int32_t counts[10] = {30, 101, 21, 31, 21, 30, 30, 30, 20, 4};
    const int32_t bytes[10] = {0, 3, 2, 4, 5, 6, 7, 8, -1, 1};
    for (int32_t m = 0; m < 10; ++m) {
        EXPECT_EQ(EmblemCarousel::ChoiceCount(m), counts[m]);
        EXPECT_EQ(EmblemCarousel::ModeByte(m), bytes[m]);
    }
}

TEST_F(EmblemEditScreensTest, PickerAppliesLiveStepsAndRevertsToTheOpeningChoice) {
    HeapScope scope(heap_);
    uint8_t byte = 0;
    FileBase file;
    file.InitFromMemory("emblem", &byte, heap_, 0, 1);
    IdleRenderer renderer;
    EditEmblemMaker maker;
    maker.SetRenderer(&renderer);
    maker.SetFiles(&file, nullptr);
    maker.SetPreset(0);
    maker.Update();
    EmblemPartPickerScreen* p = Make<EmblemPartPickerScreen>();
    Frame(*p);
    EXPECT_EQ(p->state, MenuScreen::kLoading);  // no maker yet
    p->SetMaker(&maker);
    Start(*p);
    EXPECT_TRUE(Until(*p, 3));
    p->SetMode(2);  // overlay 1 image, byte 2: 6 in preset 0
    EXPECT_EQ(p->Carousel().Choice(), 6);
    // Held right: one step every third frame.
    for (int n = 0; n < 6; ++n) {
        // The pad is set by hand because a held button has to show in held and repeat but not in
        // pressed. Six ticks at one step in three make two steps, 6 to 8.
        pad_.pressed = 0;
        pad_.held = pad_.repeat = 1u << kPadRight;
        pad_.consumed = 0;
        p->Tick();
    }
    EXPECT_EQ(p->Carousel().Choice(), 8);
    EXPECT_EQ(maker.Design()[2], 8);
    Press(*p, {kPadRight});
    Press(*p, {});
    Press(*p, {});
    Press(*p, {kPadLeft});
    EXPECT_EQ(maker.Design()[2], 8);
    p->Revert();
    EXPECT_EQ(maker.Design()[2], 6);
    // Opened again, a commit keeps the choice for the next revert.
    p->SetMode(2);
    EXPECT_EQ(p->Carousel().Choice(), 6);
    // Two idle frames and the press make up the three frames of a step, so the press on the third
    // frame counts: 6 goes to 5.
    Press(*p, {}), Press(*p, {}), Press(*p, {kPadLeft});
    EXPECT_EQ(maker.Design()[2], 5);
    p->Commit();
    p->SetMode(2);
    Press(*p, {}), Press(*p, {}), Press(*p, {kPadLeft});
    // The left press had moved the choice on from the committed 5. Revert goes back to 5 and not
    // to the preset's 6, because the commit moved the point it returns to.
    p->Revert();
    EXPECT_EQ(maker.Design()[2], 5);
    // Presets only move the carousel until committed.
    p->SetMode(8);
    for (int n = 0; n < 3; ++n) {
        Press(*p, {}), Press(*p, {}), Press(*p, {kPadRight});
    }
    // Three steps have moved the carousel to 3 while the design still holds preset 0. A preset
    // replaces several bytes at once, so it is written on commit.
    EXPECT_EQ(maker.Design()[0], 0);
    EXPECT_EQ(p->Carousel().Choice(), 3);
    p->Commit();
    EXPECT_EQ(maker.Design()[0], 13);  // preset 3 opens 13 3 0 4 27
    EXPECT_EQ(maker.Design()[4], 27);
    Free(p);
}

// A row here is a cell number, counted across the 12 columns, while colours count down the 7 cells
// of a column. Colour 40 is column 40 / 7 = 5, cell 40 % 7 = 5, so row 5 * 12 + 5 = 65.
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
    // Values outside the grid pass through unchanged. That lets the cancel answer 10000 come out
    // of the palette as a decision no colour can have.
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
    // GetCursor gives the cell and GetCursorColour the colour; colour 6 is the foot of the first
    // column, cell 6 * 12 = 72.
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

// Swatch rows start with alpha 0 and become opaque when a colour is set. A colour past the palette
// is clamped to 83, the last one.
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
    // The same text id as the title of kBaseColours, so the row and the menu's title must change
    // together.
    EXPECT_EQ(EmblemMenuList::RowId(EmblemMenuList::kBase, 5), 144);
    EXPECT_FALSE(EmblemMenuList::IsSwatchRow(EmblemMenuList::kOverlay2, 0));
    EXPECT_TRUE(EmblemMenuList::IsSwatchRow(EmblemMenuList::kOverlay2, 2));
}

}  // namespace
