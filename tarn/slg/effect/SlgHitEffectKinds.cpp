/*
 * Turns constant tables into hit effect objects, chosen by kind number in SlgMakeHitEffect. Sprite
 * kinds copy their rows into billboard elements and colour fades, while composed kinds copy theirs
 * into planes and models whose component lists do the animation. A few kinds add behaviour: kinds
 * 53 and 23 compute extra colours, kind 23 also builds and aims a model, and kinds 98 and 107 run
 * an emitter from Step. The request's position and direction reach only the composed kinds during
 * construction, so the sprite kinds depend on later calls such as SetResources and SetDirection.
 */
#include "tarn/slg/effect/SlgHitEffectKinds.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/effect/SlgHitEffectList.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"
#include "tarn/sv/model/SvFacing.h"
#include "tarn/sv/object/SvModel.h"

// ---- The tables ----

struct SlgHitSpriteDesc {
    // The list number becomes the element's kind and depth its depth offset. The start size is
    // also the element's first current size.
    struct Sprite {
        int32_t list;
        float depth;
        float startWidth, startHeight, endWidth, endHeight;
    };
    // Colour channels are bytes, handed to SetStart and SetEnd in the order written here. The
    // duration uses the same time scale as the effect's own time.
    struct Fade {
        float duration;
        uint8_t start[4], end[4];
    };
    float endTime;
    // Must not exceed the three slots of sprites, because the constructor loops up to this count
    // without checking the array size.
    int32_t count;
    Sprite sprites[3];
    // Normally one fade per sprite. Kind 53 has five for three sprites, which is why the array is
    // larger than sprites and why that kind picks its fades itself.
    int32_t fadeCount;
    Fade fades[5];
};

// One row serves both planes and models, so the meaning of the first field depends on which array
// of SlgHitComposedDesc holds it. The row only points at its component list, and several rows may
// share one list.
struct SlgHitElementDesc {
    int32_t kind;   // plane kind, or the model index
    int32_t entry;  // models: the texture entry
    float delay, life;
    const SlgComponentDesc* components;
    int32_t count;
};

// The array sizes are the largest any table uses: kind 106 fills all six planes and kind 96 all
// seven models. A bigger kind needs a bigger array here as well as a higher count.
struct SlgHitComposedDesc {
    float endTime;
    int32_t planeCount;
    SlgHitElementDesc planes[6];
    int32_t modelCount;
    SlgHitElementDesc models[7];
};

