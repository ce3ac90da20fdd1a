#pragma once
// TitleMenuGrid: the title menu's five entries (new game, load, player edit, network, data
// install), which cannot be cancelled; parts 6, 8 and 10 keep an opaque white colour.
// Module of the start and system menus.
#include "standard/menu/system/EntryGridScreen.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPartModifiers.h"

class TitleMenuGrid : public EntryGridScreen {
  public:
    TitleMenuGrid(TaskBase* owner, int32_t id, CHeap* heap)
        : EntryGridScreen(owner, id, heap,
                          {226,
                           "menu_layout",
                           "menu_parts",
                           2,
                           GridControl::kFlagNoCancel,
                           2,
                           6,
                           1,
                           2,
                           5,
                           {{4, 4, 12}, {5, 5, 12}, {7, 7, 12}, {9, 9, 12}, {11, 11, 13}}}) {}

  protected:
    void OnCellsMade() override {
        static constexpr float kWhite[4] = {255, 255, 255, 255};
        static constexpr int32_t kParts[3] = {6, 8, 10};
        for (int32_t k = 0; k < 3; ++k) {
            white_[k].SetColor(kWhite);
            if (Main() != nullptr) {
                Main()->SetPartModifierById(kParts[k], &white_[k]);
            }
        }
    }

  private:
    QlvPartColorModifier white_[3];
};
