#include "standard/app/TaskDrawHook.h"

#include "standard/app/GeFrameManager.h"
#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"

// The task steps a system utility that draws with the GE itself: the frame's work in flight is
// finished and the sprite batch closed around it.
void TaskDrawHook::Draw() {
    if (task_ == nullptr) {
        return;
    }
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->BeginForeignDraw();
    }
    task_->OnSceneDraw();
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->EndForeignDraw();
    }
}
