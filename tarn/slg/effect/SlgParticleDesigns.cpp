/*
 * Turns constant tables into running effects. A component list says how one plane behaves, a group
 * gives such lists to a run of element indices together with a quad list, a life and a spawn
 * interval, and a design joins the groups of one kind. SlgMakeParticleDesign picks a class by
 * kind, whose constructor passes the matching design to SlgParticleDesignEffect, and that
 * allocates the elements and fills them group by group. The tables have to agree with each other
 * by hand: the groups cover each element index once, and the spawner count equals the number of
 * groups with an interval above 0.
 */
#include "tarn/slg/effect/SlgParticleDesigns.h"

#include <cstddef>
#include <new>

// A run of elements that share a quad list, a life, an optional spawner and a component list;
// element i takes lists[i mod variantCount].
struct SlgDesignGroup {
    // Points at a constant array and gives its length; the group does not own it.
    struct List {
        const SlgComponentDesc* descs;
        int32_t count;
    };
    int32_t first, count, list;
    float life;      // 0 or less: endless
    float interval;  // 0: no spawner, active from the start
    List lists[4];
    // Only the first variantCount entries of lists are filled, and the modulus never reaches the
    // rest. It is a divisor, so it must be 1 or more.
    int32_t variantCount;
};

struct SlgParticleDesign {
    int32_t elementCount;
    // Size of the spawner array. It has to count each group with an interval, because the elements
    // of such a group start inactive and rely on their spawner.
    int32_t spawnerCount;
    float life;
    const SlgDesignGroup* groups;
    int32_t groupCount;
};

