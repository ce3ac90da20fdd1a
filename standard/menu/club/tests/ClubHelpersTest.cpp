#include "standard/menu/club/ClubHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "standard/menu/player/MemberRecord.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Price and funds against the five instalment plans: `used` of them running.
TEST(ClubHelpers, AffordabilityCodeFollowsFundsPriceAndFreeInstalmentSlots) {
    struct Case {
        int32_t price;
        int32_t funds;
        int32_t used;
        int32_t code;
    };
    const Case cases[] = {
        {29999, 30000, 0, 6},  // below 30,000 and covered: never by instalments
        {30000, 9999, 0, 1},   // a third of the price not covered
        {30000, 10000, 0, 2},  // only by instalments
        {30000, 30000, 0, 3},  // at once or by instalments
        {30000, 10000, 4, 2},  // one plan still free
        {30000, 30000, 5, 6},  // all five plans in use: by the funds alone
        {30000, 10000, 5, 1}, {0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        sim_state_clear();
        sim_state().own.funds = c.funds;
        InstalmentPlan* plans = sim_instalment_plans();
        for (int32_t i = 0; i < 5; ++i) {
            plans[i] = {i < c.used ? 2 : 0, 100};
        }
        ListedPlayerEntry entry{};
        entry.player_id = 10;
        entry.price = c.price;
        EXPECT_EQ(AffordabilityCode(entry), c.code)
            << "price " << c.price << " funds " << c.funds << " used " << c.used;
    }
}

TEST(ClubHelpers, FractionGradeComparesInDoublePrecisionExceptAtOneHalf) {
    struct Case {
        float x;
        int32_t grade;
    };
    const Case cases[] = {
        {0.05f, 0},
        {-0.5f, 0},
        {0.1f, 1},
        {0.2f, 1},
        {0.3f, 2},
        {0.45f, 2},
        {0.5f, 3},
        {0.7f, 3},
        {0.71f, 4},
        {1.0f, 4},
        {std::nextafter(0.1f, 0.0f), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FractionGrade(c.x), c.grade) << c.x;
    }
}

TEST(ClubHelpers, TraitListContainsLooksAtFiveIds) {
    const int32_t traits[6] = {4, 9, 0, 17, 33, 50};
    EXPECT_TRUE(TraitListContains(traits, 4));
    EXPECT_TRUE(TraitListContains(traits, 33));
    EXPECT_TRUE(TraitListContains(traits, 0));
    EXPECT_FALSE(TraitListContains(traits, 50));  // the sixth word is not a trait
    EXPECT_FALSE(TraitListContains(nullptr, 4));
}

}  // namespace

namespace {

MemberRecord Member(int32_t id, int32_t position) {
    MemberRecord r;
    std::memset(&r, 0, sizeof r);
    r.kind = MemberRecord::kPlayer;
    r.player.player_id = id;
    r.player.position = position;
    return r;
}

// Positions 5, 0, 11 and 2 come out as 0, 2, 5, 11; an entry without a player is dropped and
// the places after the last copied one keep what they held; in place as well.
TEST(ClubHelpers, SortMembersByLineGroupsByLineInInputOrder) {
    MemberRecord in[5] = {Member(11, 5), Member(12, 0), Member(0, 3), Member(13, 11),
                          Member(14, 2)};
    MemberRecord out[5] = {Member(90, 0), Member(90, 0), Member(90, 0), Member(90, 0),
                           Member(99, 4)};
    EXPECT_EQ(SortMembersByLine(out, in, 5), 4);
    const int32_t ids[5] = {12, 14, 11, 13, 99};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(out[i].player.player_id, ids[i]) << i;
    }
    EXPECT_EQ(SortMembersByLine(in, in, 5), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(in[i].player.player_id, ids[i]) << i;
    }
    // A count above 23 handles the first 23 entries only.
    MemberRecord many[30];
    for (int32_t i = 0; i < 30; ++i) {
        many[i] = Member(100 + i, i < 23 ? 6 : 0);
    }
    MemberRecord sorted[30];
    std::memset(sorted, 0, sizeof sorted);
    EXPECT_EQ(SortMembersByLine(sorted, many, 30), 23);
    EXPECT_EQ(sorted[0].player.player_id, 100);
    EXPECT_EQ(sorted[23].player.player_id, 0);
}

}  // namespace

namespace {

// A club's listed player is built from its roster entry with the entry's terms; the mark is set
// for an unaffordable entry of kind 2 only.
TEST(ClubHelpers, BuildListedPlayerCopiesTheTermsAndMarksUnaffordableOffers) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, 0);
    constexpr int32_t kClub = 5;
    FillRosterFromMaster(kClub);
    const RosterEntry& first = sim_state().rosters[kClub].entries[0];
    ASSERT_TRUE(sim_is_valid_player_id(first.player_id));
    struct Case {
        int32_t kind, price, funds, mark;
    };
    const Case cases[] = {{2, 50000, 0, 1}, {1, 50000, 0, 0}, {2, 50000, 100000, 0}};
    for (const Case& c : cases) {
        sim_state().own.funds = c.funds;
        ListedPlayerEntry entry{};
        entry.player_id = first.player_id;
        entry.club_id = kClub;
        entry.kind = c.kind;
        entry.price = c.price;
        entry.last = 77;
        ListedPlayerRecord record;
        ASSERT_EQ(BuildListedPlayer(record, entry, false), 1);
        EXPECT_EQ(record.member.player_id, first.player_id);
        EXPECT_EQ(record.club_id, kClub);
        EXPECT_EQ(record.terms[0], c.kind);
        EXPECT_EQ(record.terms[1], c.price);
        EXPECT_EQ(record.terms[2], 77);
        EXPECT_EQ(record.entry.player_id, first.player_id);
        EXPECT_EQ(record.mark, c.mark) << c.kind << "/" << c.funds;
    }
}

}  // namespace
