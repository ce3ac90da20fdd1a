#include "standard/gmsc/GmscSceneResource.h"

#include "standard/sys/FileBase.h"

GmscSceneResource::GmscSceneResource(CHeap* sceneHeap, CHeap* macroHeap)
    : sceneHeap_(sceneHeap), macroHeap_(macroHeap) {}

GmscSceneResource::~GmscSceneResource() {
    net_.Clear();
}

void GmscSceneResource::SetGoalModel(void* image, uint32_t size) {
    goalImage_ = image;
    goalSize_ = size;
}

int32_t GmscSceneResource::Step() {
    if (goalImage_ != nullptr && !net_.IsBuilt()) {
        net_.Build(goalImage_, goalSize_);
        goalImage_ = nullptr;  // one build, whatever it made of the model
    }
    if (loaded_ == 0 && FileBase::IsLoaded(file_)) {
        loaded_ = 1;
    }
    return loaded_;
}

void GmscSceneResource::StartScene() {
    if (net_.IsBuilt()) {
        net_.Reset();
    }
}

void GmscSceneResource::StepNet() {
    if (net_.IsBuilt()) {
        net_.Step();
    }
}
