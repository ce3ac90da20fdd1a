#include <gtest/gtest.h>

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
#include "standard/human3d/LightSet.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/CameraSet.h"

namespace {

class SmallRows : public ::testing::Test {
  protected:
    void SetUp() override { BindSmallTaskRows(); }
    template <class T>
    T* Create(int32_t row, int32_t argument = 0) {
        return static_cast<T*>(gTaskManager->CreateTask(row, argument, nullptr));
    }
    FrameManagers managers_;
};

TEST_F(SmallRows, ThePhotoSendsOnlyTheLastRequestMadeBeforeItIsReady) {
    auto* t = Create<TaskClubNenpyouPhoto>(15);
    t->Request(1, 2, 3, 4);
    t->Request(5, 6, 7, 8);
    EXPECT_EQ(t->photo.requests, 0);
    gTaskManager->Update();  // Init readies the photo; the update sends the stored request
    EXPECT_EQ(t->photo.requests, 1);
    EXPECT_EQ(t->photo.request[0], 5);
    EXPECT_EQ(t->photo.request[3], 8);
    t->Request(9, 9, 9, 9);  // ready: at once
    EXPECT_EQ(t->photo.requests, 2);
    gTaskManager->Update();
    EXPECT_EQ(t->photo.requests, 2);
}

TEST_F(SmallRows, PanelAndPlainScreenHosts) {
    auto* panel = Create<TaskPanel>(13);
    gTaskManager->Update();
    EXPECT_EQ(panel->Panel(), nullptr);  // no panel: nothing to do
    panel->SetVisible(true);
    panel->CreatePanel(1);
    ASSERT_NE(panel->Panel(), nullptr);
    panel->SetVisible(false);
    EXPECT_TRUE(panel->Panel()->TestFlags(MenuScreen::kFlagHidden));
    panel->SetVisible(true);
    EXPECT_FALSE(panel->Panel()->TestFlags(MenuScreen::kFlagHidden));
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
    EXPECT_EQ(gFaceEditPreview, &face->preview);
    face->preview.params[5] = 9;
    face->SetFaceParams(0);
    uint8_t out[52];
    face->GetFaceParams(out);
    EXPECT_EQ(out[5], 0);
    EXPECT_EQ(face->preview.steps, 1);
    gTaskManager->DeleteTask(10, 0);
    EXPECT_EQ(gFaceEditPreview, nullptr);

    // The own club (226) is drawn from its own record.
    sim_state().own.club_record.club_id = kSimOwnClubAlias;
    auto* uniform = Create<TaskUniformEdit3D>(11);
    EXPECT_EQ(gUniformEditView, nullptr);
    gTaskManager->Update();
    ASSERT_EQ(gUniformEditView, &uniform->view);
    EXPECT_EQ(uniform->view.record, &sim_state().own.club_record);
    gTaskManager->DeleteTask(11, 0);
    EXPECT_EQ(gUniformEditView, nullptr);
    auto* top = Create<TaskEditTop3D>(12);
    gTaskManager->Update();
    EXPECT_EQ(gEditTopView, &top->view);
    gTaskManager->DeleteTask(12, 0);
    EXPECT_EQ(gEditTopView, nullptr);
    sim_state().own.club_record.club_id = 0;
}

TEST_F(SmallRows, ThePhotoStudioLightsAndFramesSlotSeven) {
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        gLightSetTable = new LightSetTable;
        gCameraSet = new CameraSet;
    }
    auto* studio = Create<TaskPhotoStudio>(7);
    const LightSet& lights = gLightSetTable->Slot(7);
    EXPECT_EQ(lights.records[0].enabled, 1);
    EXPECT_EQ(lights.records[0].direction[0], -3.0f);
    EXPECT_EQ(lights.records[0].diffuse[1], 0.941f);
    EXPECT_EQ(lights.records[1].direction[0], 7.0f);
    EXPECT_EQ(lights.records[2].enabled, 0);
    const Camera3D* camera = gCameraSet->GetSlot(7);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetFov(), 3640);
    EXPECT_EQ(camera->GetAspect(), 0.8035714f);
    studio->SetModel(nullptr, nullptr, nullptr);
    EXPECT_EQ(studio->model, nullptr);
    gTaskManager->DeleteTask(7, 0);
    HeapScope scope(MemRootHeap(kHeapInstance));
    delete gLightSetTable;
    delete gCameraSet;
    gLightSetTable = nullptr;
    gCameraSet = nullptr;
}

}  // namespace