namespace {

// The size ramp given to every table-built sprite. It is shorter than the end time of 5 in the
// sprite tables, so size and colour run on different clocks.
constexpr float kRamp = 2.0f;
using F = SlgHitSpriteDesc::Fade;

// The first sprite doubles in size while the second grows fourfold, from 0.75 to 3. The slightly
// different depth offsets, 5.5 and 5.6, keep the two from sharing one depth.
constexpr SlgHitSpriteDesc::Sprite kTwo[2] = {{0, 5.5f, 0.75f, 0.75f, 1.5f, 1.5f},
                                              {2, 5.6f, 0.75f, 0.75f, 3.0f, 3.0f}};
// The third sprite is a thin streak rather than a square: it goes from 0.07 by 1.16 to 0.675 by
// 9.35.
constexpr SlgHitSpriteDesc::Sprite kThree[3] = {{0, 5.5f, 1.0f, 1.0f, 2.0f, 2.0f},
                                                {2, 5.6f, 1.2f, 1.2f, 5.0f, 5.0f},
                                                {2, 5.7f, 0.07f, 1.16f, 0.675f, 9.35f}};

// Copies the shared pair and then overwrites only the depths, so a kind can move its sprites in
// depth without repeating the sizes. Kind 23 uses this to put both at 1.0.
constexpr SlgHitSpriteDesc two(F a, F b, float depth0 = 5.5f, float depth1 = 5.6f) {
    SlgHitSpriteDesc s{5.0f, 2, {kTwo[0], kTwo[1], {}}, 2, {a, b, {}, {}, {}}};
    s.sprites[0].depth = depth0;
    s.sprites[1].depth = depth1;
    return s;
}
constexpr SlgHitSpriteDesc three(F a, F b, F c) {
    return {5.0f, 3, {kThree[0], kThree[1], kThree[2]}, 3, {a, b, c, {}, {}}};
}

constexpr SlgHitSpriteDesc kKind20 =
    two({5, {255, 255, 64, 255}, {255, 26, 0, 255}}, {5, {255, 255, 255, 255}, {255, 64, 0, 255}});
constexpr SlgHitSpriteDesc kKind50 =
    two({5, {51, 64, 255, 255}, {255, 0, 255, 255}}, {5, {255, 255, 255, 255}, {179, 0, 255, 255}});
// Start and end differ only in alpha, 255 to 0, so this kind fades out with its tint unchanged.
// Kinds 20 and 50 do the reverse: their alpha stays 255 and the tint moves.
constexpr SlgHitSpriteDesc kKind37 = two({5, {230, 242, 255, 255}, {230, 242, 255, 0}},
                                         {5, {255, 255, 255, 255}, {255, 255, 255, 0}});
constexpr SlgHitSpriteDesc kKind23 = two({5, {255, 255, 64, 255}, {255, 26, 0, 255}},
                                         {5, {255, 255, 255, 255}, {255, 64, 0, 255}}, 1.0f, 1.0f);
constexpr SlgHitSpriteDesc kKind21 =
    three({5, {255, 255, 64, 255}, {255, 26, 0, 255}}, {5, {255, 255, 255, 255}, {255, 64, 0, 255}},
          {5, {255, 255, 255, 255}, {255, 128, 0, 255}});
constexpr SlgHitSpriteDesc kKind51 = three({5, {51, 64, 255, 255}, {255, 0, 255, 255}},
                                           {5, {255, 255, 255, 255}, {179, 0, 255, 255}},
                                           {5, {255, 255, 255, 255}, {64, 0, 0, 255}});
// Fade 0 belongs to the first sprite, fades 1 and 2 to the second, and 3 and 4 to the third. Each
// pair lasts 2 + 3 = 5, the end time, and its second fade starts on the colour where the first
// ends, so there is no jump at the change. Keep both properties when editing, since
// SlgKind53Effect::UpdateColors switches at exactly 2.
constexpr SlgHitSpriteDesc kKind53 = {5.0f,
                                      3,
                                      {kThree[0], kThree[1], kThree[2]},
                                      5,
                                      {{5, {255, 255, 255, 255}, {0, 26, 255, 255}},
                                       {2, {255, 255, 255, 255}, {255, 204, 153, 255}},
                                       {3, {255, 204, 153, 255}, {0, 64, 255, 255}},
                                       {2, {255, 255, 255, 255}, {255, 255, 77, 255}},
                                       {3, {255, 255, 77, 255}, {0, 52, 255, 255}}}};

// The component count is deduced from the array, so adding or removing a component cannot leave a
// stale count in the table. Planes have no texture entry of their own and store 0.
template <size_t N>
constexpr SlgHitElementDesc plane(int32_t kind, float delay, float life,
                                  const SlgComponentDesc (&c)[N]) {
    return {kind, 0, delay, life, c, int32_t(N)};
}
template <size_t N>
constexpr SlgHitElementDesc model(int32_t index, int32_t entry, float delay, float life,
                                  const SlgComponentDesc (&c)[N]) {
    return {index, entry, delay, life, c, int32_t(N)};
}

// Kind 29.
constexpr SlgComponentDesc k29p0[] = {
    SlgFxScale(2, 2, 2), SlgFxScaleKey({{0, 1.5f, 1.5f, 1.5f, 0}, {5, 3, 3, 3, 0}}),
    SlgFxBillboard(1, 3), SlgFxColorKey({{0, 255, 255, 255, 128}, {5, 255, 255, 255, 0}})};
constexpr SlgComponentDesc k29p1[] = {
    SlgFxScale(4, 4, 4), SlgFxScaleKey({{0, 2, 2, 2, 0}, {5, 5, 5, 5, 0}}), SlgFxBillboard(1, 5),
    SlgFxColorKey({{0, 255, 204, 128, 102}, {2, 255, 204, 255, 0}})};
constexpr SlgHitComposedDesc kKind29 = {
    5, 2, {plane(7, 0, 5, k29p0), plane(2, 0, 5, k29p1)}, 0, {}};

// Kind 56.
constexpr SlgComponentDesc k56p0[] = {
    SlgFxScale(3, 3, 3), SlgFxRandRotZ(), SlgFxGrow(0, 0.15f, 0.15f, 0.15f, -1),
    SlgFxBillboard(1, 0),
    SlgFxColorKey({{0, 255, 255, 255, 255}, {2, 255, 255, 255, 255}, {3, 255, 255, 255, 0}})};
constexpr SlgComponentDesc k56p1[] = {
    SlgFxScale(3, 3, 3), SlgFxRandRotZ(),
    SlgFxScaleKey({{0, 0.5f, 0.5f, 0.5f, 0}, {8, 1.25f, 1.25f, 1.25f, 0}}), SlgFxBillboard(1, 0),
    SlgFxTexAnim(2, 2, 0, 3, 1, 1, 1)};
// SlgFxDirection holds no vector. The direction comes from the creation request when the composed
// constructor appends the list, so the same constant list serves hits from any side.
constexpr SlgComponentDesc k56m0[] = {
    SlgFxDirection(), SlgFxRandRotZ(), SlgFxRotate(90, 0, 0), SlgFxGrow(0, 0.4f, 0.9f, 0.4f, -1),
    SlgFxColorKey({{0, 255, 255, 255, 255}, {2, 102, 204, 255, 255}, {3, 0, 51, 255, 0}})};
constexpr SlgComponentDesc k56p2[] = {SlgFxDirection(),
                                      SlgFxOffset(0, 0, 3),
                                      SlgFxScale(12, 12, 24),
                                      SlgFxGrow(0, 0.15f, 0.15f, 0.15f, -1),
                                      SlgFxBillboard(1, 2),
                                      SlgFxColorKey({{0, 255, 255, 179, 128},
                                                     {2, 204, 255, 255, 128},
                                                     {3, 51, 89, 255, 128},
                                                     {3, 51, 89, 255, 0}})};
constexpr SlgHitComposedDesc kKind56 = {
    8,
    3,
    {plane(3, 0, 5, k56p0), plane(4, 0, 8, k56p1), plane(2, 0, 6, k56p2)},
    1,
    {model(4, 4, 0, 5, k56m0)}};

// Kind 97.
constexpr SlgComponentDesc k97p0[] = {
    SlgFxScale(3, 3, 3), SlgFxRandRotZ(), SlgFxGrow(0, 0.15f, 0.15f, 0.15f, -1),
    SlgFxBillboard(1, 0), SlgFxColorKey({{0, 255, 255, 255, 255}, {5, 179, 115, 0, 0}})};
constexpr SlgComponentDesc k97p1[] = {
    SlgFxOffset(0, 0, 1.5f), SlgFxScale(12, 12, 24), SlgFxBillboard(1, 5),
    SlgFxColorKey({{0, 255, 255, 179, 128}, {2, 204, 255, 255, 128}, {3, 51, 90, 255, 0}})};
constexpr SlgComponentDesc k97m[] = {
    SlgFxDirection(), SlgFxRandRotZ(), SlgFxRotate(90, 0, 0), SlgFxGrow(0, 0.3f, 0.65f, 0.3f, -1),
    SlgFxColorKey({{0, 255, 255, 255, 255}, {2, 102, 204, 255, 255}, {3, 0, 51, 255, 0}})};
// Both models have identical rows and share one list, so the constants give them nothing to tell
// them apart; any difference has to come from a random component such as SlgFxRandRotZ.
constexpr SlgHitComposedDesc kKind97 = {10,
                                        2,
                                        {plane(0, 0, 10, k97p0), plane(2, 0, 5, k97p1)},
                                        2,
                                        {model(4, 4, 0, 5, k97m), model(4, 4, 0, 5, k97m)}};

// Kind 96: every element starts 2.5 units out along the creation direction.
constexpr SlgComponentDesc k96m0[] = {SlgFxDirection(), SlgFxOffset(0, 0, 2.5f), SlgFxRandRotZ(),
                                      SlgFxUvScroll(0, -0.05f),
                                      SlgFxColorKey({{0, 255, 120, 60, 255}})};
constexpr SlgComponentDesc k96m3[] = {
    SlgFxDirection(),
    SlgFxOffset(0, 0, 2.5f),
    SlgFxRandScale(0, 0, 2, 1, 2, 1, 1, 1),
    SlgFxRandRotZ(),
    SlgFxRotate(90, 0, 0),
    SlgFxGrow(0, 0.3f, 0.65f, 0.3f, -1),
    SlgFxColorKey({{0, 255, 255, 255, 255}, {2, 255, 180, 26, 255}, {3, 255, 51, 0, 128}})};
constexpr SlgComponentDesc k96p0[] = {SlgFxDirection(),
                                      SlgFxOffset(0, 0, 2.5f),
                                      SlgFxMove(0, 0, -0.75f),
                                      SlgFxScale(18, 18, 3),
                                      SlgFxGrow(0, 0.07f, 0.07f, 0.07f, -1),
                                      SlgFxBillboard(1, 3),
                                      SlgFxRandRotZ(),
                                      SlgFxColorKey({{0, 255, 255, 255, 64},
                                                     {2, 255, 255, 255, 255},
                                                     {3, 128, 166, 166, 255},
                                                     {3, 128, 90, 192, 178},
                                                     {7, 128, 90, 192, 0}})};
// The first numbers of these colour keys run 0, 3, 2, 5, so they are not ascending. Keep the keys
// in the written order and do not sort them.
constexpr SlgComponentDesc k96p1[] = {SlgFxDirection(),
                                      SlgFxOffset(0, 0, 2.5f),
                                      SlgFxScale(8, 8, 3.6f),
                                      SlgFxGrow(0, 0.5f, 0.5f, 0.1f, -1),
                                      SlgFxBillboard(1, 2),
                                      SlgFxColorKey({{0, 140, 166, 255, 128},
                                                     {3, 140, 166, 255, 128},
                                                     {2, 166, 115, 192, 128},
                                                     {5, 166, 115, 192, 0}})};
constexpr SlgComponentDesc k96p2[] = {SlgFxDirection(),
                                      SlgFxOffset(0, 0, 2.5f),
                                      SlgFxScale(1, 1, 0.35f),
                                      SlgFxGrow(0, 1.5f, 1.5f, 1.5f, -1),
                                      SlgFxBillboard(1, 0),
                                      SlgFxRandRotZ(),
                                      SlgFxColorKey({{0, 255, 255, 255, 255},
                                                     {2, 255, 255, 255, 255},
                                                     {3, 255, 255, 255, 64},
                                                     {5, 255, 255, 255, 0}})};
constexpr SlgComponentDesc k96p3[] = {
    SlgFxDirection(),
    SlgFxOffset(0, 0, 2.5f),
    SlgFxMove(0, 0, -0.25f),
    SlgFxScale(12.5f, 12.5f, 1),
    SlgFxScale(1, 1, 0.25f),
    SlgFxGrow(0, 0.035f, 0.035f, 0.035f, -1),
    SlgFxBillboard(1, 3),
    SlgFxRandRot(1, 0, 0, 0, 0, 0, 360),
    SlgFxColorKey({{0, 255, 255, 255, 128}, {3, 153, 166, 255, 64}, {12, 153, 166, 255, 0}})};
// The last four models share one list and are staggered by delays 0, 1, 2 and 3, giving a sequence
// of bursts from one set of constants.
constexpr SlgHitComposedDesc kKind96 = {
    15,
    4,
    {plane(5, 0, 12, k96p0), plane(2, 0, 8, k96p1), plane(0, 0, 10, k96p2), plane(1, 0, 15, k96p3)},
    7,
    {model(6, 15, 0, 18, k96m0), model(6, 15, 0, 18, k96m0), model(6, 15, 0, 18, k96m0),
     model(4, 4, 0, 5, k96m3), model(4, 4, 1, 5, k96m3), model(4, 4, 2, 5, k96m3),
     model(4, 4, 3, 5, k96m3)}};

// Kind 98.
constexpr SlgComponentDesc k98p[] = {
    SlgFxDirection(),
    SlgFxOffset(0, 0, 1),
    SlgFxScaleKey({{0, 1, 1, 1, 0}, {6, 12.5f, 12.5f, 10.5f, 0}}),
    SlgFxBillboard(1, 5),
    SlgFxRandRotZ(),
    SlgFxColorKey({{0, 255, 255, 255, 128}, {4, 64, 115, 255, 179}, {6, 64, 115, 255, 0}})};
// One list is used three times with delays 0, 2 and 4, so the planes begin at ages 0, -2 and -4
// and follow each other.
constexpr SlgHitComposedDesc kKind98 = {
    18, 3, {plane(6, 0, 0, k98p), plane(6, 2, 8, k98p), plane(6, 4, 6, k98p)}, 0, {}};

// Kind 106.
constexpr SlgComponentDesc k106p0[] = {
    SlgFxScale(4.5f, 4.5f, 4.5f), SlgFxRandRot(0, 0, 0, 0, 0, 30, 60), SlgFxBillboard(1, 0),
    SlgFxScaleKey({{0, 1, 1, 1, 0}, {2, 2, 2, 2, 0}}),
    SlgFxColorKey({{0, 255, 255, 255, 255}, {5, 0, 26, 255, 255}})};
constexpr SlgComponentDesc k106p1[] = {
    SlgFxScale(9.5f, 9.5f, 9.5f), SlgFxBillboard(1, 0),
    SlgFxScaleKey({{0, 0, 0, 0, 0}, {2, 4, 4, 4, 0}}),
    SlgFxColorKey({{0, 128, 255, 255, 255}, {2, 128, 128, 255, 255}, {3, 77, 77, 255, 255}})};
constexpr SlgComponentDesc k106p2[] = {
    SlgFxScale(0.25f, 4.9f, 1), SlgFxBillboard(1, 0), SlgFxGrow(0, 0.2f, 0.2f, 0.2f, -1),
    SlgFxScaleKey({{0, 0, 0, 0, 0}, {2, 6, 6, 6, 0}}), SlgFxColorKey({{0, 128, 179, 255, 255}})};
// Matches k106p2 except for the leading 90 degree rotation, which makes the two streaks a cross.
// Change sizes and colours in both lists together.
constexpr SlgComponentDesc k106p3[] = {SlgFxRotate(0, 0, 90),
                                       SlgFxScale(0.25f, 4.9f, 1),
                                       SlgFxBillboard(1, 0),
                                       SlgFxGrow(0, 0.2f, 0.2f, 0.2f, -1),
                                       SlgFxScaleKey({{0, 0, 0, 0, 0}, {2, 6, 6, 6, 0}}),
                                       SlgFxColorKey({{0, 128, 179, 255, 255}})};
constexpr SlgComponentDesc k106p4[] = {
    SlgFxScale(7, 7, 7), SlgFxRandRotZ(), SlgFxScale(1.5f, 1.5f, 0.25f),
    SlgFxGrow(0, 0.3f, 0.3f, 0.3f, -1),
    SlgFxColorKey({{0, 255, 255, 255, 153}, {2, 255, 255, 255, 90}, {3, 128, 166, 166, 0}})};
constexpr SlgComponentDesc k106p5[] = {
    SlgFxScale(5, 5, 5), SlgFxRandRotZ(), SlgFxScale(1.5f, 1.5f, 0.25f),
    SlgFxGrow(0, 0.3f, 0.3f, 0.3f, -1),
    SlgFxColorKey({{0, 128, 255, 255, 255}, {5, 51, 51, 255, 255}})};
// The order of the planes matters: SlgKind106Effect::planeRoll recognises the two streaks by their
// indices 2 and 3. Inserting a plane before them would give the roll to the wrong planes.
constexpr SlgHitComposedDesc kKind106 = {
    6,
    6,
    {plane(0, 0, 5, k106p0), plane(2, 0, 6, k106p1), plane(2, 0, 5, k106p2), plane(2, 0, 5, k106p3),
     plane(5, 0, 5, k106p4), plane(1, 0, 5, k106p5)},
    0,
    {}};

// Kind 107.
constexpr SlgComponentDesc k107p0[] = {SlgFxMove(0, 0, 1),
                                       SlgFxScale(9, 9, 0.2f),
                                       SlgFxGrow(1, -0.1f, -0.1f, -0.1f, 0),
                                       SlgFxGrow(0, 0.1f, 0.1f, 0.1f, -1),
                                       SlgFxBillboard(1, 3),
                                       SlgFxRandRotZ(),
                                       SlgFxColorKey({{0, 255, 255, 255, 64},
                                                      {2, 255, 255, 255, 255},
                                                      {3, 128, 166, 166, 255},
                                                      {3, 128, 90, 192, 185},
                                                      {7, 128, 90, 192, 0}})};
constexpr SlgComponentDesc k107p2[] = {SlgFxOffset(0, 0, 4), SlgFxMove(0, 0, 2),
                                       SlgFxScale(15, 15, 35), SlgFxBillboard(1, 4),
                                       SlgFxColorKey({{0, 255, 255, 180, 128},
                                                      {2, 205, 255, 255, 128},
                                                      {2, 52, 90, 255, 128},
                                                      {2, 52, 90, 192, 0}})};
constexpr SlgComponentDesc k107m0[] = {
    SlgFxDirection(),
    SlgFxRandRotZ(),
    SlgFxRotate(90, 0, 0),
    SlgFxRandScale(0, 0, 3, 1, 1, 1, 3, 1),
    SlgFxGrow(0, 0.3f, 0.65f, 0.3f, -1),
    SlgFxColorKey({{0, 255, 255, 255, 255}, {3, 104, 208, 255, 255}, {2, 0, 51, 255, 0}})};
constexpr SlgComponentDesc k107m3[] = {
    SlgFxDirection(), SlgFxRandRotZ(), SlgFxRotate(90, 0, 0), SlgFxGrow(0, 0.2f, 1.25f, 0.2f, -1),
    SlgFxColorKey({{0, 255, 255, 255, 255}, {3, 104, 208, 255, 255}, {2, 0, 51, 255, 77}})};
// The second plane repeats the first one three time units later, and three models repeat at delays
// 0, 1 and 2. The fourth model uses another texture entry and its own list, whose last key keeps
// alpha 77 instead of 0.
constexpr SlgHitComposedDesc kKind107 = {
    18,
    3,
    {plane(5, 0, 12, k107p0), plane(5, 3, 12, k107p0), plane(2, 0, 8, k107p2)},
    4,
    {model(4, 4, 0, 6, k107m0), model(4, 4, 1, 6, k107m0), model(4, 4, 2, 6, k107m0),
     model(4, 6, 0, 6, k107m3)}};

// Scales the byte-range channels to 0..1 and leaves the first number of each key as it is; an
// alpha of 179 becomes about 0.70. The local array holds four keys, so n must be at most 4.
void emitterColours(SlgParticleEmitter* e, const float (*keys)[5], int n) {
    SlgColourKey k[4];
    for (int i = 0; i < n; ++i)
        k[i] = {keys[i][0], keys[i][1] / 255.0f, keys[i][2] / 255.0f, keys[i][3] / 255.0f,
                keys[i][4] / 255.0f};
    e->SetColourKeys(k, n);
}

}  // namespace

