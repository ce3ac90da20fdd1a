// The construction screens' rules: the facility picture's pieces, the fade, the icon strips'
// places, the grounds' upgrades and icons, the stars, the gauges and the badges.
#include "standard/menu/club/ConstructionRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using construction::PicturePiece;

// One filled slot of a facility list: a type and its countdown. Remaining 0 means complete,
// anything above 0 still building.
struct Listed {
    int32_t type;
    int32_t remaining;
};

// Builds a list of the full slot count, zeroed, and fills it from the front in the given order.
// The entries are not counted here, so a test must not pass more than kSimFacilityListSlots.
std::vector<FacilitySlot> List(std::initializer_list<Listed> entries) {
    std::vector<FacilitySlot> list(kSimFacilityListSlots, FacilitySlot{});
    size_t i = 0;
    for (const Listed& e : entries) {
        list[i].item_id = e.type;
        list[i].countdown = static_cast<uint8_t>(e.remaining);
        ++i;
    }
    return list;
}

// The expected values fit a sum: 5 once 24 or 25 is complete, otherwise 2 for 22, and 1 more for
// each complete 21, 23 and 25. So 24, 21, 23 and 25 give 5 + 1 + 1 + 1 = 8, while an unfinished 25
// adds nothing.
TEST(ConstructionRules, ClubhouseGroundsPieceFollowsTheCompleteUpgrades) {
    struct Case {
        // Refers to its values without owning them. They live as long as the table because the
        // rows are brace-initialised in place; rows copied out of it would not keep them alive.
        std::initializer_list<Listed> listed;
        int32_t e;
    };
    const Case cases[] = {
        {{{21, 0}, {25, 0}}, 7},           // 5 + 21 + 25
        {{{22, 0}}, 2},                    // 22 alone
        {{}, 0},                           // nothing
        {{{21, 0}}, 1},                    // 21 alone
        {{{22, 0}, {23, 0}, {21, 0}}, 4},  // 2 + 21 + 23
        {{{24, 0}, {21, 0}, {23, 0}, {25, 0}}, 8},
        {{{25, 4}, {22, 0}}, 2},  // 25 still building
    };
    for (const Case& c : cases) {
        const std::vector<FacilitySlot> list = List(c.listed);
        EXPECT_EQ(construction::ClubhouseGroundsIndex(list.data()), c.e);
    }
}

// Compose returns how many pieces it wrote, and their order is checked too: the level piece is at
// index 1 and the grounds piece at index 2. The calls reuse p, so read no entry past the returned
// count.
TEST(ConstructionRules, ClubhousePictureByVariantAndLevel) {
    PicturePiece p[construction::kMaxPicturePieces];
    const std::vector<FacilitySlot> none = List({});
    // Variant 0, level 2: base, (4, 6), grounds (5, 8), (11, 26), (12, 28).
    ASSERT_EQ(construction::ComposeClubhousePicture(0, 2, none.data(), p), 5);
    const std::pair<int32_t, int32_t> v0[5] = {{1, 0}, {4, 6}, {5, 8}, {11, 26}, {12, 28}};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p[i].part, v0[i].first);
        EXPECT_EQ(p[i].item, v0[i].second);
    }
    // Variant 1 keeps the last piece and its level 2 piece is (4, 4); variant 2 drops it.
    ASSERT_EQ(construction::ComposeClubhousePicture(1, 2, none.data(), p), 5);
    EXPECT_EQ(p[1].item, 4);
    EXPECT_EQ(p[4].part, 12);
    EXPECT_EQ(construction::ComposeClubhousePicture(2, 0, none.data(), p), 4);
    // With 24 complete no variant adds (12, 28); e = 5 gives the grounds piece (9, 18).
    const std::vector<FacilitySlot> with24 = List({{24, 0}});
    ASSERT_EQ(construction::ComposeClubhousePicture(0, 0, with24.data(), p), 4);
    EXPECT_EQ(p[2].part, 9);
    EXPECT_EQ(p[2].item, 18);
}

// Bits 3, 5 and 8 mark places without equipment and clear once it is complete. An empty list gives
// 8 + 32 + 256 = 296; the full one gives 1 + 2 + 4 + 16 + 64 + 128 + 512 = 727, which is 0x2D7.
TEST(ConstructionRules, StadiumPictureMaskAndPieces) {
    PicturePiece p[construction::kMaxPicturePieces];
    const std::vector<FacilitySlot> none = List({});
    // No equipment: bits 3, 5 and 8.
    EXPECT_EQ(construction::StadiumEquipmentMask(none.data()), (1u << 3) | (1u << 5) | (1u << 8));
    ASSERT_EQ(construction::ComposeStadiumPicture(9, none.data(), p), 8);
    EXPECT_EQ(p[1].part, 17);  // stadium 9 shares stadium 7's piece
    EXPECT_EQ(p[1].item, 32);
    EXPECT_EQ(p[2].item, 10);  // bit 3
    EXPECT_EQ(p[3].item, 28);  // bit 5
    EXPECT_EQ(p[4].item, 42);  // bit 8
    EXPECT_EQ(p[7].item, 26);
    // Everything complete: bits 0, 1, 2, 4, 6, 7, 9; a building 33 does not count.
    const std::vector<FacilitySlot> all =
        List({{33, 0}, {34, 0}, {30, 0}, {36, 0}, {35, 0}, {37, 0}, {15, 0}});
    EXPECT_EQ(construction::StadiumEquipmentMask(all.data()), 0x2D7u);
    const std::vector<FacilitySlot> building = List({{33, 2}});
    EXPECT_EQ(construction::StadiumEquipmentMask(building.data()) & 1u, 0u);
}

