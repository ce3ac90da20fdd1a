#pragma once
// The talks of the queued season events of the other categories: "EV_TURNIN" (category 1,
// file 78, messages 320), "EV_TURNOUT" (2, file 79, messages 321), "EV_NEXT" (3, file 75,
// messages 317; it collects with its screens), "EV_GAME_BEFORE" (4, file 69, messages 310) and
// "EV_GAME_AFTER" (5, file 68, messages 309), each on its family of the event scene table.
// Module of the event menus.
#include "standard/menu/event/MenuCtrl_EventQueueTalk.h"

class MenuCtrl_EvTurnIn : public MenuCtrl_EventQueueTalk {
  public:
    MenuCtrl_EvTurnIn(TaskBase* owner, CHeap* heap);
};

class MenuCtrl_EvTurnOut : public MenuCtrl_EventQueueTalk {
  public:
    MenuCtrl_EvTurnOut(TaskBase* owner, CHeap* heap);
};

class MenuCtrl_EvNext : public MenuCtrl_EventQueueTalk {
  public:
    MenuCtrl_EvNext(TaskBase* owner, CHeap* heap);
};

class MenuCtrl_EvGameBefore : public MenuCtrl_EventQueueTalk {
  public:
    MenuCtrl_EvGameBefore(TaskBase* owner, CHeap* heap);
};

class MenuCtrl_EvGameAfter : public MenuCtrl_EventQueueTalk {
  public:
    MenuCtrl_EvGameAfter(TaskBase* owner, CHeap* heap);
};