// ---- Sprite kinds ----

SlgHitSpriteKind::SlgHitSpriteKind(const SlgHitSpriteDesc& desc) {
    endTime = desc.endTime;
    // The allocation does not throw. If it fails the count becomes 0, so the loop below is skipped
    // and the effect exists without sprites. The trailing parentheses zero the members that the
    // loop does not set.
    elements = new (std::nothrow) SlgEffectElement[size_t(desc.count)]();
    elementCount = elements ? desc.count : 0;
    for (int32_t i = 0; i < elementCount; ++i) {
        const SlgHitSpriteDesc::Sprite& s = desc.sprites[i];
        SlgEffectElement& e = elements[i];
        e.kind = s.list;
        e.colour = 0xFFFFFFFFu;
        e.rampDuration = kRamp;
        e.depthOffset = s.depth;
        // The current size is set along with the start size, so the sprite already has its proper
        // first size before anything has advanced the ramp.
        e.startWidth = e.width = s.startWidth;
        e.startHeight = e.height = s.startHeight;
        e.endWidth = s.endWidth;
        e.endHeight = s.endHeight;
        e.state.Init();
    }
    // Treated like the elements: a failed allocation leaves a count of 0. The two can fail
    // separately, so code that uses both has to check both.
    fades = new (std::nothrow) SlgColorFade[size_t(desc.fadeCount)];
    fadeCount = fades ? desc.fadeCount : 0;
    for (int32_t i = 0; i < fadeCount; ++i) {
        const SlgHitSpriteDesc::Fade& f = desc.fades[i];
        fades[i].duration = f.duration;
        fades[i].SetStart(f.start[0], f.start[1], f.start[2], f.start[3]);
        fades[i].SetEnd(f.end[0], f.end[1], f.end[2], f.end[3]);
        // Must come after the duration and both end colours are set, since it takes no arguments
        // and can only work from what the fade already holds.
        fades[i].Prepare();
    }
}