// Scenery is clamped to variants 0 to 2. The fade's phases are 0 fading in, 1 shown, 2 fading out
// and 3 gone, at 85 of brightness a frame.
TEST(ConstructionRules, SceneryVariantAndFade) {
    const std::pair<int32_t, int32_t> variants[] = {{0, 0}, {1, 1}, {2, 2},
                                                    {3, 2}, {5, 2}, {-1, 0}};
    for (const auto& [scenery, variant] : variants) {
        EXPECT_EQ(construction::PictureVariant(scenery), variant) << scenery;
    }
    // Three frames of 85 to full brightness, then shown.
    float b = 0;
    int32_t phase = 0;
    const float in[3] = {85, 170, 255};
    for (float expected : in) {
        // Brightness is worked out first, from the phase still in force, and the phase then
        // follows from the new value. Swapped, the phase would still be 0 after the frame that
        // reaches 255.
        b = construction::FadeBrightness(b, phase);
        phase = construction::FadePhase(b, phase);
        EXPECT_FLOAT_EQ(b, expected);
    }
    EXPECT_EQ(phase, 1);
    // Closing while fading in goes down from where it stood.
    b = construction::FadeBrightness(170, 2);
    EXPECT_FLOAT_EQ(b, 85);
    EXPECT_EQ(construction::FadePhase(b, 2), 2);
    b = construction::FadeBrightness(b, 2);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_EQ(construction::FadePhase(b, 2), 3);
}

// Up to 14 icons, the first place is 8 - count / 2: 13 icons start at 8 - 6 = 2, two at 7. Odd
// counts use the layout of 15 places, even ones that of 14. From 15 icons on, the even layout is
// filled whatever the parity.
TEST(ConstructionRules, IconRowsAreCentredAndNeverPastTheLayout) {
    struct Case {
        int32_t count;
        bool odd;
        int32_t firstPlace;
        int32_t rows;
    };
    const Case cases[] = {
        {1, true, 8, 1},    {2, false, 7, 2},   {13, true, 2, 13},  {14, false, 1, 14},
        {15, false, 1, 14}, {20, false, 1, 14}, {27, false, 1, 14}, {0, false, 8, 0},
    };
    for (const Case& c : cases) {
        const construction::RowPlaces p = construction::IconRowPlaces(c.count);
        EXPECT_STREQ(p.name, c.odd ? "pos_construction_icon_odd" : "pos_construction_icon_even")
            << c.count;
        EXPECT_EQ(p.rows, c.rows) << c.count;
        if (c.rows > 0) {
            // The table counts places from 1, RowPlaces from 0. With no rows there is no first
            // place to check.
            EXPECT_EQ(p.first + 1, c.firstPlace) << c.count;
            EXPECT_LE(p.first + p.rows, c.odd ? 15 : 14) << c.count;
        }
    }
}

// 21 and 23 are upgrades of 20 and 22, the types one below them. The upgrade state is the
// upgrade's own countdown: 0 complete, above 0 building, -1 when none is listed.
TEST(ConstructionRules, GroundsKeepUpgradesApartAndPictureThem) {
    const std::vector<FacilitySlot> list = List({{20, 0}, {21, 0}, {22, 0}, {23, 3}, {5, 2}});
    construction::ClubhouseGrounds g;
    construction::CollectClubhouseGrounds(list.data(), g);
    ASSERT_EQ(g.count, 3);  // 21 and 23 are never rows
    EXPECT_EQ(g.entries[0].item_id, 20);
    EXPECT_EQ(g.entries[2].item_id, 5);
    EXPECT_EQ(construction::UpgradeStateOf(g, 20), 0);
    EXPECT_EQ(construction::UpgradeStateOf(g, 22), 3);
    EXPECT_EQ(construction::UpgradeStateOf(g, 24), -1);
    EXPECT_EQ(construction::UpgradeStateOf(g, 5), -1);
    // 21 complete: 20 shows 21; 23 building: 22 shows the site of its two spaces; 5 building.
    EXPECT_EQ(construction::ClubhouseIcon(g.entries[0], 0, 2), 21);
    EXPECT_EQ(construction::ClubhouseIcon(g.entries[1], 3, 2), 36);
    EXPECT_EQ(construction::ClubhouseIcon(g.entries[2], -1, 1), 35);
    // Site icons start at 35 for one space and stop at 39; counting on, nine spaces would give 43.
    EXPECT_EQ(construction::ClubhouseIcon(g.entries[2], -1, 9), 39);
    // The views picture 22 as 23 while its upgrade is listed.
    EXPECT_EQ(construction::ClubhousePictureType(22, 0), 23);
    EXPECT_EQ(construction::ClubhousePictureType(22, -1), 22);
    EXPECT_EQ(construction::ClubhousePictureType(5, 0), 5);
    // Stadium strip: building sites by size, large types show icon 0.
    FacilitySlot s{};
    s.item_id = 12;
    EXPECT_EQ(construction::StadiumIcon(s, 2), 12);
    s.countdown = 4;
    EXPECT_EQ(construction::StadiumIcon(s, 2), 41);
    EXPECT_EQ(construction::StadiumIcon(s, 7), 42);
    // Clears the countdown of 4 as well, so that 43 is tested as complete and not as a building
    // site.
    s = FacilitySlot{};
    s.item_id = 43;
    EXPECT_EQ(construction::StadiumIcon(s, 1), 0);
}

