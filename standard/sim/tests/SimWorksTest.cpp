// Building works: the weekly countdown with its notices, the facility lists, the stadium and
// clubhouse works, the unlock states and the discounts.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_construction.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The parts of a report record that the tests look at: words 0, 2 and 3. Word 1 is dropped.
struct Notice {
    int type;
    int a;
    int b;
};
// Held at namespace scope because the report sink is a plain function without a context argument.
// SetUp empties it so that counts start from zero in each test.
std::vector<Notice> gNotices;

// Copies the words out with memcpy, so the record needs no particular alignment; it must hold at
// least 16 bytes.
void keepNotice(const uint8_t* record) {
    int32_t w[4];
    std::memcpy(w, record, sizeof w);
    gNotices.push_back({w[0], w[2], w[3]});
}
// Ageing does nothing here, so collected notices stay in the list however many steps a test runs.
void noAge() {}

// Writes a 32-bit value into a table row at a byte offset, in the host's byte order. The row must
// already reach at + 4 bytes, as nothing is resized.
void put32(std::vector<uint8_t>& row, int at, int32_t v) {
    std::memcpy(row.data() + at, &v, 4);
}

// Stadium facilities 0..39: item id n, group n % 5, 10,000 in cost, 2 weeks, grade 1; item 7
// builds in 0 weeks, item 9 has grade 0; items 1..12 add 10,000 supporters of potential.
simtables::RawTable StadiumFacilities() {
    simtables::RawTable t{16, {}};
    for (int n = 0; n < kSimStadiumFacilities; ++n) {
        std::vector<uint8_t> row(16, 0);
        put32(row, 0, n);
        put32(row, 4, n % 5);
        // The cost byte counts thousands: 10 stands for 10,000.
        row[8] = 10;
        row[9] = n == 7 ? 0 : 2;
        row[10] = n == 9 ? 0 : 1;
        row[11] = 1;
        // The potential byte counts tens of thousands of supporters, so 1 adds 10,000 on
        // completion.
        row[14] = n >= 1 && n <= 12 ? 1 : 0;
        t.rows.push_back(row);
    }
    return t;
}

// Clubhouse facilities 0..33: item id n, 10,000 in cost, 1 week, grade 1.
simtables::RawTable ClubhouseFacilities() {
    simtables::RawTable t{24, {}};
    for (int n = 0; n < kSimClubhouseFacilities; ++n) {
        std::vector<uint8_t> row(24, 0);
        put32(row, 0, n);
        row[8] = 1;
        row[9] = 1;
        row[10] = 1;
        t.rows.push_back(row);
    }
    return t;
}

// Stadium kinds 0..10: rank k, 3 weeks to rebuild, 10,000 seats, grade limit 12, rebuilt into
// kind k + 1; expansion stages of 1, 2 and 3 weeks, finishing of 1 week; 1..4 thousand seats
// by stage.
simtables::RawTable StadiumKinds() {
    simtables::RawTable t{40, {}};
    for (int k = 0; k <= 10; ++k) {
        std::vector<uint8_t> row(40, 0);
        put32(row, 0, k);
        row[5] = 3;
        row[6] = 10;
        row[7] = 12;
        // The last kind names 0 as its successor, meaning there is nothing to rebuild into.
        put32(row, 8, k < 10 ? k + 1 : 0);
        // Three stages can be built, so the week bytes come in threes; the seat bytes below come
        // in fours because stage 0 has seats too.
        for (int s = 0; s < 3; ++s) {
            row[17 + s] = static_cast<uint8_t>(s + 1);
            row[21 + s] = 1;
        }
        // Seats add up over the stages reached: at stage 1 the extra is 1 + 2 thousand, giving
        // 13,000 with the 10,000 base seats.
        for (int s = 0; s < 4; ++s) {
            row[32 + s] = static_cast<uint8_t>(s + 1);
        }
        t.rows.push_back(row);
    }
    return t;
}

// Clubhouse levels 0..2: 2 weeks each, grade limits 5, 10, 20.
simtables::RawTable ClubhouseLevels() {
    return simtables::RawTable{3, {{0, 2, 5}, {0, 2, 10}, {0, 2, 20}}};
}

