#include <gtest/gtest.h>

#include "standard/ui/MatchKits.h"

namespace {

// Outfield first colours (variants 0, 1) and second colours, keeper first colours.
MatchKitTeam Team(int32_t kind, int32_t first0, int32_t first1, int32_t second0, int32_t second1,
                  int32_t keeper0 = 0, int32_t keeper1 = 0) {
    MatchKitTeam t{};
    t.kind = kind;
    t.colours[0][0] = first0;
    t.colours[1][0] = first1;
    t.colours[0][1] = second0;
    t.colours[1][1] = second1;
    t.colours[0][2] = keeper0;
    t.colours[1][2] = keeper1;
    t.colours[0][3] = 60;
    t.colours[1][3] = 61;
    return t;
}

}  // namespace

TEST(MatchKits, ClashTable) {
    for (int32_t c = 0; c < 84; ++c) {
        EXPECT_EQ(kit_colours_clash(80, c), c >= 78 && c <= 82 ? 1 : 0) << c;
        EXPECT_EQ(kit_colours_clash(c, c), 1) << c;
        for (int32_t d = 0; d < 84; ++d) {
            ASSERT_EQ(kit_colours_clash(c, d), kit_colours_clash(d, c)) << c << "," << d;
        }
    }
    const struct {
        int32_t colour, clash;
    } zero[] = {{7, 1}, {13, 1}, {14, 1}, {15, 0}, {63, 1}, {69, 1}, {76, 1}, {77, 1}, {78, 0}};
    for (const auto& z : zero) {
        EXPECT_EQ(kit_colours_clash(0, z.colour), z.clash) << z.colour;
    }
    EXPECT_EQ(kit_colours_clash(84, 15), 1);  // read as entry 0
    EXPECT_EQ(kit_colours_compatible(15, 44), 1);
}

TEST(MatchKits, VariantChoice) {
    int32_t v[2] = {-1, -1};
    // All compatible: the away team wears its second kit.
    EXPECT_EQ(ChooseKitVariants(v, 15, 16, 43, 44), 1);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 1);
    // All four pairs clash: the first pair of different families.
    EXPECT_EQ(ChooseKitVariants(v, 0, 0, 7, 1), 1);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    // All four the same: no choice, the result stays.
    v[0] = v[1] = 9;
    EXPECT_EQ(ChooseKitVariants(v, 15, 15, 15, 15), 0);
    EXPECT_EQ(v[0], 9);

    // Identical first colours fall back to the second colours; identical everything to (0, 1).
    MatchKitChoice c;
    MatchKitTeam home = Team(0, 15, 15, 30, 30);
    MatchKitTeam away = Team(0, 15, 15, 58, 31);
    ChooseMatchKits(&c, &home, &away);
    EXPECT_EQ(c.homeVariant, 0);
    EXPECT_EQ(c.awayVariant, 0);
    MatchKitTeam same = Team(0, 15, 15, 15, 15);
    ChooseMatchKits(&c, &same, &same);
    EXPECT_EQ(c.homeVariant, 0);
    EXPECT_EQ(c.awayVariant, 1);
}

TEST(MatchKits, KeepersAndReferee) {
    MatchKitChoice c;
    const MatchKitTeam home = Team(0, 15, 16, 30, 31);
    const MatchKitTeam away = Team(0, 43, 44, 58, 59);
    // Home keeper takes neutral kit 0 (79); the away keeper cannot wear 79 again and takes 72.
    EXPECT_EQ(ChooseMatchKits(&c, &home, &away), 1);
    EXPECT_EQ(c.homeKeeper, 2);
    EXPECT_EQ(c.awayKeeper, 3);
    EXPECT_EQ(c.referee, 0);
    MatchKits kits;
    ResolveMatchKits(&kits, &home, &away);
    const int32_t want[8] = {15, 30, 44, 59, 79, 83, 72, 83};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(kits.colours[i], want[i]) << i;
    }
    // Own keeper kits: kit 1 when kit 0 clashes with the outfield colours.
    const MatchKitTeam own = Team(1, 15, 16, 30, 31, 16, 30);
    ChooseMatchKits(&c, &own, &away);
    EXPECT_EQ(c.homeKeeper, 1);
    ResolveMatchKits(&kits, &own, &away);
    EXPECT_EQ(kits.colours[4], 30);
    EXPECT_EQ(kits.colours[5], 61);
    // Without an away team only the home side is set.
    EXPECT_EQ(ChooseMatchKits(&c, &own, nullptr), 0);
    EXPECT_EQ(c.homeKeeper, 2);
    EXPECT_EQ(ChooseMatchKits(&c, nullptr, nullptr), 83);
}