SlgKind20Effect::SlgKind20Effect() : SlgHitSpriteKind(kKind20) {}
SlgKind50Effect::SlgKind50Effect() : SlgHitSpriteKind(kKind50) {}
SlgKind37Effect::SlgKind37Effect() : SlgHitSpriteKind(kKind37) {}
SlgKind51Effect::SlgKind51Effect() : SlgHitSpriteKind(kKind51) {}
SlgKind53Effect::SlgKind53Effect() : SlgHitSpriteKind(kKind53) {}

// Kind 76 is this same effect with a fixed roll of 0x4000, a quarter turn where 0x10000 is a full
// one. Since 0 means no override, an exact roll of 0 cannot be asked for.
SlgKind21Effect::SlgKind21Effect(int32_t r) : SlgHitSpriteKind(kKind21) {
    if (r != 0)
        roll = r;
}

// Replaces the base colouring, because five fades cannot be matched one to one with three sprites.
// The guard covers either allocation having failed in the constructor and leaves the colours as
// they were.
void SlgKind53Effect::UpdateColors() {
    if (!elements || elementCount < 3 || !fades || fadeCount < 5)
        return;
    const float t = time;
    elements[0].colour = fades[0].Evaluate(1, t);
    // The second fade gets the time since the switch, so it starts from its own beginning. At t =
    // 3.5 it is evaluated at 1.5, half of its duration of 3.
    elements[1].colour = t < 2.0f ? fades[1].Evaluate(1, t) : fades[2].Evaluate(1, t - 2.0f);
    elements[2].colour = t < 2.0f ? fades[3].Evaluate(1, t) : fades[4].Evaluate(1, t - 2.0f);
}

