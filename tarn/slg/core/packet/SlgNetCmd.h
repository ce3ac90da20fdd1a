/*
 * Lays the battle command packets out byte for byte, so one struct serves as both the form in
 * memory and the form that is sent. A kind hands its category, id, total size and route to
 * `SlgNetCmdKind`, and the shared helpers read these constants to write, copy or check its header.
 * The sender calls `Init`, fills in the fields and sends; the receiver asks `IsValid` before it
 * acts. Many defaults are values that `IsValid` rejects, so a required field left unset is caught
 * there. Request kinds carry route 2, their grant, deny and reply kinds route 1.
 */
#pragma once
// Battle command packets of categories 2..12: one plain record per kind, its header first.
// `Init` sets the header (category, id, size, route; sender 0) and the payload defaults,
// `IsValid` the kind's rule; a handler does nothing with a packet that fails it. The kinds a
// leader relays copy with `CopyFrom`: header set anew, payload copied, the sender byte kept.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/gameinfo/BmGameRecord.h"
#include "tarn/slg/battle/SlgAttackRecord.h"
#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/core/network/NetworkPacket.h"

// `S` counts the header, so it has to equal the size of the struct that derives from this: for 2/0
// that is 8 + 4 + 4 = 16. The base has no data and no virtual methods, which keeps `header` at
// offset 0; the copy and clear helpers depend on that. A number in a field name further down
// (`word12`, `pad36`) is the field's byte offset in the packet, header included.
template <uint8_t C, uint8_t I, uint32_t S, uint8_t R>
struct SlgNetCmdKind {
    static constexpr uint8_t kCategory = C;
    static constexpr uint8_t kId = I;
    static constexpr uint32_t kSize = S;
    static constexpr uint8_t kRoute = R;
};

// The header is zeroed first, and this is what makes the sender 0; done after the two calls it
// would wipe category, id, size and route. The payload is not touched. `p` is returned so that an
// `Init` can end in this call, as that of 2/13 does.
template <class T>
T* SlgNetCmdInitHeader(T* p, uint8_t route = T::kRoute) {
    std::memset(&p->header, 0, sizeof p->header);
    NetworkPacket::Init(&p->header, T::kCategory, T::kId, T::kSize);
    NetworkPacket::SetRoute(&p->header, route);
    return p;
}

// Copies `length` bytes of payload (the kind's size by default) and sets the header anew.
template <class T>
void SlgNetCmdCopy(T* to, const T* from, uint32_t length = T::kSize) {
    // `memcpy` must not get overlapping ranges, so copying a packet onto itself ends here and
    // leaves its header as it was.
    if (to == from)
        return;
    // The copy starts after the header, so the sender byte of `to` is not replaced by that of
    // `from`. `length` counts the header and must not be smaller than it, as the unsigned
    // subtraction would wrap to a huge count. For the 16-byte 2/23 it copies 16 - 8 = 8 bytes.
    std::memcpy(reinterpret_cast<uint8_t*>(to) + sizeof(SlgNetCmdHeader),
                reinterpret_cast<const uint8_t*>(from) + sizeof(SlgNetCmdHeader),
                length - sizeof(SlgNetCmdHeader));
    // There is no zeroing here, unlike in `SlgNetCmdInitHeader`, because that would lose the
    // sender. The size word takes `length`, so a shortened packet states its real size. The route
    // is the kind's own, whatever route `from` had.
    NetworkPacket::Init(&to->header, T::kCategory, T::kId, length);
    NetworkPacket::SetRoute(&to->header, T::kRoute);
}

// The unit transform block many kinds carry at +8.
struct SlgNetTransform {
    // -1 stands for no unit. 0 is a legal id for the kinds that test `unitId >= 0`.
    int32_t unitId;
    float position[3];
    int32_t rotation[3];
    void Init() {
        unitId = -1;
        position[0] = position[1] = position[2] = 0.0f;
        rotation[0] = rotation[1] = rotation[2] = 0;
    }
};
// With 28 bytes from +8 the block ends at +36, which the `pad36` fields below and the 48 bytes of
// the transform kinds (8 + 28 + 12) count on.
static_assert(sizeof(SlgNetTransform) == 28);

// Five player numbers pass, 0 to 4. An `int8_t` player of -1 widens to -1 and fails, as does 5.
// Several kinds below do not call this and only compare the player with their unset mark.
inline bool SlgNetPlayerValid(int32_t player) {
    return player >= 0 && player <= 4;
}

// ---- Category 2: battle commands ----

struct SlgNetCmdControlFlagSet : SlgNetCmdKind<2, 0, 16, 0> {
    SlgNetCmdHeader header;
    int32_t bits;
    uint8_t pad[4];
    SlgNetCmdControlFlagSet* Init(int32_t flagBits) {
        SlgNetCmdInitHeader(this);
        bits = flagBits;
        return this;
    }
    // Every bit pattern is legal, 0 included.
    bool IsValid() const { return true; }
};

// Has the same layout as 2/0; the id in the header is all that tells clearing from setting.
struct SlgNetCmdControlFlagClear : SlgNetCmdKind<2, 1, 16, 0> {
    SlgNetCmdHeader header;
    int32_t bits;
    uint8_t pad[4];
    SlgNetCmdControlFlagClear* Init(int32_t flagBits) {
        SlgNetCmdInitHeader(this);
        bits = flagBits;
        return this;
    }
    bool IsValid() const { return true; }
};

// The size leaves 7888 - 8 - 4 - 4 = 7872 bytes for `BmArmySave`. If that struct grows or shrinks,
// `kSize` has to follow, since the copy helper and the size word go by it.
struct SlgNetCmdDeployRoster : SlgNetCmdKind<2, 2, 7888, 2> {
    static constexpr int32_t kMaxSquadIds = 20;
    static constexpr int32_t kMaxLevel = 98;
    SlgNetCmdHeader header;
    BmArmySave army;
    int32_t memberId;
    uint32_t reserved;
    SlgNetCmdDeployRoster* Init() {
        SlgNetCmdInitHeader(this);
        std::memset(&army, 0, sizeof army);
        // This is what makes a fresh packet fail `IsValid`: the zeroed army already has
        // `currentSquad` 0, which passes.
        memberId = -1;
        return this;
    }
    // The roster block, then the type-31 weapons of every record in use are cleared unless
    // game flag 6 is set.
    void Fill(const BmArmySave& roster);
    void SetArmy(const BmArmySave& slice, int32_t ownMemberId);
    bool IsValid() const { return army.currentSquad >= 0 && memberId >= 0; }
    void CopyFrom(const SlgNetCmdDeployRoster& o) { SlgNetCmdCopy(this, &o); }
};

// There is no `Init`, so the builder sets the fields itself and can use `SlgNetCmdInitHeader` for
// the header. The 32 pairs of 16-bit values take 128 bytes: 8 + 128 + 4 + 1 + 3 = 144.
struct SlgNetCmdPairList : SlgNetCmdKind<2, 3, 144, 2> {
    SlgNetCmdHeader header;
    int16_t pairs[32][2];
    int32_t memberId;
    int8_t value;
    uint8_t pad[3];
    // Tests the two fields behind the list only; the pairs pass as they are.
    bool IsValid() const { return value >= 0 && memberId >= 0; }
    void CopyFrom(const SlgNetCmdPairList& o) { SlgNetCmdCopy(this, &o); }
};

