/*
 * Holds the battle's six NPC slots and the weapon and clothes codes worked out for them at two
 * levels. BindArmsKindTable fills the slots, and it has to run before BindWeaponTable and
 * BindClothesTable, which read the slots to decide which codes to store. Those two take one record
 * at a time and fill in the entries it applies to, so several records can build up the table.
 * Lookups then go from an arms kind or vehicle to a slot, and from level set and slot to a code,
 * with -1 for nothing.
 */
#include "tarn/gameinfo/BmNpcTable.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/sv/SvMath.h"

namespace {

// Rows of slots_, in the order of the bound record: six 32-bit values per row, so the kind of slot
// 3 is at byte 4 * (12 + 3) = 60.
constexpr int32_t kCharValue = 0;
constexpr int32_t kVehicleId = 1;
constexpr int32_t kNpcKind = 2;
constexpr int32_t kWeaponTable = 3;

// Level 3 with number 20 gives 6144 + 20 = 6164. Numbers here stay below 2048, clear of the level
// bits, and the mask keeps codes non-negative so that -1 can mean empty.
int16_t packCode(int32_t level, int32_t number) {
    return static_cast<int16_t>(((level << 11) & 0x7FFF) | number);
}

// The unit kind (0 character, 1 vehicle) of an NPC kind's placement type; -1 while unbound.
int32_t unitKindOf(int32_t kind) {
    const BmGameInfo* gi = g_pBmGameInfo;
    if (!gi || kind < 0 || kind > 9 || !gi->slg.placementUnitTypes[kind])
        return -1;
    return BmRd32(gi->slg.placementUnitTypes[kind], 4);
}

// Levels of the two sets; a set outside the tables' 100 entries is -1 (not applied).
void levelSets(int32_t level, int32_t out[2]) {
    // The second set is the mission level plus byte 10 of the common record. With level 95 and a
    // byte of 10 the sets are 95 and -1, as 105 is past the end.
    const BmGameInfo* gi = g_pBmGameInfo;
    const uint8_t* common = gi ? gi->slg.unitCommon : nullptr;
    out[0] = level;
    out[1] = level + (common ? BmRd8(common, 10) : 0);
    for (int s = 0; s < 2; ++s)
        if (out[s] < 0 || out[s] > 99)
            out[s] = -1;
}

// The NPC country and level sets of a weapon or clothes record; -1 when the record is not for
// the NPC country or the mission has no NPC level.
int32_t recordLevelSets(const uint8_t* r, int32_t sets[2]) {
    const int32_t country = BmGetNpcCountry();
    const int32_t level = BmGetMissionNpcLevel();
    if (country == -1 || BmRd32(r, 0) != country || level < 0 || level > 99)
        return -1;
    levelSets(level, sets);
    return country;
}

}  // namespace

BmNpcTable* BmGetNpcEquipTable() {
    return g_pBmGameInfo ? &g_pBmGameInfo->slg.battleInfo.npcTable : nullptr;
}

int32_t BmGetMissionNpcLevel() {
    const BmMissionEntry* m = BmGetMissionEntry(-1);
    return m && m->record ? BmGetMissionValue(m) : -1;
}

// Takes the first bound influence of the two whose phase byte 34 has bit 1 clear, and -1 if
// neither qualifies.
int32_t BmGetNpcCountry() {
    for (int8_t i = 0; i < 2; ++i) {
        const BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        if (inf && inf->bound && !(inf->phase[34] & 1))
            return BmRd32(inf->phase, 4);
    }
    return -1;
}

void BmNpcTable::Reset() {
    for (auto& group : slots_)
        for (int32_t& v : group)
            v = -1;
    // Filling with 0xFF bytes makes the signed codes read as -1, the empty mark.
    std::memset(weapons_, 0xFF, sizeof(weapons_));
    std::memset(clothes_, 0xFF, sizeof(clothes_));
    bound_ = 0;
}

