#pragma once
// TaskLoading (task row 19): the loading display. Callers request a kind (0..3) and a caption
// (a message number, -1 for none); the display is rebuilt when the request differs from what it
// shows.
#include <cstdint>

#include "standard/app/TaskBase.h"

class TaskLoading : public TaskBase {
  public:
    using TaskBase::TaskBase;

    void SetKind(int32_t kind, int32_t caption) {
        requestedKind_ = kind;
        requestedCaption_ = caption;
    }
    int32_t RequestedKind() const { return requestedKind_; }
    int32_t RequestedCaption() const { return requestedCaption_; }

  private:
    int32_t requestedKind_ = 0;
    int32_t requestedCaption_ = -1;
};
