#pragma once
// The attack record an attack is built from and reported by: up to 16 shot records of 64 bytes,
// then the attack's position, its two aim rows, a word, its flags, its key (the attack id in the
// upper 16 bits), its mode (0 normal, 1 intercept, 2 co-operative) and its shot count.
#include <cstddef>
#include <cstdint>

// One shot: 12 words and a byte at +48. +16 target unit id, +24 target member, +36 target kind
// (1 a unit).
struct SlgAttackShotRecord {
    float position[4];
    int32_t targetUnitId;
    float value20;
    int32_t targetMember;
    int32_t words[3];
    int32_t word40;
    int32_t word44;
    uint8_t byte48;
    uint8_t pad[15];
    void Init();
};
static_assert(sizeof(SlgAttackShotRecord) == 64);

struct SlgAttackRecord {
    static constexpr int32_t kMaxShots = 16;

    SlgAttackShotRecord shots[kMaxShots];
    float position[4];
    float rows[2][4];
    int32_t word;
    int32_t flags;
    int32_t key;
    int32_t mode;
    int32_t shotCount;
    int32_t word68;
    uint8_t reserved[56];

    void Init();
    // Appends a shot; 0 when the record holds 16 already.
    int AddShot(const SlgAttackShotRecord& shot);
    // Every shot record is accepted.
    static int CheckShot(const SlgAttackShotRecord&) { return 1; }
};
static_assert(sizeof(SlgAttackRecord) == 1152);
static_assert(offsetof(SlgAttackRecord, position) == 1024 &&
              offsetof(SlgAttackRecord, shotCount) == 1088);
