/*
 * Holds nothing but constructors, which set the talks apart by the values they pass to
 * MenuCtrl_EventQueueTalk.
 */
#include "standard/menu/event/MenuCtrl_EvQueueTalks.h"

#include "standard/human3d/EventSceneTable.h"

using T = EventSceneTable;

MenuCtrl_EvTurnIn::MenuCtrl_EvTurnIn(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventQueueTalk(owner, heap, 1, {1, 78, 320, T::TurnInScene, T::TurnInMark, false}) {
    screenFlags_ = 0xe0;
}

MenuCtrl_EvTurnOut::MenuCtrl_EvTurnOut(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventQueueTalk(owner, heap, 2,
                              {2, 79, 321, T::TurnOutScene, T::TurnOutMark, false}) {}

// The number before the braces is not the category: here it is 4 for category 3. This is also the
// one talk in the file whose last setting is true.
MenuCtrl_EvNext::MenuCtrl_EvNext(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventQueueTalk(owner, heap, 4, {3, 75, 317, T::NextScene, T::NextMark, true}) {}

MenuCtrl_EvGameBefore::MenuCtrl_EvGameBefore(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventQueueTalk(owner, heap, 6,
                              {4, 69, 310, T::GameBeforeScene, T::GameBeforeMark, false}) {}

MenuCtrl_EvGameAfter::MenuCtrl_EvGameAfter(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventQueueTalk(owner, heap, 7,
                              {5, 68, 309, T::GameAfterScene, T::GameAfterMark, false}) {}
