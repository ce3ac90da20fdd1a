#pragma once
// The damage message: the payload of the damage command packet (category 2, id 25, 112 bytes,
// the message at +16), little-endian.
#include <cstddef>
#include <cstdint>

#include "tarn/slg/core/network/NetworkPacket.h"

struct SlgDamageMessage {
    static constexpr uint32_t kNotInterception = 0x1;
    static constexpr uint32_t kDelayed = 0x2;
    static constexpr uint32_t kApplied = 0x4;  // local only
    static constexpr uint32_t kLegAbnormal = 0x8;

    float direction[4];
    uint32_t flags;
    int32_t attackerId;
    int32_t targetId;
    int32_t damage;
    int32_t extra;
    float delay;
    int32_t critical;
    int32_t messageWord;
    int32_t legHit;
    int32_t abnormalState;
    int32_t interception;
    int32_t damageCause;
    int32_t attackerKind;  // 1 unit
    int32_t targetKind;    // 1 unit, 2 map object
    int32_t potential;
    int32_t hitDirection;
    uint8_t attackerInfluence;
    uint8_t pad[15];

    void Init();
};
static_assert(sizeof(SlgDamageMessage) == 96);
static_assert(offsetof(SlgDamageMessage, targetId) == 24 &&
              offsetof(SlgDamageMessage, targetKind) == 68 &&
              offsetof(SlgDamageMessage, attackerInfluence) == 80);

// The damage command packet: the packet header, 8 spare bytes, the message.
struct SlgDamagePacket {
    static constexpr uint8_t kCategory = 2;
    static constexpr uint8_t kId = 25;
    static constexpr uint32_t kSize = 112;
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    SlgDamageMessage message;
    // A new packet around `m`, route 1 (to every member).
    void Init(const SlgDamageMessage& m);
};
static_assert(sizeof(SlgDamagePacket) == 112 && offsetof(SlgDamagePacket, message) == 16);
