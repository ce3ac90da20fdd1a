/*
 * Reads a texture file in the background, a piece per Phase2Begin call. step_ goes from 0 through
 * 1 (waiting for a work buffer) and 2 (reading) to 3 (ready); negative values stand for failed or
 * for a requested abort, which the next call turns into a failure.
 */
#include "tarn/framework/BindedTextureLoader.h"

#include <cstdio>

#include "tarn/framework/BindedTexture.h"
#include "tarn/framework/KdContainer.h"
#include "tarn/yq/YqTag.h"

namespace {
constexpr uint32_t kUnit = 2048;
}  // namespace

BindedTextureLoader::BindedTextureLoader(Task* parent, BindedTexture* owner,
                                         const BindedTextureTable* table, const char* root,
                                         const char* path)
    : BindedLoaderTask(parent, owner, YqMakeTag("ICBT")), table_(table), textures_(this) {
    std::snprintf(root_, sizeof(root_), "%s", root ? root : "");
    // The texture file: everything before the path's last dot, then ".HTF".
    if (!makePath(path_, sizeof(path_), path, ".HTF"))
        fail();
}

BindedTextureLoader::~BindedTextureLoader() {
    releaseBuffers();
}

void BindedTextureLoader::releaseBuffers() {
    // The texture loader works in the memory of work_, so it is closed before that memory is
    // released.
    textures_.Close();
    work_.Release();
}

void BindedTextureLoader::fail() {
    finishFailed();
    step_ = kStepFailed;
}

void BindedTextureLoader::Phase2Begin() {
    if (step_ == kStepAbort) {
        fail();
        return;
    }
    if (step_ < 0 || step_ >= 3)
        return;
    if (step_ <= 1) {
        step_ = 1;
        if (!work_.Acquire())
            return;
        if (!textures_.Open(root_, path_, work_.GetData(), work_.GetSize(), kUnit)) {
            fail();
            return;
        }
        // Control goes on to the first read step in this same call.
        step_ = 2;
    }
    const int32_t status = textures_.Step();
    if (status == WjTextureLoader::kFailed) {
        fail();
        return;
    }
    if (status == WjTextureLoader::kBusy)
        return;
    step_ = 3;
    finishReady();
}
