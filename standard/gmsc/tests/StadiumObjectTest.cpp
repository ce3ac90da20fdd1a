// The scene's stadium over the sample stadium files: bound only from a model that has loaded,
// its crowd cheering with the scene's sides, and drawn through the software GE under the scene
// view the controller builds when no scene camera leads it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/StadiumObject.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/tests/SceneFileTest.h"
#include "standard/gmsc/tests/SceneViewFrame.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

class StadiumObjectTest : public SceneFileTest {
  protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        StartStadiumServices();
        archives_ = StadiumArchives();
        record_ = static_cast<StadiumRecord*>(MemAllocAligned(sizeof(StadiumRecord), 16));
        std::memset(record_, 0, sizeof(StadiumRecord));
        model_ = new StadiumModel(heap_);
        StadiumDescription d;
        d.record = record_;
        model_->Setup(&d);
        stadium_ = new StadiumObject;
    }
    void TearDown() override {
        delete stadium_;
        model_->Release();
        delete model_;
        MemFree(record_);
        StopStadiumServices();
        SceneFileTest::TearDown();
    }
    bool Load() { return LoadStadiumModel(model_, archives_, &blocks_); }

    StadiumRecord* record_ = nullptr;
    StadiumModel* model_ = nullptr;
    StadiumObject* stadium_ = nullptr;
    std::map<int32_t, stdfix::AppearanceArchive> archives_;
};

int32_t LinkedCount() {
    return static_cast<int32_t>(GeFrameHarness::Linked().Count());
}

TEST_F(StadiumObjectTest, BindsOnlyALoadedModelAndLetsItGo) {
    GeFrameHarness ge;
    ge.StartGe();
    ge.CollectSceneLinks();
    EXPECT_EQ(stadium_->Bind(nullptr), 0);
    EXPECT_EQ(stadium_->Bind(model_), 0);  // still loading
    stadium_->Draw();
    EXPECT_EQ(LinkedCount(), 0);
    ASSERT_TRUE(Load());
    ASSERT_EQ(stadium_->Bind(model_), 1);
    EXPECT_EQ(stadium_->Bound(), 1);
    stadium_->Draw();
    EXPECT_GT(LinkedCount(), 10);
    GeFrameHarness::Linked().Clear();
    // The crowd's three side inputs: side 0's stand, side 1's, the neutral stand.
    stadium_->SetSides(1, 0, 1);
    EXPECT_EQ(stadium_->Get().Cheer(0), 1);
    EXPECT_EQ(stadium_->Get().Cheer(1), 0);
    EXPECT_EQ(stadium_->Get().Cheer(2), 1);
    stadium_->SetSides(0, 1, 0);
    EXPECT_EQ(stadium_->Get().Cheer(0), 0);
    EXPECT_EQ(stadium_->Get().Cheer(1), 1);
    EXPECT_EQ(stadium_->Get().Cheer(2), 0);
    stadium_->Unbind();
    EXPECT_EQ(stadium_->Bound(), 0);
    stadium_->Draw();
    EXPECT_EQ(LinkedCount(), 0);
    ge.StopGe();
}

TEST_F(StadiumObjectTest, TheSceneViewLooksDownThePitch) {
    ASSERT_TRUE(Load());
    ASSERT_EQ(stadium_->Bind(model_), 1);
    SceneViewFrame view;
    const std::vector<uint8_t> rgba = view.Frame([this] {
        stadium_->Step();
        stadium_->Draw();
    });
    // The sample pitch is a green quad (0x308030 or 0x40A040 by its member) on the ground: it
    // fills the lower half of the view.
    const int32_t ground = SceneViewFrame::Count(rgba, 0x308030u, 136, 272) +
                           SceneViewFrame::Count(rgba, 0x40A040u, 136, 272);
    EXPECT_GT(ground, 480 * 136 * 9 / 10);
}

}  // namespace
