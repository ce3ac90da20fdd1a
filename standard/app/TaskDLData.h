#pragma once
// TaskDLData (task row 22): the download task the edited player list reads its downloaded edit
// players from. It is ready in its state 9 and then hands out its records (EditPlayerPackage,
// 64,192 bytes each). No download source exists yet, so it is ready at once and holds none.
#include <cstdint>

#include "standard/app/TaskBase.h"

class TaskDLData : public TaskBase {
  public:
    static constexpr int32_t kReadyState = 9;
    static constexpr uint32_t kPackageBytes = 64192;

    using TaskBase::TaskBase;
    void Update() override;

    bool IsReady() const { return state_ == kReadyState; }
    // The number of packages and their buffer (null when none).
    int32_t GetPlayers(const uint8_t** buffer) const;
    // Bytes the buffer holds; a reader takes at most buffer bytes / 64,192 records.
    uint32_t BufferBytes() const { return bytes_; }
    // What a download delivered: `count` packages in a buffer of `bytes` (the caller keeps it).
    void SetPlayers(const uint8_t* buffer, uint32_t bytes, int32_t count) {
        buffer_ = buffer;
        bytes_ = bytes;
        count_ = count;
    }

  private:
    int32_t state_ = 0;
    const uint8_t* buffer_ = nullptr;
    int32_t count_ = 0;
    uint32_t bytes_ = 0;
};
