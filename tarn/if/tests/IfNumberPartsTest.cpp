/*
 * Checks how number parts turn a value into something visible: textured quads from a glyph strip,
 * child sprites for single digits, or a text string. A format fixes the number of cells, the
 * allowed range and the flags; a value set afterwards fills those cells from the units upwards.
 * The tests read the result back from the vertices, the child parts or the text cells. Two more
 * tests step a counting number through time, once by direct calls and once under the transform
 * walk, to see its characters appear one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfGraphicsTestSupport.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/vok/VokTextBox.h"

namespace {

constexpr float kCell = 8.0f;  // glyph cell width and height

class IfNumberPartsTest : public iftest::IfGraphicsTest {
  protected:
    void SetUp() override {
        IfGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The counting tests rest on this step: each update moves a counter on by 2.0.
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        strip_ = SvTextureSurfaceCreate(256, 8, 2, nullptr);
        ASSERT_NE(strip_, nullptr);
        // Clears reports left from before, so that the counts in a test start at zero.
        ErrorDialogClear();
    }
    void TearDown() override {
        // The strip is null when SetUp stopped early, and TearDown runs in that case too.
        if (strip_)
            SvTextureSurfaceDestroy(strip_, 1);
        IfGraphicsTest::TearDown();
    }
    // The part has no parent to delete it, so the caller must.
    IfPartsGlyphNumber* make(int32_t count, int32_t minimum, int32_t maximum, int32_t flags) {
        auto* n = new IfPartsGlyphNumber(1, nullptr, nullptr, strip_);
        n->SetWidth(kCell);
        n->SetHeight(kCell);
        n->SetFormat(count, minimum, maximum, flags);
        return n;
    }
    // The glyph a quad shows (-1 for a blank quad) and the cell its left edge stands in.
    int glyphAt(const IfPartsGlyphNumber* n, int quad) const {
        // Each quad has four vertices. The test for a blank reads vertex 1 because vertex 0 of
        // glyph 0 in cell 0 also has u and x at zero. A glyph index comes from its left edge:
        // glyph 5 starts at texel 40 of 256, u is 0.15625, and 0.15625 * 256 / 8 gives 5. Rounding
        // absorbs a small error in u.
        const SvTexturedVertex* q = &n->GetVertices()[quad * 4];
        if (q[1].u == 0.0f && q[1].x == 0.0f)
            return -1;
        return int(std::lround(q[0].u * float(SvTexImageGetWidth(strip_->image)) / kCell));
    }
    // Has meaning for a drawn quad only: a blank one also yields cell 0, so callers check the
    // glyph first.
    static int cellAt(const IfPartsGlyphNumber* n, int quad) {
        return int(n->GetVertices()[quad * 4].x / kCell);
    }
    SvTextureSurface* strip_ = nullptr;
};

struct Shown {
    int glyph, cell;  // glyph -1: a blank quad
};

TEST_F(IfNumberPartsTest, GlyphLayouts) {
    struct Case {
        const char* what;
        int32_t count, minimum, maximum, flags, value;
        int quads;
        int reports;
        std::vector<Shown> shown;
    };
    // Quads are listed in buffer order, units first, while cells count from the left. The pair of
    // 12 and 345 takes 3 + 1 + 3 = 7 quads: 2 and 1 in cells 2 and 1, a blank, separator glyph 11
    // in cell 3, then 5, 4, 3 in cells 6, 5, 4. Flag 0x100 adds a quad for the plus sign. A value
    // out of range blanks the cells and reports an error, unless flag 0x10, 0x20 or 0x40 chooses
    // glyphs to show in its place.
    const Case cases[] = {
        {"zero", 3, 0, 999, 0, 0, 3, 0, {{0, 2}, {-1, 0}, {-1, 0}}},
        {"zero padded", 3, 0, 999, 0x1, 0, 3, 0, {{0, 2}, {0, 1}, {0, 0}}},
        {"maximum", 3, 0, 345, 0, 345, 3, 0, {{5, 2}, {4, 1}, {3, 0}}},
        {"pair",
         3,
         0,
         345,
         0x4,
         12,
         7,
         0,
         {{2, 2}, {1, 1}, {-1, 0}, {11, 3}, {5, 6}, {4, 5}, {3, 4}}},
        {"pair, alternative separator", 1, 0, 9, 0xC, 4, 3, 0, {{4, 0}, {14, 1}, {9, 2}}},
        {"negative", 3, -99, 99, 0, -25, 3, 0, {{5, 2}, {2, 1}, {16, 0}}},
        {"plus", 2, 0, 99, 0x100, 7, 3, 0, {{7, 1}, {15, 0}, {-1, 0}}},
        // The sign of a value as long as the cells has no quad of its own: the digits stay.
        {"negative, every cell", 2, -99, 99, 0, -25, 2, 1, {{5, 1}, {2, 0}}},
        {"negative pair, every cell",
         2,
         -99,
         99,
         0x4,
         -25,
         5,
         1,
         {{5, 1}, {2, 0}, {11, 2}, {9, 4}, {9, 3}}},
        {"too many digits", 2, 0, 999, 0, 123, 2, 1, {{-1, 0}, {-1, 0}}},
        {"out of range, overflow", 2, 0, 50, 0x40, 51, 2, 0, {{10, 1}, {10, 0}}},
        {"out of range, mark", 3, 0, 50, 0x10, 51, 3, 0, {{12, 1}, {13, 2}, {-1, 0}}},
        {"out of range, short mark", 3, 0, 50, 0x20, 51, 3, 0, {{14, 2}, {-1, 0}, {-1, 0}}},
        {"out of range", 3, 0, 345, 0, 346, 3, 1, {{-1, 0}, {-1, 0}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorDialogClear();
        IfPartsGlyphNumber* n = make(c.count, c.minimum, c.maximum, c.flags);
        // Checked before a value is set: the format alone decides the number of quads.
        EXPECT_EQ(n->GetQuadCount(), c.quads);
        EXPECT_EQ(n->GetVisibleGlyphs(), c.quads);
        n->SetValue(c.value);
        // The value is kept as given, even when it is out of range or does not fit the cells.
        EXPECT_EQ(n->GetValue(), c.value);
        EXPECT_EQ(ErrorDialogReportCount(), c.reports);
        if (c.reports) {
            EXPECT_EQ(ErrorDialogLastCode(), 12000);
        }
        // Stops here on a mismatch, because the loop below indexes shown by quad number.
        ASSERT_EQ(int(c.shown.size()), n->GetQuadCount());
        for (int q = 0; q < n->GetQuadCount(); ++q) {
            EXPECT_EQ(glyphAt(n, q), c.shown[size_t(q)].glyph) << "quad " << q;
            if (c.shown[size_t(q)].glyph >= 0) {
                EXPECT_EQ(cellAt(n, q), c.shown[size_t(q)].cell) << "quad " << q;
            }
        }
        delete n;
    }
}

TEST_F(IfNumberPartsTest, ShorterValuesLeaveNoGlyphsBehindAndDrawTheirCells) {
    IfPartsGlyphNumber* n = make(3, -999, 999, 0);
    n->SetValue(-25);
    // The value -25 filled three quads with 5, 2 and the minus sign, while 7 needs one, so the
    // other two must be blanked again.
    n->SetValue(7);
    EXPECT_EQ(glyphAt(n, 0), 7);
    EXPECT_EQ(glyphAt(n, 1), -1);
    EXPECT_EQ(glyphAt(n, 2), -1);
    n->ClearFlag(kIfHidden);
    n->SetColour(0x80FFFFFFu);
    IfManager::SetSlgActive(1);
    // The transform pass comes before the draw, as the positions must be in place when the part is
    // drawn.
    IfTransformPass place({0, 0, 0, 1}, 0);
    n->Accept(&place);
    int vertices = 0;
    {
        IfDrawScope scope(env_);
        n->Accept(&scope);
        for (const SvBatchPacket* b = SvPrimBatchGetRecord()->first; b; b = b->next)
            for (const SvDrawPacket* p = b->prim.first; p; p = p->next)
                vertices += p->vertexCount;
    }
    // Three quads of four vertices: blank quads are sent along with the visible one.
    EXPECT_EQ(vertices, 12);  // the digit count's quads
    EXPECT_EQ(n->GetVertices()[0].colour, 0x80FFFFFFu);
    delete n;
}

TEST_F(IfNumberPartsTest, CountNumberRevealsOneCharacterPerInterval) {
    auto* owner = new iftest::RecordingProduct(new Task(system_), nullptr, 4);
    auto* n = new IfPartsCountNumber(1, owner, nullptr, strip_);
    n->SetWidth(kCell);
    n->SetHeight(kCell);
    n->SetFormat(3, -99, 99, 0);
    n->SetValue(-25);
    // Three characters are to be revealed, two digits and the sign.
    EXPECT_EQ(n->GetCounter().GetTarget(), 3);
    n->SetCounterInterval(3.0f);  // two frames of 2.0 pass it
    // Hides all glyphs first, so that the count starts from nothing.
    n->SetVisibleGlyphs(0);
    n->StartCounter();
    std::vector<int> visible;
    for (int frame = 0; frame < 8; ++frame) {
        const SvVector origin{0, 0, 0, 1};
        n->UpdateTransform(&origin, 0);
        visible.push_back(n->GetVisibleGlyphs());
    }
    // The time gathered restarts from zero at each reveal: 2, then 4 passes 3.0 and shows one,
    // then 2 again, 4 shows two, and so on. If the excess of 1.0 were carried over, the third
    // character would come on the fifth frame and not on the sixth.
    EXPECT_EQ(visible, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3}));
    // Message 9 goes out once, although two more updates follow the last reveal.
    EXPECT_EQ(owner->count(9), 1);
    EXPECT_TRUE(n->GetCounter().IsFinished());
    delete n;
}

// The walk places only changed parts, yet a started count goes on every frame until it is
// whole, and then the part rests again.
TEST_F(IfNumberPartsTest, CountNumberCountsUnderTheTransformWalkWhileUnchanged) {
    auto* owner = new iftest::RecordingProduct(new Task(system_), nullptr, 4);
    auto* root = new IfParts(0, nullptr, 13);
    auto* n = new IfPartsCountNumber(1, owner, nullptr, strip_);
    n->Attach(root, 0, 0);
    n->SetWidth(kCell);
    n->SetHeight(kCell);
    n->SetFormat(2, 0, 99, 0);
    n->SetValue(42);
    n->SetCounterInterval(1.0f);
    n->SetVisibleGlyphs(0);
    // These walks settle the part, so that the later ones meet it unchanged and the counter alone
    // can be what moves it.
    for (int frame = 0; frame < 2; ++frame) {
        IfTransformPass place({0, 0, 0, 1}, 0);
        root->Accept(&place);
    }
    ASSERT_FALSE(n->HasFlag(kIfDirty));
    n->StartCounter();
    std::vector<int> visible;
    for (int frame = 0; frame < 4; ++frame) {
        IfTransformPass place({0, 0, 0, 1}, 0);
        root->Accept(&place);
        visible.push_back(n->GetVisibleGlyphs());
    }
    // One update of 2.0 passes the interval of 1.0 twice over but still reveals a single
    // character.
    EXPECT_EQ(visible, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(owner->count(9), 1);
    EXPECT_FALSE(n->HasFlag(kIfTicking));
    delete root;
}

// SetFormat makes one child sprite per digit, with the id 1000 + 5 taken from the part's own.
// Child 0 holds the units and stands rightmost, at (3 - 1) * 10 = 20. For 42 the hundreds cell
// shows 0 and is not blanked.
TEST_F(IfNumberPartsTest, PrintNumberFillsItsDigitCellsUnitsFirst) {
    auto* n = new IfPartsPrintNumber(5, nullptr, nullptr, nullptr);
    n->SetWidth(10);
    n->SetFormat(3, 0, 500, 0, 0);
    ASSERT_EQ(n->GetChildren().GetCount(), 3);
    n->SetValue(42);
    const int digits[3] = {2, 4, 0};
    const float xs[3] = {20, 10, 0};
    for (int i = 0; i < 3; ++i) {
        IfParts* cell = n->GetChildren().GetAt(i)->AsParts();
        EXPECT_EQ(cell->GetKind(), 1);
        EXPECT_EQ(cell->GetId(), 1005);
        EXPECT_EQ(cell->GetUserValue(), digits[i]) << i;
        EXPECT_FLOAT_EQ(cell->GetPosition().x, xs[i]) << i;
        EXPECT_FALSE(cell->HasFlag(0x10));
    }
    n->SetValue(501);  // out of range: every cell blank
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(n->GetChildren().GetAt(i)->AsParts()->HasFlag(0x10));
    delete n;
}

}  // namespace

namespace {

// The characters the text object holds on its first line.
std::string textOf(const VokTextBox* t) {
    std::string out;
    for (int c = 0; c < t->columns; ++c) {
        const VokTextCell* cell = t->Cell(0, c);
        // Ends at the first empty cell, so a gap would cut the text short.
        if (!cell || cell->code == 0)
            break;
        out += char(cell->code);
    }
    return out;
}

}  // namespace

TEST_F(IfNumberPartsTest, FontNumberTexts) {
    // The font form does not fill up to its cells: 12 in three cells is "12", and the pair is
    // "12/345". A value out of range becomes "-". More than 20 cells gives "Error" even for the
    // value 5, because the limit applies to the format's count and not to the digits used.
    const struct {
        const char* what;
        int32_t count, minimum, maximum, flags, value;
        const char* text;
    } cases[] = {
        {"plain", 3, 0, 999, 0, 12, "12"},
        {"zero", 3, 0, 999, 0, 0, "0"},
        {"zero-padded", 3, 0, 999, kIfNumZeroPad, 7, "007"},
        {"pair", 3, 0, 345, kIfNumPair, 12, "12/345"},
        {"negative", 3, -99, 99, 0, -25, "-25"},
        {"out of range", 3, 0, 99, 0, 100, "-"},
        {"more than 20 digits", 21, 0, 99, 0, 5, "Error"},
        // 20 padded digits, "/" and 20 more: far past a 21-byte buffer.
        {"padded pair of 20 digits", 20, 0, 9, kIfNumZeroPad | kIfNumPair, 7,
         "00000000000000000007/00000000000000000009"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IfPartsFontNumber n(1, nullptr, nullptr, nullptr);
        n.SetWidth(12);
        n.SetColour(0xFF00FF00u);
        n.SetFormat(c.count, c.minimum, c.maximum, c.flags);
        n.SetValue(c.value);
        EXPECT_STREQ(n.GetText(), c.text);
        ASSERT_NE(n.GetTextObject(), nullptr);
        // Reads the text object as well, since a right string in the part does not prove that it
        // reached the glyph cells.
        EXPECT_EQ(textOf(n.GetTextObject()), c.text);
        EXPECT_EQ(n.GetValue(), c.value);
    }
}
