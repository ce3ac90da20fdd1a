#pragma once
// InfoPopupScreen: the popup of an information page on "cmn_menu_02_layout": a header text and
// `Rows` rows of consecutive texts from `FirstRow` (system message table 3), all of the plain
// row style.
// Module of the information and records menus; it uses the common menu screens.
#include <cstdint>

#include "standard/ui/CmnMenuScreenBase.h"

template <int32_t Header, int32_t FirstRow, int32_t Rows>
class InfoPopupScreen : public CmnMenuScreen02 {
  public:
    using CmnMenuScreen02::CmnMenuScreen02;

  protected:
    int32_t HeaderTextId() override { return Header; }
    int32_t RowCount() override { return Rows; }
    int32_t RowTextId(int32_t row) override {
        return FirstRow + (row < 0 ? 0 : row >= Rows ? Rows - 1 : row);
    }
    int32_t RowStyle(int32_t) override { return 1; }
};