int32_t BmNpcTable::GetCharValue(int32_t slot) const {
    return slot >= 0 && slot < 6 ? slots_[kCharValue][slot] : -1;
}

int32_t BmNpcTable::GetVehicleId(int32_t slot) const {
    return slot >= 0 && slot < 6 ? slots_[kVehicleId][slot] : -1;
}

int32_t BmNpcTable::GetKind(int32_t slot) const {
    return slot >= 0 && slot < 6 ? slots_[kNpcKind][slot] : -1;
}

int32_t BmNpcTable::GetWeaponCode(int32_t levelSet, int32_t slot, int32_t weapon) const {
    if (levelSet < 0 || levelSet > 1 || slot < 0 || slot >= 6 || weapon < 0 || weapon >= 5)
        return -1;
    return weapons_[levelSet][slot][weapon];
}

// A missing code falls back to the weapon number in the caller's record, which is the same as a
// code at level 0. A weapon index outside 0 to 4 returns first, so the record isn't read out of
// place.
int32_t BmNpcTable::GetWeaponCodeOr(int32_t levelSet, int32_t slot, int32_t weapon,
                                    const uint8_t* record, uint32_t weaponsAt) const {
    const int32_t code = GetWeaponCode(levelSet, slot, weapon);
    if (code >= 0 || weapon < 0 || weapon >= 5)
        return code;
    const int16_t n = record ? BmRd16(record, weaponsAt + 2 * static_cast<uint32_t>(weapon)) : -1;
    return n >= 0 && n <= 376 ? n : -1;
}

int32_t BmNpcTable::GetClothesCode(int32_t levelSet, int32_t slot) const {
    if (levelSet < 0 || levelSet > 1 || slot < 0 || slot >= 6)
        return -1;
    return clothes_[levelSet][slot];
}

// -1 marks an empty slot, so searching for it would match one; it's refused, as is a table not yet
// bound.
int32_t BmNpcTable::findSlot(int32_t group, int32_t value) const {
    if (!bound_ || value == -1)
        return -1;
    for (int32_t s = 0; s < 6; ++s)
        if (slots_[group][s] == value)
            return s;
    return -1;
}

int32_t BmNpcTable::FindArmsKindSlot(int32_t armsKind) const {
    return findSlot(kCharValue, armsKind);
}

int32_t BmNpcTable::FindVehicleSlot(int32_t vehicleId) const {
    return findSlot(kVehicleId, vehicleId);
}

// Picks at random among the slots of this kind, so an entry held by two slots is twice as likely.
// The result tells which output was set: 0 for charValue, 1 for vehicleId; the other stays -1.
int32_t BmNpcTable::DrawByKind(int32_t kind, int32_t* charValue, int32_t* vehicleId) const {
    *charValue = *vehicleId = -1;
    int32_t matching[6];
    int32_t n = 0;
    for (int32_t s = 0; s < 6; ++s)
        if (slots_[kNpcKind][s] == kind)
            matching[n++] = s;
    if (n == 0) {
        ErrorDialogPrintf(1505, "%d", static_cast<int>(kind));
        return -1;
    }
    const int32_t unitKind = unitKindOf(kind);
    if (unitKind != 0 && unitKind != 1)
        return -1;
    const int32_t s = matching[SvRandInt(static_cast<uint32_t>(n))];
    if (unitKind == 0)
        *charValue = slots_[kCharValue][s];
    else
        *vehicleId = slots_[kVehicleId][s];
    return unitKind;
}

