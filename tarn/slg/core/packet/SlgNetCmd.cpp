/*
 * Sets the starting values of the game's network packets, converts attack packets to and from shot
 * records, and fixes each packet's byte layout at compile time. An Init writes the header first
 * and then the payload, and returns the packet so that calls can be chained. The attack packet
 * with shots has a variable length, so its shot count and header size must change together, which
 * SetShotCount takes care of. For a received packet, SlgNetCmdMinSize gives the fewest bytes its
 * kind needs.
 */
#include "tarn/slg/core/packet/SlgNetCmd.h"

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"

namespace {

// Weapons whose record has this type are taken out of a roster by Fill.
constexpr int32_t kClearedWeaponType = 31;
// While this game flag is set, Fill leaves the roster's weapons as they are.
constexpr int32_t kRosterGameFlag = 6;

void setVector(float* v, float x, float y, float z, float w) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

// Tells whether a weapon slot holds a type that Fill must empty. A slot with the top bit set, such
// as the empty value 0xFFFF, is negative as int16 and is answered without a lookup. Otherwise the
// low 11 bits are the weapon's index: 0x0805 looks up entry 5. A missing entry or record counts as
// not cleared.
bool isClearedWeapon(uint16_t slot) {
    if (static_cast<int16_t>(slot) < 0)
        return false;
    const BmWeaponEntry* weapon = BmGetWeaponEntry(slot & 0x7ff);
    return weapon && weapon->record && BmRd32(weapon->record, 16) == kClearedWeaponType;
}

}  // namespace

// Copies the whole roster and then empties the cleared weapon slots in the copy, so the caller's
// save stays as it was. The header and memberId are not written here.
void SlgNetCmdDeployRoster::Fill(const BmArmySave& roster) {
    std::memcpy(&army, &roster, sizeof army);
    const BmGameInfo* info = BmGetGameInfo();
    // Weapons are kept only if game info exists and the flag is set; with no game info the slots
    // are still filtered.
    if (info && info->IsFlagSet(kRosterGameFlag))
        return;
    for (BmMemberSave& member : army.members) {
        // Members not in use keep whatever their weapon slots contain.
        if (member.inUse == 0)
            continue;
        for (uint16_t& slot : member.weapons)
            if (isClearedWeapon(slot))
                slot = 0xFFFF;
    }
}

// Takes the army as given, without Fill's weapon filter, and adds the member it belongs to. The
// header is left alone here too.
void SlgNetCmdDeployRoster::SetArmy(const BmArmySave& slice, int32_t ownMemberId) {
    std::memcpy(&army, &slice, sizeof army);
    memberId = ownMemberId;
}

// Gives each parameter a neutral value: ids and half words start at -1, the two bytes at 255, and
// the scale at 1 rather than 0.
SlgNetCmdAttackStart* SlgNetCmdAttackStart::Init() {
    SlgNetCmdInitHeader(this);
    SlgNetAttackParams& p = params;
    p.position[0] = p.position[1] = p.position[2] = 0.0f;
    p.scale = 1.0f;
    p.word32 = 0;
    p.targetId = -1;
    p.word40 = -1;
    p.value44 = 0.0f;
    for (int32_t& w : p.words)
        w = 0;
    p.half72 = p.half74 = -1;
    p.byte76 = p.byte77 = 255;
    value80 = value84 = 0;
    return this;
}

// Leaves a packet with no shots that does not yet pass IsValid, because attackKey is still -1. The
// caller has to set the key before sending.
SlgNetCmdAttackShots* SlgNetCmdAttackShots::Init() {
    SlgNetCmdInitHeader(this);
    setVector(position, 0.0f, 0.0f, 0.0f, 1.0f);
    setVector(second, 0.0f, 0.0f, 0.0f, 1.0f);
    word48 = 0;
    flags = 0;
    attackKey = -1;
    mode = 0;
    word68 = 0;
    bytes65[0] = bytes65[1] = bytes65[2] = 0;
    for (SlgNetShotRecord& shot : shots)
        shot.Init();
    // Must follow the header setup, since it replaces the header's size with that of a packet
    // without shots.
    SetShotCount(0);
    return this;
}

// Sets the count and the matching header size together. A count outside 0 to kMaxShots is ignored
// without notice, so the old count and size stay; the shot records themselves are never touched.
void SlgNetCmdAttackShots::SetShotCount(int32_t n) {
    if (n < 0 || n > kMaxShots)
        return;
    shotCount = static_cast<uint8_t>(n);
    NetworkPacket::SetSize(&header, kHeadSize + kShotSize * static_cast<uint32_t>(n));
}

