/*
 * Checks that a speaker's group, kind, place and abroad flag follow from the club figures and the
 * seed alone. The tests read the speaker's numbered draws back through Pick and work out the
 * expected result from them, so a moved threshold or a swapped draw index shows as a mismatch.
 * Draw 0 decides the kind, draw 1 the group, draw 2 how far from home the speaker lives and draw 3
 * the exact place.
 */
#include "standard/menu/info/SpVoiceSpeaker.h"

#include <gtest/gtest.h>

#include "standard/core/RandomStreams.h"

namespace {

// Contains the home prefecture 13. Figures hands out a pointer to it, so it has to outlive the
// returned struct.
constexpr int32_t kRegion[] = {12, 13, 14};

SpVoiceFigures Figures(int32_t s, int32_t p, int32_t facilities, int32_t town, bool region = true) {
    SpVoiceFigures f;
    f.supporters = s;
    f.secondFigure = p;
    f.facilityTotal = facilities;
    f.town = town;
    f.homePrefecture = 13;
    f.regionPrefectures = region ? kRegion : nullptr;
    f.regionCount = region ? 3 : 0;
    return f;
}

TEST(SpVoiceSpeaker, TheSameSeedGivesTheSameSpeakerAndLeavesTheStreams) {
    RandomStreams::Seed(5, 77);
    const SpVoiceFigures f = Figures(30000, 5000, 10, 9000);
    for (uint32_t seed : {1u, 2u, 1234567u}) {
        SpVoiceSpeaker a(f, seed);
        SpVoiceSpeaker b(f, seed);
        EXPECT_EQ(a.Group(), b.Group());
        EXPECT_EQ(a.Kind(), b.Kind());
        EXPECT_EQ(a.Place(), b.Place());
        EXPECT_EQ(a.Abroad(), b.Abroad());
    }
    // Six speakers were built since the seeding. Had they left stream 5 advanced, this value would
    // not match the first one after the reseed.
    const uint32_t next = RandomStreams::Next(5);
    RandomStreams::Seed(5, 77);
    EXPECT_EQ(RandomStreams::Next(5), next);  // the page's draws were put back
}

TEST(SpVoiceSpeaker, GroupFollowsBothFigures) {
    int32_t seen[3] = {};
    for (uint32_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        SpVoiceSpeaker none(Figures(0, 0, 0, 0), seed);
        EXPECT_EQ(none.Group(), 0);  // a new club without supporters
        EXPECT_EQ(none.Place(), 13);
        EXPECT_FALSE(none.Abroad());

        SpVoiceSpeaker rich(Figures(0, 20001, 0, 0), seed);
        const uint32_t r = rich.Pick(1, 100);
        EXPECT_EQ(rich.Group(), r < 60 ? 2 : 0);
        const int32_t kind = rich.Kind();
        EXPECT_EQ(kind, rich.Group() == 2 ? (rich.Pick(0, 200) >= 100 ? 1 : 0) : kind);

        // P above 200: c = 15; S above 6000: k = 30, so group 1 below 15 + 85 * 30 / 100 = 40.
        SpVoiceSpeaker mid(Figures(6001, 201, 0, 0), seed);
        // Draws 0 to 14 give group 2, 15 to 39 group 1 and 40 to 99 group 0.
        const uint32_t m = mid.Pick(1, 100);
        EXPECT_EQ(mid.Group(), m < 15 ? 2 : (m < 40 ? 1 : 0));
        ++seen[mid.Group()];
        const int32_t k = mid.Kind();
        if (mid.Group() != 2) {
            const uint32_t x = mid.Pick(0, 300);
            EXPECT_EQ(k, x < 100 ? 0 : (x < 200 ? 1 : (x < 250 ? 2 : 3)));
        }
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(SpVoiceSpeaker, PlaceByFacilitiesAndTown) {
    struct Case {
        int32_t facilities, town;
    };
    // v = facility total x T: above 75000, 45001..75000, 15001..45000, at most 15000.
    for (const Case& c : {Case{10, 7501}, Case{5, 15000}, Case{3, 15000}, Case{1, 15000}}) {
        // The products are 75010, 75000, 45000 and 15000. The last three sit exactly on the upper
        // limit of their band, so a > turned into >= would fail here.
        const int64_t v = int64_t{c.facilities} * c.town;
        for (uint32_t seed = 0; seed < 200; ++seed) {
            SCOPED_TRACE(testing::Message() << "v " << v << " seed " << seed);
            SpVoiceSpeaker s(Figures(100, 0, c.facilities, c.town), seed);
            const uint32_t f = s.Pick(2, 100);
            const int32_t place = s.Place();
            const bool region = place >= 12 && place <= 14;
            // Must be tested first: abroad, the place is a number below 13 that is no prefecture,
            // and 12 would pass for a region entry.
            if (s.Abroad()) {
                EXPECT_TRUE(v > 75000 && f >= 90);
                EXPECT_LT(place, 13);
                EXPECT_GE(s.Kind(), 4);
            } else if (v > 75000 && f >= 75) {
                EXPECT_GE(place, 1);
                EXPECT_LE(place, 47);
            } else if ((v > 75000 && f >= 50) || (v > 45000 && f > 64 && f < 90) ||
                       (v > 15000 && v <= 45000 && f >= 80)) {
                // The region is drawn at 50 to 74 for v 75010, 65 to 89 for 75000 and 80 to 99 for
                // 45000. At 15000 no draw reaches it.
                EXPECT_TRUE(region) << place;
                EXPECT_EQ(place, kRegion[s.Pick(3, 3)]);
            } else if (v > 45000 && v <= 75000 && f >= 90) {
                EXPECT_EQ(place, static_cast<int32_t>(s.Pick(3, 47)) + 1);
            } else {
                EXPECT_EQ(place, 13);
            }
            EXPECT_LE(s.Kind(), s.Abroad() ? 5 : 3);
        }
    }
}

TEST(SpVoiceSpeaker, AnEmptyRegionKeepsTheHomePrefecture) {
    int32_t regionDraws = 0;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        // A total of 75010 with a draw of 50 to 74 asks for the region, but the list is null with
        // count 0.
        SpVoiceSpeaker s(Figures(100, 0, 10, 7501, false), seed);
        const uint32_t f = s.Pick(2, 100);
        if (f >= 50 && f < 75) {
            ++regionDraws;
            EXPECT_EQ(s.Place(), 13) << seed;
            EXPECT_FALSE(s.Abroad());
        }
    }
    // Guards against a loop in which no seed reached the region case.
    EXPECT_GT(regionDraws, 0);
}

TEST(SpVoiceSpeaker, PickIsTheValueModuloN) {
    SpVoiceSpeaker s(Figures(0, 0, 0, 0), 99);
    for (int32_t k = 0; k < 9; ++k) {
        EXPECT_EQ(s.Pick(k, 7), s.Pick(k, 0) % 7);
    }
    // Draws are numbered 0 to 8; an index outside them gives 0, while n = 0 above returns the
    // undivided draw.
    EXPECT_EQ(s.Pick(9, 0), 0u);
    EXPECT_EQ(s.Pick(-1, 5), 0u);
}

}  // namespace
