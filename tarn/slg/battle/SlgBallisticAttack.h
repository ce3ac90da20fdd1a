#pragma once
// The ballistic attack kinds ("ATKH", kinds 3 and 4): shells that fly a gravity arc from a launch
// matrix, velocity and flight time, are tested against the battle along their path, bounce once
// off steep ground (types 18 and 19; 18 also tumbles) and hit everything inside the weapon's
// range radius where they come down.
#include <cstdint>

#include "tarn/slg/battle/SlgAttackServer.h"

// The tumble of a shell, in 16-bit angle units a tick.
extern int32_t g_slgBallisticTumbleRate;

class SlgBallisticAttackParam : public SlgAttackParam {
  public:
    // Flags bit 0: the launch values are set.
    static constexpr uint32_t kLaunchSet = 0x1;
    SlgBallisticAttackParam();
    bool IsValid() const override { return (flags & kLaunchSet) != 0; }
    SlgAttack* CreateAttack(const SlgAttackRecord* record) override;

    SvMatrix launchMatrix;
    SvVector launchVelocity = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t flightDuration = 0;
};

class SlgBallisticAttack : public SlgAttack {
  public:
    SlgBallisticAttack(const SlgBallisticAttackParam& param, const SlgAttackRecord* record);
    void Update() override;
    SlgAttackShot* CreateShot() override;

    SvMatrix launchMatrix;
    SvVector launchVelocity = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t flightDuration = 0;
    int32_t hitEffectKind = 10;
    int32_t spare = 0;
};

class SlgBallisticShot : public SlgAttackShot {
  public:
    // State flags of the shot record.
    static constexpr uint32_t kLaunched = 0x1;
    static constexpr uint32_t kBounces = 0x2;
    static constexpr uint32_t kTumbles = 0x4;
    static constexpr uint32_t kNewTrajectory = 0x8;

    // From a received shot record the shell takes its flight and state flags.
    SlgBallisticShot(SlgAttack* owner, const SlgShotRecord* received);
    ~SlgBallisticShot() override;
    void Update() override;
    void Draw() override {}

    void Launch(const SlgBallisticAttack* owner);
    // 1 the fire, 2 the impact.
    void SendShotPacket(int32_t kind);

    SvMatrix launchMatrix;
    SvVector launchVelocity = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t flightDuration = 0;
    SvVector forward = {0.0f, 0.0f, 1.0f, 0.0f};
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector lastTested = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector endPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector impactNormal = {0.0f, 1.0f, 0.0f, 0.0f};
    SvVector lastDisplacement = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t tumbleAngle = 0;
    int32_t request = 0;
    int32_t landed = 0;
    int32_t bounceCount = 0;
    int32_t state = 0;
    int32_t ticks = 0;
    float testTime = 0.0f;
    int32_t muzzleEffect = -1;
    int32_t tracerEffect = -1;
    int32_t hitEffect = -1;
    int32_t hitEffectKind = 10;
    int32_t spare = 0;

  private:
    void flightStep();
    void testPath(float t);
    void impact();
    void orientTracer(const SvVector& previous);
};

// The trajectory packet (category 2, id 46, 64 bytes, to the other members): a shell's new arc.
struct SlgShotTrajectoryPacket {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    float origin[4];
    float velocity[4];
    int32_t duration;
    uint32_t stateFlags;
    int32_t shotId;
    uint8_t pad[4];
    void FromRecord(const SlgShotRecord& record);
};
static_assert(sizeof(SlgShotTrajectoryPacket) == 64);
