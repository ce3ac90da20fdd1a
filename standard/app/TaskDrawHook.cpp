#include "standard/app/TaskDrawHook.h"

#include "standard/app/TaskBase.h"

void TaskDrawHook::Draw() {
    if (task_ != nullptr) {
        task_->OnSceneDraw();
    }
}