// The sprites take their fades from the table. These two extra fades colour only the model and are
// kept apart so that the base class does not assign them to sprites.
SlgKind23Effect::SlgKind23Effect() : SlgHitSpriteKind(kKind23) {
    modelFades_[0].duration = 3.0f;
    modelFades_[0].SetStart(255, 255, 255, 255);
    modelFades_[0].SetEnd(255, 115, 26, 255);
    modelFades_[1].duration = 5.0f;
    modelFades_[1].SetStart(255, 115, 26, 255);
    modelFades_[1].SetEnd(255, 51, 0, 0);
    for (SlgColorFade& f : modelFades_)
        f.Prepare();
}

// The texture set is stored on every call, but the model record is built only once: a later call
// with another model keeps the first. With no model, or if an allocation fails, the effect goes on
// as sprites alone.
void SlgKind23Effect::SetResources(SvObject* set, SvModel* m) {
    textureSet = set;
    if (!m || modelRecord)
        return;
    auto* record = new (std::nothrow) SlgSpriteModel{};
    if (!record)
        return;
    record->model = m;
    // The record is attached to the effect only after its model object exists, so other methods
    // never find a half-built one. On failure the record is deleted here because nothing else
    // refers to it yet.
    record->object = new (std::nothrow) SvModelObject(m, set);
    if (!record->object) {
        delete record;
        return;
    }
    record->object->SetTextureIndex(4);
    SvMtxIdentity(&record->matrix);
    // The position is read at this moment, so it has to be set before this call for the model to
    // appear at the hit. SetDirection later takes the place from this matrix, not from position.
    SvMtxSetTranslation(&record->matrix, &position);
    for (float& c : record->colour)
        c = 1.0f;
    record->rate[0] = 0.04f;
    record->rate[1] = 0.09f;
    record->rate[2] = 0.04f;
    modelRecord = record;
}

