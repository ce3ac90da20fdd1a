// The study transfer: the player list's rows and messages, the club list's plans, price and
// question, the region chooser closing with it, and the cut to 36 destinations; on the real
// menu task with a scripted pad.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/menu/player/AreaListScreen.h"
#include "standard/menu/player/MenuCtrl_JinjiStudyIseki.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/StudyScreens.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_menu_personnel.h"
#include "standard/sim/sim_records.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/PersonnelMenuFixtures.h"

namespace {

constexpr uint32_t kPlListSlot = 4980736u;
constexpr uint32_t kRegionSlot = 1048576u;
constexpr uint32_t kClubListSlot = 1572864u;
// Region 3 gets 37 destinations, one more than the club list holds, so the cut shows; region 4,
// with two, stays below it.
constexpr int32_t kBusyRegion = 3;
constexpr int32_t kSmallRegion = 4;

// Clubs 2..38 are the busy region's destinations, 40 and 41 the small one's.
std::vector<int32_t> BusyClubs() {
    // Ids are pushed in rising order because the tests compare the club list with this vector by
    // index; its first element, club 2, is the one chosen by pressing circle at once.
    std::vector<int32_t> v;
    for (int32_t id = 2; id <= 38; ++id) {
        v.push_back(id);
    }
    return v;
}

// Fixture with a disc on which just two regions have study destinations. Each test passes Run a
// body that drives the controller and, last, a function that prepares the season data the body
// relies on.
class StudyTransfer : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc([](simtables::World& w) {
            // A row is two 32-bit values copied in the machine's byte order, the region at offset
            // 0 and the club at offset 4, which gives the 8-byte row width declared for the table
            // below.
            auto pair = [](int32_t key, int32_t club) {
                std::vector<uint8_t> row(8);
                std::memcpy(row.data(), &key, 4);
                std::memcpy(row.data() + 4, &club, 4);
                return row;
            };
            simtables::RawTable t{8, {}};
            for (int32_t id : BusyClubs()) {
                t.rows.push_back(pair(kBusyRegion, id));
            }
            t.rows.push_back(pair(kSmallRegion, 40));
            t.rows.push_back(pair(kSmallRegion, 41));
            // The whole table is replaced, not extended, so a region without a row here, such as
            // region 1, has no destination and the chooser must refuse it.
            w.raw[103] = t;
        });
        const std::string disc = (AppRoot() / "disc").string();
        // A failed write is fatal: gtest then skips the test body, so no menu runs on a
        // half-written disc.
        for (const auto& [id, data] : stdfix::personnelMenuFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 199, stdfix::sampleLayoutPack(199)));
        // The registry is emptied first, so controllers registered by an earlier test don't carry
        // over into this one.
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    // Every destination club on good terms with the own club.
    static void Befriend() {
        // This covers ids 1 to 237, which takes in every destination the table above can name.
        for (int32_t id = 1; id < 238; ++id) {
            sim_state().own.club_bytes[id] = 192;
        }
    }
    // A handle without a screen counts as not waiting, so this can be polled before the screen
    // exists. Tests press a button once it holds, when the screen is ready for input.
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        MenuScreen* s = c.GetScreen(handle);
        return s != nullptr && s->GetStatus() == 3;
    }
    // Builds the list entry a player row would hand on. Fields other than the member and the club
    // stay zero, and since the member is a copy, later changes to the squad don't reach the entry.
    static PlayerListEntry EntryOf(int32_t slot) {
        PlayerListEntry e;
        std::memset(static_cast<void*>(&e), 0, sizeof e);
        std::memcpy(&e.member, &sim_state().own.squad.members[slot], sizeof e.member);
        e.club_id = sim_state().own.squad.club_id;
        return e;
    }
    // Plans count from 0, so plan 1 reads byte 52 and a byte of 30 there means 3000. The byte is
    // read as unsigned, so no price exceeds 25500.
    static int32_t Price(int32_t club, int32_t plan) {
        return reinterpret_cast<const uint8_t*>(sim_club_record(club))[51 + plan] * 100;
    }
};

