#pragma once
// MenuListScreen: a screen of a scrolling list through its list control: cursor row, decided
// row and page row, with the decision phases the controllers read as the screen's status.
// Module of the screen framework.
#include "standard/ui/ListControl.h"
#include "standard/ui/MenuControlScreen.h"

class MenuListScreen : public MenuControlScreen<ListControl> {
  public:
    using MenuControlScreen::MenuControlScreen;
    ~MenuListScreen() override = default;

    void Update() override;
    // Clamped to the control's entries (0 for an empty list); negative values pass.
    void SetCursor(int32_t index) override;
    void GetCursorPosition(float out[2]) override {
        out[0] = cursorX;
        out[1] = cursorY;
    }
    int32_t GetPageRow() override { return pageRow; }

    int32_t pageRow = -1;
    float cursorX = 0, cursorY = 0;
};
