/*
 * Passes construction on to MenuGridScreen and releases the pad on destruction.
 */
#include "standard/matchui/MatchGridControl.h"

MatchGridControl::MatchGridControl(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuGridScreen(owner, id, heap) {}

MatchGridControl::~MatchGridControl() {
    ReleasePad();
}