// Replaces four raw tables of the default world with the regular ones above, so that the expected
// countdowns, prices and grade sums can be worked out by hand.
simtables::World WorksWorld() {
    simtables::World w = simtables::defaultWorld();
    w.raw[36] = StadiumFacilities();
    w.raw[37] = ClubhouseFacilities();
    w.raw[54] = StadiumKinds();
    w.raw[65] = ClubhouseLevels();
    return w;
}

// Loads the works world and diverts the report sink into gNotices. Tests start with stadium kind
// 1, one million in funds and a supporter potential of 50,000, and then drive the works through
// Steps.
class SimWorks : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: the platform is reset first, then the memory manager starts, and then
        // the archive is loaded. The season values are set after the load, which would otherwise
        // come on top of them.
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>(WorksWorld());
        ASSERT_EQ(archive->status, kSimArchiveOk);
        // This field is the stadium kind: the facility ranks and the rebuild options are judged
        // from it.
        sim_state().own.club_value_b = 1;
        sim_state().own.funds = 1000000;
        sim_state().own.hometown_figure = 50000;
        gNotices.clear();
        sim_set_report_sink(keepNotice, noAge);
    }
    void TearDown() override {
        // The sink is global and outlives the fixture, so the game's own notice functions are put
        // back for later tests.
        sim_set_report_sink(flow_notice_add, flow_notice_age);
        // The archive is released while the memory manager is still running.
        archive.reset();
        GetMemoryManager().Term();
    }
    static int NoticesOf(int type) {
        int n = 0;
        for (const Notice& x : gNotices) {
            n += x.type == type ? 1 : 0;
        }
        return n;
    }
    // One call of the works step is half a week of building time: a countdown starts at twice the
    // weeks in the table.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            sim_week_works_step();
        }
    }
    std::unique_ptr<LoadedArchive> archive;
};

// Runs two stadium facilities and one clubhouse facility side by side to show when each finishes
// and what completion leaves behind: built state, completed mark, date, and either potential or a
// notice.
TEST_F(SimWorks, FacilitiesCompleteAfterTwiceTheirWeeks) {
    WorksRecord& w = sim_works();
    sim_stadium_facility_add(1, 0);   // potential: listed, no notice
    sim_stadium_facility_add(13, 0);  // no potential: notice 3
    sim_clubhouse_facility_add(4, 0);
    EXPECT_EQ(w.stadium[0].item_id, 1);
    // Two weeks in the table give a countdown of 4; the clubhouse facility's single week gives 2.
    EXPECT_EQ(w.stadium[0].countdown, 4);
    EXPECT_EQ(w.clubhouse[0].countdown, 2);
    // Ordering alone adds no supporters; the potential of item 1 arrives on completion.
    EXPECT_EQ(sim_supporter_potential(), 50000);
    // The works step does not move the date, so the entries finished below are stamped with
    // exactly this year and step.
    sim_state().date.year_index = 3;
    sim_state().date.step = 41;
    // Three steps take the stadium countdown from 4 to 1, while the clubhouse countdown of 2 has
    // run out on the way.
    Steps(3);
    EXPECT_FALSE(sim_stadium_facility_built(1));
    EXPECT_TRUE(sim_clubhouse_facility_built(4));
    EXPECT_EQ(NoticesOf(4), 1);
    Steps(1);
    EXPECT_TRUE(sim_stadium_facility_built(1));
    EXPECT_TRUE(sim_stadium_facility_completed_test(1));
    EXPECT_TRUE(sim_stadium_facility_completed_test(13));
    EXPECT_EQ(sim_supporter_potential(), 60000);
    // A facility with potential goes into the new-facility list instead of raising notice 3; item
    // 13 has no potential and takes the notice.
    EXPECT_EQ(w.new_facilities[0], 1);
    EXPECT_EQ(NoticesOf(3), 1);
    EXPECT_EQ(gNotices.back().a, 13);
    EXPECT_EQ(w.stadium[0].completion_year, 3);
    EXPECT_EQ(w.stadium[0].completion_step, 41);
}

