/*
 * Signs sponsors through the real menu with key presses and checks the contract record, the booked
 * money and the screens on the way. Run resets funds, month totals and contracts before a test
 * adds its own, then Open pushes the controller and PastGreeting brings it to its first list. From
 * there the path goes through the main list (state 6), the sub list (state 10) and the yes/no
 * prompt (state 14) until the controller leaves the top. The stored record and the fund totals are
 * compared after that. A separate table test covers SponsorRowExtra without any menu.
 */
#include "standard/menu/club/MenuCtrl_Sponsor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/SponsorRows.h"
#include "standard/menu/club/SponsorScreens.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_state.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

// Money ranks of the sample world's sponsors 7..20 are 10 + id (ranks x 1000 for a main
// sponsor, x 400 for a sub sponsor).
int32_t Rank(int32_t id) {
    // Sponsor 9 has rank 19 and brings 19000 as main sponsor; sponsor 11 has rank 21 and brings
    // 8400 as sub sponsor.
    return 10 + id;
}

class SponsorTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        WriteWorldDisc(simtables::defaultWorld());
    }
    // The reset comes before the callback, so that whatever a test prepares survives it. An empty
    // callback is allowed and means no contracts at all.
    void Run(const std::function<void()>& before, const std::function<void()>& body) {
        RunHeld([&] {
            sim_state().own.funds = 1000000;
            // Starts the category totals at zero, so the tests can compare them with exact sums.
            sim_funds_clear_month();
            SponsorRecord& r = sim_sponsor_record();
            r.main = 0;
            for (int32_t& s : r.subs) {
                s = 0;
            }
            std::memset(r.years_left, 0, sizeof r.years_left);
            if (before) {
                before();
            }
            body();
        });
    }
    MenuCtrl_Sponsor* Open() {
        const int32_t slot = menu_->OpenMenuSlot("SPONSOR", 3670016, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_Sponsor", menu_, nullptr, 0, &s->heap);
        auto* c = dynamic_cast<MenuCtrl_Sponsor*>(ctrl);
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 2, 0, slot));
        menu_->CommitTransition();
        return c;
    }
    // Frames until the controller waits in the state with its list answering (status 3).
    bool Reach(MenuCtrl_Sponsor* c, int32_t state, int32_t list) {
        // Both conditions are needed, because a state can be reached while its list is not yet
        // taking keys.
        return Until([&] { return c->GetState() == state && c->IsScreenStatus(list, 3); }, 600);
    }
    // The greeting acknowledged, the lists waiting.
    bool PastGreeting(MenuCtrl_Sponsor* c) {
        // Reports its failures without the fatal macros, which cannot be used in a function
        // returning bool; callers wrap it in ASSERT_TRUE.
        if (!Until([&] { return c->GetState() == 2 && c->IsMessageWindowOpen(); }, 600)) {
            ADD_FAILURE() << "greeting not reached: state " << c->GetState() << " on top "
                          << OnTop(c);
            return false;
        }
        // The text shows whole at the first press, the second acknowledges it.
        for (int32_t n = 0; n < 3 && c->GetState() == 2; ++n) {
            Until([] { return false; }, 20);
            Press({"CIRCLE"}, [&] { return c->GetState() != 2; });
        }
        // State 6 follows when a main sponsor has to be chosen, state 10 when one is kept and the
        // main list is skipped.
        const bool past = Until([&] { return c->GetState() == 6 || c->GetState() == 10; }, 600);
        EXPECT_TRUE(past) << "after the greeting: state " << c->GetState();
        return past;
    }
    SponsorLogoList* ListOf(MenuCtrl_Sponsor* c, int32_t h) {
        // Null when the handle holds another kind of screen, so callers check the result before
        // using it.
        return dynamic_cast<SponsorLogoList*>(c->GetScreen(h));
    }
};

