/*
 * Checks the menu controller's bookkeeping: funds bookings, the choice of menu music, the guide
 * window's index and page, and the list of files it waits for. Funds and music work on the global
 * simulation state, so those tests put the values they change back to zero at the end. The guide
 * and wait tests use a controller of their own, and the wait list also needs a running memory
 * manager.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl.h"

namespace {

// Bookings add up in the global own club block, so this runs before each case and again after the
// last one. Without it the 250 booked under category 21 by the first case would still be in the
// total the second case expects to be -50.
void ClearOwnFunds() {
    OwnClubBlock& own = sim_state().own;
    own.funds = 0;
    own.personnel_word = 0;
    std::memset(own.personnel_words, 0, sizeof own.personnel_words);
}

TEST(MenuCtrlFunds, CategoriesAndClamps) {
    struct Case {
        uint32_t category;
        int32_t funds;
        int32_t amount;
        int32_t bookedUnder;
        int32_t fundsAfter;
    };
    // Categories from 22 up are booked under 21, and the balance is held within plus or minus
    // 99999999: 99999990 + 100 stops at 99999999.
    const Case cases[] = {
        {40, 1000, 250, 21, 1250},
        {0xFFFFFFFFu, 1000, -50, 21, 950},  // compared unsigned: -1 is past the table
        {22, 0, 7, 21, 7},
        {0, 500, 20, 0, 520},
        {21, 99999990, 100, 21, 99999999},
        {3, -99999990, -100, 3, -99999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        ClearOwnFunds();
        sim_state().own.funds = c.funds;
        MenuCtrl::AddFunds(c.category, c.amount);
        EXPECT_EQ(sim_state().own.funds, c.fundsAfter);
        EXPECT_EQ(sim_funds_previous(), c.funds);
        // All 22 totals are read, so a booking that strays into another category shows up. The
        // total takes the full amount even when the balance was clamped: 100 is booked although
        // the funds rise by only 9.
        for (int k = 0; k < 22; ++k) {
            EXPECT_EQ(sim_funds_category_total(k), k == c.bookedUnder ? c.amount : 0) << k;
        }
    }
    ClearOwnFunds();
}

TEST(MenuCtrlFunds, CategoryTotalsRunAcrossBookings) {
    ClearOwnFunds();
    MenuCtrl::AddFunds(11, -300);
    MenuCtrl::AddFunds(11, -200);
    MenuCtrl::AddFunds(0, 1000);
    EXPECT_EQ(sim_funds_category_total(11), -500);
    EXPECT_EQ(sim_funds_category_total(0), 1000);
    // The previous balance is the one before the last booking: -300 - 200 = -500, and the 1000
    // then brings the funds to 500.
    EXPECT_EQ(sim_funds_previous(), -500);
    EXPECT_EQ(sim_state().own.funds, 500);
    // The season's own booking takes the same path.
    sim_funds_book(-4, 10);
    EXPECT_EQ(sim_funds_category_total(0), 1010);
    ClearOwnFunds();
}

TEST(MenuCtrlSound, MenuMusicOfTheSetting) {
    // Settings 0 to 2 give music 2 to 4, that is setting + 2; a setting outside that range,
    // negative or too large, gives -1.
    const int32_t settings[] = {0, 1, 2, 3, -1, 1000};
    const int32_t music[] = {2, 3, 4, -1, -1, -1};
    for (int i = 0; i < 6; ++i) {
        sim_state().own.music_choice_word = settings[i];
        EXPECT_EQ(MenuCtrl::GetMenuBgm(), music[i]) << settings[i];
    }
    sim_state().own.music_choice_word = 0;
}

TEST(MenuCtrlGuide, WindowStylesRecordGuideIndices) {
    MenuCtrl c(nullptr, nullptr);
    const int32_t recorded[5] = {1, 2, 3, 5, 0};
    for (int32_t style = 0; style < 5; ++style) {
        c.OpenMessageWindow(style);
        EXPECT_EQ(c.GuideIndex(), recorded[style]) << style;
    }
    // Style 3 records guide 5, whose style is 2: a suspend and resume reopens style 2, which
    // records guide 3.
    c.OpenMessageWindow(3);
    c.SuspendGuide();
    EXPECT_EQ(c.GuideSuspended(), 1);
    EXPECT_EQ(c.SavedGuideIndex(), 5);
    c.ResumeGuide();
    EXPECT_EQ(c.GuideSuspended(), 0);
    EXPECT_EQ(c.GuideIndex(), 3);
}

TEST(MenuCtrlGuide, SetGuideTracksIndexAndPage) {
    MenuCtrl c(nullptr, nullptr);
    const MessageWindow::Message message;
    c.SetGuide(3, &message, 4);
    EXPECT_EQ(c.GuideIndex(), 3);
    EXPECT_EQ(c.GuidePage(), 4);
    c.SetGuide(3, &message, 6);
    EXPECT_EQ(c.GuidePage(), 6);
    // Index 0 does not keep the page passed with it: 9 is given and 0 is stored. ResetGuide
    // differs by leaving the page at -1.
    c.SetGuide(0, &message, 9);
    EXPECT_EQ(c.GuideIndex(), 0);
    EXPECT_EQ(c.GuidePage(), 0);
    c.ResetGuide();
    EXPECT_EQ(c.GuidePage(), -1);
    EXPECT_TRUE(c.AreScreensStatus(1));   // no screens
    EXPECT_TRUE(c.AreResourcesLoaded());  // empty wait list
}

TEST(MenuCtrlWaits, ReadyOnlyWhenEveryWaitedFileIsLoaded) {
    // The manager must run before a heap is asked for. The inner block destroys the controller and
    // the files before Term.
    GetMemoryManager().Init();
    {
        MenuCtrl c(nullptr, MemRootHeap(kHeapMode));
        FileBase a;
        FileBase b;
        FileBase other;
        c.AddResourceWait(&a);
        c.AddResourceWait(&b);
        EXPECT_FALSE(c.AreResourcesLoaded());
        a.state = FileBase::kLoaded;
        EXPECT_FALSE(c.AreResourcesLoaded());
        b.state = FileBase::kLoaded;
        EXPECT_TRUE(c.AreResourcesLoaded());
        // With b loaded and a new again, the list is held up by a alone, so removing the unlisted
        // file must leave the answer false and removing a must turn it true.
        a.state = FileBase::kNew;
        c.RemoveResourceWait(&other);  // not listed: nothing
        EXPECT_FALSE(c.AreResourcesLoaded());
        c.RemoveResourceWait(&a);
        EXPECT_TRUE(c.AreResourcesLoaded());
        c.AddResourceWait(&a);
        // The file a is still not loaded here, so the true answer can only come from the emptied
        // list.
        c.Finalize();  // frees the links: nothing left to wait for
        EXPECT_TRUE(c.AreResourcesLoaded());
    }
    GetMemoryManager().Term();
}

}  // namespace
