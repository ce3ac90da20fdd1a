/*
 * Prints marked-up text into boxes and checks it at three stages: the cell grid with its styles,
 * the sprites built from the cells, and the graphics events that a draw records. Print parses the
 * markup and gives each cell an index into the style table of the text manager, which the fixture
 * therefore creates before a test makes a box. BuildVertices turns cells into sprites of two
 * vertices and also moves effects and reveals on, so repeated builds stand for frames. Double-byte
 * glyphs go through RegisterGlyphs between printing and building, because their images come from a
 * cache texture.
 */
#include "tarn/vok/VokTextBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/sv/texture/SvFont.h"
#include "tarn/vok/VokTextPart.h"
#include "tarn/vok/tests/VokTestSupport.h"

namespace {

// The line's cells as text up to its end: letters as they are, a double-byte character as
// "<XXXX>", a tab as "\t".
std::string row(const VokTextBox& b, int l) {
    std::string s;
    for (int c = 0; c < b.columns; ++c) {
        const VokTextCell* cell = b.Cell(l, c);
        // Code 0 is a cell without text and 10 a line break stored in the grid; both end the row.
        if (cell->code == 0 || cell->code == 10)
            break;
        if (cell->code == 9) {
            s += '\t';
        } else if ((cell->code >= 0x81 && cell->code <= 0x9F) || cell->code >= 0xE0) {
            char hex[8];
            // A double-byte character fills two cells, lead byte then trail byte, so the loop
            // skips the second, which could otherwise pass for a letter. Reading column c + 1
            // relies on Print not leaving a lead byte in the last column.
            std::snprintf(hex, sizeof hex, "<%02X%02X>", cell->code, b.Cell(l, c + 1)->code);
            s += hex;
            ++c;
        } else {
            s += char(cell->code);
        }
    }
    return s;
}

class VokTextBoxTest : public VokTestBase {
  protected:
    void SetUp() override {
        VokTestBase::SetUp();
        makeText();
        text_->RegisterStandardEffects();
        // Clears what an earlier test reported, so that a code read later comes from the running
        // test.
        ErrorDialogClear();
    }

  public:
    // Public because the lambdas in the case table call it on a VokTextBoxTest&. A TEST_F body
    // belongs to a derived class, which has no access to protected members through a reference to
    // its base.
    const VokTextStyle& styleOf(const VokTextBox& b, int l, int c) {
        return text_->GetStyle(b.Cell(l, c)->style);
    }