// The size must match the count exactly, where CopyFrom accepts a larger one. The count is tested
// first, and a packet with key -1 or a mode outside 0 to 2 is refused.
bool SlgNetCmdAttackShots::IsValid() const {
    // Every shot record passes the attack's shot check (it accepts any record).
    return shotCount <= kMaxShots && header.size == kHeadSize + kShotSize * shotCount &&
           attackKey != -1 && mode >= 0 && mode <= 2;
}

// Copies only the head and the shots in use, so records past the count keep their old contents. If
// the source is this packet, has too many shots, or claims fewer bytes than its count needs,
// nothing is copied and the caller is not told.
void SlgNetCmdAttackShots::CopyFrom(const SlgNetCmdAttackShots& o) {
    const uint32_t used = kHeadSize + kShotSize * o.shotCount;
    if (&o == this || o.shotCount > kMaxShots || o.header.size < used)
        return;
    SlgNetCmdCopy(this, &o, used);
}

SlgNetCmdDamage* SlgNetCmdDamage::Init() {
    SlgNetCmdInitHeader(this);
    damage.Init();
    return this;
}

// Uses -1 for ids and keys and 255 for the unit number as starting values, because 0 could be a
// real one.
SlgNetCmdSpawnUnit* SlgNetCmdSpawnUnit::Init() {
    SlgNetCmdInitHeader(this);
    setVector(position, 0.0f, 0.0f, 0.0f, 1.0f);
    rotation[0] = rotation[1] = rotation[2] = 0;
    memberId = -1;
    player = -1;
    entryPoint = -1;
    serial = 0;
    unitNumber = 255;
    lookupMode = 0;
    keyA = keyB = -1;
    return this;
}

// Starts with the same fields as the attack packet with shots, up to the key, but carries no
// shots, so its size is fixed.
SlgNetCmdAttackTrack* SlgNetCmdAttackTrack::Init() {
    SlgNetCmdInitHeader(this);
    setVector(position, 0.0f, 0.0f, 0.0f, 1.0f);
    setVector(second, 0.0f, 0.0f, 0.0f, 1.0f);
    word48 = 0;
    flags = 0;
    attackKey = -1;
    return this;
}

SlgNetCmdStrikeAdd* SlgNetCmdStrikeAdd::Init() {
    SlgNetCmdInitHeader(this);
    setVector(position, 0.0f, 0.0f, 0.0f, 1.0f);
    strikeId = 0;
    value = 0;
    kind = 0;
    player = 0;
    weaponCode = -1;
    delay = -1;
    return this;
}

// Both vectors start at the origin with w = 1, and word64 is the only field that starts at -1.
SlgNetCmdCameraSync* SlgNetCmdCameraSync::Init() {
    SlgNetCmdInitHeader(this);
    word16 = word20 = 0;
    setVector(first, 0.0f, 0.0f, 0.0f, 1.0f);
    setVector(second, 0.0f, 0.0f, 0.0f, 1.0f);
    word64 = -1;
    word68 = 0;
    values72[0] = values72[1] = 0.0f;
    word80 = 0;
    values84[0] = values84[1] = 0.0f;
    return this;
}

// ---- Layouts ----