TEST_F(SimWorks, ZeroWeekFacilityNeverCompletes) {
    sim_stadium_facility_add(7, 0);
    ASSERT_EQ(sim_works().stadium[0].item_id, 7);
    Steps(10);
    // The countdown starts at 0, and the step passes over such an entry instead of completing it,
    // so neither mark, notice nor potential follows.
    EXPECT_EQ(sim_works().stadium[0].countdown, 0);
    EXPECT_FALSE(sim_stadium_facility_completed_test(7));
    EXPECT_TRUE(gNotices.empty());
    EXPECT_EQ(sim_supporter_potential(), 50000);
}

TEST_F(SimWorks, EleventhFacilityOfAStepGetsItsPotentialButNoEntry) {
    sim_state().own.club_value_b = 4;                                        // reaches every rank
    const std::array<int, 11> items = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12};  // 7 builds in 0 weeks
    for (int n : items) {
        sim_stadium_facility_add(n, 0);
    }
    // Each item takes 2 weeks, so all eleven finish together in the fourth step and compete for
    // the ten places of the new-facility list.
    Steps(4);
    const WorksRecord& w = sim_works();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(w.new_facilities[k], items[k]);
    }
    EXPECT_TRUE(sim_stadium_facility_completed_test(12));
    // The potential does not depend on getting a place: 50,000 + 11 * 10,000 = 160,000, item 12
    // included.
    EXPECT_EQ(sim_supporter_potential(), 50000 + 11 * 10000);
    // Item 12, left without a place, does not fall back to a notice either.
    EXPECT_TRUE(gNotices.empty());
}

TEST_F(SimWorks, InstantAddAndRemoval) {
    // The second argument 1 completes the facility within the call: built, marked and counted
    // without a single step.
    sim_stadium_facility_add(2, 1);
    EXPECT_TRUE(sim_stadium_facility_built(2));
    EXPECT_TRUE(sim_stadium_facility_completed_test(2));
    EXPECT_EQ(sim_supporter_potential(), 60000);
    sim_stadium_facility_add(3, 0);  // still building
    // Removal takes off the item's 10,000 even though building had not finished, so 60,000 drops
    // to 50,000 while item 2 still stands.
    sim_stadium_facility_remove(3);
    EXPECT_EQ(sim_supporter_potential(), 50000);
    EXPECT_EQ(sim_works().stadium[1].item_id, 0);
    sim_stadium_facility_add(9, 1);  // grade 0: never removable
    sim_stadium_facility_remove(9);
    EXPECT_TRUE(sim_stadium_facility_built(9));
    sim_clubhouse_facility_add(20, 1);
    sim_clubhouse_facility_add(21, 1);
    // Both were added the same way, so the difference comes from the id: 20 refuses removal and 21
    // allows it.
    sim_clubhouse_facility_remove(20);
    sim_clubhouse_facility_remove(21);
    EXPECT_TRUE(sim_clubhouse_facility_built(20));
    EXPECT_FALSE(sim_clubhouse_facility_built(21));
    // A full list takes nothing more.
    for (int i = 0; i < kSimFacilityListSlots; ++i) {
        sim_works().clubhouse[i].item_id = 30;
    }
    // An instant add needs a free slot as well; with none left the call changes nothing.
    sim_clubhouse_facility_add(4, 1);
    EXPECT_FALSE(sim_clubhouse_facility_built(4));
}

TEST_F(SimWorks, StadiumWorksOneAtATime) {
    WorksRecord& w = sim_works();
    EXPECT_FALSE(sim_stadium_finishing_allowed());  // stage 0
    ASSERT_EQ(sim_stadium_expansion_start(), 1);
    EXPECT_EQ(w.works_countdown, 2);  // stage 1: 1 week
    EXPECT_TRUE(sim_stadium_expansion_busy());
    // Expansion and finishing share one countdown, so while it runs both starts are refused with
    // 0.
    EXPECT_EQ(sim_stadium_finishing_start(), 0);
    EXPECT_EQ(sim_stadium_expansion_start(), 0);
    Steps(2);
    EXPECT_EQ(w.expansion_stage, 1);
    EXPECT_EQ(NoticesOf(10), 1);
    // Seats of stages 0 and 1 count together: 10,000 + 1,000 + 2,000 = 13,000.
    EXPECT_EQ(sim_stadium_capacity(), 10000 + (1 + 2) * 1000);
    ASSERT_EQ(sim_stadium_finishing_start(), 1);
    Steps(2);
    EXPECT_EQ(w.finishing_done, 1);
    EXPECT_EQ(NoticesOf(11), 1);
    // Finishing is allowed once per stage: not at stage 0, and not again after it is done.
    EXPECT_FALSE(sim_stadium_finishing_allowed());
    w.expansion_stage = 3;
    w.target_stage = 3;
    EXPECT_EQ(sim_stadium_expansion_start(), 0);  // stage 3 is the last
}

