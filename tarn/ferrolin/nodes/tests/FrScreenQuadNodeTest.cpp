#include <gtest/gtest.h>

#include "tarn/ferrolin/nodes/FrScreenQuadNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"

namespace {

struct Corner {
    int32_t xMode = 0, yMode = 0;
    float from[2] = {}, to[2] = {};
    float moveStart = 0, moveEnd = 0;
    float colourFrom[4] = {255, 255, 255, 255}, colourTo[4] = {255, 255, 255, 255};
    float fadeStart = 0, fadeEnd = 0;
};

class FrScreenQuadNodeTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        camera_ = new SvCamera;
        screen_ = new SvScreen;
        camera_->SetPosition(0, 0, 10);
        camera_->SetTarget(0, 0, 0);
        env_->camera = camera_;
        env_->screen = screen_;
        context_.camera = camera_;
        context_.projection = screen_;
    }
    void TearDown() override {
        env_->camera = nullptr;
        env_->screen = nullptr;
        camera_->Release();
        screen_->Release();
        FrDrawRig::TearDown();
    }
    // A reference cell to a corner record.
    uint32_t corner(const Corner& c) {
        std::vector<uint32_t> r(20, 0);
        r[0] = uint32_t(c.xMode);
        r[2] = uint32_t(c.yMode);
        r[4] = cellFloat(c.from[0]);
        r[5] = cellFloat(c.from[1]);
        r[6] = cellFloat(c.to[0]);
        r[7] = cellFloat(c.to[1]);
        r[8] = cellFloat(c.moveStart);
        r[9] = cellFloat(c.moveEnd);
        for (int k = 0; k < 4; ++k) {
            r[10 + k] = cellFloat(c.colourFrom[k]);
            r[14 + k] = cellFloat(c.colourTo[k]);
        }
        r[18] = cellFloat(c.fadeStart);
        r[19] = cellFloat(c.fadeEnd);
        return cells_->Words({20, cells_->Cells(r)});
    }
    // Parameters: mode, the scroll (u speed, start, end), corner 0 as given, the others still.
    std::vector<uint32_t> params(int32_t mode, const Corner& c0 = Corner(), float speedU = 0,
                                 int32_t scrollStart = 0, int32_t scrollEnd = 0) {
        std::vector<uint32_t> p(27, 0);
        p[0] = uint32_t(mode);
        p[5] = cellFloat(speedU);
        p[7] = uint32_t(scrollStart);
        p[8] = uint32_t(scrollEnd);
        p[12] = p[13] = cellFloat(1.0f);  // right u, bottom v
        p[22] = corner(c0);
        for (int i = 23; i < 26; ++i)
            p[i] = corner(Corner());
        return p;
    }
    float aspect(int axis) const {
        float x = 1, y = 1;
        SvScreen2D::GetAspect(&screen_->screen2D, &x, &y);
        return axis == 0 ? x : y;
    }
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
    SvMatrix m_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

