#pragma once
// The bullet attack ("ATKB": shots along the line of fire, a scattered aim per line) and the
// area attack around the target point ("ATKE").
#include <cstdint>

#include "tarn/slg/battle/SlgAttackServer.h"

class SlgBulletAttack : public SlgAttack {
  public:
    // Mode word: aim kinds and phase bits.
    static constexpr uint32_t kPathReady = 0x1;  // phase 1: the muzzle line of fire is queued
    static constexpr uint32_t kSearching = 0x2;  // phase 2: the target search is queued
    static constexpr uint32_t kHavePath = 0x4;   // phase 4: the path is known
    static constexpr uint32_t kCameraAim = 8;
    static constexpr uint32_t kUnitAim = 16;
    static constexpr uint32_t kInterceptAim = 32;

    SlgBulletAttack(const SlgBulletAttackParam& param, const SlgAttackRecord* record);
    ~SlgBulletAttack() override;
    void Update() override;
    SlgAttackShot* CreateShot() override;
    int32_t GetTargetUnitId() const override { return targetUnitId; }

    uint32_t mode = 0;
    int32_t requestId = 0;
    SvVector aimOrigin = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector aimDirection = {0.0f, 0.0f, 1.0f, 0.0f};
    SvVector aimPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector aimEnd = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t targetUnitId = -1;
    // The path the shots of this line take.
    SvVector pathStart = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector endPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector normal = {0.0f, 0.0f, 1.0f, 0.0f};
    SvVector direction = {0.0f, 0.0f, 1.0f, 0.0f};
    float length = 1.0f;
    int32_t hitTarget = -1;
    int32_t hitKind = 0;
    int32_t hitEffect = 0;
    int32_t charMaterial = 0;
    int32_t pathsGiven = 0;

  private:
    void newAim();
    bool queueSearch();
};

class SlgBulletShot : public SlgAttackShot {
  public:
    explicit SlgBulletShot(SlgAttack* owner) : SlgAttackShot(owner) {}
    ~SlgBulletShot() override;
    void Update() override;
    void Draw() override {}

    SvVector direction = {0.0f, 0.0f, 1.0f, 0.0f};
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector endPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector normal = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t state = 0;
    int32_t hasPath = 0;
    float travelled = 0.0f;
    float length = 0.0f;
    int32_t muzzleEffect = -1;
    int32_t tracerEffect = -1;
    int32_t hitEffectHandle = -1;
    int32_t hitEffect = 0;
    int32_t charMaterial = 0;
    int32_t noWhiz = 0;
    int32_t whizzed = 0;
    int32_t target = -1;
    int32_t targetKind = 0;

  private:
    void whizPast(const SvVector& step);
};

class SlgAreaAttack : public SlgAttack {
  public:
    SlgAreaAttack(const SlgAreaAttackParam& param, const SlgAttackRecord* record);
    SlgAttackShot* CreateShot() override;
    int32_t GetTargetUnitId() const override { return targetUnitId; }
    int32_t targetUnitId = -1;
};

class SlgAreaShot : public SlgAttackShot {
  public:
    explicit SlgAreaShot(SlgAttack* owner) : SlgAttackShot(owner) {}
    void Update() override;
    void Draw() override {}
    int32_t state = 0;
    int32_t effect = -1;
};
