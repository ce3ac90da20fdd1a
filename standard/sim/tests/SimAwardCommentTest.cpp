// The award comment criteria over scripted career records, the pick of one category, and the
// career record's upkeep of seasons, titles and level rises.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "standard/sim/sim_award_comment.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

constexpr int kOwn = 226;

// An own squad of two real players, each with a career record of five seasons. The archive is a
// member and so is loaded before the constructor body, which needs the player master.
struct Club {
    LoadedArchive archive;
    int players[2] = {};
    Club() {
        SquadRecord& squad = sim_state().own.squad;
        squad.club_id = kOwn;
        int slot = 0;
        for (int id = 1; id < 14320 && slot < 2; ++id) {
            const PlayerMaster* p = sim_player_master(id);
            // Not every id has a record of its own, so an id counts only if the record returned
            // for it carries the same id. The scan runs upwards, which makes players[0] smaller
            // than players[1].
            if (p->player_id == id) {
                sim_build_member(squad.members[slot], p, 30);
                players[slot] = id;
                // Career copies the member's player id into the record, so it has to run after
                // sim_build_member has set that id.
                Career(slot, 5);
                ++slot;
            }
        }
    }
    // Wipes the slot's whole 104-byte record, then writes the player id into its first four bytes
    // and the season count. Values a test put there earlier are lost and must be written again.
    // The id ties the record to the member: the upkeep skips a record whose id is not that of the
    // member in its slot.
    static SquadMember& Own(int slot) { return sim_state().own.squad.members[slot]; }
    // A career record of the slot's member with its seasons and nothing else.
    static uint8_t* Career(int slot, int seasons) {
        uint8_t* r = sim_own_member_stats(slot);
        std::memset(r, 0, 104);
        std::memcpy(r, &Own(slot).player_id, 4);
        r[kSimSeasonClubSeasons] = static_cast<uint8_t>(seasons);
        return r;
    }
    // Stores a 16-bit count by memcpy, so the offset need not be aligned. Larger values lose their
    // upper bits.
    static void Put16(uint8_t* r, int offset, int v) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(r + offset, &w, 2);
    }
};

// Asks every criterion about one slot and returns the ids that hold, so a test can check what is
// absent as well as what is present.
std::set<int> Held(int slot) {
    std::set<int> held;
    for (int c = 0; c < kSimAwardComments; ++c) {
        if (sim_award_comment_holds(c, slot)) {
            held.insert(c);
        }
    }
    return held;
}

TEST(SimAwardCommentTest, CriteriaByCareer) {
    struct Case {
        const char* what;
        int position;
        int goals, assists, rating, reds;
        uint32_t flags;
        int criterion;
        bool holds;
    };
    // Most rows come in pairs that differ in one value, which pins a limit to its exact place:
    // rating 62 holds and 61 does not, 50 assists hold and 49 do not. Others keep the record and
    // change only the position, 0 for a keeper, 2 for a defender, 6 for a midfielder and 11 for a
    // striker.
    const Case cases[] = {
        {"striker of 200 goals", 11, 200, 0, 62, 0, 0, 1, true},
        {"striker rated 61", 11, 200, 0, 61, 0, 0, 1, false},
        {"keeper with a striker's record", 0, 200, 0, 62, 0, 0, 1, false},
        {"midfielder of 100 and 50", 6, 100, 50, 62, 0, 0, 2, true},
        {"midfielder of 49 assists", 6, 100, 49, 62, 0, 0, 2, false},
        {"50 red cards", 2, 0, 0, 0, 50, 0, 40, true},
        {"49 red cards", 2, 0, 0, 0, 49, 0, 40, false},
        {"every award", 2, 0, 0, 0, 0, 0x100ffu, 46, true},
        {"every award but the best player's", 2, 0, 0, 0, 0, 0xffu, 46, false},
        {"striker of 300 in a best eleven", 11, 300, 0, 0, 0, 0x20u, 52, true},
        {"defender of 300 in a best eleven", 2, 300, 0, 0, 0, 0x20u, 52, false},
    };
    for (const Case& c : cases) {
        // A new Club for each case keeps flags and counts of the case before out of this one.
        Club club;
        SquadMember& m = Club::Own(0);
        m.position = c.position;
        m.flags = c.flags;
        uint8_t* r = Club::Career(0, 5);
        Club::Put16(r, kSimSeasonGoals, c.goals);
        Club::Put16(r, kSimSeasonAssists, c.assists);
        Club::Put16(r, kSimSeasonCountB, c.reds);
        r[kSimSeasonRating] = static_cast<uint8_t>(c.rating);
        EXPECT_EQ(sim_award_comment_holds(c.criterion, 0), c.holds) << c.what;
    }
}