// The base call colours the sprites first. The model part is skipped when SetResources has not
// built a record.
void SlgKind23Effect::UpdateColors() {
    SlgSpriteEffect::UpdateColors();
    SlgSpriteModel* m = spriteModel();
    if (!m)
        return;
    const uint32_t c = time < modelFades_[0].duration ? modelFades_[0].Evaluate(1, time)
                                                      : modelFades_[1].Evaluate(1, time);
    // Unpacks the colour from the lowest byte upward into floats from 0 to 1. A top byte of 0x80,
    // for example, puts 128 / 255, about 0.5, into colour[3].
    for (int k = 0; k < 4; ++k)
        m->colour[k] = float((c >> (8 * k)) & 0xFF) / 255.0f;
}

// Has an effect only after SetResources has built the model. The matrix is rebuilt from identity
// with just its translation carried over, so repeated calls do not add up their rotations, and
// anything else the old matrix held is dropped.
void SlgKind23Effect::SetDirection(const SvVector* v) {
    SlgSpriteModel* m = spriteModel();
    if (!m || !v)
        return;
    SvRot r;
    SvRotFromDir(&r, v);
    SvVector at;
    SvMtxGetTranslation(&at, &m->matrix);
    SvMtxIdentity(&m->matrix);
    SvMtxRotateZ(&m->matrix, &m->matrix, r.z);
    SvMtxRotateY(&m->matrix, &m->matrix, r.y);
    SvMtxRotateX(&m->matrix, &m->matrix, r.x);
    // The effect's roll is applied after the three facing angles and before the fixed quarter turn
    // about X. Rotations do not commute, so changing this order changes how the model points.
    SvMtxRotateZ(&m->matrix, &m->matrix, roll);
    SvMtxRotateX(&m->matrix, &m->matrix, 0x4000);
    at.w = 1.0f;
    SvMtxSetTranslation(&m->matrix, &at);
}

