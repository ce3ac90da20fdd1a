#pragma once
// The loader task of a bound texture resource (a child of the resource server's task): one step
// per frame in the process phase takes a work buffer from the work heap and reads the texture
// file through the model layer's texture loader.
#include <cstdint>

#include "tarn/framework/BindedLoaderTask.h"
#include "tarn/sv/texture/WjTextureLoader.h"

class BindedTexture;
struct BindedTextureTable;

class BindedTextureLoader : public BindedLoaderTask<WjTextureLoaderFile> {
  public:
    static constexpr int32_t kStepFailed = -99;
    static constexpr int32_t kStepAbort = -100;

    BindedTextureLoader(Task* parent, BindedTexture* owner, const BindedTextureTable* table,
                        const char* root, const char* path);
    ~BindedTextureLoader() override;

    void Phase2Begin() override;

    int32_t GetStep() const { return step_; }
    // Asks the loader to fail at its next step.
    void Abort() { step_ = kStepAbort; }
    const char* GetPath() const { return path_; }
    const WjTextureLoader& GetTextures() const { return textures_; }
    const BindedTextureTable* GetTable() const { return table_; }

  private:
    void fail();
    void releaseBuffers() override;

    const BindedTextureTable* table_;
    int32_t step_ = 0;
    char root_[64] = {};
    char path_[64] = {};
    WjTextureLoader textures_;
};