TEST_F(SimWorks, RebuildNeedsItsProgressFlag) {
    sim_state().own.club_value_b = 3;
    int32_t kinds[2];
    int32_t states[2];
    // The call fills two pairs of kind and state. Kind 3 has a single successor, kind 4, so the
    // second pair stays at kind 0.
    sim_stadium_rebuild_options(kinds, states);
    EXPECT_EQ(kinds[0], 4);
    EXPECT_EQ(states[0], 2);
    EXPECT_EQ(kinds[1], 0);
    // State 2 means the kind is known but still locked; the start is refused until game flag 26 is
    // set.
    EXPECT_EQ(sim_stadium_rebuild_start(4), 0);
    sim_game_flag_set(26);
    ASSERT_EQ(sim_stadium_rebuild_start(4), 1);
    sim_stadium_rebuild_options(kinds, states);
    EXPECT_EQ(states[0], 3);
    // Set while the rebuild runs, to show that completion puts the new stadium back to stage 0.
    sim_works().expansion_stage = 2;
    // Three weeks are six steps.
    Steps(6);
    EXPECT_EQ(sim_stadium_kind(), 4);
    EXPECT_EQ(sim_works().expansion_stage, 0);
    EXPECT_EQ(sim_works().rebuild_target, 0);
    // Completion sets a progress flag of its own besides raising notice 8, which carries the new
    // kind.
    EXPECT_TRUE(sim_game_flag_test(50));
    ASSERT_EQ(NoticesOf(8), 1);
    EXPECT_EQ(gNotices.back().a, 4);
}

TEST_F(SimWorks, ClubhouseUpgradesToLevelTwo) {
    EXPECT_EQ(sim_clubhouse_upgrade_state(), 0);
    ASSERT_EQ(sim_clubhouse_upgrade_start(), 1);
    EXPECT_EQ(sim_clubhouse_upgrade_state(), 3);
    // Each level takes 2 weeks, so four steps per upgrade. The state reads 0 when an upgrade can
    // start, 3 while one runs and 4 at the last level, where a start returns 0.
    Steps(4);
    EXPECT_EQ(sim_works().clubhouse_level, 1);
    ASSERT_EQ(sim_clubhouse_upgrade_start(), 1);
    Steps(4);
    EXPECT_EQ(sim_works().clubhouse_level, 2);
    EXPECT_EQ(NoticesOf(9), 2);
    EXPECT_EQ(sim_clubhouse_upgrade_state(), 4);
    EXPECT_EQ(sim_clubhouse_upgrade_start(), 0);
}

TEST_F(SimWorks, UnlockStates) {
    // Facilities 0 and 39 are never offered, even from the list.
    sim_works().stadium[0].item_id = 39;
    EXPECT_EQ(sim_stadium_facility_unlock_state(0), 3);
    EXPECT_EQ(sim_stadium_facility_unlock_state(39), 3);
    EXPECT_EQ(sim_stadium_facility_unlock_state(1), 5);
    // The facility asks for rank 2 and the stadium is of kind 1.
    EXPECT_EQ(sim_stadium_facility_unlock_state(5), 3);  // rank 1 < 2
    sim_state().own.club_value_b = 4;                    // kind 4 always reaches
    EXPECT_EQ(sim_stadium_facility_unlock_state(5), 4);
    sim_state().own.club_value_b = 1;
    EXPECT_EQ(sim_stadium_facility_unlock_state(21), 3);
    // Facility 21 depends on 2 and 4 having been completed. The marks alone satisfy it; neither
    // facility is in the list.
    sim_stadium_facility_completed_mark(2);
    sim_stadium_facility_completed_mark(4);
    EXPECT_EQ(sim_stadium_facility_unlock_state(21), 4);
    // A clubhouse facility in the list is 0 whatever its condition.
    sim_works().clubhouse[0].item_id = 3;
    EXPECT_EQ(sim_clubhouse_facility_unlock_state(3), 0);
    EXPECT_EQ(sim_clubhouse_facility_unlock_state(6), 3);  // level 2 needed
    // The field is raised directly, as the condition looks at the level reached and not at how it
    // was reached.
    sim_works().clubhouse_level = 2;
    EXPECT_EQ(sim_clubhouse_facility_unlock_state(6), 4);
    EXPECT_EQ(sim_clubhouse_facility_unlock_state(1), 5);
    EXPECT_EQ(sim_clubhouse_facility_unlock_state(0), 4);
}

