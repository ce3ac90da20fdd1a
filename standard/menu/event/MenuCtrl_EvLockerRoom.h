#pragma once
// MenuCtrl_EvLockerRoom: the talk of "EV_LOCKER_ROOM": the dressing-room events before a match
// (category 4) that the locker-room table names, file 73 (messages 315). Module of the event menus.
#include "standard/menu/event/MenuCtrl_EventQueueTalk.h"

class MenuCtrl_EvLockerRoom : public MenuCtrl_EventQueueTalk {
  public:
    MenuCtrl_EvLockerRoom(TaskBase* owner, CHeap* heap);
};