#define SLG_NET_SIZE(T, n) static_assert(sizeof(T) == (n) && T::kSize == (n))
// Each line compares the struct's real size and its declared kSize with the same number. A field
// added or a change in padding then stops the build instead of shifting bytes between sender and
// receiver.
SLG_NET_SIZE(SlgNetCmdControlFlagSet, 16);
SLG_NET_SIZE(SlgNetCmdControlFlagClear, 16);
SLG_NET_SIZE(SlgNetCmdDeployRoster, 7888);
SLG_NET_SIZE(SlgNetCmdPairList, 144);
SLG_NET_SIZE(SlgNetCmdPlacementSlots, 256);
SLG_NET_SIZE(SlgNetCmdMissionSelect, 32);
SLG_NET_SIZE(SlgNetCmdPlayerSetup, 16);
SLG_NET_SIZE(SlgNetCmdMemberTable, 2416);
SLG_NET_SIZE(SlgNetCmdGameRecord, 144);
SLG_NET_SIZE(SlgNetCmdEndPhase, 16);
SLG_NET_SIZE(SlgNetCmdSelectRequest, 16);
SLG_NET_SIZE(SlgNetCmdSelectDeny, 16);
SLG_NET_SIZE(SlgNetCmdSelectGrant, 16);
SLG_NET_SIZE(SlgNetCmdEndUnitAction, 48);
SLG_NET_SIZE(SlgNetCmdUnitLost, 32);
SLG_NET_SIZE(SlgNetCmdAimStart, 48);
SLG_NET_SIZE(SlgNetCmdAimCancel, 48);
SLG_NET_SIZE(SlgNetCmdAimRotate, 32);
SLG_NET_SIZE(SlgNetCmdAttackStart, 96);
SLG_NET_SIZE(SlgNetCmdAttackAbort, 16);
SLG_NET_SIZE(SlgNetCmdAttackShots, 1104);
SLG_NET_SIZE(SlgNetCmdDamage, 112);
SLG_NET_SIZE(SlgNetCmdUnitMotion, 48);
SLG_NET_SIZE(SlgNetCmdRotateY, 32);
SLG_NET_SIZE(SlgNetCmdRotateHead, 32);
SLG_NET_SIZE(SlgNetCmdStopRotate, 32);
SLG_NET_SIZE(SlgNetCmdReinforceRequest, 32);
SLG_NET_SIZE(SlgNetCmdReinforceReply, 32);
SLG_NET_SIZE(SlgNetCmdSpawnUnit, 80);
SLG_NET_SIZE(SlgNetCmdReinforceResult, 16);
SLG_NET_SIZE(SlgNetCmdGameOverCheck, 32);
SLG_NET_SIZE(SlgNetCmdOccupy, 48);
SLG_NET_SIZE(SlgNetCmdBattleResult, 32);
SLG_NET_SIZE(SlgNetCmdStatusFlagA, 16);
SLG_NET_SIZE(SlgNetCmdGuard, 16);
SLG_NET_SIZE(SlgNetCmdRideRequest, 16);
SLG_NET_SIZE(SlgNetCmdRideReply, 16);
SLG_NET_SIZE(SlgNetCmdValue, 16);
SLG_NET_SIZE(SlgNetCmdHpChange, 32);
SLG_NET_SIZE(SlgNetCmdResupply, 16);
SLG_NET_SIZE(SlgNetCmdAttackTrack, 64);
SLG_NET_SIZE(SlgNetCmdStrikeAdd, 48);
SLG_NET_SIZE(SlgNetCmdStrikeDone, 16);
SLG_NET_SIZE(SlgNetCmdStrikeFlag, 16);
SLG_NET_SIZE(SlgNetCmdInterceptCamera, 16);
SLG_NET_SIZE(SlgNetCmdCameraAction, 32);
SLG_NET_SIZE(SlgNetCmdCameraSync, 96);
SLG_NET_SIZE(SlgNetCmdCameraMode, 16);
SLG_NET_SIZE(SlgNetCmdUnitNumber, 16);
SLG_NET_SIZE(SlgNetCmdMemberBonus, 32);
SLG_NET_SIZE(SlgNetCmdBattleArea, 16);
SLG_NET_SIZE(SlgNetCmdInterceptRequest, 32);
SLG_NET_SIZE(SlgNetCmdInterceptRelease, 16);
SLG_NET_SIZE(SlgNetCmdInterceptDeny, 16);
SLG_NET_SIZE(SlgNetCmdInterceptSet, 32);
SLG_NET_SIZE(SlgNetCmdInterceptSync, 32);
SLG_NET_SIZE(SlgNetCmdScoutSetA, 16);
SLG_NET_SIZE(SlgNetCmdScoutFound, 48);
SLG_NET_SIZE(SlgNetCmdScoutLost, 32);
SLG_NET_SIZE(SlgNetCmdBriefing, 32);
SLG_NET_SIZE(SlgNetCmdGimmickSyncFrame, 16);
SLG_NET_SIZE(SlgNetCmdMine, 32);
SLG_NET_SIZE(SlgNetCmdReactSearchLight, 64);
SLG_NET_SIZE(SlgNetCmdGimmickBreak, 16);
SLG_NET_SIZE(SlgNetCmdGimmickNotify, 16);
SLG_NET_SIZE(SlgNetCmdUnitTransform, 48);
SLG_NET_SIZE(SlgNetCmdUnitChangeState, 64);
SLG_NET_SIZE(SlgNetCmdUnitRepair, 80);
SLG_NET_SIZE(SlgNetCmdUnitMedical, 80);
SLG_NET_SIZE(SlgNetCmdMineAction, 16);
SLG_NET_SIZE(SlgNetCmdUnitCrouch, 64);
SLG_NET_SIZE(SlgNetCmdWeaponSelect, 32);
SLG_NET_SIZE(SlgNetCmdOccupyStart, 16);
SLG_NET_SIZE(SlgNetCmdAiChangeArea, 32);
SLG_NET_SIZE(SlgNetCmdAiFocus, 32);
SLG_NET_SIZE(SlgNetCmdPotentialUse, 32);
SLG_NET_SIZE(SlgNetCmdPotentialClear, 16);
SLG_NET_SIZE(SlgNetCmdMapObjectStates, 80);
SLG_NET_SIZE(SlgNetCmdOrderRequest, 32);
SLG_NET_SIZE(SlgNetCmdOrderCancel, 16);
SLG_NET_SIZE(SlgNetCmdOrderReply, 32);
SLG_NET_SIZE(SlgNetCmdOrderExecuted, 16);
SLG_NET_SIZE(SlgNetCmdOrderApply, 32);
SLG_NET_SIZE(SlgNetCmdOrderNotify, 16);
#undef SLG_NET_SIZE

