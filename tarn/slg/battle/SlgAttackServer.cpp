/*
 * Turns attack descriptions and received attack records into running attacks, and reports their
 * start, hits and end in packets. An attack links itself into the server's list when constructed
 * and unlinks itself when destroyed, and it owns a list of shots of its own. An attack made from a
 * description draws a new id and fills its record for the start packet; one made from a record
 * copies it and is marked kFromPacket, which keeps it from sending start and end packets. Each
 * frame the server updates its attacks, which update their shots and delete the finished ones.
 */
#include "tarn/slg/battle/SlgAttackServer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgBallisticAttack.h"
#include "tarn/slg/battle/SlgBulletAttack.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgFlameAttack.h"
#include "tarn/slg/battle/SlgRadiationAttack.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgAttackServer* g_server = nullptr;
const SlgShotEffectHooks* g_effects = nullptr;
// Shares the flags word of SlgAttack with kInvalid and kEndSent, so its bit must differ from
// theirs.
constexpr uint32_t kStartSent = 0x10000000;
constexpr uint32_t kWeaponDestroysGimmicks = 0x100;
constexpr uint32_t kMemberBreaksGimmicks = 0x20;

// Without a network process the local member is 0, and attack ids made then carry member 0.
int32_t myMemberId() {
    const NetworkProcess* n = NetworkProcess::GetInstance();
    return n ? n->GetMyMemberId() : 0;
}

}  // namespace

void SlgSetShotEffectHooks(const SlgShotEffectHooks* hooks) {
    g_effects = hooks;
}

const SlgShotEffectHooks* SlgGetShotEffectHooks() {
    return g_effects;
}

// Sorts weapon types 0 to 50 into kinds; a type in that range without a case is a bullet (1). Type
// 18 gives 3 and type 11 gives 4, yet both become ballistic attacks in CreateAttackFromRecord.
// Types 30 to 32, and those out of range, give 0, for which no attack is made.
int32_t SlgAttackKindOfWeaponType(int32_t t) {
    if (t < 0 || t > 50)
        return 0;
    switch (t) {
        case 11:
        case 12:
        case 25:
        case 47:
            return 4;
        case 18:
        case 19:
            return 3;
        case 14:
        case 15:
        case 16:
        case 17:
        case 21:
        case 22:
        case 23:
        case 38:
        case 42:
            return 2;
        case 28:
        case 29:
        case 33:
        case 34:
            return 5;
        case 20:
        case 27:
            return 6;
        case 30:
        case 31:
        case 32:
            return 0;
        default:
            return 1;
    }
}

// ---- Descriptions ----

SlgAttackParam::SlgAttackParam() : memberId(myMemberId()) {}

bool SlgAttackParam::IsValidDescription() const {
    if (area < 0 || memberId < 0 || weaponWord < 0)
        return false;
    // One of the two attacker bits is enough, but the id must be set as well. The virtual test
    // comes last, so it can rely on these base checks.
    if (!((flags & (kAttackerUnit | kAttackerObject)) && attackerId >= 0))
        return false;
    return IsValid();
}

// When the unit or its member is not found, the description stays as it was; a fresh one then
// fails IsValidDescription.
void SlgAttackParam::SetAttackerUnit(int32_t unitId, int32_t slot) {
    SlgDamageUnit* u = SlgDamageFindUnit(unitId);
    const BmMember* m = u ? u->GetDamageMember() : nullptr;
    if (!m)
        return;
    flags |= kAttackerUnit;
    attackerId = unitId;
    // Slot 0x83 has bit 7 set and becomes -1, as does -1 itself. The selected slot is then stored
    // in weaponSlot, while GetWeaponId is passed the -1.
    const int32_t s = (slot & 0x80) ? -1 : slot;
    weaponSlot = static_cast<int8_t>(s < 0 ? m->GetSelectedSlot() : s);
    area = m->GetBattleAreaIndex();
    weaponWord = static_cast<int16_t>(m->GetWeaponId(s));
}

// Leaves area and weaponWord alone. Both start at -1, so the caller must set them before the
// description counts as valid.
void SlgAttackParam::SetAttackerObject(int32_t instanceId) {
    flags |= kAttackerObject;
    attackerId = instanceId;
}

SlgDamageUnit* SlgAttackParam::GetAttackerUnit() const {
    return (flags & kAttackerUnit) ? SlgDamageFindUnit(attackerId) : nullptr;
}