TEST(SimAwardCommentTest, NeverCriteriaAndKeeperRows) {
    Club club;
    SquadMember& m = Club::Own(0);
    m.position = 0;
    // With every flag set and very high counts, a low record cannot be why a criterion fails. What
    // is missing from the set is then ruled out by the position or can never hold.
    m.flags = 0xffffffffu;
    uint8_t* r = Club::Career(0, 30);
    for (int off : {kSimSeasonAppearances, kSimSeasonGoals, kSimSeasonAssists, kSimSeasonCountB,
                    kSimSeasonInjuries}) {
        Club::Put16(r, off, 5000);
    }
    r[kSimSeasonRating] = 100;
    std::memset(r + kSimSeasonPeaks, 99, 55);
    r[kSimSeasonMajorTitles] = r[kSimSeasonOtherTitles] = r[kSimSeasonLeague7Titles] = 9;
    r[kSimSeasonLevelUps] = 20;
    // A keeper meets only the keeper rows and the rows of any line.
    const std::set<int> outfieldOnly = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12,
                                        13, 14, 15, 16, 17, 18, 19, 30, 31, 51, 52};
    for (int c : Held(0)) {
        EXPECT_EQ(outfieldOnly.count(c), 0u) << c;
    }
    EXPECT_EQ(Held(0).count(40), 1u);
    // Only the position changes here, so criterion 52 now holding shows that the line, not the
    // record, had kept the keeper out.
    m.position = 11;
    EXPECT_EQ(Held(0).count(52), 1u);
    // The striker has the same full record, so these criteria do not hold even at their best
    // chance.
    for (int never : {0, 26, 41, 42, 43, 47, 48, 49, 50}) {
        EXPECT_EQ(Held(0).count(never), 0u) << never;
    }
    EXPECT_FALSE(sim_award_comment_holds(55, 0));
    EXPECT_FALSE(sim_award_comment_holds(-1, 0));
}

