#pragma once
// ManagerDetailPageScreen: the four page tabs of the manager card over the manager pack (grid
// item 129, cells at its parts 133..136).
// Module of the club management menus; it uses the staff card tabs.
#include "standard/menu/club/StaffCardTabScreen.h"

class ManagerDetailPageScreen : public StaffCardTabScreen {
  public:
    static constexpr Items kItems = {204, 129, 5, 4, 133, 0, 133};
    ManagerDetailPageScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : StaffCardTabScreen(owner, id, heap, kItems) {}
};
