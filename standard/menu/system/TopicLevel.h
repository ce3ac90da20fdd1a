#pragma once
// The rating of a topic subject's level against the season stage: 2 notable, 1 of note, 0 not.
#include <cstdint>

// `level` is clamped to 0..15 and `stage` to 0..31.
int32_t TopicLevelRating(int32_t level, int32_t stage);