// At least one aim flag is needed. Several may be set together, but kUnitAim also asks for a
// target unit.
bool SlgBulletAttackParam::IsValid() const {
    if (!(flags & (kCameraAim | kUnitAim | kInterceptAim)))
        return false;
    return !(flags & kUnitAim) || targetUnitId >= 0;
}

SlgAttack* SlgBulletAttackParam::CreateAttack(const SlgAttackRecord* record) {
    return new (std::nothrow) SlgBulletAttack(*this, record);
}

SlgAttack* SlgAreaAttackParam::CreateAttack(const SlgAttackRecord* record) {
    return new (std::nothrow) SlgAreaAttack(*this, record);
}

// ---- Shots ----

SlgAttackShot::SlgAttackShot(SlgAttack* owner) : tag(YqMakeTag("BASE")), attack(owner) {
    record.Init();
}

SlgAttackShot::~SlgAttackShot() {
    tag = YqMakeTag("DEAD");
}

// ---- Attacks ----

SlgAttack::SlgAttack(const SlgAttackParam& p, const SlgAttackRecord* r) : tag(YqMakeTag("BASE")) {
    tag = YqMakeTag("SATK");
    SvMtxIdentity(&attackerMatrix);
    attackRecord.Init();
    // Linking comes before the checks, so an attack marked kInvalid below is in the list too;
    // Update and Draw pass over it by that flag.
    if (g_server)
        g_server->Link(this);
    if (r) {
        attackRecord = *r;
        std::memcpy(&targetPoint, r->targetPoint, sizeof targetPoint);
        attackerKind = (r->flags & SlgAttackParam::kAttackerUnit) ? 1 : 2;
        attackerId = r->attackerId;
        interception = r->interception;
        extra = r->extra;
        range = r->range;
        targetModeValue = r->targetModeValue;
        targetModeKind = r->targetModeKind;
        count = r->count;
        attackId = r->attackId;
        weaponWord = r->weaponWord;
        area = r->area;
        weaponSlot = r->weaponSlot;
        // The low 11 bits of the weapon word pick the entry: word 0x0803 looks up entry 3.
        weapon = weaponWord >= 0 ? BmGetWeaponEntry(weaponWord & 0x7ff) : nullptr;
        byteFlags |= kFromPacket;
        refreshMuzzle();
        return;
    }
    if (!p.IsValidDescription()) {
        flags |= kInvalid;
        return;
    }
    // Without a server the serial part stays 0, so member 2 gets id 0x2000.
    attackId = g_server ? g_server->NewAttackId() : static_cast<int16_t>(p.memberId << 12);
    weaponWord = p.weaponWord;
    weapon = BmGetWeaponEntry(weaponWord & 0x7ff);
    area = p.area;
    weaponSlot = p.weaponSlot;
    attackerKind = (p.flags & SlgAttackParam::kAttackerUnit) ? 1 : 2;
    attackerId = p.attackerId;
    interception = p.interception;
    extra = p.extra;
    count = p.count;
    targetPoint = p.targetPoint;
    const SlgDamageUnit* u = p.GetAttackerUnit();
    const BmMember* m = u ? u->GetDamageMember() : nullptr;
    if (m) {
        // A unit's member supplies the range itself. For other attackers it is the weapon's
        // maximum range times a scale from the common weapon record, or times 1.0 without that
        // record.
        range = m->GetShootRangeMax(weaponSlot);
    } else {
        const BmRecordSlot* common = BmGetWeaponCommonInfo();
        const float scale = common && common->record ? BmRdF(common->record, 4) : 1.0f;
        range = SlgWeaponMaxRange(weapon) * scale;
    }
    // Copies the state into the record that SendStartPacket sends. Constructors of derived classes
    // run after this, so one that changes a field here must change attackRecord too.
    std::memcpy(attackRecord.targetPoint, &targetPoint, sizeof targetPoint);
    attackRecord.flags = p.flags;
    attackRecord.attackerId = attackerId;
    attackRecord.interception = interception;
    attackRecord.extra = extra;
    attackRecord.range = range;
    attackRecord.targetModeValue = targetModeValue;
    attackRecord.targetModeKind = targetModeKind;
    attackRecord.count = count;
    attackRecord.attackId = attackId;
    attackRecord.weaponWord = weaponWord;
    attackRecord.area = area;
    attackRecord.weaponSlot = weaponSlot;
    refreshMuzzle();
}

