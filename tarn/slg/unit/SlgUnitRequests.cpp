/*
 * Gathers the requests and queries other unit code makes of a unit: sounds and voices, state
 * changes sent as messages, motion packets, running over, standing room and weapon model bits.
 * Sounds and voices go to the installed hooks if there are any, otherwise to the game's own
 * playback. A vehicle's run-over ties several together: it filters its contacts, then has each
 * victim blown away and speak.
 */
#include <cmath>

#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitArms.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/sound/BmSound.h"

namespace {
const SlgUnitSoundHooks* g_soundHooks = nullptr;
constexpr uint32_t kMemberStatus20 = 0x100000;
}  // namespace

void SlgSetUnitSoundHooks(const SlgUnitSoundHooks* hooks) {
    // Only the pointer is kept, so the hook table must outlive its use; null brings back the
    // normal playback.
    g_soundHooks = hooks;
}

int32_t SlgUnitPlaySe3D(int32_t id, const SvVector* at) {
    if (g_soundHooks && g_soundHooks->se) {
        g_soundHooks->se(id, at);
        // A hooked sound has no handle. The 0 returned here is one that SlgUnitStopSe() ignores.
        return 0;
    }
    const float p[3] = {at ? at->x : 0.0f, at ? at->y : 0.0f, at ? at->z : 0.0f};
    return BmSound::PlaySe3D(id, p, 0, 0, 1.0f, -1.0f);
}

void SlgUnitStopSe(int32_t handle) {
    if (handle > 0 && !(g_soundHooks && g_soundHooks->se))
        BmSound::StopSe(handle);
}

void SlgUnitSpeak(int32_t speaker, int32_t situation, int32_t variant) {
    if (g_soundHooks && g_soundHooks->voice) {
        g_soundHooks->voice(speaker, situation, variant);
        return;
    }
    SlgPlayCharacterVoice(speaker, situation, variant);
}

int32_t SlgUnitVoiceId(const SlgUnit* unit) {
    if (!unit)
        return -1;
    const BmUnitLink* link = unit->GetLink();
    // Vehicles speak by vehicle id, taken from the member if there is no link; a soldier without a
    // link has no voice and gives -1.
    if (unit->member && unit->member->IsVehicle())
        return link ? link->GetVehicleId() : unit->member->GetVehicleId();
    return link ? link->GetCharacterId() : -1;
}

void SlgRequestStay(SlgUnit* unit, int first) {
    if (!unit)
        return;
    SlgUnitStayMessage m(unit);
    if (first)
        m.SetFirst();
    m.Send();
}

void SlgRequestMoribund(SlgUnit* unit, int32_t a, int32_t b) {
    if (!unit)
        return;
    SlgUnitChangeStateMessage m(unit, kSlgUnitStateMoribund);
    m.SetInt(0, a);
    m.SetInt(1, b);
    m.Send();
}

void SlgRequestBlownAway(SlgUnit* unit, int32_t attackerId, const SvVector* direction) {
    if (!unit)
        return;
    unit->ClearStatusBits(kMemberStatus20);
    // The status changes before the message is sent, so code reading the status word sees the unit
    // as down without waiting for the state change.
    unit->SetStatusBits(kSlgStatusDown);
    SlgUnitChangeStateMessage m(unit, kSlgUnitStateBlownAway);
    m.SetInt(0, attackerId);
    m.SetFloat(0, direction ? direction->x : 0.0f);
    m.SetFloat(1, direction ? direction->y : 0.0f);
    m.SetFloat(2, direction ? direction->z : 0.0f);
    m.Send();
}

void SlgFillUnitMotion(SlgNetCmdUnitMotion* packet, const SlgUnit* unit) {
    packet->Init();
    // The accessors are not const, hence the casts; the unit is only read.
    const SvVector* p = const_cast<SlgUnit*>(unit)->GetPositionRef();
    packet->position[0] = p->x;
    packet->position[1] = p->y;
    packet->position[2] = p->z;
    const SvRot* r = const_cast<SlgUnit*>(unit)->GetRotationRef();
    packet->rotation[0] = r->x;
    packet->rotation[1] = r->y;
    packet->rotation[2] = r->z;
    packet->unitId = unit->unitId;
}

