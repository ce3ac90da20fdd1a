#pragma once
// The state an information page with a popup or sub-menus takes when it is current again: the
// finished states go back to the first menu, the states a page was pushed from to the menu
// that pushed it.
// Module of the information and records menus.
#include <cstdint>

inline int32_t InfoResumeState(int32_t state) {
    switch (state) {
        case 4:
        case 17:
        case 18:
            return 1;
        case 8:
            return 5;
        case 12:
            return 9;
        case 16:
            return 13;
        default:
            return state;
    }
}
