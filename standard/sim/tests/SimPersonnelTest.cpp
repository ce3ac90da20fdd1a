// The personnel steps: ledger, contracts, rosters, turnover, offers and requests, the staff
// market, the season commitments and the personnel thread with its two bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/sdk/Md5.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_jinji.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_personnel_steps.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_scouting.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_staff_market.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The club's id in the master data. Inside the season state the own club appears as
// kSimOwnClubAlias, so fixtures and division tables below use the alias.
constexpr int kOwnClub = 1;

// Counts valid ids wherever they stand, so a roster with gaps between its entries is counted
// correctly too.
int RosterCount(const ClubRoster& r) {
    return static_cast<int>(
        std::count_if(std::begin(r.entries), std::end(r.entries),
                      [](const RosterEntry& e) { return sim_is_valid_player_id(e.player_id); }));
}

// Ask only for a real player id: 0 would match an empty slot of the pool.
bool InPool(int player_id) {
    const FreeAgentEntry* pool = sim_state().free_agents;
    return std::any_of(pool, pool + kSimPoolSlots,
                       [player_id](const FreeAgentEntry& e) { return e.player_id == player_id; });
}

// The digest runs over the raw bytes of the whole state, padding included. Tests that compare two
// runs therefore restore the start state with memcpy, not field by field.
std::array<uint8_t, 16> StateDigest() {
    std::array<uint8_t, 16> d{};
    sceMd5Digest(&sim_state(), sizeof(SeasonState), d.data());
    return d;
}

// The full-size sample world (14,319 players) as a season in progress: every computer club's
// roster from the master, the unattached players in the pool (its 500 slots full), club 1 as the
// own club with its players, and the work buffers of a loaded month archive.
class SimPersonnel : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        // The full-size world is built once and shared by the tests of this fixture; the archive
        // made from it is loaded anew for each test.
        static const simtables::World world = simtables::fullSizeWorld();
        archive = std::make_unique<LoadedArchive>(world);
        // A fatal failure here ends SetUp, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_EQ(archive->status, kSimArchiveOk);
        // The streams are seeded before the world is built, so a test starts from the same random
        // state whatever ran before it.
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        BuildWorld();
        sim_work_alloc();
        // Slot 5 is lent a word that lives in the fixture, so TearDown has to take the pointer
        // back before the fixture goes.
        sim_set_archive_slot(5, &missionWord);
    }
    void TearDown() override {
        // A step that takes a work buffer must give it back. This is checked before the buffers
        // are freed, and the release then runs in the reverse order of SetUp, with the memory
        // manager last.
        EXPECT_EQ(sim_work_taken(), 0);
        sim_set_archive_slot(5, nullptr);
        sim_work_free();
        archive.reset();
        GetMemoryManager().Term();
    }

    static void BuildWorld() {
        SeasonState& s = sim_state();
        s.own.club_record = *sim_club_record(kOwnClub);
        s.own.squad.club_id = kSimOwnClubAlias;
        s.own.squad.club_level = s.own.club_record.level;
        sim_make_manager_entry(s.own.squad.manager, s.own.club_record.manager_id);
        sim_make_scout_entry(s.own.scout_staff, 1);
        s.own.funds = 500000;
        std::memset(s.own.club_bytes, 64, sizeof s.own.club_bytes);
        // These bytes hold the knowledge of the regions. 64 is the floor of class 1, so scouting
        // reaches regions from the start; the scout test zeroes them to cut it off.
        std::memset(s.own.step_bytes, 64, sizeof s.own.step_bytes);
        for (int club = 1; club < kSimClubIds; ++club) {
            if (sim_is_ai_club(club) && !sim_is_set_up_club(club)) {
                FillRosterFromMaster(club);
            }
        }
        int slot = 0;
        for (int id = 1; id < 14320; ++id) {
            const PlayerMaster* p = sim_player_master(id);
            // The record counts only if it carries the id that was asked for.
            if (p->player_id != id) {
                continue;
            }
            // Once the 23 own slots are taken, a further player of club 1 gets no place at all,
            // because the other branch accepts only players without a club.
            if (p->start_club_id == kOwnClub && slot < 23) {
                SquadMember& m = s.own.squad.members[slot++];
                sim_build_member_from_master(m, p);
                m.contract_years_left = 2;
                m.contract_years = 2;
                m.salary = 1000;
                // Two years at 1,000 each make the total of 2,000.
                m.contract_total = 2000;
            } else if (p->start_club_id == 0) {
                sim_pool_put(id, p->start_age, 2, 0);
            }
        }
    }

    std::unique_ptr<LoadedArchive> archive;
    uint32_t missionWord = 0;
};

// Every player id sits in one roster, the pool, the released list or the own squad at most.
void ExpectOnePlaceEach() {
    const SeasonState& s = sim_state();
    // The player id is the index, so the vector has one element more than there are players and
    // element 0 stays unused.
    std::vector<int> seen(14320, 0);
    auto count = [&seen](int id) {
        // The open range leaves out 0, which marks an empty place, and ids from 14320 on, which
        // would index past the vector.
        if (sim_in_open_range(id, 0, 14320)) {
            ++seen[id];
        }
    };
    for (const ClubRoster& r : s.rosters) {
        for (const RosterEntry& e : r.entries) {
            count(e.player_id);
        }
    }
    for (const FreeAgentEntry& e : s.free_agents) {
        count(e.player_id);
    }
    const ReleasedEntry* released = sim_released_list();
    for (int i = 0; i < kSimReleasedSlots; ++i) {
        count(released[i].player_id);
    }
    for (const SquadMember& m : s.own.squad.members) {
        count(m.player_id);
    }
    for (int id = 1; id < 14320; ++id) {
        // ASSERT returns from this helper only: the first player found twice is reported, and the
        // calling test goes on.
        ASSERT_LE(seen[id], 1) << "player " << id;
    }
}

}  // namespace

TEST_F(SimPersonnel, FundsAreClampedAndCategoriesBookedWithinTheirRange) {
    struct Case {
        int32_t funds;
        int category;
        int32_t amount;
        int32_t funds_after;
        int booked_as;
    };
    // 99,999,990 + 20 would be 100,000,010 and stops at 99,999,999. Category 30 is booked as 21
    // and -1 as 0, the ends of the range. The last two rows would change sign if the amount were
    // simply added in 32 bits.
    const Case cases[] = {
        {99999990, 3, 20, 99999999, 3},
        {-99999990, 9, -20, -99999999, 9},
        {1000, 30, -5, 995, 21},
        {1000, -1, 7, 1007, 0},
        {99999999, 0, 0x7fffffff, 99999999, 0},
        {-99999999, 21, -0x7fffffff, -99999999, 21},
    };
    for (const Case& c : cases) {
        sim_funds_clear_month();
        sim_state().own.funds = c.funds;
        sim_money_add(c.category, c.amount);
        EXPECT_EQ(sim_state().own.funds, c.funds_after) << c.category;
        // The previous funds are those before this booking, unclamped and without the amount.
        EXPECT_EQ(sim_funds_previous(), c.funds);
        // The category keeps the full amount even where the clamp cut the change in funds: 20 is
        // booked in the first row although the funds rose by only 9.
        EXPECT_EQ(sim_funds_category_total(c.booked_as), c.amount);
    }
}

