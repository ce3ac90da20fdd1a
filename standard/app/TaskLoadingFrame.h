#pragma once
// TaskLoadingFrame (task row 20): the framed loading animation the menu task brings up while a
// controller keeps loading. Callers request its kind (0..3).
#include <cstdint>

#include "standard/app/TaskBase.h"

class TaskLoadingFrame : public TaskBase {
  public:
    using TaskBase::TaskBase;

    void SetKind(int32_t kind) { requestedKind_ = kind; }
    int32_t RequestedKind() const { return requestedKind_; }

  private:
    int32_t requestedKind_ = 0;
};
