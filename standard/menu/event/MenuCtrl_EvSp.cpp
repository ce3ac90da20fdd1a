/*
 * Shares its number and files with MenuCtrl_EvTurnOut; category and scene functions differ.
 */
#include "standard/menu/event/MenuCtrl_EvSp.h"

#include "standard/human3d/EventSceneTable.h"

MenuCtrl_EvSp::MenuCtrl_EvSp(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventQueueTalk(
          owner, heap, 2, {9, 79, 321, EventSceneTable::SpScene, EventSceneTable::SpMark, false}) {}
