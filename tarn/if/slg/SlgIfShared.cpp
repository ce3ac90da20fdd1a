/*
 * Turns battle data into the log lines, icon numbers, status bits and radar positions that battle
 * screens draw. A log record travels through five message words: one function writes them, its
 * counterpart reads them back, and the formatter picks a text by type and fills in the force and
 * unit names. The status bits build on the stronghold relation, and both map functions on one
 * share calculation. Nothing is kept between calls; network, camera and battle objects are looked
 * up anew each time.
 */
#include "tarn/if/slg/SlgIfShared.h"

#include <cstring>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfUtility.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"

namespace {

const char kCritical[] = "%sが瀕死になりました。";
const char kRetreated[] = "%sが撤退しました。";
const char kHospital[] = "%sが入院しました。";

// A character id wins over a vehicle id when both are set. The result is never null, which matters
// to SlgIfSubstituteTexts: a null argument would leave its "%s" in the line, an empty one removes
// it.
const char* unitName(const SlgIfBattleLogRecord& r) {
    const char* name = nullptr;
    if (r.character != -1) {
        if (BmCharacterEntry* c = BmGetCharacter(r.character))
            name = c->GetName(2);
    } else if (r.vehicle != -1) {
        name = BmGetVehicleName(BmGetVehicle(r.vehicle), 2);
    }
    return name ? name : "";
}

}  // namespace

SlgIfBattleLogRecord SlgIfReadBattleLog(const IfMessage& m) {
    SlgIfBattleLogRecord r;
    r.type = m.words[4].i;
    r.force = m.words[5].i;
    r.character = m.words[6].i;
    r.vehicle = m.words[7].i;
    r.extra = m.words[8].i;
    return r;
}

// Has to keep the same word order as SlgIfReadBattleLog. Words 0 to 3 are not touched.
void SlgIfWriteBattleLog(IfMessage* m, const SlgIfBattleLogRecord& r) {
    m->words[4].i = r.type;
    m->words[5].i = r.force;
    m->words[6].i = r.character;
    m->words[7].i = r.vehicle;
    m->words[8].i = r.extra;
}

void SlgIfSubstituteTexts(char* out, size_t size, const char* format, const char* a,
                          const char* b) {
    if (!out || size == 0)
        return;
    size_t n = 0;
    const char* args[2] = {a, b};
    int used = 0;
    auto put = [&](char c) {
        // Keeps one byte for the closing zero: with size 4, three characters are stored and the
        // rest dropped, so n never passes size - 1 and the final write stays in range.
        if (n + 1 < size)
            out[n++] = c;
    };
    for (const char* p = format ? format : ""; *p; ++p) {
        // Arguments are used strictly in order. A null a keeps used at 0, so b is not reached
        // either and each "%s" is copied as text.
        if (p[0] == '%' && p[1] == 's' && used < 2 && args[used]) {
            for (const char* s = args[used]; *s; ++s)
                put(*s);
            ++used;
            ++p;
            continue;
        }
        put(*p);
    }
    out[n] = '\0';
}

const char* SlgIfGetForceName(int32_t memberId) {
    NetworkProcess* network = NetworkProcess::GetInstance();
    if (!network || !network->GetMatchInfo())
        return "Ｇ組小隊";
    for (int32_t i = 0; i < NetworkMatch::kMembers; ++i) {
        const NetworkMemberInfo* m = network->GetMember(i);
        // An entry in state 0 does not count even when its id matches; the caller then gets the
        // fallback name.
        if (m && m->state != 0 && m->memberId == memberId)
            return m->name;
    }
    return "敵部隊？";
}

void SlgIfFormatBattleLog(const SlgIfBattleLogRecord& r, char* out) {
    // Written first so that each early return below leaves an empty string.
    out[0] = '\0';
    if (!IfTextAvailable() || r.type < 0 || r.type > 18)
        return;
    const char* text = IfGetText(kSlgIfBattleLogText + uint32_t(r.type));
    const char* force = nullptr;
    const char* unit = nullptr;
    switch (r.type) {
        case 0:
        case 1:
        case 6:
        case 16:
            force = SlgIfGetForceName(r.force);
            break;
        case 3:
        case 4:
        case 8:
        case 18:
            break;
        case 12:
        case 13:
            unit = unitName(r);
            // Without a force the local sentence with its single "%s" is used, so the unit name
            // has to move to the first argument: type 13 and a unit named X give "Xが撤退しました。".
            if (r.force == -1) {
                text = r.type == 12 ? kCritical : kRetreated;
                force = unit;
                unit = nullptr;
            } else {
                force = SlgIfGetForceName(r.force);
            }
            break;
        case 14:
            text = kHospital;
            force = unitName(r);
            break;
        case 7:
        case 9:
        case 10:
        case 11:
            force = SlgIfGetForceName(r.force);
            unit = unitName(r);
            break;
        default:  // 2, 5, 15, 17
            return;
    }
    SlgIfSubstituteTexts(out, kSlgIfBattleLogSize, text, force, unit);
}