// ---- Composed kinds ----

SlgHitComposedKind::SlgHitComposedKind(const SlgHitComposedDesc& desc, const Init* init)
    : SlgComposedEffect(init) {
    // The counts have to be set before AllocElements, which takes no arguments and so depends on
    // them. Each count is then cleared if its array is missing, so the fill loops and later users
    // do not index a null pointer.
    endTime = desc.endTime;
    elementCount = desc.planeCount;
    counts[1] = desc.modelCount;
    AllocElements();
    if (!elements)
        elementCount = 0;
    if (!models())
        counts[1] = 0;
    // Without creation data the lists are still appended, only with a null direction.
    const SvVector* direction = init ? init->direction : nullptr;
    const auto fill = [direction](SlgElementState& s, const SlgHitElementDesc& e) {
        // A delay is stored as a negative starting age. An element with delay 3 starts at -3 and
        // has to age by 3 before it reaches 0, so no separate delay field is needed.
        s.age = -e.delay;
        s.life = e.life;
        SlgAppendComponents(&s.components, e.components, e.count, -1, direction);
    };
    for (int32_t i = 0; i < elementCount; ++i) {
        elements[i].kind = desc.planes[i].kind;
        fill(elements[i].state, desc.planes[i]);
    }
    for (int32_t i = 0; i < counts[1]; ++i) {
        SlgModelElement& m = models()[i];
        // In a model row the kind field is the model index, so it goes to modelIndex.
        m.modelIndex = desc.models[i].kind;
        m.textureEntry = desc.models[i].entry;
        fill(m.state, desc.models[i]);
    }
}

SlgKind29Effect::SlgKind29Effect(const Init* init) : SlgHitComposedKind(kKind29, init) {}
SlgKind56Effect::SlgKind56Effect(const Init* init) : SlgHitComposedKind(kKind56, init) {}
SlgKind96Effect::SlgKind96Effect(const Init* init) : SlgHitComposedKind(kKind96, init) {}
SlgKind97Effect::SlgKind97Effect(const Init* init) : SlgHitComposedKind(kKind97, init) {}

// Converts random degrees to angle units of 65536 per turn: 65536 / 360 is about 182.04445, so 90
// degrees gives 16384, or 0x4000. It is drawn once per effect, so the streaks keep their angle for
// its whole life.
SlgKind106Effect::SlgKind106Effect(const Init* init)
    : SlgHitComposedKind(kKind106, init), ownRoll(int32_t(SvRandFloat(360.0f) * 182.04445f)) {}

// The two streaks turn together.
int32_t SlgKind106Effect::planeRoll(int32_t plane) const {
    // Both streaks get the same roll, which preserves the 90 degrees between them. The other
    // planes get 0.
    return plane == 2 || plane == 3 ? ownRoll : 0;
}

SlgHitEmitterKind::SlgHitEmitterKind(const SlgHitComposedDesc& desc, const Init* init)
    : SlgHitComposedKind(desc, init) {}

// When the base step returns 0 the emitter is left alone and the 0 is passed on. Otherwise the
// emitter advances by the same dt as the planes and models.
int SlgHitEmitterKind::Step(float dt) {
    if (!SlgComposedEffect::Step(dt))
        return 0;
    // Setup waits for the first successful step because the derived constructors fill in the
    // emitter after this base constructor has finished. The texture set is also read here, once,
    // so SetResources has to come before the first step; a set assigned later does not reach the
    // emitter.
    if (!started_) {
        started_ = true;
        emitter.Setup();
        emitter.texture = textureSet;
    }
    // Built anew from the current position each step, so the emitter follows an effect that moves.
    // It carries no rotation: the hit direction does not turn the emitter.
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxSetTranslation(&m, &position);
    emitter.Update(&m, dt);
    return 1;
}

// Draws the emitter only and does not call the base Draw. Step must have run first, since that is
// where the emitter is set up.
void SlgHitEmitterKind::Draw() {
    emitter.Draw();
}

