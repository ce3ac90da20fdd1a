// The yearly member change and the twelve member-bonus conditions over scripted seasons.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_member_bonus.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

constexpr int kOwn = 226;

// The archive is a member, so it is loaded before the constructor body puts the own club into the
// second division. The helpers are static because they write to the global state, not to this
// object.
struct Club {
    LoadedArchive archive;
    Club() {
        sim_state().own.squad.club_id = kOwn;
        sim_state().div2[0] = kOwn;
    }
    static SeasonHistoryRecord& Ago(int n) { return *sim_history_record_ago(n); }
    static void Year(int y) { sim_state().date.year_index = static_cast<uint16_t>(y); }
    // Every trigger of the twelve conditions set.
    static void AllTriggers() {
        // Levels become 11, 12 and 13 for one, two and three seasons ago, so in order of time the
        // club falls every year. Position 12 satisfies condition 3 in each season, while a single
        // 9 breaks it.
        for (int n = 1; n <= 3; ++n) {
            Ago(n).division = 1;
            Ago(n).results[1][0] = 12;
            Ago(n).club_level = static_cast<uint8_t>(10 + n);
            Ago(n).season_words[2] = 0;
        }
        Ago(1).header[10] = 6;  // longest losing run
        Ago(1).results[2][0] = 19;
        Ago(0).flags |= 0x100;
        sim_year_record().best_departing = 101;
        sim_year_record().best_departing_full_traits = 102;
        sim_year_record().items_judged = 0;
        // Condition 9 grades while these two are equal; 3 against 4 brings it to 0.
        sim_state().own.club_value_a = 3;
        sim_state().own.club_value_b = 3;
    }
};

// The index in the result is the condition number, so a failed comparison of the whole vector
// shows which condition differs.
std::vector<int> Grades() {
    std::vector<int> g;
    for (int i = 0; i < 12; ++i) {
        g.push_back(sim_member_bonus_condition(i));
    }
    return g;
}

TEST(SimMembersTest, BonusConditionsByYear) {
    Club club;
    Club::AllTriggers();
    // Year 0: only conditions 1, 5, 6, 7 and 8 can grade.
    Club::Year(0);
    EXPECT_EQ(Grades(), (std::vector<int>{0, 2, 0, 0, 0, 3, 4, 4, 4, 0, 0, 0}));
    Club::Year(10);
    EXPECT_EQ(Grades(), (std::vector<int>{0, 2, 4, 3, 3, 3, 4, 4, 4, 4, 4, 4}));
    // Valid conditions run from 0 to 11; a number on either side of that range grades 0.
    EXPECT_EQ(sim_member_bonus_condition(12), 0);
    EXPECT_EQ(sim_member_bonus_condition(-1), 0);

    // Each change alters one trigger and names the condition it bears on. The expected grade is 0
    // except for the missing final position, which leaves condition 3 at its 3. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*change)();
        int condition;
        int grade;
    } cases[] = {
        {"9th once in three seasons", [] { Club::Ago(2).results[1][0] = 9; }, 3, 0},
        {"no final position counts as outside", [] { Club::Ago(2).results[1][0] = 0; }, 3, 3},
        {"equal levels are no fall", [] { Club::Ago(2).club_level = Club::Ago(1).club_level; }, 4,
         0},
        {"a run of 4 losses", [] { Club::Ago(1).header[10] = 4; }, 1, 0},
        {"17th in the second division", [] { Club::Ago(1).results[2][0] = 17; }, 2, 0},
        {"a first-division club",
         [] {
             // Both lists have to change, because the constructor has already entered the club in
             // div2.
             sim_state().div2[0] = 0;
             sim_state().div1[0] = kOwn;
         },
         2, 0},
        {"an item judged", [] { sim_year_record().items_judged = 1; }, 8, 0},
        {"a rebuilt stadium", [] { sim_state().own.club_value_b = 4; }, 9, 0},
        {"a kept commitment", [] { Club::Ago(3).season_words[2] = 1; }, 11, 0},
        {"an invalid departing id", [] { sim_year_record().best_departing = 20000; }, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Club fresh;
        Club::AllTriggers();
        Club::Year(10);
        // The change comes after AllTriggers, which would otherwise write the trigger values back
        // over it.
        c.change();
        EXPECT_EQ(sim_member_bonus_condition(c.condition), c.grade);
    }
}

TEST(SimMembersTest, YearChangeBoundsAndBonuses) {
    struct Case {
        int supporters;
        int members;
        int grade;   // last season's commitment grade
        int gain;    // the year's popularity gain
        int change;  // expected
        int bonus;   // commitment bonus
    } cases[] = {
        // E = min(5242, 6552): l = trunc(((100000 - 400) / 13) x (5242 / 6552)) = 6129.
        {100000, 100, 4, 0, 6129, 5242},
        // A club without members and no gain still comes up to 1.
        {50, 0, 0, 0, 1, 0},
        // E at its ceiling of 6552: l = 2000 / 13.
        {2000, 0, 4, 6552, 153, 5242},
    };
    for (const Case& c : cases) {
        Club club;
        // Year 0 keeps most conditions from grading, among them 11, which depends on the same
        // season word as the commitment grade set below.
        Club::Year(0);
        sim_state().own.supporter_figure = c.supporters;
        sim_club_members() = c.members;
        Club::Ago(1).season_words[2] = c.grade;
        sim_year_record().popularity_gain = c.gain;
        sim_year_record().items_judged = 1;  // condition 8 quiet
        MembersYearRecord r;
        sim_members_year_change(&r);
        EXPECT_EQ(r.commitment_bonus, c.bonus);
        EXPECT_EQ(r.commitment_grade, c.grade);
        EXPECT_EQ(r.supporters, c.supporters);
        EXPECT_EQ(r.change, c.change);
        EXPECT_EQ(r.new_members, c.members + c.change);
        // The change stays within a tenth of the supporters: 6129 of 10,000, 1 of 5 and 153 of
        // 200.
        EXPECT_LE(r.change, c.supporters / 10);
    }
}

TEST(SimMembersTest, YearStartBooksTheChangeAndClearsTheYear) {
    Club club;
    Club::Year(1);
    sim_state().own.supporter_figure = 100000;
    sim_club_members() = 100;
    Club::Ago(1).season_words[2] = 2;  // bonus 2621
    // Adding the bonus would give 64000 + 2621 = 66621, so the total has to stop at 65535.
    sim_popularity_points() = 64000;
    sim_year_record().items_judged = 3;
    sim_year_record().reputation_gain = 77;
    sim_year_start_members();
    EXPECT_EQ(sim_popularity_points(), 65535);
    EXPECT_GT(sim_club_members(), 100);
    EXPECT_EQ(sim_season_member_change(), sim_club_members() - 100);
    // Both fields were given non-zero values above, so a 0 here shows that the year start cleared
    // them.
    EXPECT_EQ(sim_year_record().reputation_gain, 0);
    EXPECT_EQ(sim_year_record().items_judged, 0);
    // Adding keeps the members within 0..10,000.
    sim_members_add(-50000);
    EXPECT_EQ(sim_club_members(), 0);
    sim_members_add(50000);
    EXPECT_EQ(sim_club_members(), 10000);
}

}  // namespace
