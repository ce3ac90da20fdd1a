// What a battle unit answers the damage calculation and the damage manager, and the damage
// hooks the unit system installs (units by id, the battle debug menu, the condition server, the
// influences' units).
#include <cmath>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgAttackKindHooks.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgCoopAttackCandidates.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"
#include "tarn/slg/map/SlgConditionServer.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// The common records' damage values: critical coefficient +8, flame coefficient +12 (vehicles),
// minimum damage +16, vs-range-attack coefficient +20 (characters).
float commonFloat(bool vehicle, uint32_t offset, float fallback) {
    // Picks the vehicle or character record, then reads one float at the byte offset. A missing
    // game info, a missing record and a value of zero or less all end in the fallback, so a caller
    // never receives a negative coefficient from the data. With fallback 1.0, a stored 1.5 gives
    // 1.5 and a stored 0 gives 1.0.
    BmGameInfo* gi = BmGetGameInfo();
    const uint8_t* r = !gi       ? nullptr
                       : vehicle ? gi->vehicleCommon.record
                                 : gi->characterCommon.record;
    const float v = r ? BmRdF(r, offset) : 0.0f;
    return v > 0.0f ? v : fallback;
}

}  // namespace

// GetPositionRef is called through a const_cast because this query is const; the position is only
// copied, and w is set to 1 to make it a point.
void SlgUnit::GetDamagePosition(SvVector* out) const {
    *out = const_cast<SlgUnit*>(this)->GetPositionRef()[0];
    out->w = 1.0f;
}

// Answers with the armour that counts against this attack. An attacker with status 10 or potential
// 48 meets none at all, whatever the direction. A null attack, or one without an attacker member,
// skips that test and uses the normal armour.
float SlgUnit::FilterAttack(const SlgDamageCalc* attack, int32_t direction) {
    const BmMember* attacker = attack ? attack->GetAttackerMember() : nullptr;
    if (attacker && (attacker->HasStatus(10) || attacker->HasPotential(48)))
        return 0.0f;
    // Status 4 on the defender turns every direction into 0, while potential 52 does so only for
    // direction 1. With potential 52 alone, direction 1 reads GetArmour(0) but direction 2 still
    // reads GetArmour(2).
    int32_t d = direction;
    if (member && member->HasStatus(4))
        d = 0;
    else if (d == 1 && member && member->HasPotential(52))
        d = 0;
    return GetArmour(d);
}

// Without a calculation the weapon type passed on is -1, so the posture rate can be asked for
// outside an attack.
float SlgUnit::GetPostureCoeff(const SlgDamageCalc* calc) {
    return GetPostureRate(calc ? calc->GetWeaponType() : -1);
}

float SlgUnit::GetVsRangeAttackCoeff() {
    return IsCharacter() ? commonFloat(false, 20, 1.0f) : 1.0f;
}

float SlgUnit::GetCriticalCoeff() {
    if (HasStatusBits(kSlgStatusGuard))
        return 1.0f;
    return commonFloat(IsVehicle() != 0, 8, 1.0f);
}

float SlgUnit::GetFlameCoeff() {
    return IsVehicle() ? commonFloat(true, 12, 1.0f) : 1.0f;
}

// The fraction is cut off, not rounded: a record value of 2.9 gives 2. Without a usable record the
// minimum is 0.
int32_t SlgUnit::GetMinDamage() const {
    return static_cast<int32_t>(commonFloat(IsVehicle() != 0, 16, 0.0f));
}

// Any nonzero duration counts as having the condition, negative ones included. A unit without a
// member has none.
int SlgUnit::HasCondition(int32_t state) {
    return member && member->GetEffectDuration(state) != 0;
}

void SlgUnit::AddCondition(int32_t state, int32_t value) {
    if (member)
        member->SetEffectDuration(state, value);
}

// A negative side becomes 255 because the result is unsigned. RememberAttacker narrows its
// influence to a signed byte, where 255 turns back into -1, the value OnDefeated takes as no side
// to award points to.
uint8_t SlgUnit::GetInfluenceSide() const {
    const int32_t side = GetSide();
    return side < 0 ? 255 : static_cast<uint8_t>(side);
}

