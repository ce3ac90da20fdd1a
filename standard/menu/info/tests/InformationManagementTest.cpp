/*
 * Drives the management page inside the running application and checks what its popup, history
 * tabs, sponsor pages and figures view show against season data written beforehand. The fixture
 * registers the controllers, opens the page and waits for a state; the season records are patched
 * directly, before the page is opened. State 2 is the popup, 6 the history and 10 the sponsors,
 * and cancel leads from either back to 2. A digest of the season taken after the set-up and
 * compared at the end of the popup test shows that browsing changes nothing.
 */
#include "standard/menu/info/MenuCtrl_InformationManagement.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/club/SponsorScreens.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/ManagementGraphListScreen.h"
#include "standard/menu/info/ManagementTopScreen.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/TextFormat.h"

namespace {

using Ctrl = MenuCtrl_InformationManagement;

class InformationManagement : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // Opens the page over the held entry and waits for its popup, state 2. A failed wait is
    // recorded without ending the test, and the pointer can be null, so callers assert on it
    // before use.
    Ctrl* Open() {
        auto* c = Push<Ctrl>("INFORMATION_MANAGEMENT", 6 * 1024, "MenuCtrl_InformationManagement");
        EXPECT_TRUE(Reach(c, 2));
        return c;
    }
    bool PressTo(Ctrl* c, const std::vector<std::string>& keys, int32_t state) {
        Press(keys);
        return Reach(c, state);
    }
    // Writes a 32-bit word at a byte offset into the history record `back` seasons ago, 0 being
    // the current one. Copying the bytes asks nothing of the offset's alignment.
    static void PutWord(int back, size_t offset, int32_t v) {
        std::memcpy(reinterpret_cast<uint8_t*>(sim_history_record_ago(back)) + offset, &v, 4);
    }
    // A main sponsor that pays (byte 16 of its record not 0) and two sub-sponsors after it.
    static void Sponsors() {
        // Takes the lowest sponsor id that has master data and a byte 16 other than 0. The search
        // stops at 280, and the two ids that follow become the sub-sponsors.
        int32_t main = 1;
        while (main < 280 &&
               (sim_sponsor_master(main) == nullptr || sim_sponsor_master(main)[16] == 0)) {
            ++main;
        }
        SponsorRecord& r = sim_sponsor_record();
        std::memset(r.subs, 0, sizeof r.subs);
        r.main = main;
        r.subs[0] = main + 1;
        r.subs[1] = main + 2;
        // The remaining years are indexed by sponsor id, not by contract slot. The three different
        // values 2, 1 and -1 let the test tell which sponsor's years are shown.
        r.years_left[main] = 2;
        r.years_left[main + 1] = 1;
        r.years_left[main + 2] = -1;
    }
    // Tells whether a screen is on show: testing its hidden and no-draw flags must give false. A
    // screen that exists but is switched off therefore does not count.
    bool OnPage(Ctrl* c, Ctrl::Screen s) {
        return !c->TestScreenFlags(c->Handle(s), MenuScreen::kFlagHidden | MenuScreen::kFlagNoDraw);
    }
};