SlgAttack::~SlgAttack() {
    // The end packet needs the attack id and flags, so it goes out first. The derived part of the
    // attack is already gone here, so destructors of the remaining shots must not use it.
    SendEndPacket();
    if (g_server)
        g_server->Unlink(this);
    while (SlgAttackShot* s = shotHead) {
        shotHead = s->next;
        delete s;
    }
    shotTail = nullptr;
    tag = YqMakeTag("DEAD");
}

// Starts from the unit's position and then lets the muzzle hook replace it. attackerMatrix keeps
// the unit's position and no rotation, whatever the hook gives. Attacks of map objects keep the
// default muzzle.
void SlgAttack::refreshMuzzle() {
    if (attackerKind != 1)
        return;
    if (SlgDamageUnit* u = SlgDamageFindUnit(attackerId)) {
        u->GetDamagePosition(&muzzle);
        SvMtxIdentity(&attackerMatrix);
        SvMtxSetTranslation(&attackerMatrix, &muzzle);
    }
    if (g_effects && g_effects->muzzlePoint)
        g_effects->muzzlePoint(attackerId, &muzzle);
}

SlgDamageUnit* SlgAttack::GetAttackerUnit() const {
    return attackerKind == 1 ? SlgDamageFindUnit(attackerId) : nullptr;
}

int32_t SlgAttack::GetWeaponType() const {
    return SlgWeaponType(weapon);
}

// Id 0x3005 is serial 5 of member 3, so it is an own attack only where the local member is 3.
bool SlgAttack::IsOwnAttack() const {
    return ((static_cast<uint16_t>(attackId) >> 12) & 0xf) == myMemberId();
}

void SlgAttack::Update() {
    if (flags & kInvalid)
        return;
    for (SlgAttackShot* s = shotHead; s;) {
        // Read before the update because the shot may be deleted below. Shots added while the last
        // one updates have their first update in the next call.
        SlgAttackShot* next = s->next;
        s->Update();
        if (s->flags & SlgAttackShot::kDone) {
            // The links are read from the shot again instead of using `next`, so a shot appended
            // during its update stays in the list.
            if (s->prev)
                s->prev->next = s->next;
            else
                shotHead = s->next;
            if (s->next)
                s->next->prev = s->prev;
            else
                shotTail = s->prev;
            delete s;
        }
        s = next;
    }
}

void SlgAttack::Draw() {
    if (flags & kInvalid)
        return;
    for (SlgAttackShot* s = shotHead; s; s = s->next)
        s->Draw();
}

// Attack id 0x3005 with serial 1 gives 0x30050001. Ids of member 8 and above come out negative, so
// the sign of a shot id says nothing about its validity. The serial is 16 bits wide and wraps to
// 0.
int32_t SlgAttack::NewShotId() {
    ++shotSerial;
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(attackId)) << 16) |
                                shotSerial);
}

// Uses up a serial but adds no shot to the list, so FindShot does not find this id and shotCount
// stays the same.
void SlgAttack::SendFireNotice() {
    auto* record = new (std::nothrow) SlgShotRecord;
    if (!record)
        return;
    record->Init();
    record->packetKind = 1;
    record->shotId = NewShotId();
    SendHitPacket(*record);
    delete record;
}

SlgAttackShot* SlgAttack::NewShot() {
    SlgAttackShot* s = CreateShot();
    if (!s)
        return nullptr;
    // The id is drawn only after the shot exists, so a failed creation uses no serial. The record
    // gets the same id, which ties its hit packets to this shot.
    s->shotId = NewShotId();
    s->record.shotId = s->shotId;
    s->prev = shotTail;
    if (shotTail)
        shotTail->next = s;
    else
        shotHead = s;
    shotTail = s;
    // Counts the shots made, not those alive: Update does not lower it when it removes one.
    ++shotCount;
    return s;
}

SlgAttackShot* SlgAttack::FindShot(int32_t shotId) const {
    for (SlgAttackShot* s = shotHead; s; s = s->next)
        if (s->shotId == shotId)
            return s;
    return nullptr;
}

