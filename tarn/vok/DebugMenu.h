#pragma once
// "GDMN": a debug widget holding other widgets as its items. It keeps the selected item, moves
// the selection by index, makes itself the current menu and, as the root menu of a debug
// screen, passes the pad once per frame to the current menu and to the current item.
#include <cstdint>

#include "tarn/vok/DebugWidget.h"

class DebugMenu : public DebugWidget {
  public:
    // root null: this menu is the screen's root and opens itself at once.
    DebugMenu(Task* parent, DebugWidget* root, const char* label);

    void Open();
    void Select(int32_t index);
    void Update();
    void Spare1() override { Update(); }
    int32_t GetSelected() const { return selected_; }

  private:
    int32_t selected_ = 0;
};
