/*
 * Tests the text manager beneath the boxes: the shared style table, font loading, the effect slots
 * and glyph registration. Styles are reference counted; a box holds one reference for each printed
 * glyph and returns them in its destructor, so boxes have to go before the manager. SetUp loads a
 * working font into slot 0, and the loading test uses slot 1 beside it. Each test starts from a
 * new manager, so a filled table or replaced effects do not reach the next one.
 */
#include "tarn/vok/VokText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tarn/sv/texture/SvFont.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/vok/VokTextEffect.h"
#include "tarn/vok/tests/VokTestSupport.h"

namespace {

class VokTextTest : public VokTestBase {
  protected:
    void SetUp() override {
        VokTestBase::SetUp();
        makeText();
    }
    // Clears the whole record before setting fields, because HashStyle runs over its raw
    // halfwords: one stray byte could give two equal styles different hashes.
    static VokTextStyle style(float size) {
        VokTextStyle s;
        std::memset(&s, 0, sizeof s);
        s.size = size;
        s.colour = 0xffffffffu;
        return s;
    }
};

TEST_F(VokTextTest, TheSameStyleTwiceSharesOneEntryUntilBothAreReleased) {
    {
        // The inner scope destroys the box before the count is read again, which returns both
        // references of "AA" and frees the entry.
        VokTextBox box(8, 2);
        box.Print("AA");
        const int a = box.Cell(0, 0)->style, b = box.Cell(0, 1)->style;
        EXPECT_EQ(a, b);
        EXPECT_EQ(text_->GetEntry(a).refs, 2);
        EXPECT_EQ(text_->UsedStyleCount(), 1);
    }
    EXPECT_EQ(text_->UsedStyleCount(), 0);
    const int i = text_->InternStyle(style(12.0f));
    EXPECT_EQ(text_->InternStyle(style(12.0f)), i);
    EXPECT_NE(text_->InternStyle(style(13.0f)), i);
    // The style of size 12 was interned twice, so the first release leaves the entry in use and
    // the second frees it.
    text_->ReleaseStyle(i);
    EXPECT_EQ(text_->GetEntry(i).inUse, 1);
    text_->ReleaseStyle(i);
    EXPECT_EQ(text_->GetEntry(i).inUse, 0);
    // The entry of size 13 still has its one reference.
    EXPECT_EQ(text_->UsedStyleCount(), 1);
}

TEST_F(VokTextTest, AFullTableLogsAndItsOverflowCellsReadEntryZero) {
    // 255 different sizes fill entries 0 to 254 in order. Index 255 is then left as the mark of a
    // cell that found no room.
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(text_->InternStyle(style(100.0f + float(i))), i);
    // Taken before the overflow, to show that a cell reading entry 0 as a substitute does not hold
    // a reference to it.
    const int refs0 = text_->GetEntry(0).refs;
    std::unique_ptr<VokTextBox> box;
    const std::string out = capture([&] {
        box = std::make_unique<VokTextBox>(8, 1);
        box->Print("A");
    });
    EXPECT_NE(out.find("Text Info Full"), std::string::npos) << out;
    EXPECT_EQ(box->Cell(0, 0)->style, 255);
    // Reading accepts an index outside the table and falls back to entry 0, so an overflow cell
    // still has a usable style.
    for (int index : {255, -1, 300})
        EXPECT_EQ(&text_->GetStyle(index), &text_->GetStyle(0)) << index;
    // Releasing an overflow cell leaves entry 0 alone.
    box.reset();
    text_->ReleaseStyle(255);
    text_->ReleaseStyle(-1);
    EXPECT_EQ(text_->GetEntry(0).refs, refs0);
    EXPECT_EQ(text_->GetEntry(0).inUse, 1);
}

TEST_F(VokTextTest, HashRunsOverTheRecordsHalfwords) {
    VokTextStyle s;
    std::memset(&s, 0, sizeof s);
    EXPECT_EQ(VokText::HashStyle(s), 0);
    s.size = 1.0f;  // 0x3f800000: halfwords 0x0000, 0x3f80 then 22 zeros
    // The low halfword of 1.0f is zero and leaves the hash at 0, and the high one makes it 0x3f80.
    // Each later zero just multiplies by 17, cut to 16 bits. With the 22 zeros the record has 24
    // halfwords, or 48 bytes, so a change in its size changes this result.
    uint32_t h = 0x3f80;
    for (int i = 0; i < 22; ++i)
        h = (h * 17) & 0xffff;
    EXPECT_EQ(VokText::HashStyle(s), h);
}

// A font binary with its chunks, changed by each case.
struct FontCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(tarnfont::Bytes& b);
    bool loads;
    const char* message;
    // Looked at for fonts that load: whether the font ends up with a width table.
    bool widths;
};