TEST_F(SimPersonnel, InstalmentPlanPaysAtTheNextTwoSeasonEndsOnly) {
    SeasonState& s = sim_state();
    s.own.funds = 200000;
    s.date.month = 3;
    ASSERT_TRUE(sim_instalment_allowed(90000));
    EXPECT_EQ(sim_instalment_start(90000), 30000);
    EXPECT_EQ(s.own.funds, 170000);
    // The first third, 30,000, is paid on starting in month 3. The close of that same season takes
    // nothing, and the closes of the two seasons after it take 30,000 each, which completes the
    // 90,000.
    const int32_t paid[3] = {0, 30000, 30000};
    for (int season = 0; season < 3; ++season) {
        for (int month = 0; month < 12; ++month) {
            s.date.month = static_cast<uint8_t>(month);
            const int32_t before = s.own.funds;
            sim_month_accounts_close();
            // Month 11 is the season's last; closing another month must leave the funds untouched.
            EXPECT_EQ(before - s.own.funds, month == 11 ? paid[season] : 0)
                << season << "/" << month;
        }
    }
    EXPECT_EQ(sim_instalment_plans()[0].left, 0);
    // Too little money for a third, or a small price the money covers: no plan.
    s.own.funds = 5000;
    // A third of 30,000 is 10,000, more than the 5,000 at hand. Below, 50,000 covers the price of
    // 20,000 outright.
    EXPECT_FALSE(sim_instalment_allowed(30000));
    s.own.funds = 50000;
    EXPECT_FALSE(sim_instalment_allowed(20000));
}

TEST_F(SimPersonnel, MoneyBreakdownSumsTheGroups) {
    sim_funds_clear_month();
    for (int c = 0; c < 22; ++c) {
        // Each category gets a figure of its own, 100 to 108 for 0 to 8 and -19 to -31 for 9 to
        // 21, so one that is summed into the wrong group changes a total.
        sim_money_add(c, c < 9 ? 100 + c : -(10 + c));
    }
    int32_t out[30];
    sim_money_breakdown(out);
    // The groups are the categories 0-2, 3, 4, 5-6, 7-8, 9-13, 14-17 and 18-21.
    const int32_t groups[8] = {100 + 101 + 102,
                               103,
                               104,
                               105 + 106,
                               107 + 108,
                               -(19 + 20 + 21 + 22 + 23),
                               -(24 + 25 + 26 + 27),
                               -(28 + 29 + 30 + 31)};
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(out[g], groups[g]) << g;
    }
    // The 22 single categories follow the eight group sums, which makes 30 words; this is the last
    // of them.
    EXPECT_EQ(out[8 + 21], -31);
    // The month start clears the amounts, but not in month 0 (the season end did).
    for (int month : {0, 3}) {
        sim_state().date.month = static_cast<uint8_t>(month);
        sim_funds_clear_month();
        sim_money_add(4, 60);
        sim_month_accounts_reset();
        EXPECT_EQ(sim_funds_category_total(4), month == 0 ? 60 : 0) << month;
    }
}

TEST_F(SimPersonnel, MonthReportAttendanceFigures) {
    uint8_t* history = reinterpret_cast<uint8_t*>(sim_history_record_ago(0));
    // Monthly attendance figures of months 0..4: 900, 0 (none), 1200, 0, 1500.
    const int32_t figures[5] = {900, 0, 1200, 0, 1500};
    // The figures stand at byte 888 of the running season's record, one 32-bit word a month.
    std::memcpy(history + 888, figures, sizeof figures);
    struct Case {
        int month;
        int32_t shown, change;
    };
    const Case cases[] = {
        {0, 900, 0},     // month 0: no change
        {1, 900, 0},     // no figure: the previous one, no change
        {2, 1200, 300},  // 1200 - 900 (the month before has none: two back)
        {3, 1200, 0},    // no figure again
        {4, 1500, 300},  // the month before is 0: 1500 - 1200
    };
    uint8_t report[400];
    for (const Case& c : cases) {
        sim_state().date.month = static_cast<uint8_t>(c.month);
        sim_month_report_build(report);
        int32_t words[6];
        // Word 4 of the report is the attendance shown and word 5 its change. Words 0 and 1, read
        // further down, are income and expense.
        std::memcpy(words, report, sizeof words);
        EXPECT_EQ(words[4], c.shown) << c.month;
        EXPECT_EQ(words[5], c.change) << c.month;
    }
    // Income and expense are the sums of categories 0..8 and 9..21.
    sim_funds_clear_month();
    sim_money_add(3, 500);
    sim_money_add(8, 20);
    sim_money_add(9, -70);
    sim_month_report_build(report);
    int32_t words[2];
    std::memcpy(words, report, sizeof words);
    EXPECT_EQ(words[0], 520);
    EXPECT_EQ(words[1], -70);
}