TEST_F(SponsorTest, AMainAndASubSponsorAreSignedAndBookedUnderTheirCategories) {
    Run({}, [&] {
        MenuCtrl_Sponsor* c = Open();
        ASSERT_NE(c, nullptr);
        // Before the greeting: every logo slot holds the empty logo.
        ASSERT_TRUE(Until([&] { return c->GetState() >= 1; }, 600));
        SponsorLogoList* mainList = ListOf(c, c->MainListHandle());
        ASSERT_NE(mainList, nullptr);
        EXPECT_EQ(mainList->LogoEntry(7), 290);
        // Year 0, month 0: the first greeting.
        ASSERT_TRUE(Until([&] { return c->GetState() == 2; }, 600));
        EXPECT_EQ(c->MessageShown(), 100);
        ASSERT_TRUE(PastGreeting(c));
        ASSERT_EQ(c->GetState(), 6);
        ASSERT_GE(c->MainCount(), 1);
        EXPECT_EQ(c->MessageShown(), 10);
        const int32_t mainId = c->Main(0).id;
        EXPECT_EQ(c->Main(0).money, Rank(mainId) * 1000);
        EXPECT_EQ(mainList->LogoEntry(0), mainId);
        ASSERT_TRUE(Reach(c, 6, c->MainListHandle()));
        // Waits for 9 or more rather than for one state, since the controller moves on by itself;
        // Reach below then waits for the sub list.
        Press({"CIRCLE"}, [&] { return c->GetState() >= 9; });
        ASSERT_TRUE(Reach(c, 10, c->SubListHandle()));
        // An index into the offered main sponsors, not a sponsor id; the id was read above as
        // mainId.
        EXPECT_EQ(c->ChosenMain(), 0);
        ASSERT_GE(c->SubCount(), 1);
        SponsorLogoList* sub = ListOf(c, c->SubListHandle());
        ASSERT_NE(sub, nullptr);
        // The decide row follows the entries: row item {2, 3, 4, 5, 6}[min(count, 4)].
        const int32_t items[5] = {2, 3, 4, 5, 6};
        // One sub sponsor gives item 3, and four or more give item 6.
        EXPECT_EQ(sub->ExtraRowItem(), items[c->SubCount() < 4 ? c->SubCount() : 4]);
        // One more than the number of entries: with three sub sponsors the decide row is 4.
        EXPECT_EQ(sub->GetDecideRow(), c->SubCount() + 1);
        const int32_t subId = c->Sub(0).id;
        EXPECT_EQ(c->Sub(0).money, Rank(subId) * 400);
        // Selecting the first sub sponsor plays the turning mark, then holds it on.
        Press({"CIRCLE"}, [&] { return c->Slot(0) >= 0; });
        ASSERT_EQ(c->Slot(0), 0);
        EXPECT_EQ(sub->MarkAnimation(0), 0x10002);
        ASSERT_TRUE(Until([&] { return sub->GetEntry(0).mark == 2; }, 120));
        EXPECT_EQ(sub->MarkAnimation(0), 0x10005);
        auto* grid = dynamic_cast<SponsorGrid*>(c->GetScreen(c->GridHandle()));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->MainId(), mainId);
        EXPECT_EQ(grid->Sub(0), subId);
        // Main and sub money are added up before anything is signed. For sponsors 7 and 8 that
        // would be 17 * 1000 + 18 * 400 = 24200.
        EXPECT_EQ(grid->Total(), Rank(mainId) * 1000 + Rank(subId) * 400);
        EXPECT_EQ(grid->PlaceKind(0), SponsorGrid::kPlaceIcon);
        // The places after the chosen ones: open up to the sub slot count, closed after it.
        const int32_t slots = c->SubSlotCount();
        EXPECT_TRUE(slots == 2 || slots == 4 || slots == 6) << slots;
        for (int32_t i = 1; i < 6; ++i) {
            // With four slots, places 1 to 3 show 59 and places 4 and 5 show 60. Place 0 is left
            // out because the chosen sponsor fills it.
            EXPECT_EQ(grid->PlaceKind(i), i < slots ? 59 : 60) << i;
        }
        // To the decide row (up from the first row wraps to it), decide, yes.
        ASSERT_TRUE(Reach(c, 10, c->SubListHandle()));
        // One row per press, compared with the list's own decide row, because the number of sub
        // sponsors depends on the offer.
        while (c->GetScreenCursor(c->SubListHandle()) != sub->GetDecideRow()) {
            Press({"DOWN"});
        }
        EXPECT_EQ(c->MessageShown(), 20);
        Press({"CIRCLE"}, [&] { return c->GetState() >= 13; });
        ASSERT_TRUE(
            Until([&] { return c->GetState() == 14 && c->IsScreenStatus(c->PromptHandle(), 3); }));
        // The prompt opens on yes, so Circle without a move signs the contracts.
        Press({"CIRCLE"}, [&] { return c->GetState() >= 15; });
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 900));
        const SponsorRecord& r = sim_sponsor_record();
        EXPECT_EQ(r.main, mainId);
        EXPECT_EQ(r.subs[0], subId);
        EXPECT_EQ(sim_funds_category_total(0), Rank(mainId) * 1000);
        EXPECT_EQ(sim_funds_category_total(1), Rank(subId) * 400);
        // The starting funds of 1000000 from Run plus both payments: signing pays out at once.
        EXPECT_EQ(sim_state().own.funds, 1000000 + Rank(mainId) * 1000 + Rank(subId) * 400);
    });
}

