#pragma once
// The attack server (tag "SATS") and its attacks: an attack description of the weapon type's
// kind creates the attack (tag "SATK"), whose shots find their hits and send them to every
// machine in attack-hit packets; the damage follows from those hits in the damage manager.
// Here: the shared machinery, the bullet kind ("ATKB") and the area kind around the target point
// ("ATKE"); the radiation, flame and ballistic kinds have files of their own.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/battle/SlgAttackRecord.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/sv/SvMath.h"

class SlgAttack;
class SlgAttackShot;
class SlgDamageUnit;
struct BmWeaponEntry;

// The attack kinds by weapon type (0 none).
int32_t SlgAttackKindOfWeaponType(int32_t weaponType);

class SlgAttackParam {
  public:
    static constexpr uint32_t kAttackerUnit = 0x80000000u;
    static constexpr uint32_t kAttackerObject = 0x40000000u;

    SlgAttackParam();
    virtual ~SlgAttackParam() = default;
    virtual bool IsValid() const { return true; }
    // Creates the attack of the description's kind (from `record` when given).
    virtual SlgAttack* CreateAttack(const SlgAttackRecord* record) = 0;

    // The base test (area, member and weapon set, an attacker), then `IsValid`.
    bool IsValidDescription() const;
    // Slot with bit 7: the member's selected slot.
    void SetAttackerUnit(int32_t unitId, int32_t slot);
    void SetAttackerObject(int32_t instanceId);
    SlgDamageUnit* GetAttackerUnit() const;
    int32_t GetAttackerObject() const { return (flags & kAttackerObject) ? attackerId : 0; }

    uint32_t flags = 0;
    int32_t attackerId = -1;
    int32_t memberId;
    int32_t count = 1;
    int32_t spare = -1;
    int16_t weaponWord = -1;
    int32_t interception = 0;
    int32_t extra = 0;
    int8_t area = -1;
    int8_t weaponSlot = -1;
    SvVector targetPoint = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Bullets along the line of fire. Flags: bit 0 aim along the camera's view, bit 1 at a target
// unit, bit 2 interception aim.
class SlgBulletAttackParam : public SlgAttackParam {
  public:
    static constexpr uint32_t kCameraAim = 0x1;
    static constexpr uint32_t kUnitAim = 0x2;
    static constexpr uint32_t kInterceptAim = 0x4;
    bool IsValid() const override;
    SlgAttack* CreateAttack(const SlgAttackRecord* record) override;
    SvVector aimPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector aimDirection = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t targetUnitId = -1;
};

// An area around the target point; the target unit (if any) is hit directly.
class SlgAreaAttackParam : public SlgAttackParam {
  public:
    SlgAttack* CreateAttack(const SlgAttackRecord* record) override;
    int32_t targetUnitId = -1;
};

class SlgAttackShot {
  public:
    static constexpr uint32_t kDone = 0x8000000;
    explicit SlgAttackShot(SlgAttack* owner);
    virtual ~SlgAttackShot();
    virtual void Update() = 0;
    virtual void Draw() = 0;

    uint32_t tag;
    SlgAttack* attack;
    SlgAttackShot* prev = nullptr;
    SlgAttackShot* next = nullptr;
    int32_t shotId = -1;
    uint32_t flags = 0;
    SlgShotRecord record;
};

class SlgAttack {
  public:
    static constexpr uint32_t kInvalid = 0x40000000;
    static constexpr uint32_t kEndSent = 0x20000000;
    static constexpr uint8_t kFromPacket = 0x1;
    static constexpr uint8_t kCounted = 0x2;

    SlgAttack(const SlgAttackParam& param, const SlgAttackRecord* record);
    virtual ~SlgAttack();
    virtual void Update();
    virtual void Draw();
    virtual SlgAttackShot* CreateShot() { return nullptr; }
    // The unit the attack aims at (-1: a point).
    virtual int32_t GetTargetUnitId() const { return -1; }

    // A new shot of the attack (its id the attack id << 16 | the next serial).
    SlgAttackShot* NewShot();
    SlgAttackShot* FindShot(int32_t shotId) const;
    static SlgHitItem* AddHitItem(SlgAttackShot* shot) {
        return shot ? shot->record.AddHitItem() : nullptr;
    }
    // The next shot id of the attack (the shot serial advances) without a shot.
    int32_t NewShotId();
    // A cleared record with packet kind 1 and a new shot id, sent as an attack-hit packet.
    void SendFireNotice();
    void SendStartPacket();
    void SendEndPacket();
    // Sends a shot's record as an attack-hit packet (route 2).
    void SendHitPacket(const SlgShotRecord& record);
    void TriggerGimmicks(const SlgShotRecord& record);
    // The attack belongs to this machine (bits 12-15 of the id are the local member).
    bool IsOwnAttack() const;
    SlgDamageUnit* GetAttackerUnit() const;
    int32_t GetWeaponType() const;
    int32_t GetShotCount() const { return shotCount; }