// The month's league summary and the report's results: the month's fixtures of the league the
// club plays in (its lower league over its division), then the competitions played this month.
TEST_F(SimPersonnel, MonthReportLeagueSummaryAndResults) {
    SeasonState& s = sim_state();
    // A month has 8 steps, so month 2 covers the steps 16 to 23, and step 9 belongs to month 1.
    s.date.month = 2;
    // The outcome is told from the home side: 1 is a draw, 2 a home win, 3 an away win. The own
    // club's result therefore depends on its side as well, and 2 is a loss when it plays away.
    auto place = [](int step, int home, int away, int outcome) {
        FixtureRecord f{};
        f.step = static_cast<uint8_t>(step);
        f.home = home;
        f.away = away;
        f.outcome = outcome;
        return f;
    };
    const int own = kSimOwnClubAlias;
    LeagueBlock* division = sim_league_block_at(0);
    division->competition = 1;
    division->fixtures[0] = place(16, own, 5, 2);    // home win
    division->fixtures[1] = place(17, 6, own, 3);    // away win
    division->fixtures[2] = place(18, own, 7, 1);    // draw
    division->fixtures[3] = place(19, 8, own, 2);    // away loss
    division->fixtures[4] = place(20, own, 9, 0);    // anything else: a loss
    division->fixtures[5] = place(9, own, 10, 2);    // month 1
    division->fixtures[6] = place(21, own, 238, 2);  // no valid club on the other side
    LeagueBlock* lower = sim_league_block_at(3);
    lower->competition = 7;
    lower->fixtures[0] = place(22, 11, own, 1);  // draw in the lower league
    lower->fixtures[1] = place(23, own, 12, 3);  // home loss
    s.own.season_competitions[1] = 7;
    s.own.season_competitions[4] = 1;
    struct Case {
        bool inLower;
        uint8_t counts[4];  // wins, losses, draws, zero
        int32_t at48;
    };
    // In the division, fixtures 0 and 1 are the wins, 3 and 4 the losses and 2 the draw, while 5
    // and 6 do not count. The lower league gives one draw and one loss.
    const Case cases[] = {{false, {2, 2, 1, 0}, 0}, {true, {0, 1, 1, 0}, 7}};
    for (const Case& c : cases) {
        // The state is kept between the two rows, so all three memberships are written each time;
        // otherwise the club would still stand in the first division in the second row.
        s.div1[0] = c.inLower ? 0 : own;
        s.regional_a[0] = c.inLower ? own : 0;
        s.div2[0] = c.inLower ? own : 0;
        uint8_t summary[196];
        // The buffer starts as 0xee so that the zeros expected in bytes 52 to 195 must have been
        // written by the call.
        std::memset(summary, 0xee, sizeof summary);
        sim_month_league_summary(summary);
        EXPECT_EQ(std::vector<uint8_t>(summary, summary + 4),
                  std::vector<uint8_t>(c.counts, c.counts + 4))
            << c.inLower;
        int32_t ids[3];
        // Blocks of 24 bytes follow the four counts, each beginning with a competition id. The
        // season's slots 1 and 4 hold 7 and 1, and the gaps between them are closed up, so the ids
        // read 7, 1, 0.
        for (int i = 0; i < 3; ++i) {
            std::memcpy(&ids[i], summary + 4 + 24 * i, 4);
        }
        EXPECT_EQ(std::vector<int32_t>(ids, ids + 3), (std::vector<int32_t>{7, 1, 0}));
        EXPECT_TRUE(std::all_of(summary + 52, summary + 196, [](uint8_t b) { return b == 0; }));
        uint8_t report[400];
        sim_month_report_build(report);
        int32_t at24;
        int32_t at48;
        std::memcpy(&at24, report + 24, 4);
        std::memcpy(&at48, report + 48, 4);
        // Bytes 24 to 27 of the report hold the number of the division, 2 in the row where the
        // club stands in div2. Bytes 48 to 51 hold the lower league's competition, or 0.
        EXPECT_EQ(at24, c.inLower ? 2 : 1);
        EXPECT_EQ(at48, c.at48);
        // The summary is part of the report: its 196 bytes start at 200 and end at 396 of the 400.
        EXPECT_EQ(std::memcmp(report + 200, summary, 196), 0);
        // The month-end block shows the month's matches as wins, draws, losses.
        MonthFinanceBlock block{};
        sim_month_finance_build(&block);
        // The summary counts wins, losses, draws, but the block wants the draws in the middle,
        // hence the index order 0, 2, 1.
        EXPECT_EQ(std::vector<uint8_t>(block.counts, block.counts + 3),
                  (std::vector<uint8_t>{c.counts[0], c.counts[2], c.counts[1]}))
            << c.inLower;
        // The close keeps the report it built.
        sim_month_accounts_close();
        EXPECT_EQ(std::memcmp(sim_last_month_report(), report, 400), 0);
    }
    // A month start forgets the competitions played.
    s.date.month = 3;
    sim_month_accounts_reset();
    EXPECT_TRUE(std::all_of(s.own.season_competitions, s.own.season_competitions + 8,
                            [](int32_t id) { return id == 0; }));
}

// A season start notes the own club's division and lower league in the running season record.
TEST_F(SimPersonnel, SeasonStartNotesTheLeaguesInTheSeasonRecord) {
    SeasonState& s = sim_state();
    struct Case {
        bool first, second, regionalB;
        int32_t division, lower;
    };
    const Case cases[] = {
        {true, false, false, 1, 0},
        {false, true, true, 2, 8},
        {false, false, false, 2, 0},  // in no division: the second
    };
    for (const Case& c : cases) {
        // The alias is put at places 3, 5 and 2, so the membership has to be found anywhere in a
        // table, not just at its head.
        s.div1[3] = c.first ? kSimOwnClubAlias : 0;
        s.div2[5] = c.second ? kSimOwnClubAlias : 0;
        s.regional_b[2] = c.regionalB ? kSimOwnClubAlias : 0;
        sim_year_start_reset_tables();
        EXPECT_EQ(sim_history_record_ago(0)->division, c.division);
        EXPECT_EQ(sim_history_record_ago(0)->regional_kind, c.lower);
    }
}

TEST_F(SimPersonnel, ContractYearsAndDemands) {
    struct Years {
        int left, age, possible;
    };
    // The rows fit the smaller of 5 less the years left and 45 less both the age and the years
    // left. Age 41 with 2 left gives min(3, 2) = 2, age 44 with 1 left gives min(4, 0) = 0, and
    // age 25 with 3 left gives min(2, 17) = 2.
    for (const Years& y : {Years{2, 41, 2}, Years{1, 44, 0}, Years{0, 30, 5}, Years{3, 25, 2}}) {
        EXPECT_EQ(sim_contract_years_possible(y.left, y.age), y.possible) << y.age;
    }
    // This is a copy, so the ages and years tried here do not reach the squad that the loop below
    // walks through.
    SquadMember m = sim_state().own.squad.members[0];
    m.age = 41;
    m.contract_years_left = 2;
    EXPECT_LE(sim_contract_years_wanted(m), 2);
    m.age = 44;
    m.contract_years_left = 1;
    EXPECT_EQ(sim_contract_years_wanted(m), 0);
    for (const SquadMember& member : sim_state().own.squad.members) {
        if (!sim_is_valid_player_id(member.player_id)) {
            continue;
        }
        for (int level : {0, 10, 31}) {
            for (int years = 0; years <= 5; ++years) {
                // The floor of 480 holds for each level and length tried, 0 years included. Only
                // the performance-based figure is also checked for whole tens.
                EXPECT_GE(sim_salary_demand(member, level, years, false, true), 480);
                const int perf = sim_salary_demand(member, level, years, true, false);
                EXPECT_GE(perf, 480);
                EXPECT_EQ(perf % 10, 0);
            }
        }
    }
}

