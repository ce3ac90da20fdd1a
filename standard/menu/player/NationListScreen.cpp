/*
 * Keeps the valid country ids it is given and supplies each row's name to the flag list.
 */
#include "standard/menu/player/NationListScreen.h"

#include "standard/sys/MessageTexts.h"

void NationListScreen::SetNations(const int32_t* ids, int32_t count) {
    for (int32_t i = 0; ids != nullptr && i < count && i < kMaxNations; ++i) {
        if (ids[i] >= 1 && ids[i] <= 125 && count_ < kMaxNations) {
            nations_[count_++] = ids[i];
        }
    }
}

void NationListScreen::Rebuild(const int32_t* ids, int32_t count) {
    // SetNations appends, so without this reset old countries would stay before the new.
    count_ = 0;
    SetNations(ids, count);
    FlagListScreen::Rebuild();
}

const char16_t* NationListScreen::RowText(int32_t row) const {
    return SysMsgTable0Text(Nation(row));
}
