#pragma once
// TaskLoading (task row 19): the loading display. Callers request a kind (0..3) and a caption
// (a message number, -1 for none); the animation is rebuilt when the request differs from what
// it shows, so nothing shows before a request other than (kind 0, no caption).
#include <cstdint>

#include "standard/app/LoadingAnimation.h"
#include "standard/app/TaskBase.h"

class TaskLoading : public TaskBase {
  public:
    using TaskBase::TaskBase;

    void Term() override { animation_.Destroy(); }
    void Update() override;
    void Draw(int sceneSlot) override;

    void SetKind(int32_t kind, int32_t caption) {
        requestedKind_ = kind;
        requestedCaption_ = caption;
    }
    int32_t RequestedKind() const { return requestedKind_; }
    int32_t RequestedCaption() const { return requestedCaption_; }
    int32_t CurrentKind() const { return currentKind_; }
    int32_t CurrentCaption() const { return currentCaption_; }
    int32_t Rebuilds() const { return rebuilds_; }
    const LoadingAnimation& Animation() const { return animation_; }

  private:
    int32_t currentKind_ = 0;
    int32_t requestedKind_ = 0;
    int32_t currentCaption_ = -1;
    int32_t requestedCaption_ = -1;
    int32_t rebuilds_ = 0;
    LoadingAnimation animation_;
};