int32_t SlgIfGetAreaConditionIcon(const BmBattleArea* area, int32_t condition, int32_t side) {
    static const int32_t kIcons[8] = {0, 3, 1, 4, 2, 5, 9, 10};
    const int8_t s = int8_t(side);
    // The flag is read last, once the area and both indices have passed; a side of -1 therefore
    // gives -1 instead of an access outside the row.
    if (!area || condition < 0 || condition > 7 || s < 0 || s > 1 || area->flags[condition][s] == 0)
        return -1;
    return kIcons[condition];
}

int32_t SlgIfGetStrongholdRelation(SlgUnit* unit) {
    if (!unit)
        return 0;
    SlgMapDataObject* stronghold = unit->FindStrongholdAt(nullptr);
    if (!stronghold)
        return 0;
    // Compared as an unsigned byte, so an owner of -1 is recognised whether or not the field is
    // signed.
    if (uint8_t(stronghold->ownerSide) == 0xFF)
        return 3;
    const BmBattleInfo* info = BmGetBattleInfo();
    return info ? info->GetSideRelation(int8_t(unit->GetSide()), stronghold->ownerSide) : 0;
}

uint32_t SlgIfGetStatusBits(const BmMember* member, SlgUnit* unit) {
    // Indexed by potential effect. An entry can set two bits (0xA sets bits 1 and 3) or none
    // (index 6). SlgIfSimpleStatus::updateStatusIcon picks its icons by these bit positions.
    static const uint32_t kEffectBits[14] = {0x2000,  0xA,  0x200,     0x20,   0x8000,
                                             0x20000, 0,    0x1000000, 0x800,  0x5,
                                             0x100,   0x10, 0x4000,    0x10000};
    if (!member)
        return 0;
    uint32_t bits = member->GetStatusBits();
    // This is the same bit that effect 10 sets, so a reader of the result cannot tell the two
    // apart.
    if (unit && SlgIfGetStrongholdRelation(unit) == 2)
        bits |= 0x100;
    for (int32_t k = 0; k < 14; ++k)
        if (member->HasPotentialFlag(k))
            bits |= kEffectBits[k];
    return bits;
}

int32_t SlgIfGetAreaPointKind(int32_t type) {
    if (type >= 0 && type <= 3)
        return 0;
    return type == 4 || type == 5 ? 1 : -1;
}

namespace {

// (c + 320) / 640 within 0..1; a value that is not at most 1 (NaN among them) becomes 1.
float unitShare(float c) {
    // For example, -160 gives 160 / 640 = 0.25, and 400 gives 1.125, which is cut to 1.
    float u = (c + 320.0f) / 640.0f;
    if (!(u <= 1.0f))
        u = 1.0f;
    return u < 0.0f ? 0.0f : u;
}

}  // namespace

void SlgIfMapToRadar(SvVector* p, float size) {
    // Both shares are taken before the vector is overwritten, as it is input and output at once.
    // With size 128, x = 0 and z = 160 become x = 64 and y = 96.
    const float u = unitShare(p->x);
    const float v = unitShare(p->z);
    *p = {u * size, v * size, 0.0f, 1.0f};
}

void SlgIfMapShare(const SvVector* in, float* u, float* v) {
    *u = unitShare(in->x);
    *v = unitShare(in->z);
}

void SlgIfSetPartFlag(IfParts* part, uint32_t flag, bool on) {
    if (!part)
        return;
    if (on)
        part->SetFlag(flag);
    else
        part->ClearFlag(flag);
}

void SlgIfSetMemberMarks(const BmMember* member, IfParts* side, IfParts* cls, IfParts* name) {
    if (side)
        side->SetAnimation(side->GetAnimation(), member && member->GetInfluence() != 0 ? 1 : 0);
    if (cls)
        cls->SetAnimation(cls->GetAnimation(), IfUtility::GetMemberIcon(member));
    // The kind check is what makes the static_cast valid. Without a member the old name stays,
    // while the side mark falls back to motion 0.
    if (name && member && name->GetKind() == kIfKindText) {
        const char* text =
            member->IsVehicle() ? member->Vehicle().GetName(2) : member->Char().GetName(2);
        static_cast<IfPartsTextBase*>(name)->SetText(text ? text : "");
    }
}

int32_t SlgIfGetStatusTargetUnit() {
    // In the own phase the unit the aim's target search has locked; off it the camera system's
    // followed unit.
    if (SlgGetMyInfluence() == BmGetActiveBattlePhase()) {
        const SlgAimTargetSearch* lock = SlgAimTargetSearch::GetInstance();
        return lock && lock->kind == 1 ? lock->targetUnit : -1;
    }
    CamSys* cam = CamSys::GetInstance();
    return cam ? cam->followedUnit : -1;
}
