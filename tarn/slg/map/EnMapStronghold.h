#pragma once
// The stronghold ("GSHE"): a capturable flag of the battle map. It links itself to its map data
// object of kind 4, whose 32-byte payload holds the stronghold's type, id, area connection and
// partner, collision choice and owner side (byte 28), binds the battle's stronghold entry to
// that object, and shows the flag of its owner. Its collision ("GSHC") carries the occupation
// zone, registers the stronghold as a scouting point of its owner and tells the occupation
// rules whether an enemy stands in the zone.
#include <cstdint>

#include "tarn/slg/map/EnMapStatic.h"
#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgMapCollisionModel.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"

class SvMorph;
class SvMorphMotion;
class SvTexture;

class EnMapStronghold : public SlgMapObjectEntity, public SlgGimmickEntity {
  public:
    // Block offsets: the neutral model and texture, the three looks' models, morph motions,
    // textures and palettes, the two collision models, the stronghold and connection ids.
    static constexpr uint32_t kNeutralModel = 64;
    static constexpr uint32_t kNeutralTexture = 72;
    static constexpr uint32_t kModelA1 = 96;
    static constexpr uint32_t kMotionA1 = 104;
    static constexpr uint32_t kTextureA1 = 112;
    static constexpr uint32_t kModel02 = 120;
    static constexpr uint32_t kMotion02 = 128;
    static constexpr uint32_t kTextureA02 = 136;
    static constexpr uint32_t kModelB1 = 144;
    static constexpr uint32_t kMotionB1 = 152;
    static constexpr uint32_t kTextureB1 = 160;
    static constexpr uint32_t kTextureB02 = 168;
    static constexpr uint32_t kPalette1 = 176;
    static constexpr uint32_t kPalette02 = 184;
    static constexpr uint32_t kCollision = 192;
    static constexpr uint32_t kCollisionAlt = 200;
    static constexpr uint32_t kStrongholdId = 208;
    static constexpr uint32_t kConnectionId = 212;
    static constexpr uint32_t kPayloadWord16 = 216;
    static constexpr uint32_t kPayloadFloat20 = 220;
    static constexpr int32_t kPayloadSize = 32;
    // The entity's active bit.
    static constexpr uint32_t kActive = 0x20000000;

    explicit EnMapStronghold(Task* parent);
    ~EnMapStronghold() override;
    static KdEntity* Create(Task* parent);

    // Binds the battle's stronghold entry of the object's payload to the object (a stronghold
    // the battle lacks is logged). False, logged, for an object without a whole payload.
    static bool BindStrongholdEntry(SlgMapDataObject* object);
    // Binds every enabled stronghold of the database; the map scene calls it after a load.
    static void BindStrongholdEntries(SlgMapDataServer& data);

    void Phase2Begin() override { Step(); }
    // 0 wait for the request, 1 wait for the resources, 2 show the owner's look, 4 running.
    void Step();
    void Draw() override;
    void Kill() override;
    void ApplyOwnerLook() override;

    int32_t GetStep() const { return step_; }
    uint32_t GetObjectFlags() const { return objectFlags_; }
    uint64_t GetId(uint32_t offset) const { return block_.GetId(offset); }
    // The look shown last (-1 neutral), the model and texture ids it chose.
    int32_t GetLook() const { return look_; }
    uint64_t GetShownModel() const { return shownModel_; }
    uint64_t GetShownTexture() const { return shownTexture_; }
    SvTexture* GetCombinedTexture() const { return palette_.Get(); }
    float GetAnimationTime() const { return time_; }
    // The owner's look: the influence kind of the influence whose side owns it; 2 when both
    // kinds are 0 and side 1 owns it; -1 for nobody.
    static int32_t OwnerLook(int32_t owner);

  private:
    static constexpr int32_t kDisplayCount = 14;
    static const uint32_t kDisplayIds[kDisplayCount];

    bool linkAndFill();
    void fillPayload(SlgMapDataObject* o);
    bool displayLoaded() const;
    void setMorph(uint64_t source, uint64_t motion);
    void releaseMorph();

    SlgMapParamBlock block_;
    SlgMapObjectInterface interface_;
    uint8_t* payload_ = nullptr;
    SlgMapPaletteTexture palette_;
    SvMorph* morph_ = nullptr;
    SvMorphMotion* motion_ = nullptr;
    uint64_t shownModel_ = 0;
    uint64_t shownTexture_ = 0;
    int32_t look_ = -1;
    float time_ = 0.0f;
    int32_t step_ = 0;
    uint32_t objectFlags_ = 0;
    bool requested_ = false;
};

class SlgMapCollisionStronghold : public SlgMapCollisionModel {
  public:
    static constexpr uint32_t kTag = 0x47534843;  // "GSHC"
    // The occupation zone's shape attribute.
    static constexpr int32_t kZoneAttribute = 1000;

    SlgMapCollisionStronghold(int32_t instanceId, KdCollisionEntity* owner, uint64_t collisionId);
    // Registers the stronghold as a scouting point of its owner (when it has one).
    void OnShapesReady() override;
    // The stronghold type; -1 without a payload.
    int32_t Query1() override;
    // 1 when no unit of another side than `side` stands in the zone; 0 when one does or there
    // is no payload.
    int32_t Query2(int32_t side, float, float) override;
    // 1 when a unit of another side stands in the zone.
    int32_t Query3(int32_t side) override;
    // Whether a living unit (status bit 0 set, hit points above 0) of another side stands in
    // the occupation zone.
    bool HasEnemyInZone(int32_t side);

  private:
    uint8_t* payload() const;
};
