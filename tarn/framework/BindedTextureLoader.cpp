#include "tarn/framework/BindedTextureLoader.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/BindedTexture.h"
#include "tarn/framework/KdContainer.h"
#include "tarn/yq/YqTag.h"

namespace {
constexpr uint32_t kUnit = 2048;
}  // namespace

BindedTextureLoader::BindedTextureLoader(Task* parent, BindedTexture* owner,
                                         const BindedTextureTable* table, const char* root,
                                         const char* path)
    : Task(parent), owner_(owner), table_(table), textures_(this) {
    SetTag(YqMakeTag("ICBT"));
    ClearFlags(kSkipPhase2);
    std::snprintf(root_, sizeof(root_), "%s", root ? root : "");
    std::snprintf(path_, sizeof(path_), "%s", path ? path : "");
    // The texture file: everything before the path's last dot, then ".HTF".
    char* dot = std::strrchr(path_, '.');
    if (!dot || dot == path_ || dot + 5 > path_ + sizeof(path_)) {
        failBits();
        step_ = kStepFailed;
        return;
    }
    std::memcpy(dot, ".HTF", 5);
}

BindedTextureLoader::~BindedTextureLoader() {
    releaseBuffers();
    if (owner_)
        owner_->ForgetLoader();
}

void BindedTextureLoader::releaseBuffers() {
    textures_.Close();
    work_.Release();
}

void BindedTextureLoader::failBits() {
    releaseBuffers();
    SetStatus(GetStatus() | kStatusError);
    if (owner_)
        owner_->flags |= KdContainer::kFailed;
    SetFlags(kInertFlags);
}

void BindedTextureLoader::Phase2Begin() {
    if (step_ == kStepAbort) {
        failBits();
        step_ = kStepFailed;
        return;
    }
    if (step_ < 0 || step_ >= 3)
        return;
    if (step_ <= 1) {
        step_ = 1;
        if (!work_.Acquire())
            return;
        if (!textures_.Open(root_, path_, work_.GetData(), work_.GetSize(), kUnit)) {
            failBits();
            step_ = kStepFailed;
            return;
        }
        step_ = 2;
    }
    const int32_t status = textures_.Step();
    if (status == WjTextureLoader::kFailed) {
        failBits();
        step_ = kStepFailed;
        return;
    }
    if (status == WjTextureLoader::kBusy)
        return;
    releaseBuffers();
    step_ = 3;
    SetStatus(GetStatus() | kStatusReady);
    if (owner_)
        owner_->flags |= KdContainer::kReady;
    SetFlags(kInertFlags);
}

void BindedTextureLoader::Kill() {
    if (GetFlags() & kKilled)
        return;
    releaseBuffers();
    if (owner_)
        owner_->ForgetLoader();
    owner_ = nullptr;
    Task::Kill();
}

int BindedTextureLoader::OpenFile(const char* root, const char* path) {
    return work_.OpenFile(root, path);
}

int BindedTextureLoader::ReadSync(void* buffer, int32_t position, int32_t size) {
    return work_.ReadSync(buffer, position, size);
}

int BindedTextureLoader::Read(void* buffer, int32_t position, int32_t size) {
    return work_.Read(buffer, position, size);
}

int BindedTextureLoader::IsBusy() {
    return work_.IsBusy();
}

int BindedTextureLoader::GetStatus() {
    return work_.GetStatus();
}

int32_t BindedTextureLoader::GetFileSize() {
    return work_.GetFileSize();
}

void BindedTextureLoader::Close() {
    work_.Close();
}
