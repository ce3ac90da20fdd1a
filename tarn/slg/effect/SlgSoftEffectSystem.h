#pragma once
// The task of the soft battle effects (tag "SPEM", a child of the effect manager): it owns the
// effect lists and the soft effect file "soft_effect.mlx" they all draw from, steps the lists
// in phase 2 by half the frame step (1.0 a frame at 30 frames a second) and draws them in the
// draw phase: gun fire, shot trails, general effects, then hits.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/slg/effect/SlgGunFireEffectList.h"
#include "tarn/slg/effect/SlgHitEffectList.h"
#include "tarn/slg/effect/SlgShotTrailList.h"
#include "tarn/slg/effect/SlgSoftEffect.h"

class KdContainer;
class KdEntity;
struct HitEffectRequest;
class SvModel;

// The soft effect file's rules: the texture set is the package's last texture object, its first
// one when it holds no models; a model index beyond the models gives model 0.
SvObject* SlgSoftEffectTexture(KdContainer* data);
SvModel* SlgSoftEffectModel(KdContainer* data, int32_t index);

class SlgSoftEffectSystem : public Task {
  public:
    static constexpr uint32_t kCreateDisabled = 0x1;
    static constexpr uint32_t kUpdateDisabled = 0x2;
    static constexpr uint32_t kDrawDisabled = 0x4;

    explicit SlgSoftEffectSystem(Task* parent);
    ~SlgSoftEffectSystem() override;
    void Phase2Begin() override;  // Update
    void DrawBegin() override;    // Draw

    void SetBattleResource(uint64_t id) {
        battleId_ = id;
        gunFire_.SetBattleResource(id);
    }
    void EnableResource();
    int32_t CreateGunFire(int32_t type, KdEntity* unit, int32_t value);
    int32_t CreateShotTrail(int32_t type, const SvVector* position);
    int32_t CreateHitEffect(int32_t kind, const HitEffectRequest* request);
    int32_t CreateGeneralEffect(int32_t kind, int32_t owner);
    int Stop(int32_t handle, int fade, float time);
    int Contains(int32_t handle) const;
    int SetPosition(int32_t handle, const SvVector* position);
    int SetDirection(int32_t handle, const SvVector* direction);
    int Count() const;
    void SetCreateDisabled(int on);
    void SetUpdateDisabled(int on);
    void SetDrawDisabled(int on);

    uint32_t GetFlagsWord() const { return flags_; }
    int32_t GetResourceState() const { return resourceState_; }
    uint64_t GetResourceId() const { return resourceId_; }
    uint64_t GetBattleResource() const { return battleId_; }
    float GetUpdateTime() const { return updateTime_; }
    float GetDrawTime() const { return drawTime_; }
    SlgGeneralEffectList& GetGeneralList() { return general_; }
    SlgGunFireEffectList& GetGunFireList() { return gunFire_; }
    SlgShotTrailList& GetShotTrailList() { return trails_; }
    SlgHitEffectList& GetHitList() { return hits_; }

  private:
    void bind(KdContainer* data);

    uint32_t flags_ = 0;
    SlgGunFireEffectList gunFire_;
    SlgShotTrailList trails_;
    SlgHitEffectList hits_;
    SlgGeneralEffectList general_;
    uint64_t battleId_ = 0;
    uint64_t resourceId_ = 0;
    KdContainer* resource_ = nullptr;
    int32_t resourceState_ = 0;
    float updateTime_ = 0.0f;
    float drawTime_ = 0.0f;
};