int32_t SlgUnit::GetHandicapLevel() const {
    return listData ? listData->handicapLevel : 0;
}

// Keeps only the latest hit, each call replacing the one before. OnDefeated reads both fields to
// decide who earns points, so they must be set before the defeat is handled.
void SlgUnit::RememberAttacker(uint8_t influence, int32_t interception) {
    lastHitSide = static_cast<int8_t>(influence);
    lastHitKind = interception;
}

// Turns a damage message into the unit's reaction. It returns 1 when the unit is blown away and 0
// when the damage state was requested; the two exclude each other, so a blown-away soldier gets no
// damage state message from here.
int SlgUnit::NotifyDamage(const SlgDamageMessage& m, int down) {
    const SvVector direction = {m.direction[0], m.direction[1], m.direction[2], 0.0f};
    // A soldier caught by an explosion that leaves it standing is blown away.
    if (IsCharacter() && !down && m.damageCause == 2 && CanAcceptBlownAway()) {
        SlgRequestBlownAway(this, m.attackerId, &direction);
        return 1;
    }
    // The slots are positional, so the receiving state has to read them in this same order: floats
    // 0 to 2 hold the direction, ints 0 to 5 the attacker and the details of the hit.
    SlgUnitChangeStateMessage s(this, kSlgUnitStateDamage);
    s.SetFloat(0, direction.x);
    s.SetFloat(1, direction.y);
    s.SetFloat(2, direction.z);
    s.SetInt(0, m.attackerId);
    s.SetInt(1, down ? 1 : 0);
    // A critical hit takes precedence over going down: 1 is critical, 2 is down without a
    // critical, 3 is neither. A critical hit that downs the unit therefore sends 1 here and still
    // sends 1 in slot 1.
    s.SetInt(2, m.critical == 1 ? 1 : (down ? 2 : 3));
    s.SetInt(3, m.messageWord);
    // Damage is sent as a change in hit points, so 25 damage arrives as -25.
    s.SetInt(4, -m.damage);
    s.SetInt(5, m.damageCause);
    s.Send();
    return 0;
}

namespace {

SlgDamageUnit* findUnit(int32_t unitId) {
    return SlgFindUnit(unitId);
}

int debugValue(const char* name) {
    return SlgIsDebugSwitchOn("Battle", name);
}

// The server is checked before the record is allocated, so nothing is created when there is no one
// to hand it to. The record's fields must be complete before Add, which passes it on.
void addCondition(int32_t unitId, int32_t state, int fromActing) {
    SlgConditionServer* server = SlgConditionServer::GetInstance();
    if (!server)
        return;
    auto* record = new SlgAbnormalStateRecord(state);
    record->showEffect = fromActing;
    record->flags |= SlgConditionRecord::kApplyOnRemove;
    server->Add(record, unitId, -1);
}

// Stops at the first unit that can still fight: not down, with hit points left and not out of
// battle. A missing unit system or list counts as having no units.
int influenceHasUnits(int32_t influence) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    const SlgForceManager* list = units ? units->GetInfluenceList(influence) : nullptr;
    if (!list)
        return 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* u = static_cast<SlgUnit*>(list->GetUnit(i));
        if (u && !u->IsDown() && u->GetHp() > 0 && !u->IsOutOfBattle())
            return 1;
    }
    return 0;
}

// The new effect's handle goes to SetUnitEffect, so the unit keeps hold of it and the caller gets
// nothing back to stop.
void unitEffect(int32_t unitId, int32_t kind) {
    SlgEffectManager* fx = SlgEffectManager::GetInstance();
    SlgUnit* u = SlgFindUnit(unitId);
    if (fx && u)
        u->SetUnitEffect(fx->CreateEffectOnUnit(kind, u, 0, 1, 1, 0));
}

void generalEffect(int32_t kind) {
    if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
        fx->CreateGeneralEffect(kind, 1, 1, 0, -1);
}

