/*
 * Keeps at most ten place ids and rebuilds the rows from them; a null array or a count of zero
 * empties the list.
 */
#include "standard/menu/club/CampPlaceListScreen.h"

#include "standard/sys/MessageTexts.h"

void CampPlaceListScreen::SetPlaces(const int32_t* places, int32_t count) {
    count_ = 0;
    for (int32_t i = 0; places != nullptr && i < count && i < kMaxPlaces; ++i) {
        places_[count_++] = places[i];
    }
    Rebuild();
}

const char16_t* CampPlaceListScreen::RowText(int32_t row) const {
    return SysMsgTable13Text(Place(row));
}
