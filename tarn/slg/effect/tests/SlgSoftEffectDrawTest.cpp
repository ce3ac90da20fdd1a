#include <gtest/gtest.h>

#include "tarn/slg/effect/SlgHitEffectList.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvEnv.h"

using namespace efftest;

// The soft effects through the real primitive batch and model draws of a frame: a trail, a ring
// model, a composed hit with its models and planes, an emitter's sprite list and a particle
// design's quads each put their draw entries into the current environment.
TEST_F(EffectTest, EveryListDrawsThroughTheRealBatch) {
    loadWithFile();
    SlgGeneralEffectList::SetMaker(nullptr);
    auto* env = new SvEnv(128);
    SvSetCurrentEnv(env);
    const SvVector a = {0.0f, 0.0f, 0.0f, 1.0f}, b = {0.0f, 0.0f, 40.0f, 1.0f};
    const int32_t trail = soft()->CreateShotTrail(2, &a);
    soft()->SetPosition(trail, &b);
    ASSERT_NE(manager_->CreateGeneralEffect(9, 1, 1, 0, -1), -1);
    ASSERT_NE(manager_->CreateGeneralEffect(3, 1, 1, 0, -1), -1);
    ASSERT_NE(manager_->CreateGeneralEffect(87, 1, 1, 0, 5), -1);
    ASSERT_NE(soft()->CreateHitEffect(96, nullptr), -1);
    ASSERT_NE(soft()->CreateHitEffect(21, nullptr), -1);
    // A frame of the task walk, then each list on its own: the entries each one adds.
    ASSERT_EQ(SvBeginFrame(), 1);
    frame();
    SvEndFrame();
    SvFrameFlip();
    ASSERT_EQ(SvBeginFrame(), 1);
    const int before = env->entryCount;
    soft()->GetShotTrailList().Draw();
    const int trails = env->entryCount;
    soft()->GetGeneralList().Draw();
    const int general = env->entryCount;
    soft()->GetHitList().Draw();
    const int hits = env->entryCount;
    SvEndFrame();
    SvFrameFlip();
    EXPECT_EQ(trails - before, 1);
    // The ring's model, the emitter's sprites, the design's quads and the shared quad lists.
    EXPECT_GE(general - trails, 4);
    // The composed hit's planes and models and the hit quad lists.
    EXPECT_GE(hits - general, 3);
    EXPECT_EQ(soft()->Count(), 6);
    SvSetCurrentEnv(nullptr);
    env->Release();
}
