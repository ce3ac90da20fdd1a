/*
 * Tests the manager step of versus club making at two levels. The candidate list is built directly
 * from a hand-made staff entry and compared id by id, while the choice itself is made by running
 * the step frame by frame with pad presses. The fixture loads a sim archive before each test and
 * releases it afterwards, and Make seeds the club image, enters the packs and pushes the step. The
 * outcome is read back from the mission's club image, which is also where the step starts from.
 */
#include "standard/menu/system/tests/VsclubMakingTestSupport.h"
// (kept apart)
#include "standard/menu/system/MenuCtrl_VsClubMakingManager.h"

#include "standard/sim/sim_master.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StaffPackFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using vsclubtest::TalksOpened;

class VsClubMakingManagerTest : public vsclubtest::VsclubTest<MenuCtrl_VsClubMakingManager> {
  protected:
    void SetUp() override {
        VsclubTest::SetUp();
        const std::vector<uint8_t> gz = simtables::buildArchive(simtables::defaultWorld());
        block_.assign(kSimArchiveCapacity, 0);
        // A fatal failure here ends SetUp and keeps the test body from running, but gtest still
        // calls TearDown.
        ASSERT_EQ(sim_archive_load(kSimMissionSlot, block_.data(), kSimArchiveCapacity, gz.data(),
                                   static_cast<uint32_t>(gz.size())),
                  kSimArchiveOk);
    }
    void TearDown() override {
        // Released before the base fixture is torn down, the reverse of the order in SetUp; block_
        // is a member, so the buffer handed to the load still exists here.
        sim_archive_release(kSimMissionSlot);
        VsclubTest::TearDown();
    }
    // Contract years 3 and salary 900 are nonzero on purpose: a kept manager shows them
    // afterwards, while a picked fixed manager shows 0 and 0.
    MenuCtrl_VsClubMakingManager* Make(int32_t currentManager) {
        VersusSideImage& image = *mission_->GetSideImage();
        std::memset(&image, 0, sizeof image);
        image.squad.club_id = 12;
        image.squad.manager.staff_id = currentManager;
        image.squad.manager.contract_years = 3;
        image.squad.manager.salary = 900;
        CHeap* heap = OpenStepSlot("VS_CLUB_MAKING_MANAGER", 1536 * 1024);
        // The packs go into the slot's heap, so the slot has to be open first, and they are
        // entered before the step is made.
        Enter<QlvPack>(heap, 200, stdfix::trialMenuPack(200));
        Enter<QlvPack>(heap, 204, stdfix::managerDetailPack());
        Enter<QlvPack>(heap, 260, stdfix::trialMenuPack(260));
        return MakeStep("MenuCtrl_VsClubMakingManager", heap);
    }
    std::vector<uint8_t> block_;
};

// Candidate 0 is the current manager; the fixed managers 0 and 464..470 follow, without the
// current one: a current manager of 0 or 464..470 is listed once (8 entries), any other makes 9.
TEST_F(VsClubMakingManagerTest, TheCurrentManagerIsListedOnceFirst) {
    struct Case {
        int32_t current;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {0, {0, 464, 465, 466, 467, 468, 469, 470}},
        {464, {464, 0, 465, 466, 467, 468, 469, 470}},
        {470, {470, 0, 464, 465, 466, 467, 468, 469}},
        {12, {12, 0, 464, 465, 466, 467, 468, 469, 470}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        StaffEntry current{};
        current.staff_id = c.current;
        // Marks the current manager's entry: the 2 has to come through in candidate 0, while the
        // entries after it carry 0.
        current.contract_years = 2;
        StaffOffer out[MenuCtrl_VsClubMakingManager::kMaxCandidates];
        const int32_t n = MenuCtrl_VsClubMakingManager::BuildCandidates(current, out);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < n; ++i) {
            ids.push_back(out[i].staff.staff_id);
            EXPECT_EQ(out[i].kind, 0);
            EXPECT_EQ(out[i].cost, 0);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(out[0].staff.contract_years, 2);
        for (int32_t i = 1; i < n; ++i) {
            EXPECT_EQ(out[i].staff.contract_years, 0);
            EXPECT_EQ(out[i].staff.salary, 0);
        }
    }
}

// Cancel in the list chooses candidate 0 and the prompt still asks; a picked fixed manager
// becomes the squad's manager entry without contract years or salary. Yes leads on to the
// talk screen of the name step.
TEST_F(VsClubMakingManagerTest, TheConfirmedChoiceBecomesTheManagerEntry) {
    struct Case {
        const char* what;
        uint32_t pick;  // the buttons that decide
        // Presses of down from the top row. With manager 12 the list runs 12, 0, 464, ..., so two
        // presses reach candidate 2, whose id is 464.
        int32_t downs;
        int32_t chosen, id, years, salary;
    };
    const Case cases[] = {
        {"cancel keeps the current manager", kCancelBit, 0, 0, 12, 3, 900},
        {"the third candidate", kEnterBit, 2, 2, 464, 0, 0},
    };
    RunGuest([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The list of opened talk screens is shared by the cases; without clearing it the
            // second case would also see the first one's entry.
            TalksOpened().clear();
            MenuCtrl_VsClubMakingManager* ctrl = Make(12);
            ASSERT_NE(ctrl, nullptr);
            // Manager 12 is not one of the eight fixed ones, so 1 + 8 = 9.
            EXPECT_EQ(ctrl->CandidateCount(), 9);
            ASSERT_TRUE(UntilOpen(2, ctrl->ListHandle()));
            for (int32_t i = 0; i < c.downs; ++i) {
                Press(1u << kPadDown);
            }
            Press(c.pick);
            ASSERT_TRUE(UntilOpen(9, ctrl->PromptHandle()));
            EXPECT_EQ(ctrl->Chosen(), c.chosen);
            Press(kEnterBit);  // yes
            // The step leaves some frames after the yes; the limit of 200 keeps a step that stays
            // from hanging the test.
            for (int n = 0; n < 200 && !Gone(); ++n) {
                Frame();
            }
            const StaffEntry& m = mission_->GetSideImage()->squad.manager;
            EXPECT_EQ(m.staff_id, c.id);
            EXPECT_EQ(m.contract_years, c.years);
            EXPECT_EQ(m.salary, c.salary);
            EXPECT_EQ(TalksOpened(), std::vector<std::string>{"MenuCtrl_EvVsclubMakingToName"});
            gTaskManager->DeleteTask(1, 0);
            // Cleared so that the fixture does not keep a pointer to the deleted menu task between
            // cases.
            menu_ = nullptr;
            Frame();
        }
    });
}

}  // namespace
