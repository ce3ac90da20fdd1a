#pragma once
// The flashes at a weapon's muzzle: at most one entry per firing unit (a new shot restarts it),
// a small muzzle model whose colour fades over a few ticks and a camera-facing flash quad
// (types 0-6; 40 quads a frame in one shared buffer), or particle sprites driven by component
// lists (types 7-9); each entry may start one designed effect that follows the unit.
#include <cstdint>

#include "tarn/slg/effect/SlgEffectComponent.h"
#include "tarn/slg/effect/SlgSoftEffect.h"

class KdContainer;
class KdEntity;
class SvModel;
class SvModelObject;
class SvObject;
class SvVertexBuffer;

struct SlgGunFireElement {
    int32_t kind;  // sprite kind: texture entry 2, 13 (kind 2), 19 (kind 3), 9 otherwise
    SlgElementState state;
};

struct SlgGunFireEntry {
    int32_t handle;
    int32_t type;
    float age;
    float life;
    SlgGunFireEntry* next;
    SvModelObject* model;
    float colour[4];
    SvMatrix drawMatrix;
    SvMatrix muzzle;
    float scale[3];
    int32_t unitId;
    int32_t placed;
    uint32_t flashColour;
    int32_t roll;
    int32_t designed;
    uint8_t elementCount;
    SlgGunFireElement* elements;
    SlgQuadVertex* vertices;
};

class SlgGunFireEffectList {
  public:
    static constexpr int32_t kFlashVertices = 160;
    static constexpr int kModelSlots = 5;  // models 0, 1, 2, 3, 7

    SlgGunFireEffectList();
    ~SlgGunFireEffectList();
    SlgGunFireEffectList(const SlgGunFireEffectList&) = delete;
    SlgGunFireEffectList& operator=(const SlgGunFireEffectList&) = delete;

    void BindResources(KdContainer* data);
    void SetBattleResource(uint64_t id) { resourceId_ = id; }
    int32_t Create(int32_t type, KdEntity* unit, int repeat);
    void Update(float dt);
    void Draw();
    int Remove(int32_t handle);
    int Contains(int32_t handle) const;
    int Count() const;
    void Clear();
    SlgGunFireEntry* Find(int32_t handle) const;
    // The flash quads written by the last draw.
    int32_t GetFlashCount() const { return flashCount_; }

  private:
    void release(SlgGunFireEntry* e);
    void restart(SlgGunFireEntry* e, KdEntity* unit, bool wantDesigned, bool isNew);
    void setColours(SlgGunFireEntry* e);
    static void ageLook(SlgGunFireEntry* e, float t);
    int place(SlgGunFireEntry* e);
    int buildElements(SlgGunFireEntry* e, KdEntity* unit);

    SvModel* models_[kModelSlots] = {};
    uint64_t resourceId_ = 0;
    SvObject* texture_ = nullptr;
    SlgGunFireEntry* head_ = nullptr;
    SvVertexBuffer* buffer_ = nullptr;
    int32_t flashCount_ = 0;
};