// Two parallel arrays share one slot index, 0 to 79. The setters do not touch `count`, so the
// builder has to set it separately.
struct SlgNetCmdPlacementSlots : SlgNetCmdKind<2, 4, 256, 1> {
    static constexpr int kSlots = 80;
    SlgNetCmdHeader header;
    int32_t count;
    int16_t slotValues[kSlots];
    uint8_t slotBytes[kSlots];
    uint8_t pad[4];
    SlgNetCmdPlacementSlots* Init() {
        SlgNetCmdInitHeader(this);
        // 0 is a legal count, so this kind passes `IsValid` straight from `Init`, with every slot
        // unset.
        count = 0;
        for (int i = 0; i < kSlots; ++i)
            slotValues[i] = -1;
        // 255 marks an unset byte the way -1 marks an unset value in the array above.
        std::memset(slotBytes, 255, sizeof slotBytes);
        return this;
    }
    bool IsValid() const { return count >= 0; }
    // -1 comes back both for an unset slot and for an index outside 0 to 79; the caller cannot
    // tell the two apart.
    int32_t GetSlotValue(int32_t i) const { return i >= 0 && i < kSlots ? slotValues[i] : -1; }
    // An index outside the array is dropped without notice.
    void SetSlotValue(int32_t i, int16_t v) {
        if (i >= 0 && i < kSlots)
            slotValues[i] = v;
    }
    // The unsigned byte widens to `int32_t`, so here the cases stay apart: an unset slot gives
    // 255, a bad index -1.
    int32_t GetSlotByte(int32_t i) const { return i >= 0 && i < kSlots ? slotBytes[i] : -1; }
    void SetSlotByte(int32_t i, uint8_t v) {
        if (i >= 0 && i < kSlots)
            slotBytes[i] = v;
    }
};

struct SlgNetCmdMissionSelect : SlgNetCmdKind<2, 5, 32, 1> {
    static constexpr int32_t kMissions = 289;
    SlgNetCmdHeader header;
    int16_t mission;
    uint8_t pad10[2];
    int32_t flag;
    int32_t values[3];
    int32_t value28;
    SlgNetCmdMissionSelect* Init() {
        SlgNetCmdInitHeader(this);
        mission = -1;
        flag = 0;
        values[0] = values[1] = values[2] = 0;
        value28 = 0;
        return this;
    }
    // A mission number runs from 0 to 288. With a nonzero `flag` the number does not matter and
    // may stay -1: mission -1 with flag 1 passes, mission 289 with flag 0 fails.
    bool IsValid() const { return (mission >= 0 && mission < kMissions) || flag != 0; }
};

struct SlgNetCmdPlayerSetup : SlgNetCmdKind<2, 6, 16, 0> {
    SlgNetCmdHeader header;
    int8_t mode;
    uint8_t players[4];
    uint8_t pad[3];
    SlgNetCmdPlayerSetup* Init() {
        SlgNetCmdInitHeader(this);
        // Neither of the two legal modes, so the sender has to choose 0 or 1 before the packet
        // passes.
        mode = -1;
        std::memset(players, 0, sizeof players);
        return this;
    }
    bool IsValid() const { return mode == 0 || mode == 1; }
};

// One row of the 2/7 table. The 16 bytes checked below are 3 * 4 + 2 + 1 + 1, so there is no
// hidden padding.
struct SlgNetMemberRecord {
    int32_t a;
    int32_t b;
    int32_t c;
    int16_t d;
    uint8_t present;
    uint8_t reserved;
};
static_assert(sizeof(SlgNetMemberRecord) == 16);

// 150 rows of 16 bytes give 8 + 2400 + 8 = 2416. Writing a value does not mark its row:
// `SetPresent` is a call of its own, and among these methods only `Init` takes the mark back.
struct SlgNetCmdMemberTable : SlgNetCmdKind<2, 7, 2416, 1> {
    static constexpr int kRecords = 150;
    SlgNetCmdHeader header;
    SlgNetMemberRecord records[kRecords];
    uint8_t pad[8];
    SlgNetCmdMemberTable* Init() {
        SlgNetCmdInitHeader(this);
        for (SlgNetMemberRecord& r : records) {
            r.a = r.b = r.c = -1;
            r.d = -1;
            r.present = 0;
        }
        return this;
    }
    bool IsValid() const { return true; }
    static bool InRange(int32_t i) { return i >= 0 && i < kRecords; }
    // An index outside the table gives -1, the same as a field never set. `GetPresent` gives 0 for
    // it, so a caller that asks that first needs no range check of its own.
    int32_t GetA(int32_t i) const { return InRange(i) ? records[i].a : -1; }
    int32_t GetB(int32_t i) const { return InRange(i) ? records[i].b : -1; }
    int32_t GetC(int32_t i) const { return InRange(i) ? records[i].c : -1; }
    // The 16-bit field widens with its sign, so an unset -1 is still -1 for the caller.
    int32_t GetD(int32_t i) const { return InRange(i) ? records[i].d : -1; }
    int32_t GetPresent(int32_t i) const { return InRange(i) ? records[i].present : 0; }
    void SetA(int32_t i, int32_t v) {
        if (InRange(i))
            records[i].a = v;
    }
    void SetB(int32_t i, int32_t v) {
        if (InRange(i))
            records[i].b = v;
    }
    void SetC(int32_t i, int32_t v) {
        if (InRange(i))
            records[i].c = v;
    }
    void SetD(int32_t i, int16_t v) {
        if (InRange(i))
            records[i].d = v;
    }
    void SetPresent(int32_t i) {
        if (InRange(i))
            records[i].present = 1;
    }
};

struct SlgNetCmdGameRecord : SlgNetCmdKind<2, 8, 144, 1> {
    SlgNetCmdHeader header;
    BmGameRecord record;
    uint8_t pad[4];
    SlgNetCmdGameRecord* Init() {
        SlgNetCmdInitHeader(this);
        // The record sets its own defaults, so there is no second list of them here to keep in
        // step.
        BmGameRecord::InitDefaults(&record);
        return this;
    }
    bool IsValid() const { return true; }
};

struct SlgNetCmdEndPhase : SlgNetCmdKind<2, 13, 16, 1> {
    SlgNetCmdHeader header;
    uint8_t pad[8];
    // There is no payload to set: the arrival of the packet is the whole message, and the 8 pad
    // bytes only bring it to 16.
    SlgNetCmdEndPhase* Init() { return SlgNetCmdInitHeader(this); }
    bool IsValid() const { return true; }
};

// 2/14 and 2/16 share their payload.
struct SlgNetSelectPayload {
    // As 2/14 and 2/16 both embed this struct, a change to its fields or its rule alters the
    // request and the grant together.
    int32_t unitId;
    int8_t player;
    uint8_t selectionMode;
    uint8_t pad[2];
    void Init() {
        unitId = -1;
        player = -1;
        selectionMode = 0;
    }
    // `selectionMode` is not tested. Unit 0 with player 4 passes, unit 0 with player 5 does not.
    bool IsValid() const { return unitId >= 0 && SlgNetPlayerValid(player); }
};

struct SlgNetCmdSelectRequest : SlgNetCmdKind<2, 14, 16, 2> {
    SlgNetCmdHeader header;
    SlgNetSelectPayload select;
    SlgNetCmdSelectRequest* Init() {
        SlgNetCmdInitHeader(this);
        select.Init();
        return this;
    }
    bool IsValid() const { return select.IsValid(); }
};

struct SlgNetCmdSelectDeny : SlgNetCmdKind<2, 15, 16, 1> {
    static constexpr int32_t kRefused = 1;
    static constexpr int32_t kNotAccepted = 4;
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t reason;
    SlgNetCmdSelectDeny* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        reason = 0;
        return this;
    }
    // Reason 0 is the value from `Init` and counts as none given. Any other number passes, not
    // just the two named above.
    bool IsValid() const { return reason != 0 && unitId >= 0; }
};

