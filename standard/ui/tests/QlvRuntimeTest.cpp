/*
 * Checks the calculations underneath the layout drawing with hand-made keys and records, without
 * an image, heap or texture. Key evaluation, picture choice, name hashes and table lookups are
 * called directly. Parts are then set up from 48-byte records and run through a 2D context, first
 * one transform at a time and then through Update, where tracks, a modifier and the parent's
 * transform meet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/ui/Draw2DContext.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvPartModifiers.h"
#include "standard/ui/QlvRuntime.h"

namespace {

// Builds a float key. Mode 0 holds its value, 1 is linear and 2 is Hermite; the two tangents
// matter to the Hermite mode. The value field is shared with integers and colours, so the track
// kind given to the evaluator has to match the helper used.
QlvKey Key(uint16_t mode, int16_t frame, float value, float m0 = 0, float m1 = 0) {
    QlvKey k{};
    k.interpolation = mode;
    k.frame = frame;
    k.value.f = value;
    k.tangentStart = m0;
    k.tangentEnd = m1;
    return k;
}

QlvKey IntKey(uint16_t mode, int16_t frame, int32_t value) {
    QlvKey k{};
    k.interpolation = mode;
    k.frame = frame;
    k.value.i = value;
    return k;
}

QlvKey ColourKey(uint16_t mode, int16_t frame, uint32_t argb) {
    QlvKey k{};
    k.interpolation = mode;
    k.frame = frame;
    k.value.colour = argb;
    return k;
}

float At(const QlvKey* keys, int32_t n, float frame, uint8_t kind = kQlvTrackFloat) {
    // The -99 filler makes a value that was never written stand out. Just the first component is
    // returned, so colour tracks are evaluated directly instead.
    float v[4] = {-99, -99, -99, -99};
    EXPECT_TRUE(QlvEvaluateKeys(keys, n, kind, frame, v));
    return v[0];
}

// A 48-byte part record: position, rotation, scale, colour 0xAARRGGBB.
struct PartRecord {
    uint8_t bytes[48] = {};
    PartRecord(float x, float y, uint32_t argb) {
        const float rotation = 0;
        const float scale = 1;
        // The fields are copied in by byte offset, as the part reads a raw record. Bytes not set
        // here stay zero, which is why the picture number is 0 after Setup and Reset.
        std::memcpy(bytes + 16, &x, 4);
        std::memcpy(bytes + 20, &y, 4);
        std::memcpy(bytes + 24, &rotation, 4);
        std::memcpy(bytes + 28, &scale, 4);
        std::memcpy(bytes + 32, &scale, 4);
        std::memcpy(bytes + 40, &argb, 4);
    }
};

}  // namespace

// The numbers fit a running value multiplied by 137 with the next byte added, reduced modulo 9871
// for the final hash. For "on": 111 * 137 + 110 = 15317, and 15317 - 9871 = 5446. The unreduced
// value wraps at 32 bits, so a negative byte gives a very large number.
TEST(QlvRuntime, NameHashes) {
    EXPECT_EQ(QlvNameHash("DefaultAnim"), 2821u);
    EXPECT_EQ(QlvNameHash("num"), 7818u);
    EXPECT_EQ(QlvNameHash("game_wipe"), 6166u);
    EXPECT_EQ(QlvNameHashValue("on"), 15317u);
    EXPECT_EQ(QlvNameHash("on"), 5446u);
    EXPECT_EQ(QlvNameHash("layout"), 661u);
    // Bytes are signed: 0xE9 adds -23.
    EXPECT_EQ(QlvNameHashValue("\xE9"), 4294967273u);
    EXPECT_EQ(QlvNameHash("\xE9"), 6334u);
}

TEST(QlvRuntime, KeyTracks) {
    // Before the first and after the last key: their values; one key holds everywhere.
    const QlvKey one[] = {Key(1, 5, 7)};
    for (float f : {-3.0f, 5.0f, 40.0f}) {
        EXPECT_EQ(At(one, 1, f), 7.0f) << f;
    }
    // Each segment runs by its earlier key's mode: constant up to (not at) the next key.
    const QlvKey mixed[] = {Key(0, 0, 1), Key(1, 10, 3), Key(7, 20, 5), Key(1, 30, 9)};
    const struct {
        float frame, value;
    } cases[] = {{0, 1}, {9.5f, 1}, {10, 3}, {15, 4}, {20, 5}, {25, 0}, {30, 9}, {31, 9}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(At(mixed, 4, c.frame), c.value) << c.frame;
    }
    // Hermite with flat tangents eases; with tangents it follows them.
    const QlvKey hermite[] = {Key(2, 0, 0), Key(2, 10, 10)};
    EXPECT_FLOAT_EQ(At(hermite, 2, 5), 5.0f);
    // A quarter of the way the ease is 3 * 0.0625 - 2 * 0.015625 = 0.15625, times the rise of 10.
    EXPECT_FLOAT_EQ(At(hermite, 2, 2.5f), 1.5625f);
    // Both tangents come from the segment's earlier key and are slopes per frame. A slope of 1 at
    // both ends of a rise of 10 in 10 frames is a straight line, so frame 2.5 gives 2.5.
    const QlvKey sloped[] = {Key(2, 0, 0, 1, 1), Key(2, 10, 10)};
    EXPECT_FLOAT_EQ(At(sloped, 2, 2.5f), 2.5f);
    // Integers interpolate as floats and truncate toward zero.
    const QlvKey ints[] = {IntKey(1, 0, 0), IntKey(1, 10, -5)};
    // Frame 3 gives -1.5, which becomes -1; rounding down would give -2.
    EXPECT_EQ(At(ints, 2, 3, kQlvTrackInt), -1.0f);
    // Colours channel by channel.
    const QlvKey colours[] = {ColourKey(1, 0, 0xFF000000u), ColourKey(1, 10, 0x00FF0080u)};
    float c[4];
    // The result is in red, green, blue, alpha order although the key stores alpha first. Halfway,
    // red rises from 0 to 255 and alpha falls from 255 to 0, so both are 127.5.
    ASSERT_TRUE(QlvEvaluateKeys(colours, 2, kQlvTrackColour, 5, c));
    EXPECT_FLOAT_EQ(c[0], 127.5f);
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    EXPECT_FLOAT_EQ(c[2], 64.0f);
    EXPECT_FLOAT_EQ(c[3], 127.5f);
    // No keys means no value, and the caller is told so by the false result.
    EXPECT_FALSE(QlvEvaluateKeys(colours, 0, kQlvTrackColour, 5, c));
}

// An entry is found by its own number, not by its place in the array. For 2.5 the coordinates lie
// halfway between entries 2 and 3, while the texture slot is that of entry 2 and is not blended.
// Negative numbers and numbers without an entry are refused.
TEST(QlvRuntime, PicturesBlendTowardTheNext) {
    const QlvPictureEntry entries[] = {{2, 4, 0, {0, 0, 10, 10}}, {3, 5, 0, {10, 20, 30, 40}}};
    float coords[4];
    uint16_t slot = 0;
    ASSERT_TRUE(QlvPickPicture(entries, 2, 2.5f, coords, &slot));
    EXPECT_EQ(slot, 4);
    const float half[4] = {5, 10, 20, 25};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(coords[i], half[i]) << i;
    }
    // Without entry 3 the coordinates of entry 2 stand.
    ASSERT_TRUE(QlvPickPicture(entries, 1, 2.5f, coords, &slot));
    EXPECT_FLOAT_EQ(coords[2], 10.0f);
    EXPECT_FALSE(QlvPickPicture(entries, 2, -1.0f, coords, &slot));
    EXPECT_FALSE(QlvPickPicture(entries, 2, 7.0f, coords, &slot));
}

TEST(QlvRuntime, ItemLookupsAndSharedTables) {
    // Item records are 28 bytes with the id at offset 4. The id 9 appears twice, and the lookup
    // must give the first of the two.
    uint8_t items[3 * 28] = {};
    const int32_t ids[3] = {4, 9, 9};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(items + 28 * i + 4, &ids[i], 4);
    }
    EXPECT_EQ(QlvLayout::FindItemById({items, 0}, 4), nullptr);
    EXPECT_EQ(QlvLayout::FindItemById({items, 3}, 9), items + 28);
    EXPECT_EQ(QlvLayout::FindItemById({items, 3}, 5), nullptr);

    EXPECT_STREQ(PositionIconPartName(0), "pos_gk");
    EXPECT_STREQ(PositionIconPartName(5), "pos_m");
    EXPECT_EQ(PositionIconPartName(6), nullptr);
    EXPECT_EQ(PositionIconPartName(-1), nullptr);
    const int32_t anims[] = {6, 3, 2, 1, 5, 4, 6, 6};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(PositionIconAnimId(n), anims[n]) << n;
    }
    EXPECT_STREQ(FormationPartName(9, true), "5_4_1_S");
    EXPECT_STREQ(FormationPartName(0, false), "3_4_3_L");
}

// Applies a part to one context and the same steps by hand to another, then compares the states
// byte for byte. Even a small rounding difference fails, so the order and form of the arithmetic
// count and not just the result. The rows include a mirrored scale, a huge angle and zero alpha.
TEST(QlvRuntime, APartsTransformIsTheContextsStepsInTurn) {
    struct Case {
        float rotation, sx, sy;
        uint32_t argb;
        int32_t hide;
        bool placed;
    } cases[] = {
        {0, 1, 1, 0xFFFFFFFFu, 0, false},     {30, 2, 0.5f, 0x80FF4020u, 0, false},
        {-90.5f, 1, 3, 0xFFFFFFFFu, 1, true}, {1e20f, 0.25f, 1, 0x40102030u, 0, true},
        {45, -1, 1, 0x00000000u, 1, false},
    };
    for (const Case& c : cases) {
        const PartRecord record(7.5f, -3.25f, c.argb);
        QlvPart part;
        part.Setup(record.bytes, nullptr);
        part.SetFloatProperty(QlvPart::kRotation, c.rotation);
        part.SetFloatProperty(QlvPart::kScaleX, c.sx);
        part.SetFloatProperty(QlvPart::kScaleY, c.sy);
        part.SetIntProperty(QlvPart::kHide, c.hide);
        if (c.placed) {
            part.SetPosition(40, 50);
        }
        // A parent that is turned, scaled and tinted already.
        Draw2DContext ctx, steps;
        for (Draw2DContext* d : {&ctx, &steps}) {
            d->Translate(100, 20);
            d->Rotate(12);
            d->Scale(1.5f, 0.75f);
            d->MultiplyColourRgba(0xFFC08080u);
            d->PushTransform();
        }
        part.ApplyTransform(ctx);
        steps.Translate(7.5f, -3.25f);
        steps.Rotate(c.rotation);
        steps.Scale(c.sx, c.sy);
        steps.MultiplyColourRgba(part.GetColour());
        steps.SetValue(c.hide);
        // A fixed position replaces the translation after all other steps, so it is absolute and
        // the parent's offset has no part in it; rotation, scale and colour still carry over.
        if (c.placed) {
            steps.CurrentTransform().tx = 40;
            steps.CurrentTransform().ty = 50;
        }
        const Draw2DState& want = steps.CurrentTransform();
        EXPECT_EQ(std::memcmp(&part.GetDrawnState(), &want, sizeof want), 0) << c.rotation;
        EXPECT_EQ(std::memcmp(&ctx.CurrentTransform(), &want, sizeof want), 0) << c.rotation;
        const float colour[4] = {want.red, want.green, want.blue, want.alpha};
        EXPECT_EQ(part.GetDrawnColour(), ColourToRgba(colour)) << c.rotation;
        EXPECT_EQ(part.IsVisible(), c.hide == 0);
    }
}

// One part goes through several updates in turn, so values set earlier stay until a track, a
// modifier or Reset replaces them.
TEST(QlvRuntime, PartUpdateAppliesTracksModifierAndTransform) {
    const PartRecord record(10, 20, 0x80FF0000u);
    QlvPart part;
    part.Setup(record.bytes, nullptr);
    EXPECT_EQ(part.GetColour(), 0xFF000080u);
    Draw2DContext ctx;
    ctx.Translate(100, 0);
    ctx.PushTransform();
    EXPECT_EQ(part.Update(0, ctx, nullptr), 0xFF000080u);
    EXPECT_EQ(part.GetDrawnState().tx, 110.0f);
    EXPECT_EQ(part.GetDrawnState().ty, 20.0f);
    // A hide track switches the part's value, which the context carries.
    const QlvKey hide[] = {IntKey(0, 0, 0), IntKey(0, 4, 1)};
    // Frame 4 is the last key's own frame, so the held mode already gives 1 here.
    part.ApplyTrack(QlvPart::kHide, kQlvTrackInt, hide, 2, 4);
    EXPECT_EQ(part.GetHideValue(), 1);

    // Modifiers force their property after the tracks.
    QlvPartScaleModifier scale;
    // The ratio is the second number over the first, 2 / 4 = 0.5. A first number of 0 gives a
    // scale of 0 and not a division by zero.
    scale.SetScaleXRatio(4, 2);
    scale.SetScaleYRatio(0, 10);
    EXPECT_EQ(scale.GetScaleY(), 0.0f);
    part.SetModifier(&scale);
    // Update changes the context's current transform, so the pushed copy is dropped and made anew;
    // otherwise the part would be applied on top of itself.
    ctx.PopTransform();
    ctx.PushTransform();
    part.Update(0, ctx, nullptr);
    EXPECT_EQ(part.GetScaleX(), 0.5f);
    EXPECT_EQ(part.GetDrawnState().sx, 0.5f);
    EXPECT_EQ(part.GetDrawnState().sy, 0.0f);

    QlvPartColorModifier colour;
    const float green[4] = {0, 255, 0, 128};
    colour.SetColor(green);
    part.SetModifier(&colour);
    ctx.PopTransform();
    // Comes between the pop and the push so that it tints the parent level. The drawn alpha is
    // then 128 * 128 / 255, about 64 or 0x40, while the part's own colour keeps 0x80.
    ctx.MultiplyColourRgba(0xFFFFFF80u);  // the parent at half alpha
    ctx.PushTransform();
    EXPECT_EQ(part.Update(0, ctx, nullptr), 0x00FF0040u);
    EXPECT_EQ(part.GetColour(), 0x00FF0080u);

    QlvPartPatternModifier pattern;
    pattern.SetPattern(3);
    part.SetModifier(&pattern);
    part.Update(0, ctx, nullptr);
    EXPECT_EQ(part.GetPicture(), 3.0f);
    // Reset brings the record's values back.
    part.Reset();
    EXPECT_EQ(part.GetPicture(), 0.0f);
    EXPECT_EQ(part.GetColour(), 0xFF000080u);
    EXPECT_EQ(part.GetLocalX(), 10.0f);
}
