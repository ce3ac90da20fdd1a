#pragma once
// MenuGridScreen: a screen of a grid of cells through its grid control: cursor cell and
// decided cell, with the decision phases the controllers read as the screen's status.
// Module of the screen framework.
#include "standard/ui/GridControl.h"
#include "standard/ui/MenuControlScreen.h"

class MenuGridScreen : public MenuControlScreen<GridControl> {
  public:
    using MenuControlScreen::MenuControlScreen;
    ~MenuGridScreen() override = default;

    void Update() override;
    void SetCursor(int32_t index) override;
    void GetCursorPosition(float[2]) override {}
    int32_t GetPageRow() override { return -1; }
    // Its result is the result of the update.
    virtual int32_t AfterUpdate() { return 0; }
};