TEST_F(SimWorks, GradeLimitAndMoney) {
    // Grade limit 12: the list holds 11 grade points (item 39 sits in it too).
    for (int i = 0; i < 11; ++i) {
        sim_works().stadium[i].item_id = 39;
    }
    EXPECT_EQ(sim_stadium_facility_unlock_state(1), 5);  // 11 + 1 == 12 is still open
    sim_works().stadium[11].item_id = 39;
    // With twelve points in the list, one more would make 13, above the limit of 12, and the state
    // turns to 1. The grade limit is thus hit although there is money enough.
    EXPECT_EQ(sim_stadium_facility_unlock_state(1), 1);
    sim_works().stadium[11].item_id = 0;
    struct Case {
        int funds;
        int discount;
        int state;
    };
    // Funds equal to the discounted price are enough: 20 percent off 10,000 is 8,000, so 8,000
    // passes and 7,999 gives state 2. At 100 percent the facility is free, and 101 is ignored,
    // leaving the full price.
    for (const Case c : {Case{10000, 0, 5}, Case{9999, 0, 2}, Case{0, 100, 5}, Case{8000, 20, 5},
                         Case{7999, 20, 2}, Case{9999, 101, 2}}) {
        sim_state().own.funds = c.funds;
        sim_stadium_facility_discounts()[1] = static_cast<uint8_t>(c.discount);
        EXPECT_EQ(sim_stadium_facility_unlock_state(1), c.state) << c.funds << " " << c.discount;
    }
}

TEST_F(SimWorks, DiscountInSinglePrecision) {
    struct Case {
        int amount;
        int percent;
        int price;
    };
    // The exact price at 16 percent is 126,000, but the single-precision product lands just below
    // it and the cut to an integer gives 125,999. Percentages above 100 leave the amount
    // unchanged.
    for (const Case c : {Case{150000, 16, 125999}, Case{150000, 0, 150000}, Case{150000, 100, 0},
                         Case{150000, 101, 150000}, Case{150000, 255, 150000}}) {
        EXPECT_EQ(sim_discounted(c.amount, c.percent), c.price) << c.percent;
    }
    sim_clubhouse_facility_discounts()[5] = 50;
    sim_works_discount_percent() = 10;
    EXPECT_EQ(sim_clubhouse_facility_discount(5, 10000), 5000);
    EXPECT_EQ(sim_works_discount(10000), 9000);
    // Stadium facilities have a discount table of their own, so the 50 percent of clubhouse
    // facility 5 does not reach stadium facility 5.
    EXPECT_EQ(sim_stadium_facility_discount(5, 10000), 10000);
}

TEST_F(SimWorks, UnlockNoticesOnceForNewlyOpened) {
    sim_post_facility_unlock_notices();
    const int first = static_cast<int>(gNotices.size());
    EXPECT_GT(first, 0);
    for (const Notice& n : gNotices) {
        EXPECT_EQ(n.type, 18);
    }
    EXPECT_TRUE(sim_stadium_facility_reported_test(1));  // open from the start: no notice
    EXPECT_FALSE(sim_stadium_facility_reported_test(21));
    // The first call marked what it reported, so a repeat with nothing changed adds no notice.
    sim_post_facility_unlock_notices();
    EXPECT_EQ(static_cast<int>(gNotices.size()), first);
    // Completing 2 and 4 opens facility 21, and the next call posts exactly that one.
    sim_stadium_facility_completed_mark(2);
    sim_stadium_facility_completed_mark(4);
    sim_post_facility_unlock_notices();
    ASSERT_EQ(static_cast<int>(gNotices.size()), first + 1);
    EXPECT_EQ(gNotices.back().a, 21);
    EXPECT_EQ(gNotices.back().b, 0);
}