    uint32_t tag;
    uint32_t flags = 0;
    SvVector targetPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t attackerKind = 0;  // 1 unit, 2 map object
    int32_t attackerId = -1;
    int32_t interception = 0;
    int32_t extra = 0;
    float range = 0.0f;
    float targetModeValue = 0.0f;
    int32_t targetModeKind = 0;
    int32_t count = 1;
    int16_t attackId = -1;
    int16_t weaponWord = -1;
    int8_t area = -1;
    int8_t weaponSlot = -1;
    SlgAttack* prev = nullptr;
    SlgAttack* next = nullptr;
    SlgAttackShot* shotHead = nullptr;
    SlgAttackShot* shotTail = nullptr;
    const BmWeaponEntry* weapon = nullptr;
    int32_t shotCount = 0;
    uint16_t shotSerial = 0;
    uint8_t byteFlags = 0;
    SlgAttackRecord attackRecord;
    SvMatrix attackerMatrix;
    SvVector muzzle = {0.0f, 0.0f, 0.0f, 1.0f};

  protected:
    void refreshMuzzle();
};

class SlgAttackServer : public KdUnit {
  public:
    static SlgAttackServer* GetInstance();
    explicit SlgAttackServer(Task* parent);
    ~SlgAttackServer() override;
    void Kill() override;

    SlgAttack* CreateAttack(SlgAttackParam& param, const SlgAttackRecord* record = nullptr);
    SlgAttack* CreateAttackFromRecord(const SlgAttackRecord& record);
    SlgAttack* FindAttack(int32_t attackId) const;
    void DestroyAttack(int32_t attackId);
    SlgAttack* FindAttackByAttacker(int32_t unitId) const;
    void DestroyAll();
    int16_t NewAttackId();

    void Phase2Begin() override;
    void DrawBegin() override;

    SlgAttack* GetHead() const { return head_; }
    void Link(SlgAttack* attack);
    void Unlink(SlgAttack* attack);
    // The serial of the last attack id (for a battle that resumes).
    void SetSerial(int32_t serial) { serial_ = serial & 0xfff; }

  private:
    SlgAttack* head_ = nullptr;
    int32_t serial_ = 0;
};

// The attack of a unit on `server` (null without one or without a server).
SlgAttack* FindAttackOfUnit(const SlgAttackServer* server, int32_t unitId);

// The attack-hit packet (category 2, id 24, route 2): 80 bytes of head, then the items in use.
struct SlgAttackHitPacket {
    static constexpr uint32_t kHeadSize = 80;
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    float origin[4];
    float velocity[4];
    int32_t duration;
    uint32_t stateFlags;
    int32_t shotId;
    int32_t packetKind;
    int8_t itemCount;
    uint8_t pad65[15];
    SlgHitItem items[SlgShotRecord::kMaxItems];
    void FromRecord(const SlgShotRecord& record);
};
static_assert(sizeof(SlgAttackHitPacket) == 1104);

// The attack-start packet (category 2, id 22, 96 bytes): the attack record and the attacker's
// position.
struct SlgAttackStartPacket {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    SlgAttackRecord record;
    float position[4];
};
static_assert(sizeof(SlgAttackStartPacket) == 96);

// What the shots show and play (the effect manager and the sound layer install it; without it
// nothing shows, and every effect counts as ended).
struct SlgShotEffectHooks {
    int32_t (*startMuzzle)(int32_t unitId, const BmWeaponEntry* weapon, int32_t interception);
    int32_t (*startTracer)(const BmWeaponEntry* weapon, int32_t interception);
    int32_t (*startHit)(const BmWeaponEntry* weapon, const SvVector* position,
                        const SvVector* direction, int32_t hitEffect, int32_t unitId, int32_t area);
    int32_t (*chooseHitEffect)(const BmWeaponEntry* weapon, int32_t material, int32_t damage,
                               int32_t critical);
    void (*moveEffect)(int32_t handle, const SvVector* point);
    void (*stopEffect)(int32_t handle);
    int (*isEffectEnd)(int32_t handle);
    void (*playSe3D)(int32_t id, const SvVector* position);
    // The muzzle point of a unit's weapon, and the point to aim at on a unit (0 without them).
    int (*muzzlePoint)(int32_t unitId, SvVector* out);
    int (*aimPosition)(int32_t unitId, SvVector* out);
    // Gimmicks destroyed by a hit item on a map object (flag 0x1000 of its gimmick state).
    void (*destroyGimmick)(int32_t instanceId);
    // The units and map objects within a sphere of an area: {kind 1 unit / 2 object, id, world
    // position} written to `out`, at most `max`; the count.
    int32_t (*queryArea)(int32_t area, const SvVector* centre, float radius, int32_t* kinds,
                         int32_t* ids, SvVector* positions, int32_t max);
    // Whether a weapon's shot whizzes past the camera (its shot effect is the plain tracer).
    int (*whizzes)(const BmWeaponEntry* weapon);
    // The point the battle camera looks at (0 without a camera).
    int (*cameraInterest)(SvVector* out);
};
void SlgSetShotEffectHooks(const SlgShotEffectHooks* hooks);
const SlgShotEffectHooks* SlgGetShotEffectHooks();
