/*
 * Answers questions about characters, clothes, weapons, development, potentials, orders and aces
 * from tables held in the game-information object, and writes player progress back. Character,
 * weapon and clothes entries pair a record, read by byte offset, with a block of save bytes;
 * either may be null, and then reads give a neutral answer and writes do nothing. The lookup
 * functions check an index and return a pointer into that object, or null. Weapon and clothes
 * codes pack the id into the low 11 bits and the level into the next four. In the fixed-potential
 * tables a byte of 255 means none, and two of those tables pass requests on to a linked one.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"

namespace {

const char kEmpty[] = "";

// May be null while no game information exists, so callers test the result before they use it.
BmGameInfo* gi() {
    return g_pBmGameInfo;
}

}  // namespace

// ---- Characters ----

const char* BmCharacterEntry::GetName(int kind) const {
    // The four text ids lie at 16, 20, 24 and 28, so kind 3 is the last that stays inside the name
    // block.
    if (!record || kind < 0 || kind > 3)
        return nullptr;
    return BmRecordText(static_cast<uint32_t>(BmRd32(record, 16 + 4 * kind)));
}

void BmCharacterEntry::GetScale(float out[3]) const {
    const float s = record ? BmRdF(record, 60) : 0.0f;
    out[0] = out[1] = out[2] = s;
}

// A shared character keeps its arms levels and open flags in the game information instead of its
// own save bytes. The four arms methods below branch on this first, so a read and a write reach
// the same store.
int BmCharacterEntry::IsShared() const {
    return record && (BmRd32(record, 12) & 0x20) ? 1 : 0;
}

int32_t BmCharacterEntry::GetArmsLevel(int32_t armsKind) const {
    if (IsShared())
        return gi() ? gi()->GetSharedArmsLevel(armsKind) : 0;
    // A negative group index means the arms kind has no place in the save block; reads then answer
    // 0 and writes are dropped.
    const int32_t i = BmGameInfo::GetArmsKindGroupIndex(armsKind);
    return i < 0 || !save ? 0 : save[i];
}

void BmCharacterEntry::SetArmsLevel(int32_t armsKind, int32_t level) {
    if (IsShared()) {
        if (gi())
            gi()->SetSharedArmsLevel(armsKind, level);
        return;
    }
    const int32_t i = BmGameInfo::GetArmsKindGroupIndex(armsKind);
    // Levels sit at the front of the save block, before the open bits in byte 7, and a stored
    // level never exceeds 25.
    if (i >= 0 && save)
        save[i] = std::min<uint8_t>(static_cast<uint8_t>(level), 25);
}

int BmCharacterEntry::IsArmsKindOpen(int32_t armsKind) const {
    if (IsShared())
        return gi() ? gi()->IsSharedArmsKindOpen(armsKind) : 0;
    const int32_t i = BmGameInfo::GetArmsKindGroupIndex(armsKind);
    // Byte 7 packs one open bit per group index: with index 2 and a byte of 0x05 the shift leaves
    // 1, so the kind is open.
    return i < 0 || !save ? 0 : (save[7] >> i) & 1;
}

void BmCharacterEntry::SetArmsKindOpen(int32_t armsKind, int on) {
    if (IsShared()) {
        if (gi())
            gi()->SetSharedArmsKindOpen(armsKind, on);
        return;
    }
    const int32_t i = BmGameInfo::GetArmsKindGroupIndex(armsKind);
    if (i < 0 || !save)
        return;
    save[7] = on ? (save[7] | (1u << i)) : (save[7] & ~(1u << i));
}

int32_t BmCharacterEntry::GetCounter(int32_t index) const {
    // Twenty counters occupy save bytes 8 to 27. They are signed, so the cast is needed to read a
    // stored 0xFF as -1 and not 255.
    return index >= 0 && index <= 19 && save ? static_cast<int8_t>(save[8 + index]) : 0;
}

void BmCharacterEntry::SetCounter(int32_t index, int32_t value) {
    if (index < 0 || index > 19 || !save)
        return;
    // Only the upper end is limited, to 99, which fits a signed byte.
    save[8 + index] = static_cast<uint8_t>(static_cast<int8_t>(std::min(value, 99)));
    // A positive count also marks the counter as seen in the game information; setting it to zero
    // or below leaves the mark as it was.
    if (value > 0 && gi())
        gi()->SetCounterSeen(index, 1);
}

void BmCharacterEntry::AddCounter(int32_t index, int32_t n) {
    if (index < 0 || index > 19 || !save)
        return;
    // Limits the step to the room left below 99: at 97, adding 5 becomes adding 2. A full counter
    // or a zero or negative n gives a step below 1 and changes nothing, so this method can only
    // raise a counter.
    const int32_t add = std::min(n, 99 - GetCounter(index));
    if (add < 1)
        return;
    SetCounter(index, GetCounter(index) + add);
    // SetCounter marks the counter only when the new value is positive. This call also covers a
    // negative counter that rises but stays at or below zero, such as -3 plus 2.
    if (gi())
        gi()->SetCounterSeen(index, 1);
}

float BmCharacterCommon::GetFloat(int set, int index) const {
    if (!record || index < 0 || index > 2)
        return 0.0f;
    // Two sets of three floats lie back to back: 40, 44, 48 for the ordinary set and 52, 56, 60
    // for set 1. A set number other than 1 reads the ordinary one.
    return BmRdF(record, (set == 1 ? 52 : 40) + 4 * index);
}

void BmFixedCharEntry::SetRecord(const uint8_t* record) {
    // A second record for an entry that already has one is reported with the number in its first
    // word, and then replaces the old one. Passing null clears the entry without a report.
    if (fixed && record)
        ErrorDialogPrintf(10007, "%d", static_cast<int>(BmRd32(record, 0)));
    fixed = record;
}

// Null means there is no custom record; an empty string means there is one but no name was found.
// Callers can tell the two cases apart.
const char* BmFixedCharEntry::GetCustomName(int kind) const {
    if (!custom)
        return nullptr;
    if (kind < 0 || kind > 3)
        return kEmpty;
    const char* name = BmRecordText(static_cast<uint32_t>(BmRd32(custom, 56 + 4 * kind)));
    if (name && *name)
        return name;
    // Without a text of its own, the custom character takes the name of the ace it refers to; -1
    // means no ace.
    const int16_t ace = BmRd16(custom, 48);
    if (ace != -1) {
        BmAceEntry* a = BmGetAceEntry(ace);
        if (a && a->record)
            return a->GetName(kind);
    }
    return kEmpty;
}

int32_t BmFixedCharEntry::GetCustomWeapon(int slot) const {
    if (!custom || slot < 0 || slot > 1)
        return -1;
    const int16_t id = BmRd16(custom, 116 + 2 * slot);
    if (id < 0 || id > 376)
        return -1;
    // Packs the level above the 11-bit id, in the form BmWeaponSlot::SetFromCode takes apart. Id
    // 100 at level 3 gives 3 * 2048 + 100 = 6244. The mask keeps the level to four bits, so the
    // result is never negative and cannot be confused with the -1 for no weapon.
    return ((static_cast<int32_t>(custom[126 + slot]) << 11) & 0x7FFF) | id;
}

// Builds the body and head model file names. Variant 1 uses the fixed pair of the job, variants 0
// and 2 build the body name from job, arms kind and number with a common head, and other variants
// combine the fixed body with the common head. Each buffer must hold size bytes; longer names are
// cut and stay terminated.
void BmBuildCharacterModelNames(int32_t variant, int32_t job, int32_t armsKind, int32_t bodyFlag,
                                char* body, char* head, uint32_t size) {
    static const char kLetters[] = "CDEFGH";
    static const char* const kHeads[] = {"tnCaH51.mlx", "tnDaH51.mlx", "tnEaH51.mlx",
                                         "tnFcH51.mlx", "tnGeH51.mlx", "tnHaH51.mlx"};
    static const char* const kBodies[] = {"tnCaB51.mlx", "tnDaB51.mlx", "tnEaB51.mlx",
                                          "tnFcB51.mlx", "tnGeB51.mlx", "tnHaB51.mlx"};
    if (!body || !head || size == 0)
        return;
    const int j = job >= 0 && job <= 5 ? job : 0;
    // Arms kinds are numbered in runs of seven per job, so this gives the place within the run.
    // Job 1 with arms kind 9 gives 'c', and variant 0 with bodyFlag 0 then builds "tnDcB01.mlx".
    const char letter = static_cast<char>('a' + (armsKind - 7 * j));
    const int number = variant == 1 ? 51 : bodyFlag == 1 ? 11 : 1;
    // The fixed names go in first as defaults; the branches below overwrite just the parts their
    // variant changes.
    std::snprintf(head, size, "%s", kHeads[j]);
    std::snprintf(body, size, "%s", kBodies[j]);
    if (variant == 0) {
        std::snprintf(body, size, "tn%c%cB%02d.mlx", kLetters[j], letter, number);
        std::snprintf(head, size, "tnAaH06.mlx");
    } else if (variant == 2) {
        std::snprintf(body, size, "tn%c%cB%02db.mlx", kLetters[j], letter, number);
        std::snprintf(head, size, "tnAaH06b.mlx");
    } else if (variant != 1) {
        std::snprintf(head, size, "tnAaH06.mlx");
    }
}

// ---- Countries and clothes ----

BmCountryEntry* BmGetCountry(int32_t id) {
    return gi() && id >= 0 && id <= 2 ? &gi()->countries[id] : nullptr;
}

BmJobEntry* BmGetJob(int32_t country, int32_t job) {
    BmCountryEntry* c = BmGetCountry(country);
    return c && job >= 0 && job <= 5 ? &c->jobs[job] : nullptr;
}

BmArmsKindEntry* BmGetArmsKind(int32_t country, int32_t armsKind) {
    BmCountryEntry* c = BmGetCountry(country);
    return c && armsKind >= 0 && armsKind <= 35 ? &c->armsKinds[armsKind] : nullptr;
}

BmRecordSlot* BmGetClothesTypeSlot(int32_t type) {
    return gi() && type >= 0 && type <= 2 ? &gi()->clothesTypes[type] : nullptr;
}

BmClothesEntry* BmGetClothes(int32_t id) {
    // The cast keeps the low 16 bits, so 0xFFFF becomes -1 and is refused like other ids outside 0
    // to 11.
    const int16_t i = static_cast<int16_t>(id);
    return gi() && i >= 0 && i <= 11 ? &gi()->clothes[i] : nullptr;
}

void BmSetSideRelation(int32_t row, int32_t column, int32_t value) {
    if (gi())
        gi()->SetSideRelation(row, column, value);
}

// Each of the ten levels has two save bytes: a value at 2 * level and flags at 2 * level + 1,
// whose bit 0 means developed.
int32_t BmClothesEntry::GetLevelValue(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    return l >= 0 && l <= 9 && save ? save[2 * l] : 0;
}

void BmClothesEntry::SetLevelValue(int32_t value, int32_t level) {
    const int8_t l = static_cast<int8_t>(level);
    if (l >= 0 && l <= 9 && save)
        save[2 * l] = static_cast<uint8_t>(std::min(value, 99));
}

int BmClothesEntry::IsDeveloped(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    return l >= 0 && l <= 9 && save ? save[2 * l + 1] & 1 : 0;
}

void BmClothesEntry::SetDeveloped(int32_t level) {
    const int8_t l = static_cast<int8_t>(level);
    if (l >= 0 && l <= 9 && save)
        save[2 * l + 1] |= 1;
}

namespace {

// Kinds 0 to 4 have their base words from 16 and growth bytes from 26; the factor bytes for levels
// 0 to 9 start at 31.
int32_t clothesValue(const uint8_t* record, int kind, int32_t level) {
    if (!record || level < 0 || level > 9)
        return 0;
    const int32_t base = BmRd16(record, 16 + 2 * kind);
    const int32_t growth = BmRd8(record, 26 + kind);
    const int32_t factor = BmRd8(record, 31 + level);
    // The factor is in tenths and the division comes last, so the fraction is lost once. Base 50,
    // growth 4, factor 12 at level 3 gives 50 + 144 / 10 = 64. Level 0 always gives the base.
    return base + (level * growth * factor) / 10;
}

// Answers the index of the first of five thresholds that the value reaches. The worst rank, 4,
// also stands for no match and for a missing common record.
int32_t rankOf(float value) {
    const BmRecordSlot* common = BmGetWeaponCommonInfo();
    for (int i = 0; i < 5; ++i)
        if (common && common->record && value >= BmRdF(common->record, 8 + 4 * i))
            return i;
    return 4;
}

}  // namespace

float BmClothesEntry::GetValue(int kind, int32_t level) const {
    // A kind outside 0 to 2 falls back to kind 0; kinds 3 and 4 have their own methods.
    return static_cast<float>(clothesValue(record, kind >= 0 && kind <= 2 ? kind : 0, level));
}

int32_t BmClothesEntry::GetValue3(int32_t level) const {
    return clothesValue(record, 3, level);
}

int32_t BmClothesEntry::GetValue4(int32_t level) const {
    return clothesValue(record, 4, level);
}

int32_t BmClothesEntry::GetRank3(int32_t level) const {
    return rankOf(static_cast<float>(GetValue3(level)));
}

int32_t BmClothesEntry::GetRank4(int32_t level) const {
    return rankOf(static_cast<float>(GetValue4(level)));
}

// Takes a packed code, with -1 in the low 16 bits meaning no clothes. Returns 0 for unknown
// clothes and then leaves id and level untouched. Code 2053 is 2048 + 5, so it selects clothes 5
// at level 1.
int BmClothesRef::SetPacked(int32_t value) {
    if (static_cast<int16_t>(value) == -1) {
        Reset();
        return 1;
    }
    BmClothesEntry* c = BmGetClothes(value & 0x7ff);
    if (!c || !c->record)
        return 0;
    id = static_cast<int16_t>(value & 0x7ff);
    level = static_cast<int16_t>((value >> 11) & 15);
    return 1;
}

// ---- Weapons ----

BmWeaponEntry* BmGetWeaponEntry(int32_t number) {
    // Codes cut to 16 bits turn 0xFFFF into -1 here, so the "no weapon" value finds no entry.
    const int16_t n = static_cast<int16_t>(number);
    return gi() && n >= 0 && n <= 376 ? &gi()->weapons[n] : nullptr;
}

BmWeaponTypeEntry* BmGetWeaponType(int32_t type) {
    return gi() && type >= 0 && type <= 50 ? &gi()->weaponTypes[type] : nullptr;
}

const char* BmGetWeaponTypeName(const BmWeaponEntry* weapon) {
    if (!weapon || !weapon->record)
        return nullptr;
    BmWeaponTypeEntry* t = BmGetWeaponType(BmRd32(weapon->record, 16));
    return t && t->record ? BmRecordText(static_cast<uint32_t>(BmRd32(t->record, 4))) : nullptr;
}

BmRecordSlot* BmGetWeaponCommonInfo() {
    return gi() ? &gi()->weaponCommon : nullptr;
}

BmRecordSlot* BmGetWeaponBringOnUnwholesomeInfo() {
    return gi() ? &gi()->weaponBringOn : nullptr;
}

// The -1 for a missing record makes pair() refuse each level, so such a weapon has no stock to
// read or write.
int32_t BmWeaponEntry::MaxLevel() const {
    if (!record)
        return -1;
    // Weapons past 194 keep a stock pair for level 0 only.
    return number >= 195 ? 0 : BmRd8(record, 120);
}

// Computes one of the weapon's level-dependent numbers. Callers must have checked record, because
// it is read without a test. Levels below 1 give the plain base.
int32_t BmWeaponEntry::value(int index, int32_t level) const {
    const int32_t base = BmRd16(record, 88 + 2 * index);
    if (level < 1)
        return base;
    const int32_t growth = BmRd8(record, 102 + index);
    // Rates for levels 1 to 10 lie at 110 to 119; beyond that the rate is 0 and the result is the
    // base. Base 30, growth 5 and rate 12 at level 2 give 30 + 120 / 10 = 42.
    const int32_t rate = level <= 10 ? BmRd8(record, 109 + level) : 0;
    return base + (level * growth * rate) / 10;
}

// The value getters from here to GetZoom share one pattern: a level above the record's own maximum
// gives a neutral answer, otherwise value() is held to a range the caller can use. Here the floor
// is 1, so a result of 0 tells that the record or level was unusable.
float BmWeaponEntry::GetSpread(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!record || l > BmRd8(record, 120))
        return 0.0f;
    return static_cast<float>(std::max(value(0, l), 1));
}

float BmWeaponEntry::GetPowerVsPerson(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!record || l > BmRd8(record, 120))
        return 0.0f;
    return static_cast<float>(std::max(value(1, l), 0));
}

float BmWeaponEntry::GetPowerVsArmor(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!record || l > BmRd8(record, 120))
        return 0.0f;
    return static_cast<float>(std::max(value(2, l), 0));
}

int32_t BmWeaponEntry::GetLegAbnormal(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!record || l > BmRd8(record, 120))
        return 0;
    return std::clamp(value(3, l), 0, 100);
}

int32_t BmWeaponEntry::GetAbnormal(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!record || l > BmRd8(record, 120))
        return 0;
    return std::clamp(value(4, l), 0, 100);
}

// At least 1 even for a missing record, so callers can use it as a count or exponent without a
// zero case.
int32_t BmWeaponEntry::GetShotsPerAttack(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!record || l > BmRd8(record, 120))
        return 1;
    return std::max(value(5, l), 1);
}

float BmWeaponEntry::GetZoom(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!record || l > BmRd8(record, 120))
        return 1.0f;
    return static_cast<float>(std::max(value(6, l), 1));
}

int32_t BmWeaponEntry::GetLegAbnormalRank(int32_t level) const {
    // Share of attacks in which no shot takes effect: the chance of one shot failing, raised to
    // the number of shots. With 20 percent and 3 shots it is 0.8 * 0.8 * 0.8 = 0.512.
    const float p = std::pow((100 - GetLegAbnormal(level)) * 0.01f,
                             static_cast<float>(GetShotsPerAttack(level)));
    const BmRecordSlot* common = BmGetWeaponCommonInfo();
    for (int i = 0; i < 5; ++i)
        if (common && common->record && p <= BmRdF(common->record, 8 + 4 * i))
            return i;
    return 4;
}

// Finds the two save bytes of a level: the stock count, then flags with bit 0 for obtained and bit
// 1 for new. Null means the level does not exist for this weapon; the stock and flag methods all
// go through here, so none writes outside the block.
uint8_t* BmWeaponEntry::pair(int32_t level) const {
    const int8_t l = static_cast<int8_t>(level);
    if (!save || l < 0 || l > MaxLevel() || l > 9)
        return nullptr;
    return save + 2 * l;
}

int32_t BmWeaponEntry::GetStock(int32_t level) const {
    const uint8_t* p = pair(level);
    return p ? p[0] : 0;
}

void BmWeaponEntry::SetStock(int32_t count, int32_t level) {
    if (uint8_t* p = pair(level))
        p[0] = static_cast<uint8_t>(std::clamp(count, 0, 99));
}

void BmWeaponEntry::AddStock(int32_t delta, int32_t level) {
    // The step is cut to the room below 99 before the sum, so a huge delta cannot overflow: stock
    // 97 plus 5 ends at 99. A negative delta passes through and SetStock stops it at 0.
    if (pair(level))
        SetStock(GetStock(level) + std::min(delta, 99 - GetStock(level)), level);
}

int BmWeaponEntry::IsObtained(int32_t level) const {
    const uint8_t* p = pair(level);
    return p ? p[1] & 1 : 0;
}

void BmWeaponEntry::SetObtained(int32_t level) {
    if (uint8_t* p = pair(level))
        p[1] |= 1;
}

void BmWeaponEntry::SetNew(int32_t level) {
    if (uint8_t* p = pair(level))
        p[1] |= 2;
}

// Looks up the arms kind in the weapon's own country, then tests one bit in the mask that the
// weapon keeps for that arms kind's job. Job 5 may use the weapon without a mask.
int BmIsAllowedForArmsKind(const BmWeaponEntry* weapon, int32_t armsKind) {
    if (!weapon || !weapon->record)
        return 0;
    BmArmsKindEntry* a = BmGetArmsKind(BmRd32(weapon->record, 12), armsKind);
    if (!a || !a->record)
        return 0;
    const int32_t job = BmRd32(a->record, 16);
    if (job == 5)
        return 1;
    if (job < 0 || job > 4)
        return 0;
    // The bit number is the distance from the job's entry 0: if that is 7, arms kind 9 tests bit
    // 2. Eight bits fit the mask byte, so other distances are refused.
    const int32_t bit = armsKind - BmGameInfo::GetGroupArmsKind(job, 0);
    if (bit < 0 || bit > 7)
        return 0;
    return (weapon->record[122 + job] >> bit) & 1;
}

void BmWeaponSlot::Clear() {
    entry = nullptr;
    displayKind = -1;
    number = -1;
    level = 0;
}

// Fills the slot from a packed code. Both lookups come before the first assignment, so a failed
// code returns 0 and leaves the previous weapon in place; 0xFFFF empties the slot and counts as
// success.
int BmWeaponSlot::SetFromCode(int32_t code) {
    if (static_cast<uint16_t>(code) == 0xFFFF) {
        Clear();
        return 1;
    }
    BmWeaponEntry* w = BmGetWeaponEntry(code & 0x7ff);
    if (!w || !w->record)
        return 0;
    BmWeaponTypeEntry* t = BmGetWeaponType(BmRd32(w->record, 16));
    if (!t || !t->record)
        return 0;
    const int32_t l = (code >> 11) & 15;
    const int32_t type = BmRd32(t->record, 0);
    entry = w;
    number = static_cast<int16_t>(code & 0x7ff);
    level = static_cast<uint8_t>(l);
    if (type == 21)
        displayKind = static_cast<int16_t>((l < 4 ? l : 2) + 14);
    else if (type == 22)
        displayKind = static_cast<int16_t>((l < 4 ? l : 2) + 16);
    else if (type == 23)
        displayKind = static_cast<int16_t>((l < 6 ? l : 4) + 19);
    else
        displayKind = static_cast<int16_t>(BmRd32(t->record, 16));
    return 1;
}

// ---- Development ----

void BmCountEntry::SetCount(int32_t value) {
    if (save)
        save[0] = static_cast<uint8_t>(std::clamp(value, 0, 99));
}

void BmCountEntry::AddCount(int32_t n) {
    // Limiting the step first avoids overflow for a large n: 95 plus 10 becomes 95 plus 4.
    // Negative steps are stopped at 0 by SetCount.
    if (save)
        SetCount(GetCount() + std::min(n, 99 - GetCount()));
}

BmSavedSlot* BmGetBlueprint(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    return gi() && i >= 0 && i < 110 ? &gi()->blueprints[i] : nullptr;
}
BmCountEntry* BmGetDevMaterial(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    return gi() && i >= 0 && i < 180 ? &gi()->devMaterials[i] : nullptr;
}
BmCountEntry* BmGetWeaponDevParts(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    return gi() && i >= 0 && i < 160 ? &gi()->weaponDevParts[i] : nullptr;
}
BmCountEntry* BmGetDevTicket(int32_t index) {
    return gi() && index >= 0 && index < 3 ? &gi()->devTickets[index] : nullptr;
}
BmWeaponDevEntry* BmGetWeaponDev(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    // Development entries exist for weapons 0 to 194, a smaller range than the 377 weapons, so a
    // valid weapon number may still give null here.
    return gi() && i >= 0 && i < 195 ? &gi()->weaponDevs[i] : nullptr;
}
BmClothesDevEntry* BmGetClothesDev(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    return gi() && i >= 0 && i < 12 ? &gi()->clothesDevs[i] : nullptr;
}
BmRecordSlot* BmGetLaboLevel(int32_t row) {
    return gi() && row >= 0 && row < 19 ? &gi()->laboLevels[row] : nullptr;
}
BmConsumeItemHolder* BmGetConsumeItemTable() {
    return gi() ? &gi()->consumeItems : nullptr;
}

// Searches the blueprints in table order and returns the first whose record names the weapon. The
// range check keeps -1 from matching blueprints that carry -1 in this field.
BmSavedSlot* BmFindBlueprintByWeapon(int32_t weapon) {
    if (!gi() || weapon < 0 || weapon > 376)
        return nullptr;
    for (BmSavedSlot& b : gi()->blueprints)
        if (b.record && BmRd16(b.record, 6) == weapon)
            return &b;
    return nullptr;
}

BmSavedSlot* BmFindBlueprintByClothes(int32_t clothes) {
    if (!gi() || clothes < 0 || clothes > 11)
        return nullptr;
    for (BmSavedSlot& b : gi()->blueprints)
        if (b.record && BmRd16(b.record, 8) == clothes)
            return &b;
    return nullptr;
}

// Decides one requirement code: 0 is met at once, 1 to 12 need the saved month to have reached
// that number, 13 needs the clear word to be set, and other codes are never met. With
// developIgnoreChapter set, each code passes. Month 7 meets code 5 but not code 9.
int BmIsRequirementMet(int32_t value) {
    BmGameInfo* g = gi();
    if (!g)
        return 0;
    if (g->developIgnoreChapter || value == 0)
        return 1;
    if (value >= 1 && value <= 12)
        return g->GetWord(kBmSaveMonth) >= value;
    if (value == 13)
        return g->GetWord(kBmSaveClear) != 0;
    return 0;
}

int BmIsLaboLevelReached(int32_t row, int32_t tier) {
    const int8_t t = static_cast<int8_t>(tier);
    if (t < 0 || t > 3)
        return 0;
    BmRecordSlot* l = BmGetLaboLevel(row);
    if (!l || !l->record)
        return 0;
    int reached = -1;
    // Stops at the first unmet requirement, so a later tier cannot count while an earlier one is
    // missing. Requirements 0, 3, 9, 13 in month 4 stop at the third; reached is 1, and tiers 0
    // and 1 pass.
    for (int i = 0; i < 4 && BmIsRequirementMet(BmRd32(l->record, 4 + 4 * i)); ++i)
        reached = i;
    return reached >= t;
}

namespace {

// Requirement chains are bounded: a cycle in the data ends the walk with "not developable".
constexpr int kMaxDevelopDepth = 64;

// Turns a level into a tier from 0 to 3 by finding the first of three upper limits that is not
// below it. With limits 2, 5, 8, level 4 is tier 1 and level 9 is tier 3.
int tierOf(const uint8_t* record, uint32_t thresholds, int32_t level) {
    for (int i = 0; i < 3; ++i)
        if (BmRd8(record, thresholds + i) >= level)
            return i;
    return 3;
}

// Checks the gates in turn: chapter requirement, blueprint, laboratory level and then the
// preceding step. The preceding step need not be obtained already; it is enough that it could
// itself be developed, which the recursion finds out.
int weaponCanDevelop(const BmWeaponDevEntry* d, int32_t level, int depth) {
    if (depth > kMaxDevelopDepth || !d->record)
        return 0;
    const uint8_t* r = d->record;
    const int8_t l = static_cast<int8_t>(level);
    if (!BmIsRequirementMet(BmRd32(r, 44)))
        return 0;
    const int8_t limit = BmRd8(r, 192);
    // A non-negative limit is the first level that needs the blueprint in hand; a negative one
    // means no blueprint is needed. With limit 3, levels 0 to 2 pass without it, though a
    // blueprint entry for the weapon must exist.
    if (limit >= 0) {
        BmSavedSlot* b = BmFindBlueprintByWeapon(d->weapon);
        if (!b)
            return 0;
        if (!(b->save && (b->save[0] & 1)) && l >= limit)
            return 0;
    }
    BmWeaponEntry* w = BmGetWeaponEntry(d->weapon);
    if (!w || !w->record)
        return 0;
    BmWeaponTypeEntry* t = BmGetWeaponType(BmRd32(w->record, 16));
    if (!t || !t->record || !BmIsLaboLevelReached(BmRd32(t->record, 20), tierOf(r, 193, l)))
        return 0;
    // Above level 0 the preceding step is the same weapon one level lower. At level 0 the record
    // names another weapon and level, or a number out of range when the chain starts here.
    const int32_t stepWeapon = l > 0 ? d->weapon : BmRd16(r, 150);
    const int32_t stepLevel = l > 0 ? l - 1 : BmRd8(r, 196);
    if (stepWeapon < 0 || stepWeapon > 376)
        return 1;
    BmWeaponEntry* sw = BmGetWeaponEntry(stepWeapon);
    BmWeaponDevEntry* sd = BmGetWeaponDev(stepWeapon);
    // The preceding weapon needs a development entry even if it is already obtained, so a weapon
    // numbered 195 or higher cannot serve as a step.
    if (!sw || !sw->record || !sd || !sd->record)
        return 0;
    if (sw->IsObtained(stepLevel))
        return 1;
    return weaponCanDevelop(sd, stepLevel, depth + 1);
}

// The same walk as for weapons, with its own record offsets and the developed flag in place of the
// obtained one.
int clothesCanDevelop(const BmClothesDevEntry* d, int32_t level, int depth) {
    if (depth > kMaxDevelopDepth || !d->record)
        return 0;
    const uint8_t* r = d->record;
    const int8_t l = static_cast<int8_t>(level);
    if (!BmIsRequirementMet(BmRd32(r, 180)))
        return 0;
    const int8_t limit = BmRd8(r, 132);
    if (limit >= 0) {
        BmSavedSlot* b = BmFindBlueprintByClothes(d->clothes);
        if (!b)
            return 0;
        if (!(b->save && (b->save[0] & 1)) && l >= limit)
            return 0;
    }
    // Clothes all depend on laboratory row 13, whereas a weapon takes its row from its type
    // record.
    if (!BmIsLaboLevelReached(13, tierOf(r, 176, l)))
        return 0;
    const int32_t stepClothes = l > 0 ? d->clothes : BmRd16(r, 90);
    const int32_t stepLevel = l > 0 ? l - 1 : BmRd8(r, 184);
    if (stepClothes < 0 || stepClothes > 11)
        return 1;
    BmClothesEntry* sc = BmGetClothes(stepClothes);
    BmClothesDevEntry* sd = BmGetClothesDev(stepClothes);
    if (!sc || !sc->record || !sd || !sd->record)
        return 0;
    if (sc->IsDeveloped(stepLevel))
        return 1;
    return clothesCanDevelop(sd, stepLevel, depth + 1);
}

}  // namespace

int BmWeaponDevEntry::CanDevelop(int32_t level) const {
    return weaponCanDevelop(this, level, 0);
}

int BmClothesDevEntry::CanDevelop(int32_t level) const {
    return clothesCanDevelop(this, level, 0);
}

// ---- Potentials ----

BmPotentialEntry* BmGetPotential(int32_t id) {
    if (!gi() || id < 0 || id > 333)
        return nullptr;
    BmPotentialEntry* p = &gi()->potentials[id];
    // An id of -1 marks an entry that holds no potential, so callers get null for a gap in the
    // table as well as for a bad id.
    return p->id != -1 ? p : nullptr;
}

void BmPotentialEntry::Fill(const uint8_t* r) {
    id = static_cast<int16_t>(BmRd32(r, 0));
    polarity = static_cast<int8_t>(BmRd32(r, 4));
    category = static_cast<int8_t>(BmRd32(r, 40));
    value = BmRd32(r, 8);
    std::memcpy(parameters, r + 29, 8);
    effectType = static_cast<int8_t>(BmRd32(r, 12));
    condition = static_cast<int8_t>(BmRd32(r, 16));
    scope = static_cast<int8_t>(BmRd32(r, 20));
    // Turns a fraction into whole percent and drops the rest: 0.25 becomes 25.
    chance = static_cast<uint8_t>(static_cast<int32_t>(BmRdF(r, 24) * 100.0f));
    // The word at 28 overlaps the first three parameter bytes copied above; the cast to one byte
    // keeps them out of the result.
    limited = static_cast<uint8_t>(BmRd32(r, 28));
}

void BmRateEntry::Fill(const uint8_t* r) {
    index = static_cast<int8_t>(BmRd32(r, 0));
    for (int i = 0; i < 6; ++i)
        rates[i] = BmRd16(r, 4 + 2 * i);
}

void BmPotentialDefine::Fill(const uint8_t* r) {
    for (int i = 0; i < 17; ++i)
        values[i] = static_cast<int16_t>(BmRd32(r, 4 * i));
}

namespace {

// Special potentials have ids from 112, stored minus 112 so that they fit a byte: id 333 becomes
// 221, clear of the 255 for none. The value -1 leaves the field as it is, and ids below 112 are
// reported and not stored.
void fillSpecial(uint8_t& field, int32_t v, int32_t who) {
    if (v > 111)
        field = static_cast<uint8_t>(v - 112);
    else if (v != -1)
        ErrorDialogPrintf(10041, "Potential : %d,%d", static_cast<int>(who), static_cast<int>(v));
}

// Normal potentials use ids 0 to 111 and are stored unchanged; -1 again leaves the field alone and
// anything else is reported.
void fillNormal(uint8_t& field, int32_t v, int32_t who) {
    if (v >= 0 && v <= 111)
        field = static_cast<uint8_t>(v);
    else if (v != -1)
        ErrorDialogPrintf(10041, "Potential : %d,%d", static_cast<int>(who), static_cast<int>(v));
}

// Reverses the byte form: 255 becomes -1, and other bytes get back the offset taken off when
// stored, so 221 with 112 gives 333.
int32_t answer(uint8_t b, int32_t add) {
    return b == 255 ? -1 : b + add;
}

}  // namespace

// Must run before the first Fill, because Fill skips fields whose record value is -1 and they
// would keep their old contents.
void BmFixedPotentialEquip::Reset() {
    special0 = special1 = special2[0] = special2[1] = special3 = 255;
    specialEnabled = 0;
    std::memset(values, 0, sizeof(values));
    defaultNormal = 255;
    std::memset(normal1, 255, sizeof(normal1));
    std::memset(normal2, 255, sizeof(normal2));
}

void BmFixedPotentialEquip::Fill(const uint8_t* r) {
    const int32_t c = BmRd32(r, 0);
    fillSpecial(special0, BmRd32(r, 4), c);
    fillSpecial(special1, BmRd32(r, 8), c);
    fillSpecial(special2[0], BmRd32(r, 12), c);
    fillSpecial(special2[1], BmRd32(r, 16), c);
    fillSpecial(special3, BmRd32(r, 20), c);
    specialEnabled = BmRd32(r, 24) != 0;
    std::memcpy(values, r + 28, 5);
    fillNormal(defaultNormal, BmRd32(r, 36), c);
    for (int i = 0; i < 7; ++i) {
        fillNormal(normal1[i], BmRd32(r, 40 + 4 * i), c);
        fillNormal(normal2[i], BmRd32(r, 68 + 4 * i), c);
    }
}

int32_t BmFixedPotentialEquip::GetSpecial(int32_t p, int32_t alternative) const {
    switch (p) {
        case 0:
            return answer(special0, 112);
        case 1:
            return answer(special1, 112);
        case 2:
            // Position 2 has an alternative potential; when that one is empty the ordinary one
            // answers. GetValue makes the same choice, so potential and value stay paired.
            return answer(alternative && special2[1] != 255 ? special2[1] : special2[0], 112);
        case 3:
            // Position 3 stays hidden until it is enabled, unless the caller asks for the
            // alternative.
            if (!alternative && !IsSpecialEnabled())
                return -1;
            return answer(special3, 112);
        default:
            return -1;
    }
}

int32_t BmFixedPotentialEquip::GetNormal(int32_t g, int32_t q, int32_t s) const {
    // q counts across all groups of seven and is brought back to a place within group g: g 2 and q
    // 17 give 3. A q from another group gives -1, even for the default in slot 0, which does not
    // depend on q.
    q -= 7 * g;
    if (q < 0 || q > 6)
        return -1;
    switch (s) {
        case 0:
            return answer(defaultNormal, 0);
        case 1:
            return answer(normal1[q], 0);
        case 2:
            return answer(normal2[q], 0);
        default:
            return -1;
    }
}

int32_t BmFixedPotentialEquip::GetValue(int32_t p, int32_t alternative) const {
    switch (p) {
        case 0:
            return values[0];
        case 1:
            return values[1];
        case 2:
            return alternative && special2[1] != 255 ? values[3] : values[2];
        case 3:
            return values[4];
        default:
            return 0;
    }
}

// Also drops the link, so it has to be set again after a reset; Fill does not touch it, and
// without it the inherited positions answer none.
void BmFixedPotentialEquipIlvane::Reset() {
    potentials[0] = potentials[1] = -1;
    values[0] = values[1] = 0;
    link = nullptr;
}

void BmFixedPotentialEquipIlvane::Fill(const uint8_t* r) {
    potentials[0] = static_cast<int16_t>(BmRd32(r, 0));
    potentials[1] = static_cast<int16_t>(BmRd32(r, 4));
    values[0] = r[8];
    values[1] = r[9];
}

int32_t BmFixedPotentialEquipIlvane::GetCount() const {
    return (link ? link->GetCount() : 0) + (potentials[0] != -1) + (potentials[1] != -1);
}

// Adds two potentials of its own at position 3: alternative 2 gives the first, and negative or
// higher alternatives give the second. Alternatives 0 and 1 and the other positions go to the
// linked table. GetValue splits the cases in the same way.
int32_t BmFixedPotentialEquipIlvane::GetSpecial(int32_t p, int32_t a) const {
    if (p == 3 && a == 2)
        return potentials[0];
    if (p == 3 && (a < 0 || a > 1))
        return potentials[1];
    return link ? link->GetSpecial(p, a) : -1;
}

int32_t BmFixedPotentialEquipIlvane::GetNormal(int32_t g, int32_t q, int32_t s) const {
    return link ? link->GetNormal(g, q, s) : -1;
}

int32_t BmFixedPotentialEquipIlvane::GetValue(int32_t p, int32_t a) const {
    if (p == 3 && a > 1)
        return a > 2 ? values[1] : values[0];
    if (p == 3 && a < 0)
        return values[1];
    return link ? link->GetValue(p, a) : 0;
}

void BmFixedPotentialEquipPetrok::Reset() {
    std::memset(defaults, 255, sizeof(defaults));
    std::memset(set1, 255, sizeof(set1));
    std::memset(set2, 255, sizeof(set2));
    link = nullptr;
}

// One record fills one of four variants and leaves the rest alone, so a full table takes four
// records. A variant outside 0 to 3 is ignored because it would index past the arrays.
void BmFixedPotentialEquipPetrok::Fill(const uint8_t* r) {
    const int32_t variant = BmRd32(r, 0);
    if (variant < 0 || variant > 3)
        return;
    fillNormal(defaults[variant], BmRd32(r, 4), 1);
    for (int i = 0; i < 7; ++i) {
        fillNormal(set1[variant][i], BmRd32(r, 8 + 4 * i), 1);
        fillNormal(set2[variant][i], BmRd32(r, 36 + 4 * i), 1);
    }
}

int32_t BmFixedPotentialEquipPetrok::GetSpecial(int32_t p, int32_t a) const {
    return link ? link->GetSpecial(p, a) : -1;
}

int32_t BmFixedPotentialEquipPetrok::GetNormal(int32_t g, int32_t q, int32_t s) const {
    // Group 4 has no variant here and goes to the linked table. This must come before the
    // subtraction below, since the linked table takes 7 * g off q itself.
    if (g == 4)
        return link ? link->GetNormal(g, q, s) : -1;
    if (g < 0 || g > 3)
        return -1;
    q -= 7 * g;
    if (q < 0 || q > 6)
        return -1;
    switch (s) {
        case 0:
            return answer(defaults[g], 0);
        case 1:
            return answer(set1[g][q], 0);
        case 2:
            return answer(set2[g][q], 0);
        default:
            return -1;
    }
}

int32_t BmFixedPotentialEquipPetrok::GetValue(int32_t p, int32_t a) const {
    return link ? link->GetValue(p, a) : 0;
}

// ---- Orders, aces, explosives ----

BmOrderEntry* BmGetOrder(int32_t number) {
    return gi() ? gi()->GetOrder(number) : nullptr;
}

void BmOrderEntry::Fill(const uint8_t* r) {
    number = static_cast<int8_t>(BmRd32(r, 0));
    scope = static_cast<uint8_t>(BmRd32(r, 4));
    targetFlags = BmRd16(r, 8);
    bonusIndex = static_cast<int8_t>(BmRd32(r, 12));
    extraByte = static_cast<int8_t>(BmRd32(r, 16));
    bonusValue = BmRd16(r, 10);
    effectFlags = BmRd16(r, 20);
    cost = r[22];
    // Icon numbers from 10 up are replaced by 0.
    icon = r[23] >= 10 ? 0 : r[23];
    extraSigned = BmRd8(r, 24);
    listPosition = r[25];
    extraWord = BmRd32(r, 28);
}

// Takes a second, separate record and sets just the learning fields, leaving those from Fill
// intact.
void BmOrderEntry::FillLearn(const uint8_t* r) {
    learnValue = BmRd32(r, 8);
    learnKind = static_cast<uint8_t>(BmRd32(r, 4));
    learnByte = BmRd8(r, 12);
}

int BmOrderEntry::IsLearned() const {
    // Asks the army's unit group by order number, so Fill must have set the number first.
    return gi() ? gi()->army.GetUnitGroup().IsOrderLearned(number) : 0;
}

BmAceEntry* BmGetAceEntry(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    return gi() && i >= 0 && i <= 234 ? &gi()->aces[i] : nullptr;
}

// Never returns null, unlike BmCharacterEntry::GetName, so BmFixedCharEntry::GetCustomName can
// pass the result straight on.
const char* BmAceEntry::GetName(int kind) const {
    if (!record || kind < 0 || kind > 3)
        return kEmpty;
    const char* t = BmRecordText(static_cast<uint32_t>(BmRd32(record, 4 * kind)));
    return t ? t : kEmpty;
}

BmRecordSlot* BmGetExplosive(int32_t type) {
    return gi() && type >= 0 && type <= 9 ? &gi()->explosives[type] : nullptr;
}

BmCharacterCommon* BmGetCharacterCommonInfo() {
    return gi() ? &gi()->characterCommon : nullptr;
}

int32_t BmGetPotentialDefine(int32_t index) {
    if (!gi() || index < 0 || index >= 17)
        return 0;
    const int32_t v = gi()->potentialDefine.values[index];
    // Negative settings are reported as 0, the same answer as for a bad index.
    return v < 0 ? 0 : v;
}
