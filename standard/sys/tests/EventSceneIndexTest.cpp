/*
 * Checks that codes 1 to 14 give their scene index, some sharing one (3 and 4 both give 2), and
 * that codes outside give -1.
 */
#include "standard/sys/event_scene_index.h"

#include <gtest/gtest.h>

namespace {

TEST(EventSceneIndex, CodesWithAnEventScene) {
    const int32_t cases[][2] = {{1, 0},  {2, 1},  {3, 2},  {4, 2},   {5, 3},   {6, 4},
                                {7, 15}, {8, 16}, {9, 17}, {10, 5},  {11, 5},  {12, 6},
                                {13, 7}, {14, 7}, {0, -1}, {15, -1}, {-3, -1}, {1000, -1}};
    for (const auto& [code, want] : cases) {
        EXPECT_EQ(event_scene_index(code), want) << code;
    }
}

}  // namespace
