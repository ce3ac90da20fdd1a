#include <gtest/gtest.h>

#include <string>

#include "standard/ui/SpriteBatch.h"
#include "standard/ui/UtilityDrawProxy.h"

namespace {

std::string gCalls;

struct Probe : AttachedDrawable {
    void Draw() override {
        gCalls += SharedSpriteBatch().IsSuspended() ? "draw(suspended) " : "draw(open) ";
    }
};

}  // namespace

TEST(UtilityDrawProxy, DrawsItsObjectInsideAForeignDraw) {
    Probe probe;
    UtilityDrawProxy proxy(13, &probe);
    EXPECT_EQ(proxy.GetSortKey(), 0u);
    proxy.SetSortKey(0xFFFFFFF0u);
    EXPECT_EQ(proxy.GetSortKey(), 0xFFFFFFF0u);
    EXPECT_EQ(proxy.GetObject(), &probe);

    // The frame manager's begin call suspends the shared batch, as the real hook does; the batch
    // is left open before, as another draw may leave it.
    UtilityForeignDrawSetHooks(
        [] {
            gCalls += "begin ";
            SharedSpriteBatch().Suspend();
        },
        [] { gCalls += "end "; });
    const SpriteVertex quad[4] = {{0, 0, 0xFFFFFFFFu, 0, 0},
                                  {0, 1, 0xFFFFFFFFu, 0, 1},
                                  {1, 0, 0xFFFFFFFFu, 1, 0},
                                  {1, 1, 0xFFFFFFFFu, 1, 1}};
    SharedSpriteBatch().DrawQuad(nullptr, -1, quad, 1, 1, 1, 0);
    gCalls.clear();
    proxy.Draw();
    EXPECT_EQ(gCalls, "begin draw(suspended) end ");
    // The scene sees the key and an empty proxy draws nothing, not even the foreign draw.
    gCalls.clear();
    UtilityDrawProxy empty(13, nullptr);
    empty.Draw();
    EXPECT_EQ(gCalls, "");

    // Without the frame manager's calls the shared batch is still suspended around the draw.
    UtilityForeignDrawSetHooks(nullptr, nullptr);
    SpriteBatch& batch = SharedSpriteBatch();
    batch.Reset();
    const SpriteVertex v[4] = {{0, 0, 0xFFFFFFFFu, 0, 0},
                               {0, 1, 0xFFFFFFFFu, 0, 1},
                               {1, 0, 0xFFFFFFFFu, 1, 0},
                               {1, 1, 0xFFFFFFFFu, 1, 1}};
    batch.DrawQuad(nullptr, -1, v, 1, 1, 1, 0);
    ASSERT_FALSE(batch.IsSuspended());
    gCalls.clear();
    proxy.Draw();
    EXPECT_EQ(gCalls, "draw(suspended) ");
    batch.ClearCounters();
    batch.DrawQuad(nullptr, -1, v, 1, 1, 1, 0);
    EXPECT_EQ(batch.Batches(), 1u);  // the next quad starts a batch of its own
}
