#pragma once
// ClubMenuGridScreen: the five entries of the club set-up menu (pack 157): options, club editor,
// manager, rival club and finish, in a line on a grid control; cancel answers 10000.
// Module of the start and system menus.
#include "standard/menu/system/EntryGridScreen.h"

class ClubMenuGridScreen : public EntryGridScreen {
  public:
    static constexpr int32_t kPack = 157;
    static constexpr int32_t kCancelResult = 10000;
    ClubMenuGridScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : EntryGridScreen(owner, id, heap,
                          {kPack,
                           "layout",
                           "parts",
                           0,
                           0,
                           2,
                           kCancelResult,
                           1,
                           1,
                           5,
                           {{2, 2, 7}, {3, 3, 7}, {4, 4, 7}, {5, 5, 7}, {6, 6, 7}}}) {}
};