TEST_F(InformationManagement, PopupOpensTheHistoryTabsAndTheSponsorsAndCancelReturnsToIt) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        // Year index 3 means three past seasons, which is why each history list must hold three
        // rows. The loop gives them 100, 200 and 300 at offset 904, the oldest getting the
        // largest.
        sim_state().date.year_index = 3;
        for (int back = 1; back <= 3; ++back) {
            PutWord(back, 904, 100 * back);
        }
        Sponsors();
        const SponsorRecord& r = sim_sponsor_record();
        // The digest has to come after the sponsors and history words are written, or the set-up
        // itself would count as a change.
        const auto before = SeasonDigest();
        Ctrl* c = Open();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->LastMessage(), 110);
        EXPECT_TRUE(OnPage(c, Ctrl::kPopup));
        EXPECT_TRUE(OnPage(c, Ctrl::kTop));
        Press({"DOWN"});
        EXPECT_EQ(c->LastMessage(), 111);
        // History: one row per past season in each list; the tabs choose the list on show.
        ASSERT_TRUE(PressTo(c, {"UP", "CIRCLE"}, 6));
        // The four list screens have consecutive ids from kFirstList on, so list i is reached by
        // adding i.
        for (int32_t i = 0; i < 4; ++i) {
            auto* list = dynamic_cast<ManagementGraphListScreen*>(
                c->GetScreen(c->Handle(Ctrl::Screen(Ctrl::kFirstList + i))));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->Records().Count(), 3) << i;
        }
        // Only the second list is checked for values, as it is the one that shows the word at
        // offset 904.
        auto* second = dynamic_cast<ManagementGraphListScreen*>(
            c->GetScreen(c->Handle(Ctrl::Screen(Ctrl::kFirstList + 1))));
        // The oldest season first: season 1 (3 back) holds 300.
        EXPECT_EQ(second->Records().Record(0).label, 1);
        EXPECT_EQ(second->Records().Record(0).value1, 300);
        EXPECT_TRUE(c->IsScreenStatus(c->Handle(Ctrl::kPopup), 6));
        // Each step gives a key and the tab expected after it. The first has no key and checks the
        // tab shown on entry; the last goes back with L from tab 3 to tab 2.
        const struct {
            const char* key;
            int32_t tab;
        } tabs[] = {{nullptr, 0}, {"R", 1}, {"R", 2}, {"R", 3}, {"L", 2}};
        for (const auto& t : tabs) {
            SCOPED_TRACE(t.tab);
            if (t.key != nullptr) {
                Press({t.key});
                // The condition is false throughout, so this simply lets 12 frames pass for the
                // tab change to finish before the screens are checked.
                Until([] { return false; }, 12);
            }
            // The help message follows the tab: tab 2 gives message 202.
            EXPECT_EQ(c->LastMessage(), 200 + t.tab);
            // Exactly one list may be on show, so the other three are checked to be off as well.
            for (int32_t i = 0; i < 4; ++i) {
                EXPECT_EQ(OnPage(c, Ctrl::Screen(Ctrl::kFirstList + i)), i == t.tab) << i;
            }
        }
        ASSERT_TRUE(PressTo(c, {"CROSS"}, 2));
        EXPECT_TRUE(OnPage(c, Ctrl::kPopup));
        EXPECT_FALSE(OnPage(c, Ctrl::kTabs));
        // Sponsors: the grid holds the contracts; the cursor's sponsor is shown.
        ASSERT_TRUE(PressTo(c, {"DOWN", "CIRCLE"}, 10));
        // The grid's contents come from the record that Sponsors() filled: the main sponsor, then
        // the two sub-sponsors.
        auto* grid = dynamic_cast<SponsorGrid*>(c->GetScreen(c->Handle(Ctrl::kSponsorGrid)));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->MainId(), r.main);
        EXPECT_EQ(grid->Sub(0), r.main + 1);
        // The main sponsor's amount is byte 16 of its master record in thousands, so a byte of 5
        // would count as 5000. The sub-sponsors' amounts are added unscaled.
        EXPECT_EQ(grid->Total(), sim_sponsor_master(r.main)[16] * 1000 +
                                     sim_sub_sponsor_amount(r.main + 1) +
                                     sim_sub_sponsor_amount(r.main + 2));
        auto* text = dynamic_cast<SponsorInfoView*>(c->GetScreen(c->Handle(Ctrl::kSponsorText)));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetMode(), 1);
        EXPECT_EQ(c->ShownSponsorId(), r.main);
        EXPECT_EQ(text->Shown().money, sim_sponsor_master(r.main)[16] * 1000);
        EXPECT_EQ(text->Shown().years, 2);
        // The text view already holds the sponsor's data while it is off; the help button only
        // changes whether it is seen.
        EXPECT_FALSE(OnPage(c, Ctrl::kSponsorText));
        // Down to the first sub-sponsor (cells 1 and 2 are skipped), then to the second.
        Press({"DOWN"});
        Until([] { return false; }, 12);
        // Cells 3 and 4 stand for the first and second sub-sponsor.
        EXPECT_EQ(c->GetScreenCursor(c->Handle(Ctrl::kSponsorGrid)), 3);
        EXPECT_EQ(c->ShownSponsorId(), r.main + 1);
        EXPECT_EQ(text->Shown().money, sim_sub_sponsor_amount(r.main + 1));
        Press({"DOWN"});
        Until([] { return false; }, 12);
        EXPECT_EQ(c->GetScreenCursor(c->Handle(Ctrl::kSponsorGrid)), 4);
        EXPECT_EQ(c->ShownSponsorId(), r.main + 2);
        // The negative year count reaches the view unchanged, not raised to 0.
        EXPECT_EQ(text->Shown().years, -1);
        // The help button turns the text view on and off.
        for (bool shown : {true, false}) {
            Press({"TRIANGLE"});
            Until([] { return false; }, 12);
            EXPECT_EQ(c->TextViewShown(), shown);
            EXPECT_EQ(OnPage(c, Ctrl::kSponsorText), shown);
        }
        ASSERT_TRUE(PressTo(c, {"CROSS"}, 2));
        EXPECT_FALSE(OnPage(c, Ctrl::kSponsorGrid));
        // Cancelling the popup closes the page.
        Press({"CROSS"});
        // The held entry on top again means the page has left the menu stack.
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(InformationManagement, FiguresViewShowsTheRecordsMoneyAndTheFinanceSums) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        // The two words' sum passes 32 bits: it holds at the top.
        PutWord(0, 892, 2000000000);
        PutWord(0, 896, 2000000000);
        InstalmentPlan* plans = sim_instalment_plans();
        // Clears the plans first, so that only the two set below add to the sums.
        std::memset(plans, 0, 40);
        plans[0] = {2, 30000};
        plans[3] = {1, 5000};
        Ctrl* c = Open();
        ASSERT_NE(c, nullptr);
        auto* top = dynamic_cast<ManagementTopScreen*>(c->GetScreen(c->Handle(Ctrl::kTop)));
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(top->IsBuilt());
        // The first two are the record's words and the third their sum, 4000000000, held at
        // 2147483647. The fourth adds one instalment of each plan, 30000 + 5000 = 35000, and the
        // last everything still owed, 2 * 30000 + 1 * 5000 = 65000.
        const int32_t values[5] = {2000000000, 2000000000, 2147483647, 35000, 65000};
        for (int32_t k = 0; k < 5; ++k) {
            char16_t expected[32] = {};
            // The expected text is made with FormatMoney too, so the test pins the amounts and not
            // the layout of the digits.
            FormatMoney(expected, 32, values[k]);
            EXPECT_TRUE(std::u16string(top->MoneyText(k)) == expected) << k;
        }
        EXPECT_EQ(top->Figures().club, sim_state().own.club_record.club_id);
        ASSERT_NE(top->ClubName(), nullptr);
    });
}

}  // namespace
