// The lightmap: light indexes of the ground triangles, set selection and application, the
// default and canvas colours, and the canvas light under the battle camera.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapSceneServers.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/vok/CameraRig.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace tarnfix;

namespace {
std::vector<int32_t> g_selected;
}  // namespace

class SlgMapLightmapTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
        server_ = new KdCollisionServer(root_, 5);
        // 4 x 4 points of 10 units from (100, 0, 200); light cells of 10 by 10, 4 columns and
        // 4 rows (3 x 3 cells inside). Cell 0: 0x52 split along h00-h11; cell 1: 0x73 split
        // along h10-h01.
        data_ = std::make_unique<GuestBuffer>(
            heightData(4, 4, 10.0f, 1.0f, 100, 0, 200, std::vector<uint8_t>(16, 0)));
        field_ = std::make_unique<KdHeightField>(data_->data(), uint32_t(data_->size()));
        HeightAttributes a;
        a.format = 4;
        a.width = 4;
        a.rows = 4;
        a.cellX = a.cellZ = 10.0f;
        a.map.assign(16, 0);
        a.mapSplit = {0, 0};
        a.nibbles.assign(16, 0x11);
        a.nibbles[0] = 0x52;
        a.nibbles[1] = 0x73;
        a.nibbleSplit = {0x02, 0};
        attr_ = std::make_unique<GuestBuffer>(build(heightAttributeChunk(a)));
        ASSERT_EQ(field_->SetAttributeData(attr_->as<SvChunkHeader>()), 1);
        server_->SetGroupField(0, field_.get());
        g_selected.clear();
    }
    void TearDown() override {
        SlgMapSetCanvasLights(nullptr);
        delete system_;
        CollisionTest::TearDown();
    }
    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    KdCollisionServer* server_ = nullptr;
    std::unique_ptr<GuestBuffer> data_, attr_;
    std::unique_ptr<KdHeightField> field_;
};

