#pragma once
// CampPlaceListScreen: the domestic training camps by place name (system message table 13), at
// most 10, every row under the flag of the home country; titled by text 286 of system message
// table 3. The decision is the row; cancel answers 10000.
// Module of the club management menus; it uses the flag list of the player screens.
#include <cstdint>

#include "standard/menu/player/FlagListScreen.h"

class CampPlaceListScreen : public FlagListScreen {
  public:
    static constexpr int32_t kMaxPlaces = 10;
    static constexpr int32_t kTitle = 286;
    static constexpr int32_t kHomeCountry = 1;

    CampPlaceListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : FlagListScreen(owner, id, heap, kMaxPlaces, kTitle) {}

    // Keeps up to 10 place ids and rebuilds the rows.
    void SetPlaces(const int32_t* places, int32_t count);
    int32_t Place(int32_t row) const { return row >= 0 && row < count_ ? places_[row] : 0; }

  protected:
    int32_t RowCountry(int32_t) const override { return kHomeCountry; }
    const char16_t* RowText(int32_t row) const override;
    bool SharedFlag() const override { return true; }

  private:
    int32_t places_[kMaxPlaces] = {};
};
