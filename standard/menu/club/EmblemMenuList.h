#pragma once
// EmblemMenuList: the emblem designer's eight menus over the template menu list: the top menu,
// the layer menu, the base menu, the four overlay menus (an image row and two colour swatch
// rows) and the base colour menu (six swatch rows). Titles and rows are common texts.
#include <cstdint>

#include "standard/ui/TemplateMenuList.h"

class EmblemMenuList : public TemplateMenuList {
  public:
    enum Menu : int32_t {
        kTop = 0,
        kLayers = 1,
        kBase = 2,
        kOverlay1 = 3,
        kOverlay2 = 4,
        kOverlay3 = 5,
        kOverlay4 = 6,
        kBaseColours = 7,
        kMenus = 8,
    };

    // menu 0..7 (others read as the top menu)
    EmblemMenuList(TaskBase* owner, int32_t id, CHeap* heap, int32_t menu);
    uint32_t ListFlags() const override { return menu_ == kTop ? 2u : 0u; }
    int32_t RowCount() const override;
    void BuildRows() override;
    int32_t Menu() const { return menu_; }
    // Common text ids of the menu's title and row k; 0 outside.
    static int32_t TitleId(int32_t menu);
    static int32_t RowId(int32_t menu, int32_t k);
    // Whether row k carries a colour swatch.
    static bool IsSwatchRow(int32_t menu, int32_t k);

  private:
    int32_t menu_;
};