struct SlgNetCmdSelectGrant : SlgNetCmdKind<2, 16, 16, 1> {
    SlgNetCmdHeader header;
    SlgNetSelectPayload select;
    SlgNetCmdSelectGrant* Init() {
        SlgNetCmdInitHeader(this);
        select.Init();
        return this;
    }
    bool IsValid() const { return select.IsValid(); }
};

struct SlgNetCmdEndUnitAction : SlgNetCmdKind<2, 17, 48, 2> {
    SlgNetCmdHeader header;
    SlgNetTransform transform;
    uint8_t value;
    uint8_t pad[11];
    SlgNetCmdEndUnitAction* Init() {
        SlgNetCmdInitHeader(this);
        transform.Init();
        // 255 is the start value, and `IsValid` does not test it, so a handler can receive it.
        value = 255;
        return this;
    }
    bool IsValid() const { return transform.unitId >= 0; }
};

struct SlgNetCmdUnitLost : SlgNetCmdKind<2, 18, 32, 2> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t reason;
    uint8_t player;
    uint8_t pad[15];
    SlgNetCmdUnitLost* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        reason = -1;
        // The field is unsigned, so its unset mark is 255 where the `int8_t` players of other
        // kinds use -1. A comparison with -1 would never match here.
        player = 255;
        return this;
    }
    bool IsValid() const { return unitId >= 0 && reason != -1 && player != 255; }
    void CopyFrom(const SlgNetCmdUnitLost& o) { SlgNetCmdCopy(this, &o); }
};

// A packet that is exactly the transform block: 2/19, 2/20, 7/0, 7/4, 7/9, 7/10.
template <uint8_t C, uint8_t I, uint8_t R>
struct SlgNetCmdTransformKind : SlgNetCmdKind<C, I, 48, R> {
    SlgNetCmdHeader header;
    SlgNetTransform transform;
    uint8_t pad[12];
    SlgNetCmdTransformKind* Init() {
        SlgNetCmdInitHeader(this);
        transform.Init();
        return this;
    }
    bool IsValid() const { return transform.unitId >= 0; }
    // Both packets have the same template arguments, so a 2/19 cannot be copied into a 2/20 by
    // mistake. The new header gets this kind's own numbers and route.
    void CopyFrom(const SlgNetCmdTransformKind& o) { SlgNetCmdCopy(this, &o); }
};
using SlgNetCmdAimStart = SlgNetCmdTransformKind<2, 19, 2>;
using SlgNetCmdAimCancel = SlgNetCmdTransformKind<2, 20, 2>;

struct SlgNetCmdAimRotate : SlgNetCmdKind<2, 21, 32, 0> {
    SlgNetCmdHeader header;
    int32_t value;
    int32_t unitId;
    int32_t values[2];
    uint8_t pad[8];
    SlgNetCmdAimRotate* Init() {
        SlgNetCmdInitHeader(this);
        value = 0;
        unitId = -1;
        values[0] = values[1] = 0;
        return this;
    }
    // `value` has to be nonzero besides the unit being set; the two words in `values` may both be
    // 0.
    bool IsValid() const { return value != 0 && unitId >= 0; }
};

// The 64-byte attack parameter block of 2/22 (at +16).
struct SlgNetAttackParams {
    // The numbers in the names below count from the start of the packet and not of this block. The
    // block begins at +16, so `word32` lies 16 bytes into it.
    float position[3];
    float scale;
    int32_t word32;
    int32_t targetId;
    int32_t word40;
    float value44;
    int32_t words[6];
    int16_t half72;
    int16_t half74;
    uint8_t byte76;
    uint8_t byte77;
    uint8_t pad[2];
};
// 64 bytes from +16 end at +80, exactly where `value80` of 2/22 begins.
static_assert(sizeof(SlgNetAttackParams) == 64);

struct SlgNetCmdAttackStart : SlgNetCmdKind<2, 22, 96, 2> {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    SlgNetAttackParams params;
    int32_t value80;
    int32_t value84;
    uint8_t pad[8];
    SlgNetCmdAttackStart* Init();
    bool IsValid() const { return true; }
    void CopyFrom(const SlgNetCmdAttackStart& o) { SlgNetCmdCopy(this, &o); }
};

struct SlgNetCmdAttackAbort : SlgNetCmdKind<2, 23, 16, 2> {
    SlgNetCmdHeader header;
    int16_t attackId;
    uint8_t pad[6];
    SlgNetCmdAttackAbort* Init() {
        SlgNetCmdInitHeader(this);
        attackId = -1;
        return this;
    }
    // Id 0 is legal; -1 is the mark for no attack.
    bool IsValid() const { return attackId != -1; }
    void CopyFrom(const SlgNetCmdAttackAbort& o) { SlgNetCmdCopy(this, &o); }
};

// One 64-byte hit item of 2/24.
using SlgNetShotRecord = SlgHitItem;

// The length varies: a head of 80 bytes, then one 64-byte item per shot. Three shots make 80 + 3 *
// 64 = 272 bytes, and the full 16 make 1104, which is `kSize`. The struct has room for 16 in any
// case, so the size in the header, not `sizeof`, tells how much of it belongs to the packet.
struct SlgNetCmdAttackShots : SlgNetCmdKind<2, 24, 1104, 2> {
    // This is the offset of `shots`. The fields ahead of it have to add up to 80, or shot count
    // and packet size no longer fit together.
    static constexpr uint32_t kHeadSize = 80;
    static constexpr uint32_t kShotSize = 64;
    static constexpr int kMaxShots = 16;
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    float position[4];
    float second[4];
    int32_t word48;
    int32_t flags;
    int32_t attackKey;
    int32_t mode;
    // Change it through `SetShotCount`, so that the count and the header's size word move
    // together.
    uint8_t shotCount;
    uint8_t bytes65[3];
    int32_t word68;
    uint8_t pad72[8];
    SlgNetShotRecord shots[kMaxShots];
    SlgNetCmdAttackShots* Init();
    // Sets the shot count and the size word that goes with it (80 + 64 per shot).
    void SetShotCount(int32_t n);
    bool IsValid() const;
    void CopyFrom(const SlgNetCmdAttackShots& o);
    // The shot record of the packet (its head and its items, at most 16), and the packet of a
    // record (size 80 + 64 per item) with `route`.
    void ToRecord(SlgShotRecord* record) const;
    void FromRecord(const SlgShotRecord& record, uint8_t route);
};

// The damage message of 2/25 (at +16).
using SlgNetDamageRecord = SlgDamageMessage;

struct SlgNetCmdDamage : SlgNetCmdKind<2, 25, 112, 2> {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    SlgNetDamageRecord damage;
    SlgNetCmdDamage* Init();
    // Target kind 0 counts as none; target id 0 is legal.
    bool IsValid() const { return damage.targetKind != 0 && damage.targetId >= 0; }
};

struct SlgNetCmdUnitMotion : SlgNetCmdKind<2, 26, 48, 0> {
    SlgNetCmdHeader header;
    float position[3];
    int32_t rotation[3];
    int32_t serial;
    int32_t unitId;
    float moveGauge;
    int32_t motionKind;  // 1 set transform .. 6 progress while vaulting
    SlgNetCmdUnitMotion* Init() {
        SlgNetCmdInitHeader(this);
        position[0] = position[1] = position[2] = 0.0f;
        rotation[0] = rotation[1] = rotation[2] = 0;
        serial = 0;
        unitId = -1;
        moveGauge = 0.0f;
        motionKind = 0;
        return this;
    }
    // Straight from `Init` all three tests fail: serial 0, unit -1, motion kind 0. Zeros in
    // position, rotation or gauge can be real values, so they are not tested.
    bool IsValid() const { return serial != 0 && unitId >= 0 && motionKind != 0; }
};