// The size checks alone would miss two fields that swap places, so the offsets of chosen fields
// are pinned as well.
static_assert(offsetof(SlgNetCmdDeployRoster, memberId) == 7880);
// currentSquad sits inside the nested save, so its place in the packet is the army's offset plus
// its offset in the save.
static_assert(offsetof(SlgNetCmdDeployRoster, army) + offsetof(BmArmySave, currentSquad) == 7856);
static_assert(offsetof(SlgNetCmdPairList, memberId) == 136 &&
              offsetof(SlgNetCmdPairList, value) == 140);
static_assert(offsetof(SlgNetCmdPlacementSlots, slotBytes) == 172);
static_assert(offsetof(SlgNetCmdMissionSelect, flag) == 12);
static_assert(offsetof(SlgNetCmdEndUnitAction, value) == 36);
static_assert(offsetof(SlgNetCmdAttackStart, params) == 16 &&
              offsetof(SlgNetCmdAttackStart, value80) == 80);
// These offsets count from params, which starts at byte 16: targetId is at 16 + 20 = 36 in the
// packet, and half72 at 16 + 56 = 72.
static_assert(offsetof(SlgNetAttackParams, targetId) == 20 &&
              offsetof(SlgNetAttackParams, half72) == 56);
// The shots start at byte 80 of 1104, which leaves 1024 bytes for a full set of records.
static_assert(offsetof(SlgNetCmdAttackShots, attackKey) == 56 &&
              offsetof(SlgNetCmdAttackShots, shotCount) == 64 &&
              offsetof(SlgNetCmdAttackShots, shots) == 80);
static_assert(offsetof(SlgNetShotRecord, flags) == 40);
// The damage record starts at 16, so targetId lies 24 bytes into it and targetKind 68 bytes into
// it.
static_assert(offsetof(SlgNetCmdDamage, damage) == 16 &&
              offsetof(SlgNetCmdDamage, damage) + offsetof(SlgNetDamageRecord, targetId) == 40 &&
              offsetof(SlgNetCmdDamage, damage) + offsetof(SlgNetDamageRecord, targetKind) == 84);
static_assert(offsetof(SlgNetCmdUnitMotion, motionKind) == 44);
static_assert(offsetof(SlgNetCmdSpawnUnit, memberId) == 48 &&
              offsetof(SlgNetCmdSpawnUnit, keyB) == 64);
static_assert(offsetof(SlgNetCmdOccupy, value) == 40 && offsetof(SlgNetCmdOccupy, memberId) == 45);
static_assert(offsetof(SlgNetCmdStrikeAdd, weaponCode) == 42 &&
              offsetof(SlgNetCmdStrikeAdd, delay) == 44);
static_assert(offsetof(SlgNetCmdCameraSync, word64) == 64 &&
              offsetof(SlgNetCmdCameraSync, values84) == 84);