TEST_F(SlgMapLightmapTest, TheTriangleUnderThePointGivesItsNibble) {
    SlgMapLightmap lightmap;
    struct Case {
        int32_t area;
        float x, z;
        int32_t index;
    } cases[] = {
        {0, 102, 205, 5},   // above the h00-h11 diagonal: the first triangle, high nibble
        {0, 105, 202, 2},   // below it: low nibble
        {0, 100, 205, 5},   // on the cell's left edge: first
        {0, 112, 202, 7},   // split h10-h01, fu + fv < 1: first
        {0, 118, 208, 3},   // beyond that diagonal: second
        {0, 125, 215, 1},   // another cell
        {0, 130, 205, -1},  // the far column
        {0, 105, 230, -1},  // the far row
        {0, 99, 205, -1},   // before the origin
        {1, 102, 205, -1},  // an area without a height field
        {-1, 102, 205, -1}, {7, 102, 205, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lightmap.GetIndexAt(c.area, c.x, c.z), c.index)
            << c.area << " " << c.x << "," << c.z;
    const float at[3] = {102, 50, 205};
    EXPECT_EQ(lightmap.GetIndexFor(0, at), 5);
    EXPECT_EQ(lightmap.GetIndexForActor(nullptr), -1);
}

TEST_F(SlgMapLightmapTest, ASetIsAppliedOncePerChange) {
    SlgMapLightmap lightmap;
    EXPECT_EQ(SlgMapLightmap::GetInstance(), &lightmap);
    lightmap.Select(3, 1);
    lightmap.Select(3, 1);  // a second lit entity of the same index
    EXPECT_EQ(lightmap.GetApplyCount(), 1);
    lightmap.Select(3, 0);
    lightmap.Apply();
    EXPECT_EQ(lightmap.GetApplyCount(), 1);
    lightmap.Select(8, 1);  // ignored
    lightmap.Select(-1, 1);
    EXPECT_EQ(lightmap.GetSelected(), 3);
    EXPECT_EQ(lightmap.GetApplyCount(), 1);
    lightmap.Select(4, 1);
    EXPECT_EQ(lightmap.GetApplyCount(), 2);
    // The draw phase's reset makes the first entity of the next frame apply again.
    lightmap.ResetDraw();
    EXPECT_EQ(lightmap.GetSelected(), -1);
    lightmap.Apply();
    EXPECT_EQ(lightmap.GetApplyCount(), 2);
    lightmap.Select(4, 1);
    EXPECT_EQ(lightmap.GetApplyCount(), 3);
    EXPECT_EQ(lightmap.GetLightSet(8), nullptr);
    EXPECT_EQ(lightmap.GetLightSet(-1), nullptr);
}

TEST_F(SlgMapLightmapTest, DefaultAndCanvasColours) {
    SlgMapLightmap lightmap;
    struct Case {
        int32_t set;
        float ambient[3], slot0[3], slot1[3];
    } cases[] = {
        {0, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {1, {0xd2 / 255.0f, 0xd2 / 255.0f, 0xd2 / 255.0f}, {1, 1, 1}, {0, 0, 0}},
        // Red is the lowest byte: 0xff898c91 is (0x91, 0x8c, 0x89).
        {2,
         {0x91 / 255.0f, 0x8c / 255.0f, 0x89 / 255.0f},
         {30 / 255.0f, 30 / 255.0f, 30 / 255.0f},
         {0, 0, 0}},
        {7, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const SvLightSet* s = lightmap.GetLightSet(c.set);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->enableMask, 1023u);
        EXPECT_EQ(s->mainLight->GetType(), 1);
        EXPECT_EQ(s->lights[0]->GetType(), 3);
        EXPECT_EQ(s->lights[1]->GetType(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(s->mainLight->data.colourA[k], c.ambient[k], 1e-6f) << c.set;
            EXPECT_NEAR(s->lights[0]->data.colourA[k], c.slot0[k], 1e-6f) << c.set;
            EXPECT_NEAR(s->lights[1]->data.colourA[k], c.slot1[k], 1e-6f) << c.set;
        }
    }
    // The canvas records of the area: record 2 only.
    SlgMapCanvasLights canvas;
    canvas.getLightParam = [](int32_t i, SlgMapCanvasLight* out) {
        if (i != 2)
            return 0;
        out->direction = {0.0f, -1.0f, 0.0f, 0.0f};
        out->colours[0] = 0xff0000ffu;
        out->colours[1] = 0xff00ff00u;
        out->colours[2] = 0xffff0000u;
        return 1;
    };
    SlgMapSetCanvasLights(&canvas);
    lightmap.Refresh();
    const SvLightSet* s = lightmap.GetLightSet(2);
    EXPECT_FLOAT_EQ(s->mainLight->data.colourA[0], 1.0f);
    EXPECT_FLOAT_EQ(s->mainLight->data.colourA[1], 0.0f);
    EXPECT_FLOAT_EQ(s->lights[0]->data.colourA[1], 1.0f);
    EXPECT_FLOAT_EQ(s->lights[1]->data.colourA[2], 1.0f);
    EXPECT_FLOAT_EQ(s->lights[1]->data.colourA[0], 0.0f);
    SvVector d;
    s->lights[0]->GetDirection(&d);
    EXPECT_FLOAT_EQ(d.y, -1.0f);
    EXPECT_NEAR(lightmap.GetLightSet(1)->mainLight->data.colourA[0], 0xd2 / 255.0f, 1e-6f);
}

TEST_F(SlgMapLightmapTest, TheCanvasLightFollowsTheCameraTarget) {
    SlgMapLightmap lightmap;
    SlgMapCanvasLights canvas;
    canvas.selectLight = [](int32_t i) { g_selected.push_back(i); };
    SlgMapSetCanvasLights(&canvas);
    lightmap.Update();  // no camera system
    EXPECT_TRUE(g_selected.empty());
    auto* cameras = new CamSys(root_, nullptr, nullptr);
    // Without an entity server the area is -1: nothing.
    cameras->rig->SetNow(&cameras->rig->target, vec(102, 0, 205));
    lightmap.Update();
    EXPECT_TRUE(g_selected.empty());
    // In area 0 the target stands on a first triangle of light 5; off the grid nothing.
    auto entities = std::make_unique<SlgMapEntityServer>();
    entities->SetArea(0);
    lightmap.Update();
    cameras->rig->SetNow(&cameras->rig->target, vec(20, 0, 20));
    lightmap.Update();
    EXPECT_EQ(g_selected, std::vector<int32_t>{5});
    cameras->Kill();
}
