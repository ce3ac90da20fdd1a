#pragma once
// MatchGridControl: the base of the in-match grid controls (the match menus and the role
// choice): a grid screen with the control operations; it keeps the grid screen's status (3
// while the grid is open, 4 once an entry is decided) and builds its grid when started. Its
// destructor destroys a pad state it still holds.
// Module of the match interface; it uses the screen framework.
#include <cstdint>

#include "standard/matchui/MatchControlProtocol.h"
#include "standard/ui/MenuGridScreen.h"

class MatchGridControl : public MenuGridScreen, public MatchControlProtocol {
  public:
    MatchGridControl(TaskBase* owner, int32_t id, CHeap* heap);
    ~MatchGridControl() override;

    MenuScreen& Screen() override { return *this; }
};
