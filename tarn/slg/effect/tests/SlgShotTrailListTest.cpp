#include <gtest/gtest.h>

#include <limits>

#include "tarn/slg/effect/SlgShotTrailList.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"

using namespace efftest;

namespace {

class SlgShotTrailListTest : public EffectTest {
  protected:
    SlgShotTrailList& trails() { return soft()->GetShotTrailList(); }
    // The trail draws of the last frame (kind 1, entry 3).
    std::vector<RecordingBatch::Call> drawn() const {
        std::vector<RecordingBatch::Call> out;
        for (const auto& c : batch_.calls)
            if (c.what == RecordingBatch::Call::kBuffer && c.entry == 3)
                out.push_back(c);
        return out;
    }
    void drawFrame() {
        batch_.clear();
        frame();
    }
    RecordingBatch batch_;
};

SvVector at(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

}  // namespace

TEST_F(SlgShotTrailListTest, ATrailDrawsFromItsSecondPositionOn) {
    loadWithFile();
    const SvVector a = at(0, 0, 0), b = at(0, 0, 20), c = at(0, 0, 40);
    const int32_t bare = soft()->CreateShotTrail(0, nullptr);
    const int32_t placed = soft()->CreateShotTrail(1, &a);
    ASSERT_NE(bare, -1);
    drawFrame();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(soft()->SetPosition(bare, &a), 1);
    EXPECT_EQ(soft()->SetPosition(placed, &b), 1);
    drawFrame();
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].blend, 4);
    EXPECT_EQ(soft()->SetPosition(bare, &b), 1);
    drawFrame();
    EXPECT_EQ(drawn().size(), 2u);
    // A move of less than one unit draws nothing that frame.
    const SvVector near = at(0, 0.5f, 20);
    soft()->SetPosition(bare, &near);
    drawFrame();
    EXPECT_EQ(drawn().size(), 1u);
    soft()->SetPosition(bare, &c);
    drawFrame();
    EXPECT_EQ(drawn().size(), 2u);
    // A position out of all range draws nothing (and breaks nothing).
    const SvVector far = at(0, 0, std::numeric_limits<float>::infinity());
    soft()->SetPosition(bare, &far);
    drawFrame();
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_EQ(soft()->SetPosition(bare, nullptr), 0);
    EXPECT_EQ(trails().SetPosition(12345, &a), 0);
}

