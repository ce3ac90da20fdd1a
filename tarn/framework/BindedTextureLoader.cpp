#include "tarn/framework/BindedTextureLoader.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/BindedResourceLoader.h"
#include "tarn/framework/BindedTexture.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdContainer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/yq/YqFile.h"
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
    Close();
    if (work_)
        BmGameHeapsFree(work_);
    work_ = nullptr;
    workSize_ = 0;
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
        // Recomputed on every try: a work heap with less than the reserve free waits.
        const int32_t size = BindedResourceLoader::WorkBufferSize();
        step_ = 1;
        if (size <= 0)
            return;
        work_ = BmGameHeapsAlloc(static_cast<uint32_t>(size));
        if (!work_)
            return;
        workSize_ = static_cast<uint32_t>(size);
        if (!textures_.Open(root_, path_, work_, workSize_, kUnit)) {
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
    Close();
    const int hdd = ResourceServer::IsHddAccess();
    const char* device = root;
    if (g_pGameApplication && g_pGameApplication->archiveEnabled)
        device = hdd ? "root_hdd_crifs+" : "root_crifs+";
    else if (hdd)
        device = "root_hdd+";
    file_ = new YqFile(device, path);
    if (file_ && !file_->Open()) {
        delete file_;
        file_ = nullptr;
    }
    return file_ != nullptr;
}

int BindedTextureLoader::ReadSync(void* buffer, int32_t position, int32_t size) {
    return file_ ? file_->ReadSync(buffer, position, size) : 0;
}

int BindedTextureLoader::Read(void* buffer, int32_t position, int32_t size) {
    return file_ ? file_->Read(buffer, position, size) : 0;
}

int BindedTextureLoader::IsBusy() {
    return file_ && file_->IsBusy();
}

int BindedTextureLoader::GetStatus() {
    return file_ ? file_->IsFailed() : 1;
}

int32_t BindedTextureLoader::GetFileSize() {
    return file_ ? file_->GetSize() : -1;
}

void BindedTextureLoader::Close() {
    delete file_;
    file_ = nullptr;
}
