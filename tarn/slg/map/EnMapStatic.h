#pragma once
// Static scenery ("ESTE"): a building, rock or prop of the map with no rules of its own. Its model
// and texture load while its area is active and release when the area stops; a collision model
// in its block gives it a static map collision, whose shapes set its visibility cells.
#include <cstdint>

#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"

class SlgMapPalletAnimationSimple;
class SvClut;
class SvTexture;

// A texture drawn with the palettes of a palette set ("HCLT" image): its palettes and the
// texture made over them, owned.
class SlgMapPaletteTexture {
  public:
    SlgMapPaletteTexture() = default;
    ~SlgMapPaletteTexture() { Release(); }
    SlgMapPaletteTexture(const SlgMapPaletteTexture&) = delete;
    SlgMapPaletteTexture& operator=(const SlgMapPaletteTexture&) = delete;

    // The texture with the set's palettes; null when the set is no palette file or does not
    // cover the texture's entries.
    SvTexture* Make(SvObject* texture, uint64_t paletteId);
    void Release();
    SvTexture* Get() const { return texture_; }

  private:
    SvClut* clut_ = nullptr;
    SvTexture* texture_ = nullptr;
};

class EnMapStatic : public SlgMapEntityOnCollisionEntity {
  public:
    static constexpr uint32_t kActive = 0x1;
    static constexpr uint32_t kRequestedIds = 0x2;
    static constexpr uint32_t kError = 0x40000000;
    // Block 0: position at 16, rotation in degrees at 32, the model at 64, the texture at 72, the
    // collision model at 96, a palette at 104 and a second model at 112.
    static constexpr uint32_t kModel = 64;
    static constexpr uint32_t kTexture = 72;
    static constexpr uint32_t kCollision = 96;
    static constexpr uint32_t kPalette = 104;
    static constexpr uint32_t kSecondModel = 112;

    explicit EnMapStatic(Task* parent);
    ~EnMapStatic() override;
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override;
    void Draw() override;
    void Kill() override;
    void Hook() override {}

    uint32_t GetObjectFlags() const { return objectFlags_; }
    int32_t GetStep() const { return step_; }
    uint64_t GetId(uint32_t offset) const { return block_.GetId(offset); }
    // With a second model: the object over the first model that is drawn (the entity's model is
    // the second one).
    SvModelObject* GetExtraModelObject() const { return extra_; }
    // Made from block 1's four ids and the texture when the first block names no palette.
    SlgMapPalletAnimationSimple* GetPalletAnimation() const { return palette_; }
    // The texture combined with the palette set, while loaded with one.
    SvTexture* GetCombinedTexture() const { return combined_.Get(); }

  protected:
    // The draw with node matrices (null: the model's own).
    void DrawWith(SvMatrixBuffer* nodes);
    bool IsLoaded() const { return (SlgMapEntity::GetFlags() & kLoaded) != 0; }
    // The object that is drawn: the extra one over the first model, else the entity's.
    SvModelObject* DrawnObject() const;

  private:
    void makePalletAnimation();
    bool apply();
    void release();

    SlgMapParamBlock block_;
    SlgMapParamBlock animation_;
    uint32_t objectFlags_ = 0;
    int32_t step_ = 0;
    SvTexture* texture_ = nullptr;  // made over the texture file, when its resource is no texture
    // With a palette set: the texture combined with its palettes.
    SlgMapPaletteTexture combined_;
    SvModelObject* extra_ = nullptr;
    SlgMapPalletAnimationSimple* palette_ = nullptr;
};
