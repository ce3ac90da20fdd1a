#pragma once
// The match-day child's screens: the two-row match-day menu on the common pack (title 289; row 0
// enter a competition, greyed when the month has none to enter but still decidable; row 1
// arrange a friendly; cancel answers 3).
// Module of the club management menus; it uses the screen framework's common menus.
#include <cstdint>

#include "standard/ui/CmnMenuScreenBase.h"

class MatchDayMenuScreen : public CmnMenuScreen02 {
  public:
    static constexpr int32_t kBackedOut = 3;
    using CmnMenuScreen02::CmnMenuScreen02;
    // The two row flags, before the screen starts (0: the row greyed).
    void SetRowEnabled(const int32_t flags[2]);
    bool IsRowEnabled(int32_t row) const { return row >= 0 && row < 2 && enabled_[row] != 0; }
    int32_t GetDecidedIndex() override;

  protected:
    int32_t HeaderTextId() override { return 289; }
    int32_t RowCount() override { return 2; }
    int32_t RowTextId(int32_t row) override { return 290 + row; }
    int32_t RowStyle(int32_t) override { return 1; }
    void AfterBuild() override;

  private:
    int32_t enabled_[2] = {1, 1};
};