// 2/27, 2/29: a value, a unit and an angle; 2/28 two angles.
template <uint8_t I>
struct SlgNetCmdRotateKind : SlgNetCmdKind<2, I, 32, 0> {
    SlgNetCmdHeader header;
    int32_t value;
    int32_t unitId;
    int32_t angles[2];
    uint8_t pad[8];
    SlgNetCmdRotateKind* Init() {
        SlgNetCmdInitHeader(this);
        value = 0;
        unitId = -1;
        angles[0] = angles[1] = 0;
        return this;
    }
    // An angle of 0 is a usable value and goes untested; the sender has to fill in `value` and the
    // unit.
    bool IsValid() const { return value != 0 && unitId >= 0; }
};
using SlgNetCmdRotateY = SlgNetCmdRotateKind<27>;
using SlgNetCmdRotateHead = SlgNetCmdRotateKind<28>;
using SlgNetCmdStopRotate = SlgNetCmdRotateKind<29>;

struct SlgNetCmdReinforceRequest : SlgNetCmdKind<2, 30, 32, 2> {
    SlgNetCmdHeader header;
    int32_t memberId;
    int32_t deployTarget;
    int8_t player;
    int8_t entryPoint;
    uint8_t pad[14];
    SlgNetCmdReinforceRequest* Init() {
        SlgNetCmdInitHeader(this);
        memberId = -1;
        deployTarget = 0;
        player = -1;
        entryPoint = -1;
        return this;
    }
    // Member 0 and entry point 0 are legal, and `deployTarget` may stay 0.
    bool IsValid() const { return memberId >= 0 && SlgNetPlayerValid(player) && entryPoint >= 0; }
};

struct SlgNetCmdReinforceReply : SlgNetCmdKind<2, 31, 32, 1> {
    SlgNetCmdHeader header;
    int32_t memberId;
    int32_t result;
    int8_t player;
    uint8_t serial;
    uint8_t unitNumber;
    uint8_t pad[13];
    SlgNetCmdReinforceReply* Init() {
        SlgNetCmdInitHeader(this);
        memberId = -1;
        result = 0;
        player = -1;
        serial = 0;
        unitNumber = 255;
        return this;
    }
    // Result 0 counts as no answer. `serial` and `unitNumber` are not tested, so `unitNumber` may
    // still be 255 in a packet that passes.
    bool IsValid() const { return result != 0 && memberId >= 0 && SlgNetPlayerValid(player); }
};

struct SlgNetCmdSpawnUnit : SlgNetCmdKind<2, 32, 80, 0> {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    float position[4];
    int32_t rotation[3];
    uint8_t pad44[4];
    int32_t memberId;
    int8_t player;
    int8_t entryPoint;
    uint8_t serial;
    uint8_t unitNumber;
    int32_t lookupMode;
    int32_t keyA;
    int32_t keyB;
    uint8_t pad[12];
    SlgNetCmdSpawnUnit* Init();
    bool IsValid() const {
        // Lookup mode 0 needs no key. With any other mode one key is enough: mode 1 with `keyA` -1
        // and `keyB` 7 passes, with both at -1 it fails.
        return memberId >= 0 && SlgNetPlayerValid(player) && entryPoint >= 0 &&
               (lookupMode == 0 || keyA != -1 || keyB != -1);
    }
};

struct SlgNetCmdReinforceResult : SlgNetCmdKind<2, 33, 16, 1> {
    SlgNetCmdHeader header;
    int32_t result;
    uint8_t pad[4];
    SlgNetCmdReinforceResult* Init() {
        SlgNetCmdInitHeader(this);
        result = -1;
        return this;
    }
    // 0 is a real result here, unlike in the 2/31 reply, where 0 means that none was set.
    bool IsValid() const { return result >= 0; }
};

// 2/34 and 2/36: a side's result, its reason and a value.
template <uint8_t I>
struct SlgNetCmdResultKind : SlgNetCmdKind<2, I, 32, 1> {
    SlgNetCmdHeader header;
    int32_t result;  // 1 the side wins, 0 it loses; other values pass unchanged
    int32_t reason;
    int32_t value;
    int8_t side;
    uint8_t pad[11];
    SlgNetCmdResultKind* Init() {
        SlgNetCmdInitHeader(this);
        result = reason = value = -1;
        side = -1;
        return this;
    }
    bool IsValid() const {
        // Only a win or a loss needs a reason and a side. Result 1 with reason 3 and side 0
        // passes; the same with side -1 fails. Any other result passes without them, and that
        // includes the -1 from `Init`.
        return (result != 0 && result != 1) || (reason != -1 && (side == 0 || side == 1));
    }
};
using SlgNetCmdGameOverCheck = SlgNetCmdResultKind<34>;
using SlgNetCmdBattleResult = SlgNetCmdResultKind<36>;

struct SlgNetCmdOccupy : SlgNetCmdKind<2, 35, 48, 2> {
    SlgNetCmdHeader header;
    int32_t instanceId;
    SlgNetTransform transform;
    int32_t value;
    int8_t side;
    // One byte here, where other kinds hold the member id in 32 bits: 0 to 127 is the range that
    // fits and passes `IsValid`.
    int8_t memberId;
    uint8_t pad[2];
    SlgNetCmdOccupy* Init() {
        SlgNetCmdInitHeader(this);
        instanceId = 0;
        transform.Init();
        value = -1;
        side = -1;
        memberId = -1;
        return this;
    }
    // The unset marks differ: 0 for the instance, -1 for side, value and member. The unit inside
    // `transform` is not part of the rule.
    bool IsValid() const { return instanceId != 0 && side != -1 && value != -1 && memberId >= 0; }
    void CopyFrom(const SlgNetCmdOccupy& o) { SlgNetCmdCopy(this, &o); }
};

// 2/39 and 2/40: an on word and a unit id greater than 0.
template <uint8_t I>
struct SlgNetCmdUnitFlagKind : SlgNetCmdKind<2, I, 16, 0> {
    SlgNetCmdHeader header;
    int32_t on;
    int32_t unitId;
    SlgNetCmdUnitFlagKind* Init() {
        SlgNetCmdInitHeader(this);
        on = 0;
        unitId = -1;
        return this;
    }
    // Unit 0, which the other unit kinds accept, fails here. `on` is not tested, as 0 means off.
    bool IsValid() const { return unitId > 0; }
};
using SlgNetCmdStatusFlagA = SlgNetCmdUnitFlagKind<39>;
using SlgNetCmdGuard = SlgNetCmdUnitFlagKind<40>;

struct SlgNetCmdRideRequest : SlgNetCmdKind<2, 41, 16, 2> {
    SlgNetCmdHeader header;
    int32_t unitId;
    uint8_t pad[4];
    SlgNetCmdRideRequest* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        return this;
    }
    bool IsValid() const { return unitId >= 0; }
};

// The reply names no unit, so the receiver has to know by itself which of its ride requests this
// answers.
struct SlgNetCmdRideReply : SlgNetCmdKind<2, 42, 16, 1> {
    SlgNetCmdHeader header;
    int32_t result;  // 1 accepted, 2 refused
    uint8_t pad[4];
    SlgNetCmdRideReply* Init() {
        SlgNetCmdInitHeader(this);
        result = 0;
        return this;
    }
    bool IsValid() const { return result != 0; }
};

