#pragma once
// MenuCtrl_EvOther: the talk of "EV_OTHER" by the opener's mode: 1 script 1 of file 76
// (messages 318), 2 and 3 scripts 85 and 86 of file 79 (messages 321); mode 0 loads no event
// files and ends at once. It plays its one script, then ends.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EventTalkBase.h"

class MenuCtrl_EvOther : public MenuCtrl_EventTalkBase {
  public:
    using MenuCtrl_EventTalkBase::MenuCtrl_EventTalkBase;

    // Block {mode 0..3}; any other mode counts as 0.
    void Setup(const void* block, uint32_t size);
    void CreateEventScreens() override;
    void ChooseScript() override;

    int32_t Mode() const { return mode_; }

  private:
    int32_t mode_ = 0;
};