void SlgVehicleRunOver(SlgUnit* vehicle) {
    if (!vehicle || !vehicle->IsVehicle() || !vehicle->CanRunOver())
        return;
    const SvVector* from = vehicle->GetPositionRef();
    for (const SlgUnitContact* c = vehicle->GetContacts(1); c; c = c->next) {
        SlgUnit* u = SlgFindUnit(c->id);
        // Units already down, at 0 HP or being blown away are passed over, so a contact that lasts
        // does not throw the same unit again.
        if (!u || u == vehicle || !u->IsBlownAwayBlocking() || u->GetHp() == 0 || u->IsDown() ||
            u->GetStateId() == kSlgUnitStateBlownAway)
            continue;
        const SvVector* at = u->GetPositionRef();
        SvVector away = {at->x - from->x, 0.0f, at->z - from->z, 0.0f};
        const float len = std::sqrt(away.x * away.x + away.z * away.z);
        // The push is flat and of length 1: an offset of (3, 4) has length 5 and becomes (0.6,
        // 0.8). With both units on the same point it stays zero, which avoids a division by zero.
        if (len > 0.0f) {
            away.x /= len;
            away.z /= len;
        }
        SlgRequestBlownAway(u, vehicle->unitId, &away);
        SlgUnitSpeak(SlgUnitVoiceId(u), 32, -1);
    }
}

int SlgIsStandingSpaceBlocked(SlgUnit* unit, const SvVector* position, uint32_t mask, float scale) {
    SlgUnitSystem* sys = SlgUnitSystem::GetInstance();
    if (!unit || !sys)
        return 0;
    const SvVector* at = position ? position : unit->GetPositionRef();
    // The scale applies to this unit's radius only. With radius 1 and scale 0.5 against a unit of
    // radius 1 the reach is 1.5; at exactly that distance the space still counts as free.
    const float r = unit->radius * scale;
    for (int32_t i = 0; i < sys->GetCount(); ++i) {
        SlgUnit* o = sys->GetUnit(i);
        if (!o || o == unit || o->IsKilledUnit() || o->IsOutOfBattle())
            continue;
        // A character answers to either bit of the mask, any other unit only to the general unit
        // bit.
        const uint32_t kind =
            o->IsCharacter() ? (kSlgCollisionUnit | kSlgCollisionSoldier) : kSlgCollisionUnit;
        if (!(kind & mask))
            continue;
        const SvVector* p = o->GetPositionRef();
        const float dx = p->x - at->x;
        const float dz = p->z - at->z;
        const float reach = r + o->radius;
        // The sweep spans the unit's height above the position.
        if (dx * dx + dz * dz >= reach * reach)
            continue;
        // Heights that just touch still block: with a height of 2 at y = 0, a unit standing at y =
        // 2 is in the way, one at 2.1 is not.
        if (p->y + o->height < at->y || p->y > at->y + unit->height)
            continue;
        return 1;
    }
    return 0;
}

void SlgPlayUnitSound(SlgUnit* unit) {
    if (!unit)
        return;
    int32_t id = 301031;
    switch (unit->GetClassNumber()) {
        case 2: {
            // In this class a crouching or prone unit makes no sound, nor does one without a
            // character record.
            if (unit->IsCrouching() || unit->IsProne())
                return;
            const BmUnitLink* link = unit->GetLink();
            const BmCharacterEntry* c = link ? link->GetCharacterEntry() : nullptr;
            if (!c || !c->record)
                return;
            id = BmRd32(c->record, 32) ? 301009 : 301032;
            break;
        }
        case 4:
            id = 301033;
            break;
        default:
            break;
    }
    SlgUnitPlaySe3D(id, unit->GetPositionRef());
}

void SlgUnit::ShowWeaponModel(int32_t model, float delay) {
    (void)delay;
    // One bit per model, so model 3 sets the value 8. Other numbers are ignored, which also keeps
    // the shift from getting a negative count.
    if (model >= 0 && model < 6)
        weaponModels |= 1u << model;
}

void SlgUnit::HideWeaponModel(int32_t model) {
    if (model >= 0 && model < 6)
        weaponModels &= ~(1u << model);
}

void SlgUnit::StartArmsAction() {
    StartArmAnimation(this);
}

void SlgUnit::StopArmsAction() {
    StopArmAnimation(this);
}
