#pragma once
// MenuCtrl_EvSp: the talk of "EV_SP": the special events of the season (category 9), file 79
// (messages 321); its one-word block has no effect. Module of the event menus.
#include "standard/menu/event/MenuCtrl_EventQueueTalk.h"

class MenuCtrl_EvSp : public MenuCtrl_EventQueueTalk {
  public:
    MenuCtrl_EvSp(TaskBase* owner, CHeap* heap);
};
