/*
 * Checks how a behaviour image is converted in place by FixupBhvChunk and read into a unit by
 * CreateUnit. One sample description with repeated graph and set records feeds the tests, and the
 * parameter picks its byte order, so the same expectations hold for both orders. A test changes
 * the description or the built bytes first and creates the unit afterwards, because creation may
 * rewrite the image. The results are then read from the unit's lists and from the image itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tarn/slg/battle/tests/BhvTestSupport.h"

namespace {

using bhvtest::BhvTest;
using bhvtest::motionTrack;
using tarnfix::BhvDesc;

uint32_t word(const std::vector<uint8_t>& b, size_t at) {
    // Copied bytewise, so the offset needs no alignment. The value is read in the host order and
    // is therefore only meaningful for a converted field or a host-order image.
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Two states, two graphs with one from/to pair, a motion set given twice and a condition.
BhvDesc sample(bool otherOrder) {
    BhvDesc d;
    d.otherOrder = otherOrder;
    d.states = {{1, {{0, 5, 0, 2}}, {7}}, {2, {}, {}}};
    tarnfix::BhvGraphDesc g;
    g.fromId = 1;
    g.toId = 2;
    g.length = 12.0f;
    g.tracks = {motionTrack(10, 0), motionTrack(11, 1)};
    tarnfix::BhvGraphDesc again = g;
    again.length = 99.0f;
    // Track 12 is new, while track 10 repeats an id of the first record with another motion and a
    // shorter curve, which shows what a merge keeps.
    again.tracks = {motionTrack(12, 2), motionTrack(10, 3, 5.0f)};
    d.graphs = {g, again};
    // Set 1 comes first and last with different modes and track ids, so three records make two
    // sets.
    d.sets = {
        {1, 0, {motionTrack(0, 0)}}, {2, 0, {motionTrack(0, 1)}}, {1, 1, {motionTrack(1, 2)}}};
    d.conditions = {{5, 2, 3}};
    return d;
}

class BmBhvDataTest : public BhvTest, public testing::WithParamInterface<bool> {};

TEST_P(BmBhvDataTest, ConvertsOnceAndKeepsTheHeaderNibble) {
    BhvDesc d = sample(GetParam());
    d.extraFlags = 0x10000000u;
    std::vector<uint8_t>& img = image(d);
    EXPECT_EQ(word(img, 4), 0u);  // the size is read at +20
    CBmBhvMotUnit* a = create(img);
    ASSERT_NE(a, nullptr);
    // The nibble survives the conversion: the word is 0x18000100 for the other byte order and
    // 0x10000100 for the host order.
    EXPECT_EQ(word(img, 12), 0x10000000u | (GetParam() ? 0x08000000u : 0u) | 0x100u);
    EXPECT_EQ(word(img, 32), 2u);       // S in the host order
    EXPECT_EQ(word(img, 32 + 20), 7u);  // T: four graph and three set tracks
    const std::vector<uint8_t> converted = img;
    CBmBhvMotUnit* b = create(img);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->unitId, a->unitId + 1);
    EXPECT_EQ(img, converted);  // the second unit converts nothing
    // Unit a was read from the image as built and b from the converted one; both must hold the
    // same merged lists.
    for (CBmBhvMotUnit* u : {a, b}) {
        EXPECT_EQ(u->stateCount, 2);
        EXPECT_EQ(u->setCount, 2);
        EXPECT_EQ(u->graphCount, 1);
        ASSERT_NE(u->FindState(1), nullptr);
        EXPECT_EQ(u->FindState(1)->transitions.count, 1);
        EXPECT_EQ(u->FindState(1)->transitions.hasConditions, 1);
        EXPECT_EQ(u->FindState(2)->transitions.hasConditions, 0);
        EXPECT_EQ(u->FindState(1)->refCount, 1);
        EXPECT_EQ(BhvS16(u->FindState(1)->refs), 7);
        // The state list starts with the last record.
        EXPECT_EQ(u->states->id, 2);
    }
}

TEST_P(BmBhvDataTest, RepeatedGraphsAndSetsMerge) {
    std::vector<uint8_t>& img = image(sample(GetParam()));
    CBmBhvMotUnit* u = create(img);
    ASSERT_NE(u, nullptr);
    CBmBhvGraph* g = u->FindGraph(0, 1, 0, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->length, 12);  // the first record's fields
    EXPECT_EQ(g->synch, -1);
    ASSERT_EQ(g->tracks.count, 3);
    // The first record's tracks first; a repeated track id takes the later keys only.
    const int16_t ids[] = {10, 11, 12};
    const int16_t targets[] = {0, 1, 2};
    int i = 0;
    for (CBmBhvTrackNode* t = g->tracks.first; t; t = t->next, ++i) {
        EXPECT_EQ(t->Id(), ids[i]);
        EXPECT_EQ(t->Target(), targets[i]);
    }
    // Track 10 keeps motion 0 from the first record but ends at 5, not 30, as the second record's
    // keys replace its own.
    EXPECT_FLOAT_EQ(g->tracks.first->KeyTime(1), 5.0f);
    CBmBhvMotionSet* s = u->FindSet(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mode, 1);  // the later record's mode
    EXPECT_EQ(s->tracks.count, 2);
    EXPECT_EQ(u->FindSet(2)->mode, 0);
    ASSERT_NE(manager->conditions.GetGroup(u->conditionGroup), nullptr);
    EXPECT_EQ(manager->conditions.GetGroup(u->conditionGroup)->count, 1);
}

TEST_P(BmBhvDataTest, ImagesThatDoNotFitAreRefused) {
    // Each case breaks one thing: patch overwrites a byte of the built image, aux and delta go
    // through the builder, and cut drops bytes from the end.
    struct Case {
        const char* what;
        int patch;  // 0 none, 1 the first graph's track count, 2 a state's entry count
        uint32_t aux;
        int32_t delta;
        size_t cut;
    };
    const Case cases[] = {
        {"track count past the chunk", 1, 0, 0, 0}, {"entry count past the chunk", 2, 0, 0, 0},
        {"auxiliary records", 0, 1, 0, 0},          {"fewer tracks than T", 0, 0, -1, 0},
        {"T beyond the data", 0, 0, 1000, 0},       {"image cut short", 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        BhvDesc d = sample(GetParam());
        d.auxRecords = c.aux;
        d.trackCountDelta = c.delta;
        std::vector<uint8_t>& img = image(d);
        // States of 8 + 8 + 2 and 8 bytes, then the first graph record.
        const size_t graph = 32 + 24 + 18 + 8 + 8 * c.aux;
        if (c.patch == 1) {
            // With no auxiliary records the graph starts at 82. The extra 3 finds the low byte of
            // the four-byte count in the other order, so 2 tracks become 64 in both orders.
            img[graph + 20 + (GetParam() ? 3 : 0)] = 0x40;
        } else if (c.patch == 2) {
            // The same for a two-byte count in the first state: 1 entry becomes 127.
            img[32 + 24 + 2 + (GetParam() ? 1 : 0)] = 0x7f;
        }
        if (c.cut)
            img.resize(img.size() - c.cut);
        // Taken after the damage is done, so the comparison below shows that the checks come
        // before any byte is swapped.
        const std::vector<uint8_t> before = img;
        EXPECT_EQ(FixupBhvChunk(img.data(), img.size()), nullptr) << c.what;
        EXPECT_EQ(img, before) << c.what;  // nothing converted
        CBmBhvMotUnit* u = create(img);
        // A refused image still yields a unit, only an empty one, so a caller cannot tell the
        // refusal from a null pointer.
        ASSERT_NE(u, nullptr) << c.what;
        EXPECT_EQ(u->stateCount, 0) << c.what;
        EXPECT_EQ(u->setCount, 0) << c.what;
        EXPECT_EQ(u->ChangeMotionSet(1), 4) << c.what;
        manager->ClearUnits();
    }
}

TEST_P(BmBhvDataTest, GraphTimesTruncateIntoSixteenBits) {
    // Fractions are cut towards zero (-1.5 gives -1), values out of range stop at the 16-bit
    // limits, and NaN gives 0.
    const struct {
        float length, synch;
        int16_t outLength, outSynch;
    } cases[] = {{12.9f, -1.5f, 12, -1},
                 {1e9f, 5000.5f, 32767, 5000},
                 {-1e9f, 999.9f, -32768, 999},
                 {NAN, NAN, 0, 0}};
    for (const auto& c : cases) {
        BhvDesc d = sample(GetParam());
        // Only the first record is changed, since its fields win when the two graphs merge.
        d.graphs[0].length = c.length;
        d.graphs[0].synch = c.synch;
        CBmBhvMotUnit* u = create(image(d));
        ASSERT_NE(u, nullptr);
        CBmBhvGraph* g = u->FindGraph(0, 1, 0, 2);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->length, c.outLength) << c.length;
        EXPECT_EQ(g->synch, c.outSynch) << c.synch;
        manager->ClearUnits();
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, BmBhvDataTest, testing::Bool());

TEST_F(BhvTest, OtherTagsAndEmptyChunksAreNotConverted) {
    BhvDesc d = sample(false);
    std::vector<uint8_t>& img = image(d);
    std::memcpy(img.data(), "XBHV", 4);
    const std::vector<uint8_t> before = img;
    // A foreign tag still returns the data behind the 32-byte header, so a non-null result does
    // not mean that anything was converted.
    EXPECT_EQ(FixupBhvChunk(img.data(), img.size()), img.data() + 32);
    EXPECT_EQ(img, before);
    // Read as it stands: the data is in the host order.
    CBmBhvMotUnit* u = create(img);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->stateCount, 2);
    // A header with the right tag but no data gives null, as does a buffer shorter than the
    // header.
    std::vector<uint8_t> empty(32, 0);
    std::memcpy(empty.data(), "BBHV", 4);
    EXPECT_EQ(FixupBhvChunk(empty.data(), empty.size()), nullptr);
    EXPECT_EQ(FixupBhvChunk(empty.data(), 8), nullptr);
}

}  // namespace
