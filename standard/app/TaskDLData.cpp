/*
 * Becomes ready on its first update and reports zero packages while no buffer is set.
 */
#include "standard/app/TaskDLData.h"

void TaskDLData::Update() {
    if (state_ != kReadyState) {
        state_ = kReadyState;
    }
}

int32_t TaskDLData::GetPlayers(const uint8_t** buffer) const {
    if (buffer != nullptr) {
        *buffer = buffer_;
    }
    return buffer_ != nullptr ? count_ : 0;
}