namespace {

// These three go to SlgFxNodeFollow with a second argument of 0, while the small ids 2, 6, 11 and
// 15 written out further down go with 1. Keep id and second argument together when copying a line.
constexpr int32_t kNodeA = 0x323001;
constexpr int32_t kNodeB = 0x323002;
constexpr int32_t kAttach = 0x1320101;

// N is deduced from the array, so the count cannot drift when a component is added or removed.
// Only the pointer is kept, so the array needs static storage, as the constexpr arrays here have.
template <size_t N>
constexpr SlgDesignGroup::List L(const SlgComponentDesc (&c)[N]) {
    return {c, int32_t(N)};
}
// last is included: group(6, 17, ...) stores first 6 and count 12. The overloads differ only in
// how many lists they take, and set variantCount to that number.
constexpr SlgDesignGroup group(int32_t first, int32_t last, int32_t list, float life,
                               float interval, SlgDesignGroup::List a) {
    return {first, last - first + 1, list, life, interval, {a, {}, {}, {}}, 1};
}
constexpr SlgDesignGroup group(int32_t first, int32_t last, int32_t list, float life,
                               float interval, SlgDesignGroup::List a, SlgDesignGroup::List b) {
    return {first, last - first + 1, list, life, interval, {a, b, {}, {}}, 2};
}
constexpr SlgDesignGroup group(int32_t first, int32_t last, int32_t list, float life,
                               float interval, SlgDesignGroup::List a, SlgDesignGroup::List b,
                               SlgDesignGroup::List c) {
    return {first, last - first + 1, list, life, interval, {a, b, c, {}}, 3};
}
constexpr SlgDesignGroup group(int32_t first, int32_t last, int32_t list, float life,
                               float interval, SlgDesignGroup::List a, SlgDesignGroup::List b,
                               SlgDesignGroup::List c, SlgDesignGroup::List d) {
    return {first, last - first + 1, list, life, interval, {a, b, c, d}, 4};
}

// Shared by several kinds: the glow that grows from node A, and the ring behind it.
#define SLG_GLOW(grow)                                                                     \
    SlgFxNodeFollow(kNodeA, 0, 0, -1), SlgFxBillboard(0, 8), SlgFxScale(6.5f, 6.5f, 6.5f), \
        SlgFxGrow(0, grow, grow, grow, -1), SlgFxRandRotZ(),                               \
        SlgFxColorKey({{0, 255, 255, 255, 0}, {16, 90, 166, 255, 128}, {36, 45, 90, 255, 0}})
// The first numbers of the colour keys do not ascend, so they read as steps from the key before,
// not as times from the start: 0 + 5 + 34 + 20 = 59, which is the life of the groups that use this
// list.
#define SLG_HALO(pull, s)                                                              \
    SlgFxNodeFollow(kNodeA, 0, 0, -1), SlgFxBillboard(0, pull), SlgFxRotate(0, 0, 90), \
        SlgFxScale(s, s, s), SlgFxGrow(0, 0.18f, 0.1f, 0.1f, -1), SlgFxRandRotZ(),     \
        SlgFxColorKey({{0, 255, 255, 255, 0},                                          \
                       {5, 255, 255, 255, 102},                                        \
                       {34, 255, 255, 255, 102},                                       \
                       {20, 255, 255, 255, 0}})
// The macros expand to bare comma-separated components, so they fit only between the braces of an
// array. Kinds 87 and 88 use this list; 89 and 91 take kGlowSlow, which differs only in passing
// 0.08 instead of 0.09 to SlgFxGrow.
constexpr SlgComponentDesc kGlow[] = {SLG_GLOW(0.09f)};
constexpr SlgComponentDesc kGlowSlow[] = {SLG_GLOW(0.08f)};
constexpr SlgComponentDesc kHalo[] = {SLG_HALO(-1.5f, 3.0f)};
// Differs from kHalo only in the second billboard argument, -4 instead of -1.5, and serves kind
// 89. kHaloWide also raises the scale to 3.5, for kind 91.
constexpr SlgComponentDesc kHaloFar[] = {SLG_HALO(-4.0f, 3.0f)};
constexpr SlgComponentDesc kHaloWide[] = {SLG_HALO(-4.0f, 3.5f)};

// Kind 87's rays from node A, three turns each side.
#define SLG_RAY87(rx, ry, rz)                                                                   \
    SlgFxNodeFollow(kNodeA, 0, 0, 0), SlgFxOffset(6.75f, -0.5f, 0.5f), SlgFxRotate(rx, ry, rz), \
        SlgFxPosKey({{0, 0, 0, 4, 0}, {21, 0, 0, 6.5f, 0}}),                                    \
        SlgFxScaleKey({{0, 0, 0, 0, 0}, {7, 2, 2, 8, 0}, {15, 6, 6, 16, 0}}),                   \
        SlgFxBillboard(1, 2.5f), SlgFxRandRotZ(),                                               \
        SlgFxColorKey({{0, 255, 255, 255, 0},                                                   \
                       {5, 255, 255, 255, 179},                                                 \
                       {5, 90, 166, 255, 179},                                                  \
                       {12, 45, 0, 255, 0}})
// Variants a to c keep x at 45 or 40 and spread y over 20, -10 and -40. Variants d to f add 90 to
// each x and move the same spread to z.
constexpr SlgComponentDesc kRay87a[] = {SLG_RAY87(45, 20, 0)};
constexpr SlgComponentDesc kRay87b[] = {SLG_RAY87(45, -10, 0)};
constexpr SlgComponentDesc kRay87c[] = {SLG_RAY87(40, -40, 0)};
constexpr SlgComponentDesc kRay87d[] = {SLG_RAY87(135, 0, 20)};
constexpr SlgComponentDesc kRay87e[] = {SLG_RAY87(135, 0, -10)};
constexpr SlgComponentDesc kRay87f[] = {SLG_RAY87(130, 0, -40)};

// The colour steps 15 + 25 add up to 40, the life of the group, so the last number is back at 0 as
// the element ends. Lists of spawned groups start and finish their colour keys with a 0 there;
// lists of endless groups have one key and so hold one colour.
constexpr SlgComponentDesc kPuff87[] = {
    SlgFxNodeFollow(kAttach, 0, 0, -1),
    SlgFxScale(5, 5, 5),
    SlgFxOffset(0, 0, 1),
    SlgFxGrow(0, 0.005f, 0.04f, 0.22f, -1),
    SlgFxBillboard(1, 2.5f),
    SlgFxRandRotZ(),
    SlgFxColorKey({{0, 255, 255, 255, 0}, {15, 90, 166, 255, 102}, {25, 45, 90, 255, 0}})};
// Each list with SlgFxTexAnim is put in a group with quad list 3, and the groups without it use
// lists 1, 2 or 4. A new list of this sort belongs in quad list 3 as well.
constexpr SlgComponentDesc kSpark87[] = {SlgFxNodeFollow(kAttach, 0, 0, -1),
                                         SlgFxRandOffset(0, 1, -2, 2, -2, 2, -1, 14),
                                         SlgFxScale(4, 4, 12),
                                         SlgFxAgeDir(0, 0, 11),
                                         SlgFxBillboard(1, 1),
                                         SlgFxTexAnim(2, 2, 0, 3, 1, 1, 1),
                                         SlgFxColorKey({{0, 255, 77, 255, 192}})};
#define SLG_BEAM87(z)                                                                \
    SlgFxNodeFollow(kAttach, 0, 0, -1), SlgFxOffset(0, 0, z), SlgFxScale(8, 10, 25), \
        SlgFxAgeDir(0, 0, 11), SlgFxBillboard(1, 2), SlgFxColorKey({{0, 255, 153, 255, 102}})
// The variant follows the element index, not the place in the group. These start at element 34,
// and 34 mod 4 is 2, so 34 takes kBeam2 at z 7, 35 takes 10.5, 36 takes 0 and 37 takes 3.5; each
// offset is still used once.
constexpr SlgComponentDesc kBeam0[] = {SLG_BEAM87(0)};
constexpr SlgComponentDesc kBeam1[] = {SLG_BEAM87(3.5f)};
constexpr SlgComponentDesc kBeam2[] = {SLG_BEAM87(7)};
constexpr SlgComponentDesc kBeam3[] = {SLG_BEAM87(10.5f)};
// The colour steps 12 + 18 fill the group's life of 30. Unlike the bursts of kinds 89 and 91 this
// one has no offset and no random turn, so its two elements share the same settings and differ in
// their spawner slot.
constexpr SlgComponentDesc kBurst87[] = {
    SlgFxNodeFollow(kNodeB, 0, 0, -1), SlgFxScale(3, 3, 3), SlgFxGrow(0, 0.04f, 0.14f, 0.21f, -1),
    SlgFxBillboard(1, 8),
    SlgFxColorKey({{0, 255, 255, 255, 0}, {12, 90, 166, 255, 128}, {18, 45, 90, 255, 0}})};
constexpr SlgComponentDesc kCore87[] = {SlgFxNodeFollow(kNodeB, 0, 0, -1), SlgFxScale(7, 20, 25),
                                        SlgFxBillboard(1, 3),
                                        SlgFxColorKey({{0, 255, 153, 255, 128}})};

// In the groups with an interval, here and in the other kinds, count times interval exceeds life:
// 3 x 20 = 60 against 59 for the halo, 12 x 2 = 24 against 21 for the rays. With one element woken
// per interval, an element has then ended before its turn comes again, so a longer life needs more
// elements or a longer interval. Twelve rays share three lists: 6, 9, 12 and 15 take kRay87a.
constexpr SlgDesignGroup kGroups87[] = {
    group(0, 2, 2, 57, 23, L(kGlow)),
    group(3, 5, 2, 59, 20, L(kHalo)),
    group(6, 17, 2, 21, 2, L(kRay87a), L(kRay87b), L(kRay87c)),
    group(18, 29, 2, 21, 2, L(kRay87d), L(kRay87e), L(kRay87f)),
    group(30, 32, 2, 40, 15, L(kPuff87)),
    group(33, 33, 3, 0, 0, L(kSpark87)),
    // Element i takes the offset 3.5 x (i mod 4).
    group(34, 37, 1, 0, 0, L(kBeam0), L(kBeam1), L(kBeam2), L(kBeam3)),
    group(38, 39, 2, 30, 17, L(kBurst87)),
    group(40, 40, 1, 0, 0, L(kCore87)),
};

// Kind 88.
#define SLG_RAY88(rx, ry, rz, pull)                                                         \
    SlgFxNodeFollow(6, 1, 0, -1), SlgFxOffset(6.75f, -0.5f, 0.5f), SlgFxRotate(rx, ry, rz), \
        SlgFxPosKey({{0, 0, 0, 4, 0}, {7, 0, 0, 8, 0}, {15, 0, 0, 20, 0}}),                 \
        SlgFxScaleKey({{0, 0, 0, 0, 0}, {7, 6, 6, 15, 0}, {15, 0.5f, 0.5f, 27, 0}}),        \
        SlgFxBillboard(1, pull), SlgFxRandRotZ(),                                           \
        SlgFxColorKey({{0, 255, 255, 255, 0},                                               \
                       {5, 255, 255, 255, 230},                                             \
                       {5, 90, 166, 255, 230},                                              \
                       {12, 45, 0, 255, 0}})
// The angles are those of kind 87's rays, but these follow id 6 with a second argument of 1, and
// variants d to f pass -1.5 instead of 2.5 to the billboard.
constexpr SlgComponentDesc kRay88a[] = {SLG_RAY88(45, 20, 0, 2.5f)};
constexpr SlgComponentDesc kRay88b[] = {SLG_RAY88(45, -10, 0, 2.5f)};
constexpr SlgComponentDesc kRay88c[] = {SLG_RAY88(40, -40, 0, 2.5f)};
constexpr SlgComponentDesc kRay88d[] = {SLG_RAY88(135, 0, 20, -1.5f)};
constexpr SlgComponentDesc kRay88e[] = {SLG_RAY88(135, 0, -10, -1.5f)};
constexpr SlgComponentDesc kRay88f[] = {SLG_RAY88(130, 0, -40, -1.5f)};
#define SLG_PUFF88(rx)                                                                           \
    SlgFxNodeFollow(kAttach, 0, 0, 0), SlgFxScale(5, 5, 5), SlgFxRotate(rx, 0, 0),               \
        SlgFxGrow(0, 0.01f, 0.01f, 0.36f, -1), SlgFxOffset(0, 0, 0.6f), SlgFxBillboard(1, 2.5f), \
        SlgFxRandRotZ(),                                                                         \
        SlgFxColorKey({{0, 255, 255, 255, 0},                                                    \
                       {3, 255, 255, 255, 0},                                                    \
                       {6, 90, 166, 255, 128},                                                   \
                       {14, 45, 90, 255, 0}})
// The first two colour keys both end in 0, so that number stays at 0 for a step of 3, rises to 128
// over 6 and falls back over 14. That makes 23, within the group's life of 28.
constexpr SlgComponentDesc kPuff88a[] = {SLG_PUFF88(8)};
constexpr SlgComponentDesc kPuff88b[] = {SLG_PUFF88(-8)};
#define SLG_SPARK88(z)                                                                       \
    SlgFxNodeFollow(6, 1, 0, -1), SlgFxRandOffset(0, 1, 4.75f, 7.75f, -3, -6, z, z),         \
        SlgFxRandScale(1, 1, 2, 9, 0, 0, 0, 0), SlgFxAgeDir(0, 0, 11), SlgFxBillboard(1, 1), \
        SlgFxTexAnim(2, 2, 0, 3, 1, 1, 1), SlgFxColorKey({{0, 255, 153, 255, 192}})
// z fills both of the last two arguments of SlgFxRandOffset, which leaves no spread between them,
// and the two lists mirror each other at 3.5 and -3.5.
constexpr SlgComponentDesc kSpark88a[] = {SLG_SPARK88(3.5f)};
constexpr SlgComponentDesc kSpark88b[] = {SLG_SPARK88(-3.5f)};

// The ray ranges start at 6 and 18, both multiples of 3, so each begins with its first variant.
// Moving a range by a number that is not a multiple of its variant count changes which list each
// element gets.
constexpr SlgDesignGroup kGroups88[] = {
    group(0, 2, 2, 57, 23, L(kGlow)),
    group(3, 5, 2, 59, 20, L(kHalo)),
    group(6, 17, 2, 21, 2, L(kRay88a), L(kRay88b), L(kRay88c)),
    group(18, 29, 2, 21, 2, L(kRay88d), L(kRay88e), L(kRay88f)),
    // Rotate(8, 0, 0) for even indices, (-8, 0, 0) for odd.
    group(30, 33, 2, 28, 9, L(kPuff88a), L(kPuff88b)),
    group(34, 34, 3, 0, 0, L(kSpark88a)),
    group(35, 35, 3, 0, 0, L(kSpark88b)),
};

// Kind 89.
constexpr SlgComponentDesc kBurst89[] = {
    SlgFxNodeFollow(kNodeB, 0, 0, -1),
    SlgFxOffset(3, 0, 0),
    SlgFxScale(3, 3, 3),
    SlgFxGrow(0, 0.04f, 0.12f, 0.18f, -1),
    SlgFxBillboard(1, 8),
    SlgFxRandRotZ(),
    SlgFxColorKey({{0, 255, 255, 255, 0}, {12, 90, 166, 255, 255}, {18, 45, 90, 255, 0}})};
// kPuff91 has the same scale, growth and colours. It differs in an x offset of 0.65, a last
// SlgFxNodeFollow argument of 8, and the order of the components.
constexpr SlgComponentDesc kPuff89[] = {
    SlgFxNodeFollow(kAttach, 0, 0, -1),
    SlgFxGrow(0, 0.3f, 0.06f, 0.02f, -1),
    SlgFxOffset(0.55f, -0.7f, 0),
    SlgFxScale(5, 5, 5),
    SlgFxBillboard(1, 5),
    SlgFxRandRotZ(),
    SlgFxColorKey({{0, 255, 255, 255, 0}, {8, 90, 166, 255, 192}, {16, 45, 90, 255, 0}})};
#define SLG_STREAK89(z)                                                                      \
    SlgFxNodeFollow(kNodeA, 0, 0, -1), SlgFxOffset(5, -2, z), SlgFxRotate(0, 0, -90),        \
        SlgFxMove(0, 0.3f, 0), SlgFxScaleKey({{0, 4.5f, 4.5f, 4.5f, 0}, {22, 0, 16, 0, 0}}), \
        SlgFxBillboard(1, 2), SlgFxRandRotZ(),                                               \
        SlgFxColorKey({{0, 255, 255, 255, 0},                                                \
                       {4, 255, 255, 255, 51},                                               \
                       {4, 90, 166, 255, 51},                                                \
                       {11, 45, 0, 255, 0}})
// A mirrored pair at z 2 and -2, and the only planes put in quad list 4. The scale keys run to 22
// while the groups live for 21, so an element ends just short of its last scale key.
constexpr SlgComponentDesc kStreak89a[] = {SLG_STREAK89(2)};
constexpr SlgComponentDesc kStreak89b[] = {SLG_STREAK89(-2)};
#define SLG_SPARK89(z)                                                             \
    SlgFxNodeFollow(kNodeA, 0, 0, -1), SlgFxRandOffset(0, 1, 6, 12, -2, -2, z, z), \
        SlgFxScale(5, 2, 2), SlgFxBillboard(1, 1), SlgFxAgeDir(0, 0, 11),          \
        SlgFxTexAnim(2, 2, 0, 3, 1, 1, 1), SlgFxColorKey({{0, 255, 153, 255, 255}})
constexpr SlgComponentDesc kSpark89a[] = {SLG_SPARK89(2)};
constexpr SlgComponentDesc kSpark89b[] = {SLG_SPARK89(-2)};

// Elements 0 to 16 belong to the six spawned groups; 17 and 18 are endless and active from the
// start.
constexpr SlgDesignGroup kGroups89[] = {
    group(0, 2, 2, 57, 23, L(kGlowSlow)),   group(3, 5, 2, 59, 20, L(kHaloFar)),
    group(6, 7, 2, 30, 20, L(kBurst89)),    group(8, 10, 2, 24, 10, L(kPuff89)),
    group(11, 13, 4, 21, 8, L(kStreak89a)), group(14, 16, 4, 21, 8, L(kStreak89b)),
    group(17, 17, 3, 0, 0, L(kSpark89a)),   group(18, 18, 3, 0, 0, L(kSpark89b)),
};

// Kind 91.
#define SLG_JET91(node, rx, ry)                                                               \
    SlgFxNodeFollow(node, 1, 0, -1), SlgFxRotate(rx, ry, 0), SlgFxOffset(0, 2, 0),            \
        SlgFxMove(0, 0.25f, 0), SlgFxScaleKey({{0, 4.5f, 4.5f, 4.5f, 0}, {22, 0, 16, 0, 0}}), \
        SlgFxBillboard(1, 4), SlgFxRandRotZ(),                                                \
        SlgFxColorKey({{0, 255, 255, 255, 0},                                                 \
                       {5, 255, 255, 255, 115},                                               \
                       {5, 90, 166, 255, 115},                                                \
                       {12, 45, 0, 255, 0}})
// The sides mirror each other by node and angle: id 11 with -105 and -2, id 15 with 105 and 2.
// kSpark91a and kSpark91b repeat these pairs, so a change of angle has to be made in both places
// to keep sparks and jets in line.
constexpr SlgComponentDesc kJet91a[] = {SLG_JET91(11, -105, -2)};
constexpr SlgComponentDesc kJet91b[] = {SLG_JET91(15, 105, 2)};
#define SLG_SPARK91(node, rx, ry)                                                           \
    SlgFxNodeFollow(node, 1, 0, -1), SlgFxRotate(rx, ry, 0),                                \
        SlgFxRandOffset(0, 1, 0, 0, 2, 8, 0, 0), SlgFxScale(2, 5, 2), SlgFxBillboard(1, 1), \
        SlgFxAgeDir(0, 0, 11), SlgFxTexAnim(2, 2, 0, 3, 1, 1, 1),                           \
        SlgFxColorKey({{0, 255, 153, 255, 255}})
constexpr SlgComponentDesc kSpark91a[] = {SLG_SPARK91(11, -105, -2)};
constexpr SlgComponentDesc kSpark91b[] = {SLG_SPARK91(15, 105, 2)};
// The colour steps add up to 16 while the group lives for 30, so the last key, which ends in 0, is
// reached about halfway through. kBurst89 spreads the same colours over 12 + 18 = 30.
constexpr SlgComponentDesc kBurst91[] = {
    SlgFxNodeFollow(kNodeB, 0, 0, -1),
    SlgFxOffset(2, 0, 0),
    SlgFxScale(3, 3, 3),
    SlgFxGrow(0, 0.04f, 0.14f, 0.21f, -1),
    SlgFxBillboard(1, 8),
    SlgFxRandRotZ(),
    SlgFxColorKey({{0, 255, 255, 255, 0}, {7, 90, 166, 255, 255}, {9, 45, 90, 255, 0}})};
constexpr SlgComponentDesc kPuff91[] = {
    SlgFxNodeFollow(kAttach, 0, 0, 8),
    SlgFxScale(5, 5, 5),
    SlgFxOffset(0.65f, -0.7f, 0),
    SlgFxGrow(0, 0.3f, 0.06f, 0.02f, -1),
    SlgFxBillboard(1, 5),
    SlgFxRandRotZ(),
    SlgFxColorKey({{0, 255, 255, 255, 0}, {8, 90, 166, 255, 192}, {16, 45, 90, 255, 0}})};

constexpr SlgDesignGroup kGroups91[] = {
    group(0, 2, 2, 57, 23, L(kGlowSlow)),  group(3, 5, 2, 59, 20, L(kHaloWide)),
    group(6, 8, 2, 22, 8, L(kJet91a)),     group(9, 11, 2, 22, 8, L(kJet91b)),
    group(12, 12, 3, 0, 0, L(kSpark91a)),  group(13, 13, 3, 0, 0, L(kSpark91b)),
    group(14, 15, 2, 30, 17, L(kBurst91)), group(16, 18, 2, 24, 10, L(kPuff91)),
};

// Kind 95.
#define SLG_SPARK95(x)                                                                \
    SlgFxNodeFollow(2, 1, 0, -1), SlgFxRandOffset(0, 1, x, x, 1, 17, -20.5f, -20.5f), \
        SlgFxScale(3, 10, 3), SlgFxBillboard(1, 4), SlgFxAgeDir(0, 0, 11),            \
        SlgFxTexAnim(2, 2, 0, 3, 1, 1, 1), SlgFxColorKey({{0, 255, 153, 255, 192}})
constexpr SlgComponentDesc kSpark95a[] = {SLG_SPARK95(6.5f)};
constexpr SlgComponentDesc kSpark95b[] = {SLG_SPARK95(-6.5f)};
// With no interval in either group, the design asks for 0 spawners and both elements are active
// from the start.
constexpr SlgDesignGroup kGroups95[] = {
    group(0, 0, 3, 0, 0, L(kSpark95a)),
    group(1, 1, 3, 0, 0, L(kSpark95b)),
};

// The group count comes from the array, but elements and spawners are given by hand. The element
// count must be above the highest index in the groups, since the constructor indexes the elements
// by first + k.
template <size_t N>
constexpr SlgParticleDesign design(int32_t elements, int32_t spawners, float life,
                                   const SlgDesignGroup (&g)[N]) {
    return {elements, spawners, life, g, int32_t(N)};
}
constexpr SlgParticleDesign k87 = design(41, 6, 0, kGroups87);
// The one design with a life above 0 for the effect as a whole; loop is set for it as for the
// others.
constexpr SlgParticleDesign k88 = design(36, 5, 4, kGroups88);
constexpr SlgParticleDesign k89 = design(19, 6, 0, kGroups89);
constexpr SlgParticleDesign k91 = design(19, 6, 0, kGroups91);
constexpr SlgParticleDesign k95 = design(2, 0, 0, kGroups95);

}  // namespace