struct SlgNetCmdValue : SlgNetCmdKind<2, 43, 16, 2> {
    SlgNetCmdHeader header;
    int32_t delta;
    int8_t side;
    uint8_t pad[3];
    SlgNetCmdValue* Init() {
        SlgNetCmdInitHeader(this);
        delta = 0;
        side = -1;
        return this;
    }
    // A `delta` of 0 counts as unset; negative amounts pass.
    bool IsValid() const { return delta != 0 && side != -1; }
    void CopyFrom(const SlgNetCmdValue& o) { SlgNetCmdCopy(this, &o); }
};

struct SlgNetCmdHpChange : SlgNetCmdKind<2, 44, 32, 2> {
    static constexpr int32_t kRevive = 0x1;
    static constexpr int32_t kNoEffect = 0x2;
    SlgNetCmdHeader header;
    int32_t delta;
    int32_t memberId;
    int32_t flags;
    int8_t player;
    uint8_t pad[11];
    SlgNetCmdHpChange* Init() {
        SlgNetCmdInitHeader(this);
        delta = 0;
        memberId = -1;
        flags = 0;
        player = -1;
        return this;
    }
    // Changes one bit and keeps the others: flags 0x2 become 0x3 with `true`, and 0x2 again with
    // `false`.
    void SetRevive(bool on) { flags = on ? (flags | kRevive) : (flags & ~kRevive); }
    // The flags are not tested, and a revive needs a nonzero `delta` like any other change.
    bool IsValid() const { return delta != 0 && memberId >= 0 && player != -1; }
    void CopyFrom(const SlgNetCmdHpChange& o) { SlgNetCmdCopy(this, &o); }
};

struct SlgNetCmdResupply : SlgNetCmdKind<2, 45, 16, 2> {
    SlgNetCmdHeader header;
    int32_t memberId;
    int8_t player;
    uint8_t value;
    uint8_t pad[2];
    SlgNetCmdResupply* Init() {
        SlgNetCmdInitHeader(this);
        memberId = -1;
        player = -1;
        value = 0;
        return this;
    }
    bool IsValid() const { return memberId >= 0 && player != -1; }
    void CopyFrom(const SlgNetCmdResupply& o) { SlgNetCmdCopy(this, &o); }
};

// Up to `attackKey` at +56 the fields lie exactly as in the head of 2/24. The packet then ends at
// 64 bytes, with no shot count and no items.
struct SlgNetCmdAttackTrack : SlgNetCmdKind<2, 46, 64, 0> {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    float position[4];
    float second[4];
    int32_t word48;
    int32_t flags;
    int32_t attackKey;
    uint8_t pad[4];
    SlgNetCmdAttackTrack* Init();
    bool IsValid() const { return attackKey != -1; }
    // The record's flight (origin, velocity, duration, flags, shot id) and back; items are not
    // carried.
    void ToRecord(SlgShotRecord* record) const;
    void FromRecord(const SlgShotRecord& record);
};

struct SlgNetCmdStrikeAdd : SlgNetCmdKind<2, 47, 48, 1> {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    float position[4];
    int32_t strikeId;
    int32_t value;
    uint8_t kind;
    uint8_t player;
    int16_t weaponCode;
    int32_t delay;
    SlgNetCmdStrikeAdd* Init();
    // `p` has to point to four floats, since 16 bytes are copied. Null leaves the position as it
    // was.
    void SetPosition(const float* p) {
        if (p)
            std::memcpy(position, p, sizeof position);
    }
    // `kind` is unsigned, so `< 2` lets just 0 and 1 through.
    bool IsValid() const { return strikeId != 0 && kind < 2 && weaponCode != -1; }
};

// 2/48, 2/49: one word.
template <uint8_t I, int32_t Default>
struct SlgNetCmdStrikeWordKind : SlgNetCmdKind<2, I, 16, 1> {
    SlgNetCmdHeader header;
    int32_t value;
    uint8_t pad[4];
    // Returns this shared base, which has no `IsValid`. To test a packet, keep the pointer to the
    // derived kind and do not chain on the result.
    SlgNetCmdStrikeWordKind* Init() {
        SlgNetCmdInitHeader(this);
        // For 2/48 this is 0, which its rule rejects until the sender sets the word; for 2/49 it
        // is 1, ready to send.
        value = Default;
        return this;
    }
};
// The derived kind adds a rule and no data, so size and layout stay those of the base.
struct SlgNetCmdStrikeDone : SlgNetCmdStrikeWordKind<48, 0> {
    bool IsValid() const { return value != 0; }
};
struct SlgNetCmdStrikeFlag : SlgNetCmdStrikeWordKind<49, 1> {
    bool IsValid() const { return true; }
};

struct SlgNetCmdInterceptCamera : SlgNetCmdKind<2, 50, 16, 0> {
    SlgNetCmdHeader header;
    int32_t mode;
    int32_t value;
    SlgNetCmdInterceptCamera* Init() {
        SlgNetCmdInitHeader(this);
        mode = 0;
        value = -1;
        return this;
    }
    // Mode starts at 0, which is legal, so it is the `value` of -1 that makes a packet straight
    // from `Init` fail.
    bool IsValid() const { return (mode == 0 || mode == 1) && value >= 0; }
};

// The battle system's state number of the intercept camera, which the camera kinds need.
constexpr int32_t kSlgNetInterceptCameraState = 27;

struct SlgNetCmdCameraAction : SlgNetCmdKind<2, 51, 32, 0> {
    SlgNetCmdHeader header;
    int32_t action;
    int32_t word12;
    int32_t word16;
    int32_t word20;
    uint8_t pad[8];
    SlgNetCmdCameraAction* Init() {
        SlgNetCmdInitHeader(this);
        action = 0;
        word12 = -1;
        word16 = 0;
        word20 = 1;
        return this;
    }
    // `systemState`: the battle system's current state number.
    bool IsValid(int32_t systemState) const {
        // The packet cannot tell by itself whether it applies: the same bytes pass in state 27 and
        // fail in any other. The caller has to pass the state at the moment it handles the packet,
        // as a number read earlier may be out of date.
        return systemState == kSlgNetInterceptCameraState && action != 0;
    }
};

struct SlgNetCmdCameraSync : SlgNetCmdKind<2, 52, 96, 0> {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    int32_t word16;
    int32_t word20;
    uint8_t pad24[8];
    float first[4];
    float second[4];
    int32_t word64;
    int32_t word68;
    float values72[2];
    int32_t word80;
    float values84[2];
    uint8_t pad[4];
    SlgNetCmdCameraSync* Init();
    bool IsValid(int32_t systemState) const {
        // Tied to the same state as 2/51; here `word16` is the word that must not be 0.
        return systemState == kSlgNetInterceptCameraState && word16 != 0;
    }
};

struct SlgNetCmdCameraMode : SlgNetCmdKind<2, 53, 16, 0> {
    SlgNetCmdHeader header;
    int32_t value;
    uint8_t pad[4];
    SlgNetCmdCameraMode* Init() {
        SlgNetCmdInitHeader(this);
        value = 0;
        return this;
    }
    bool IsValid() const { return true; }
};

struct SlgNetCmdUnitNumber : SlgNetCmdKind<2, 54, 16, 0> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int8_t unitNumber;
    uint8_t pad[3];
    SlgNetCmdUnitNumber* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        unitNumber = -1;
        return this;
    }
    // The number is signed here, so 0 to 127 pass. The 2/31 reply holds it unsigned with 255 as
    // its start value; stored in this field, that 255 reads as -1 and fails.
    bool IsValid() const { return unitId >= 0 && unitNumber >= 0; }
};

struct SlgNetCmdMemberBonus : SlgNetCmdKind<2, 55, 32, 0> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t bonusBits;
    int32_t reset;
    uint8_t pad[12];
    SlgNetCmdMemberBonus* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        bonusBits = 0;
        reset = 0;
        return this;
    }
    // Neither the bits nor `reset` is required; a packet with both at 0 passes.
    bool IsValid() const { return unitId >= 0; }
};

