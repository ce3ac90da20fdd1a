#pragma once
// TaskSimpleScreen (task row 5): the shared plain screen of pack 172 (made through the maker the
// screen framework registers; a plain ready screen without one), started and opened once ready.
#include <cstdint>

#include "standard/app/TaskBase.h"

class MenuScreen;

class TaskSimpleScreen : public TaskBase {
  public:
    using ScreenMaker = MenuScreen* (*)(TaskBase* owner, int32_t id, CHeap* heap);
    static void SetScreenMaker(ScreenMaker make);

    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Update() override;
    MenuScreen* Screen() const;

    int32_t screenId = -1;
};