TEST_F(SimWorks, ListsMapOntoTheSavedRecord) {
    // The existing facility queries read the clubhouse list; the planned space the stadium list.
    sim_facility_slot_set(2, 25, 0);
    EXPECT_TRUE(sim_clubhouse_facility_built(25));
    EXPECT_EQ(sim_facility_ready(25), 1);
    EXPECT_EQ(sim_facility_ready(0), 0);  // a free slot is no facility
    sim_plan_item_add(3, 1);
    sim_plan_item_add(4, 1);
    // The two planned items have grade 1 each, and both sums read the same stadium list.
    EXPECT_EQ(sim_planned_space_sum(), 2);
    EXPECT_EQ(sim_stadium_facility_grade_sum(), 2);
    // Pins the saved layout: the stadium list starts at byte 0 and the clubhouse list at byte 324,
    // with 12 bytes per entry and the item id first. Clubhouse slot 2 is therefore at 324 + 24 =
    // 348. Moving these fields would misread saved data.
    const uint8_t* bytes = sim_state().own.club_management;
    int32_t first;
    std::memcpy(&first, bytes, 4);
    EXPECT_EQ(first, 3);
    std::memcpy(&first, bytes + 324 + 2 * 12, 4);
    EXPECT_EQ(first, 25);
    // A load clamps the ids and stages.
    sim_works().stadium[5].item_id = 4000;
    sim_works().expansion_stage = 9;
    // The result counts the corrected fields: item 4000 becomes 39, and stage 9 becomes 3.
    EXPECT_EQ(sim_works_validate(sim_state()), 2);
    EXPECT_EQ(sim_works().stadium[5].item_id, 39);
    EXPECT_EQ(sim_works().expansion_stage, 3);
}

}  // namespace

namespace {

// The construction menus' names over the works: the kind-34 discount of building work, the
// clubhouse types' discounts by kind, orders and statuses, and the effect levels.
TEST_F(SimWorks, ConstructionNamesServeTheMenus) {
    sim_works_discount_percent() = 16;
    sim_clubhouse_facility_discounts()[3] = 10;
    // Kind 34 takes the building work discount, kinds that are clubhouse facilities take their own
    // entry (10 percent off 100,000 is 90,000), and 35 gets none.
    EXPECT_EQ(sim_construction_discounted_cost(34, 150000), 125999);
    EXPECT_EQ(sim_building_work_discounted_cost(150000), 125999);
    EXPECT_EQ(sim_construction_discounted_cost(3, 100000), 90000);
    EXPECT_EQ(sim_construction_discounted_cost(35, 100000), 100000);
    EXPECT_EQ(sim_clubhouse_facility_order_status(4), 5);
    // With 0 as second argument the order is built over time: 1 week gives the countdown of 2
    // below.
    sim_clubhouse_facility_order(4, 0);
    EXPECT_EQ(sim_clubhouse_facility_list()[0].item_id, 4);
    EXPECT_EQ(sim_clubhouse_facility_list()[0].countdown, 2);
    EXPECT_EQ(sim_clubhouse_facility_order_status(4), 0);
    // A facility still under construction already counts as removable, while 20 is refused.
    EXPECT_TRUE(sim_clubhouse_facility_is_removable(4));
    EXPECT_FALSE(sim_clubhouse_facility_is_removable(20));
    EXPECT_EQ(sim_clubhouse_expansion_status(), 0);
    EXPECT_EQ(sim_clubhouse_expansion_start(), 1);
    EXPECT_TRUE(sim_clubhouse_expansion_in_progress());
    EXPECT_EQ(sim_clubhouse_expansion_status(), 3);
    FacilityEffectLevel levels[8];
    sim_facility_effect_levels(levels);
    // The types of this world carry no effect levels: no bonus, the totals are the bases.
    for (const FacilityEffectLevel& l : levels) {
        EXPECT_EQ(l.bonus, 0);
        EXPECT_EQ(l.total, l.base);
    }
}

}  // namespace
