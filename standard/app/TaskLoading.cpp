/*
 * Rebuilds the loading animation when the request changes, steps it every update and draws it in
 * scene slot 6.
 */
#include "standard/app/TaskLoading.h"

void TaskLoading::Update() {
    if (requestedKind_ != currentKind_ || requestedCaption_ != currentCaption_) {
        animation_.Build(requestedKind_, workHeap);
        currentKind_ = requestedKind_;
        currentCaption_ = requestedCaption_;
        ++rebuilds_;
    }
    animation_.Step();
}

void TaskLoading::Draw(int sceneSlot) {
    if (sceneSlot == 6) {
        animation_.AddToScene();
    }
}
