#include <gtest/gtest.h>

#include <cmath>

#include "tarn/ferrolin/nodes/FrRibbonNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"

namespace {

struct Band {
    int32_t points = 9;  // cell 0 is points - 1
    int32_t segments = 2;
    int32_t controls = 2;
    float jitter = 0.0f;  // position jitter of every group
    float colourRange = 0.0f;
};

class FrRibbonNodeTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        camera_ = new SvCamera;
        camera_->SetPosition(0, 0, 10);
        camera_->SetTarget(0, 0, 0);
        context_.camera = camera_;
    }
    void TearDown() override {
        camera_->Release();
        FrDrawRig::TearDown();
    }
    uint32_t ref(const std::vector<uint32_t>& record) {
        return cells_->Words({20, cells_->Cells(record)});
    }
    FrRibbonNode* band(const Band& b) {
        std::vector<uint32_t> group = {cellFloat(b.jitter), cellFloat(b.jitter),
                                       cellFloat(b.jitter)};
        for (int ch = 0; ch < 4; ++ch) {
            group.push_back(cellFloat(0.5f));
            group.push_back(cellFloat(b.colourRange));
        }
        std::vector<std::vector<uint32_t>> controls;
        for (int32_t i = 0; i < b.controls; ++i) {
            const float t = b.controls > 1 ? float(i) / float(b.controls - 1) : 0.0f;
            controls.push_back(
                {cellFloat(t), 0, 0, cellFloat(10.0f * t), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        }
        return make<FrRibbonNode>({uint32_t(b.points - 1), cellFloat(0.0f), uint32_t(b.segments),
                                   cellFloat(1.0f), 3, 0, ref({cellFloat(1.0f), cellFloat(0.0f)}),
                                   ref(group), ref(group), ref(group),
                                   ref({cellFloat(0.0f), cellFloat(0.0f)}),
                                   ref({cellFloat(0.0f), cellFloat(0.0f)}), keys(controls)});
    }
    // The entries one draw queues.
    int draw(FrRibbonNode* n, const SvMatrix* m) {
        SvBeginFrame();
        const int before = env_->entryCount;
        n->OnDraw(m, 1.0f);
        const int queued = env_->entryCount - before;
        SvEndFrame();
        SvFinishFrame();
        return queued;
    }
    SvCamera* camera_ = nullptr;
};

TEST_F(FrRibbonNodeTest, BandsNeedTwoPointsAndTwoControls) {
    Band one;
    one.points = 1;
    EXPECT_TRUE(band(one)->flags & kFrBroken);
    Band single;
    single.controls = 1;
    EXPECT_TRUE(band(single)->flags & kFrBroken);
    EXPECT_FALSE(band(Band{})->flags & kFrBroken);
}

TEST_F(FrRibbonNodeTest, SegmentsCutTheBand) {
    struct Case {
        int32_t points, segments;
        int32_t count, per;
        int entries;
    };
    const Case cases[] = {
        {9, 2, 2, 4, 1},
        {5, 0, 0, -1, 0},  // no segment: nothing drawn
        {5, 9, 5, 1, 1},   // more than points - 1: one point per segment
    };
    for (const Case& c : cases) {
        Band b;
        b.points = c.points;
        b.segments = c.segments;
        auto* n = band(b);
        EXPECT_EQ(n->segments, c.count) << c.segments;
        EXPECT_EQ(n->perSegment, c.per) << c.segments;
        SvMatrix m;
        SvMtxIdentity(&m);
        n->OnStart(&m, 0.0f);
        n->OnUpdate(&m, 1.0f);
        EXPECT_EQ(draw(n, &m), c.entries) << c.segments;
    }
    // The band follows the curve from 0 to 10 along x, 1 to each side of it.
    auto* n = band(Band{});
    SvMatrix m;
    SvMtxIdentity(&m);
    n->OnStart(&m, 0.0f);
    n->OnUpdate(&m, 1.0f);
    EXPECT_NEAR(n->points[8].final.x, 10.0f, 1e-2f);
    EXPECT_NEAR(std::fabs(n->vertices[16].y - n->vertices[17].y), 2.0f, 1e-4f);
    EXPECT_EQ(n->vertices[0].colour, 0x7F7F7F7Fu);
}

TEST_F(FrRibbonNodeTest, JitterDrawnOnceStaysAndAZeroStepKeepsTheBand) {
    Band b;
    b.jitter = 0.5f;
    b.colourRange = 0.25f;
    auto* n = band(b);
    SvMatrix m;
    SvMtxIdentity(&m);
    n->OnStart(&m, 0.0f);
    n->OnUpdate(&m, 1.0f);
    const SvVector jitter = n->points[3].jitter;
    const float colour = n->points[3].colour[0];
    EXPECT_NE(jitter.x, 0.0f);
    for (int i = 0; i < 5; ++i)
        n->OnUpdate(&m, 1.0f);
    EXPECT_FLOAT_EQ(n->points[3].jitter.x, jitter.x);
    EXPECT_FLOAT_EQ(n->points[3].colour[0], colour);
    // A zero step draws the last band again: a moved camera changes nothing.
    const float y = n->vertices[6].y;
    camera_->SetPosition(0, 10, 0);
    n->OnUpdate(&m, 0.0f);
    EXPECT_FLOAT_EQ(n->vertices[6].y, y);
    n->OnUpdate(&m, 1.0f);
    EXPECT_NE(n->vertices[6].y, y);
}

}  // namespace