// With three players away every row is unavailable and says 1420.
TEST_F(StudyTransfer, ThreePlayersAwayBlockEveryRow) {
    Run<MenuCtrl_JinjiStudyIsekiPlList>(
        "MenuCtrl_JinjiStudyIsekiPlList", "STUDYISEKI_PL_LIST", kPlListSlot, nullptr, 0,
        [&](MenuCtrl_JinjiStudyIsekiPlList& c) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            ASSERT_EQ(c.EntryCount(), 20);
            for (int32_t i = 0; i < c.EntryCount(); ++i) {
                EXPECT_EQ(c.Entry(i).unavailable, 1) << i;
            }
            EXPECT_TRUE(Until([&] { return c.MessageShown() == 1420; }));
        },
        [] {
            playertest::FillOwnSquad(20);
            // The away records go into slots 20 to 22, past the 20 squad slots filled above, so
            // the rows are blocked by the number of players away and not by a flag of their own.
            for (int32_t i = 0; i < 3; ++i) {
                sim_state().own.away_record.away[20 + i].player_id =
                    playertest::PlayerIds()[30 + i];
            }
        });
}

// The row message by the member's flags.
TEST_F(StudyTransfer, RowMessageByFlags) {
    Run<MenuCtrl_JinjiStudyIsekiPlList>(
        "MenuCtrl_JinjiStudyIsekiPlList", "STUDYISEKI_PL_LIST", kPlListSlot, nullptr, 0,
        [&](MenuCtrl_JinjiStudyIsekiPlList& c) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            // Rows with two flags pin the precedence: 0x14000 is 0x10000 with 0x4000 and gives
            // 1410, not 1411; 0x10008000 is 0x10000000 with 0x8000 and gives 1412, not 1413.
            const struct {
                uint32_t flags;
                int32_t message;
            } cases[] = {{0x20000u, 1415},    {0x10000u, 1410},    {0x4000u, 1411},
                         {0x14000u, 1410},    {0x10000000u, 1412}, {0x8000u, 1413},
                         {0x10008000u, 1412}, {0x2000u, 1414},     {0u, 1400}};
            for (const auto& k : cases) {
                // The flags are changed on a copy, so the squad keeps its own and the shown
                // message checked after the loop still belongs to an unflagged first row.
                SquadMember m = sim_state().own.squad.members[0];
                m.flags = k.flags;
                EXPECT_EQ(MenuCtrl_JinjiStudyIsekiPlList::CursorMessage(m), k.message) << k.flags;
            }
            EXPECT_EQ(c.MessageShown(), 1400);
            EXPECT_EQ(c.Entry(0).unavailable, 0);
        });
}

// The level gap's line: 10, 30, 50, 70, 90 give 0..4.
TEST_F(StudyTransfer, LevelGapLines) {
    // The loop index is the expected line, so a gap of 50 must give 2. The values where one line
    // passes to the next are not pinned here.
    const int32_t gaps[5] = {10, 30, 50, 70, 90};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(MenuCtrl_JinjiStudyIsekiClubList::LevelGapLine(gaps[i]), i);
    }
}