  protected:
    // The text in a heap block of exactly its length and terminator, so a read past the end is
    // caught.
    static std::unique_ptr<char[]> exact(const std::string& s) {
        auto p = std::make_unique<char[]>(s.size() + 1);
        std::memcpy(p.get(), s.c_str(), s.size() + 1);
        return p;
    }
    // Builds font slot 0 of a box into arrays of `capacity` vertices.
    int build(VokTextBox& b, int capacity, std::vector<SvTexturedVertex>* single,
              std::vector<SvTexturedVertex>* dbl = nullptr) {
        // For a capacity of 0 the vectors keep one element, so data() points at real storage,
        // while the box is still told 0.
        const size_t n = capacity > 0 ? size_t(capacity) : 1;
        std::vector<SvTexturedVertex> s(n), d(n);
        VokGlyphArrays a{s.data(), d.data(), capacity, 0, 0, nullptr, nullptr};
        // The result is held back until the vectors are cut to the counts, so a failed build still
        // hands over the vertices it wrote before it stopped.
        const int ok = b.BuildVertices(0, &a, 1.0f);
        s.resize(size_t(a.singleCount));
        d.resize(size_t(a.doubleCount));
        if (single)
            *single = s;
        if (dbl)
            *dbl = d;
        return ok;
    }
};

TEST_F(VokTextBoxTest, PrintingFillsTheCells) {
    struct Case {
        const char* name;
        int columns, lines;
        uint32_t flags;
        std::string text;
        std::vector<std::string> rows;
        std::function<void(VokTextBoxTest&, const VokTextBox&, const std::string& log)> check;
    };
    // Each case prints into a new box. The listed rows are compared, and a check, where there is
    // one, looks at styles, counters or the captured log.
    const Case cases[] = {
        {"@N breaks the line", 8, 3, 0, "AB@NCD", {"AB", "CD", ""}, nullptr},
        {"// breaks the line", 8, 3, 0, "AB//CD", {"AB", "CD", ""}, nullptr},
        {"a raw box keeps //", 8, 3, VokTextBox::kRaw, "AB//CD@N", {"AB//CD@N", "", ""}, nullptr},
        {"CR LF is one break", 8, 3, 0, "A\r\nB\rC", {"A", "B", "C"}, nullptr},
        {"@FC swaps red and blue",
         8,
         1,
         0,
         "@FCffff0000:A@FCi:B",
         {"AB"},
         [](VokTextBoxTest& t, const VokTextBox& b, const std::string&) {
             // The tag is written as alpha, red, green, blue, while the stored colour has red in
             // its lowest byte: ffff0000 turns into 0xff0000ff. "@FCi" brings back the opaque
             // white a box starts with.
             EXPECT_EQ(t.styleOf(b, 0, 0).colour, 0xff0000ffu);
             EXPECT_EQ(t.styleOf(b, 0, 1).colour, 0xffffffffu);
         }},
        {"@FS sets and restores the size",
         8,
         1,
         0,
         "@FS20:A@FSi:B",
         {"AB"},
         [](VokTextBoxTest& t, const VokTextBox& b, const std::string&) {
             EXPECT_FLOAT_EQ(t.styleOf(b, 0, 0).size, 20.0f);
             // 8-pixel glyphs of a 16-pixel font at size 20.
             EXPECT_FLOAT_EQ(t.styleOf(b, 0, 0).advance, 10.0f);
             // "@FSi" returns to 12, the size a new box prints with.
             EXPECT_FLOAT_EQ(t.styleOf(b, 0, 1).size, 12.0f);
         }},
        {"@ASC with one number is text",
         8,
         1,
         0,
         "@AR1,2,3:A@ASC5:B",
         {"A5:B"},
         [](VokTextBoxTest& t, const VokTextBox& b, const std::string& log) {
             // "@ASC" needs more than one number, so the tag is reported and dropped, but its
             // argument "5:" stays and prints as text. The effect set by "@AR" before it remains
             // in force, so the cell with the 5 still has kind 1 and the third parameter 3.
             EXPECT_NE(log.find("[ERR] Text Format"), std::string::npos) << log;
             const VokTextStyle& s = t.styleOf(b, 0, 1);
             EXPECT_EQ(s.effectKind, 1);
             EXPECT_FLOAT_EQ(s.effectParams[2], 3.0f);
             EXPECT_EQ(b.flags & 0x600u, 0x600u);
             EXPECT_EQ(b.noEffects, 0);
         }},
        {"escapes print their second character", 8, 1, 0, "@@@/@\\", {"@/\\"}, nullptr},
        {"unknown letters", 8, 1, 0, "@QA@FZ@AZB", {"QAZB"}, nullptr},
        {"a double-byte character with one column left moves on",
         3,
         2,
         0,
         "AB\x82\xa0",
         {"AB", "<82A0>"},
         nullptr},
        {"a lone lead byte at the end is dropped",
         8,
         1,
         0,
         "A\x82",
         {"A"},
         [](VokTextBoxTest&, const VokTextBox& b, const std::string&) {
             // The lead byte is followed by the terminator, which must not be taken for a trail
             // byte. Nothing is stored, and the write position stays behind the A.
             EXPECT_EQ(b.Cell(0, 1)->code, 0);
             EXPECT_EQ(b.column, 1);
         }},
        {"a box one column wide drops double-byte characters",
         1,
         2,
         0,
         "\x82\xa0Z",
         {"Z", ""},
         nullptr},
        {"a tab cell holds its position",
         8,
         1,
         0,
         "A@T40:B",
         {"A\tB"},
         [](VokTextBoxTest& t, const VokTextBox& b, const std::string&) {
             // The tab's position is kept in the advance field of its cell's style, so there the
             // field is not the width of a glyph.
             EXPECT_FLOAT_EQ(t.styleOf(b, 0, 1).advance, 40.0f);
         }},
        {"printing past the last line scrolls",
         8,
         2,
         0,
         "AAA@NBB@NC",
         {"BB", "C"},
         [](VokTextBoxTest&, const VokTextBox& b, const std::string&) {
             // Six glyphs were printed, but the scroll takes the three of "AAA" off the total
             // again and leaves 3. Writing goes on in the last line, index 1.
             EXPECT_EQ(b.singleTotal, 3);
             EXPECT_EQ(b.line, 1);
         }},
        {"a box of 4 lines keeps the last 4",
         48,
         4,
         0,
         "1@N2@N3@N4@N5@N6",
         {"3", "4", "5", "6"},
         nullptr},
        {"kana size for hiragana only",
         8,
         1,
         0,
         "@FK20:\x82\xa0\x81\x7e",
         {"<82A0><817E>"},
         [](VokTextBoxTest& t, const VokTextBox& b, const std::string&) {
             // 0x82A0 is hiragana and takes the kana size; 0x817E is a symbol and keeps 12. The
             // second character starts at column 2 because the first fills two cells.
             EXPECT_FLOAT_EQ(t.styleOf(b, 0, 0).size, 20.0f);
             EXPECT_FLOAT_EQ(t.styleOf(b, 0, 2).size, 12.0f);
         }},
    };
    for (const Case& c : cases) {
        VokTextBox b(c.columns, c.lines);
        // Flags go in before printing because kRaw changes how Print reads the text.
        b.flags |= c.flags;
        auto text = exact(c.text);
        const std::string log = capture([&] { b.Print(text.get()); });
        for (size_t l = 0; l < c.rows.size(); ++l)
            EXPECT_EQ(row(b, int(l)), c.rows[l]) << c.name << ", line " << l;
        if (c.check)
            c.check(*this, b, log);
    }
}

TEST_F(VokTextBoxTest, AGridTheHeapCannotHoldIsReportedAndLeavesNoGrid) {
    // The constructor cannot return a failure, so the outcome shows in the error dialog and in a
    // null grid.
    VokTextBox b(0x7FFF, 0x7FFF);
    EXPECT_EQ(ErrorDialogLastCode(), 8300);
    EXPECT_STREQ(ErrorDialogLastText(), "VokText: heap alloc failed.");
    EXPECT_EQ(b.cells, nullptr);
    // With no grid, Print and Draw must do nothing instead of touching cells. The box stays
    // usable: SetBufferSize gives it a small grid later, and printing then works as usual.
    b.Print("A");
    b.Draw();
    EXPECT_EQ(b.GetCapacity(), 0);
    EXPECT_EQ(b.SetBufferSize(4, 2), 1);
    b.Print("A");
    EXPECT_EQ(row(b, 0), "A");
}

TEST_F(VokTextBoxTest, ACentredLineStartsHalfTheSpareWidthIn) {
    VokTextBox b(16, 1);
    // "@LT1" centres the line. Ten glyphs of 10 make 100, and the line starts at (640 - 100) / 2 =
    // 270 in a box whose width was not set.
    b.Print("@LT1:@FS20:AAAAAAAAAA");
    EXPECT_FLOAT_EQ(b.GetLineWidth(0), 100.0f);
    std::vector<SvTexturedVertex> v;
    ASSERT_EQ(build(b, b.GetCapacity(), &v), 1);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_FLOAT_EQ(v[0].x, 270.0f);
    EXPECT_FLOAT_EQ(v[1].x, 280.0f);
    EXPECT_FLOAT_EQ(v[1].y, 20.0f);
    // Vertex 19 is the right edge of the tenth glyph: 270 + 100.
    EXPECT_FLOAT_EQ(v[19].x, 370.0f);
}

TEST_F(VokTextBoxTest, LineWidthAndHeight) {
    VokTextBox b(16, 3);
    b.Print("@FM2:AAA@NBB");
    // Three 6-wide glyphs with 2 after each but the last.
    EXPECT_FLOAT_EQ(b.GetLineWidth(0), 22.0f);
    EXPECT_FLOAT_EQ(b.GetWidth(), 22.0f);
    // Two lines of 12 with a gap of 2 between them. The break printed next opens a third line,
    // which adds no height while it is empty.
    EXPECT_FLOAT_EQ(b.GetHeight(), 12.0f + 2.0f + 12.0f);
    b.Print("@N");
    EXPECT_FLOAT_EQ(b.GetHeight(), 12.0f + 2.0f + 12.0f);
    // A trimmed line end drops its last glyph and the spacing before it.
    auto* list = static_cast<uint32_t*>(YqAlloc(16));
    // Copied by length, as string functions would stop at the first zero byte. The B lands in the
    // last of the four words.
    std::memcpy(list, "\0\0\0\0\0\0\0\0\0\0\0\0B\0\0\0", 16);
    b.SetEndList(list);
    b.flags |= VokTextBox::kTrimEnd;
    EXPECT_FLOAT_EQ(b.GetLineWidth(1), 6.0f);
    EXPECT_FLOAT_EQ(b.GetLineWidth(0), 22.0f);
}

TEST_F(VokTextBoxTest, DecorationTypeTwoTakesNineSpritesAGlyph) {
    VokTextBox b(8, 1);
    b.Print("@DT2:@DB2:A");
    // The total counts sprites and the capacity counts vertices: eight decoration copies and the
    // glyph make 9 sprites, hence 18 vertices.
    EXPECT_EQ(b.singleTotal, 9);
    EXPECT_EQ(b.GetCapacity(), 18);
    std::vector<SvTexturedVertex> v;
    ASSERT_EQ(build(b, 18, &v), 1);
    ASSERT_EQ(v.size(), 18u);
    // Eight decoration sprites in the decoration colour, then the glyph.
    EXPECT_FLOAT_EQ(v[0].x, -2.0f);
    EXPECT_FLOAT_EQ(v[0].y, -2.0f);
    EXPECT_EQ(v[0].colour, 0xff000000u);
    EXPECT_FLOAT_EQ(v[16].x, 0.0f);
    EXPECT_EQ(v[16].colour, 0xffffffffu);
    // Sixteen vertices hold exactly the eight decoration copies, so the overflow comes at the
    // glyph itself. The build returns 0, and the copies already written stay counted.
    std::string out = capture([&] { EXPECT_EQ(build(b, 16, &v), 0); });
    EXPECT_NE(out.find("[ERR] VokText : Buffer Overflow(Ascii)!"), std::string::npos) << out;
    EXPECT_EQ(v.size(), 16u);
    VokTextBox k(8, 1);
    k.Print("@DT2:\x82\xa0");
    // The kana has to be in the cache first, or the build would stop for want of the glyph and not
    // reach the overflow. Ten vertices are room for five of its nine sprites.
    text_->RegisterGlyphs();
    std::vector<SvTexturedVertex> d;
    out = capture([&] { EXPECT_EQ(build(k, 10, nullptr, &d), 0); });
    EXPECT_NE(out.find("[ERR] VokText : Buffer Overflow(Sjis)!"), std::string::npos) << out;
}

TEST_F(VokTextBoxTest, AMissingGlyphIsReportedAndReplacedForGood) {
    VokTextBox b(8, 1);
    // 0x9F40 is well formed as a double-byte character, but the fixture's font has no glyph for
    // it.
    b.Print("\x9f\x40");
    text_->RegisterGlyphs();
    std::vector<SvTexturedVertex> d;
    // The replacement is not registered yet: the box stops and asks for registration.
    EXPECT_EQ(build(b, b.GetCapacity(), nullptr, &d), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 8202);
    // The replacement is written into the cell itself, so the next build starts from 0x817E and
    // not from the unknown code.
    EXPECT_EQ(row(b, 0).substr(0, 6), "<817E>");
    EXPECT_NE(text_->State() & VokText::kGlyphsDirty, 0u);
    text_->RegisterGlyphs();
    EXPECT_EQ(build(b, b.GetCapacity(), nullptr, &d), 1);
    EXPECT_EQ(d.size(), 2u);
}

TEST_F(VokTextBoxTest, TypingEffectsSettleTheBox) {
    VokTextBox b(8, 1);
    // Set before printing, because Print gives each glyph its start time: A gets 0 and B one
    // interval less, -2.
    b.typingInterval = 2.0f;
    b.Print("@ATN3:AB");
    EXPECT_FLOAT_EQ(b.Cell(0, 0)->time, 0.0f);
    EXPECT_FLOAT_EQ(b.Cell(0, 1)->time, -2.0f);
    EXPECT_FALSE(b.IsFinished());
    int frames = 0;
    // The limit of 20 turns a box that never settles into a failed count instead of an endless
    // loop.
    while (!(b.flags & VokTextBox::kSettled) && frames < 20) {
        build(b, b.GetCapacity(), nullptr);
        ++frames;
    }
    // The second glyph reaches 3 after five frames; the next build sees it.
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(b.IsFinished());
}

TEST_F(VokTextBoxTest, DrawAloneBatchesSpritesWithTheGlyphTexture) {
    VokTextBox b(8, 1);
    b.Print("AB\x82\xa0");
    text_->RegisterGlyphs();
    b.Draw();
    ASSERT_GE(recorder_.events.size(), 4u);
    EXPECT_EQ(recorder_.events.front().op, VokGfxEvent::kBatchBegin);
    EXPECT_EQ(recorder_.events.front().value, 2);
    EXPECT_EQ(recorder_.events[1].op, VokGfxEvent::kSetKind);
    EXPECT_EQ(recorder_.events[1].value, 21);
    EXPECT_EQ(recorder_.events.back().op, VokGfxEvent::kBatchEnd);
    SvFont* font = text_->GetFont(0);
    std::vector<const void*> textures;
    for (const VokGfxEvent& e : recorder_.events)
        if (e.op == VokGfxEvent::kSelectSurface)
            textures.push_back(e.object);
    // One texture is selected for each kind of glyph: the font's ASCII texture for A and B, then
    // the cache texture that registration filled with the kana.
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[0], font->asciiTexture);
    EXPECT_EQ(textures[1], font->cacheTexture);
    const std::vector<SvTexturedVertex> v = recorder_.Vertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[2].x, 6.0f);   // B after the 6-wide A
    EXPECT_FLOAT_EQ(v[4].x, 12.0f);  // then the kana
    EXPECT_FLOAT_EQ(v[5].x, 24.0f);  // 16-wide at size 12
    // One draw moves the text's clock by the time step, which the fixture sets to 1.
    EXPECT_FLOAT_EQ(b.textTime, 1.0f);
    // A box that keeps its sprites draws them from its buffers once settled, and again from
    // the cells after more printing.
    b.flags |= VokTextBox::kKeepBuffers;
    // This draw builds the sprites and keeps them. The events are cleared before the next one, so
    // the counts below belong to the draw from the buffers alone.
    b.Draw();
    recorder_.events.clear();
    b.Draw();
    // Single-byte and double-byte sprites use different textures and so sit in two buffers.
    EXPECT_EQ(recorder_.Count(VokGfxEvent::kAddVertexBuffer), 2);
    EXPECT_EQ(recorder_.Vertices().size(), 6u);
    b.Print("C");
    recorder_.events.clear();
    b.Draw();
    EXPECT_EQ(recorder_.Count(VokGfxEvent::kAddVertexBuffer), 0);
    EXPECT_EQ(recorder_.Vertices().size(), 8u);
    // A transparent modulation draws nothing.
    recorder_.events.clear();
    // The colour channels stay at full white, so the zero alpha alone decides that nothing is
    // drawn.
    b.SetColour(0x00ffffffu);
    b.Draw();
    EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(VokTextBoxTest, TheRevealFadesInOneLineAfterTheOther) {
    VokTextBox b(8, 2);
    b.Print("A@NB");
    b.revealActive = 1;
    b.revealLine = 0;
    b.revealSpeed = 0.5f;
    struct Step {
        size_t vertices;
        uint32_t lastAlpha;
        int revealLine;
    } steps[] = {
        {2, 0x00, 0},  // line 0 at progress 0; line 1 waits
        {4, 0x00, 1},  // line 0 at 0.5 reaches 1: line 1 starts at 0 in the same build
        {4, 0x7f, 2},  // line 1 at 0.5; the end of the text completes it
        {4, 0xff, 2},  // the reveal is over
    };
    for (const Step& s : steps) {
        std::vector<SvTexturedVertex> v;
        build(b, b.GetCapacity(), &v);
        ASSERT_EQ(v.size(), s.vertices) << s.revealLine;
        EXPECT_EQ(v.back().colour >> 24, s.lastAlpha) << s.revealLine;
        EXPECT_EQ(b.revealLine, s.revealLine);
    }
    // The box ends the reveal by itself once the last line has reached full alpha.
    EXPECT_EQ(b.revealActive, 0);
}