void playSe(int32_t id) {
    BmSound::PlaySe(id, 0, 1.0f, 0.0f);
}

int32_t myInfluence() {
    return SlgGetMyInfluence();
}

// Gives -1 when there is no unit system, no acting unit, or an acting unit without a member, so
// callers must not use the result as an index unchecked.
int32_t actingInfluence() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    return acting && acting->member ? acting->member->GetInfluence() : -1;
}

// The shots' muzzle (the selected slot's, as the unit last placed it), aim point and sounds.
int muzzlePoint(int32_t unitId, SvVector* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    // The muzzle has to be updated before shotPos is copied, or the shot would start from wherever
    // the weapon was last placed.
    u->UpdateMuzzle(nullptr);
    *out = u->shotPos;
    out->w = 1.0f;
    return 1;
}

int aimPosition(int32_t unitId, SvVector* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    u->GetAimPosition(out);
    return 1;
}

void playSe3D(int32_t id, const SvVector* at) {
    const float p[4] = {at->x, at->y, at->z, 1.0f};
    BmSound::PlaySe3D(id, p, 0, 0, 1.0f, -1.0f);
}

void stopEffect(int32_t handle) {
    if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
        fx->StopEffect(handle, 0, 0, 0.0f);
}

int isEffectEnd(int32_t handle) {
    SlgEffectManager* fx = SlgEffectManager::GetInstance();
    // With no effect manager the effect counts as ended, so a caller waiting for the end is not
    // left waiting.
    return !fx || fx->IsEffectEnd(handle);
}

// A shot's effect follows it (a trail takes each position as its new head).
void moveEffect(int32_t handle, const SvVector* point) {
    if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
        fx->SetEffectPosition(handle, point);
}

// What the effects read of a weapon record: its effect type (i16 at +80) and sub-kind (byte at
// +127); the record keeps no second-variant flag.
SlgWeaponEffectInfo weaponEffects(const BmWeaponEntry* w) {
    // A null weapon or record leaves the info at its defaults, so callers get a structure they can
    // pass on in either case. The sub-kind goes through an unsigned byte and cannot come out
    // negative.
    SlgWeaponEffectInfo info;
    if (w && w->record) {
        info.effectType = BmRd16(w->record, 80);
        info.subKind = static_cast<uint8_t>(BmRd8(w->record, 127));
    }
    return info;
}

// The muzzle flash at the shooter's weapon.
int32_t startMuzzle(int32_t unitId, const BmWeaponEntry* weapon, int32_t interception) {
    SlgEffectManager* fx = SlgEffectManager::GetInstance();
    SlgUnit* u = SlgFindUnit(unitId);
    // The result is an effect handle, and -1 stands for no effect when the manager, the shooter or
    // the weapon is missing.
    if (!fx || !u || !weapon)
        return -1;
    const SlgWeaponEffectInfo info = weaponEffects(weapon);
    return fx->CreateFireEffect(u, &info, 0, interception);
}

// The tracer that flies with the shot.
int32_t startTracer(const BmWeaponEntry* weapon, int32_t) {
    SlgEffectManager* fx = SlgEffectManager::GetInstance();
    if (!fx || !weapon)
        return -1;
    const SlgWeaponEffectInfo info = weaponEffects(weapon);
    return fx->CreateShotEffect(&info);
}

// The impact where the shot lands; `hitKind` the shot's hit kind (1..11), `unitId` the unit hit.
int32_t startHit(const BmWeaponEntry* weapon, const SvVector* position, const SvVector* direction,
                 int32_t hitKind, int32_t unitId, int32_t) {
    SlgEffectManager* fx = SlgEffectManager::GetInstance();
    if (!fx || !weapon)
        return -1;
    const SlgWeaponEffectInfo info = weaponEffects(weapon);
    HitEffectRequest r{};
    r.weapon = &info;
    r.position = position;
    // A shot without a direction gets the unit vector along +z, so the request never carries a
    // zero direction.
    r.direction = direction ? *direction : SvVector{0.0f, 0.0f, 1.0f, 0.0f};
    // Kinds of zero or less fall back to kind 1: 0 becomes 1, while 5 stays 5.
    r.hitKind = hitKind > 0 ? hitKind : 1;
    r.sound = 1;
    r.target = unitId;
    return fx->CreateHitEffect(&r);
}

