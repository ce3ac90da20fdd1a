/*
 * Checks the club editing rules as plain functions over tables of inputs and expected results,
 * with no screen or game state. The tests cover the length limits and notices of the name, the
 * candidate names built from place words and a nickname, the storing of a chosen name in a fixed
 * field, and the choice of two rival towns. Several cases pin down the limits: names longer than
 * the field, and town tables in which the rival search finds nothing.
 */
#include "standard/menu/club/ClubEditRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps the pointer so that EXPECT_EQ compares the characters and not the addresses.
std::u16string S(const char16_t* s) {
    return s;
}

TEST(ClubEditRules, NamePartsShareEightCharactersAndTheDecideRowChecksInOrder) {
    // Mode 0 may use what the second part leaves of 8, whatever its own length: a second part of 5
    // leaves 3. Mode 1 may use 8 - len1 but never more than 7, even while the first part is empty.
    const struct {
        int32_t mode, len1, len2, most;
    } lengths[] = {{0, 0, 0, 8}, {0, 3, 0, 8}, {0, 0, 5, 3}, {1, 0, 0, 7},
                   {1, 3, 0, 5}, {1, 7, 0, 1}, {2, 8, 0, 9}};
    for (const auto& c : lengths) {
        EXPECT_EQ(ClubNameMaxLength(c.mode, c.len1, c.len2), c.most)
            << c.mode << " " << c.len1 << " " << c.len2;
    }
    EXPECT_EQ(ClubNamePart2Notice(8), 2256);
    EXPECT_EQ(ClubNamePart2Notice(7), 0);
    // The first failing check decides the notice: an empty name gives 2205 even when town and
    // nickname are set, then a missing town gives 2207, then a missing nickname 2208.
    const struct {
        int32_t len1, town, nick, notice;
    } checks[] = {
        {0, 0, 0, 2205}, {0, 12, 4, 2205}, {3, 0, 0, 2207}, {3, 12, 0, 2208}, {3, 12, 4, 0}};
    for (const auto& c : checks) {
        EXPECT_EQ(ClubEditDecideNotice(c.len1, c.town, c.nick), c.notice);
    }
}

TEST(ClubEditRules, CandidatesFollowTheTownsNames) {
    const struct {
        const char16_t *a, *b, *p;
        bool townZero;
        int32_t count;
        const char16_t* texts[6];
    } cases[] = {
        {u"Oda",
         u"Oda",
         u"Oda",
         false,
         2,
         {u"OdaFox", u"FoxOda", u"OdaFox", u"FoxOda", u"OdaFox", u"FoxOda"}},
        {u"Oda",
         u"Oda",
         u"Kai",
         false,
         4,
         {u"KaiFox", u"FoxKai", u"OdaFox", u"FoxOda", u"OdaFox", u"FoxOda"}},
        {u"Oda",
         u"Oku",
         u"Oda",
         false,
         4,
         {u"OdaFox", u"FoxOda", u"OkuFox", u"FoxOku", u"OkuFox", u"FoxOku"}},
        {u"Oda",
         u"Oku",
         u"Kai",
         false,
         6,
         {u"KaiFox", u"FoxKai", u"OdaFox", u"FoxOda", u"OkuFox", u"FoxOku"}},
        {u"Nowhere",
         u"Oku",
         u"Kai",
         true,
         2,
         {u"NowhereFox", u"FoxNowhere", u"NowhereFox", u"FoxNowhere", u"NowhereFox",
          u"FoxNowhere"}},
    };
    for (const auto& c : cases) {
        ClubNameCandidates out;
        BuildClubNameCandidates(c.a, c.b, c.p, u"Fox", c.townZero, &out);
        EXPECT_EQ(out.count, c.count) << S(c.a).size();
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(S(out.text[i]), S(c.texts[i])) << "candidate " << i;
            // Candidate i's place word is the one it was built with.
            const std::u16string t = out.text[i];
            const std::u16string place = out.PlaceOf(i);
            // A reverse search from position 0 can match only at the start of the text. The size
            // test below runs before the subtraction, which would wrap round for a place longer
            // than the text.
            const bool leads = t.rfind(place, 0) == 0;
            const bool ends = t.size() >= place.size() &&
                              t.compare(t.size() - place.size(), place.size(), place) == 0;
            EXPECT_TRUE(leads || ends) << "candidate " << i;
        }
    }
    // A nickname with a format mark is kept as it stands.
    ClubNameCandidates out;
    BuildClubNameCandidates(u"Oda", u"Oku", u"Kai", u"%s%d\x1b", false, &out);
    // The escape ends at K because K is no hex digit; a place starting with a letter from A to F
    // would be read as part of it.
    EXPECT_EQ(S(out.text[1]), S(u"%s%d\x1bKai"));
}