TEST_F(VokTextBoxTest, VerticalWritingRunsDownFromTheRightEdge) {
    VokTextBox b(8, 2);
    b.flags |= VokTextBox::kVertical;
    // Vertical lines are placed from the right edge, so the first x depends on this width.
    b.width = 100.0f;
    b.Print("AB@NC");
    std::vector<SvTexturedVertex> v;
    build(b, b.GetCapacity(), &v);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 94.0f);  // 100 - 6 (the glyph's advance)
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[2].y, 12.0f);  // the pen moves by the size
    // A and B take the first four vertices, so v[4] is C: 94 - 14 = 80.
    EXPECT_FLOAT_EQ(v[4].x, 80.0f);  // the next line 12 + 2 further left
}

TEST_F(VokTextBoxTest, ClippingCutsSpritesToTheView) {
    VokTextBox b(8, 1);
    b.flags |= VokTextBox::kClip;
    // The glyphs start at 0, 6 and 12, so an edge at 9 runs through the middle of B.
    b.viewWidth = 9.0f;
    b.Print("ABC");
    std::vector<SvTexturedVertex> v;
    build(b, b.GetCapacity(), &v);
    // A whole, B cut at 9 (half its width), C dropped.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[3].x, 9.0f);
    // The texture span has to shrink with the sprite, or the whole B would be squeezed into 3
    // pixels instead of being cut.
    EXPECT_FLOAT_EQ(v[3].u - v[2].u, (v[1].u - v[0].u) * 0.5f);
}

