#include "standard/menu/club/ScheduleMonthScreens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ScreenResources.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/ScheduleFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// Camps 0..2 at home (country 1, four steps), the others in country 2 (six steps).
simtables::World CampWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable camps{72, {}};
    for (int n = 0; n < 22; ++n) {
        std::vector<uint8_t> row(72, 0);
        row[0] = 1;
        const int32_t country = n <= 2 ? 1 : 2;
        std::memcpy(row.data() + 4, &country, 4);
        const int32_t place = 40 + n;
        std::memcpy(row.data() + 8, &place, 4);
        row[16] = static_cast<uint8_t>(10 + n);
        const int32_t clubs[3] = {228, 5, 6};
        std::memcpy(row.data() + 24, clubs, sizeof clubs);
        camps.rows.push_back(row);
    }
    w.raw[74] = camps;
    w.raw[75] = simtables::RawTable{55, {std::vector<uint8_t>(55, 3)}};
    return w;
}

std::vector<int32_t> Enabled(const ScheduleMonthScreen& s) {
    std::vector<int32_t> cells;
    for (int32_t c = 0; c < 40; ++c) {
        if (s.IsCellEnabled(c)) {
            cells.push_back(c);
        }
    }
    return cells;
}

class ScheduleMonthScreensTest : public ClubScreenTest {
  protected:
    void SetUp() override {
        ClubScreenTest::SetUp();
        AddLoadedFile(238, stdfix::scheduleTopPack(), true);
        BuildSeasonStartState();
        sim_state().date = SeasonDate{1, 3, 1, 0, 26, {}, 0};
        sim_state().own.camp.open_bits = 0x3FFFFF;
    }
    ScheduleMonthScreen* Calendar(int32_t shown) {
        ScheduleMonthScreen* s = Make<ScheduleMonthScreen>();
        s->SetDate(3, 1, 0, shown);
        Start(*s);
        EXPECT_TRUE(Until(*s, 3));
        return s;
    }

    LoadedArchive archive_{CampWorld()};
    const int32_t own_ = kSimOwnClubAlias;
};

TEST_F(ScheduleMonthScreensTest, CampPanelsSitAtTheirCampsFirstSteps) {
    ASSERT_EQ(sim_book_camp(1, 3, 0, 0, own_, 5), kSimBooked);
    ASSERT_EQ(sim_book_camp(2, 3, 2, 0, own_, 6), kSimBooked);
    ASSERT_EQ(sim_book_camp(4, 5, 0, 1, own_, 7), kSimBooked);
    ScheduleMonthScreen* s = Calendar(3);
    // Two domestic camps in month 3.
    EXPECT_EQ(s->Camp(0).camp, 1);
    EXPECT_EQ(s->Camp(0).step, 0);
    EXPECT_EQ(s->Camp(0).animation, 206);
    EXPECT_EQ(s->Camp(0).partner, 5);
    EXPECT_EQ(s->Camp(1).camp, 2);
    EXPECT_EQ(s->Camp(1).step, 4);
    EXPECT_EQ(s->Camp(1).partner, 6);
    // Inside a camp the fixture columns are empty, even on its closing match.
    EXPECT_EQ(s->Step(3).competition, 0);
    EXPECT_EQ(s->Step(3).result, -1);
    // One overseas camp from the second half of week 0 in month 5.
    s->SetShownMonth(5);
    s->Refresh();
    EXPECT_EQ(s->Camp(0).camp, 4);
    EXPECT_EQ(s->Camp(0).step, 1);
    EXPECT_EQ(s->Camp(0).animation, 207);
    EXPECT_EQ(s->Camp(1).camp, 0);
    // A month without camps hides both panels.
    s->SetShownMonth(7);
    s->Refresh();
    EXPECT_EQ(s->Camp(0).camp, 0);
    EXPECT_EQ(s->Camp(1).camp, 0);
    Free(s);
}

TEST_F(ScheduleMonthScreensTest, BrowseLeavesCampsByTheirStartCell) {
    ASSERT_EQ(sim_book_camp(4, 3, 1, 0, own_, 7), kSimBooked);  // steps 2..7
    ScheduleMonthScreen* s = Calendar(3);
    struct Case {
        int32_t cursor, expected;
    };
    // Inside the camp: its start cell (column 4, three weeks); a camp column elsewhere: column 0.
    const Case cases[] = {{26, 14}, {38, 14}, {14, 14}, {3, 0}, {6, 6}, {1, 1}};
    for (const Case& c : cases) {
        s->SetCursor(c.cursor);
        s->SetBrowseMode(3);
        EXPECT_EQ(s->GetCursor(), c.expected) << c.cursor;
    }
    EXPECT_EQ(Enabled(*s), (std::vector<int32_t>{0, 1, 2, 5, 6, 7, 14}));
    Free(s);
}