TEST_F(SponsorTest, AKeptMainSponsorIsBookedAgainAndOnlyNewSubsAreSigned) {
    constexpr int32_t kKept = 9;
    constexpr int32_t kKeptSub = 11;
    Run(
        [] {
            // A kept contract needs both parts: the sponsor's id in the record and its remaining
            // years, which are indexed by that id.
            SponsorRecord& r = sim_sponsor_record();
            r.main = kKept;
            r.years_left[kKept] = 2;
            r.subs[0] = kKeptSub;
            r.years_left[kKeptSub] = 1;
        },
        [&] {
            MenuCtrl_Sponsor* c = Open();
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(PastGreeting(c));
            // The main list is skipped.
            ASSERT_TRUE(Reach(c, 10, c->SubListHandle()));
            EXPECT_TRUE(c->MainKept());
            EXPECT_TRUE(c->TestScreenFlags(c->MainListHandle(), MenuScreen::kFlagHidden));
            EXPECT_EQ(c->Main(0).years, 2);
            EXPECT_EQ(c->KeptSubCount(), 1);
            // Cancel only opens the list again.
            Press({"CROSS"}, [&] { return !c->IsScreenStatus(c->SubListHandle(), 3); });
            ASSERT_TRUE(Reach(c, 10, c->SubListHandle()));
            SponsorLogoList* sub = ListOf(c, c->SubListHandle());
            ASSERT_NE(sub, nullptr);
            ASSERT_GE(c->SubCount(), 1);
            // The offer holds just new sponsors, so entry 0 is not the kept one; it ends up behind
            // it in the record, in subs[1].
            const int32_t newSub = c->Sub(0).id;
            Press({"CIRCLE"}, [&] { return c->Slot(0) >= 0; });
            ASSERT_TRUE(Reach(c, 10, c->SubListHandle()));
            while (c->GetScreenCursor(c->SubListHandle()) != sub->GetDecideRow()) {
                Press({"DOWN"});
            }
            Press({"CIRCLE"}, [&] { return c->GetState() >= 13; });
            ASSERT_TRUE(Until(
                [&] { return c->GetState() == 14 && c->IsScreenStatus(c->PromptHandle(), 3); }));
            Press({"CIRCLE"}, [&] { return c->GetState() >= 15; });
            ASSERT_TRUE(Until([&] { return !OnTop(c); }, 900));
            const SponsorRecord& r = sim_sponsor_record();
            EXPECT_EQ(r.main, kKept);
            EXPECT_EQ(r.subs[0], kKeptSub);
            EXPECT_EQ(r.subs[1], newSub);
            // The kept main sponsor pays again, 19 * 1000 = 19000, although nothing was chosen for
            // it.
            EXPECT_EQ(sim_funds_category_total(0), Rank(kKept) * 1000);
            // Kept and new sub sponsors share one category. If the new one were sponsor 8, the
            // total would be (21 + 18) * 400 = 15600.
            EXPECT_EQ(sim_funds_category_total(1), (Rank(kKeptSub) + Rank(newSub)) * 400);
        });
}