// Finds a chunk's offset by adding header size (at +8) and data size (at +4) of those before it.
// It reads the bytes as they are now, so it has to run before one of those sizes is changed, and
// the index must lie within the chunks present.
size_t chunkAt(const tarnfont::Bytes& b, int index) {
    size_t at = 0;
    for (int i = 0; i < index; ++i)
        at += tarnfix::getU32(b, at + 8) + tarnfix::getU32(b, at + 4);
    return at;
}

TEST_F(VokTextTest, FontBinaryChunkWalk) {
    // Four chunks are needed and the fifth is optional: with its tag changed the font still loads
    // and merely has no widths, while a file that ends after three is refused.
    const FontCase cases[] = {
        {"whole", [](tarnfont::Bytes&) {}, true, nullptr, true},
        {"fifth chunk not HFPR",
         [](tarnfont::Bytes& b) { std::memcpy(b.data() + chunkAt(b, 4), "HFXX", 4); }, true,
         nullptr, false},
        {"three chunks",
         [](tarnfont::Bytes& b) {
             // The offset is taken before the cut, and a proper end is appended, so the load fails
             // for the absent fourth chunk and not for a truncated file.
             const size_t at = chunkAt(b, 3);
             b.resize(at);
             const tarnfont::Bytes end = tarnfix::build(std::vector<tarnfix::Chunk>{}, true);
             b.insert(b.end(), end.begin(), end.end());
         },
         false, "[FTL] Font binary error.", false},
        {"not SFNT", [](tarnfont::Bytes& b) { std::memcpy(b.data(), "SFNX", 4); }, false,
         "[FTL] Font binary error.", false},
        {"chunk size past the file",
         [](tarnfont::Bytes& b) { tarnfix::putU32(b, chunkAt(b, 1) + 4, 0x7FFFFF00u); }, false,
         "[FTL] Font binary error.", false},
        {"cut inside the third chunk", [](tarnfont::Bytes& b) { b.resize(chunkAt(b, 2) + 8); },
         false, "[FTL] Font binary error.", false},
        {"bad header size", [](tarnfont::Bytes& b) { tarnfix::putU32(b, 8, 8); }, false,
         "illigal chunk", false},
        {"glyph type the font cannot read", [](tarnfont::Bytes& b) { tarnfix::putU32(b, 28, 3); },
         false, "[FTL] Font Startup Fail.", false},
    };
    for (const FontCase& c : cases) {
        tarnfont::Bytes b = tarnfont::buildFontBinary(tarnfont::patternFont(fontCodes()));
        c.change(b);
        // Copied after the change and loaded with the changed size, so a shortened file also
        // states its shorter length.
        tarnfix::GuestBuffer g(b);
        // Starts at a value that is neither success nor failure, so a result of 0 must come from
        // the call.
        int ok = -1;
        const std::string out =
            capture([&] { ok = text_->LoadFont(1, g.data(), uint32_t(b.size())); });
        EXPECT_EQ(ok, c.loads ? 1 : 0) << c.name;
        EXPECT_EQ(text_->GetFont(1) != nullptr, c.loads) << c.name;
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        }
        if (c.loads) {
            EXPECT_EQ(text_->GetFont(1)->widths != nullptr, c.widths) << c.name;
        }
        // Empties the slot for the next case while the buffer the font was loaded from still
        // exists.
        text_->UnloadFont(1);
    }
}

TEST_F(VokTextTest, AManagerWhoseFontFailsIsMarkedFailed) {
    // The first tag is right, but the other twelve bytes are zero, so the header cannot be valid.
    const uint8_t junk[16] = {'S', 'F', 'N', 'T'};
    tarnfix::GuestBuffer g(tarnfont::Bytes(junk, junk + 16));
    std::unique_ptr<VokText> other;
    capture([&] { other.reset(new VokText(root_.get(), g.data(), 16)); });
    // Masking both bits shows that kFailed is set and kReady is not.
    EXPECT_EQ(other->State() & (VokText::kReady | VokText::kFailed), VokText::kFailed);
    EXPECT_EQ(other->GetFont(0), nullptr);
}

TEST_F(VokTextTest, EffectSlotsZeroAndThirtyTwoChangeNothing) {
    VokTextEffect* def = text_->GetEffect(0);
    auto mine = std::make_unique<VokTextEffect>();
    // The refused calls leave the effect with its unique_ptr, which is why it can be offered
    // again. It is released to the manager in the call for slot 31, the highest one accepted.
    EXPECT_EQ(text_->SetEffect(0, mine.get()), 0);
    EXPECT_EQ(text_->SetEffect(32, mine.get()), 0);
    EXPECT_EQ(text_->SetEffect(-1, mine.get()), 0);
    EXPECT_EQ(text_->GetEffect(0), def);
    // Asking for a slot out of range gives the default effect and not null.
    EXPECT_EQ(text_->GetEffect(32), def);
    EXPECT_EQ(text_->SetEffect(31, mine.release()), 1);
    EXPECT_NE(text_->GetEffect(31), def);
    text_->RegisterStandardEffects();
    EXPECT_NE(text_->GetEffect(7), def);
}