TEST_F(SlgShotTrailListTest, PointsEightUnitsApartAtMostTwentySix) {
    loadWithFile();
    const struct {
        int32_t type;
        float length;
        int32_t points;
        float firstInnerV;
    } cases[] = {
        {0, 20.0f, 4, 0.2f},  // 4 and 12 inside, then the head at 20
        {0, 16.0f, 4, 0.5f},  // on the spacing: 8 and 16
        {0, 5.0f, 2, 1.0f},   // the start and the head only
        {2, 191.0f, 25, 7.0f / 191.0f},
        {0, 192.0f, 26, 1.0f / 24.0f},
        {1, 300.0f, 26, 4.0f / 300.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        trails().Clear();
        const SvVector a = at(5, 0, 0), b = at(5, 0, c.length);
        const int32_t h = soft()->CreateShotTrail(c.type, &a);
        soft()->SetPosition(h, &b);
        drawFrame();
        const auto all = drawn();
        ASSERT_EQ(all.size(), 1u);
        const auto& d = all[0];
        const int32_t ribbons = c.type == 2 ? 4 : 2;
        EXPECT_EQ(d.count, 2 * c.points * ribbons);
        EXPECT_EQ(d.per, 2 * c.points);
        // Each point: +cross with u 1, then -cross with u 0; the first at the start, v 0.
        EXPECT_EQ(d.vertices[0].u, 1.0f);
        EXPECT_EQ(d.vertices[1].u, 0.0f);
        EXPECT_NEAR(d.vertices[0].z + d.vertices[1].z, 0.0f, 1e-4f);
        EXPECT_EQ(d.vertices[0].v, 0.0f);
        const auto& last = d.vertices[size_t(2 * c.points - 1)];
        EXPECT_EQ(last.v, 1.0f);
        EXPECT_NEAR(last.z, c.length, 1e-3f);
        if (c.points > 2) {
            EXPECT_NEAR(d.vertices[2].v, c.firstInnerV, 1e-5f);
        }
        // The default colours: type 0 orange, 1 blue, 2 cyan inside, alpha 204.
        const uint32_t inner[3] = {0xCC41BAFFu, 0xCCFF4026u, 0xCCFFB300u};
        EXPECT_EQ(d.vertices[0].colour, inner[c.type]);
        if (c.type == 2) {
            EXPECT_EQ(d.vertices[size_t(4 * c.points)].colour, 0x32FF0000u);
        }
    }
}

TEST_F(SlgShotTrailListTest, StopsFadeShrinkOrRemove) {
    loadWithFile();
    const SvVector a = at(0, 0, 0), b = at(0, 0, 20);
    const int32_t hide = soft()->CreateShotTrail(0, &a);
    const int32_t fade = soft()->CreateShotTrail(0, &a);
    const int32_t now = soft()->CreateShotTrail(0, &a);
    for (int32_t h : {hide, fade, now})
        soft()->SetPosition(h, &b);
    EXPECT_EQ(soft()->Stop(hide, 0, 4.0f), 1);
    EXPECT_EQ(soft()->Stop(fade, 1, 4.0f), 1);
    EXPECT_EQ(soft()->Stop(now, 1, 0.0f), 1);
    EXPECT_EQ(soft()->Contains(now), 0);
    EXPECT_EQ(soft()->Contains(hide), 1);
    drawFrame();  // one tick: the fading trail has 3 of 4 left
    const auto all = drawn();
    ASSERT_EQ(all.size(), 1u);
    const auto& d = all[0];
    EXPECT_EQ(d.vertices[0].colour >> 24, 153u);
    // It shrinks toward its head: 15 of 20 units remain.
    EXPECT_NEAR(d.vertices[0].z, 5.0f, 1e-4f);
    EXPECT_EQ(soft()->Contains(hide), 1);
    frame(3);
    EXPECT_EQ(soft()->Contains(hide), 0);
    EXPECT_EQ(soft()->Contains(fade), 0);
    EXPECT_EQ(soft()->Stop(hide, 0, 1.0f), 0);
}

TEST_F(SlgShotTrailListTest, TenTrailsAFrameAndTheCrossSectionOfTheFirstMove) {
    loadWithFile();
    std::vector<int32_t> handles;
    for (int i = 0; i < 11; ++i) {
        const SvVector a = at(float(i), 0, 0), b = at(float(i), 0, 10);
        handles.push_back(soft()->CreateShotTrail(0, &a));
        soft()->SetPosition(handles.back(), &b);
    }
    drawFrame();
    const auto ten = drawn();
    ASSERT_EQ(ten.size(), 10u);
    // The newest ten: the first trail made (at x 0) is the one left out.
    for (const auto& d : ten)
        EXPECT_NE(d.vertices[0].x + d.vertices[1].x, 0.0f);
    // Along +Z the ribbons cross at (-w, w) and (w, w): type 0's w is 0.8.
    trails().Clear();
    const SvVector a = at(0, 0, 0), b = at(0, 0, 10), turn = at(10, 0, 10);
    const int32_t h = soft()->CreateShotTrail(0, &a);
    soft()->SetPosition(h, &b);
    soft()->SetPosition(h, &turn);
    drawFrame();
    const auto one = drawn();
    ASSERT_EQ(one.size(), 1u);
    const auto& v = one[0].vertices;
    EXPECT_NEAR(v[0].x - 0.0f, -0.8f, 1e-4f);
    EXPECT_NEAR(v[0].y, 0.8f, 1e-4f);
    EXPECT_NEAR(v[0].z, 10.0f, 1e-4f);
}
