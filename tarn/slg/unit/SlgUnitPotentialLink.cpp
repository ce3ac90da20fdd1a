// The potentials' view of the units: the acting unit and units by id, their positions and
// status words, the battle state, the voice cue and the potential packets.
#include <cstring>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// Returns 0 and leaves `out` untouched when there is no unit. A unit without a member is still
// described, with charId -1 and a null member.
int describe(SlgUnit* u, SlgPotentialUnit* out) {
    if (!u)
        return 0;
    out->unitId = u->GetUnitId();
    out->member = u->member;
    out->charId = u->member ? u->member->GetCharId() : -1;
    out->canAct = !u->IsOutOfBattle() && !u->IsDown();
    return 1;
}

int acting(SlgPotentialUnit* out) {
    SlgUnitSystem* system = SlgUnitSystem::GetInstance();
    return describe(system ? system->GetActingUnit() : nullptr, out);
}

int unit(int32_t unitId, SlgPotentialUnit* out) {
    return describe(SlgFindUnit(unitId), out);
}

template <class Packet>
void sendKind(int32_t unitId, int32_t potentialId) {
    Packet p;
    // Clearing comes before Init(), which would otherwise lose what it writes; bytes not set below
    // go out as zero.
    std::memset(&p, 0, sizeof p);
    p.Init();
    p.unitId = unitId;
    p.potential = potentialId;
    NetworkSendPacketToOthers(&p.header);
}

// The other machines switch the potential too; this one already has.
void send(int32_t unitId, int32_t potentialId, int on) {
    if (on)
        sendKind<SlgNetCmdPotentialUse>(unitId, potentialId);
    else
        sendKind<SlgNetCmdPotentialEnd>(unitId, potentialId);
}

// The unit id is ignored: the cue plays through PlaySe() without a position.
void voice(int32_t, int32_t sound) {
    BmSound::PlaySe(sound, 0, 1.0f, 0.0f);
}

uint32_t unitStatus(int32_t unitId) {
    SlgUnit* u = SlgFindUnit(unitId);
    // An unknown unit reads as 0, the same as a unit with no status bit set, so callers can't tell
    // the two apart here.
    return u ? u->GetStatusWord() : 0u;
}

void setUnitStatus(int32_t unitId, uint32_t bits, int on) {
    // An id that finds no unit is ignored without a report.
    if (SlgUnit* u = SlgFindUnit(unitId))
        on ? u->SetStatusBits(bits) : u->ClearStatusBits(bits);
}

int32_t battleState() {
    // Without a battle system the state is -1.
    return g_pSlgSystem ? g_pSlgSystem->GetCurrentNumber() : -1;
}

int position(int32_t unitId, SvVector* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    // On 0 the caller's vector keeps its old contents, so the result must be checked before it is
    // used.
    if (!u)
        return 0;
    *out = *u->GetPositionRef();
    return 1;
}

SlgPotentialHooks potentialHooks() {
    SlgPotentialHooks h;
    h.acting = &acting;
    h.unit = &unit;
    h.send = &send;
    h.voice = &voice;
    h.unitStatus = &unitStatus;
    h.setUnitStatus = &setUnitStatus;
    h.battleState = &battleState;
    h.position = &position;
    return h;
}
// Kept at file scope because SlgUnitPotentialLink() hands out its address, which must stay valid
// after that call returns.
const SlgPotentialHooks kPotential = potentialHooks();

}  // namespace

void SlgUnitPotentialLink() {
    SlgPotentialSetHooks(&kPotential);
}
