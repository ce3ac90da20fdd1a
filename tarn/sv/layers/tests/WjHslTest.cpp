/*
 * Chunks are built from node descriptions, opened with HslOpen and walked through handles, and the
 * results are compared with the description. The first tests cover intact trees: children by index
 * and name, members, typed values and siblings. The later ones overwrite single bytes or words of
 * a built chunk, to show that opening refuses a bad tag or string table and that walking a damaged
 * tree ends. Lookups that find nothing answer with a null handle or with type 3 and value 0.
 */
#include "tarn/sv/layers/WjHsl.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tarnfixtures/HslBuilder.h"

namespace {

using namespace tarnfix;

// Offset of the root's lead byte in a built chunk: header, string-table word.
constexpr size_t kRoot = kHeaderSize + 4;

// A text result carries a guest address, which has to be translated before it can be read. Address
// 0 becomes a marker, so a missing text fails the comparison instead of being dereferenced.
std::string str(uint32_t address) {
    return address ? guest::toHost<const char>(address) : "<null>";
}

// EXPECT_TRUE is used because ASSERT macros work only in functions returning void. After a failure
// the test therefore goes on with whatever HslOpen left in the handle.
HslHandle open(const GuestBuffer& buf) {
    HslHandle h;
    EXPECT_TRUE(HslOpen(&h, buf.as<SvChunkHeader>()));
    return h;
}

// The root's children are, by index: 0 a Rect with x = -4, 1 the bare value 5, 2 a Rect with x = 9
// that holds the text "inner", and 3 an empty State. The tests rely on this order. The member 300
// does not fit in one byte, unlike 7.
HslNodeDesc sample() {
    return hslContainer("Check",
                        {{"tag", hslInt(7)}, {"version", hslText("v2")}, {"size", hslInt(300)}},
                        {hslContainer("Rect", {{"x", hslInt(-4)}}), hslValue(hslInt(5)),
                         hslContainer("Rect", {{"x", hslInt(9)}}, {hslValue(hslText("inner"))}),
                         hslContainer("State")});
}

TEST(WjHsl, NavigatesContainersMembersAndValues) {
    GuestBuffer buf(build(hslChunk(sample())));
    const HslHandle root = open(buf);
    EXPECT_EQ(HslCountChildren(root), 4);
    EXPECT_EQ(HslCountNamed(root, "Rect"), 2);
    EXPECT_EQ(HslCountNamed(root, "State"), 1);
    EXPECT_EQ(HslCountNamed(root, "Data"), 0);

    const HslResult tag = HslGetMember(root, "tag");
    EXPECT_EQ(tag.type, 0);
    EXPECT_EQ(int32_t(tag.value), 7);
    EXPECT_EQ(int32_t(HslGetMember(root, "size").value), 300);
    const HslResult version = HslGetMember(root, "version");
    EXPECT_EQ(version.type, 2);
    EXPECT_EQ(str(version.value), "v2");
    // "Rect" names children of the root but no member, so a member lookup must not find it.
    const HslResult missing = HslGetMember(root, "Rect");
    EXPECT_EQ(missing.type, 3);
    EXPECT_EQ(missing.value, 0u);

    // The index counts only children of the given name: Rect number 1 is child 2 of the root, the
    // one with x = 9.
    const HslHandle second = HslGetNamedChild(root, "Rect", 1);
    ASSERT_FALSE(second.IsNull());
    EXPECT_EQ(int32_t(HslGetMember(second, "x").value), 9);
    EXPECT_EQ(str(HslGetValue(HslGetChild(second, 0)).value), "inner");
    EXPECT_TRUE(HslGetNamedChild(root, "Rect", 2).IsNull());
    EXPECT_TRUE(HslGetNamedChild(root, "Rect", -1).IsNull());

    const HslResult five = HslGetValue(HslGetChild(root, 1));
    EXPECT_EQ(five.type, 0);
    EXPECT_EQ(five.value, 5u);
    EXPECT_TRUE(HslGetChild(root, 4).IsNull());
    EXPECT_TRUE(HslGetChild(root, -1).IsNull());
    // Children and member reads of a value: none.
    EXPECT_EQ(HslCountChildren(HslGetChild(root, 1)), 0);
    EXPECT_TRUE(HslGetChild(HslGetChild(root, 1), 0).IsNull());
    EXPECT_EQ(HslGetMember(HslGetChild(root, 1), "x").type, 3);

    // Siblings in order; the end element has none.
    HslHandle h = HslGetChild(root, 0);
    // Stepping with HslNext must reach the same elements as indexing, hence the comparison of
    // addresses.
    for (int i = 1; i < 4; ++i) {
        h = HslNext(h);
        ASSERT_FALSE(h.IsNull()) << i;
        EXPECT_EQ(h.element.address(), HslGetChild(root, i).element.address()) << i;
    }
    // The step after the last child gives the end element, not a null handle. A loop that only
    // tests IsNull would visit this fifth element, which HslCountChildren leaves out.
    const HslHandle end = HslNext(h);
    ASSERT_FALSE(end.IsNull());
    EXPECT_EQ(HslKind(*end.element.get()), kHslEnd);
    EXPECT_TRUE(HslNext(end).IsNull());
    // A container is no value.
    const HslResult notData = HslGetValue(root);
    EXPECT_EQ(notData.type, 3);
    EXPECT_EQ(notData.value, 0u);
}

TEST(WjHsl, NumbersAndValueTypes) {
    const struct {
        HslValueDesc value;
        int32_t type;
        int32_t expected;
    } cases[] = {
        {hslInt(-1, 3), 0, -1},
        {hslInt(-128, 1), 0, -128},
        {hslInt(0x7FFF, 2), 0, 0x7FFF},
        {hslInt(-0x800000, 3), 0, -0x800000},
        {hslInt(int32_t(0x80000000u), 4), 0, int32_t(0x80000000u)},
        {HslValueDesc{1, -9, "", false, 2}, 1, -9},
        {HslValueDesc{3, 0, "", false, 1}, 3, 0},
        {HslValueDesc{2, 99, "", true, 1}, 2, 0},  // index outside the table: null
    };
    // Each value is stored twice, as member "m" and as a child of the root, since both ways of
    // reading it must decode the same type and number.
    for (const auto& c : cases) {
        GuestBuffer buf(
            build(hslChunk(hslContainer("Data", {{"m", c.value}}, {hslValue(c.value)}))));
        const HslHandle root = open(buf);
        const HslResult member = HslGetMember(root, "m");
        const HslResult value = HslGetValue(HslGetChild(root, 0));
        EXPECT_EQ(member.type, c.type) << c.expected;
        EXPECT_EQ(int32_t(member.value), c.expected);
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(int32_t(value.value), c.expected);
    }
    // Numbers are sign-extended from their own width: three bytes of 0xFF give -1, and the single
    // byte 0x80 gives -128. A width of 5 exceeds 32 bits and reads as 0.
    const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x80};
    EXPECT_EQ(HslReadNumber(bytes, 3), -1);
    EXPECT_EQ(HslReadNumber(bytes + 3, 1), -128);
    EXPECT_EQ(HslReadNumber(bytes, 5), 0);
}