struct SlgNetCmdBattleArea : SlgNetCmdKind<2, 56, 16, 1> {
    SlgNetCmdHeader header;
    int8_t slot;
    uint8_t pad[7];
    SlgNetCmdBattleArea* Init() {
        SlgNetCmdInitHeader(this);
        slot = -1;
        return this;
    }
    bool IsValid() const { return slot >= 0; }
};

// ---- Category 3: intercept-fire reservations (+8 a unit id) ----

// A 16-byte kind with a unit and one word at +12.
template <uint8_t I, uint8_t R>
struct SlgNetCmdInterceptKind : SlgNetCmdKind<3, I, 16, R> {
    SlgNetCmdHeader header;
    // The answer kinds carry the unit as well, so whoever asked can match a grant or a deny to its
    // request by this id.
    int32_t unitId;
    int32_t value;  // a member id or a value by kind; unused by the deny kinds
    SlgNetCmdInterceptKind* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        value = 0;
        return this;
    }
    bool IsValid() const { return unitId >= 0; }
};
using SlgNetCmdInterceptRelease = SlgNetCmdInterceptKind<1, 2>;
using SlgNetCmdInterceptClaim = SlgNetCmdInterceptKind<2, 2>;
using SlgNetCmdInterceptStart = SlgNetCmdInterceptKind<3, 2>;
using SlgNetCmdInterceptGrant = SlgNetCmdInterceptKind<4, 1>;
using SlgNetCmdInterceptDeny = SlgNetCmdInterceptKind<5, 1>;
using SlgNetCmdInterceptReleased = SlgNetCmdInterceptKind<6, 1>;
using SlgNetCmdInterceptClaimGrant = SlgNetCmdInterceptKind<7, 1>;
using SlgNetCmdInterceptClaimDeny = SlgNetCmdInterceptKind<8, 1>;
using SlgNetCmdInterceptStarted = SlgNetCmdInterceptKind<9, 0>;

// A 32-byte kind with a unit, a word that must not be negative and two more: 3/0, 3/10, 3/11.
template <uint8_t I, uint8_t R, int32_t Default12>
struct SlgNetCmdInterceptWideKind : SlgNetCmdKind<3, I, 32, R> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t word12;
    int32_t word16;
    int32_t word20;
    uint8_t pad[8];
    SlgNetCmdInterceptWideKind* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        // The default decides whether the sender must fill this word in. The -1 of 3/0 and 3/11
        // fails `IsValid`; the 0 of 3/10 passes as it is.
        word12 = Default12;
        word16 = 0;
        word20 = 0;
        return this;
    }
    bool IsValid() const { return unitId >= 0 && word12 >= 0; }
};
using SlgNetCmdInterceptRequest = SlgNetCmdInterceptWideKind<0, 2, -1>;
using SlgNetCmdInterceptSet = SlgNetCmdInterceptWideKind<10, 0, 0>;
using SlgNetCmdInterceptSync = SlgNetCmdInterceptWideKind<11, 2, -1>;

// ---- Category 4: scouting ----

template <uint8_t I, uint8_t R>
struct SlgNetCmdScoutSetKind : SlgNetCmdKind<4, I, 16, R> {
    SlgNetCmdHeader header;
    int32_t value;
    uint8_t pad[4];
    SlgNetCmdScoutSetKind* Init() {
        SlgNetCmdInitHeader(this);
        value = 0;
        return this;
    }
    // 0 and every other value are legal.
    bool IsValid() const { return true; }
};
using SlgNetCmdScoutSetA = SlgNetCmdScoutSetKind<0, 0>;
using SlgNetCmdScoutSetB = SlgNetCmdScoutSetKind<1, 1>;

struct SlgNetCmdScoutFound : SlgNetCmdKind<4, 2, 48, 2> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t otherUnitId;
    int32_t word16;
    float value20;
    int32_t words24[2];
    int8_t player;
    int8_t otherPlayer;
    uint8_t pad34[2];
    int32_t senderMember;
    uint8_t pad[8];
    SlgNetCmdScoutFound* Init() {
        SlgNetCmdInitHeader(this);
        unitId = otherUnitId = -1;
        word16 = 0;
        value20 = 0.0f;
        words24[0] = words24[1] = 0;
        player = otherPlayer = -1;
        senderMember = 0;
        return this;
    }
    // The unit and both player numbers are needed, but `otherUnitId` may stay -1. 4/3 is stricter
    // about it.
    bool IsValid() const { return unitId >= 0 && player != -1 && otherPlayer != -1; }
};

struct SlgNetCmdScoutLost : SlgNetCmdKind<4, 3, 32, 2> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t otherUnitId;
    int32_t word16;
    int32_t word20;
    int8_t player;
    int8_t otherPlayer;
    uint8_t pad26[2];
    int32_t senderMember;
    SlgNetCmdScoutLost* Init() {
        SlgNetCmdInitHeader(this);
        unitId = otherUnitId = -1;
        // Starts at 1, while the word at the same offset in 4/2 starts at 0.
        word16 = 1;
        word20 = 0;
        player = otherPlayer = -1;
        senderMember = 0;
        return this;
    }
    bool IsValid() const {
        // The other unit may be missing only if `word20` is nonzero. Unit 5 with players 0 and 1
        // and other unit -1 fails while `word20` is 0 and passes once it is 1.
        return unitId >= 0 && player != -1 && otherPlayer != -1 &&
               (otherUnitId != -1 || word20 != 0);
    }
};

// ---- Category 5: briefing ----

struct SlgNetCmdBriefing : SlgNetCmdKind<5, 0, 32, 0> {
    SlgNetCmdHeader header;
    int16_t command;
    int16_t value10;
    int32_t value12;
    uint8_t pad16[2];
    int8_t player;
    uint8_t pad[13];
    SlgNetCmdBriefing* Init(uint8_t route) {
        // The caller picks the route for each packet; the kind's own route 0 is only what the
        // helper would take by default.
        SlgNetCmdInitHeader(this, route);
        command = value10 = 0;
        value12 = 0;
        player = -1;
        return this;
    }
    bool IsValid() const { return true; }
};

// ---- Category 6: map gimmicks (Init clears the payload first) ----

template <class T>
T* SlgNetCmdInitCleared(T* p, uint8_t route = T::kRoute) {
    // Clears from the end of the header up to `kSize`, pad bytes included, so `kSize` has to match
    // the struct or the clearing stops short or runs past it. An `Init` has to set its nonzero
    // defaults after this call, or they are wiped again.
    std::memset(reinterpret_cast<uint8_t*>(p) + sizeof(SlgNetCmdHeader), 0,
                T::kSize - sizeof(SlgNetCmdHeader));
    return SlgNetCmdInitHeader(p, route);
}

template <class T>
bool SlgNetCmdHeaderIs(const T* p, uint32_t size, uint8_t routeA, uint8_t routeB) {
    // Compares a header with the kind's exact size, category and id and two accepted routes. The
    // kinds of categories 6 and 10 make this part of `IsValid`, so a packet with a filled payload
    // still fails if its header was never set. A kind with a single legal route passes that route
    // twice.
    return p->header.size == size && p->header.category == T::kCategory && p->header.id == T::kId &&
           (p->header.route == routeA || p->header.route == routeB);
}

struct SlgNetCmdGimmickSyncFrame : SlgNetCmdKind<6, 2, 16, 1> {
    SlgNetCmdHeader header;
    int32_t value;
    uint8_t pad[4];
    // Takes route 2 besides the kind's own route 1. `value` has to be exactly 1, so a zeroed
    // payload fails.
    bool IsValid() const { return SlgNetCmdHeaderIs(this, 16, 1, 2) && value == 1; }
};