// The hit kind of a shot by the material it hits, its damage and whether it was critical.
int32_t chooseHitEffect(const BmWeaponEntry* weapon, int32_t material, int32_t damage,
                        int32_t critical) {
    const SlgWeaponEffectInfo info = weaponEffects(weapon);
    // A missing weapon is passed on as null instead of as default info, which lets SlgGetHitKind
    // tell it from a weapon that merely has no record.
    return SlgGetHitKind(weapon ? &info : nullptr, material, 0, damage, critical);
}

// A shot whizzes past the camera when its effect is the plain tracer.
int whizzes(const BmWeaponEntry* weapon) {
    const SlgWeaponEffectInfo info = weaponEffects(weapon);
    return SlgGetWeaponEffectParam(info.effectType)->shot == 0x10201;
}

int cameraInterest(SvVector* out) {
    const CamSys* cam = CamSys::GetInstance();
    if (!cam || !cam->camera)
        return 0;
    cam->camera->GetTarget(out);
    return 1;
}

// The entries are matched by position, so a hook added or moved in SlgShotEffectHooks must be
// moved here too. The two null entries are hooks this table does not provide.
const SlgShotEffectHooks kShots = {&startMuzzle, &startTracer,   &startHit,    &chooseHitEffect,
                                   &moveEffect,  &stopEffect,    &isEffectEnd, &playSe3D,
                                   &muzzlePoint, &aimPosition,   nullptr,      nullptr,
                                   &whizzes,     &cameraInterest};

// The flame, radiation and ballistic kinds: the effect manager's presence and stops, the sounds,
// a unit's radiation fan and a map object's stored position.
int kindEffectsPresent() {
    return SlgEffectManager::GetInstance() != nullptr;
}

int32_t kindPlaySe(int32_t id, const SvVector* at) {
    const float p[4] = {at->x, at->y, at->z, 1.0f};
    return BmSound::PlaySe3D(id, p, 0, 0, 1.0f, -1.0f);
}

void kindStopSe(int32_t handle) {
    BmSound::StopSe(handle);
}

// A character aims its fan by its behaviour's twist from the height of its fan node; other units
// from their position along their heading.
int fanOrigin(int32_t unitId, SvVector* origin, int32_t* pitch, int32_t* heading) {
    // Returns 0 with nothing written when the unit is not found, 1 when all outputs are set, and
    // -1 for a character without a behaviour motion. In that last case the origin and heading are
    // already filled in and the pitch is 0.
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    u->GetWorldPosition(origin);
    origin->w = 1.0f;
    *heading = u->GetHeading();
    *pitch = 0;
    if (!u->IsCharacter())
        return 1;
    const CBmBhvMotUnit* motion = u->behaviour ? u->behaviour->GetBhvUnit() : nullptr;
    if (!motion)
        return -1;
    *pitch = static_cast<int32_t>(motion->GetTwist() * 182.04445f);
    // Only the height comes from the node; x and z stay those of the unit's position. If the
    // node's matrix cannot be had, a point 3 units above that position stands in for it.
    SvMatrix node;
    if (SlgGetUnitNodeWorldMatrix(u, &node, 3285505))
        origin->y = node.m[3][1];
    else
        origin->y += 3.0f;
    return 1;
}

// The outputs are written only when the object exists. Here w is 0, unlike the fan origin, whose w
// is 1.
int mapObjectPosition(int32_t instanceId, SvVector* out) {
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    const SlgMapDataObject* o = server ? server->FindObject(instanceId, false) : nullptr;
    if (!o)
        return 0;
    float p[3];
    o->GetPosition(p);
    *out = {p[0], p[1], p[2], 0.0f};
    return 1;
}

