// Water and watermills over package blocks: the water's offsets scroll and wrap into 0..1 and
// reach the drawn object's texture layers; the watermill's periods, its wheels by node id, their
// turn each update and new start angles each time the area is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/map/EnMapWater.h"
#include "tarn/slg/map/EnMapWatermill.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tarn/sv/motion/SvMotionEval.h"
#include "tarn/sv/object/SvModel.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace {

using gimmicktest::floatWord;
using gimmicktest::textureFile;
using gimmicktest::withId;

std::vector<uint32_t> floats(const std::vector<float>& values) {
    std::vector<uint32_t> w;
    for (float v : values)
        w.push_back(floatWord(v));
    return w;
}

}  // namespace

class EnMapWaterTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        texture_ = resource(kRcsvTypeTexture, "water.htx", textureFile());
        ErrorDialogClear();
    }
    template <class T>
    T* build(uint32_t entityId, const char* name, uint64_t model,
             std::vector<uint32_t>* own = nullptr) {
        block_ = withId(withId(std::vector<uint32_t>(30, 0), 64, model), 72, texture_);
        std::vector<std::pair<const char*, std::vector<uint32_t>*>> blocks = {
            {"SlgMapEntityBase", &base_}, {"EnMapStatic", &block_}};
        if (own)
            blocks.push_back({name, own});
        return Fixture::build<T>(entityId, name, blocks);
    }
    void settle(EnMapStatic* e) {
        for (int i = 0; i < 10 && e->GetStep() != 10; ++i)
            step();
    }

    uint64_t texture_ = 0;
    std::vector<uint32_t> block_;
    std::vector<uint32_t> base_ = {0, 0, 1};
};

TEST_F(EnMapWaterTest, OffsetsScrollAndWrapIntoZeroToOne) {
    const uint64_t model = resource(kRcsvTypeModel, "water.mdl", gimmicktest::model(0x21));
    // Speeds (a thousandth of a unit each frame-time unit; two units a frame), then offsets.
    std::vector<uint32_t> water =
        floats({1.0f, -1.0f, 250.0f, 0.0f, 0.9995f, 0.0005f, 0.5f, 0.25f});
    EnMapWater* w = build<EnMapWater>(70, "EnMapWater", model, &water);
    ASSERT_NE(w, nullptr);
    settle(w);
    ASSERT_EQ(w->GetStep(), 10);
    // The update that applied the model scrolled once already; 1 itself stays.
    const float expected[4] = {0.0015f, 0.9985f, 1.0f, 0.25f};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(w->GetOffset(i), expected[i], 1e-5f) << i;
    step();
    EXPECT_NEAR(w->GetOffset(2), 0.5f, 1e-5f);  // 1.5, wrapped
    EXPECT_NEAR(w->GetOffset(0), 0.0035f, 1e-5f);
    for (float f : {0.0f, 1.0f, 1.25f, 2.5f, -0.25f, -1.5f}) {
        const float wrapped = SlgMapWrapOffset(f);
        EXPECT_GE(wrapped, 0.0f) << f;
        EXPECT_LE(wrapped, 1.0f) << f;
    }
    EXPECT_FLOAT_EQ(SlgMapWrapOffset(1.25f), 0.25f);
    EXPECT_FLOAT_EQ(SlgMapWrapOffset(-0.25f), 0.75f);

    // The draw hands them to the object's two texture layers.
    entities_->SetFlags(SlgMapEntityServer::kCloseUp);
    w->Draw();
    float u, v;
    w->GetModelObject()->GetTextureScroll(0, &u, &v);
    EXPECT_FLOAT_EQ(u, w->GetOffset(0));
    EXPECT_FLOAT_EQ(v, w->GetOffset(1));
    w->GetModelObject()->GetTextureScroll(1, &u, &v);
    EXPECT_FLOAT_EQ(u, w->GetOffset(2));
    EXPECT_FLOAT_EQ(v, w->GetOffset(3));
}

TEST_F(EnMapWaterTest, WatermillPeriodsWheelsAndTheirTurn) {
    // Wheels 0 and 15; the ids one below and one above the range are no wheels.
    const uint64_t model =
        resource(kRcsvTypeModel, "mill.mdl",
                 gimmicktest::model(0x21, {0x8001000, 0x800100F, 0x8000FFF, 0x8001010}));
    std::vector<float> periods(16, 8.0f);
    periods[0] = 4.0f;
    periods[1] = 0.0f;
    periods[2] = 0.5f;
    periods[3] = -0.5f;
    periods[15] = -4.0f;
    std::vector<uint32_t> mill = floats(periods);
    EnMapWatermill* m = build<EnMapWatermill>(71, "EnMapWatermill", model, &mill);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 5520);
    EXPECT_STREQ(ErrorDialogLastText(), "EnMapWatermill QZ-Param");
    EXPECT_EQ(ErrorDialogReportCount(), 3);
    EXPECT_FLOAT_EQ(m->GetPeriod(1), -1.0f);
    EXPECT_FLOAT_EQ(m->GetPeriod(2), 1.0f);
    EXPECT_FLOAT_EQ(m->GetPeriod(3), -1.0f);
    EXPECT_FLOAT_EQ(m->GetPeriod(0), 4.0f);

    settle(m);
    ASSERT_NE(m->GetRotatorNodes(), nullptr);
    EXPECT_EQ(m->GetWheelNode(0), 1);
    EXPECT_EQ(m->GetWheelNode(15), 2);
    for (int32_t w = 1; w < 15; ++w)
        EXPECT_EQ(m->GetWheelNode(w), -1) << w;
    // A period of 4 at two frame-time units a frame: half a turn each update about x.
    const SvMatrix before = *SvMatrixBuffer::GetMatrix(m->GetRotatorNodes(), 1);
    step();
    const SvMatrix after = *SvMatrixBuffer::GetMatrix(m->GetRotatorNodes(), 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(after.m[0][c], before.m[0][c], 1e-3f);
        EXPECT_NEAR(after.m[1][c], -before.m[1][c], 1e-3f);
        EXPECT_NEAR(after.m[2][c], -before.m[2][c], 1e-3f);
    }
    // Shown again: the wheels start at new random angles.
    m->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
    step();
    EXPECT_EQ(m->GetStep(), 0);
    m->SlgMapEntity::SetFlags(SlgMapEntity::kRequested);
    settle(m);
    ASSERT_NE(m->GetRotatorNodes(), nullptr);
    const SvMatrix again = *SvMatrixBuffer::GetMatrix(m->GetRotatorNodes(), 1);
    EXPECT_GT(std::fabs(again.m[1][1] - after.m[1][1]) + std::fabs(again.m[1][2] - after.m[1][2]),
              1e-3f);
}
