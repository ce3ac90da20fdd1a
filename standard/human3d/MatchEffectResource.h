#pragma once
// The match scene's effect models: file 57 ("match_effect"), a pack of three effects (a model,
// its node motion and its material motion, each a model file) and two texture images, found
// and registered once the file is in, and handed out as ten words.
// Module of the 3D presentation. Lives in guest memory (the texture table is the GE's).
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/SceneEffects.h"
#include "standard/sys/TextureManager.h"

class CHeap;
class FileBase;

class MatchEffectResource {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kFileId = 57;

    explicit MatchEffectResource(CHeap* heap);
    virtual ~MatchEffectResource();
    MatchEffectResource(const MatchEffectResource&) = delete;
    MatchEffectResource& operator=(const MatchEffectResource&) = delete;

    void Load();
    // 1 once the file is in and built (built once).
    int32_t IsReady();
    // The three models, motions and material motions and the texture table; nothing before
    // the resource is ready.
    void Get(OneShotResources* out);
    void Release();
    const FileBase* File() const { return file_; }

  private:
    void Build();

    FileBase* file_ = nullptr;
    CHeap* heap_;
    alignas(4) uint8_t tableMemory_[TextureTableBytes(2)] = {};
    const WqObject* models_[3] = {};
    const WqMotion* motions_[3] = {};
    const WqMotion* materialMotions_[3] = {};
    TextureTable* table_ = nullptr;
    Texture textures_[2];
    int32_t textureIds_[2] = {-1, -1};
    int32_t built_ = 0;
    bool refused_ = false;
};
