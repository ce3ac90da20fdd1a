/*
 * Looks an icon's item name up in one of two eight-entry tables after clamping the number, so -1
 * reads as 0 and 9 as 7; the returned string is static.
 */
#include "standard/ui/FormationSystemIcon.h"

const char* FormationSystemIconName(int32_t formation, int32_t small) {
    static const char* const kLarge[8] = {"3_4_3_L", "3_5_2_L", "3_6_1_L", "4_3_3_L",
                                          "4_4_2_L", "4_5_1_L", "5_3_2_L", "5_4_1_L"};
    static const char* const kSmall[8] = {"3_4_3_S", "3_5_2_S", "3_6_1_S", "4_3_3_S",
                                          "4_4_2_S", "4_5_1_S", "5_3_2_S", "5_4_1_S"};
    const int32_t f = formation < 0 ? 0 : (formation > 7 ? 7 : formation);
    return small != 0 ? kSmall[f] : kLarge[f];
}
