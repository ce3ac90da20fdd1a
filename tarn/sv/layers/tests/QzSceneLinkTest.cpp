/*
 * Two links are registered with one scene, looked up by index and by record id, read for
 * parameters, and deleted one at a time. A link takes up the record that is set on the scene when
 * it is constructed, so SetInstancing has to come before each new.
 */
#include <gtest/gtest.h>

#include "tarn/sv/layers/QzSceneLink.h"

namespace {

TEST(QzSceneLink, RegistersWithItsRecordAndLeaves) {
    QzScene scene;
    const uint32_t heights[2] = {3, 9};
    const QzPlacementParam params[1] = {{"height", 2, heights}};
    const QzPlacementRecord a{5, "EnA", 1, params}, b{36, "EnB", 0, nullptr};
    scene.SetInstancing(&a);
    auto* first = new QzSceneLink(&scene);
    scene.SetInstancing(&b);
    auto* second = new QzSceneLink(&scene);  // 36 shares bucket 5 with the first
    scene.SetInstancing(nullptr);
    EXPECT_EQ(scene.GetLinkCount(), 2);
    EXPECT_EQ(scene.GetLink(0), first);
    EXPECT_EQ(scene.GetLink(1), second);
    EXPECT_EQ(scene.GetLink(2), nullptr);
    EXPECT_EQ(scene.FindLink(5), first);
    EXPECT_EQ(scene.FindLink(36), second);
    EXPECT_STREQ(first->GetTypeName(), "EnA");
    EXPECT_EQ(first->GetEntryCount("height"), 2u);
    EXPECT_EQ(first->GetParamValue("height", 1), 9u);
    // The parameter has two entries, so index 2 is one past the end and reads 0 rather than
    // failing.
    EXPECT_EQ(first->GetParamValue("height", 2), 0u);
    EXPECT_EQ(first->GetEntryCount("width"), 0u);
    EXPECT_EQ(second->GetParamValue("height", 0), 0u);
    delete first;
    EXPECT_EQ(scene.GetLinkCount(), 1);
    EXPECT_EQ(scene.FindLink(5), nullptr);
    // Ids 5 and 36 share a bucket, so removing the first must not cut the second out of the chain.
    EXPECT_EQ(scene.FindLink(36), second);
    EXPECT_EQ(scene.GetLink(0), second);
    delete second;
    EXPECT_EQ(scene.GetLinkCount(), 0);

    QzSceneLink empty(nullptr);
    EXPECT_EQ(empty.GetRecordId(), 0u);
    EXPECT_EQ(empty.GetTypeName(), nullptr);
}

}  // namespace
