#pragma once
// The packed records of attacks and their shots: the 64-byte hit item (who a shot hit where),
// the 1152-byte shot record every shot holds and the attack-hit packets are built from, and the
// 64-byte attack record the attack-start packet carries.
#include <cstddef>
#include <cstdint>

// One target hit by a shot.
struct SlgHitItem {
    static constexpr uint8_t kDirectHit = 0x2;
    static constexpr int32_t kTargetUnit = 1;
    static constexpr int32_t kTargetObject = 2;

    float position[4];
    int32_t targetId;
    float travelTime;
    int32_t spare[2];
    int32_t targetKind;  // 1 unit, 2 map object
    int32_t hitEffect;
    uint8_t flags;  // bit 1 direct hit
    int8_t area;
    uint8_t pad[22];
    void Init();
};
static_assert(sizeof(SlgHitItem) == 64);
static_assert(offsetof(SlgHitItem, targetKind) == 32 && offsetof(SlgHitItem, flags) == 40);

// The hits of one shot and its flight: origin, shell launch matrix and velocity, flight ticks
// left, state flags (bit 0 launched, 1 bounces, 2 tumbles, 3 new trajectory pending), the shot
// id (attack id << 16 | serial), the packet kind (0 hits, 1 fire notice, 2 impact) and the count.
struct SlgShotRecord {
    static constexpr int32_t kMaxItems = 16;

    SlgHitItem items[kMaxItems];
    float origin[4];
    float launchMatrix[16];
    float velocity[4];
    int32_t duration;
    uint32_t stateFlags;
    int32_t shotId;
    int32_t packetKind;
    int8_t itemCount;
    uint8_t pad[15];

    void Init();
    // The next free hit item (cleared), or null when 16 are in use.
    SlgHitItem* AddHitItem();
};
static_assert(sizeof(SlgShotRecord) == 1152);
static_assert(offsetof(SlgShotRecord, origin) == 1024 &&
              offsetof(SlgShotRecord, velocity) == 1104 &&
              offsetof(SlgShotRecord, itemCount) == 1136);

// The network form of an attack: target point, attacker flags (bit 31 a unit, bit 30 a map
// object), attacker id, interception and extra words, range, target-mode value and kind, the
// rounds asked for, attack id, weapon word, area byte and weapon slot.
struct SlgAttackRecord {
    float targetPoint[4];
    uint32_t flags;
    int32_t attackerId;
    int32_t interception;
    int32_t extra;
    float range;
    float targetModeValue;
    int32_t targetModeKind;
    int32_t count;
    int32_t spare[2];
    int16_t attackId;
    int16_t weaponWord;
    int8_t area;
    int8_t weaponSlot;
    uint8_t pad[2];

    void Init();
    // The attack id is set and the weapon word and area byte are not negative.
    bool IsValid() const { return attackId != -1 && weaponWord >= 0 && area >= 0; }
};
static_assert(sizeof(SlgAttackRecord) == 64);
static_assert(offsetof(SlgAttackRecord, attackId) == 56 && offsetof(SlgAttackRecord, area) == 60);