void SlgAttack::SendStartPacket() {
    // Sent once, and not for an attack that itself came from a packet, which would announce it
    // again.
    if ((flags & (kInvalid | kStartSent)) || (byteFlags & kFromPacket))
        return;
    flags |= kStartSent;
    SlgAttackStartPacket packet;
    std::memset(&packet, 0, sizeof packet);
    NetworkPacket::Init(&packet.header, 2, 22, sizeof packet);
    NetworkPacket::SetRoute(&packet.header, 2);
    packet.record = attackRecord;
    std::memcpy(packet.position, &muzzle, sizeof packet.position);
    NetworkSendPacket(&packet.header);
}

void SlgAttack::SendEndPacket() {
    // An end goes out only after a start, and once. The destructor calls this too, so an earlier
    // call by hand does no harm.
    if (!(flags & kStartSent) || (flags & kEndSent) || (byteFlags & kFromPacket))
        return;
    flags |= kEndSent;
    struct {
        SlgNetCmdHeader header;
        int16_t attackId;
        uint8_t pad[6];
    } packet;
    std::memset(&packet, 0, sizeof packet);
    static_assert(sizeof packet == 16);
    NetworkPacket::Init(&packet.header, 2, 23, sizeof packet);
    NetworkPacket::SetRoute(&packet.header, 2);
    packet.attackId = attackId;
    NetworkSendPacket(&packet.header);
}

// Unlike the start and end packets this does not look at kFromPacket; the caller decides whether
// hits are to be reported.
void SlgAttack::SendHitPacket(const SlgShotRecord& record) {
    auto* packet = new (std::nothrow) SlgAttackHitPacket;
    if (!packet)
        return;
    packet->FromRecord(record);
    NetworkSendPacket(&packet->header);
    delete packet;
}

// The weapon's own flag is enough. Without it, a unit's member with status bit 0x20 also
// qualifies, except with weapon types 21 to 23. Hits on units are passed over.
void SlgAttack::TriggerGimmicks(const SlgShotRecord& record) {
    bool destroys = (SlgWeaponFlags(weapon) & kWeaponDestroysGimmicks) != 0;
    if (!destroys && attackerKind == 1) {
        const int32_t t = GetWeaponType();
        const SlgDamageUnit* u = GetAttackerUnit();
        const BmMember* m = u ? u->GetDamageMember() : nullptr;
        destroys = (t < 21 || t > 23) && m && m->GetSave() &&
                   (m->GetSave()->status & kMemberBreaksGimmicks);
    }
    if (!destroys || !g_effects || !g_effects->destroyGimmick)
        return;
    for (int32_t i = 0; i < record.itemCount && i < SlgShotRecord::kMaxItems; ++i)
        if (record.items[i].targetKind == SlgHitItem::kTargetObject)
            g_effects->destroyGimmick(record.items[i].targetId);
}

void SlgAttackHitPacket::FromRecord(const SlgShotRecord& r) {
    std::memset(this, 0, sizeof *this);
    // The count is limited to 0 to 16 because it sets both the packet size and the copy loop.
    // Three items make 80 + 3 * 64 = 272 bytes.
    const int32_t n = r.itemCount < 0 ? 0 : (r.itemCount > 16 ? 16 : r.itemCount);
    NetworkPacket::Init(&header, 2, 24, kHeadSize + 64u * static_cast<uint32_t>(n));
    NetworkPacket::SetRoute(&header, 2);
    std::memcpy(origin, r.origin, sizeof origin);
    std::memcpy(velocity, r.velocity, sizeof velocity);
    duration = r.duration;
    stateFlags = r.stateFlags;
    shotId = r.shotId;
    packetKind = r.packetKind;
    itemCount = static_cast<int8_t>(n);
    for (int32_t i = 0; i < n; ++i)
        items[i] = r.items[i];
}

// ---- Server ----

SlgAttackServer* SlgAttackServer::GetInstance() {
    return g_server;
}

SlgAttackServer::SlgAttackServer(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SATS"));
    if (g_server)
        YqPrintWarning("[WRR] multi create SlgAttackServer");
    g_server = this;
    ClearFlags(kSkipPhase2 | kSkipDraw);
}

SlgAttackServer::~SlgAttackServer() {
    if (g_server == this) {
        // Must come before the pointer is cleared: each attack unlinks itself through g_server,
        // and DestroyAll relies on that to advance head_. After Kill the pointer no longer
        // matches, so nothing is done twice.
        DestroyAll();
        g_server = nullptr;
    }
}