static_assert(offsetof(SlgNetCmdScoutFound, senderMember) == 36);
static_assert(offsetof(SlgNetCmdScoutLost, senderMember) == 28);
static_assert(offsetof(SlgNetCmdBriefing, player) == 18);
static_assert(offsetof(SlgNetCmdMine, mineIndex) == 31);
static_assert(offsetof(SlgNetCmdUnitChangeState, state) == 48);
static_assert(offsetof(SlgNetCmdUnitRepair, target) == 64 &&
              offsetof(SlgNetCmdUnitRepair, targetB) == 68);
static_assert(offsetof(SlgNetCmdWeaponSelect, alternative) == 16);
static_assert(offsetof(SlgNetCmdAiChangeArea, area) == 16);
static_assert(offsetof(SlgNetCmdOrderRequest, side) == 24);
static_assert(offsetof(SlgNetCmdOrderApply, memberId) == 16);

namespace {

// Searches a list of packet types at run time by category and id, with no table to keep beside the
// types.
template <class... T>
struct KindList {
    // The fold over || tests the types in order and stops at the first match, whose comma
    // expression stores the size before giving true. With no match, size stays 0, so 0 means an
    // unknown kind.
    static uint32_t Find(uint8_t category, uint8_t id) {
        uint32_t size = 0;
        static_cast<void>(
            ((T::kCategory == category && T::kId == id ? (size = T::kSize, true) : false) || ...));
        return size;
    }
};

using AllKinds = KindList<
    SlgNetCmdControlFlagSet, SlgNetCmdControlFlagClear, SlgNetCmdDeployRoster, SlgNetCmdPairList,
    SlgNetCmdPlacementSlots, SlgNetCmdMissionSelect, SlgNetCmdPlayerSetup, SlgNetCmdMemberTable,
    SlgNetCmdGameRecord, SlgNetCmdEndPhase, SlgNetCmdSelectRequest, SlgNetCmdSelectDeny,
    SlgNetCmdSelectGrant, SlgNetCmdEndUnitAction, SlgNetCmdUnitLost, SlgNetCmdAimStart,
    SlgNetCmdAimCancel, SlgNetCmdAimRotate, SlgNetCmdAttackStart, SlgNetCmdAttackAbort,
    SlgNetCmdDamage, SlgNetCmdUnitMotion, SlgNetCmdRotateY, SlgNetCmdRotateHead,
    SlgNetCmdStopRotate, SlgNetCmdReinforceRequest, SlgNetCmdReinforceReply, SlgNetCmdSpawnUnit,
    SlgNetCmdReinforceResult, SlgNetCmdGameOverCheck, SlgNetCmdOccupy, SlgNetCmdBattleResult,
    SlgNetCmdStatusFlagA, SlgNetCmdGuard, SlgNetCmdRideRequest, SlgNetCmdRideReply, SlgNetCmdValue,
    SlgNetCmdHpChange, SlgNetCmdResupply, SlgNetCmdAttackTrack, SlgNetCmdStrikeAdd,
    SlgNetCmdStrikeDone, SlgNetCmdStrikeFlag, SlgNetCmdInterceptCamera, SlgNetCmdCameraAction,
    SlgNetCmdCameraSync, SlgNetCmdCameraMode, SlgNetCmdUnitNumber, SlgNetCmdMemberBonus,
    SlgNetCmdBattleArea, SlgNetCmdInterceptRequest, SlgNetCmdInterceptRelease,
    SlgNetCmdInterceptClaim, SlgNetCmdInterceptStart, SlgNetCmdInterceptGrant,
    SlgNetCmdInterceptDeny, SlgNetCmdInterceptReleased, SlgNetCmdInterceptClaimGrant,
    SlgNetCmdInterceptClaimDeny, SlgNetCmdInterceptStarted, SlgNetCmdInterceptSet,
    SlgNetCmdInterceptSync, SlgNetCmdScoutSetA, SlgNetCmdScoutSetB, SlgNetCmdScoutFound,
    SlgNetCmdScoutLost, SlgNetCmdBriefing, SlgNetCmdGimmickSyncFrame, SlgNetCmdMine,
    SlgNetCmdReactSearchLight, SlgNetCmdGimmickBreak, SlgNetCmdGimmickExplode,
    SlgNetCmdGimmickNotify, SlgNetCmdGimmickContact, SlgNetCmdGimmickToggle, SlgNetCmdUnitTransform,
    SlgNetCmdUnitChangeState, SlgNetCmdUnitRepair, SlgNetCmdUnitMedical, SlgNetCmdUnitClimb,
    SlgNetCmdMineAction, SlgNetCmdGimmickRepair, SlgNetCmdGimmickClimb, SlgNetCmdUnitCrouch,
    SlgNetCmdUnitStandUp, SlgNetCmdUnitWarp, SlgNetCmdWeaponSelect, SlgNetCmdOccupyStart,
    SlgNetCmdAiChangeArea, SlgNetCmdAiFocus, SlgNetCmdPotentialUse, SlgNetCmdPotentialEnd,
    SlgNetCmdPotentialClear, SlgNetCmdMapObjectStates, SlgNetCmdOrderRequest, SlgNetCmdOrderCancel,
    SlgNetCmdOrderReply, SlgNetCmdOrderExecuted, SlgNetCmdOrderApply, SlgNetCmdOrderNotify>;

}  // namespace