TEST_F(ScheduleMonthScreensTest, ModesEnableTheirCells) {
    // Month 6: a friendly on step 2; month 7: nothing.
    ASSERT_EQ(sim_book_calendar_match(6, 1, 0, 23, own_, 5), kSimBooked);
    ScheduleMonthScreen* s = Calendar(6);
    // Camp starts only at the first half of a week, and not over the friendly.
    EXPECT_EQ(s->SetCampStartMode(false), 0);
    EXPECT_EQ(Enabled(*s), (std::vector<int32_t>{23}));
    EXPECT_EQ(s->GetCursor(), 23);
    EXPECT_EQ(s->SetCampStartMode(true), 1);
    EXPECT_EQ(Enabled(*s), std::vector<int32_t>{});
    // Step pick: every step but the friendly's.
    EXPECT_EQ(s->SetStepPickMode(), 0);
    EXPECT_EQ(Enabled(*s), (std::vector<int32_t>{0, 5, 15, 20, 25, 30, 35}));
    // The friendly is cancelled only from the hub's pick.
    EXPECT_EQ(s->SetCancelMode(), 1);
    EXPECT_EQ(s->SetCancelModeHub(), 0);
    EXPECT_EQ(Enabled(*s), (std::vector<int32_t>{10}));
    EXPECT_EQ(s->GetCursor(), 10);
    s->SetShownMonth(7);
    EXPECT_EQ(s->SetCancelModeHub(), 1);
    // In a free month all camp starts are open.
    EXPECT_EQ(s->SetCampStartMode(false), 0);
    EXPECT_EQ(Enabled(*s), (std::vector<int32_t>{3, 13, 23}));
    EXPECT_EQ(s->SetCampStartMode(true), 0);
    EXPECT_EQ(Enabled(*s), (std::vector<int32_t>{4, 14}));
    Free(s);
}

TEST_F(ScheduleMonthScreensTest, LockedLeagueCupMatchesFollowTheSeasonFlag) {
    ScheduleMonthScreen* s = Calendar(3);
    EXPECT_FALSE(s->View().leagueCupLocked);
    sim_history_flag_set(0x400000u);
    s->Refresh();
    EXPECT_TRUE(s->View().leagueCupLocked);
    Free(s);
}

TEST_F(ScheduleMonthScreensTest, StepsAndCampPanelsShowTheirPictures) {
    // The archive directories, and the small emblems (file 20) and logos (file 17) in memory.
    {
        HeapScope scope(heap_);
        gImageArchiveHeaders = new ImageArchiveHeaders;
        gImageArchiveHeaders->Init();
    }
    AddLoadedFile(20, stdfix::imageArchive(22, 22, 238).file, false);
    AddLoadedFile(17, stdfix::imageArchive(22, 22, 24).file, false);
    // Month 6: a friendly (competition 23) against club 5 on step 2; month 5: an overseas camp
    // (country 2) with club 7 from step 1.
    ASSERT_EQ(sim_book_calendar_match(6, 1, 0, 23, own_, 5), kSimBooked);
    ASSERT_EQ(sim_book_camp(4, 5, 0, 1, own_, 7), kSimBooked);
    ScheduleMonthScreen* s = Calendar(6);
    EXPECT_EQ(s->Step(2).logo, 23);
    EXPECT_EQ(s->Step(2).emblem, 5);
    // Filled at once from the archives: entry n's first pixel is 1 + 13n mod 255.
    ASSERT_NE(s->StepLogo(2), nullptr);
    EXPECT_EQ(s->StepLogo(2)->Pixels()[0], 45);
    EXPECT_EQ(s->StepEmblem(2)->Pixels()[0], 66);
    // A free step shows neither; the month has no camp.
    EXPECT_EQ(s->Step(3).logo, -1);
    EXPECT_EQ(s->Step(3).emblem, -1);
    EXPECT_EQ(s->CampFlagLoaded(0), -1);
    EXPECT_EQ(s->CampEmblemLoaded(0), -1);
    // The camp panel asks for its kind's flag and the partner's emblem; the second panel none.
    s->SetShownMonth(5);
    s->Refresh();
    EXPECT_EQ(s->CampFlagLoaded(0), 2);
    EXPECT_EQ(s->CampEmblemLoaded(0), 7);
    EXPECT_EQ(s->CampFlagLoaded(1), -1);
    // Inside the camp the fixture columns show no pictures.
    for (int32_t step = 1; step < 7; ++step) {
        EXPECT_EQ(s->Step(step).logo, -1) << step;
        EXPECT_EQ(s->Step(step).emblem, -1) << step;
    }
    for (int n = 0; n < 3; ++n) {
        Press(*s, {});
    }
    Free(s);
    HeapScope scope(heap_);
    delete gImageArchiveHeaders;
    gImageArchiveHeaders = nullptr;
}

TEST_F(ScheduleMonthScreensTest, MonthSelectorMovesWithLAndR) {
    ScheduleMonthSelectScreen* m = Make<ScheduleMonthSelectScreen>();
    Start(*m);
    ASSERT_TRUE(Until(*m, 3));
    m->SetCursor(3);
    EXPECT_EQ(m->Month(), 3);
    struct Case {
        int32_t button, month;
    };
    const Case cases[] = {{kPadR, 4}, {kPadL, 3},  {kPadL, 2}, {kPadL, 1},
                          {kPadL, 0}, {kPadL, 11}, {kPadR, 0}};
    for (const Case& c : cases) {
        Press(*m, {c.button});
        for (int n = 0; n < 8; ++n) {
            Press(*m, {});
        }
        EXPECT_EQ(m->Month(), c.month);
    }
    // Confirming decides nothing.
    Press(*m, {kPadEnter});
    Press(*m, {});
    EXPECT_EQ(m->GetStatus(), 3);
    Free(m);
}

}  // namespace
