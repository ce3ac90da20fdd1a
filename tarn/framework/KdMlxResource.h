#pragma once
// The MLX container: made from an MLX file image, it reads the image through the model layer's
// multi-part model reader over several frames and makes one object per chunk of a known tag
// (graphics objects and the framework's containers), handed out by index and kind. A file of
// texture chunks only becomes a texture list instead.
#include <cstdint>

#include "tarn/framework/KdContainer.h"

class wj_multimodel;
class SvModel;
class SvMotion;
class SvTexture;
class SvTextureSurface;
class SvClut;
class KdContainerCollision;
class KdContainerChunk;
class KdTextureSurfaces;

class KdMlxResource : public KdContainer {
  public:
    static constexpr uint32_t kLoading = 0x80000000u;

    explicit KdMlxResource(SvChunkHeader* source);
    ~KdMlxResource() override;
    int IsReady() const override { return loaded_; }
    // One step of loading; nothing once ready or failed.
    virtual void LoadStep();

    SvModel* GetModel(int32_t i) const;
    SvTexture* GetTexture(int32_t i) const;
    KdContainerCollision* GetCollision(int32_t i) const;
    KdContainerChunk* GetChunkContainer(int32_t i) const;
    SvObject* GetHcsfObject(int32_t i) const;
    SvClut* GetHcltObject(int32_t i) const;

    int32_t GetStep() const { return step_; }
    int32_t GetChunkCount() const { return chunkCount_; }
    int32_t GetKnownCount() const { return knownCount_; }
    bool HasChunkObjects() const { return objects_ != nullptr; }
    int32_t GetTextureListCount() const { return textureCount_; }
    SvTexture* GetTextureListEntry(int32_t i) const;
    // Part object i of a part kind of the multi-part model (wj_multimodel's kinds); null before
    // the container is ready or when the kind has none.
    SvObject* GetPart(int kind, int32_t i) const;
    // The multi-part model's node motions as a list (motion i of the set is entry i); null and 0
    // before the container is ready or without motions.
    SvMotion* const* GetMotionList() const { return motions_; }
    int32_t GetMotionCount() const { return motionCount_; }
    // The multi-part model's texture of sprite i (wj_multimodel::GetSpriteTexture); null before
    // the container is ready or without textures.
    SvObject* GetSpriteTexture(int32_t i) const;
    // The texture of sprite i as a texture surface: the model's own surface, or one sharing the
    // first entry of its texture object ("HTEX"), made on first use and freed with the
    // container. Null when GetSpriteTexture is, or when that entry cannot be shared.
    SvTextureSurface* GetSpriteSurface(int32_t i);
    // The multi-part model's last texture (its first without models), the package's shared
    // texture set; null before the container is ready or without textures.
    SvObject* GetSharedTexture() const;

  private:
    SvObject* byTag(int32_t i, const char* tag) const;
    bool BuildTextureList();
    void BuildMotionList();
    void BuildObjects();
    void ReleaseChunkData();
    void fail();
    void releaseObjects();

    int32_t step_ = 0;
    SvChunkHeader* source_ = nullptr;
    int32_t loaded_ = 0;
    wj_multimodel* multimodel_ = nullptr;
    int32_t chunkCount_ = 0;
    int32_t knownCount_ = 0;
    SvObject** objects_ = nullptr;
    SvTexture** textures_ = nullptr;
    int32_t textureCount_ = 0;
    SvMotion** motions_ = nullptr;
    int32_t motionCount_ = 0;
    // The surfaces made over the sprite textures, one per texture of the model.
    KdTextureSurfaces* surfaces_ = nullptr;
};