TEST(SimAwardCommentTest, PickNeedsFiveSeasonsAndStaysWithinAStep) {
    Club club;
    for (int s = 0; s < 2; ++s) {
        Club::Own(s).position = 2;
        Club::Own(s).flags = 0x100ffu;                               // criterion 46
        Club::Put16(sim_own_member_stats(s), kSimSeasonCountB, 50);  // criterion 40
    }
    int category = -7;
    // Four seasons are one too few. Career has cleared the record, so the 50 of criterion 40 is
    // written again; otherwise the refusal could not be put down to the seasons alone.
    Club::Career(0, 4);
    Club::Put16(sim_own_member_stats(0), kSimSeasonCountB, 50);
    EXPECT_EQ(sim_award_comment_pick(&category, club.players[0]), 0);
    // A refusal returns 0 and leaves the caller's category as it was, so -7 must survive.
    EXPECT_EQ(category, -7);
    sim_own_member_stats(0)[kSimSeasonClubSeasons] = 5;
    std::set<int> seen;
    // New seeds in each round let the pick change, while a second call under the same seeds must
    // repeat it. Over 32 rounds both criteria that hold have to turn up.
    for (int i = 0; i < 32; ++i) {
        sim_draw_step_seeds();
        ASSERT_EQ(sim_award_comment_pick(&category, club.players[0]), 1);
        EXPECT_TRUE(category == 40 || category == 46) << category;
        int again = -1;
        sim_award_comment_pick(&again, club.players[0]);
        EXPECT_EQ(again, category);
        seen.insert(category);
        // The same record under another id: the pick moves with the id's parity.
        int other = -1;
        ASSERT_EQ(sim_award_comment_pick(&other, club.players[1]), 1);
        // With two candidates, moving by the id comes down to odd or even. Ids 10 and 11 would
        // differ by 1 and so must get different categories; ids 10 and 12 would get the same one.
        EXPECT_EQ(other == category, (club.players[1] - club.players[0]) % 2 == 0);
    }
    EXPECT_EQ(seen.size(), 2u);
    // Nothing holds, or not an own member: no comment.
    Club::Own(0).flags = 0;
    Club::Put16(sim_own_member_stats(0), kSimSeasonCountB, 0);
    category = -7;
    EXPECT_EQ(sim_award_comment_pick(&category, club.players[0]), 0);
    EXPECT_EQ(category, -7);
    EXPECT_EQ(sim_award_comment_pick(&category, 14319), 0);
}

TEST(SimAwardCommentTest, CareerUpkeep) {
    Club club;
    uint8_t* kept = sim_own_member_stats(0);
    uint8_t* other = Club::Career(1, 7);
    // Id 1 cannot be the player in slot 1, because the upward scan fills slot 0 first. The record
    // is therefore sure to belong to someone else.
    const int32_t stranger = 1;
    std::memcpy(other, &stranger, 4);  // the record of someone else: left alone
    // The season start of year 0 adds nothing, as the count stays 5; from a later year it adds
    // one.
    sim_state().date.year_index = 0;
    sim_career_season_start();
    EXPECT_EQ(kept[kSimSeasonClubSeasons], 5);
    sim_state().date.year_index = 3;
    sim_career_season_start();
    EXPECT_EQ(kept[kSimSeasonClubSeasons], 6);
    EXPECT_EQ(other[kSimSeasonClubSeasons], 7);
    // The count is one byte and must stop at 255. Wrapping round to 0 would turn the longest
    // career into a new one.
    kept[kSimSeasonClubSeasons] = 255;
    sim_career_season_start();
    EXPECT_EQ(kept[kSimSeasonClubSeasons], 255);

    // Competitions 1 and 7 both count as major titles, and 7 is counted a second time in a field
    // of its own.
    sim_career_title(1);
    sim_career_title(7);
    EXPECT_EQ(kept[kSimSeasonMajorTitles], 2);
    EXPECT_EQ(kept[kSimSeasonLeague7Titles], 1);
    EXPECT_EQ(other[kSimSeasonMajorTitles], 0);
    int minor = -1;
    // Looks up a competition of low grade in the loaded master instead of fixing an id. The
    // assertion after the loop stops the test if there is none, before -1 could be used as a
    // competition.
    for (int id = 3; id < 24 && minor < 0; ++id) {
        if (id != 7 && id != 8 && id != 9 && sim_competition_master(id)->grade <= 2) {
            minor = id;
        }
    }
    ASSERT_GE(minor, 0);
    sim_career_title(minor);
    EXPECT_EQ(kept[kSimSeasonOtherTitles], 1);
    EXPECT_EQ(kept[kSimSeasonMajorTitles], 2);

    // The argument is a squad slot. Slot 0 gains one; slot 1 holds the foreign record and slot 23
    // has no member built here, so neither may change a count.
    sim_career_level_up(0);
    sim_career_level_up(1);
    sim_career_level_up(23);
    EXPECT_EQ(kept[kSimSeasonLevelUps], 1);
    EXPECT_EQ(other[kSimSeasonLevelUps], 0);
}

}  // namespace