TEST_F(VokTextBoxTest, ATextPartDrawsAllItsReadyBoxesAndKeepsSettledSprites) {
    VokTextPart part;
    part.state |= VokTextPart::kCache;
    VokTextBox a(8, 1), b(8, 1), idle(8, 1);
    a.Print("AB");
    b.Print("C");
    idle.Print("D");
    // Just a and b are marked ready. The idle box is added to the part as well, but it must add no
    // sprites, and its clock must stand still.
    a.flags |= VokTextBox::kReady;
    b.flags |= VokTextBox::kReady;
    part.AddBox(&a);
    part.AddBox(&b);
    part.AddBox(&idle);
    text_->RegisterGlyphs();
    VokParts::DrawTree(&part);
    // The three glyphs of both boxes share a texture and go out in one call with 3 x 2 = 6
    // vertices.
    EXPECT_EQ(recorder_.Count(VokGfxEvent::kAddVertices), 1);
    EXPECT_EQ(recorder_.Vertices().size(), 6u);
    // Everything settled in the first draw: the next one reuses the kept buffer.
    recorder_.events.clear();
    VokParts::DrawTree(&part);
    EXPECT_EQ(recorder_.Count(VokGfxEvent::kAddVertices), 0);
    EXPECT_EQ(recorder_.Count(VokGfxEvent::kAddVertexBuffer), 1);
    EXPECT_EQ(recorder_.Vertices().size(), 6u);
    // The clock also moves in the draw that reuses the kept buffer, so two draws make 2.
    EXPECT_FLOAT_EQ(a.textTime, 2.0f);
    EXPECT_FLOAT_EQ(idle.textTime, 0.0f);
    // Printing more builds the sprites again.
    b.Print("D");
    recorder_.events.clear();
    VokParts::DrawTree(&part);
    EXPECT_EQ(recorder_.Count(VokGfxEvent::kAddVertices), 1);
    EXPECT_EQ(recorder_.Vertices().size(), 8u);
    // Taking a box out drops what was kept.
    part.RemoveBox(&b);
    // The buffer is dropped at the removal itself, with no draw in between; otherwise the next
    // draw could still show the box's sprites.
    EXPECT_EQ(part.cachedSingle[0], nullptr);
}

}  // namespace