// An edit player's demand above 50,000 becomes 50,000 less 0..19 steps of 500, the same within
// one step; a performance-based demand keeps its figure.
TEST_F(SimPersonnel, EditPlayerDemandAboveTheCapIsDrawnBelowIt) {
    // The sample's salary table pays little: grade 15 of this archive pays 100 x 1,000.
    const uint16_t pay = 1000;
    std::memcpy(const_cast<uint8_t*>(sim_master_counted_row(27, 15, 2)), &pay, 2);
    SquadMember m = sim_state().own.squad.members[0];
    // The grade picks the row of the pay table, so it has to be the 15 whose pay was just written.
    m.exp_grade = 15;
    const int years = 3;
    // Shows that an ordinary player's demand passes the cap with these figures; without that the
    // loop below would prove nothing about the drawing.
    ASSERT_GT(sim_salary_demand(m, 10, years, false, false), 50000);
    std::set<int> seen;
    for (int32_t id : {0xfffd, 0xffff, 55532, 55535}) {
        m.player_id = id;
        for (uint32_t word : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
            // The step's seed is what stands for the step: a second call under the same seed must
            // answer the same figure.
            sim_state().step_seed = word;
            const int d = sim_salary_demand(m, 10, years, false, false);
            // 19 steps of 500 below 50,000 is 40,500, the lowest figure that can be drawn.
            EXPECT_GE(d, 40500) << id;
            EXPECT_LE(d, 50000) << id;
            EXPECT_EQ((50000 - d) % 500, 0) << d;
            EXPECT_EQ(sim_salary_demand(m, 10, years, false, false), d);  // same step
            seen.insert(d);
        }
    }
    // More than one figure over the ids and seeds shows that the demand is really drawn and not a
    // fixed value.
    EXPECT_GT(seen.size(), 1u);
    m.player_id = 0xfffd;
    const int perf = sim_salary_demand(m, 10, years, true, false);
    m.player_id = sim_state().own.squad.members[0].player_id;
    // The same member asks the same performance-based figure under an edit player's id and under
    // his ordinary one.
    EXPECT_EQ(perf, sim_salary_demand(m, 10, years, true, false));
}

TEST_F(SimPersonnel, FullRosterWithNothingReleasableLosesItsFirstEntry) {
    ClubRoster& r = sim_state().rosters[2];
    FillRosterFromMaster(2);
    // Counting from 1 leaves the first pool entry where it is, so that a player remains there to
    // be the newcomer.
    int next = 1;
    for (RosterEntry& e : r.entries) {
        if (!sim_is_valid_player_id(e.player_id)) {
            // Fill up with unattached players taken out of the pool.
            FreeAgentEntry& p = sim_state().free_agents[next++];
            e.player_id = p.player_id;
            e.age = 25;
            // The pool entry is emptied because the player now sits in the roster, and the check
            // at the end allows him one place.
            p = {};
        }
        // The agreed flag on every entry is what leaves the club nobody to release in the ordinary
        // way.
        e.flags = kRosterAgreed;
    }
    // Room in the pool for the one released.
    sim_state().free_agents[kSimPoolSlots - 1] = {};
    // Taking players out left gaps in the pool; compacting closes them before the first entry is
    // read as the newcomer.
    sim_pool_compact();
    ASSERT_EQ(RosterCount(r), 23);
    const int first = r.entries[0].player_id;
    const int newcomer = sim_state().free_agents[0].player_id;
    sim_roster_sign(r, newcomer, kSourcePool, 30, 0);
    EXPECT_EQ(r.entries[0].player_id, newcomer);
    EXPECT_EQ(r.entries[0].age, 30);
    EXPECT_GE(r.entries[0].contract_years_left, 1);
    EXPECT_LE(r.entries[0].contract_years_left, 4);
    EXPECT_TRUE(InPool(first));  // released to the pool
    EXPECT_FALSE(InPool(newcomer));
    ExpectOnePlaceEach();
}

TEST_F(SimPersonnel, SquadFillingTopsUpShortRostersWithAgesInRange) {
    SeasonState& s = sim_state();
    // Club 2 keeps 20 players, club 6 keeps 12.
    const int keep[2][2] = {{2, 20}, {6, 12}};
    for (const auto& k : keep) {
        ClubRoster& r = s.rosters[k[0]];
        for (int i = 0; i < 23; ++i) {
            if (i >= k[1] || !sim_is_valid_player_id(r.entries[i].player_id)) {
                r.entries[i] = {};
            }
        }
        // Starts at the count, which is the first empty index as long as the valid entries stand
        // at the front of the roster.
        for (int i = RosterCount(r); i < k[1]; ++i) {
            r.entries[i].player_id = s.free_agents[i].player_id;
            r.entries[i].age = 20;
            s.free_agents[i] = {};
        }
        ASSERT_EQ(RosterCount(r), k[1]);
    }
    // Players already in a roster are noted first. Whoever turns up after the filling and is not
    // among them was newly signed, and only for those is the age range of 16 to 40 checked.
    std::set<int> before;
    for (const ClubRoster& r : s.rosters) {
        for (const RosterEntry& e : r.entries) {
            before.insert(e.player_id);
        }
    }
    const int twentyBefore = RosterCount(s.rosters[2]);
    sim_ai_squads_fill(0);
    EXPECT_GE(RosterCount(s.rosters[6]), 20);
    // No general filling at 20: only the most-needed position may still sign (at most 11).
    EXPECT_LE(RosterCount(s.rosters[2]), std::min(23, twentyBefore + 11));
    for (const ClubRoster& r : s.rosters) {
        for (const RosterEntry& e : r.entries) {
            if (sim_is_valid_player_id(e.player_id) && before.count(e.player_id) == 0) {
                EXPECT_GE(e.age, 16) << e.player_id;
                EXPECT_LE(e.age, 40) << e.player_id;
            }
        }
    }
    ExpectOnePlaceEach();
}

TEST_F(SimPersonnel, SeasonEndKeepsHeldPoolEntriesAndSendsLoanedPlayersBack) {
    SeasonState& s = sim_state();
    const uint32_t held[3] = {kRosterRequested, kRosterAgreed, kRosterExchange};
    for (int i = 0; i < 3; ++i) {
        // Each entry is given grounds to leave: it is retiring, 44 years old and has no seasons
        // left. Only its held flag can keep it, and the unchanged age afterwards shows that it was
        // passed over altogether.
        s.free_agents[i].flags = held[i] | kRosterRetiring;
        s.free_agents[i].age = 44;
        sim_pool_seasons(s.free_agents[i]) = 0;
    }
    const int ids[3] = {s.free_agents[0].player_id, s.free_agents[1].player_id,
                        s.free_agents[2].player_id};
    s.own.squad.members[3].flags |= 0x10000u;  // on loan from another club
    const int loaned = s.own.squad.members[3].player_id;
    sim_personnel_year_end();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(InPool(ids[i])) << i;
        EXPECT_EQ(sim_free_agent_entry(ids[i])->age, 44) << i;
    }
    // Absence shows in the id of the member that is answered, not in a null pointer.
    EXPECT_EQ(sim_own_member_by_player(loaned)->player_id == loaned, false);
    ExpectOnePlaceEach();
}