// Gives the smallest size a packet of this kind may have, or 0 for a kind it doesn't know. A new
// fixed-size kind must be added to AllKinds, or it will be answered as unknown.
uint32_t SlgNetCmdMinSize(uint8_t category, uint8_t id) {
    // A packet with few shots is shorter than kSize, so the head is the minimum. That is why this
    // type is handled here and left out of AllKinds.
    if (category == SlgNetCmdAttackShots::kCategory && id == SlgNetCmdAttackShots::kId)
        return SlgNetCmdAttackShots::kHeadSize;
    if (category == 8 && id == 2)  // receive only, no payload read
        return sizeof(SlgNetCmdHeader);
    return AllKinds::Find(category, id);
}

// Unpacks the packet into a shot record, with the second vector becoming the velocity. A null
// record is ignored.
void SlgNetCmdAttackShots::ToRecord(SlgShotRecord* r) const {
    if (!r)
        return;
    // Resets the record before anything is stored, because the fields and hit items are then
    // written on top of that state.
    r->Init();
    std::memcpy(r->origin, position, sizeof r->origin);
    std::memcpy(r->velocity, second, sizeof r->velocity);
    r->duration = word48;
    r->stateFlags = static_cast<uint32_t>(flags);
    r->shotId = attackKey;
    r->packetKind = mode;
    // The count is one byte and IsValid is not called here, so it is limited again; a count of 255
    // must not read past the array.
    const int32_t n = shotCount <= kMaxShots ? shotCount : kMaxShots;
    for (int32_t i = 0; i < n; ++i)
        if (SlgHitItem* item = r->AddHitItem())
            *item = shots[i];
}

// Packs a shot record for the given route, the reverse of ToRecord. The key comes from the record,
// so a record with shotId -1 gives a packet that IsValid refuses.
void SlgNetCmdAttackShots::FromRecord(const SlgShotRecord& r, uint8_t route) {
    Init();
    // The route goes in after Init, which sets up the header anew.
    NetworkPacket::SetRoute(&header, route);
    std::memcpy(position, r.origin, sizeof position);
    std::memcpy(second, r.velocity, sizeof second);
    word48 = r.duration;
    flags = static_cast<int32_t>(r.stateFlags);
    attackKey = r.shotId;
    mode = r.packetKind;
    // Brings the item count into 0 to kMaxShots: -1 becomes 0, and items beyond the maximum are
    // dropped without notice.
    const int32_t n = r.itemCount < 0 ? 0 : r.itemCount > kMaxShots ? kMaxShots : r.itemCount;
    for (int32_t i = 0; i < n; ++i)
        shots[i] = r.items[i];
    // Comes last to set count and size for the copied shots; n is already in range, so the call
    // can't be ignored.
    SetShotCount(n);
}

// Fills the same fields as the version with shots, except for the packet kind and the hit items,
// which stay as the record's Init left them.
void SlgNetCmdAttackTrack::ToRecord(SlgShotRecord* r) const {
    if (!r)
        return;
    r->Init();
    std::memcpy(r->origin, position, sizeof r->origin);
    std::memcpy(r->velocity, second, sizeof r->velocity);
    r->duration = word48;
    r->stateFlags = static_cast<uint32_t>(flags);
    r->shotId = attackKey;
}

// Takes no route, so a caller that needs one must set it after this call, since Init sets up the
// header again. The record's packet kind and hit items are not carried over.
void SlgNetCmdAttackTrack::FromRecord(const SlgShotRecord& r) {
    Init();
    std::memcpy(position, r.origin, sizeof position);
    std::memcpy(second, r.velocity, sizeof second);
    word48 = r.duration;
    flags = static_cast<int32_t>(r.stateFlags);
    attackKey = r.shotId;
}
