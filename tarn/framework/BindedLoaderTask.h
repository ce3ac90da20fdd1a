#pragma once
// The task half the bound model and texture loaders share: a child of the resource server's
// task stepping in the process phase, which reads its file through the work's device, reports
// the end in its status word and its owner's flags, and lets go of its owner when killed.
// `File` is the file interface of the reader it feeds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tarn/framework/BindedContainer.h"
#include "tarn/framework/BindedLoadWork.h"
#include "tarn/framework/Task.h"

template <class File>
class BindedLoaderTask : public Task, public File {
  public:
    void Kill() override {
        if (GetFlags() & kKilled)
            return;
        releaseBuffers();
        if (owner_)
            owner_->ForgetLoader();
        owner_ = nullptr;
        Task::Kill();
    }

    int OpenFile(const char* root, const char* path) override { return work_.OpenFile(root, path); }
    int IsOpen() override { return work_.IsOpen(); }
    int ReadSync(void* buffer, int32_t position, int32_t size) override {
        return work_.ReadSync(buffer, position, size);
    }
    int Read(void* buffer, int32_t position, int32_t size) override {
        return work_.Read(buffer, position, size);
    }
    int IsBusy() override { return work_.IsBusy(); }
    int GetStatus() override { return work_.GetStatus(); }
    int32_t GetFileSize() override { return work_.GetFileSize(); }
    void Close() override { work_.Close(); }

    uint32_t GetWorkSize() const { return work_.GetSize(); }

  protected:
    BindedLoaderTask(Task* parent, BindedContainer* owner, uint32_t tag)
        : Task(parent), owner_(owner) {
        SetTag(tag);
        ClearFlags(kSkipPhase2);
    }
    ~BindedLoaderTask() override {
        if (owner_)
            owner_->ForgetLoader();
    }

    // Drops the work buffer and whatever the reader holds in it.
    virtual void releaseBuffers() = 0;

    // The loaded file's path: `path` up to its last dot, then `ext` (".MMF", ".HTF"); false
    // for a path without a name before the dot or with no room for the extension.
    static bool makePath(char* out, size_t size, const char* path, const char* ext) {
        std::snprintf(out, size, "%s", path ? path : "");
        char* dot = std::strrchr(out, '.');
        const size_t length = std::strlen(ext) + 1;
        if (!dot || dot == out || dot + length > out + size)
            return false;
        std::memcpy(dot, ext, length);
        return true;
    }

    // The end of the load: the buffers go, the status word and the owner get `status` and
    // `ownerFlag`, and the task steps no more.
    void finish(uint32_t status, uint32_t ownerFlag) {
        releaseBuffers();
        SetStatus(Task::GetStatus() | status);
        if (owner_)
            owner_->flags |= ownerFlag;
        SetFlags(kInertFlags);
    }
    void finishFailed() { finish(kStatusError, KdContainer::kFailed); }
    void finishReady() { finish(kStatusReady, KdContainer::kReady); }

    BindedContainer* owner_;
    BindedLoadWork work_;
};