TEST_F(SimPersonnel, ThreePendingOffersBlockNewOnes) {
    SeasonState& s = sim_state();
    for (int i = 0; i < 3; ++i) {
        OfferEntry& e = sim_offer_entry(i);
        e = {};
        e.player = s.own.squad.members[i].player_id;
        e.club = 2;
        e.weeks = 5;
    }
    // Six month seeds are tried, and none may replace an offer or change its weeks while the three
    // slots are taken.
    for (uint32_t word = 0; word < 6; ++word) {
        s.month_seed = word;
        sim_offers_make();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sim_offer_entry(i).player, s.own.squad.members[i].player_id);
        EXPECT_EQ(sim_offer_entry(i).weeks, 5);
    }
    // With free slots a month word of 2 makes two offers at most.
    for (int i = 0; i < 3; ++i) {
        sim_offer_entry(i) = {};
    }
    s.month_seed = 2;
    sim_offers_make();
    int made = 0;
    for (int i = 0; i < 3; ++i) {
        const OfferEntry& e = sim_offer_entry(i);
        if (sim_is_valid_player_id(e.player)) {
            ++made;
            EXPECT_TRUE(sim_is_ai_club(e.club));
            // An offer runs for 4 to 11 weeks. How many are made has no lower bound in this test,
            // only the upper one of two.
            EXPECT_GE(e.weeks, 4);
            EXPECT_LE(e.weeks, 11);
        }
    }
    EXPECT_LE(made, 2);
}

TEST_F(SimPersonnel, RequestAnswerRepeatsWithinAStep) {
    SeasonState& s = sim_state();
    const RosterEntry& target = s.rosters[2].entries[0];
    PersonnelRequest r{};
    r.player_id = target.player_id;
    r.club_id = 2;
    r.source = kSourceRoster;
    r.mode = 1;
    ASSERT_TRUE(sim_request_set(0, reinterpret_cast<const uint8_t*>(&r), false));
    EXPECT_NE(s.rosters[2].entries[0].flags & kRosterRequested, 0u);
    // The copy is taken after the request was set, so both runs of a seed begin with the same
    // pending request and the same flag on the roster entry.
    std::vector<uint8_t> saved(reinterpret_cast<uint8_t*>(&s),
                               reinterpret_cast<uint8_t*>(&s) + sizeof s);
    for (uint32_t word : {0u, 37u, 99u}) {
        std::memcpy(&s, saved.data(), saved.size());
        // The seed has to be written after the copy is restored, because the restore overwrites
        // it.
        s.step_seed = word;
        sim_requests_step();
        const int32_t first = s.own.personnel_state_a;
        std::memcpy(&s, saved.data(), saved.size());
        s.step_seed = word;
        sim_requests_step();
        EXPECT_EQ(s.own.personnel_state_a, first) << word;
        EXPECT_EQ(first & kSimRequestStateMask, 1);
    }
    // A club id out of 1..237 is no transfer request.
    r.club_id = 238;
    // 237 is the highest club id, so 238 is the first value above the range and is refused.
    EXPECT_FALSE(sim_request_set(0, reinterpret_cast<const uint8_t*>(&r), false));
}

TEST_F(SimPersonnel, FreeStaffCandidatesAndTheSpecialManager) {
    SeasonState& s = sim_state();
    sim_manager_candidates(1);
    sim_scout_candidates(1);
    const StaffCandidate* managers = sim_manager_candidate_list();
    const StaffCandidate* scouts = sim_scout_candidate_list();
    int drawn = 0;
    // A list ends at its first entry with 0 years. The bound of 4 stops the scan when the list is
    // full.
    while (drawn < 4 && managers[drawn].years != 0) {
        ++drawn;
    }
    ASSERT_GE(drawn, 1);
    ASSERT_LE(drawn, 2);  // one drawn at most without code 20, plus the free one
    // The free candidate stands behind the drawn ones, so he is the last entry in use, with salary
    // 0 and class 0.
    const StaffCandidate& free = managers[drawn - 1];
    EXPECT_EQ(free.salary, 0);
    EXPECT_EQ(sim_manager_master(free.staff_id)->salary_class, 0);
    int scoutCount = 0;
    while (scoutCount < 4 && scouts[scoutCount].years != 0) {
        ++scoutCount;
    }
    ASSERT_GE(scoutCount, 1);
    EXPECT_EQ(scouts[scoutCount - 1].salary, 0);
    EXPECT_EQ(sim_scout_master(scouts[scoutCount - 1].staff_id)->scout_class, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(managers[i].staff_id, 621);
        EXPECT_NE(managers[i].staff_id, 622);
        EXPECT_NE(managers[i].staff_id, s.own.squad.manager.staff_id);
    }
    // 621 is offered while flag 32 is set and 33 is not; once he has left, never again.
    sim_game_flag_set(32);
    sim_manager_candidates(0);
    EXPECT_EQ(sim_special_manager_offers()[0].staff_id, 621);
    // Flag 32 is still set, so it is flag 33 alone that withdraws the offer; the slot must then
    // read 0.
    sim_game_flag_set(33);
    sim_manager_candidates(0);
    EXPECT_EQ(sim_special_manager_offers()[0].staff_id, 0);
}

TEST_F(SimPersonnel, EmptyListsAnswerNoPick) {
    SeasonState& s = sim_state();
    PersonnelCandidate c{};
    PersonnelCandidate none[1] = {};
    // A count of 0 and a list of one blank entry both have to give no pick: the second has an
    // entry, but no valid player id in it.
    EXPECT_EQ(sim_roster_pick_candidate(&c, none, 0, 2, -1), 0);
    EXPECT_EQ(sim_roster_pick_candidate(&c, none, 1, 2, -1), 0);
    // No id of that country and class: no random pick.
    EXPECT_EQ(sim_pick_available_player(&c, 99, 1), 0);
    EXPECT_EQ(sim_ai_sign_random_player(&c, 2, 99, 1), 0);
    // No computer club with room for foreigners: no offer.
    for (int club = 0; club < kSimClubIds; ++club) {
        const int country = sim_club_record(club)->country_id;
        ClubRoster& r = s.rosters[club];
        std::memset(r.entries, 0, sizeof r.entries);
        // Each roster is cleared and given up to five players from other countries to use up its
        // places for foreigners. The search starts again at id 1 for each club, so a player can
        // stand in several rosters here and the one-place check cannot be used.
        int k = 0;
        for (int id = 1; id < 14320 && k < 5; ++id) {
            const PlayerMaster* p = sim_player_master(id);
            if (p->player_id == id && p->country_id != country) {
                r.entries[k++].player_id = id;
            }
        }
    }
    s.month_seed = 2;
    sim_offers_make();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(sim_is_valid_player_id(sim_offer_entry(i).player)) << i;
    }
}