TEST(WjHsl, EmptyListsAndNoMembers) {
    // An empty container can be built with either setting of endBackReference, and both must read
    // as having no children.
    for (bool back : {true, false}) {
        HslNodeDesc root = hslContainer("Rect");
        root.endBackReference = back;
        GuestBuffer buf(build(hslChunk(root)));
        const HslHandle h = open(buf);
        EXPECT_EQ(HslCountChildren(h), 0);
        EXPECT_TRUE(HslGetChild(h, 0).IsNull());
        EXPECT_EQ(HslGetMember(h, "tag").type, 3);
    }
}

TEST(WjHsl, OpenRefusesOtherTagsAndDamagedStringTables) {
    Chunk other = hslChunk(sample());
    other.tag = "GHSX";
    GuestBuffer wrongTag(build(other));
    HslHandle h;
    EXPECT_FALSE(HslOpen(&h, wrongTag.as<SvChunkHeader>()));
    EXPECT_TRUE(h.IsNull());

    Chunk past = hslChunk(sample());
    // The first word of the own data locates the string table. Setting it to the data's size puts
    // the table exactly at the end, the smallest offset that lies outside.
    putU32(past.own, 0, uint32_t(past.own.size()));
    GuestBuffer tableOutside(build(past));
    EXPECT_FALSE(HslOpen(&h, tableOutside.as<SvChunkHeader>()));

    Chunk noZero = hslChunk(hslContainer("Data"));
    // More than one zero may close the data, so they are stripped until a non-zero byte is last.
    while (noZero.own.back() == 0)
        noZero.own.pop_back();  // the last string loses its terminating zero
    GuestBuffer unterminated(build(noZero));
    EXPECT_FALSE(HslOpen(&h, unterminated.as<SvChunkHeader>()));
}

// Damaged trees: every walk ends and reads nothing past the own data.
TEST(WjHsl, DamagedOffsetsEndTheWalk) {
    // Root "Check" with children "Rect" (one member) and the value 5. The root's header is
    // lead, name, first-child and end offsets of a byte each; the child "Rect" follows the
    // root's members.
    const HslNodeDesc doc =
        hslContainer("Check", {}, {hslContainer("Rect", {{"x", hslInt(1)}}), hslValue(hslInt(5))});
    const Bytes good = build(hslChunk(doc));
    // The root has no members, so its first child directly follows the four header bytes.
    const size_t rect = kRoot + 4;
    ASSERT_EQ(good[rect] & 0xC0, 0x00);
    // The end offset counts from the element's own lead byte, so the value 5 starts at rect + 9.
    // It takes two bytes, which puts the root's end element at rect + 11, where the last case
    // writes.
    ASSERT_EQ(good[rect + 3], 4 + 3 + 2) << "Rect's end offset: header, member, end element";

    const struct {
        const char* what;
        size_t at;
        uint8_t byte;
        int32_t children;
    } cases[] = {
        {"child's end offset 0", rect + 3, 0x00, 0},  // would loop on itself
        {"child's end offset negative", rect + 3, 0xF0, 0},
        {"root's first child 0", kRoot + 2, 0x00, 0},
        {"root's first child past the data", kRoot + 2, 0x7F, 0},
        {"member lead among children", rect, 0x40, 0},                // "Unknown Code": as if ended
        {"value lead where the end belongs", rect + 9 + 2, 0x8C, 3},  // a third child, then no end
    };
    // Each case damages one byte of a fresh copy. The chunk header and string table stay intact,
    // so HslOpen still succeeds and only the walk meets the damage.
    for (const auto& c : cases) {
        Bytes b = good;
        b[c.at] = c.byte;
        GuestBuffer buf(b);
        const HslHandle root = open(buf);
        EXPECT_EQ(HslCountChildren(root), c.children) << c.what;
        // Rect is counted only in the last case, where the damage lies behind it. In the others a
        // broken walk reports 0, even if a first child could be reached.
        EXPECT_EQ(HslCountNamed(root, "Rect"), 0 + (c.children ? 1 : 0)) << c.what;
        (void)HslGetChild(root, 5);
        (void)HslNext(HslGetChild(root, 0));
    }
}

}  // namespace