TEST(FrFadeTest, StepsTowardsItsEndAndJumpsWhenItHasNoLength) {
    struct Case {
        float startTime, endTime;
        std::vector<float> at;    // times, each after a step of 1
        std::vector<float> want;  // the value of a fade from 0 to 8
    };
    const Case cases[] = {
        // The delta trails one step behind the time.
        {0, 4, {1, 2, 3, 4, 5}, {0, 2, 4, 6, 8}},
        // No length: the start value until the end time has passed.
        {2, 2, {1, 2, 3}, {0, 0, 8}},
        {2, 4, {1, 2, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        FrFade f;
        f.start[0] = 0;
        f.end[0] = 8;
        f.startTime = c.startTime;
        f.endTime = c.endTime;
        f.Init();
        for (size_t i = 0; i < c.at.size(); ++i) {
            f.Advance(c.at[i], 1.0f);
            EXPECT_FLOAT_EQ(f.current[0], c.want[i])
                << c.startTime << "-" << c.endTime << " at " << c.at[i];
        }
    }
}

TEST_F(FrScreenQuadNodeTest, CornersSitAtTheirAnchorsMoveAndFade) {
    Corner c;
    c.xMode = 2;  // centre
    c.yMode = 1;  // bottom
    c.to[0] = 10;
    c.to[1] = -4;
    c.moveEnd = 2;
    c.colourTo[0] = 0;
    c.colourTo[2] = 128;
    c.fadeStart = c.fadeEnd = 1;
    auto* n = make<FrScreenQuadNode>(params(0, c));
    for (int i = 0; i < 4; ++i)
        step(n, &m_, 1.0f);
    const float w = 480, h = 272;
    EXPECT_FLOAT_EQ(n->vertices[0].x * aspect(0), w / 2 + 10);
    EXPECT_FLOAT_EQ(n->vertices[0].y * aspect(1), h - 4);
    EXPECT_EQ(n->vertices[0].colour, 0xFF80FF00u);  // red 0, green 255, blue 128, alpha 255
    // Corner 1 stays at the top left in white; the texture rectangle is whole.
    EXPECT_FLOAT_EQ(n->vertices[1].x, 0.0f);
    EXPECT_EQ(n->vertices[1].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(n->vertices[3].u, 1.0f);
    EXPECT_FLOAT_EQ(n->vertices[3].v, 1.0f);
    // The element's second colour instead, when asked.
    std::vector<uint32_t> p = params(0, c);
    p[26] = 1;
    element_.colour2[0] = 0.0f;
    auto* own = make<FrScreenQuadNode>(p);
    step(own, &m_, 1.0f);
    EXPECT_EQ(own->vertices[2].colour, 0xFFFFFF00u);
}

TEST_F(FrScreenQuadNodeTest, ScrollingFollowsItsWindow) {
    struct Case {
        int32_t start, end;
        bool scrolls;
    };
    // Speed parameter -0.25: u grows by 0.25 a scrolling update.
    for (const Case& c : {Case{0, -1, true}, Case{2, 2, false}, Case{9, 12, false}}) {
        auto* n = make<FrScreenQuadNode>(params(0, Corner(), -0.25f, c.start, c.end));
        for (int i = 0; i < 6; ++i)
            step(n, &m_, 1.0f);
        EXPECT_EQ(n->scroll[0] != 0.0f, c.scrolls) << c.start << " " << c.end;
    }
    // An open end goes on for ever, wrapping below 1.
    auto* open = make<FrScreenQuadNode>(params(0, Corner(), -0.25f, 0, -1));
    for (int i = 0; i < 41; ++i)
        step(open, &m_, 1.0f);
    EXPECT_GT(open->scroll[0], 0.0f);
    EXPECT_LT(open->scroll[0], 1.0f);
    EXPECT_LE(open->vertices[2].u, 1.0f);
}

TEST_F(FrScreenQuadNodeTest, ProjectedQuadsHideOutsideTheClipDepths) {
    struct Case {
        float z;
        int visible;
    };
    // The camera at z 10 looks at the origin.
    for (const Case& c : {Case{0, 1}, Case{20, 0}, Case{-1e7f, 0}}) {
        SvMatrix at = m_;
        at.m[3][2] = c.z;
        auto* n = make<FrScreenQuadNode>(params(1));
        step(n, &at, 1.0f);
        EXPECT_EQ(n->visible, c.visible) << c.z;
        const int32_t before = env_->entryCount;
        FrNodeDrawTick(n, &at, 1.0f);
        EXPECT_EQ(env_->entryCount - before, c.visible) << c.z;
        if (c.visible) {
            // The camera's target projects to the screen centre.
            EXPECT_FLOAT_EQ(n->vertices[0].x * aspect(0), screen_->projection.centerX);
            EXPECT_FLOAT_EQ(n->vertices[0].y * aspect(1), screen_->projection.centerY);
        }
    }
}

}  // namespace
