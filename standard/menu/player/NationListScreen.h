#pragma once
// NationListScreen: the list of up to 32 countries, each row the country's large flag and its
// name (system message table 0), titled by a text of system message table 3 (62 unless set
// before the start). The decision is the row among the kept countries; cancel answers 10000.
// Module of the player management screens; it uses the flag list.
#include <cstdint>

#include "standard/menu/player/FlagListScreen.h"

class NationListScreen : public FlagListScreen {
  public:
    static constexpr int32_t kMaxNations = 32;
    static constexpr int32_t kDefaultTitle = 62;

    NationListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : FlagListScreen(owner, id, heap, kMaxNations, kDefaultTitle) {}

    // Of the first 32 entries, the ids 1..125 in order (dropping others).
    void SetNations(const int32_t* ids, int32_t count);
    // Clears the list, keeps the ids as SetNations does and rebuilds the rows.
    void Rebuild(const int32_t* ids, int32_t count);
    int32_t Nation(int32_t row) const { return row >= 0 && row < count_ ? nations_[row] : 0; }
    // The country of a row; a row outside the list gives the first row's.
    int32_t CountryAt(int32_t row) const { return Nation(row >= 0 && row < count_ ? row : 0); }

  protected:
    int32_t RowCountry(int32_t row) const override { return Nation(row); }
    const char16_t* RowText(int32_t row) const override;

  private:
    int32_t nations_[kMaxNations] = {};
};
