#pragma once
// ScoutDetailPageScreen: the three page tabs of the scout card over the scout pack (grid item
// 101 on the carrier's part 4, cells at its parts 105..107, the frame at 105).
// Module of the club management menus; it uses the staff card tabs.
#include "standard/menu/club/StaffCardTabScreen.h"

class ScoutDetailPageScreen : public StaffCardTabScreen {
  public:
    static constexpr Items kItems = {239, 101, 4, 3, 105, 0, 105};
    ScoutDetailPageScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : StaffCardTabScreen(owner, id, heap, kItems) {}
};
