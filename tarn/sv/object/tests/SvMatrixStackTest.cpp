#include <gtest/gtest.h>

#include <cstring>

#include "tarn/sv/object/SvMatrixStack.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

TEST(SvMatrixStack, PushesUpToCapacityAndPopsBack) {
    tarnfix::SvReports reports;
    SvMatrixStack stack(64);
    EXPECT_EQ(std::memcmp(stack.tag, "BASE", 4), 0);
    SvMatrix* top = stack.Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->m[0][0], 1.0f);
    EXPECT_EQ(top->m[3][0], 0.0f);
    top->m[3][0] = 5.0f;
    SvMatrix* pushed = stack.Push();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->m[3][0], 5.0f);  // the new top copies the old one
    pushed->m[3][0] = 9.0f;
    EXPECT_EQ(stack.Pop(), top);
    EXPECT_EQ(top->m[3][0], 5.0f);
    for (int i = 0; i < 63; ++i)
        ASSERT_NE(stack.Push(), nullptr) << i;
    EXPECT_EQ(stack.Depth(), 63);
    SvMatrix* last = stack.Top();
    EXPECT_EQ(stack.Push(), nullptr);
    EXPECT_TRUE(reports.hasObject(3, 110));
    EXPECT_EQ(stack.Top(), last);
    EXPECT_EQ(stack.Depth(), 63);
}

TEST(SvMatrixStack, PopOnAFreshStackFails) {
    tarnfix::SvReports reports;
    SvMatrixStack stack(4);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_TRUE(reports.hasObject(3, 111));
    EXPECT_EQ(stack.Top()->m[1][1], 1.0f);
    EXPECT_EQ(stack.Depth(), 0);
    SvMatrixStack empty(0);  // no buffer: every push fails
    EXPECT_EQ(empty.Push(), nullptr);
    EXPECT_EQ(empty.Top(), nullptr);
}

}  // namespace