TEST_F(SimPersonnel, CommitmentDraw) {
    // It is static because the hooks are passed as lambdas without captures, and such a lambda can
    // reach a static variable but not an ordinary local one.
    static int offered = 0;
    sim_set_commitment_kinds(
        [](CommitmentCandidate* r, int index) {
            if (index >= 1 && index <= offered) {
                r->level = 1 + index % 5;
                return 1;
            }
            return 0;
        },
        [](int) { return 3; });
    CommitmentCandidate out[5];
    struct Case {
        int offered;
        int drawn;
    };
    // The draw fills at most five places: 20 kinds on offer give 5, while 3 give just 3.
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{20, 5}}) {
        offered = c.offered;
        EXPECT_EQ(sim_commitment_draw(out), c.drawn) << c.offered;
        // The whole row of five indexes is kept, unused places included, so the second draw has to
        // repeat those as well.
        std::vector<int> first;
        for (const CommitmentCandidate& k : out) {
            first.push_back(k.index);
        }
        sim_commitment_draw(out);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(out[i].index, first[i]) << c.offered;  // the same within a step
        }
    }
    int32_t* block = sim_history_record_ago(0)->season_words;
    std::memset(block, 0, 24);
    // With 0 in its second word the commitment is not stored, and the six words cleared just
    // before stay 0. With 2 in that place, below, the words are stored in order.
    sim_commitment_set({7, 0, 0, 0, 0, 0});
    EXPECT_EQ(block[0], 0);
    sim_commitment_set({7, 2, 3, 400, 5, 6});
    EXPECT_EQ(block[0], 7);
    EXPECT_EQ(block[1], 2);
    EXPECT_EQ(block[3], 400);
    // Null restores the built-in kinds: kind 0 is never offered, kind 135 always is.
    sim_set_commitment_kinds(nullptr, nullptr);
    CommitmentCandidate r;
    EXPECT_EQ(sim_commitment_offer(&r, 0), 0);
    EXPECT_NE(sim_commitment_offer(&r, 135), 0);
    EXPECT_EQ(r.level, 3);
}

TEST_F(SimPersonnel, MonthBodyStepsByMonth) {
    SeasonState& s = sim_state();
    const std::vector<uint8_t> start(reinterpret_cast<uint8_t*>(&s),
                                     reinterpret_cast<uint8_t*>(&s) + sizeof s);
    for (int month = 0; month < 12; ++month) {
        SCOPED_TRACE(month);
        // The start state comes back before each month, so a month is judged alone and not on what
        // the one before it left.
        std::memcpy(&s, start.data(), start.size());
        s.date.month = static_cast<uint8_t>(month);
        // A month has 8 steps, so this is the first step of the month.
        s.date.step = static_cast<uint8_t>(month * 8);
        // A short roster shows the filling, a trial player the trial steps.
        ClubRoster& r = s.rosters[6];
        // Club 6 is cut to ten players at most, so a count of 20 or more afterwards can only come
        // from the filling, which month 0 leaves out.
        for (int i = 10; i < 23; ++i) {
            r.entries[i] = {};
        }
        sim_trial_count() = 1;
        sim_trial_entry(0).player_id = s.free_agents[0].player_id;
        s.rosters[7].roster_flags |= 1u;
        sim_personnel_month_body();
        EXPECT_EQ(RosterCount(r) >= 20, month > 0);
        // Month 2 is the one that ends the trial: the entry is emptied and the roster flag 1 of
        // club 7 cleared. In another month both must survive the body.
        EXPECT_EQ(sim_trial_entry(0).player_id == 0, month == 2);
        EXPECT_EQ((s.rosters[7].roster_flags & 1u) == 0, month == 2);
        // The free-agent list is rebuilt in months 0, 4 and 8 from the pool (which the filling
        // of months 4 and 8 may have emptied), its players marked.
        const ScoutListEntry* list = sim_free_agent_list();
        int listed = 0;
        for (int i = 0; i < kSimFreeAgentSlots; ++i) {
            if (sim_is_valid_player_id(list[i].player_id)) {
                ++listed;
                EXPECT_TRUE(InPool(list[i].player_id));
                EXPECT_NE(sim_free_agent_entry(list[i].player_id)->flags & kRosterFreeAgent, 0u);
            }
        }
        // In a month between rebuilds the list must stay as empty as it was in the restored start
        // state.
        if (month % 4 != 0) {
            EXPECT_EQ(listed, 0);
        } else if (month == 0) {
            EXPECT_GT(listed, 0);
        }
        ExpectOnePlaceEach();
    }
}

TEST_F(SimPersonnel, FirstSeasonBodySkipsFillingButDrawsStaff) {
    SeasonState& s = sim_state();
    const std::vector<uint8_t> start(reinterpret_cast<uint8_t*>(&s),
                                     reinterpret_cast<uint8_t*>(&s) + sizeof s);
    // Index 0 is the first season, in which club 6 must stay short; with index 1 the same body has
    // to bring it back to 20 or more. The staff lists must be drawn in both.
    for (int year : {0, 1}) {
        std::memcpy(&s, start.data(), start.size());
        s.date.year_index = static_cast<uint16_t>(year);
        ClubRoster& r = s.rosters[6];
        for (int i = 10; i < 23; ++i) {
            r.entries[i] = {};
        }
        sim_personnel_season_body();
        EXPECT_EQ(RosterCount(r) >= 20, year > 0) << year;
        EXPECT_NE(sim_manager_candidate_list()[0].years, 0) << year;
        EXPECT_NE(sim_scout_candidate_list()[0].years, 0) << year;
    }
}

TEST_F(SimPersonnel, TrialPlayersDrawAtMostSixClubsAndOneClubCourtsOne) {
    SeasonState& s = sim_state();
    // Asks for seven players. Fewer may come, so the loops below run over the number answered,
    // which the trial count has to match.
    const int invited = sim_trial_invite(0, 7, 1);
    ASSERT_GT(invited, 0);
    EXPECT_LE(invited, 7);
    EXPECT_EQ(sim_trial_count(), invited);
    for (int i = 0; i < invited; ++i) {
        TrialEntry& t = sim_trial_entry(i);
        EXPECT_TRUE(t.age == 18 || t.age == 22);
        t.grade = 3;  // every club may take interest
        t.confirmed = 1;
    }
    for (int week = 0; week < 4; ++week) {
        sim_trial_interest_step(week);
    }
    // Counts for each club how many trial players it courts. The four weekly steps may add clubs
    // to a player, but no club may turn up with two.
    std::vector<int> courting(kSimClubIds, 0);
    for (int i = 0; i < invited; ++i) {
        const TrialEntry& t = sim_trial_entry(i);
        EXPECT_LE(t.club_count, 6);
        for (int c = 0; c < t.club_count; ++c) {
            ++courting[t.clubs[c]];
            EXPECT_LE(t.interest[c], 100);
        }
        if (t.winner != 0) {
            // The winner has to be one of the clubs that courted the player, and to be listed
            // there exactly once.
            EXPECT_EQ(std::count(t.clubs, t.clubs + t.club_count, t.winner), 1);
        }
    }
    for (int club = 0; club < kSimClubIds; ++club) {
        EXPECT_LE(courting[club], 1) << club;
    }
    // Month 1 brings the won players into their clubs' rosters.
    sim_trial_sign_won();
    for (int i = 0; i < invited; ++i) {
        const TrialEntry& t = sim_trial_entry(i);
        if (t.winner != 0) {
            // The lookup is compared by id, since only that shows that the entry answered is
            // really the won player's.
            EXPECT_EQ(sim_club_roster_entry(t.winner, t.player_id)->player_id, t.player_id);
        }
    }
    (void)s;
}

