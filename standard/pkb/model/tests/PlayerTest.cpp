/*
 * Checks what a player object derives from its season squad member: parameters, stamina, cards,
 * speed, play style, grades, names and card levels. Recompute turns the base parameters plus style
 * and slot modifiers into the current ones, so tests that read current parameters or motion values
 * call it first. The object also reads and writes the member itself: a changed style index shows
 * at once, and a booking lands in the member's bytes. Most of the expected values can be worked
 * out by hand from the fixture's data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "standard/pkb/model/tests/ModelTestSupport.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/MessageTexts.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

using pkbfixtures::kStarters;

TEST_F(MatchModel, NeutralPlayerKeepsBaseParamsExceptSize) {
    // Slot 0 holds member 3 (play style 2, no code 28); slot 2 holds member 5 (style 1, code 28).
    PkbPlayer* player = Team(0).GetPlayerBySlot(0);
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->HasStyleCode(28));
    player->Recompute();
    const PkbPlayerRecord& r = *player->GetRecord();
    const int32_t size = sim_player_master(pkbfixtures::PlayerId(0, 3))->height_cm - 176;
    // With a height of exactly 176 the size term would be 0 and the check on parameter 20 would
    // prove nothing.
    ASSERT_NE(size, 0);
    for (int32_t i = 0; i < 55; ++i) {
        EXPECT_EQ(r.baseParams[i], Member(0, 3).params[i]) << i;
        // Parameter 20 is the only one that may differ, by the height above or below 176 cm.
        EXPECT_EQ(r.curParams[i], i == 20 ? r.baseParams[i] + size : r.baseParams[i]) << i;
    }
    PkbPlayer* styled = Team(0).GetPlayerBySlot(2);
    ASSERT_TRUE(styled->HasStyleCode(28));
    styled->Recompute();
    // A style that lists code 28 adds 10 to parameter 46.
    EXPECT_EQ(styled->GetRecord()->curParams[46], styled->GetRecord()->baseParams[46] + 10);
}

TEST_F(MatchModel, StaminaIsKeptWithinNoneAndFull) {
    PkbPlayer& p = *Team(0).GetPlayerBySlot(0);
    EXPECT_EQ(p.GetStamina(), 9999.0f);
    const struct {
        float start, delta, expect;
    } cases[] = {{9000, 999, 9999}, {9000, 5000, 9999}, {100, -50, 50}, {100, -200, 0}};
    for (const auto& c : cases) {
        p.GetRecord()->stamina = c.start;
        p.AddStamina(c.delta);
        EXPECT_EQ(p.GetStamina(), c.expect) << c.start << " " << c.delta;
    }
    // The costs are 10%, 5% and 2% of the full 9999, not of what is left: the last case above has
    // just brought the stamina to 0. An unknown kind costs nothing.
    EXPECT_FLOAT_EQ(p.GetStaminaCost(0), 999.9f);
    EXPECT_FLOAT_EQ(p.GetStaminaCost(1), 499.95f);
    EXPECT_FLOAT_EQ(p.GetStaminaCost(2), 199.98f);
    EXPECT_EQ(p.GetStaminaCost(3), 0.0f);
}

TEST_F(MatchModel, ModifierSumIsClampedBeforeTheLookup) {
    PkbPlayer& p = *Team(0).GetPlayerBySlot(0);
    // Row 2 moves parameter 1 by 10% a level; row 1 parameter 3.
    for (int32_t slot = 0; slot < 14; ++slot) {
        p.SetSlotModifier(slot, 2, 5, 0);
        p.SetSlotModifier(slot, 1, -2, 0);
        // A last argument of 1 adds to the stored level where 0 replaces it: -2 - 2 = -4, which is
        // stored as -3. If it replaced too, -2 would remain.
        p.SetSlotModifier(slot, 1, -2, 1);
    }
    for (int32_t slot = 0; slot < 14; ++slot) {
        EXPECT_EQ(p.GetRecord()->modifiers[slot][2], 3);
        EXPECT_EQ(p.GetRecord()->modifiers[slot][1], -3);
    }
    p.Recompute();
    const int32_t b1 = p.GetRecord()->baseParams[1];
    const int32_t b3 = p.GetRecord()->baseParams[3];
    // Fourteen slots at level 3 sum to 42, which is cut to 3 before the lookup and so gives 30%.
    // The result stops at 100: a base of 80 would give 80 + 24 = 104 and end as 100.
    EXPECT_EQ(p.GetRecord()->curParams[1], std::min(100, b1 + b1 * 30 / 100));
    // Multiply before dividing, as the integer division drops the remainder: a base of 55 loses
    // 1650 / 100 = 16.
    EXPECT_EQ(p.GetRecord()->curParams[3], b3 - b3 * 30 / 100);
    p.AddInstruction(4, 10);
    EXPECT_EQ(p.GetRecord()->instruction[4], 6);
}

TEST_F(MatchModel, BookingsAndSendingsOff) {
    PkbPlayer& p = *Team(0).GetPlayerBySlot(0);
    p.Book();
    EXPECT_EQ(p.GetBookings(), 1);
    EXPECT_FALSE(p.IsSentOff());
    // The second booking also sends the player off; later cards then leave the count at 2.
    p.Book();
    EXPECT_EQ(p.GetBookings(), 2);
    EXPECT_TRUE(p.IsSentOff());
    p.Book();
    p.SendOff();
    EXPECT_EQ(p.GetBookings(), 2);
    // The card lands in the season squad member.
    EXPECT_EQ(Member(0, 3).match_bytes[0], 2);
    EXPECT_EQ(Member(0, 3).match_bytes[1], 1);

    PkbPlayer& q = *Team(0).GetPlayerBySlot(1);
    q.SendOff();
    // After a straight sending-off a booking is ignored, so the count stays 0.
    q.Book();
    EXPECT_TRUE(q.IsSentOff());
    EXPECT_EQ(q.GetBookings(), 0);
}

TEST_F(MatchModel, RunSpeedRampsFromTheStartFractionToTopSpeed) {
    // Member 3 of side 0: parameter 19 is 50 (stride 342), parameter 25 is 68 (start 0.9,
    // ramp 150 - 0.4 x 90 = 114).
    PkbPlayer& p = *Team(0).GetPlayerBySlot(0);
    ASSERT_EQ(Member(0, 3).params[19], 50);
    ASSERT_EQ(Member(0, 3).params[25], 68);
    p.Recompute();
    const float top = 60.0f / 342.0f;
    EXPECT_FLOAT_EQ(p.GetMotion(0), top);
    EXPECT_FLOAT_EQ(p.GetMotion(2), 0.9f);
    EXPECT_FLOAT_EQ(p.GetMotion(4), 114.0f);
    EXPECT_FLOAT_EQ(p.GetRunSpeed(0, 0.0f), top * 0.9f);
    // Half of the ramp of 114 gives half of the missing tenth: 0.9 + 0.1 x 0.5 = 0.95. Past the
    // ramp the speed stays at the top.
    EXPECT_FLOAT_EQ(p.GetRunSpeed(0, 57.0f), top * 0.95f);
    EXPECT_FLOAT_EQ(p.GetRunSpeed(0, 114.0f), top);
    EXPECT_FLOAT_EQ(p.GetRunSpeed(0, 1000.0f), top);
    // Run type 1 shares the top speed but starts from the fraction in motion value 3.
    EXPECT_FLOAT_EQ(p.GetRunSpeed(1, 0.0f), top * p.GetMotion(3));
    EXPECT_EQ(p.GetMotionInt1(), 273);
    // Without a ramp time the speed is there at once; at the start of a play it used to be
    // 0 / 0, and every position moved by it was not a number.
    const PkbPlayer unset;
    EXPECT_EQ(unset.GetRunSpeed(0, 0.0f), 0.0f);
    EXPECT_EQ(unset.GetRunSpeed(1, 30.0f), 0.0f);
}

TEST_F(MatchModel, PlayStyleIndexOutsideTheFiveGivesNoStyle) {
    PkbPlayer& p = *Team(0).GetPlayerBySlot(1);  // member 0: index 0, style 0 (all codes 0)
    EXPECT_EQ(p.GetPlayStyle(), 0);
    EXPECT_TRUE(p.HasStyleCode(0));
    for (uint8_t index : {5, 7, 255}) {
        Member(0, 0).play_style_index = index;
        EXPECT_EQ(p.GetPlayStyle(), -1) << int(index);
        // GetStyleCode answers 0 when there is no style, and 0 is also a code that style 0 holds.
        // HasStyleCode has to check for the style first, or it would report a match here.
        EXPECT_FALSE(p.HasStyleCode(0)) << int(index);
        EXPECT_EQ(p.GetStyleCode(0), 0);
        EXPECT_EQ(p.GetPlayStyleWord1(), 0);
        int32_t codes[5];
        EXPECT_EQ(p.ListStyleCodes(codes), 0);
    }
    Member(0, 0).play_style_index = 4;  // style (0 + 4) % 4 = 0
    Member(0, 0).play_styles[4] = 2;
    EXPECT_EQ(p.GetPlayStyle(), 2);
    EXPECT_EQ(p.GetPlayStyleWord0(), 2);
    EXPECT_EQ(p.GetPlayStyleWord1(), 2);
    int32_t codes[5];
    // Stops the test on a wrong count, since the entries of codes past the count are not
    // initialised.
    ASSERT_EQ(p.ListStyleCodes(codes), 2);
    EXPECT_EQ(codes[0], 33);
    EXPECT_EQ(codes[1], 40);
    EXPECT_EQ(p.HasStyleCode40Factor(), 1.0f);
}

TEST_F(MatchModel, GradesComeFromTheMasterAndTheSlotModifiers) {
    PkbPlayer& p = *Team(1).GetPlayerBySlot(0);  // side 1, member 3
    // Grades 1 to 7 sit at indices 4 to 10 of this array, grades 10 and 11 at indices 11 and 12.
    const std::array<uint8_t, 13> g = pkbfixtures::EngineGrades(1, 3);
    EXPECT_EQ(p.GetMasterGrade12(), 3);
    EXPECT_EQ(p.GetMasterGrade13(), 4);
    for (int32_t grade = 1; grade <= 7; ++grade)
        EXPECT_EQ(p.GetGrade(grade), g[4 + grade - 1]) << grade;
    EXPECT_EQ(p.GetGrade(10), g[11]);
    EXPECT_EQ(p.GetGrade(11), g[12]);
    // Grade 0 comes from parameter 22 in steps of 20 with a cap of 4: 79 gives 3, and 100 gives 5,
    // cut to 4.
    EXPECT_EQ(p.GetGrade(0), std::min(Member(1, 3).params[22] / 20, 4));
    PkbPlayerRecord::Grade entry{7, {}, 0};
    // The modifier index is the grade less one.
    entry.modifiers[0] = 4;   // grade 1
    entry.modifiers[7] = -9;  // grade 8
    p.SetSlotGrades(8, entry);
    EXPECT_EQ(p.GetGrade(1), 4);
    EXPECT_EQ(p.GetGrade(8), 0);
    // Clearing marks the slot with id 255 and takes its modifiers out of the sum, so the master's
    // grade shows again.
    p.ClearEffectSlot(8);
    EXPECT_EQ(p.GetRecord()->grades[8].id, 255);
    EXPECT_EQ(p.GetGrade(1), g[4]);
}

}  // namespace

namespace {

// The name source is a plain function without arguments, so the block it returns has to be a
// global. An empty vector stands for a missing table.
std::vector<uint8_t> g_names;
const void* NameBlock() {
    return g_names.empty() ? nullptr : g_names.data();
}

TEST_F(MatchModel, NamesFromThePersonNameTable) {
    PkbTeam& team = Team(0);
    PkbPlayer* a = team.GetPlayerBySlot(0);
    PkbPlayer* b = team.GetPlayerBySlot(1);
    PkbPlayer* c = team.GetPlayerBySlot(2);
    ASSERT_TRUE(a && b && c);
    const int32_t ids[3] = {a->GetMember()->player_id, b->GetMember()->player_id,
                            c->GetMember()->player_id};
    const std::vector<uint8_t> pack =
        stdfix::buildPack({{"", stdfix::messageTable({{ids[0], u"Ab Cdefg", {}, {}},
                                                      {ids[1], u"Kowalski", {}, {}},
                                                      {ids[2], u"Li", {}, {}}})}},
                          false, 4);
    // The block must be at least as large as the pack copied into it; the rest stays zero.
    g_names.assign(0x6e000, 0);
    std::copy(pack.begin(), pack.end(), g_names.begin());
    PersonNameSetSource(&NameBlock);
    // The short name ends at the first space, or after four characters when there is none; a
    // shorter name stays whole.
    const struct {
        PkbPlayer* player;
        const char16_t* name;
        const char16_t* shortName;
    } cases[] = {{a, u"Ab Cdefg", u"Ab"}, {b, u"Kowalski", u"Kowa"}, {c, u"Li", u"Li"}};
    for (const auto& k : cases) {
        k.player->PrepareName();
        EXPECT_EQ(std::u16string(k.player->GetName()), k.name);
        EXPECT_EQ(std::u16string(k.player->GetShortName()), k.shortName);
    }
    // Without the pack the name is the absent-table text.
    g_names.clear();
    // No PrepareName comes before this call, so GetName must look the table up again instead of
    // keeping the earlier text.
    EXPECT_EQ(std::u16string(a->GetName()), std::u16string(1, char16_t(0x8149)));
    // The source is global and would otherwise carry over into later tests.
    PersonNameSetSource(nullptr);
}

}  // namespace

namespace {

TEST_F(MatchModel, KindDistancesFollowTheKickKindsClass) {
    PkbPlayer* p = Team(0).GetPlayerBySlot(3);
    ASSERT_NE(p, nullptr);
    // {kind, near}: kind 0 has class -1, 7 class 0, 13 class 1 and 51 class 3.
    const struct {
        int8_t kind;
        float nearDistance;
    } cases[] = {{0, 1000.0f}, {7, 35.0f}, {13, 10.0f}, {51, 25.0f}, {52, 1000.0f}, {-1, 1000.0f}};
    for (const auto& c : cases) {
        float nearDistance = -1.0f, farDistance = -1.0f;
        p->ApplyKindFactor(&nearDistance, &farDistance, c.kind);
        EXPECT_FLOAT_EQ(nearDistance, c.nearDistance) << int(c.kind);
        // The far distance is 1.2 times the near one, so class 0 gives 35 and 42. Kinds without a
        // class or outside the table get 1000 and 1200.
        EXPECT_FLOAT_EQ(farDistance, c.nearDistance * 1.2f) << int(c.kind);
    }
    float nearDistance = -1.0f;
    p->ApplyKindFactor(&nearDistance, nullptr, 7);
    // With either output missing nothing is written, so the preset -1 survives; here the far
    // pointer is null.
    EXPECT_EQ(nearDistance, -1.0f);
}

}  // namespace

namespace {

// What the substitution card and the team badges read: the level of a position is the class
// of its aptitude (0 below 40, 1 below 60, 2 below 80, else 3), the chart the member's six
// ratings, the badge the active tactic; an unbound player or team answers 0 throughout.
TEST_F(MatchModel, CardLevelsChartAndBadge) {
    PkbPlayer& p = *Team(0).GetPlayerBySlot(0);
    const struct {
        int32_t position;
        uint8_t aptitude;
        int32_t level;
    } cases[] = {{0, 39, 0}, {1, 40, 1}, {2, 59, 1},  {3, 60, 2},
                 {4, 79, 2}, {5, 80, 3}, {12, 100, 3}};
    for (const auto& c : cases) {
        // Written straight into the current parameters, where positions 0 to 12 use entries 28 to
        // 40. A Recompute after this would overwrite it.
        p.GetRecord()->curParams[28 + c.position] = c.aptitude;
        EXPECT_EQ(p.GetPositionLevel(c.position), c.level) << c.position;
    }
    EXPECT_EQ(p.GetPositionLevel(-1), 0);
    EXPECT_EQ(p.GetPositionLevel(13), 0);
    uint8_t chart[6];
    p.GetAbilityChart(chart);
    EXPECT_GT(*std::max_element(chart, chart + 6), 0);

    PkbPlayer unbound;
    // Filled with 0xFF so that the zeros below prove that the call writes the six entries even
    // without a player.
    std::fill(chart, chart + 6, uint8_t{0xFF});
    unbound.GetAbilityChart(chart);
    EXPECT_EQ(*std::max_element(chart, chart + 6), 0);
    EXPECT_EQ(unbound.GetPositionLevel(3), 0);

    // SetActiveTactic reports true for a change, so this relies on the fixture starting with
    // another tactic.
    ASSERT_TRUE(Team(0).SetActiveTactic(2));
    EXPECT_EQ(Team(0).GetBadgeIndex(), 2);
    ASSERT_TRUE(Team(0).SetActiveTactic(0));
    EXPECT_EQ(Team(0).GetBadgeIndex(), 0);
    EXPECT_EQ(PkbTeam{}.GetBadgeIndex(), 0);
}

}  // namespace
