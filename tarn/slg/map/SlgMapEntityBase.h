#pragma once
// The map entity base: a framework entity class joined with the map entity link. Its three
// instances (over the plain entity "MOEN", the collision entity "MOCL" and the collision object
// "MOBJ") read the entity's "SlgMapEntityBase" parameters from its scene data, mark an entity
// absent from the battle's map variant for removal, and draw the model only while the entity
// server shows the close-up of the entity's area.
#include <cstdint>

#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"

class SlgMapParamBlock;
class SvClut;
class SvTexture;

// What every instance shares (out of line).
struct SlgMapEntityBaseOps {
    // The parameters of the entity's scene data; false when it has none.
    static bool ReadParam(KdEntity* owner, SlgMapEntityParam* out);
    // The draw rules: both loaded bits, the close-up of the link's area, shown, a model.
    static bool CanDraw(KdEntity* owner, const SlgMapEntity* link);
    // With an entity server: its close-up bit is set and its current area is the link's.
    static bool IsInShownArea(const SlgMapEntity* link);
    // At the owner's world matrix in the server's current env layer: `model`, or the owner's
    // model object when null.
    static void Draw(KdEntity* owner, SlgMapEntity* link, int32_t mode,
                     SvModelObject* model = nullptr, SvMatrixBuffer* nodes = nullptr);
    static void UpdateLighting(KdEntity* owner, SlgMapEntity* link);
    // The texture object of a loaded texture resource: the resource's own object when it is a
    // texture, else one made over the resource's file image into `made` (the caller's to
    // delete); null when neither exists.
    static SvObject* TextureOf(uint64_t id, SvTexture** made);
    // `texture` with the palettes of the loaded palette set `paletteId` (every palette of its
    // "HCLT" chunk), made into `clut` and `combined` (the caller's to delete, released first);
    // null when the set is no palette file or does not cover the texture's entries.
    static SvObject* CombinePalette(SvObject* texture, uint64_t paletteId, SvClut** clut,
                                    SvTexture** combined);
    // Reads block 0 of `name` when the scene data has one, places the entity from it (or from
    // its restored data object) and resolves the ids at the `count` offsets; false without it.
    static bool PlaceScenery(KdEntity* owner, SlgMapEntity* link, SlgMapParamBlock* block,
                             const char* name, const uint32_t* ids, int32_t count);
};

template <class Base, uint32_t kTagWord, uint32_t kOwnerKind>
class SlgMapEntityBase : public Base, public SlgMapEntity {
  public:
    explicit SlgMapEntityBase(Task* parent) : Base(parent) {
        Task::SetTag(kTagWord);
        SetOwner(this, kOwnerKind);
        hasParam_ = SlgMapEntityBaseOps::ReadParam(this, &param_);
        if (!(SlgMapEntity::GetFlags() & kMarkedForRemoval) && !IsInMapVariant())
            MarkForRemoval();
    }

    const SlgMapEntityParam* GetEntityParam() override { return hasParam_ ? &param_ : nullptr; }
    void UpdateLighting() override { SlgMapEntityBaseOps::UpdateLighting(this, this); }
    SvModelObject* GetModelObject() override { return KdEntity::GetModelObject(); }
    const void* GetModelData() override { return KdEntity::GetModel(); }
    void Draw() override {
        if (SlgMapEntityBaseOps::CanDraw(this, this))
            SlgMapEntityBaseOps::Draw(this, this, DrawMode());
    }
    // The draw mode the model is drawn with (0 the plain draw).
    virtual int32_t DrawMode() { return 0; }

  protected:
    // The map object id of the parameter record (when the entity has one).
    void SetMapObjectId(int32_t id) {
        if (hasParam_)
            param_.mapObjectId = id;
    }
    // The end of a scenery entity's construction: the base record must name map object 0 (else
    // the link is marked for removal and the error bit 0x40000000 comes back), then the entity is
    // active (0x1), updated and drawn, and ready to the scene's start. Its object flags.
    uint32_t FinishScenery() {
        uint32_t flags = 0x1;
        if (!CheckKind(0)) {
            MarkForRemoval();
            flags |= 0x40000000;
        }
        Task::ClearFlags(Task::kSkipPhase2 | Task::kSkipDraw);
        Task::SetStatus(Task::GetStatus() | Task::kStatusReady);
        return flags;
    }

  private:
    SlgMapEntityParam param_;
    bool hasParam_ = false;
};

using SlgMapEntityOnEntity = SlgMapEntityBase<KdEntity, 0x4D4F454E, 1>;                    // "MOEN"
using SlgMapEntityOnCollisionEntity = SlgMapEntityBase<KdCollisionEntity, 0x4D4F434C, 2>;  // "MOCL"

// The instance over the collision object ("MOBJ"): a map object to the battle code.
class SlgMapObjectEntity : public SlgMapEntityBase<SlgCollisionObject, 0x4D4F424A, 3> {
  public:
    explicit SlgMapObjectEntity(Task* parent) : SlgMapEntityBase(parent) {}
    ~SlgMapObjectEntity() override;

    int32_t GetCollisionKind() const override { return 2; }
    // Flag 8 of the data object, unless broken (0x8000).
    int32_t GetRecordFlag8() const override;
    // The position dropped onto the ground of the link's area.
    void GetGroundPoint(SvVector* out) override;
    float GetParameter(int32_t) override { return 0.0f; }
    int32_t GetMaxHp() const override { return 0; }
    int32_t GetHp() const override { return 0; }
    void SetHp(int32_t) override {}
    // The data object's parameter byte is set and it is not broken.
    int IsActive() const override;
    bool IsDamageable() const { return IsActive() != 0; }

  protected:
    // The first load steps of an object drawn with a model and a texture: 0 waits for the
    // request and enables both ids once, 1 waits until both have loaded, 2 binds them (a missing
    // model object is reported under `name`). True in the call that bound them.
    bool LoadModelAndTexture(int32_t& step, bool& enabled, uint64_t model, uint64_t texture,
                             const char* name);
    // Disables the two ids the load enabled.
    static void ReleaseModelAndTexture(bool& enabled, uint64_t model, uint64_t texture);
    // Draws with the texture of that id: its object, or one made over a texture file kept as
    // its image (held until the next bind or the release).
    void BindTexture(uint64_t id);
    void ReleaseTexture();

  private:
    SvTexture* madeTexture_ = nullptr;
};
