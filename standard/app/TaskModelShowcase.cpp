#include "standard/app/TaskModelShowcase.h"

#include "standard/app/TaskNodeMaking.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"

void TaskModelShowcase::Init() {
    file = QlvManager::LoadSetPack(nullptr, kFile, ViewHeap(this), 0);
}

void TaskModelShowcase::Term() {
    if (file != nullptr) {
        FileRelease(file);
        file = nullptr;
    }
}

bool TaskModelShowcase::IsReady() const {
    return FileBase::IsLoaded(file);
}

void TaskModelShowcase::Update() {
    if (IsReady() && enabled != 0) {
        angle = (angle + 256) & 0xFFFF;
    }
}

void TaskModelShowcase::Draw(int /*sceneSlot*/) {
    if (IsReady() && enabled != 0) {
        ++draws;
    }
}

bool TaskModelShowcase::SetView(int32_t a, int32_t b) {
    if (!IsReady()) {
        return false;
    }
    view[0] = a;
    view[1] = b;
    return true;
}