TEST(ClubEditRules, ALongCandidateIsStoredAsFifteenUnits) {
    const std::u16string town(16, u'T');
    const std::u16string nick(15, u'n');
    ClubNameCandidates out;
    BuildClubNameCandidates(town.c_str(), town.c_str(), u"P", nick.c_str(), false, &out);
    EXPECT_EQ(S(out.text[0]).size(), 16u);  // P + nickname
    EXPECT_EQ(S(out.text[2]).size(), 31u);  // town + nickname
    // Four units beyond the 16-unit field stay as '#', which shows up a write past its end.
    char16_t field[16 + 4];
    for (char16_t& u : field) {
        u = u'#';
    }
    StoreClubName(field, 16, out.text[2]);
    EXPECT_EQ(S(field), town.substr(0, 15));
    EXPECT_EQ(field[15], 0);
    EXPECT_EQ(field[16], u'#');  // nothing written past the field
}

int32_t PrefectureOfTown(int32_t town) {
    return town / 100;  // towns 100..199 lie in prefecture 1, 200..299 in 2, ...
}

TEST(ClubEditRules, RivalsLieOutsideThePlayersPrefectureAndTheSearchIsBounded) {
    int32_t towns[19];
    for (int32_t i = 0; i < 19; ++i) {
        towns[i] = i < 10 ? 100 + i : 200 + i;  // entries 0..9 in prefecture 1
    }
    // All 361 pairs of starts are tried, including equal ones, where the second search must step
    // past the first rival.
    for (int32_t start1 = 0; start1 < 19; ++start1) {
        for (int32_t start2 = 0; start2 < 19; ++start2) {
            const RivalEntries r = PickRivalEntries(towns, start1, start2, 1, PrefectureOfTown);
            EXPECT_NE(PrefectureOfTown(towns[r.rival1]), 1);
            EXPECT_NE(PrefectureOfTown(towns[r.rival2]), 1);
            EXPECT_NE(towns[r.rival2], towns[r.rival1]);
        }
    }
    // The search counts every entry it looks at, the start included: 3 to 10 is 8 steps. The
    // second search starts on entry 10, already taken, and moves on to 11.
    const RivalEntries from3 = PickRivalEntries(towns, 3, 10, 1, PrefectureOfTown);
    EXPECT_EQ(from3.rival1, 10);
    EXPECT_EQ(from3.steps1, 8);
    EXPECT_EQ(from3.rival2, 11);
    // Tables where no entry qualifies: every town in the player's prefecture, and a single
    // town outside it for two rivals.
    int32_t home[19];
    int32_t one[19];
    for (int32_t i = 0; i < 19; ++i) {
        home[i] = 100 + i;
        one[i] = i == 7 ? 300 : 100 + i;
    }
    // A search gives up after 19 steps, one full round. With no match at all the rivals fall back
    // to entries 0 and 1. In the other table the walk from 13 wraps after 18 and reaches 7 in 6 +
    // 8 = 14 steps; the second search finds only that same town and falls back to 0.
    const struct {
        const int32_t* table;
        int32_t rival1, steps1, rival2, steps2;
    } bounded[] = {{home, 0, 19, 1, 19}, {one, 7, 14, 0, 19}};
    for (const auto& c : bounded) {
        const RivalEntries r = PickRivalEntries(c.table, 13, 4, 1, PrefectureOfTown);
        EXPECT_EQ(r.rival1, c.rival1);
        EXPECT_EQ(r.steps1, c.steps1);
        EXPECT_EQ(r.rival2, c.rival2);
        EXPECT_EQ(r.steps2, c.steps2);
    }
}

}  // namespace
