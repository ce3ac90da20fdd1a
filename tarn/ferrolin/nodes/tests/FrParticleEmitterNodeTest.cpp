/*
 * Builds emitter nodes from raw cell arrays, advances them by hand and checks the node's own state
 * or the draw entries it leaves in the environment. The fixture supplies a minimal valid cell
 * array, and a test overwrites just the cells it is about before make() constructs the node. A bad
 * array shows up as the kFailed flag, either straight after construction or after the first step,
 * so the tests look for it at different moments. Drawing is checked inside frame(), with a step
 * before the draw tick.
 */
#include "tarn/ferrolin/nodes/FrParticleEmitterNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"

namespace {

class FrParticleEmitterNodeTest : public FrDrawRig {
  protected:
    // One slot of life 2 at a point, size 1, white, no path, and the given instances
    // (positions).
    std::vector<uint32_t> cells(const std::vector<std::vector<float>>& at = {{0, 0, 0}}) {
        std::vector<uint32_t> c(71, 0);
        c[4] = 1;                 // slots
        c[7] = cellFloat(2.0f);   // life
        c[11] = 2;                // point
        c[40] = cellFloat(1.0f);  // size
        c[43] = cellFloat(1.0f);  // aspect
        // Cells 48 to 64 all become 1, which includes the white colour.
        for (int i = 48; i < 65; ++i)
            c[i] = cellFloat(1.0f);
        std::vector<std::vector<uint32_t>> instances;
        for (const auto& p : at)
            instances.push_back({cellFloat(p[0]), cellFloat(p[1]), cellFloat(p[2]), 0, 0, 0,
                                 cellFloat(1), cellFloat(1), cellFloat(1)});
        // Each instance is a record of nine cells: the position, three zeros and three ones.
        c[70] = keys(instances);
        return c;
    }
    // A path key of random kind 2 with equal bounds: duration d and target (x, y, z).
    static std::vector<uint32_t> key(float d, float x, float y, float z, int acceleration = 0) {
        return {2,
                uint32_t(acceleration),
                cellFloat(x),
                cellFloat(x),
                cellFloat(y),
                cellFloat(y),
                cellFloat(z),
                cellFloat(z),
                cellFloat(d),
                cellFloat(d),
                0,
                cellFloat(1),
                cellFloat(1),
                0};
    }
    SvMatrix identity_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

TEST_F(FrParticleEmitterNodeTest, PathsOfKeysWithoutTimeFinish) {
    struct Case {
        int loop;
        std::vector<std::vector<uint32_t>> keys;
    };
    const Case cases[] = {
        {0, {key(0, 1, 2, 3)}},
        {1, {key(0, 5, 5, 5), key(0, 1, 2, 3)}},  // a looping all-zero path: one pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        std::vector<uint32_t> p = cells();
        p[67] = 1;
        p[68] = uint32_t(c.loop);
        // The path cells work together: 67 switches the path on, 68 makes it loop and 69 holds its
        // keys.
        p[69] = keys(c.keys);
        auto* n = make<FrParticleEmitterNode>(p);
        ASSERT_FALSE(n->flags & FrNode::kFailed);
        step(n, &identity_, 0.5f);
        EXPECT_TRUE(n->flags & FrParticleEmitterNode::kPathFinished);
        // The looping path ends on its first key's 5, not on the 1 of its last key; the single key
        // simply leaves its own target.
        EXPECT_FLOAT_EQ(n->pathValue.x, c.loop ? 5.0f : 1.0f);
        EXPECT_FLOAT_EQ(n->pathValue.y, c.loop ? 5.0f : 2.0f);
        // A key without duration sets the value at once and must not turn into a speed.
        EXPECT_FLOAT_EQ(n->pathVelocity.x, 0.0f);  // unchanged
        EXPECT_FLOAT_EQ(n->pathVelocity.w, 1.0f);
    }
    // Path mode 1 needs keys.
    std::vector<uint32_t> p = cells();
    p[67] = 1;
    // Cell 69 is still 0 here, and the failure shows at construction, before any step.
    EXPECT_TRUE(make<FrParticleEmitterNode>(p)->flags & FrNode::kFailed);
}

TEST_F(FrParticleEmitterNodeTest, ATimedKeyMovesTheEmissionOneUpdateLate) {
    std::vector<uint32_t> p = cells();
    p[67] = 1;
    p[69] = keys({key(2, 4, 0, 0)});
    auto* n = make<FrParticleEmitterNode>(p);
    // Each update consumes the step of the one before: 0, then 0.5 of the key's 2.
    step(n, &identity_, 0.5f);
    EXPECT_FLOAT_EQ(n->pathVelocity.x, 0.0f);
    step(n, &identity_, 0.5f);
    // After 0.5 of the key's 2 time units the velocity is a quarter of the way from 0 to 4, which
    // is 1. The key has 2 - 0.5 = 1.5 left, and the origin moves by 1 x 0.5 = 0.5.
    EXPECT_FLOAT_EQ(n->pathVelocity.x, 1.0f);
    EXPECT_FLOAT_EQ(n->keyRemaining, 1.5f);
    // The shift of that update (velocity x step) moved the slot's origin.
    EXPECT_FLOAT_EQ(n->system->slots[0].origin.x, 0.5f);
}

TEST_F(FrParticleEmitterNodeTest, AspectMakesParticlesTallerThanWide) {
    for (float aspect : {1.0f, 2.0f}) {
        std::vector<uint32_t> p = cells();
        p[43] = cellFloat(aspect);
        auto* n = make<FrParticleEmitterNode>(p);
        step(n, &identity_, 0.5f);
        // One live particle must exist before the first vertex is read.
        ASSERT_EQ(n->system->liveCount, 1);
        EXPECT_FLOAT_EQ(n->system->vertices[0].width, 1.0f);
        // Aspect scales the height alone: size 1 with aspect 2 gives 1 wide and 2 high.
        EXPECT_FLOAT_EQ(n->system->vertices[0].height, aspect);
    }
}

TEST_F(FrParticleEmitterNodeTest, EachInstanceDrawsTheSameSetUnderItsMatrix) {
    auto* n = make<FrParticleEmitterNode>(cells({{10, 0, 0}, {-10, 5, 0}}));
    frame([&] {
        step(n, &identity_, 0.5f);
        FrNodeDrawTick(n, &identity_, 0.5f);
        // One step and one draw tick yield an entry per instance, in the order of the cells. This
        // assertion leaves just the lambda, so the checks after the frame still run.
        ASSERT_EQ(env_->entryCount, 2);
        EXPECT_FLOAT_EQ(env_->entries[0].world.m[3][0], 10.0f);
        EXPECT_FLOAT_EQ(env_->entries[1].world.m[3][0], -10.0f);
        EXPECT_FLOAT_EQ(env_->entries[1].world.m[3][1], 5.0f);
        EXPECT_EQ(env_->entries[0].flags & kSvPassBits, 0x80000u);
        EXPECT_EQ(env_->attr->blendMode, 3);  // restored
    });
    // No instances: broken at start; an entry past the texture's: nothing drawn.
    auto* none = make<FrParticleEmitterNode>(cells({}));
    step(none, &identity_, 0.5f);
    EXPECT_TRUE(none->flags & FrNode::kFailed);
    std::vector<uint32_t> p = cells();
    p[0] = 2;
    auto* far = make<FrParticleEmitterNode>(p);
    // The element gets a real texture, so that entry 2 is out of range for it rather than there
    // being no texture at all.
    element_.texture = texture_;
    frame([&] {
        // The count is compared with its value at the start of this frame, so entries already
        // there do not matter.
        const int32_t before = env_->entryCount;
        step(far, &identity_, 0.5f);
        FrNodeDrawTick(far, &identity_, 0.5f);
        EXPECT_EQ(env_->entryCount, before);
    });
}

}  // namespace