struct SlgNetCmdMine : SlgNetCmdKind<6, 3, 32, 2> {
    SlgNetCmdHeader header;
    int32_t word8;
    float position[3];
    int32_t word24;
    int8_t mineField;
    int8_t action;  // 1 or 2
    int8_t byte30;
    int8_t mineIndex;
    SlgNetCmdMine* Init(uint8_t route) {
        // The route has to be 0 or 2, because `IsValid` turns down a packet with any other.
        SlgNetCmdInitCleared(this, route);
        word8 = 1;
        // 0 could be a real number in these bytes, so the cleared zeros are replaced with -1.
        mineField = action = byte30 = mineIndex = -1;
        return this;
    }
    // Tests the header only. A packet whose four small fields are still -1 passes.
    bool IsValid() const { return SlgNetCmdHeaderIs(this, 32, 0, 2); }
};

struct SlgNetCmdReactSearchLight : SlgNetCmdKind<6, 4, 64, 1> {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    int32_t word16;
    uint8_t pad[44];
    bool IsValid() const { return SlgNetCmdHeaderIs(this, 64, 1, 2) && word16 != 0; }
};

template <uint8_t I, int32_t Default12>
struct SlgNetCmdGimmickKind : SlgNetCmdKind<6, I, 16, 0> {
    SlgNetCmdHeader header;
    int32_t instanceId;
    int32_t word12;
    SlgNetCmdGimmickKind* Init() {
        SlgNetCmdInitCleared(this);
        // `instanceId` stays at the cleared 0, which `IsValid` rejects until the sender sets it.
        word12 = Default12;
        return this;
    }
    bool IsValid() const { return SlgNetCmdHeaderIs(this, 16, 0, 0) && instanceId != 0; }
};
using SlgNetCmdGimmickBreak = SlgNetCmdGimmickKind<11, 0>;
using SlgNetCmdGimmickExplode = SlgNetCmdGimmickKind<12, 0>;
using SlgNetCmdGimmickContact = SlgNetCmdGimmickKind<14, -1>;
using SlgNetCmdGimmickToggle = SlgNetCmdGimmickKind<15, 1>;

struct SlgNetCmdGimmickNotify : SlgNetCmdKind<6, 13, 16, 0> {
    SlgNetCmdHeader header;
    int32_t instanceId;
    int8_t value;  // 0 or 1
    uint8_t pad[3];
    SlgNetCmdGimmickNotify* Init() {
        SlgNetCmdInitCleared(this);
        // 0 is a legal value, so the cleared byte has to become -1 for a forgotten value to fail.
        value = -1;
        return this;
    }
    bool IsValid() const {
        return SlgNetCmdHeaderIs(this, 16, 0, 0) && instanceId != 0 && (value == 0 || value == 1);
    }
};

// ---- Category 7: unit state synchronisation (route 0) ----

using SlgNetCmdUnitTransform = SlgNetCmdTransformKind<7, 0, 0>;
using SlgNetCmdUnitClimb = SlgNetCmdTransformKind<7, 4, 0>;
using SlgNetCmdUnitStandUp = SlgNetCmdTransformKind<7, 9, 0>;
using SlgNetCmdUnitWarp = SlgNetCmdTransformKind<7, 10, 0>;

inline bool SlgNetUnitStateValid(int32_t state) {
    // Both ends belong to the range, which makes 19 states.
    return state >= 10001 && state <= 10019;
}

struct SlgNetCmdUnitChangeState : SlgNetCmdKind<7, 1, 64, 0> {
    SlgNetCmdHeader header;
    SlgNetTransform transform;
    // Brings `state` to +48 (36 + 12). 7/2 and 7/3 keep their state at the same offset, and 7/8
    // its `flag`.
    uint8_t pad36[12];
    int32_t state;
    uint8_t pad[12];
    SlgNetCmdUnitChangeState* Init() {
        SlgNetCmdInitHeader(this);
        transform.Init();
        // One below the lowest legal state, so a packet whose state was never set fails.
        state = 10000;
        return this;
    }
    bool IsValid() const { return transform.unitId >= 0 && SlgNetUnitStateValid(state); }
};

// 7/2 and 7/3: a state change with its targets at +64.
template <uint8_t I, int32_t State, int32_t DefaultTarget>
struct SlgNetCmdUnitCareKind : SlgNetCmdKind<7, I, 80, 0> {
    SlgNetCmdHeader header;
    SlgNetTransform transform;
    uint8_t pad36[12];
    int32_t state;
    uint8_t pad52[12];
    // The unset mark depends on the kind: 0 for repair, -1 for medical.
    int32_t target;
    int32_t targetB;
    uint8_t pad[8];
    SlgNetCmdUnitCareKind* Init() {
        SlgNetCmdInitHeader(this);
        transform.Init();
        // 10013 and 10008 both lie in the legal range, so after `Init` only the unit and a target
        // are still open.
        state = State;
        target = DefaultTarget;
        targetB = -1;
        return this;
    }
    // The half of the rule that both kinds share; each derived kind adds its test of the targets.
    // It takes any state in the legal range, not just `State`.
    bool StateValid() const { return transform.unitId >= 0 && SlgNetUnitStateValid(state); }
};
struct SlgNetCmdUnitRepair : SlgNetCmdUnitCareKind<2, 10013, 0> {
    // One target is enough: `target` 0 with `targetB` 3 passes, `target` 0 with `targetB` -1
    // fails.
    bool IsValid() const { return StateValid() && (target != 0 || targetB >= 0); }
};
struct SlgNetCmdUnitMedical : SlgNetCmdUnitCareKind<3, 10008, -1> {
    // Target 0 is legal here, and `targetB` does not count.
    bool IsValid() const { return StateValid() && target >= 0; }
};

template <uint8_t I>
struct SlgNetCmdInstanceKind : SlgNetCmdKind<7, I, 16, 0> {
    SlgNetCmdHeader header;
    int32_t instanceId;
    uint8_t pad[4];
    SlgNetCmdInstanceKind* Init() {
        SlgNetCmdInitHeader(this);
        instanceId = 0;
        return this;
    }
    // Instance ids use 0 for none, while the unit rules around them let 0 through.
    bool IsValid() const { return instanceId != 0; }
};
using SlgNetCmdMineAction = SlgNetCmdInstanceKind<5>;
using SlgNetCmdGimmickRepair = SlgNetCmdInstanceKind<6>;
using SlgNetCmdGimmickClimb = SlgNetCmdInstanceKind<7>;

struct SlgNetCmdUnitCrouch : SlgNetCmdKind<7, 8, 64, 0> {
    SlgNetCmdHeader header;
    SlgNetTransform transform;
    uint8_t pad36[12];
    int32_t flag;
    uint8_t pad[12];
    SlgNetCmdUnitCrouch* Init() {
        SlgNetCmdInitHeader(this);
        transform.Init();
        flag = 0;
        return this;
    }
    bool IsValid() const { return transform.unitId >= 0; }
};

struct SlgNetCmdWeaponSelect : SlgNetCmdKind<7, 11, 32, 0> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int8_t weaponSlot;  // negative: no slot
    uint8_t bytes13[3];
    int32_t alternative;
    uint8_t pad[12];
    SlgNetCmdWeaponSelect* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        weaponSlot = -1;
        std::memset(bytes13, 0, sizeof bytes13);
        alternative = 1;
        return this;
    }
    // A negative slot is a choice of its own and not a missing field, so the slot is left out of
    // the rule.
    bool IsValid() const { return unitId >= 0; }
};

