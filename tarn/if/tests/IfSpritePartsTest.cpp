/*
 * Builds small part trees on a live graphics set-up and checks the vertices, colours, sizes and
 * matrices they give, then checks the name, text and icon lookups of IfUtility with plain tests.
 * Most drawing tests hang a part under an unhidden IfParts, run drawBatched, and call
 * SvPrimBatchEnd before the tree is deleted. The talk-item test instead installs a hook table of
 * fakes and calls Draw itself. Hook tables and the text source are shared by the whole process, so
 * the tests that install one take it out again at their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/if/If.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfPartsGlyphText.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/IfUtility.h"
#include "tarn/if/tests/IfGraphicsTestSupport.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/layers/WjString.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"

namespace {

class IfSpritePartsTest : public iftest::IfGraphicsTest {
  protected:
    void SetUp() override {
        IfGraphicsTest::SetUp();
        // Mode 1 selects the battle batch that drawBatched reads back. The talk-item cases below
        // show the link: mode 1 hands batch 1 to the draw hook, mode 0 hands it batch 0.
        IfManager::SetSlgActive(1);
    }
    // Draws the tree through the battle batch and answers the vertices each packet got.
    std::vector<int> drawBatched(IfParts* top) {
        // Placing goes first, because drawing uses the world positions this pass works out. The
        // runs are read while the draw scope is still alive: the return value is built before its
        // destructor runs.
        IfTransformPass place({0, 0, 0, 1}, 0);
        top->Accept(&place);
        IfDrawScope scope(env_);
        top->Accept(&scope);
        return iftest::batchVertexRuns();
    }
    // Summing the runs keeps the tests independent of how the quads are shared out among packets.
    static int total(const std::vector<int>& runs) {
        int n = 0;
        for (int r : runs)
            n += r;
        return n;
    }
};

TEST_F(IfSpritePartsTest, WideImagesSplitIntoTwoQuadsAt256) {
    struct Case {
        uint32_t imageWidth;
        uint32_t bufferBytes;
        int vertices;
    };
    // The pair sits on both sides of the limit. One quad has 4 vertices in 96 bytes and two have 8
    // in 192, so both come to 24 bytes a vertex.
    for (const Case& c : {Case{256, 96, 4}, Case{257, 192, 8}}) {
        SCOPED_TRACE(c.imageWidth);
        SvTextureSurface* tex = SvTextureSurfaceCreate(c.imageWidth, 16, 2, nullptr);
        ASSERT_NE(tex, nullptr);
        auto* top = new IfParts(0, nullptr, 13);
        top->ClearFlag(kIfHidden);
        auto* part = new IfPartsTexSprite(1, nullptr, nullptr, tex);
        // The part is wider than either image, which keeps screen width and texel columns apart.
        // At 256 columns one quad stretches over all 300 pixels; at 257 the left quad stays one to
        // one and the last column alone is stretched over the remaining 44 pixels.
        part->SetPartWidth(300);
        part->SetPartHeight(16);
        part->SetSourceRect(0, 0, float(c.imageWidth), 16);
        part->Attach(top, 0, 0);
        EXPECT_EQ(part->GetBufferSize(), c.bufferBytes);
        EXPECT_EQ(total(drawBatched(top)), c.vertices);
        const SvTexturedVertex* v = part->GetVertices();
        if (c.vertices == 8) {
            // Left quad x 0..256 over the first 256 columns, right quad 256..300 over the rest.
            EXPECT_FLOAT_EQ(v[1].x, 256.0f);
            EXPECT_FLOAT_EQ(v[4].x, 256.0f);
            EXPECT_FLOAT_EQ(v[5].x, 300.0f);
            // Texel columns over the image's stored width (a power of two).
            const float w = float(SvTexImageGetWidth(tex->image));
            // With a stored width of 512, the smallest power of two that holds 257, the quads meet
            // at u 0.5 and the right edge lies at 257/512, about 0.502.
            EXPECT_FLOAT_EQ(v[1].u, 256.0f / w);
            EXPECT_FLOAT_EQ(v[4].u, 256.0f / w);
            EXPECT_FLOAT_EQ(v[5].u, 257.0f / w);
        } else {
            EXPECT_FLOAT_EQ(v[1].x, 300.0f);
            EXPECT_FLOAT_EQ(v[1].u, 1.0f);
        }
        // The vertices belong to the part, so they are read before this point. Deleting the top
        // also deletes the attached part, and the texture goes last because the part points at it.
        SvPrimBatchEnd();
        delete top;
        SvTextureSurfaceDestroy(tex, 1);
    }
}

TEST_F(IfSpritePartsTest, EffectiveColourScalesEachByte) {
    const SvVector half{0.5f, 1.0f, 0.25f, 1.0f};
    struct Case {
        uint32_t word;
        float scale, alphaScale;
        const SvVector* colour;
        float alpha;
        uint32_t expected;
    };
    // The colour vector's x scales the lowest byte, y the next and z the third: 0xC8 x 0.5 = 0x64,
    // 0x40 x 1 = 0x40, 0x80 x 0.25 = 0x20. Alpha takes both its own scale and the last argument,
    // so 0x80 x 0.5 x 0.5 = 0x20. Fractions are cut, not rounded: 0xFF x 0.5 = 127.5 gives 0x7F.
    // The last row shows that alpha 0 leaves the colour bytes alone.
    const Case cases[] = {
        {0xFFFFFFFFu, 1.0f, 1.0f, nullptr, 1.0f, 0xFFFFFFFFu},
        {0xFF8040C8u, 1.0f, 1.0f, &half, 1.0f, 0xFF204064u},
        {0x80FFFFFFu, 0.5f, 0.5f, nullptr, 0.5f, 0x207F7F7Fu},
        {0x00FFFFFFu, 1.0f, 1.0f, nullptr, 1.0f, 0x00FFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IfEffectiveColour(c.word, c.scale, c.alphaScale, c.colour, c.alpha), c.expected)
            << std::hex << c.word;
}

// Alpha 0 must not end the walk, or the children of an invisible rectangle would vanish with it.
// Each rectangle gives 4 vertices, hence 8, and the child keeps its own full alpha instead of
// taking the parent's 0.
TEST_F(IfSpritePartsTest, TransparentRectIsStillWalked) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* clear = new IfPartsRect(1, nullptr, nullptr, nullptr);
    clear->SetPartWidth(20);
    clear->SetPartHeight(10);
    clear->SetColour(0x00FFFFFFu);
    clear->Attach(top, 0, 0);
    auto* child = new IfPartsRect(2, nullptr, nullptr, nullptr);
    child->SetPartWidth(5);
    child->SetPartHeight(5);
    child->SetColour(0xFF0000FFu);
    child->Attach(clear, 0, 0);
    EXPECT_EQ(total(drawBatched(top)), 8);
    EXPECT_EQ(clear->GetVertices()[0].colour >> 24, 0u);  // nothing visible
    EXPECT_EQ(child->GetVertices()[0].colour, 0xFF0000FFu);
    SvPrimBatchEnd();
    delete top;
}

TEST_F(IfSpritePartsTest, ExtendedFactoryPicksTheClassByWhatThePartHas) {
    SvTextureSurface* tex = SvTextureSurfaceCreate(16, 16, 2, nullptr);
    ASSERT_NE(tex, nullptr);
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(1), 0);
    IfPartsFactoryEx factory;
    // This part has both a sprite and a texture and becomes an IfPartsSprite, so the sprite is the
    // stronger choice. A texture alone gives the textured class, and neither gives a plain
    // rectangle.
    IfParts* withSprite = factory.Create(1, {1, nullptr, &sprite, tex, 100});
    IfParts* withTexture = factory.Create(1, {2, nullptr, nullptr, tex, 0});
    IfParts* bare = factory.Create(1, {3, nullptr, nullptr, nullptr, 0});
    EXPECT_NE(dynamic_cast<IfPartsSprite*>(withSprite), nullptr);
    EXPECT_NE(dynamic_cast<IfPartsTexSprite*>(withTexture), nullptr);
    EXPECT_NE(dynamic_cast<IfPartsRect*>(bare), nullptr);
    for (IfParts* p : {withSprite, withTexture, bare})
        EXPECT_EQ(p->GetKind(), 3);
    // A copy keeps the texture, image index and size.
    auto* t = static_cast<IfPartsTexSprite*>(withTexture);
    t->SetImageIndex(0);
    t->SetPartWidth(12);
    t->SetPartHeight(7);
    // The argument is added to the source's id rather than replacing it: 2 + 10 = 12.
    auto* copy = dynamic_cast<IfPartsTexSprite*>(t->Clone(10));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetId(), 12);
    EXPECT_EQ(copy->GetTextureObject(), tex);
    EXPECT_FLOAT_EQ(copy->GetPartWidth(), 12.0f);
    EXPECT_FLOAT_EQ(copy->GetPartHeight(), 7.0f);
    // None of these parts was attached to a parent, so each is deleted by hand, and before the
    // texture that some of them use.
    delete copy;
    delete withSprite;
    delete withTexture;
    delete bare;
    SvTextureSurfaceDestroy(tex, 1);
}

// The part has a size and a visible parent, so the missing texture is what keeps its vertex count
// at 0.
TEST_F(IfSpritePartsTest, FaceStaysBlankWithoutItsTexture) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* face = new IfPartsFaceSprite(1, nullptr, nullptr, nullptr);
    face->SetPartWidth(32);
    face->SetPartHeight(32);
    face->Attach(top, 0, 0);
    face->SetFaceTexture(2, 5);  // a kind without a face
    EXPECT_EQ(face->GetTextureId(), 0u);
    EXPECT_EQ(total(drawBatched(top)), 0);
    SvPrimBatchEnd();
    delete top;
}

TEST_F(IfSpritePartsTest, TextIdWithoutThePackServerKeepsTheText) {
    IfPartsTextBase text(1, nullptr, nullptr, nullptr);
    text.SetText("before");
    // The id is stored even when no text is found for it, and the failed lookup must not wipe the
    // text set before.
    text.SetTextId(704050001u);
    EXPECT_EQ(text.GetTextId(), 704050001u);
    EXPECT_STREQ(text.GetText(), "before");
}

TEST_F(IfSpritePartsTest, GlyphTextRendersEachStringOnce) {
    // Widens byte by byte, which is right for plain ASCII as used here. The casts below are needed
    // because char16_t and uint16_t are distinct types, though of the same size.
    const auto wide = [](const char* s) {
        std::u16string out;
        for (; *s; ++s)
            out.push_back(char16_t(*s));
        return out;
    };
    IfPartsGlyphText text(1, nullptr, nullptr, nullptr);
    // Null and empty strings are accepted and do not count as a render.
    text.SetWideText(nullptr);
    text.SetWideText(reinterpret_cast<const uint16_t*>(u""));
    EXPECT_EQ(text.GetRenderCount(), 0);
    const std::u16string abc = wide("ABC");
    text.SetWideText(reinterpret_cast<const uint16_t*>(abc.c_str()));
    const SvTextureSurface* first = text.GetTextTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text.GetTextWidth(), 58);  // 20 x 3 - 2
    EXPECT_EQ(text.GetTextHeight(), 18);
    // An equal string at another address: the part has to compare contents, not pointers, to keep
    // the count at 1 and the same texture.
    const std::u16string again = wide("ABC");
    text.SetWideText(reinterpret_cast<const uint16_t*>(again.c_str()));
    EXPECT_EQ(text.GetRenderCount(), 1);
    EXPECT_EQ(text.GetTextTexture(), first);
    // 25 characters fit 512 pixels (498); 26 would need 518 and get no texture.
    const std::u16string fits(25, u'x'), wider(26, u'x');
    text.SetWideText(reinterpret_cast<const uint16_t*>(fits.c_str()));
    ASSERT_NE(text.GetTextTexture(), nullptr);
    EXPECT_EQ(text.GetTextWidth(), 498);
    // The string that is too wide still counts as the third render, after "ABC" and the 25
    // characters. It also drops the previous texture and width, so the old text does not stay on
    // show.
    text.SetWideText(reinterpret_cast<const uint16_t*>(wider.c_str()));
    EXPECT_EQ(text.GetRenderCount(), 3);
    EXPECT_EQ(text.GetTextTexture(), nullptr);
    EXPECT_EQ(text.GetTextWidth(), 0);
}

TEST_F(IfSpritePartsTest, GlyphTextDrawsOneScaledQuad) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* text = new IfPartsGlyphText(1, nullptr, nullptr, nullptr);
    text->Attach(top, 0, 0);
    const std::u16string hi = u"Hi";
    text->SetWideText(reinterpret_cast<const uint16_t*>(hi.c_str()));
    // Two characters but 4 vertices: the whole string is one textured quad, not a quad per
    // character.
    EXPECT_EQ(total(drawBatched(top)), 4);
    SvPrimBatchEnd();
    delete top;
}

// A talk item that records what the part asks of it.
struct FakeTalkItem {
    uint64_t loaded = 0;
    uint32_t colour = 0;
    // Starts at -1, which is neither of the batch numbers the cases expect, so a draw that never
    // came would show.
    int batch = -1;
    SvMatrix matrix{};
    int draws = 0;
};
// Filled by the create hook and emptied by the delete hook. The test uses it to get at the fake
// its part made and to see that the part gave it back.
std::vector<FakeTalkItem*> g_liveTalkItems;
// The entries are, in order, create, delete, load, set colour and draw. The lambdas capture
// nothing, so they convert to plain function pointers and find their fake through the item pointer
// alone.
const IfTalkItemHooks kFakeTalkHooks = {
    []() -> void* {
        g_liveTalkItems.push_back(new FakeTalkItem);
        return g_liveTalkItems.back();
    },
    [](void* item) {
        std::erase(g_liveTalkItems, static_cast<FakeTalkItem*>(item));
        delete static_cast<FakeTalkItem*>(item);
    },
    [](void* item, uint64_t resource) {
        static_cast<FakeTalkItem*>(item)->loaded = resource;
        return resource != 0 ? 1 : 0;
    },
    [](void* item, uint32_t colour) { static_cast<FakeTalkItem*>(item)->colour = colour; },
    [](void* item, int batch, const SvMatrix* m) {
        auto* f = static_cast<FakeTalkItem*>(item);
        f->batch = batch;
        // Copied by value so the test can read the matrix after the draw call has returned.
        f->matrix = *m;
        ++f->draws;
    },
};

TEST_F(IfSpritePartsTest, TalkItemDrawsWithThePartsColourTheWalksAlphaAndItsScale) {
    // Without the talk side's hooks a part has no item.
    IfPartsTalkItem::SetHooks(nullptr);
    {
        IfPartsTalkItem bare(1, nullptr, nullptr, nullptr);
        EXPECT_EQ(bare.GetItem(), nullptr);
        EXPECT_EQ(bare.LoadItem(0x1234), 0);
        bare.Draw(nullptr, 1.0f);
    }
    // Must come before the part is built, since the item is created in the part's constructor.
    IfPartsTalkItem::SetHooks(&kFakeTalkHooks);
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* part = new IfPartsTalkItem(1, nullptr, nullptr, nullptr);
    ASSERT_EQ(g_liveTalkItems.size(), 1u);
    FakeTalkItem* item = g_liveTalkItems[0];
    EXPECT_EQ(part->LoadItem(0x0000000C00000007ull), 1);
    EXPECT_EQ(item->loaded, 0x0000000C00000007ull);
    EXPECT_EQ(part->LoadItem(0), 0);
    // The alpha byte 0x10 is there to be replaced, not scaled: a draw with alpha 0.5 gives 127.5,
    // cut to 0x7F, and alpha 1 gives 0xFF. The three colour bytes pass through unchanged.
    part->SetColour(0x10336699u);
    part->SetPosition(30, 40, 2);
    part->SetScaleVector({2.0f, 3.0f, 1.0f, 1.0f});
    part->Attach(top, 0, 0);
    struct Case {
        int battle;
        float alpha;
        uint32_t colour;
    } const cases[] = {{1, 0.5f, 0x7F336699u}, {0, 1.0f, 0xFF336699u}};
    for (const Case& c : cases) {
        IfManager::SetSlgActive(c.battle);
        IfTransformPass place({0, 0, 0, 1}, 0);
        top->Accept(&place);
        // Called directly rather than through a draw scope, so that each case can choose the alpha
        // handed down.
        part->Draw(nullptr, c.alpha);
        EXPECT_EQ(item->colour, c.colour) << c.battle;
        EXPECT_EQ(item->batch, c.battle);
        EXPECT_EQ(item->matrix.m[0][0], 2.0f);
        EXPECT_EQ(item->matrix.m[1][1], 3.0f);
        EXPECT_EQ(item->matrix.m[3][0], 30.0f);
        EXPECT_EQ(item->matrix.m[3][1], 40.0f);
        EXPECT_EQ(item->matrix.m[3][2], part->GetWorldPosition().z);
    }
    EXPECT_EQ(item->draws, 2);
    delete top;  // the part deletes its item
    EXPECT_TRUE(g_liveTalkItems.empty());
    IfPartsTalkItem::SetHooks(nullptr);
}

TEST(IfUtility, FaceTextureNames) {
    struct Case {
        int32_t kind, number;
        int answer;
        const char* name;
    };
    // Number 12 of kind 0 gives 0120, and number 7 of kind 1 gives 3070. Kind 2 answers 0 and must
    // leave both buffers as they were, which the "kept" filling shows.
    const Case cases[] = {
        {0, 12, 1, "tnif_ba_face0120.htx"}, {1, 7, 1, "tnif_ba_face3070.htx"}, {2, 7, 0, "kept"}};
    for (const Case& c : cases) {
        char dir[128] = "kept";
        char name[128] = "kept";
        EXPECT_EQ(
            IfUtility::GetFaceTextureName(c.kind, c.number, dir, sizeof(dir), name, sizeof(name)),
            c.answer);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(dir, c.answer ? "data/resource/if/face" : "kept");
    }
    // Room for 8 characters and the terminator. A name that does not fit is cut and still ended
    // properly, and the answer stays 1, so the caller is not told of the cut.
    char small[9];
    char dir[128];
    EXPECT_EQ(IfUtility::GetFaceTextureName(0, 1, dir, sizeof(dir), small, sizeof(small)), 1);
    EXPECT_STREQ(small, "tnif_ba_");
}

TEST(IfUtility, MakeTextAddsThePackTextOfTheSelectorByte) {
    static const IfTextSource source{nullptr,
                                     [](uint32_t id) -> const char* {
                                         switch (id) {
                                             case 704160016u + 2:
                                                 return " won";
                                             case 704160016u + 3:
                                                 return "";
                                             default:
                                                 return nullptr;
                                         }
                                     },
                                     nullptr};
    IfSetTextSource(&source);
    // The low byte of the selector is added to the base id, so 0x102 finds the same text as 2.
    // Selector 3 finds an empty text and 4 finds none; both leave just the prefix, and a null
    // prefix counts as empty.
    const struct {
        const char* prefix;
        int32_t selector;
        const char* text;
    } cases[] = {{"Blue", 2, "Blue won"}, {nullptr, 2, " won"}, {"Blue", 0x102, "Blue won"},
                 {"Blue", 3, "Blue"},     {"Blue", 4, "Blue"},  {nullptr, 4, ""}};
    for (const auto& c : cases) {
        // Filled beforehand to show that the result replaces the old contents instead of being
        // added to them.
        WjString out("old text");
        IfUtility::MakeText(&out, c.prefix, c.selector);
        EXPECT_STREQ(out.Text(), c.text) << c.selector;
    }
    IfSetTextSource(nullptr);
    WjString out;
    IfUtility::MakeText(&out, "Red", 2);  // no text source
    EXPECT_STREQ(out.Text(), "Red");
}

TEST(IfUtility, ClassIcons) {
    // Several pairs mark the two ends of a run with one icon, such as 4 and 6 for icon 5, or 7 and
    // 10 for icon 6. The id -1 shares icon 4 with 3 and 35.
    const std::pair<int32_t, int32_t> cases[] = {{3, 4},   {35, 4},  {4, 5},   {6, 5},  {7, 6},
                                                 {10, 6},  {11, 7},  {17, 8},  {18, 9}, {24, 10},
                                                 {25, 11}, {31, 12}, {34, 13}, {-1, 4}};
    for (const auto& [id, icon] : cases)
        EXPECT_EQ(IfUtility::GetClassIcon(id), icon) << id;
}

TEST(IfUtility, WeaponIconsAndUnknownTypes) {
    // The log has to be running and printing, because the test looks for the error line on stdout.
    YqLogInit();
    YqLogSetOutputLevel(3);
    YqLogSetPrintLevel(3);
    const std::pair<int32_t, int32_t> known[] = {
        {0, 0},   {8, 0},   {13, 0},  {9, 1},   {12, 1},  {14, 2},  {17, 3},  {38, 3},
        {35, 4},  {36, 5},  {19, 6},  {21, 7},  {20, 9},  {37, 10}, {32, 11}, {31, 12},
        {33, 13}, {34, 13}, {46, 15}, {47, 16}, {29, 17}, {27, 18}, {50, 19}, {41, 20}};
    // Icon 0 is a real answer for types 0, 8 and 13 as well as the answer for unknown types. The
    // silent log is what tells the two apart.
    testing::internal::CaptureStdout();
    for (const auto& [type, icon] : known)
        EXPECT_EQ(IfUtility::GetWeaponIcon(type), icon) << type;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Captured afresh for each type, so that one type's error line cannot stand in for another's.
    for (int32_t type : {28, 30, 39, 51}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(IfUtility::GetWeaponIcon(type), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find(
                      "[IfUtility] Error. Can't show weapon icon."),
                  std::string::npos)
            << type;
    }
}

}  // namespace