void SlgAttackServer::Kill() {
    if (GetFlags() & kKilled)
        return;
    if (g_server == this) {
        DestroyAll();
        g_server = nullptr;
    }
    KdUnit::Kill();
}

// Adds at the front, so searches meet the newest attack first, and one created during Phase2Begin
// waits for the next frame.
void SlgAttackServer::Link(SlgAttack* a) {
    a->prev = nullptr;
    a->next = head_;
    if (head_)
        head_->prev = a;
    head_ = a;
}

void SlgAttackServer::Unlink(SlgAttack* a) {
    bool listed = false;
    // Looks for the attack first, since one that was never linked here has no prev and would
    // otherwise overwrite head_.
    for (SlgAttack* x = head_; x; x = x->next)
        if (x == a) {
            listed = true;
            break;
        }
    if (!listed)
        return;
    if (a->prev)
        a->prev->next = a->next;
    else
        head_ = a->next;
    if (a->next)
        a->next->prev = a->prev;
    a->prev = a->next = nullptr;
}

SlgAttack* SlgAttackServer::CreateAttack(SlgAttackParam& param, const SlgAttackRecord* record) {
    // With a record only the record is checked, because the description then merely selects the
    // class and may hold its defaults.
    if (record ? !record->IsValid() : !param.IsValidDescription())
        return nullptr;
    return param.CreateAttack(record);
}

SlgAttack* SlgAttackServer::CreateAttackFromRecord(const SlgAttackRecord& record) {
    const BmWeaponEntry* w =
        record.weaponWord >= 0 ? BmGetWeaponEntry(record.weaponWord & 0x7ff) : nullptr;
    // The weapon must be known on this machine, as its type decides which class is built.
    if (!w || !w->record)
        return nullptr;
    const int32_t kind = SlgAttackKindOfWeaponType(SlgWeaponType(w));
    switch (kind) {
        case 1: {
            SlgBulletAttackParam p;
            return CreateAttack(p, &record);
        }
        case 2: {
            SlgRadiationAttackParam p;
            return CreateAttack(p, &record);
        }
        case 3:
        case 4: {
            SlgBallisticAttackParam p;
            return CreateAttack(p, &record);
        }
        case 5: {
            SlgAreaAttackParam p;
            return CreateAttack(p, &record);
        }
        case 6: {
            SlgFlameAttackParam p;
            return CreateAttack(p, &record);
        }
        default:
            return nullptr;
    }
}

SlgAttack* SlgAttackServer::FindAttack(int32_t attackId) const {
    // Comparing 16 bits lets an id match with or without sign extension: 61441 and -4095 both find
    // 0xF001.
    for (SlgAttack* a = head_; a; a = a->next)
        if (static_cast<uint16_t>(a->attackId) == static_cast<uint16_t>(attackId))
            return a;
    return nullptr;
}

void SlgAttackServer::DestroyAttack(int32_t attackId) {
    delete FindAttack(attackId);
}

// Gives the newest attack when the unit has several.
SlgAttack* SlgAttackServer::FindAttackByAttacker(int32_t unitId) const {
    for (SlgAttack* a = head_; a; a = a->next)
        if (a->attackerKind == 1 && a->attackerId == unitId)
            return a;
    return nullptr;
}

SlgAttack* FindAttackOfUnit(const SlgAttackServer* server, int32_t unitId) {
    return server ? server->FindAttackByAttacker(unitId) : nullptr;
}

void SlgAttackServer::DestroyAll() {
    while (head_)
        delete head_;
}

int16_t SlgAttackServer::NewAttackId() {
    // The first id after construction has serial 1, and after 4095 comes 0. Member 3 with serial 5
    // gives 0x3005.
    serial_ = (serial_ + 1) & 0xfff;
    return static_cast<int16_t>(static_cast<uint16_t>(((myMemberId() & 0xf) << 12) | serial_));
}

void SlgAttackServer::Phase2Begin() {
    for (SlgAttack* a = head_; a;) {
        // Read first so that an attack may delete itself in Update; it must not delete the one
        // after it.
        SlgAttack* next = a->next;
        a->Update();
        a = next;
    }
}

void SlgAttackServer::DrawBegin() {
    for (SlgAttack* a = head_; a; a = a->next)
        a->Draw();
}
