/*
 * Rebuilds the framed loading animation when its kind changes, then steps and draws it.
 */
#include "standard/app/TaskLoadingFrame.h"

void TaskLoadingFrame::Update() {
    if (requestedKind_ != currentKind_) {
        animation_.Build(requestedKind_, workHeap);
        currentKind_ = requestedKind_;
    }
    animation_.Step();
}

void TaskLoadingFrame::Draw(int sceneSlot) {
    if (sceneSlot == 6) {
        animation_.AddToScene();
    }
}
