#pragma once
// The damage calculation: a damage request (who fires which weapon from where at what), the
// calculator built from it (tag "SCDM"), and `CalcDamage` over the hits the line of fire found,
// which gives the damage, the hit direction and whether the hit was critical.
#include <cstdint>

#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgLineOfFire.h"
#include "tarn/sv/SvMath.h"

class BmMember;
struct BmWeaponEntry;

struct SlgDamageRequest {
    static constexpr uint32_t kDirectHit = 0x2;
    static constexpr uint32_t kPassed = 0x4;
    static constexpr uint32_t kSilent = 0x20000000;
    static constexpr uint32_t kSend = 0x40000000;

    SvVector origin = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector targetPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t weaponWord = -1;
    int32_t attackerUnitId = -1;
    int32_t attackerInstanceId = 0;
    int32_t targetUnitId = -1;
    int32_t targetInstanceId = 0;
    int32_t extra = -1;
    int32_t interception = 0;
    int32_t cause = -1;  // 0 direct shot, 1 explosion, 2 other
    uint32_t flags = 0;
    int8_t area = -1;
    int8_t weaponSlot = -1;

    bool IsValid() const;
    // The attacker unit, its slot and that slot's weapon word (nothing when the unit is missing).
    void SetAttacker(int32_t unitId, int32_t slot);
};

class SlgDamageCalc {
  public:
    static constexpr uint32_t kRangeCheck = 0x8;
    static constexpr uint32_t kUndulation = 0x10;
    static constexpr uint32_t kObstacle = 0x20;
    static constexpr uint32_t kSending = 0x80;
    static constexpr uint32_t kNotInterception = 0x100;
    static constexpr uint32_t kDirectHit = 0x400;
    static constexpr uint32_t kCritical = 0x1000;
    static constexpr uint32_t kLegAbnormal = 0x2000;
    static constexpr uint32_t kPassed = 0x4000;
    static constexpr uint32_t kSilent = 0x8000000;
    static constexpr uint32_t kSend = 0x10000000;
    static constexpr uint32_t kSent = 0x20000000;

    explicit SlgDamageCalc(const SlgDamageRequest& request);
    ~SlgDamageCalc();
    SlgDamageCalc(const SlgDamageCalc&) = delete;
    SlgDamageCalc& operator=(const SlgDamageCalc&) = delete;

    void CalcDamage(const SlgCollisionHitRecord* hits);
    // Sends the result as a damage packet, once.
    void SendDamage(int delayed, float delay);

    SlgDamageUnit* GetAttacker() const;
    SlgDamageUnit* GetTarget() const;
    BmMember* GetAttackerMember() const;
    int IsFlame() const;
    int32_t GetWeaponType() const;

    uint32_t tag;
    SvVector origin;
    SvVector direction;
    SvVector hitPoint;
    SvVector hitNormal;
    uint32_t flags = 0;
    int32_t attackerUnitId;
    int32_t attackerInstanceId;
    int32_t targetUnitId;
    int32_t targetInstanceId;
    int32_t extra;
    int32_t legHit = 0;
    int32_t hitMaterial = -1;
    int32_t criticalResult = -1;
    int32_t hitDirection = 0;
    int32_t damage = 0;
    int8_t area;
    int8_t weaponSlot;
    const BmWeaponEntry* weapon = nullptr;
    uint16_t weaponWord;
    uint8_t weaponLevel = 0;
    float baseDamage = 0.0f;
    float distance = 0.0f;
    float maxRange = 0.0f;
    int32_t hitRangeType = -1;
    int32_t cause;
    int32_t abnormalState = -1;
    int32_t damageCause = -1;
    int32_t interception;
    float travel = 0.0f;
    float explosionFactor = 0.0f;
    int32_t obstacleCount = 0;

    // A log line of the calculation (only with its debug log on and not silent).
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  private:
    bool logging() const;
    void undulationBonus();
    void shootingRangeCorrect();
    void rollAbnormal(SlgDamageUnit* target, BmMember* attacker);
    void apply(SlgDamageUnit* target);
};

// Fields of the weapon and weapon-type records the damage reads.
int32_t SlgWeaponType(const BmWeaponEntry* weapon);
uint32_t SlgWeaponFlags(const BmWeaponEntry* weapon);
int32_t SlgWeaponHitRangeType(const BmWeaponEntry* weapon);
int32_t SlgWeaponMessageWord(const BmWeaponEntry* weapon);
float SlgWeaponMaxRange(const BmWeaponEntry* weapon);
float SlgWeaponHitRangeLimit(const BmWeaponEntry* weapon);
float SlgWeaponRangeRadius(const BmWeaponEntry* weapon);
// The radiation fan: angle X (a distance margin about the ray) and angle Y (degrees wide).
float SlgWeaponRadiationAngleX(const BmWeaponEntry* weapon);
float SlgWeaponRadiationAngleY(const BmWeaponEntry* weapon);
const char* SlgWeaponName(const BmWeaponEntry* weapon);
uint32_t SlgWeaponTypeFlags(int32_t weaponType);
int32_t SlgWeaponTypeRoundsPerLine(int32_t weaponType);
float SlgWeaponTypeSpeed(int32_t weaponType);
// Float i of the parameter convert table (0 without it) and its named fields.
float SlgConvertFloat(int32_t index);
int32_t SlgConvertInt(int32_t index);
namespace SlgConvert {
constexpr int32_t kObstacleCoeff = 0;
constexpr int32_t kScatterExponent = 1;
constexpr int32_t kScatterInterception = 2;
constexpr int32_t kScatterAimMode1 = 3;
constexpr int32_t kScatterAimMode2 = 4;
constexpr int32_t kUndulationStep = 14;
constexpr int32_t kUndulationLimit = 15;
constexpr int32_t kUndulationBonus = 16;
}  // namespace SlgConvert