TEST_F(VokTextTest, StandardEffectSteps) {
    text_->RegisterStandardEffects();
    // The last four numbers are the expected rectangle for a glyph of 8 by 16 at the origin. Kind
    // 3 at time 0 is three times as large about the glyph's centre: x = (8 - 24) / 2 = -8 and y =
    // (16 - 48) / 2 = -16. Kind 4 stretches the width alone, from 8 to 24, and x stays 0.
    struct Case {
        int kind;
        float p[3];
        float t;
        int draws;
        float x, y, w, h;
    } cases[] = {
        {0, {0, 0, 0}, -1.0f, 0, 0, 0, 8, 16},      // hidden before its time
        {3, {10, 3, 0}, 0.0f, 1, -8, -16, 24, 48},  // starts at p1 times the size
        {3, {10, 3, 0}, 10.0f, 1, 0, 0, 8, 16},     // settled
        {4, {10, 3, 0}, 5.0f, 1, 0, 0, 24, 16},     // widest half way
        {5, {10, 4, 8}, 12.0f, 1, 0, -8, 8, 16},    // top of the hop
        {6, {10, 0, 0}, 3.0f, 1, 0, 0, 8, 16},
    };
    for (const Case& c : cases) {
        // Geometry changes these in place, so they are set anew for each case.
        float x = 0, y = 0, w = 8, h = 16;
        VokTextEffect* e = text_->GetEffect(c.kind);
        EXPECT_EQ(e->Geometry(0, c.p, &x, &y, &w, &h, 0.0f, c.t), c.draws) << c.kind;
        EXPECT_FLOAT_EQ(x, c.x) << c.kind;
        EXPECT_FLOAT_EQ(y, c.y) << c.kind;
        EXPECT_FLOAT_EQ(w, c.w) << c.kind;
        EXPECT_FLOAT_EQ(h, c.h) << c.kind;
    }
    // The default fade half way: d = trunc(0.5 x 255) = 127, alpha (255 x 127 + 255) >> 8.
    uint32_t colour = 0xff112233u, deco = 0x80000000u;
    const float p[3] = {10, 0, 0};
    text_->GetEffect(0)->Colour(0, p, &colour, &deco, 0.0f, 5.0f);
    EXPECT_EQ(colour, 0x7f112233u);
    // The decoration's own alpha is scaled by the same d: (128 x 127 + 255) >> 8 = 64 = 0x40.
    EXPECT_EQ(deco, 0x40000000u);
    // "@ATN" is busy until p0, "@AST" while it runs.
    float x = 0, y = 0, w = 8, h = 16;
    VokTextEffect* type = text_->GetEffect(6);
    type->Geometry(0, p, &x, &y, &w, &h, 0.0f, 3.0f);
    // The busy field belongs to the effect object and not to a glyph. It tells of the latest
    // Geometry call, so it has to be read before the next one.
    EXPECT_EQ(type->busy, 1);
    type->Geometry(0, p, &x, &y, &w, &h, 0.0f, 10.0f);
    EXPECT_EQ(type->busy, 0);
}

TEST_F(VokTextTest, RegistrationCachesTheDoubleByteGlyphsOfShownLines) {
    SvFont* font = text_->GetFont(0);
    // Each box prints a different character, so the font's cache shows which boxes were taken into
    // account.
    VokTextBox shown(8, 2), hidden(8, 2), scrolled(8, 2);
    hidden.flags |= VokTextBox::kNoRegistration;
    shown.Print("A\x82\xa0");
    hidden.Print("\x82\xa2");
    scrolled.scrollY = 100.0f;  // both lines lie above the view
    scrolled.Print("\x83\x41");
    text_->RegisterGlyphs();
    // Find gives a negative result for a character that is not in the cache.
    EXPECT_GE(font->Find(0x82A0, 0), 0);
    EXPECT_LT(font->Find(0x82A2, 0), 0);
    EXPECT_LT(font->Find(0x8341, 0), 0);
    // Registration clears the request for glyphs and leaves the fonts waiting for EndFrame, which
    // resets that flag in turn.
    EXPECT_NE(text_->State() & VokText::kFontsEndFrame, 0u);
    EXPECT_EQ(text_->State() & VokText::kGlyphsDirty, 0u);
    text_->EndFrame();
    EXPECT_EQ(text_->State() & VokText::kFontsEndFrame, 0u);
}

}  // namespace