// The scouted player at random: a roster player of a domestic (or foreign) computer club in a
// region the scouting reaches, of a level class from the scout's level B to min(B + 2, 13) (5 when
// B is 2 or less); none without eligible players.
TEST_F(SimPersonnel, ScoutRandomPlayerKeepsToTheScoutsRegionsAndLevels) {
    SeasonState& s = sim_state();
    const ScoutMaster* scout = sim_scout_master(s.own.scout_staff.staff_id);
    const int low = scout->scout_class;
    // A scout of class 2 reaches up to 5, one of class 3 also to 5, and one of class 12 is held at
    // 13.
    const int high = low > 2 ? std::min(low + 2, 13) : 5;
    int found = 0;
    for (int round = 0; round < 20; ++round) {
        for (bool domestic : {true, false}) {
            // The -1 shows that a draw without a result still writes 0 to both outputs.
            int32_t player = -1;
            int32_t club = -1;
            if (sim_scout_random_player(&player, &club, domestic) == 0) {
                EXPECT_EQ(player, 0);
                EXPECT_EQ(club, 0);
                continue;
            }
            ++found;
            EXPECT_TRUE(sim_is_ai_club(club));
            EXPECT_EQ(sim_club_record(club)->country_id == 1, domestic);
            EXPECT_EQ(sim_club_roster_entry(club, player)->player_id, player);
            const int grade = sim_player_master(player)->exp_grade;
            EXPECT_GE(grade, low);
            EXPECT_LE(grade, high);
            const int region = sim_country_region(sim_club_record(club)->country_id);
            EXPECT_GT(sim_region_scouting_level(region), 0);
        }
    }
    // Without this the test would pass even if none of the forty draws found a player.
    EXPECT_GT(found, 0);
    // The same stream state draws the same player.
    RandomStreams::Seed(1, 77);
    int32_t a = 0;
    int32_t b = 0;
    int32_t club = 0;
    sim_scout_random_player(&a, &club, true);
    RandomStreams::Seed(1, 77);
    sim_scout_random_player(&b, &club, true);
    EXPECT_EQ(a, b);
    // Empties the rosters, so that there is nobody left to draw, whatever the regions allow.
    for (ClubRoster& r : s.rosters) {
        std::memset(r.entries, 0, sizeof r.entries);
    }
    a = -1;
    EXPECT_EQ(sim_scout_random_player(&a, &club, true), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(club, 0);
    // Nor where the scouting reaches no region.
    for (int id = 1; id < kSimClubIds; ++id) {
        if (sim_is_ai_club(id)) {
            FillRosterFromMaster(id);
        }
    }
    // The rosters were filled again just above, so the regions without knowledge are the only
    // thing left that can stop the draw.
    std::memset(s.own.step_bytes, 0, sizeof s.own.step_bytes);
    EXPECT_EQ(sim_scout_random_player(&a, &club, true), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(club, 0);
}

TEST_F(SimPersonnel, ScoutReportsNeverTakeTwoInARowFromOneClub) {
    SeasonState& s = sim_state();
    const int32_t* codes = sim_scout_master(s.own.scout_staff.staff_id)->codes;
    const int limit = std::count(codes, codes + 8, 1) != 0 ? 8 : 5;  // skill code 1: 8
    for (uint32_t word : {1u, 2u, 3u, 4u}) {
        s.step_seed = word;
        for (bool domestic : {true, false}) {
            int best = -1;
            const int n = sim_scout_report(&best, domestic);
            EXPECT_LE(n, limit);
            int slots = 0;
            // List 0 is the domestic one and 1 the foreign one. The call also tells how many slots
            // the list has.
            const ScoutListEntry* list = sim_scout_list(domestic ? 0 : 1, &slots);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(sim_club_record(list[i].club_id)->country_id == 1, domestic);
                EXPECT_EQ(sim_club_roster_entry(list[i].club_id, list[i].player_id)->player_id,
                          list[i].player_id);
                // The best grade reported must be at least that of each player on the list.
                EXPECT_GE(best, sim_player_master(list[i].player_id)->exp_grade);
                // Only neighbours are compared: a club may appear again further down the list.
                if (i > 0) {
                    EXPECT_NE(list[i].club_id, list[i - 1].club_id) << word << " " << i;
                }
            }
        }
    }
    sim_scout_month_step();
    int slots = 0;
    const ScoutListEntry* domestic = sim_scout_list(0, &slots);
    // Goes through all slots and skips the empty ones, because the month step does not answer how
    // many players it listed.
    for (int i = 0; i < slots; ++i) {
        if (domestic[i].player_id != 0) {
            EXPECT_NE(sim_roster_entry_ptr(domestic[i].player_id)->flags & kRosterScoutDomestic,
                      0u);
        }
    }
}

TEST_F(SimPersonnel, ValidateClampsTheListsOfALoadedState) {
    SeasonState& s = sim_state();
    sim_agreement_list()[2].player_id = 99999;
    sim_watch_list()[1].club_id = 500;
    sim_trial_count() = 40;
    sim_trial_entry(3).club_count = 9;
    sim_offer_entry(1).club = -4;
    s.free_agents[7].player_id = -3;
    // Six fields were spoilt above, so at least six corrections are due. Ids out of range become
    // 0, whereas counts are cut to their limit: 40 trial players to 10, and 9 clubs to 6.
    EXPECT_GE(sim_state_validate(s), 6);
    EXPECT_EQ(sim_agreement_list()[2].player_id, 0);
    EXPECT_EQ(sim_watch_list()[1].club_id, 0);
    EXPECT_EQ(sim_trial_count(), 10);
    EXPECT_EQ(sim_trial_entry(3).club_count, 6);
    EXPECT_EQ(sim_offer_entry(1).club, 0);
    // A second pass finds nothing more to correct, so the first one leaves a state that passes its
    // own check.
    EXPECT_EQ(sim_state_validate(s), 0);
}

namespace {

// Runs the month body on "simjinji" from a main thread that polls once a frame, waiting two
// vertical blanks a frame, or sleeping a second between polls; answers the polls seen.
std::vector<int32_t> RunThreadedMonth(bool frames, int32_t* started) {
    std::vector<int32_t> polls;
    host::startGuestThread("user_main", [&] {
        *started = sim_jinji_start();
        int32_t r = 1;
        // The guard ends the polling after 100,000 rounds, so a body that never finishes fails the
        // test instead of hanging it.
        for (int guard = 0; guard < 100000 && r == 1; ++guard) {
            r = sim_jinji_poll();
            polls.push_back(r);
            if (r == 1) {
                if (frames) {
                    // Two vertical blanks of a 60 Hz display.
                    sceKernelDelayThread(16683);
                    sceKernelDelayThread(16683);
                } else {
                    // The delay suspends the polling thread and so lets the body's thread run;
                    // here it sleeps a whole second where the other branch waits 2 x 16,683
                    // microseconds.
                    sceKernelDelayThread(1000000);
                }
            }
        }
        // One poll more after the body has finished. The caller leaves it out when it counts the
        // zeros.
        polls.push_back(sim_jinji_poll());
        return 0;
    });
    // The threads run inside this call. It returns once they have ended, so what the lambda
    // captured by reference is still alive while it is used.
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    return polls;
}

}  // namespace

TEST_F(SimPersonnel, MonthBodyOnTheThreadGivesTheSameStateWithOrWithoutFrames) {
    SeasonState& s = sim_state();
    s.date.month = 3;
    s.date.step = 24;
    const std::vector<uint8_t> start(reinterpret_cast<uint8_t*>(&s),
                                     reinterpret_cast<uint8_t*>(&s) + sizeof s);
    // The random streams are not part of the season state, so restoring the state alone would not
    // repeat the run; they are reset before both.
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    int32_t started = -1;
    const std::vector<int32_t> polls = RunThreadedMonth(true, &started);
    EXPECT_GE(started, 0);
    ASSERT_GE(polls.size(), 3u);
    EXPECT_EQ(polls.front(), 1);
    // The finished answer 0 comes exactly once before the extra poll, and the check below places
    // it right at the end of the polling loop.
    EXPECT_EQ(std::count(polls.begin(), polls.end() - 1, 0), 1);
    EXPECT_EQ(polls[polls.size() - 2], 0);
    const auto withFrames = StateDigest();
    std::memcpy(&s, start.data(), start.size());
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    RunThreadedMonth(false, &started);
    // The polling thread's waits must not influence the result: both runs have to agree in every
    // byte of the state.
    EXPECT_EQ(StateDigest(), withFrames);
}

TEST_F(SimPersonnel, RefusedThreadRunsTheBodyOnTheCaller) {
    // Static for the same reason as in the commitment test: the hook is a lambda without captures.
    static SceUID bodyThread = -1;
    sim_jinji_set_body_hook([](int32_t) { bodyThread = sceKernelGetThreadId(); });
    SceUID mainThread = 0;
    int32_t started = 0;
    int32_t poll = -1;
    host::startGuestThread("user_main", [&] {
        mainThread = sceKernelGetThreadId();
        // No memory left for another thread's stack: the create call fails.
        std::vector<SceUID> fill;
        // Takes the largest free block again and again until less than 0x100 bytes in one piece
        // remain, too little for a thread's stack.
        while (host::partitionMaxFree(kPartitionUser) >= 0x100) {
            const SceUID block =
                sceKernelAllocPartitionMemory(kPartitionUser, "fill", PSP_SMEM_Low,
                                              host::partitionMaxFree(kPartitionUser), nullptr);
            if (block < 0) {
                break;
            }
            fill.push_back(block);
        }
        // The start answers an error code, yet the body has run by the time it returns, on the
        // thread that called it. The poll straight after therefore finds it finished.
        started = sim_jinji_start_alt();
        poll = sim_jinji_poll_alt();
        for (SceUID block : fill) {
            sceKernelFreePartitionMemory(block);
        }
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    // The hook outlives the fixture, so it is taken out before a later test can run into it.
    sim_jinji_set_body_hook(nullptr);
    EXPECT_LT(started, 0);
    EXPECT_EQ(poll, 0);  // busy was never left set
    EXPECT_EQ(bodyThread, mainThread);
}

TEST_F(SimPersonnel, RegionKnowledgeKeepsItsClassAndItsRange) {
    struct Case {
        int before, add, after;
    };
    // Class 1 or more never falls below 64; class 0 moves freely; the byte stays in 0..255.
    const Case cases[] = {{100, -60, 64}, {64, -1, 64}, {40, 16, 56},   {10, -20, 0},
                          {250, 16, 255}, {63, 1, 64},  {130, -10, 120}};
    // 100 - 60 would be 40 and is held at 64. 40 starts below 64, so it may move freely to 56, and
    // 250 + 16 = 266 stops at 255.
    for (const Case& c : cases) {
        sim_state().own.step_bytes[3] = static_cast<uint8_t>(c.before);
        sim_region_knowledge_add(3, c.add);
        EXPECT_EQ(sim_state().own.step_bytes[3], c.after) << c.before << " " << c.add;
    }
    // An index outside the range must be dropped, not clamped: -1 taken as region 0 would turn
    // this 7 into 17.
    sim_state().own.step_bytes[0] = 7;
    sim_region_knowledge_add(15, 10);  // outside 0..14: nothing
    sim_region_knowledge_add(-1, 10);
    EXPECT_EQ(sim_state().own.step_bytes[0], 7);
}

TEST_F(SimPersonnel, ThreeSeasonsKeepRostersPlacesAndBuffersAndRepeat) {
    SeasonState& s = sim_state();
    int players = 0;
    for (int id = 1; id < 14320; ++id) {
        players += sim_player_master(id)->player_id == id ? 1 : 0;
    }
    EXPECT_EQ(players, 14319);
    int pooled = 0;
    for (const FreeAgentEntry& e : s.free_agents) {
        pooled += sim_is_valid_player_id(e.player_id) ? 1 : 0;
    }
    EXPECT_EQ(pooled, 500);
    int full = 0;
    for (const ClubRoster& r : s.rosters) {
        full += RosterCount(r) == 23 ? 1 : 0;
    }
    EXPECT_GE(full, 200);
    // With year index 0 the season body would skip the filling, so the run starts at 1.
    s.date.year_index = 1;
    const std::vector<uint8_t> start(reinterpret_cast<uint8_t*>(&s),
                                     reinterpret_cast<uint8_t*>(&s) + sizeof s);
    std::array<uint8_t, 16> digests[2];
    // Both rounds start from the same state and the same seeds, so equal digests at the end show
    // that three seasons depend on nothing else.
    for (auto& digest : digests) {
        std::memcpy(&s, start.data(), start.size());
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        for (int season = 0; season < 3; ++season) {
            for (int month = 0; month < 12; ++month) {
                SCOPED_TRACE(season * 100 + month);
                s.date.month = static_cast<uint8_t>(month);
                s.date.step = static_cast<uint8_t>(month * 8);
                sim_personnel_month_body();
                // Checked after every month, so a buffer that was not given back is reported in
                // the month that took it. SCOPED_TRACE names it as season x 100 + month, for
                // example 203.
                ASSERT_EQ(sim_work_taken(), 0);
                ExpectOnePlaceEach();
            }
            sim_personnel_season_body();
            ASSERT_EQ(sim_work_taken(), 0);
            ExpectOnePlaceEach();
            // The season body has to run before the index moves on, because it reads the season it
            // closes from there.
            s.date.year_index = static_cast<uint16_t>(s.date.year_index + 1);
        }
        int signedUp = 0;
        for (const ClubRoster& r : s.rosters) {
            signedUp += RosterCount(r);
        }
        // 200 clubs with 20 players make 4,000, and the rosters together must still hold more than
        // that after three seasons.
        EXPECT_GT(signedUp, 200 * 20);
        digest = StateDigest();
    }
    EXPECT_EQ(digests[0], digests[1]);
}