SlgKind98Effect::SlgKind98Effect(const Init* init) : SlgHitEmitterKind(kKind98, init) {
    SlgParticleEmitter& e = emitter;
    e.shape = 1;
    // Room for exactly one emission of nine particles.
    e.capacity = 9;
    e.textureEntry = 5;
    e.blendMode = 3;
    e.sizeCurveOn = 0;
    static constexpr float kKeys[4][5] = {{0, 255, 255, 255, 179},
                                          {4, 255, 255, 255, 100},
                                          {5, 204, 192, 255, 38},
                                          {5, 230, 217, 204, 0}};
    emitterColours(&e, kKeys, 4);
    e.emissionInterval = 1.0f;
    e.perEmission = 9;
    e.limitMode = 2;
    e.limit = 2.0f;
    e.spaceMode = 2;
    e.velocityMode = 0;
    // Sideways speeds are symmetric around 0, while z is always positive, so the particles spread
    // evenly and drift along +z. The acceleration below has the same shape and strengthens that
    // drift.
    e.velocityMin = {-0.45f, -0.45f, 0.1f, 1.0f};
    e.velocityMax = {0.45f, 0.45f, 0.2f, 1.0f};
    e.accelerationMin = {-0.01f, -0.01f, 0.01f, 1.0f};
    e.accelerationMax = {0.01f, 0.01f, 0.02f, 1.0f};
    e.widthMin = e.heightMin = 5.5f;
    e.widthMax = e.heightMax = 8.0f;
    e.rotate = 1;
    e.rotationMin = 0.0f;
    e.rotationMax = 360.0f;
    e.life = 14.0f;
}

SlgKind107Effect::SlgKind107Effect(const Init* init) : SlgHitEmitterKind(kKind107, init) {
    SlgParticleEmitter& e = emitter;
    e.shape = 0;
    e.box[0] = e.box[1] = e.box[2] = 1.0f;
    // Room for two emissions of six particles each.
    e.capacity = 12;
    e.textureEntry = 18;
    e.blendMode = 3;
    e.sizeCurveOn = 0;
    static constexpr float kKeys[4][5] = {{0, 255, 255, 255, 255},
                                          {2, 255, 255, 255, 255},
                                          {8, 90, 192, 255, 255},
                                          {5, 90, 115, 255, 255}};
    emitterColours(&e, kKeys, 4);
    e.emissionInterval = 1.0f;
    e.perEmission = 6;
    e.limitMode = 2;
    e.limit = 3.0f;
    e.spaceMode = 2;
    e.velocityMode = 0;
    // Here the z range dips slightly below 0, so a few particles may start backwards, though most
    // of the range is positive. No acceleration is set, which leaves the emitter's own defaults in
    // force.
    e.velocityMin = {-0.75f, -0.75f, -0.125f, 1.0f};
    e.velocityMax = {0.75f, 0.75f, 1.25f, 1.0f};
    e.widthMin = e.heightMin = 0.25f;
    e.widthMax = e.heightMax = 0.55f;
    e.rotate = 1;
    e.rotationMin = 0.0f;
    e.rotationMax = 360.0f;
    e.life = 14.0f;
}

// ---- The kind table ----

bool SlgIsComposedHitKind(int32_t kind) {
    // These are the same seven kinds that receive creation data in SlgMakeHitEffect. A new
    // composed kind has to be added in both places.
    return SlgIsOneOf(kind, {29, 56, 96, 97, 98, 106, 107});
}

// Returns a new object that the caller must delete, or null. Null stands for an unknown kind as
// well as for a failed allocation, and the caller cannot tell the two apart.
SlgSpriteEffect* SlgMakeHitEffect(int32_t kind, const HitEffectRequest* request) {
    // This lives on the stack and points into the request, so the constructors may use it only
    // while they run and must not keep the pointer.
    SlgComposedEffect::Init init{nullptr, request ? request->position : nullptr,
                                 request ? &request->direction : nullptr};
    const SlgComposedEffect::Init* in = request ? &init : nullptr;
    switch (kind) {
        case 20:
            return new (std::nothrow) SlgKind20Effect();
        case 21:
            return new (std::nothrow) SlgKind21Effect(0);
        case 76:
            return new (std::nothrow) SlgKind21Effect(0x4000);
        case 23:
            return new (std::nothrow) SlgKind23Effect();
        case 37:
            return new (std::nothrow) SlgKind37Effect();
        case 50:
            return new (std::nothrow) SlgKind50Effect();
        case 51:
            return new (std::nothrow) SlgKind51Effect();
        case 53:
            return new (std::nothrow) SlgKind53Effect();
        case 29:
            return new (std::nothrow) SlgKind29Effect(in);
        case 56:
            return new (std::nothrow) SlgKind56Effect(in);
        case 96:
            return new (std::nothrow) SlgKind96Effect(in);
        case 97:
            return new (std::nothrow) SlgKind97Effect(in);
        case 98:
            return new (std::nothrow) SlgKind98Effect(in);
        case 106:
            return new (std::nothrow) SlgKind106Effect(in);
        case 107:
            return new (std::nothrow) SlgKind107Effect(in);
        default:
            return nullptr;
    }
}
