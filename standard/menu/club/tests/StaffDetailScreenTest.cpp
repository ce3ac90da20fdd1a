/*
 * Runs the manager and scout detail panels inside the app and checks what they start with and what
 * a new person changes. Each test hands a body to Run, which creates the panel as a node of a
 * plain task, advances frames until it is ready, starts it, calls the body and takes everything
 * down again. SetUp prepares the platform and the disc first, and the tests call it again by hand
 * between two runs, so no panel meets state left by the one before.
 */
#include "standard/menu/club/StaffDetailScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/club/ManagerDetailScreen.h"
#include "standard/menu/club/ScoutDetailScreen.h"
#include "standard/sim/sim_squad.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/ScoutPackFixtures.h"
#include "tools/stdfixtures/StaffPackFixtures.h"

namespace {

class StaffDetail : public ::testing::Test {
  protected:
    // The disc has to be filled before RunInApp, because the packs are loaded from it while frames
    // run. Files 204 and 239 are both written, so one fixture serves the manager and the scout
    // panels; of the sample files only the common pack 155 is needed.
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 204, stdfix::managerDetailPack()));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 239, stdfix::scoutDetailPack()));
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == 155) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
    }
    // A started panel of class T on a plain task.
    template <class T>
    void Run(const std::function<void(StaffDetailScreen&)>& body) {
        // The common pack is requested before the panel exists, and the two then load side by
        // side.
        RunInApp([&](AppSystem& app) {
            app.Frame();
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            TaskBase* task = gTaskManager->CreateTask(0, 0, nullptr);
            ASSERT_NE(task, nullptr);
            const int32_t id = task->AddNode<T>(nullptr);
            auto* panel = static_cast<StaffDetailScreen*>(task->FindNode(id));
            // Waits for the panel and the common pack together. The limit of 60 frames turns a
            // panel that never gets ready into a failed assertion below instead of an endless
            // loop.
            for (int f = 0;
                 f < 60 && (panel->state != MenuScreen::kReady || !FileBase::IsLoaded(common));
                 ++f) {
                app.Frame();
            }
            ASSERT_EQ(panel->state, MenuScreen::kReady);
            // Start comes only after kReady, and the panel has to be built before the body may
            // read its parts.
            panel->Start();
            ASSERT_TRUE(panel->IsBuilt());
            body(*panel);
            // Taken down in reverse order: the node, then its task, then the common pack, with one
            // more frame run after the release.
            task->DestroyNode(id);
            gTaskManager->DeleteTask(0, 0);
            FileRelease(common);
            app.Frame();
        });
    }
};

// The variants' mode and photo slot; the slot hook keeps 0 and 1 and makes larger values 1.
TEST_F(StaffDetail, VariantsTakeTheirModeAndPhotoSlot) {
    // Builds the body for one variant. The inner lambda copies mode and slot, since it runs after
    // this call has returned. The starting values are read before the setter is used; then 5 must
    // read back as 1, and 0 must replace that 1.
    const auto check = [](int32_t mode, int32_t slot) {
        return [=](StaffDetailScreen& panel) {
            EXPECT_EQ(panel.GetMode(), mode);
            EXPECT_EQ(panel.GetPhotoSlot(), slot);
            panel.SetPhotoSlot(5);
            EXPECT_EQ(panel.GetPhotoSlot(), 1);
            panel.SetPhotoSlot(0);
            EXPECT_EQ(panel.GetPhotoSlot(), 0);
        };
    };
    Run<ManagerDetailScreen>(check(0, 0));
    SetUp();
    Run<ManagerDetailPanel>(check(0, 0));
    SetUp();
    Run<CandidateManagerPanel>(check(1, 1));
    SetUp();
    Run<ScoutDetailPanel>(check(0, 0));
    SetUp();
    Run<CandidateScoutPanel>(check(1, 1));
}

// A valid person is shown with name, position icon (4 a manager, 5 a scout) and a photo request
// of the person's kind in the panel's slot; an id out of range clears the person only.
TEST_F(StaffDetail, TheStaffHookShowsAValidPersonAndClearsAnInvalidOne) {
    struct Case {
        bool scout;
        int32_t valid, invalid;
        int32_t icon, photoKind;
    };
    // Each row pairs the highest id taken as valid with the one after it, so the range check is
    // tested at its edge: 678 and 679 for managers, 307 and 308 for scouts.
    const Case cases[] = {{false, 678, 679, 4, 2}, {true, 307, 308, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scout ? "scout" : "manager");
        auto body = [&](StaffDetailScreen& panel) {
            StaffEntry entry{};
            if (c.scout) {
                sim_make_scout_entry(entry, c.valid);
            } else {
                sim_make_manager_entry(entry, c.valid);
            }
            panel.SetStaff(entry);
            EXPECT_EQ(panel.GetStaffId(), c.valid);
            const char16_t* name = c.scout ? SysMsgTable7Text(c.valid) : SysMsgTable6Text(c.valid);
            // The panel's name is compared with at most the first 16 characters of the table text:
            // a longer name is expected cut there, a shorter one whole.
            EXPECT_EQ(std::u16string(panel.GetName()), std::u16string(name).substr(0, 16));
            EXPECT_EQ(panel.control.PartSlotAnimation(0), c.icon);
            ASSERT_NE(gRenderTextureHumanPhoto, nullptr);
            // The request is looked up in slot 1 because the body runs on the candidate panels,
            // which start with photo slot 1.
            EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedKind(1), c.photoKind);
            EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedPlayer(1), c.valid);

            StaffEntry bad{};
            bad.staff_id = c.invalid;
            panel.SetStaff(bad);
            EXPECT_EQ(panel.GetStaffId(), 0);
            for (int32_t k = 0; k < 5; ++k) {
                EXPECT_EQ(panel.GetSkillCount(k), 0);
            }
            // The name still belongs to the valid person: the bad id resets the staff id and the
            // five skill counts but leaves the text alone.
            EXPECT_EQ(std::u16string(panel.GetName()), std::u16string(name).substr(0, 16));
        };
        if (c.scout) {
            Run<CandidateScoutPanel>(body);
        } else {
            Run<CandidateManagerPanel>(body);
        }
        SetUp();
    }
}

}  // namespace