SlgAttackKindHooks kindHooks() {
    // Clearing the structure first leaves any hook not assigned below null instead of undefined.
    SlgAttackKindHooks h = {};
    h.effectsPresent = &kindEffectsPresent;
    h.stopEffect = &stopEffect;
    h.isEffectEnd = &isEffectEnd;
    h.playSe3D = &kindPlaySe;
    h.stopSe = &kindStopSe;
    h.fanOrigin = &fanOrigin;
    h.mapObjectPosition = &mapObjectPosition;
    return h;
}
// Kept at file level because SlgInstallUnitDamageHooks hands out its address, which must stay
// valid after that call returns.
const SlgAttackKindHooks kKinds = kindHooks();

// The co-operative candidates' units of an influence and their marks.
int32_t influenceUnits(int32_t influence, int32_t* out, int32_t max) {
    // Fills the caller's array without gaps and returns how many ids were written. Null entries
    // are skipped and do not count towards max: with five entries, the second null, and max 3, the
    // ids of entries one, three and four come out.
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    const SlgForceManager* list = units ? units->GetInfluenceList(influence) : nullptr;
    int32_t n = 0;
    for (int32_t i = 0; list && i < list->GetCount() && n < max; ++i)
        if (auto* u = static_cast<SlgUnit*>(list->GetUnit(i)))
            out[n++] = u->unitId;
    return n;
}

uint32_t coopFlags(int32_t unitId) {
    SlgUnit* u = SlgFindUnit(unitId);
    return u ? u->unitFlags : 0u;
}

// Replaces the whole flag word, so a caller changing one mark has to start from coopFlags and keep
// the other bits.
void setCoopFlags(int32_t unitId, uint32_t flags) {
    if (SlgUnit* u = SlgFindUnit(unitId))
        u->unitFlags = flags;
}

int32_t unitArea(int32_t unitId) {
    SlgUnit* u = SlgFindUnit(unitId);
    return u && u->member ? u->member->GetBattleAreaIndex() : -1;
}

// The same test as influenceHasUnits uses, applied to a single unit; an unknown id is not usable.
int unitUsable(int32_t unitId) {
    SlgUnit* u = SlgFindUnit(unitId);
    return u && !u->IsDown() && u->GetHp() > 0 && !u->IsOutOfBattle();
}

int32_t coopEffect(int32_t kind, int32_t owner) {
    SlgEffectManager* fx = SlgEffectManager::GetInstance();
    return fx ? fx->CreateGeneralEffect(kind, 1, 1, 0, owner) : -1;
}

// Differs from stopEffect in passing the caller's fade on, where the shot and kind hooks pass 0.
void stopCoopEffect(int32_t handle, int32_t fade) {
    if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
        fx->StopEffect(handle, fade, 0, 0.0f);
}

// Matched by position as well; the null entries are the hooks left out.
const SlgCoopHooks kCoop = {nullptr,   &influenceUnits, &coopFlags,  &setCoopFlags,  nullptr,
                            &unitArea, &unitUsable,     &coopEffect, &stopCoopEffect};

const SlgConditionShowHooks kShow = {nullptr, nullptr,      &unitEffect,     &generalEffect,
                                     &playSe, &myInfluence, &actingInfluence};

}  // namespace

// Connects the battle code to the functions above, and has to run before that code relies on its
// hooks. The first four setters receive addresses of file-level tables; the damage hooks are
// filled in here, with any member not named left null.
void SlgInstallUnitDamageHooks() {
    SlgSetConditionShowHooks(&kShow);
    SlgSetShotEffectHooks(&kShots);
    SlgSetAttackKindHooks(&kKinds);
    SlgSetCoopHooks(&kCoop);
    SlgDamageHooks h = {};
    h.findUnit = &findUnit;
    h.debugValue = &debugValue;
    h.addCondition = &addCondition;
    h.influenceHasUnits = &influenceHasUnits;
    SlgSetDamageHooks(h);
}
