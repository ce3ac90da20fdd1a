/*
 * Adds no behaviour of its own: the constructor only hands its settings and scene functions to
 * MenuCtrl_EventQueueTalk.
 */
#include "standard/menu/event/MenuCtrl_EvLockerRoom.h"

#include "standard/human3d/EventSceneTable.h"

MenuCtrl_EvLockerRoom::MenuCtrl_EvLockerRoom(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventQueueTalk(
          owner, heap, 5,
          {4, 73, 315, EventSceneTable::LockerRoomScene, EventSceneTable::LockerRoomMark, false}) {}