struct SlgNetCmdOccupyStart : SlgNetCmdKind<7, 12, 16, 0> {
    SlgNetCmdHeader header;
    int32_t value;
    int32_t value12;
    SlgNetCmdOccupyStart* Init() {
        SlgNetCmdInitHeader(this);
        value = 0;
        value12 = -1;
        return this;
    }
    // The two fields have different unset marks: `value12` 0 passes, `value` 0 does not.
    bool IsValid() const { return value != 0 && value12 != -1; }
};

// ---- Category 8: AI (route 1, 32 bytes) ----

struct SlgNetCmdAiChangeArea : SlgNetCmdKind<8, 0, 32, 1> {
    SlgNetCmdHeader header;
    int32_t value;
    int32_t word12;
    int32_t area;
    uint8_t bytes20[4];
    uint8_t pad[8];
    SlgNetCmdAiChangeArea* Init() {
        SlgNetCmdInitHeader(this);
        value = -1;
        word12 = 0;
        area = -1;
        std::memset(bytes20, 0, sizeof bytes20);
        return this;
    }
    // Area 4 is the highest: 4 passes, 5 and the unset -1 fail. `value` is not tested.
    bool IsValid() const { return area != -1 && area <= 4; }
};

struct SlgNetCmdAiFocus : SlgNetCmdKind<8, 1, 32, 1> {
    SlgNetCmdHeader header;
    int32_t value;
    int32_t word12;
    uint8_t bytes16[8];
    uint8_t pad[8];
    SlgNetCmdAiFocus* Init() {
        SlgNetCmdInitHeader(this);
        value = -1;
        word12 = -1;
        std::memset(bytes16, 0, sizeof bytes16);
        return this;
    }
    // Only `value` is required; `word12` may stay -1.
    bool IsValid() const { return value != -1; }
};

// ---- Category 9: potentials (route 2) ----

template <uint8_t I>
struct SlgNetCmdPotentialKind : SlgNetCmdKind<9, I, 32, 2> {
    SlgNetCmdHeader header;
    int32_t potential;
    int32_t unitId;
    // A payload field apart from the header's sender byte. It starts at 0 and is not tested, so a
    // member the sender forgot to enter reads as 0.
    int32_t senderMember;
    uint8_t pad[12];
    SlgNetCmdPotentialKind* Init() {
        SlgNetCmdInitHeader(this);
        potential = -1;
        unitId = -1;
        senderMember = 0;
        return this;
    }
    bool IsValid() const { return potential != -1 && unitId >= 0; }
};
using SlgNetCmdPotentialUse = SlgNetCmdPotentialKind<0>;
using SlgNetCmdPotentialEnd = SlgNetCmdPotentialKind<1>;

// Names a unit but no potential, so unlike 9/1 it cannot single one out.
struct SlgNetCmdPotentialClear : SlgNetCmdKind<9, 2, 16, 2> {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t senderMember;
    SlgNetCmdPotentialClear* Init() {
        SlgNetCmdInitHeader(this);
        unitId = -1;
        senderMember = 0;
        return this;
    }
    bool IsValid() const { return unitId >= 0; }
};

// ---- Category 10: map object states ----

struct SlgNetCmdMapObjectStates : SlgNetCmdKind<10, 6, 80, 1> {
    static constexpr int32_t kMaxEntries = 32;
    SlgNetCmdHeader header;
    int32_t flags;
    int32_t count;
    int16_t entries[kMaxEntries];
    SlgNetCmdMapObjectStates* Init() {
        SlgNetCmdInitHeader(this);
        flags = 0;
        count = 0;
        std::memset(entries, 0, sizeof entries);
        return this;
    }
    // A packet has all 32 entries whatever `count` says: 8 + 4 + 4 + 32 * 2 = 80, and another size
    // in the header fails. A count of 32 passes, 33 does not.
    bool IsValid() const { return SlgNetCmdHeaderIs(this, 80, 1, 1) && count < 33; }
};

// ---- Category 12: orders ----

struct SlgNetCmdOrderRequest : SlgNetCmdKind<12, 0, 32, 2> {
    SlgNetCmdHeader header;
    int32_t order;
    uint8_t player;
    uint8_t pad13[3];
    int32_t targetMember;
    int32_t requestingMember;
    int8_t side;
    uint8_t value;
    uint8_t pad[6];
    SlgNetCmdOrderRequest* Init() {
        SlgNetCmdInitHeader(this);
        order = -1;
        player = 255;
        targetMember = -1;
        // Starts at 0 and is not tested here, while the 12/2 reply starts its own at -1 and
        // insists on a real one.
        requestingMember = 0;
        side = -1;
        value = 0;
        return this;
    }
    // Order 0 is legal. `player` 255 and `targetMember` -1 pass, so a handler has to expect an
    // order that names neither.
    bool IsValid() const { return order != -1 && side != -1; }
};

struct SlgNetCmdOrderCancel : SlgNetCmdKind<12, 1, 16, 2> {
    SlgNetCmdHeader header;
    int32_t order;
    uint8_t pad[4];
    SlgNetCmdOrderCancel* Init() {
        SlgNetCmdInitHeader(this);
        order = -1;
        return this;
    }
    bool IsValid() const { return order != -1; }
};

struct SlgNetCmdOrderReply : SlgNetCmdKind<12, 2, 32, 1> {
    static constexpr int32_t kExecuted = 2;
    static constexpr int32_t kRefused = 3;
    SlgNetCmdHeader header;
    int32_t order;
    int32_t result;
    int32_t requestingMember;
    uint8_t pad[12];
    SlgNetCmdOrderReply* Init() {
        SlgNetCmdInitHeader(this);
        order = -1;
        result = 0;
        requestingMember = -1;
        return this;
    }
    // The replier has to enter the member that asked; the -1 from `Init` fails. Result 0 counts as
    // no answer.
    bool IsValid() const { return order != -1 && result != 0 && requestingMember >= 0; }
};

// 12/3 and 12/5: an order and a player.
template <uint8_t I>
struct SlgNetCmdOrderPlayerKind : SlgNetCmdKind<12, I, 16, 0> {
    SlgNetCmdHeader header;
    int32_t order;
    int8_t player;
    uint8_t pad[3];
    // Returns the shared base, which has no `IsValid`; 12/3 and 12/5 each bring their own.
    SlgNetCmdOrderPlayerKind* Init() {
        SlgNetCmdInitHeader(this);
        order = -1;
        player = -1;
        return this;
    }
};
struct SlgNetCmdOrderExecuted : SlgNetCmdOrderPlayerKind<3> {
    // An executed order has to name its player; the 12/5 notice lets the player stay -1.
    bool IsValid() const { return order != -1 && player != -1; }
};
struct SlgNetCmdOrderNotify : SlgNetCmdOrderPlayerKind<5> {
    bool IsValid() const { return order != -1; }
};

struct SlgNetCmdOrderApply : SlgNetCmdKind<12, 4, 32, 0> {
    SlgNetCmdHeader header;
    int32_t order;
    int8_t player;
    uint8_t pad13[3];
    int32_t memberId;
    uint8_t pad[12];
    SlgNetCmdOrderApply* Init() {
        SlgNetCmdInitHeader(this);
        order = -1;
        player = -1;
        memberId = -1;
        return this;
    }
    // `player` and `memberId` may both stay -1; only the order itself is required.
    bool IsValid() const { return order != -1; }
};

// The least size of a packet of (category, id) as the kinds above lay them out (2/24: its
// head); 0 for a kind that does not exist.
uint32_t SlgNetCmdMinSize(uint8_t category, uint8_t id);
