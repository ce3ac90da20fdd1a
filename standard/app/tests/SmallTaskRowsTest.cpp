/*
 * Runs the small task rows against the global task manager: a test creates a task by its row
 * number, steps it with Update() and reads the result from the task or from the globals it
 * publishes. The chronicle photo has a fixture of its own, which separates the moment its files
 * are listed from the moment their data arrives. The other tests share the plain fixture and set
 * up what their row needs, such as simulation records, a set-up record or the light and camera
 * tables. These are globals, so each test puts them back and deletes its rows before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "standard/app/NewGameSetup.h"
#include "standard/app/PlainScreenStandIn.h"
#include "standard/app/SmallTaskRows.h"
#include "standard/app/TaskClubNenpyouPhoto.h"
#include "standard/app/TaskClubView.h"
#include "standard/app/TaskEndingPhoto.h"
#include "standard/app/TaskFaceEditPreview.h"
#include "standard/app/TaskModelShowcase.h"
#include "standard/app/TaskPanel.h"
#include "standard/app/TaskPhotoStudio.h"
#include "standard/app/TaskSimpleScreen.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ScreenResources.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"

namespace {

// As a member, managers_ is constructed before SetUp binds the rows and destroyed after TearDown,
// so derived fixtures can still delete tasks in their own TearDown.
class SmallRows : public ::testing::Test {
  protected:
    void SetUp() override { BindSmallTaskRows(); }
    template <class T>
    T* Create(int32_t row, int32_t argument = 0) {
        // The cast is unchecked: T has to be the type that BindSmallTaskRows ties to this row, or
        // the test reads the wrong object.
        return static_cast<T*>(gTaskManager->CreateTask(row, argument, nullptr));
    }
    FrameManagers managers_;
};

// Row 15 with the chronicle's files on the file list, their data not there yet.
class PhotoRow : public SmallRows {
  protected:
    // Puts FileBase objects with a path but no data on the list, so a task can acquire its files
    // and still find them unloaded until Load() runs.
    void SetUp() override {
        SmallRows::SetUp();
        HeapScope scope(MemRootHeap(kHeapResident));
        gFileManager = new FileManager;
        ScreenResourceHooks hooks;
        // Looks the file up in the list by id and ignores the heap and the flags, so acquiring
        // starts no read.
        hooks.acquireFile = [](TaskBase*, int32_t id, CHeap*, uint32_t) {
            return gFileManager->FindById(id);
        };
        // Releasing does nothing because the files stay on the manager's list until TearDown
        // releases them all.
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        std::vector<stdfix::PoseDesc> poses;
        for (int32_t n = 0; n < 29; ++n) {
            poses.push_back(stdfix::samplePose(n));
        }
        // The bytes are kept in the fixture because Load() needs them later, after the task has
        // already asked for the files.
        files_ = {{43, stdfix::nenpyouDataFile(poses)},
                  {42, stdfix::Bytes(64, 0)},
                  {6, stdfix::imageArchive(138, 78, 29).file}};
        for (const auto& [id, bytes] : files_) {
            auto* file = new FileBase;
            char path[kFileIdPathSize];
            FilePathById(path, id);
            file->InitByPath(path, MemRootHeap(kHeapResident), 0);
            gFileManager->AddFile(nullptr, file);
        }
    }
    void TearDown() override {
        // The task goes first, while the hooks and the file list it works with still exist. The
        // list is emptied next, and only then is the manager deleted.
        gTaskManager->DeleteTask(15, 0);
        ScreenResourcesSetHooks({});
        HeapScope scope(MemRootHeap(kHeapResident));
        gFileManager->ReleaseAll();
        delete gFileManager;
        gFileManager = nullptr;
    }
    // The files' data arrives.
    void Load() {
        HeapScope scope(MemRootHeap(kHeapResident));
        for (const auto& [id, bytes] : files_) {
            // Each file gets its own buffer, 16 bytes longer than its content and aligned to 16.
            // SetData is told the content's size without the extra bytes.
            void* data = MemAllocAligned(bytes.size() + 16, 16);
            std::memcpy(data, bytes.data(), bytes.size());
            gFileManager->FindById(id)->SetData(data, static_cast<int32_t>(bytes.size()));
        }
    }
    std::vector<std::pair<int32_t, stdfix::Bytes>> files_;
};

TEST_F(PhotoRow, ThePhotoSendsOnlyTheLastRequestMadeBeforeItIsReady) {
    auto* t = Create<TaskClubNenpyouPhoto>(15);
    gTaskManager->Update();  // Init: the photo asks for its files
    // Both requests come before the data, so the second has to replace the first instead of
    // queueing behind it: after loading, photo 2 with number 23 is expected and photo 1 never
    // shows.
    t->Request(1, 100, 0, 7);
    t->Request(2, 101, 1, 23);
    gTaskManager->Update();
    EXPECT_EQ(t->photo.GetPhoto(), -1);  // not loaded: nothing sent
    Load();
    gTaskManager->Update();  // loaded: the stored (second) request goes
    EXPECT_EQ(t->photo.GetPhoto(), 2);
    EXPECT_EQ(t->photo.GetNumber(), 23);
    EXPECT_EQ(t->photo.IsRenderPending(), 1);
    // -1 marks the stored request as empty once it has been sent.
    EXPECT_EQ(t->pending[0], -1);
    t->Request(3, 102, 0, 9);  // ready: at once
    EXPECT_EQ(t->photo.GetPhoto(), 3);
    EXPECT_EQ(t->photo.GetNumber(), 9);
    // A further update must not send the stored request again. Were it still pending, the photo
    // would fall back from 3 to 2.
    gTaskManager->Update();
    EXPECT_EQ(t->photo.GetPhoto(), 3);
}

TEST_F(SmallRows, PanelAndPlainScreenHosts) {
    auto* panel = Create<TaskPanel>(13);
    gTaskManager->Update();
    EXPECT_EQ(panel->Panel(), nullptr);  // no panel: nothing to do
    // Called while no panel exists, so the host has to accept it without one.
    panel->SetVisible(true);
    panel->CreatePanel(1);
    ASSERT_NE(panel->Panel(), nullptr);
    panel->SetVisible(false);
    EXPECT_TRUE(panel->Panel()->TestFlags(MenuScreen::kFlagHidden));
    panel->SetVisible(true);
    EXPECT_FALSE(panel->Panel()->TestFlags(MenuScreen::kFlagHidden));
    // Two updates bring the new panel to the started state, and content is set only after that.
    gTaskManager->Update();
    gTaskManager->Update();
    EXPECT_EQ(panel->Panel()->state, MenuScreen::kStarted);
    panel->SetContent(77, 77);
    EXPECT_EQ(panel->content[0], 77);

    auto* plain = Create<TaskSimpleScreen>(5);
    gTaskManager->Update();
    gTaskManager->Update();
    auto* screen = static_cast<PlainScreenStandIn*>(plain->Screen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->state, MenuScreen::kStarted);
    EXPECT_EQ(screen->opens, 1);
    EXPECT_EQ(screen->sortLayer, 240);
    gTaskManager->DeleteTask(5, 0);
    gTaskManager->DeleteTask(13, 0);
}

TEST_F(SmallRows, ViewsArePublishedWhileTheyExist) {
    auto* face = Create<TaskFaceEditPreview>(10);
    // The face preview is published by creation alone, with no update in between. The uniform and
    // top views below appear only after their first update.
    EXPECT_EQ(gFaceEditPreview, &face->preview);
    face->preview.SetFacePart(1, 9);
    face->SetFaceParams(0);
    uint8_t out[52];
    face->GetFaceParams(out);
    EXPECT_EQ(out[10], 0);
    EXPECT_EQ(face->preview.view0.x, 270);
    EXPECT_EQ(face->preview.view0.w, 200);
    EXPECT_EQ(face->preview.view0.h, 270);
    EXPECT_EQ(face->enabled, 0);
    gTaskManager->DeleteTask(10, 0);
    EXPECT_EQ(gFaceEditPreview, nullptr);

    // The own club (226) is dressed in its own appearance record.
    sim_state().own.club_record.club_id = kSimOwnClubAlias;
    sim_state().own.club_data[8] = 7;  // kit 0's style word 1
    auto* uniform = Create<TaskUniformEdit3D>(11);
    // Still null here, because creating the row does not publish the view yet.
    EXPECT_EQ(gUniformEditView, nullptr);
    gTaskManager->Update();
    ASSERT_EQ(gUniformEditView, &uniform->view);
    EXPECT_EQ(uniform->view.Appearance().kits[0].style1, 7);
    EXPECT_EQ(uniform->view.mode, 0);
    gTaskManager->DeleteTask(11, 0);
    EXPECT_EQ(gUniformEditView, nullptr);
    auto* top = Create<TaskEditTop3D>(12);
    gTaskManager->Update();
    EXPECT_EQ(gEditTopView, &top->view);
    EXPECT_NE(top->view.Human(), nullptr);
    gTaskManager->DeleteTask(12, 0);
    EXPECT_EQ(gEditTopView, nullptr);
    // The simulation state outlives the test, so the club id and the style word go back to zero
    // for the tests that follow.
    sim_state().own.club_record.club_id = 0;
    sim_state().own.club_data[8] = 0;
}

// In the club edit, the uniform preview dresses the club of the set-up record: the new club in
// the kits its designer wrote, the own club in its record while none is written.
TEST_F(SmallRows, TheUniformPreviewDressesTheClubBeingEdited) {
    NewGameSetup setup;
    gNewGameSetup = &setup;
    // With the club record's id at 0, only setup.clubId can name the own club, so a match proves
    // that the set-up record was used.
    sim_state().own.club_record.club_id = 0;
    sim_state().own.club_data[8] = 7;  // kit 0's style word 1
    setup.clubId = kSimOwnClubAlias;
    struct Case {
        uint8_t written;  // the block's style word 1 of kit 0, 0: nothing written
        int expected;
    };
    // With 0 in the block the record's 7 shows through, and with 5 in the block the 5 wins over
    // the 7. The row is made anew for each case so that the view dresses from the changed block.
    for (const Case c : {Case{0, 7}, Case{5, 5}}) {
        SCOPED_TRACE(int(c.written));
        setup.block[8] = c.written;
        auto* uniform = Create<TaskUniformEdit3D>(11);
        gTaskManager->Update();
        ASSERT_EQ(gUniformEditView, &uniform->view);
        EXPECT_EQ(uniform->view.Appearance().kits[0].style1, c.expected);
        gTaskManager->DeleteTask(11, 0);
    }
    // setup lives on this test's stack, so the global pointer must be cleared before the function
    // returns.
    gNewGameSetup = nullptr;
    sim_state().own.club_data[8] = 0;
}

TEST_F(SmallRows, ThePhotoStudioLightsAndFramesSlotSeven) {
    {
        // The scope ends before the task is created, so only the two tables are allocated under
        // it.
        HeapScope scope(MemRootHeap(kHeapInstance));
        gLightSetTable = new LightSetTable;
        gCameraSet = new CameraSet;
    }
    auto* studio = Create<TaskPhotoStudio>(7);
    // Row 7 fills slot 7 of both tables during creation; no update runs before the checks.
    const LightSet& lights = gLightSetTable->Slot(7);
    EXPECT_EQ(lights.records[0].enabled, 1);
    EXPECT_EQ(lights.records[0].direction[0], -3.0f);
    EXPECT_EQ(lights.records[0].diffuse[1], 0.9411765f);
    EXPECT_EQ(lights.records[1].direction[0], 7.0f);
    EXPECT_EQ(lights.records[2].enabled, 0);
    const Camera3D* camera = gCameraSet->GetSlot(7);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetFov(), 3640);
    EXPECT_EQ(camera->GetAspect(), 0.8035714f);
    studio->SetModel(nullptr, nullptr, nullptr);
    EXPECT_EQ(studio->model, nullptr);
    // The task is deleted while the tables still exist, and they are then freed under the same
    // heap they were allocated from.
    gTaskManager->DeleteTask(7, 0);
    HeapScope scope(MemRootHeap(kHeapInstance));
    delete gLightSetTable;
    delete gCameraSet;
    gLightSetTable = nullptr;
    gCameraSet = nullptr;
}

}  // namespace