// Filling the years with bytes of -1 gives -1 in each entry, whatever its integer width. The empty
// main list still opens and waits for a key, and here Cross leaves the menu, while on the sub list
// of the kept contract it just opens the list again.
TEST_F(SponsorTest, WithNoMainCandidateCancelLeavesWithoutContracts) {
    Run(
        [] {
            // Every sponsor resting: nothing can be offered.
            std::memset(sim_sponsor_record().years_left, -1,
                        sizeof sim_sponsor_record().years_left);
        },
        [&] {
            MenuCtrl_Sponsor* c = Open();
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(PastGreeting(c));
            EXPECT_EQ(c->MainCount(), 0);
            ASSERT_TRUE(Reach(c, 6, c->MainListHandle()));
            Press({"CROSS"}, [&] { return c->GetState() != 6; });
            ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
            EXPECT_EQ(sim_sponsor_record().main, 0);
            EXPECT_EQ(sim_funds_category_total(0), 0);
            EXPECT_EQ(sim_funds_category_total(1), 0);
            EXPECT_EQ(sim_state().own.funds, 1000000);
        });
}

// Rows of a small table 39: the count word, then 32-byte rows, then the optional words.
TEST(SponsorRows, ReferencesResolveOnlyInsideTheTableAfterTheRow) {
    // The references are byte offsets from the start of the row, not of the table. For the row at
    // 36, reference 36 means offset 72 and reads 7, and 40 means 76 and reads 9. Reference 44
    // means 80, the first byte past the table, and 42 means 78, where just two bytes are left.
    // Reference -36 would reach the count word, which is 2, so taking it would show in the result.
    struct Case {
        const char* what;
        int32_t refs[3];
        int32_t expected;
    };
    // Table: count 2, rows at 4 and 36, words at 68 (0), 72 (7) and 76 (9); 80 bytes.
    const Case cases[] = {
        {"no reference", {0, 0, 0}, 0},
        {"the first nonzero word", {36, 32, 0}, 7},
        {"a zero word is passed over", {32, 40, 0}, 9},
        {"past the table", {44, 0, 0}, 0},
        {"past the table, then a good one", {1000, 36, 0}, 7},
        {"into the row itself", {4, 0, 0}, 0},
        {"backwards", {-36, 0, 0}, 0},
        {"a word cut by the table's end", {42, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // 4 bytes of count, two rows of 32 and three words make 80; the word at 68 stays zero for
        // the case that passes over it.
        std::vector<uint8_t> t(80, 0);
        const int32_t count = 2;
        std::memcpy(t.data(), &count, 4);
        const int32_t seven = 7;
        const int32_t nine = 9;
        std::memcpy(t.data() + 72, &seven, 4);
        std::memcpy(t.data() + 76, &nine, 4);
        // The three references sit 20 bytes into the row and fill it to its end: bytes 56 to 67 of
        // the table.
        std::memcpy(t.data() + 36 + 20, c.refs, sizeof c.refs);
        EXPECT_EQ(SponsorRowExtra(t.data(), static_cast<uint32_t>(t.size()), 36), c.expected)
            << c.what;
    }
    // A row at 36 would need 68 bytes and the table has 40, so its references lie outside and the
    // answer has to be 0.
    std::vector<uint8_t> t(40, 0);
    EXPECT_EQ(SponsorRowExtra(t.data(), 40, 36), 0) << "a row past the end";
}

}  // namespace