// 37 destinations: the list holds the first 36. A plan costs byte 51 + k of the club's record
// x 100; too little money keeps the grid with 11401; then the manager's word on the level gap,
// the question, and yes books the price under category 19.
TEST_F(StudyTransfer, ThePlanIsPaidOnYes) {
    int32_t done = 0;
    // The params below keep the addresses of done and entry, so both must outlive Run; entry is
    // filled only later, by the preparing function.
    PlayerListEntry entry;
    int32_t clubs[kSimStudyDestinationsMax] = {};
    StudyClubListParams params{&done, &entry, kBusyRegion};
    Run<MenuCtrl_JinjiStudyIsekiClubList>(
        "MenuCtrl_JinjiStudyIsekiClubList", "STUDYISEKI_CLUBLIST", kClubListSlot, &params,
        sizeof params,
        [&](MenuCtrl_JinjiStudyIsekiClubList& c) {
            // The simulation still reports all 37 clubs; only the menu's list is cut. The loop
            // below also checks that the cut drops the last club and keeps the order.
            ASSERT_EQ(sim_study_destinations(clubs, kBusyRegion), 37);
            ASSERT_EQ(c.ClubCount(), 36);
            for (int32_t i = 0; i < 36; ++i) {
                EXPECT_EQ(c.ClubAt(i), BusyClubs()[static_cast<size_t>(i)]);
            }
            ASSERT_TRUE(
                Until([&] { return Waits(c, c.Handle(MenuCtrl_JinjiStudyIsekiClubList::kList)); }));
            const int32_t club = c.ClubAt(0);
            auto* view = static_cast<StudyClubScreen*>(
                c.GetScreen(c.Handle(MenuCtrl_JinjiStudyIsekiClubList::kView)));
            EXPECT_EQ(view->Club(), club);
            // The club view quotes plan 1 before any plan is chosen, the same plan the grid starts
            // on.
            EXPECT_EQ(view->Price(), Price(club, 1));
            Press({"CIRCLE"});
            const int32_t plans = c.Handle(MenuCtrl_JinjiStudyIsekiClubList::kPlans);
            ASSERT_TRUE(Until([&] { return Waits(c, plans); }));
            auto* grid = static_cast<StudyPlanScreen*>(c.GetScreen(plans));
            for (int32_t k = 0; k < 3; ++k) {
                EXPECT_EQ(c.PlanOf(k).price, Price(club, k)) << k;
                EXPECT_EQ(grid->Price(k), Price(club, k)) << k;
            }
            // The grid starts on plan 1.
            const int32_t price = Price(club, 1);
            // One unit short is the edge case: the purchase must be refused here, while funds
            // equal to the price are not tried.
            sim_state().own.funds = price - 1;
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return playertest::Shown(c) == "F337.T0.11401"; }));
            ASSERT_TRUE(Until([&] { return Waits(c, plans); }));
            // After the refusal the controller is back in the state where the grid takes input, so
            // the next circle tries the same plan again.
            EXPECT_EQ(c.GetState(), 6);
            // Paying the price from this sum must leave exactly 1000, which is checked after the
            // yes.
            sim_state().own.funds = price + 1000;
            Press({"CIRCLE"});
            const std::string line =
                "F435.T2." + std::to_string(MenuCtrl_JinjiStudyIsekiClubList::LevelGapLine(
                                 sim_study_level_gap(entry.member.player_id, club)));
            ASSERT_TRUE(Until([&] { return playertest::Shown(c) == line; }))
                << playertest::Shown(c);
            const int32_t prompt = c.Handle(MenuCtrl_JinjiStudyIsekiClubList::kPrompt);
            // Circle pages through the manager's line until the question waits. The condition
            // given to Press and the loop test both watch for it, since a further circle would
            // already answer yes. Twelve presses bound the loop if it never comes.
            for (int32_t n = 0; n < 12 && !Waits(c, prompt); ++n) {
                Press({"CIRCLE"}, [&] { return Waits(c, prompt); });
            }
            ASSERT_TRUE(Until([&] { return Waits(c, prompt); })) << c.GetState();
            Press({"CIRCLE"});
            EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }));
            EXPECT_EQ(done, 1);
            EXPECT_EQ(sim_state().own.funds, 1000);
            // The category total is negative because the price is booked as an expense.
            EXPECT_EQ(sim_funds_category_total(19), -price);
            const SquadMember& m = sim_state().own.squad.members[0];
            // This is the flag that makes the player's row say 1415 in the message table above, so
            // he can't be sent away twice.
            EXPECT_EQ(m.flags & 0x20000u, 0x20000u);
            // The away record shares the index of the squad slot: the player of slot 0 is found in
            // away record 0.
            EXPECT_EQ(sim_state().own.away_record.away[0].player_id, m.player_id);
            EXPECT_EQ(sim_state().own.away_record.away[0].club_id, club);
            EXPECT_EQ(sim_state().own.away_record.away[0].steps_left, 12);
            EXPECT_EQ(sim_study_abroad_count(), 1);
        },
        [&] {
            Befriend();
            // The entry is copied here and not at its declaration because the squad must already
            // hold its players; the params see the result through their pointer.
            entry = EntryOf(0);
        });
}

