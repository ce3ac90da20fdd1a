#pragma once
// TaskLoadingFrame (task row 20): the framed loading animation the menu task and the start
// mission bring up. Callers request its kind (0..3); the animation is rebuilt when the request
// differs from what it shows, so nothing shows before a kind other than 0 is asked for.
#include <cstdint>

#include "standard/app/LoadingAnimation.h"
#include "standard/app/TaskBase.h"

class TaskLoadingFrame : public TaskBase {
  public:
    using TaskBase::TaskBase;

    void Term() override { animation_.Destroy(); }
    void Update() override;
    void Draw(int sceneSlot) override;

    void SetKind(int32_t kind) { requestedKind_ = kind; }
    int32_t RequestedKind() const { return requestedKind_; }
    int32_t CurrentKind() const { return currentKind_; }
    const LoadingAnimation& Animation() const { return animation_; }

  private:
    int32_t currentKind_ = 0;
    int32_t requestedKind_ = 0;
    LoadingAnimation animation_;
};