// Fills the elements from the design. A constructor has no return value to report failure with, so
// when the elements cannot be allocated it stops with only the owner, the life and the two flags
// set.
SlgParticleDesignEffect::SlgParticleDesignEffect(const SlgParticleDesign& d, int32_t unit) {
    // Set ahead of the loop, which hands this member on with each component list.
    owner = unit;
    life = d.life;
    loop = 1;
    ownBuffer = 1;
    if (!AllocElements(d.elementCount))
        return;
    // Four vertices per element, so the 41 elements of kind 87 need 164. The closing () gives both
    // arrays a defined start, with null for the spawner pointers.
    vertices = new (std::nothrow) SlgQuadVertex[size_t(d.elementCount) * 4]();
    spawners = d.spawnerCount > 0 ? new (std::nothrow) SlgEffectSpawner*[size_t(d.spawnerCount)]()
                                  : nullptr;
    // Falls to 0 when the array could not be allocated, which keeps the loop below from storing
    // into it.
    spawnerCount = spawners ? d.spawnerCount : 0;
    int32_t spawner = 0;
    for (int32_t g = 0; g < d.groupCount; ++g) {
        const SlgDesignGroup& grp = d.groups[g];
        SlgEffectSpawner* s = nullptr;
        if (grp.interval > 0.0f && spawner < spawnerCount) {
            // The count is passed as one byte, so a spawned group can have at most 255 elements;
            // the largest here has 12.
            s = new (std::nothrow) SlgEffectSpawner(uint8_t(grp.count), grp.interval);
            spawners[spawner++] = s;
        }
        for (int32_t k = 0; k < grp.count; ++k) {
            const int32_t i = grp.first + k;
            SlgSoftElement& e = elements[i];
            e.list = grp.list;
            e.transform.life = grp.life;
            e.state.active = grp.interval > 0.0f ? 0 : 1;
            // The variant goes by i, the index in the whole effect, while the spawner slot goes by
            // k, the place within the group.
            const SlgDesignGroup::List& l = grp.lists[i % grp.variantCount];
            SlgAppendComponents(&e.components, l.descs, l.count, owner, nullptr);
            if (s)
                s->SetElement(k, &e.state);
        }
    }
}

SlgKind87Effect::SlgKind87Effect(int32_t o) : SlgParticleDesignEffect(k87, o) {}
SlgKind88Effect::SlgKind88Effect(int32_t o) : SlgParticleDesignEffect(k88, o) {}
SlgKind89Effect::SlgKind89Effect(int32_t o) : SlgParticleDesignEffect(k89, o) {}
SlgKind91Effect::SlgKind91Effect(int32_t o) : SlgParticleDesignEffect(k91, o) {}
SlgKind95Effect::SlgKind95Effect(int32_t o) : SlgParticleDesignEffect(k95, o) {}

// Null can also mean that memory ran out. The caller receives the only pointer to the new effect
// and so takes over its ownership.
SlgSoftEffect* SlgMakeParticleDesign(int32_t kind, int32_t owner) {
    switch (kind) {
        case 87:
            return new (std::nothrow) SlgKind87Effect(owner);
        case 88:
            return new (std::nothrow) SlgKind88Effect(owner);
        case 89:
            return new (std::nothrow) SlgKind89Effect(owner);
        case 91:
            return new (std::nothrow) SlgKind91Effect(owner);
        case 95:
            return new (std::nothrow) SlgKind95Effect(owner);
        default:
            return nullptr;
    }
}
