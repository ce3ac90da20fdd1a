#include "standard/gmsc/GmscSceneResource.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

constexpr uint32_t kGoal = guest::kUserBase + 0x100000;

// The net is built once from the goal model given, whatever the steps after; a scene start
// puts it back at rest; a frame moves a pushed net; without its file the resource is never
// loaded, and a net without a model never builds.
TEST(GmscSceneResource, BuildsTheNetOnceAndStepsIt) {
    host::resetPlatform();
    const stdfix::Bytes bytes = stdfix::modelImage(stdfix::goalModel());
    void* image = guest::toHost(kGoal);
    std::memcpy(image, bytes.data(), bytes.size());
    GmscSceneResource r(nullptr, nullptr);
    EXPECT_EQ(r.Step(), 0);
    EXPECT_FALSE(r.Net().IsBuilt());
    r.StepNet();  // nothing to step
    r.SetGoalModel(image, static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(r.Step(), 0);  // no scene file
    ASSERT_TRUE(r.Net().IsBuilt());
    const GoalNetVertex* v = &r.Net().Vertex(0);
    float rest[3];
    std::memcpy(rest, v->ref[0], sizeof rest);

    const float ball[3] = {-540.0f, 10.0f, 4.0f};
    const float velocity[3] = {-1.5f, 0.0f, 0.2f};
    float before[3];
    float after[3];
    for (int n = 0; n < 10; ++n) {
        r.Net().Push(before, after, ball, velocity, 0);
        r.StepNet();
    }
    auto displaced = [&r] {
        int32_t count = 0;
        for (int32_t i = 0; i < 128; ++i) {
            const GoalNetVertex& w = r.Net().Vertex(i);
            count += std::memcmp(w.ref[0], w.rest, sizeof w.rest) != 0 ? 1 : 0;
        }
        return count;
    };
    const int32_t pushed = displaced();
    EXPECT_GT(pushed, 0);
    // Another step does not build again: the pushed net keeps its shape.
    r.Step();
    EXPECT_EQ(displaced(), pushed);
    r.StartScene();
    EXPECT_EQ(displaced(), 0);
    EXPECT_EQ(std::memcmp(v->ref[0], rest, sizeof rest), 0);
}

}  // namespace