// The region chooser lists the regions with destinations; its club list's yes closes it too.
TEST_F(StudyTransfer, TheRegionChooserClosesWithTheTransfer) {
    PlayerListEntry entry;
    StudyRegionParams params{&entry};
    Run<MenuCtrl_JinjiStudyIsekiRegion>(
        "MenuCtrl_JinjiStudyIsekiRegion", "STUDYISEKI_REGION", kRegionSlot, &params, sizeof params,
        [&](MenuCtrl_JinjiStudyIsekiRegion& c) {
            ASSERT_TRUE(Until([&] { return Waits(c, c.ListHandle()); }));
            EXPECT_FALSE(c.IsRefused(kBusyRegion));
            EXPECT_FALSE(c.IsRefused(kSmallRegion));
            EXPECT_TRUE(c.IsRefused(1));
            // Map positions count every area of the 14-area map, listed or not: area 3 is the
            // third, area 4 the seventh; the map shows the cursor's area.
            EXPECT_EQ(c.MapPosition(kBusyRegion), 2);
            // Region 4 has position 6, so a position can't be worked out as the id less one,
            // though that would fit area 14.
            EXPECT_EQ(c.MapPosition(kSmallRegion), 6);
            EXPECT_EQ(c.MapPosition(14), 13);
            EXPECT_EQ(c.ShownPosition(), 2);
            // The map's order: area 3 before area 4.
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return !Top(&c); }));
            // The region chooser stays on the menu stack beneath the club list, so the new
            // controller is taken from the menu's current entry; the cast gives null if another
            // class was opened.
            auto* list = dynamic_cast<MenuCtrl_JinjiStudyIsekiClubList*>(
                menu_->Current() != nullptr ? menu_->Current()->controller : nullptr);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->ClubCount(), 36);
            // Well above 25500, the highest price a byte can give, so the money check can't stop
            // this run.
            sim_state().own.funds = 100000;
            const int32_t prompt = list->Handle(MenuCtrl_JinjiStudyIsekiClubList::kPrompt);
            // The same button goes through the club, the starting plan and the manager's line in
            // turn, ending once the question waits.
            for (int32_t n = 0; n < 12 && !Waits(*list, prompt); ++n) {
                Press({"CIRCLE"});
            }
            ASSERT_TRUE(Until([&] { return Waits(*list, prompt); }));
            Press({"CIRCLE"});
            // The menu task ends only when both the club list and the chooser beneath it have
            // closed, hence the wider limit of 600.
            EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }, 600));
            // The player comes from squad slot 2, so his away record is number 2, which shows that
            // the index follows the slot and not the first free record.
            EXPECT_EQ(sim_state().own.away_record.away[2].player_id, entry.member.player_id);
            EXPECT_EQ(sim_state().own.away_record.away[2].club_id, BusyClubs()[0]);
        },
        [&] {
            Befriend();
            entry = EntryOf(2);
        });
}

// No club on good terms: every area is refused, the list is empty and cancel still leaves.
TEST_F(StudyTransfer, NoDestinationsLeaveAnEmptyList) {
    PlayerListEntry entry;
    StudyRegionParams params{&entry};
    Run<MenuCtrl_JinjiStudyIsekiRegion>(
        "MenuCtrl_JinjiStudyIsekiRegion", "STUDYISEKI_REGION", kRegionSlot, &params, sizeof params,
        [&](MenuCtrl_JinjiStudyIsekiRegion& c) {
            ASSERT_TRUE(Until([&] { return Waits(c, c.ListHandle()); }));
            auto* list = static_cast<AreaListScreen*>(c.GetScreen(c.ListHandle()));
            EXPECT_EQ(list->AreaCount(), 0);
            // Ids 0 to 14 take in 0, which is no area of the map, as well as all 14 areas.
            for (int32_t a = 0; a < 15; ++a) {
                EXPECT_TRUE(c.IsRefused(a)) << a;
            }
            // The position doesn't depend on destinations: area 4 keeps 6 though it is refused
            // now.
            EXPECT_EQ(c.MapPosition(kSmallRegion), 6);
            Press({"CROSS"});
            EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }));
        },
        [&] {
            // The table still names both regions' clubs; zero relations alone must rule them all
            // out.
            std::memset(sim_state().own.club_bytes, 0, sizeof sim_state().own.club_bytes);
            entry = EntryOf(0);
        });
}

}  // namespace
