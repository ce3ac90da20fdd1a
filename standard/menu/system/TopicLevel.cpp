/*
 * Rates a level by testing its bit in two masks picked by the stage, the stricter mask first and
 * then the wider one.
 */
#include "standard/menu/system/TopicLevel.h"

#include <algorithm>

namespace {

// Rows by stage; bit n stands for level n. Rows 14-19, 20-25 and 26-31 share one mask.
constexpr uint16_t kHigh[14] = {0xfff0, 0xfff0, 0xffc0, 0xffc0, 0xff80, 0xff80, 0xff00,
                                0xff00, 0xfe00, 0xfe00, 0xfc00, 0xfc00, 0xf800, 0xf800};
constexpr uint16_t kHighLate[3] = {0xf000, 0xe000, 0xc000};
constexpr uint16_t kNote[14] = {0xfffc, 0xfffc, 0xfff0, 0xfff0, 0xffe0, 0xffe0, 0xffc0,
                                0xffc0, 0xff80, 0xff80, 0xff00, 0xff00, 0xfe00, 0xfe00};
constexpr uint16_t kNoteLate[3] = {0xfc00, 0xf800, 0xf000};

uint16_t Row(const uint16_t (&early)[14], const uint16_t (&late)[3], int32_t stage) {
    return stage < 14 ? early[stage] : late[(stage - 14) / 6];
}

}  // namespace

int32_t TopicLevelRating(int32_t level, int32_t stage) {
    level = std::clamp(level, 0, 15);
    // The clamp keeps the row index in range: stage 32 would read late[3], past the end.
    stage = std::clamp(stage, 0, 31);
    const uint16_t bit = static_cast<uint16_t>(1u << level);
    // Each kNote mask contains its kHigh mask, so this test must come first. At stage 8 the masks
    // are 0xfe00 and 0xff80: level 9 gives 2, level 8 gives 1, level 6 gives 0.
    if ((Row(kHigh, kHighLate, stage) & bit) != 0) {
        return 2;
    }
    return (Row(kNote, kNoteLate, stage) & bit) != 0 ? 1 : 0;
}