// A star is 0 empty, 1 from the base rating or 2 added by facilities. Base stars come first and
// the surplus is dropped: 1 and 5 give 1, 2, 2.
TEST(ConstructionRules, StarsMarksAndRemainingWeeks) {
    struct Stars {
        int32_t base, facilities;
        int32_t s[3];
    };
    const Stars stars[] = {
        {2, 2, {1, 1, 2}}, {3, 2, {1, 1, 1}}, {0, 1, {2, 0, 0}},
        {0, 0, {0, 0, 0}}, {1, 5, {1, 2, 2}},
    };
    for (const Stars& c : stars) {
        for (int32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(construction::RatingStar(c.base, c.facilities, j), c.s[j])
                << c.base << " " << c.facilities << " " << j;
        }
    }
    uint8_t rec[24] = {};
    // Effect levels start at byte 11, one per category. The two marks go to the first categories
    // with an effect, not the strongest: 7 is left out although its level 2 beats the level 1 of
    // category 2.
    rec[11 + 2] = 1;
    rec[11 + 5] = 3;
    rec[11 + 7] = 2;
    int32_t marks[2];
    construction::EffectMarks(rec, marks);
    EXPECT_EQ(marks[0], 2);
    EXPECT_EQ(marks[1], 5);
    // Half weeks rounded up, (half + 1) / 2: 5 gives 3.
    const std::pair<int32_t, int32_t> weeks[] = {{3, 2}, {2, 1}, {1, 1}, {0, 0}, {5, 3}};
    for (const auto& [half, whole] : weeks) {
        EXPECT_EQ(construction::RemainingWeeks(half), whole) << half;
    }
}

TEST(ConstructionRules, OverviewGaugesAndBadges) {
    // Low and high are the smaller and larger of total and total + preview, both capped at 12: 10
    // with 3 gives 10 and 12. Third equals high, except that a total already at 12 or more reads
    // 11.5.
    struct Case {
        int32_t total, preview;
        int32_t low, high;
        float third;
    };
    const Case cases[] = {
        {12, 0, 12, 12, 11.5f}, {12, -2, 10, 12, 11.5f}, {11, 1, 11, 12, 12.0f},
        {14, 0, 12, 12, 11.5f}, {5, 2, 5, 7, 7.0f},      {5, -2, 3, 5, 5.0f},
        {10, 3, 10, 12, 12.0f},
    };
    for (const Case& c : cases) {
        const construction::GaugeValues g = construction::StadiumGauge(c.total, c.preview);
        EXPECT_EQ(g.low, c.low) << c.total << " " << c.preview;
        EXPECT_EQ(g.high, c.high) << c.total << " " << c.preview;
        EXPECT_FLOAT_EQ(g.third, c.third) << c.total << " " << c.preview;
    }
    const std::pair<int32_t, int32_t> levels[] = {{3, -1}, {4, 97}, {8, 96}, {12, 95}, {16, 97}};
    for (const auto& [total, anim] : levels) {
        EXPECT_EQ(construction::GaugeLevelAnimation(total), anim) << total;
    }
    const std::pair<int32_t, int32_t> clubhouse[] = {{20, 91}, {14, 92}, {10, 93}};
    for (const auto& [spaces, anim] : clubhouse) {
        EXPECT_EQ(construction::ClubhouseBadgeAnimation(spaces), anim);
    }
    // 12 lies between two sizes of the table and gets 79, not the badge of 10 or 14.
    const std::pair<int32_t, int32_t> stadium[] = {{8, 78}, {10, 77}, {14, 76}, {20, 75}, {12, 79}};
    for (const auto& [space, anim] : stadium) {
        EXPECT_EQ(construction::StadiumBadgeAnimation(space), anim);
    }
}

}  // namespace