void BmNpcTable::BindArmsKindTable(const uint8_t* r) {
    if (bound_)
        ErrorDialogPrintf(10029, "%s", "");
    // All six slots are checked before any is copied, so a bad record changes nothing. A used slot
    // needs a character value or a vehicle id, whichever its kind's unit type calls for.
    for (int32_t s = 0; s < 6; ++s) {
        const int32_t kind = BmRd32(r, 4 * (6 * kNpcKind + s));
        if (kind == -1)
            continue;
        const int32_t unitKind = unitKindOf(kind);
        const bool ok = (unitKind == 0 && BmRd32(r, 4 * (6 * kCharValue + s)) != -1) ||
                        (unitKind == 1 && BmRd32(r, 4 * (6 * kVehicleId + s)) != -1);
        if (!ok) {
            ErrorDialogPrintf(10530, "%s", "");
            return;
        }
    }
    for (int32_t g = 0; g < 4; ++g)
        for (int32_t s = 0; s < 6; ++s)
            slots_[g][s] = BmRd32(r, 4 * static_cast<uint32_t>(6 * g + s));
    bound_ = 1;
}

void BmNpcTable::BindWeaponTable(const uint8_t* r) {
    int32_t sets[2];
    const int32_t country = recordLevelSets(r, sets);
    if (country == -1)
        return;
    const int32_t type = BmRd32(r, 4);
    for (int32_t s = 0; s < 6; ++s) {
        const uint8_t* source = nullptr;
        uint32_t at = 0;
        if (slots_[kCharValue][s] != -1) {
            const BmArmsKindEntry* a = BmGetArmsKind(country, slots_[kCharValue][s]);
            source = a ? a->record : nullptr;
            at = 56;
        } else if (slots_[kVehicleId][s] >= 1 && slots_[kVehicleId][s] <= 77) {
            const BmVehicleEntry* v = BmGetVehicle(slots_[kVehicleId][s]);
            source = v ? v->record : nullptr;
            at = 84;
        }
        const int32_t table = slots_[kWeaponTable][s];
        if (!source || table < 0 || table > 2)
            continue;
        // The record covers one weapon type, so just the default weapons of that type are
        // replaced; the rest wait for their own record.
        for (int32_t k = 0; k < 5; ++k) {
            const int16_t candidate = BmRd16(source, at + 2 * static_cast<uint32_t>(k));
            const BmWeaponEntry* w = BmGetWeaponEntry(candidate);
            if (!w || !w->record || BmRd32(w->record, 16) != type)
                continue;
            for (int32_t set = 0; set < 2; ++set) {
                const int32_t l = sets[set];
                if (l < 0)
                    continue;
                int32_t t = table;
                // Three tables of 100 numbers start at 8, and their level bytes at 608. Table 2 at
                // level 30 reads its number at 8 + 400 + 60 = 468 and its level at 608 + 200 + 30
                // = 838. If the number is out of range, table 0 supplies both.
                int32_t number = BmRd16(r, 8 + 200 * static_cast<uint32_t>(t) + 2 * l);
                if (number < 0 || number > 376) {
                    t = 0;
                    number = BmRd16(r, 8 + 2 * static_cast<uint32_t>(l));
                }
                if (number < 0 || number > 376)
                    continue;
                weapons_[set][s][k] = packCode(r[608 + 100 * t + l], number);
            }
        }
    }
}

void BmNpcTable::BindClothesTable(const uint8_t* r) {
    int32_t sets[2];
    const int32_t country = recordLevelSets(r, sets);
    if (country == -1)
        return;
    for (int32_t s = 0; s < 6; ++s) {
        if (slots_[kCharValue][s] == -1)
            continue;
        const BmArmsKindEntry* a = BmGetArmsKind(country, slots_[kCharValue][s]);
        if (!a || !a->record)
            continue;
        const BmJobEntry* job = BmGetJob(country, BmRd32(a->record, 16));
        if (!job || !job->record || BmRd32(job->record, 224) != BmRd32(r, 4))
            continue;
        // The clothes number is the job's default; the record adds just the level, at 8 plus the
        // set's level, so level 30 reads byte 38.
        const int32_t number = BmRd8(job->record, 228);
        if (number < 0 || number > 11)
            continue;
        for (int32_t set = 0; set < 2; ++set)
            if (sets[set] >= 0)
                clothes_[set][s] = packCode(r[8 + sets[set]], number);
    }
}
