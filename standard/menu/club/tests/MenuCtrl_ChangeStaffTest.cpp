/*
 * Drives the manager and scout replacement controllers through their shared base, StaffChangeCtrl,
 * with the differences between them held in two Kind records. Staff fills the simulation with
 * known employees, candidates and funds, Open pushes the controller, and Browsing brings it to the
 * list, answering the opening talk on the way. Mode 1 is the year end, with a renewal entry for
 * most employees and a refused cancel; mode 0 has no renewal and lets cancel leave. Results are
 * read back from the simulation state after the controller has gone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/MenuCtrl_ChangeManager.h"
#include "standard/menu/club/MenuCtrl_ChangeScout.h"
#include "standard/menu/club/StaffCardCtrl.h"
#include "standard/menu/club/StaffDetailScreen.h"
#include "standard/menu/club/StaffListScreen.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

constexpr int32_t kFunds = 1000000;
constexpr int32_t kEmployedManager = 5;
constexpr int32_t kEmployedScout = 7;
constexpr int32_t kCandidateManager = 10;
constexpr int32_t kFormerManager = 11;
// The age is kept apart from the candidate record, in staff_candidate_ages, so the test can tell
// that the offer picked it up from there.
constexpr int32_t kFormerAge = 33;
constexpr int32_t kCandidateScout = 12;

// Which of the two controllers a case runs.
struct Kind {
    const char* className;
    const char* screenId;
    // The funds category in which the payment for a hire is booked.
    int32_t expense;
    // The message shown when cancel is refused in mode 1.
    int32_t refusal;
    int32_t candidate;
};
const Kind kManager{"MenuCtrl_ChangeManager", "CHANGE_MANAGER", 11, 510, kCandidateManager};
const Kind kScout{"MenuCtrl_ChangeScout", "CHANGE_SCOUT", 12, 610, kCandidateScout};

class ChangeStaffTest : public ClubMenuTest {
  protected:
    // The looping tests also call this after each pass, so the next one starts from a newly
    // written disc.
    void SetUp() override {
        RegisterClubMenuControllers();
        WriteWorldDisc(simtables::defaultWorld());
    }
    // The employed manager (with the flags word) and scout, one scouting candidate of each
    // kind (2 years at 300 a year, the scout 150), one former player (1 year at 200).
    static void Staff(uint32_t managerFlags = 0, int32_t manager = kEmployedManager) {
        OwnClubBlock& own = sim_state().own;
        own.funds = kFunds;
        // Clears the month's totals, so that the category total read after a hire holds that
        // payment and nothing earlier.
        sim_funds_clear_month();
        sim_make_manager_entry(own.squad.manager, manager);
        // The contract terms are written after the entry has been made, so that these known values
        // are the ones that stand.
        own.squad.manager.contract_years = 1;
        own.squad.manager.salary = 100;
        // The flags word fills the first four bytes of state; bit 0 is the one that takes away the
        // renewal entry.
        std::memcpy(own.squad.manager.state, &managerFlags, 4);
        sim_make_scout_entry(own.scout_staff, kEmployedScout);
        own.scout_staff.contract_years = 1;
        own.scout_staff.salary = 50;
        // Candidates left from elsewhere would add offers and shift the rows, so the three lists
        // are emptied before one entry is placed in each of the first two.
        std::memset(sim_manager_candidate_list(), 0, sizeof(StaffCandidate) * 4);
        std::memset(sim_scout_candidate_list(), 0, sizeof(StaffCandidate) * 4);
        std::memset(sim_special_manager_offers(), 0, sizeof(StaffCandidate) * 2);
        sim_manager_candidate_list()[0] = {kCandidateManager, 2, 300};
        sim_scout_candidate_list()[0] = {kCandidateScout, 2, 150};
        // The four remaining entries are zero, and copying the whole array clears whatever the
        // season held in them.
        StaffCandidate former[5] = {};
        former[0] = {kFormerManager, 1, 200};
        std::memcpy(own.staff_candidates, former, sizeof former);
        std::memset(own.staff_candidate_ages, 0, sizeof own.staff_candidate_ages);
        own.staff_candidate_ages[0] = kFormerAge;
    }
    StaffChangeCtrl* Open(const Kind& k, int32_t mode) {
        const int32_t slot = menu_->OpenMenuSlot(k.screenId, 2097152, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        // The second word carries the mode; the first stays 0 in these tests.
        const int32_t block[2] = {0, mode};
        MenuCtrl* ctrl = CreateMenuCtrl(k.className, menu_, block, sizeof block, &s->heap);
        // The cast to the shared base lets the same helpers serve both controllers, and a wrong
        // class shows up as null.
        auto* c = dynamic_cast<StaffChangeCtrl*>(ctrl);
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 2, 0, slot));
        menu_->CommitTransition();
        return c;
    }
    // Frames until the list waits for the player (the year-end talk answered in mode 1).
    bool Browsing(StaffChangeCtrl* c) {
        // Each round waits for the list or for state 3, a talk that needs an answer. Six rounds
        // bound the loop, so a controller that gets stuck ends in a failed wait below instead of a
        // hang.
        for (int32_t n = 0; n < 6 && c->GetState() != StaffChangeCtrl::kBrowsing; ++n) {
            Until([&] { return c->GetState() == StaffChangeCtrl::kBrowsing || c->GetState() == 3; },
                  300);
            if (c->GetState() == 3) {
                // The condition is never true, so this simply lets frames pass before the button
                // is pressed.
                Until([] { return false; }, 20);
                Press({"CIRCLE"}, [&] { return c->GetState() != 3; });
            }
        }
        // Reaching the state is only half of it: the list screen must be at status 3 as well
        // before it takes the cursor keys.
        return Until([&] {
            return c->GetState() == StaffChangeCtrl::kBrowsing &&
                   c->IsScreenStatus(c->ListHandle(), 3);
        });
    }
    static int32_t Shown(const MenuCtrl* c) {
        MessageWindow* w = c->GetMessageWindow();
        // Without a message window the answer is -1, which matches none of the ids the tests
        // expect.
        return w != nullptr ? w->GetMessage().messageId : -1;
    }
};

TEST_F(ChangeStaffTest, AYearEndHireOfATwoYearOfferPaysTwoYearsAndWritesThree) {
    for (const Kind* k : {&kManager, &kScout}) {
        SCOPED_TRACE(k->className);
        // A failed ASSERT inside the lambda leaves only the lambda, so the loop still resets the
        // fixture and tries the other kind.
        RunHeld([&] {
            Staff();
            StaffChangeCtrl* c = Open(*k, 1);
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(Browsing(c));
            EXPECT_TRUE(c->TalkDone());
            // Entry 0 is the renewal of the person employed, entry 1 the candidate.
            ASSERT_GE(c->OfferCount(), 2);
            ASSERT_EQ(c->Offer(1).staff.staff_id, k->candidate);
            // The second argument is the sign that the press has been taken; the ASSERT that
            // follows catches a cursor that did not move.
            Press({"DOWN"}, [&] { return c->GetScreenCursor(c->ListHandle()) == 1; });
            ASSERT_EQ(c->GetScreenCursor(c->ListHandle()), 1);
            Press({"CIRCLE"}, [&] { return c->GetState() >= StaffChangeCtrl::kConfirm; });
            // The prompt opens over several frames, so the test waits for both the answering state
            // and the prompt's status 3 before it confirms.
            ASSERT_TRUE(Until([&] {
                return c->GetState() == StaffChangeCtrl::kConfirmAnswer &&
                       c->IsScreenStatus(c->PromptHandle(), 3);
            }));
            Press({"CIRCLE"}, [&] { return c->GetState() != StaffChangeCtrl::kConfirmAnswer; });
            ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
            const int32_t salary = k == &kManager ? 300 : 150;
            // The offer's two years are paid at once: 300 x 2 leaves the manager's category at
            // -600 and the funds at 999,400; for the scout it is -300 and 999,700.
            EXPECT_EQ(sim_funds_category_total(k->expense), -salary * 2);
            EXPECT_EQ(sim_state().own.funds, kFunds - salary * 2);
            const StaffEntry& e =
                k == &kManager ? sim_state().own.squad.manager : sim_state().own.scout_staff;
            EXPECT_EQ(e.staff_id, k->candidate);
            // The entry holds one year more than was paid for, 3 for an offer of 2, while the
            // salary stays the yearly figure.
            EXPECT_EQ(e.contract_years, 3);
            EXPECT_EQ(e.salary, salary);
            // The one hired leaves the candidate list.
            const StaffCandidate* list =
                k == &kManager ? sim_manager_candidate_list() : sim_scout_candidate_list();
            EXPECT_EQ(list[0].staff_id, 0);
        });
        SetUp();
    }
}

TEST_F(ChangeStaffTest, ACancelAtTheYearEndIsRefusedAndTheListOpensAgain) {
    for (const Kind* k : {&kManager, &kScout}) {
        SCOPED_TRACE(k->className);
        RunHeld([&] {
            Staff();
            StaffChangeCtrl* c = Open(*k, 1);
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(Browsing(c));
            Press({"CROSS"}, [&] { return Shown(c) == k->refusal; });
            EXPECT_EQ(Shown(c), k->refusal);
            // The controller must come back to a usable list after the message, still on top and
            // with the funds untouched.
            ASSERT_TRUE(Browsing(c));
            EXPECT_TRUE(OnTop(c));
            EXPECT_EQ(sim_state().own.funds, kFunds);
        });
        SetUp();
    }
}

TEST_F(ChangeStaffTest, ManagersWithoutRenewalGetNoRenewalEntry) {
    // Renewal is lost in two separate ways, by flag bit 0 or by the manager's number, so the last
    // two cases leave the flags at 0.
    const struct {
        const char* what;
        int32_t manager;
        uint32_t flags;
        bool renewal;
    } cases[] = {
        {"an ordinary manager", kEmployedManager, 0, true},
        {"flag bit 0", kEmployedManager, 1, false},
        {"manager 621", 621, 0, false},
        {"manager 622", 622, 0, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        RunHeld([&] {
            Staff(t.flags, t.manager);
            StaffChangeCtrl* c = Open(kManager, 1);
            ASSERT_NE(c, nullptr);
            ASSERT_GE(c->OfferCount(), 1);
            // Both sides are truth values: offer 0 must be the employed manager exactly when a
            // renewal is due. For manager 621 it is the candidate 10 instead.
            EXPECT_EQ(c->Offer(0).staff.staff_id == t.manager, t.renewal);
            if (t.renewal) {
                // Fresh terms: 1 to 3 years, the cost salary x years.
                EXPECT_GE(c->Offer(0).staff.contract_years, 1);
                EXPECT_LE(c->Offer(0).staff.contract_years, 3);
                // The terms are rolled, so the test checks their range and the product instead of
                // fixed figures: a salary of 100 over 3 years must cost 300.
                EXPECT_EQ(c->Offer(0).cost,
                          c->Offer(0).staff.salary * c->Offer(0).staff.contract_years);
            }
            // Without the renewal: the scouting candidate, then the former player.
            EXPECT_EQ(c->OfferCount(), t.renewal ? 3 : 2);
        });
        SetUp();
    }
}

TEST_F(ChangeStaffTest, TheCandidatePanelFollowsTheCursorBesideTheEmployedPerson) {
    RunHeld([&] {
        Staff();
        StaffChangeCtrl* c = Open(kManager, 0);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Browsing(c));
        EXPECT_EQ(Shown(c), 410);
        // Mode 0: no renewal; the scouting candidate, then the former player with the age the
        // season keeps for him.
        ASSERT_EQ(c->OfferCount(), 2);
        EXPECT_EQ(c->Offer(1).staff.staff_id, kFormerManager);
        EXPECT_EQ(c->Offer(1).staff.age, kFormerAge);
        auto* list = dynamic_cast<StaffListScreen*>(c->GetScreen(c->ListHandle()));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetRow(1).age, kFormerAge);
        auto* current = dynamic_cast<StaffDetailScreen*>(c->GetScreen(c->CurrentPanelHandle()));
        auto* candidate = dynamic_cast<StaffDetailScreen*>(c->GetScreen(c->CandidatePanelHandle()));
        ASSERT_NE(current, nullptr);
        ASSERT_NE(candidate, nullptr);
        EXPECT_EQ(current->GetStaffId(), kEmployedManager);
        EXPECT_EQ(candidate->GetStaffId(), kCandidateManager);
        // The panel's draw flag is brought up to date while frames run, so a few pass before it is
        // read.
        Until([] { return false; }, 4);
        EXPECT_FALSE(c->TestScreenFlags(c->CandidatePanelHandle(), MenuScreen::kFlagNoDraw));
        Press({"DOWN"}, [&] { return c->GetScreenCursor(c->ListHandle()) == 1; });
        // The panel follows the cursor a little later, hence the wait; the employed person's panel
        // must stay as it was.
        ASSERT_TRUE(Until([&] { return candidate->GetStaffId() == kFormerManager; }));
        EXPECT_EQ(current->GetStaffId(), kEmployedManager);
        // Mode 0: cancel leaves.
        Press({"CROSS"}, [&] { return !OnTop(c); });
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
        EXPECT_EQ(sim_state().own.squad.manager.staff_id, kEmployedManager);
    });
}

TEST_F(ChangeStaffTest, InModeOneThePanelIsNotDrawnOnTheEmployedPerson) {
    RunHeld([&] {
        Staff();
        StaffChangeCtrl* c = Open(kScout, 1);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Browsing(c));
        // Row 0 is the renewal, so the candidate panel would repeat the person in the panel beside
        // it; it is kept undrawn until the cursor moves on.
        ASSERT_EQ(c->Offer(0).staff.staff_id, kEmployedScout);
        EXPECT_TRUE(Until([&] {
            return c->TestScreenFlags(c->CandidatePanelHandle(), MenuScreen::kFlagNoDraw);
        }));
        Press({"DOWN"}, [&] { return c->GetScreenCursor(c->ListHandle()) == 1; });
        ASSERT_TRUE(Until([&] {
            return !c->TestScreenFlags(c->CandidatePanelHandle(), MenuScreen::kFlagNoDraw);
        }));
    });
}

TEST_F(ChangeStaffTest, TheCardShowsTheOwnClubOnlyForThePersonEmployed) {
    RunHeld([&] {
        Staff();
        // The club number is set before the controller opens, so the card has a value to show that
        // differs from the 0 expected for a candidate.
        sim_state().own.squad.club_id = 5;
        StaffChangeCtrl* c = Open(kManager, 1);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Browsing(c));
        auto* card = dynamic_cast<StaffCardCtrl*>(c->GetChild(0));
        ASSERT_NE(card, nullptr);
        const struct {
            int32_t row;
            int32_t id;
            int32_t club;
        } cases[] = {{0, kEmployedManager, 5}, {1, kCandidateManager, 0}};
        for (const auto& t : cases) {
            SCOPED_TRACE(t.row);
            // The cursor may need more than one press, or none at all on the first pass, where it
            // already stands on row 0.
            while (c->GetScreenCursor(c->ListHandle()) != t.row) {
                Press({"DOWN"});
            }
            // Triangle opens the card of the offer under the cursor; cross closes it.
            Press({"TRIANGLE"}, [&] { return c->GetActiveChild() != nullptr; });
            ASSERT_TRUE(Until([&] { return c->GetActiveChild() != nullptr; }));
            EXPECT_EQ(c->CardedEntry(), t.row);
            // The entry tells who is on the card, while ShownClub tells under which club: 5 for
            // the employed manager, 0 for the candidate.
            EXPECT_EQ(card->Entry().staff_id, t.id);
            EXPECT_EQ(card->ShownClub(), t.club);
            // The card has to reach its own state 1 before cross is pressed, or the press could
            // come before it takes input.
            ASSERT_TRUE(Until([&] { return card->GetState() == 1; }, 600));
            Press({"CROSS"}, [&] { return c->GetActiveChild() == nullptr; });
            // The list must be back in its browsing state before the next pass moves the cursor.
            ASSERT_TRUE(Browsing(c));
        }
    });
}

}  // namespace
