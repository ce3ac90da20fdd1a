#pragma once
// The battle's one entry point for visual effects (tag "SEFM", one per battle, reached through
// `GetInstance`, null outside a battle). It fronts the designed effects, played by
// `BmEffectManager` from the battle's node data pair, and the soft effects built in code by its
// child task `SlgSoftEffectSystem`. Handles come from one counter shared by both; -1 means no
// effect. Every handle operation asks the soft side first.
// Uses: tarn/framework (tasks, resources, the designed-effect player), tarn/ferrolin (the node
// registry), tarn/slg/core (the debug switches), tarn/sv, tarn/yq. The units reach it directly;
// the battle core reaches it through the boot hooks it installs (`SlgEffectLink`).
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class KdEntity;
class SlgSoftEffectSystem;
struct SlgWeaponEffectInfo;
struct ShotEffectStop;

struct HitEffectRequest {
    const SlgWeaponEffectInfo* weapon;
    const SvVector* position;  // null: none
    SvVector direction;
    int32_t hitKind;  // 1..11
    int32_t sound;
    int32_t target;
};

class SlgEffectManager : public KdUnit {
  public:
    static constexpr uint32_t kRefuseCreate = 0x1;
    static constexpr uint32_t kFreeze = 0x2;
    static constexpr uint32_t kHide = 0x4;

    static SlgEffectManager* GetInstance();

    explicit SlgEffectManager(Task* parent);
    ~SlgEffectManager() override;
    void Phase1Begin() override;  // WatchResources
    void DrawBegin() override;    // DrawPerformance
    void Kill() override;

    void LoadResources(int32_t which);
    int LoadResource(int32_t slot);
    void ReleaseResources(int32_t which);
    void ReleaseResource(int32_t slot);
    int IsResourceEnabled(int32_t slot);
    // 1 once slot 0 is enabled, or when it will never be (not registered, or its files failed to
    // load: logged once, and the battle goes on without designed effects).
    int IsResourceSettled();
    int IsReady() const { return ready_; }

    int32_t CreateGeneralEffect(int32_t kind, int32_t a, int32_t b, int32_t c, int32_t owner);
    int32_t CreateEffectOnUnit(int32_t kind, KdEntity* unit, int32_t nodeId, int32_t a, int32_t b,
                               int32_t c);
    int32_t CreateEffectAt(int32_t kind, const SvMatrix* matrix, int32_t a, int32_t b, int32_t c);
    int SetEffectMatrix(int32_t handle, const SvMatrix* matrix);
    int SetEffectPosition(int32_t handle, const SvVector* v);
    int SetEffectDirection(int32_t handle, const SvVector* v);
    int StopEffect(int32_t handle, int fade, int fadeColour, float time);
    int StopEffectWith(int32_t handle, const ShotEffectStop& stop);
    int IsEffectEnd(int32_t handle);
    int AttachEffectToEntity(int32_t handle, KdEntity* entity, int32_t mode, int32_t parameter);
    int32_t CreateShotEffect(const SlgWeaponEffectInfo* weapon);
    int32_t CreateFireEffect(KdEntity* unit, const SlgWeaponEffectInfo* weapon, int repeat,
                             int32_t parameter);
    int32_t CreateLaunchEffect(KdEntity* unit, const SlgWeaponEffectInfo* weapon);
    int32_t CreateHitEffect(const HitEffectRequest* request);
    void PlayDelayedCue(float delay);
    void SetCreateDisabled(int on);
    void SetUpdateDisabled(int on);
    void SetDrawDisabled(int on);
    static void RegisterEffectNodeType();
    static void UnregisterEffectNodeType();

    SlgSoftEffectSystem* GetSoftEffects() const { return soft_; }
    uint32_t GetDebugBits() const { return debug_; }
    uint64_t GetNativeId() const { return nativeId_; }

  private:
    int weaponReady() const;
    int32_t designed(int32_t parameter, int32_t a, int32_t b);
    void follow(int32_t handle, KdEntity* unit, int32_t mode, int32_t parameter);
    void syncDebugMenu();

    uint64_t nativeId_ = 0;
    uint64_t resourceId_ = 0;
    int32_t ready_ = 0;
    SlgSoftEffectSystem* soft_ = nullptr;
    int32_t kind6_ = -1;
    int32_t state_ = 0;
    uint32_t debug_ = 0;
    int32_t menuDisable_ = 0;
    int32_t loadFailLogged_ = 0;
};

// Installs the battle core's hooks to the manager.
void SlgEffectLink();
