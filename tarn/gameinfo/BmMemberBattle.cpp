// The battle values of a member: weapon slots and counts, potentials, orders, timed effects
// and the values the battle rules read.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmOrderBits.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/sv/SvMath.h"

namespace {

BmGameInfo* gi() {
    return g_pBmGameInfo;
}

// Gives -1 for a null entry or an unbound record, so a slot without a weapon matches none of the
// types tested below.
int32_t weaponType(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

int32_t truncate(float f) {
    // Only NaN differs from itself. It would pass through std::clamp, and converting it to an
    // integer is undefined.
    if (f != f)
        return 0;
    // The limit is the largest float below 2^31, so the cast stays defined. The cast drops the
    // fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(std::clamp(f, -2147483520.0f, 2147483520.0f));
}

// Only the first count entries of flags are meaningful. The rest are zero-filled, and 0 is itself
// a valid flag, so a reader must stop at count.
struct EffectFlags {
    int8_t count;
    int8_t flags[5];
};
// Indexed by effect kind, 0 to 23. Kinds 0 to 13 raise the flag of their own number. Kinds 14 to
// 18 raise a growing run from flag 9, and 19 to 23 a growing run from flag 1, so kind 16 raises 9,
// 10 and 11. Different kinds can thus share a flag, which is why flags are counted and not just
// set.
constexpr EffectFlags kEffectFlags[24] = {{1, {0}},
                                          {1, {1}},
                                          {1, {2}},
                                          {1, {3}},
                                          {1, {4}},
                                          {1, {5}},
                                          {1, {6}},
                                          {1, {7}},
                                          {1, {8}},
                                          {1, {9}},
                                          {1, {10}},
                                          {1, {11}},
                                          {1, {12}},
                                          {1, {13}},
                                          {1, {9}},
                                          {2, {9, 10}},
                                          {3, {9, 10, 11}},
                                          {4, {9, 10, 11, 12}},
                                          {5, {9, 10, 11, 12, 13}},
                                          {1, {1}},
                                          {2, {1, 2}},
                                          {3, {1, 2, 3}},
                                          {4, {1, 2, 3, 4}},
                                          {5, {1, 2, 3, 4, 5}}};

}  // namespace

float BmGetWeaponExtraRange(int32_t weaponType) {
    return weaponType == 19 ? 800.0f : 0.0f;
}

// A valid record in specialPotentials takes precedence and holds percent, so a rate of 50 becomes
// 0.5. The constants in the switch serve only ids without such a record, and an id in neither
// place gives 0.
float BmGetPotentialRate(int32_t id, int32_t index) {
    if (id == -1 || !gi())
        return 0.0f;
    if (id >= 0 && id < 55 && gi()->specialPotentials[id].IsValid())
        return static_cast<float>(
                   gi()->specialPotentials[id].GetRate(static_cast<uint32_t>(index))) *
               0.01f;
    switch (id) {
        case 10:
        case 15:
        case 27:
        case 28:
        case 30:
        case 42:
            return 0.5f;
        case 11:
        case 17:
        case 29:
        case 54:
            return 1.0f;
        case 12:
            return 1.5f;
        case 13:
            return 2.0f;
        case 14:
            return 0.3f;
        case 16:
            return 0.7f;
        case 18:
            // Among the fallback values, this is the only one that depends on index.
            return index != 0 ? 0.5f : 0.3f;
        case 53:
            return -0.5f;
        default:
            return 0.0f;
    }
}

// Matches potentials by entry id and ignores potentialMask_, so a potential counts here as soon as
// it sits in a slot, enabled or not. An id held in two slots still adds its rate once. With the
// fallback rates, type 32 and all five ids held, the sum is 1.0 + 0.7 + 0.5 + 0.3 + 0.3 = 2.8.
float BmSumWeaponPotentialRates(const BmMember* m, int32_t type) {
    if (!m || !gi())
        return 0.0f;
    auto has = [m](int32_t id) {
        for (int32_t s = 0; s < 8; ++s)
            if (const BmPotentialEntry* p = m->GetPotential(s); p && p->id == id)
                return true;
        return false;
    };
    float v = 0.0f;
    switch (type) {
        case 0:
        case 2:
        case 5:
        case 6:
        case 9:
        case 13:
        case 26:
        case 35:
            if (has(27))
                v += BmGetPotentialRate(27, 0);
            if (has(54))
                v += BmGetPotentialRate(54, 0);
            break;
        case 18:
            if (has(30))
                v += BmGetPotentialRate(30, 0);
            break;
        case 32:
            for (int32_t id : {17, 16, 15, 14, 18})
                if (has(id))
                    v += BmGetPotentialRate(id, 0);
            break;
        default:
            break;
    }
    return v;
}

// ---- Weapon slots ----

int32_t BmMember::resolveSlot(int32_t slot) const {
    // A negative slot stands for the selected one. The result is not range-checked, so callers
    // test it before indexing an array.
    return slot < 0 ? selected_ : slot;
}

// A slot whose weapon record has been unbound holds no usable weapon.
BmWeaponEntry* BmMember::GetWeapon(int32_t slot) const {
    // This resolves only the local copy. A caller that goes on to index weapons_ with the same
    // slot must resolve it itself first, or -1 would reach the array.
    slot = resolveSlot(slot);
    if (slot < 0 || slot > 4)
        return nullptr;
    BmWeaponEntry* w = weapons_[slot].entry;
    return w && w->record ? w : nullptr;
}

// Returns the whole saved code, level bits included, not the bare weapon number. The 16-bit signed
// cast turns a code with bit 15 set, the mark of an empty slot, into a negative value.
int32_t BmMember::GetWeaponId(int32_t slot) const {
    slot = resolveSlot(slot);
    if (slot < 0 || slot > 4 || !save_)
        return -1;
    return static_cast<int16_t>(save_->weapons[slot]);
}

int32_t BmMember::FindWeaponSlotByType(int32_t type) const {
    for (int32_t s = 0; s < 5; ++s)
        if (GetWeapon(s) && weaponType(weapons_[s].entry) == type)
            return s;
    return -1;
}

// A type 19 weapon draws on the counter of the first type 18 weapon. With type 18 in slot 1 and
// type 19 in slot 3, slot 3 maps to 1; without a type 18 weapon it keeps its own counter. An
// out-of-range slot comes back unchanged, so callers must still check the result.
int32_t BmMember::GetCountSlot(int32_t slot) const {
    slot = resolveSlot(slot);
    if (slot >= 0 && slot <= 4 && weaponType(weapons_[slot].entry) == 19) {
        const int32_t first = FindWeaponSlotByType(18);
        if (first >= 0)
            return first;
    }
    return slot;
}

int32_t BmMember::GetWeaponCountMax(int32_t slot) const {
    const BmWeaponEntry* w = GetWeapon(GetCountSlot(slot));
    return w && w->record ? BmRd8(w->record, 121) : 0;
}

int32_t BmMember::GetWeaponCount(int32_t slot) const {
    slot = resolveSlot(slot);
    return slot >= 0 && slot <= 4 ? counts_[slot] : 0;
}

// Fills the counter the slot maps to, which may belong to another slot, and returns the new count.
// Without a weapon it returns 0 and changes nothing.
int32_t BmMember::RefillWeaponCount(int32_t slot) {
    slot = resolveSlot(slot);
    if (!GetWeapon(slot))
        return 0;
    const int32_t c = GetCountSlot(slot);
    if (c < 0 || c > 4)
        return 0;
    counts_[c] = static_cast<int8_t>(GetWeaponCountMax(c));
    return counts_[c];
}

void BmMember::RefillWeaponCounts() {
    // Slots that borrow another slot's counter are skipped, because the owner's turn in the loop
    // fills it.
    for (int32_t s = 0; s < 5; ++s)
        if (GetCountSlot(s) == s)
            RefillWeaponCount(s);
}

void BmMember::refreshCounts() {
    RefillWeaponCounts();
}

void BmMember::RestockWeapons() {
    // Unlike RefillWeaponCount, this leaves the counter alone when the maximum is negative.
    for (int32_t s = 0; s < 5; ++s)
        if (GetCountSlot(s) == s && GetWeapon(s) && GetWeaponCountMax(s) >= 0)
            counts_[s] = static_cast<int8_t>(GetWeaponCountMax(s));
}

int BmMember::AreWeaponCountsFull() const {
    // Borrowed counters are judged at their owner's slot. An empty slot takes part too, with a
    // maximum of 0.
    for (int32_t s = 0; s < 5; ++s)
        if (GetCountSlot(s) == s && counts_[s] != GetWeaponCountMax(s))
            return 0;
    return 1;
}

// The delta is added, so spending passes a negative number. The return value is the maximum of the
// counter's weapon, not what is left, and 0 when there is no weapon.
int32_t BmMember::ConsumeWeaponCount(int32_t slot, int32_t delta) {
    // Status 3 makes spending free: the call reports success and no counter moves. Positive deltas
    // still go through.
    if (delta < 0 && HasStatus(3))
        return 1;
    const int32_t c = GetCountSlot(slot);
    if (!GetWeapon(c) || c < 0 || c > 4)
        return 0;
    const int32_t max = GetWeaponCountMax(c);
    // A negative counter is left as it is. Otherwise the sum is capped at the maximum: 4 plus 5
    // with a maximum of 6 gives 6.
    if (counts_[c] >= 0)
        counts_[c] = static_cast<int8_t>(std::min(counts_[c] + delta, max));
    return max;
}

// Goes by the saved code, not the bound record, and takes a negative slot as an error instead of
// the current selection. On failure the selection stays.
int BmMember::SelectWeapon(int32_t slot) {
    if (slot < 0 || slot > 4 || !save_ || static_cast<int16_t>(save_->weapons[slot]) < 0)
        return 0;
    selected_ = static_cast<int8_t>(slot);
    return 1;
}

BmWeaponEntry* BmMember::SelectNextWeapon(bool forward) {
    int32_t s = selected_;
    for (int32_t i = 0; i < 5; ++i) {
        // Adding 4 modulo 5 steps back by one, so 0 goes to 4 without a negative remainder. From a
        // selection in 0 to 4 the fifth step lands on the start again: a lone weapon is
        // reselected, and with no weapons the selection stays and the result is null.
        s = (s + (forward ? 1 : 4)) % 5;
        if (GetWeapon(s))
            break;
    }
    selected_ = static_cast<int8_t>(s);
    return GetWeapon(s);
}

int32_t BmMember::FindExplosiveSlot() const {
    for (int32_t s = 0; s < 5; ++s)
        if (const BmWeaponEntry* w = weapons_[s].entry;
            w && w->record && (BmRd16(w->record, 84) & 4))
            return s;
    return -1;
}

// The level matters only when checkStock is set. An in-range number without a bound record raises
// an error dialog, while an out-of-range number fails silently.
int BmMember::CanEquip(int32_t number, int32_t level, bool checkStock) const {
    if (number < 0 || number > 376)
        return 0;
    BmWeaponEntry* w = BmGetWeaponEntry(number);
    if (!w || !w->record) {
        ErrorDialogPrintf(663, "%d", static_cast<int>(number));
        return 0;
    }
    // Vehicles skip the arms-kind test. A member without save data is tested with kind -1.
    if (!IsVehicle() && !BmIsAllowedForArmsKind(w, save_ ? save_->armsKind : -1))
        return 0;
    if (checkStock)
        if (BmWeaponDevEntry* d = BmGetWeaponDev(number);
            d && d->record && d->CanDevelop(level) != 1)
            return 0;
    return 1;
}

// Drops the binding and the saved code together so that the two agree. The slot's counter is not
// touched.
void BmMember::ClearWeapon(int32_t slot) {
    if (slot < 0 || slot > 4)
        return;
    weapons_[slot].Clear();
    if (save_)
        save_->weapons[slot] = kBmNoWeapon;
}

// In the code, bit 15 means empty, bits 11 to 14 hold the level and bits 0 to 10 the number:
// 0x1805 is number 5 at level 3. A code that CanEquip refuses leaves the old weapon in place.
void BmMember::SetWeapon(int32_t slot, int32_t code) {
    if (slot < 0 || slot > 4 || !save_)
        return;
    if (code & 0x8000) {
        ClearWeapon(slot);
        return;
    }
    if (!CanEquip(code & 0x7FF, (code >> 11) & 0xF, false)) {
        ErrorDialogPrintf(663, "%d", static_cast<int>(code & 0x7FF));
        return;
    }
    weapons_[slot].Clear();
    save_->weapons[slot] = static_cast<uint16_t>(code);
    weapons_[slot].SetFromCode(code);
    // Must follow SetFromCode, because the maximum is read from the newly bound record.
    RefillWeaponCount(slot);
}

// Differs from SetWeapon in that CanEquip is not consulted and the slot is emptied first, so a
// code that fails to bind leaves the slot empty. The code is saved only after binding succeeds.
void BmMember::PutWeapon(int32_t slot, int32_t code) {
    if (slot < 0 || slot > 4 || !save_)
        return;
    ClearWeapon(slot);
    if (code & 0x8000)
        return;
    if (!weapons_[slot].SetFromCode(code))
        return;
    save_->weapons[slot] = static_cast<uint16_t>(code);
    RefillWeaponCount(slot);
}

int32_t BmMember::GetColumnValue(int32_t slot) const {
    if (slot < 0 || slot > 4)
        return -1;
    return IsVehicle() ? vehicle_.GetColumnValue(slot) : char_.GetColumnValue(slot);
}

// ---- Bases, rates and bonuses ----

const BmVehicleBuild* BmMember::build() const {
    // Null for anything but a vehicle, and callers then add nothing for the build.
    return IsVehicle() ? vehicle_.GetCustom() : nullptr;
}

// The rate applies in full while the flag's counter is above zero and does not grow with the
// counter. Callers subtract it for flags 1 to 5 and add it for flags 9 to 13.
float BmMember::flagRate(int32_t flag, uint32_t offset) const {
    if (!HasPotentialFlag(flag) || !gi() || !gi()->weaponBringOn.record)
        return 0.0f;
    return BmRdF(gi()->weaponBringOn.record, offset);
}

// Bit k of buddy_ switches on pair k. The second value of the pair is used when the member's own
// job kind is k, the first otherwise.
float BmMember::buddyPair(int32_t k) const {
    if (!(buddy_ & (1u << k)) || !gi())
        return 0.0f;
    return gi()->slg.buddyPairs[k][GetJobKind() == k ? 1 : 0];
}

// Vehicles get no group bonus. The callers here use parameter 0 for power against persons, 1 for
// power against armor, 2 for shooting, 3 for avoidance, 4 for armor, 5 for abnormal defence, 6 for
// leg abnormal, 7 for abnormal and 8 for range.
float BmMember::GetGroupBonus(int32_t parameter) const {
    const BmSlgPlayer* owner = GetListData();
    if (IsVehicle() || !owner || !owner->group.HasClassBonus() || !save_)
        return 0.0f;
    return owner->group.GetClassBonus(save_->job, parameter);
}

float BmMember::GetBaseShooting() const {
    return IsVehicle() ? vehicle_.GetShooting() : char_.GetShooting();
}

float BmMember::GetBaseAvoidance(int32_t d) const {
    return IsVehicle() ? vehicle_.GetAvoidance(d) : char_.GetAvoidance(d);
}

float BmMember::GetBaseArmor(int32_t d) const {
    return IsVehicle() ? vehicle_.GetArmor(d) : char_.GetArmor(d);
}

float BmMember::GetBaseMobility() const {
    return IsVehicle() ? vehicle_.GetMobility() : char_.GetMobility();
}

BmBattleArea* BmMember::GetBattleArea() const {
    return BmGetBattleArea(battleArea_);
}

// The shot rate of the member's area: flag 1 of its influence, else flag 5.
float BmMember::areaShotRate() const {
    const BmBattleArea* area = GetBattleArea();
    const uint8_t* slg = gi() ? gi()->slg.slgRecord : nullptr;
    if (!area || !slg)
        return 0.0f;
    const int32_t influence = GetInfluence();
    if (area->IsFlagSet(1, influence))
        return BmRdF(slg, 44);
    if (area->IsFlagSet(5, influence))
        return BmRdF(slg, 56);
    return 0.0f;
}

// The bonus methods share this pattern: percentages are summed and applied once to the base, then
// flat amounts are added. With base 100, a potential sum of 20, an order bonus of 5, a buddy value
// of 3 and no other rate, the result is 20 + 5 + 3 = 28.
float BmMember::GetShotBonus() const {
    float rate = areaShotRate();
    rate += potentialSums_[0] * 0.01f + GetGroupBonus(2);
    float r = GetBaseShooting() * rate + orderBonus_[0];
    return r + buddyPair(1);
}

float BmMember::GetAvoidBonus(int32_t d) const {
    const float rate =
        potentialSums_[1] * 0.01f - flagRate(3, 12) + flagRate(11, 36) + GetGroupBonus(3);
    return GetBaseAvoidance(d) * rate + orderBonus_[1];
}

float BmMember::GetArmorBonus(int32_t d) const {
    const float rate =
        -flagRate(2, 8) + flagRate(10, 32) + potentialSums_[6] * 0.01f + GetGroupBonus(4);
    return GetBaseArmor(d) * rate + orderBonus_[2] + buddyPair(8);
}

float BmMember::GetMobilityBonus() const {
    // The bonus cancels the base, so base plus bonus in GetMoveBase is exactly 800 whatever the
    // member's mobility. The buddy value is left out in this state.
    if (HasStatus(19))
        return BmGetWeaponExtraRange(19) - GetBaseMobility();
    return buddyPair(0);
}

// The character or vehicle common record: movement after the move limit at 0, scale at 4.
namespace {
const uint8_t* commonRecord(bool vehicle) {
    if (!gi())
        return nullptr;
    return vehicle ? gi()->vehicleCommon.record : gi()->characterCommon.record;
}
}  // namespace

float BmMember::GetMoveBase() const {
    const uint8_t* record = commonRecord(IsVehicle());
    const float scale = record ? BmRdF(record, 4) : 0.0f;
    return (GetBaseMobility() + GetMobilityBonus()) * scale;
}

float BmMember::GetMoveRange() const {
    const uint8_t* unit = gi() ? gi()->slg.unitCommon : nullptr;
    const int32_t limit = unit ? BmRd8(unit, 9) : 0;
    // The range shrinks linearly with each move used: with a limit of 4 and one move used, 75
    // percent remains. From the limit on, the fixed value of the common record applies. With
    // movesUsed_ at 0 or more, a limit of 0 fails this test, so the division does not see it.
    if (movesUsed_ < limit)
        return GetMoveBase() * (1.0f - static_cast<float>(movesUsed_) / static_cast<float>(limit));
    const uint8_t* record = commonRecord(IsVehicle());
    return record ? BmRdF(record, 0) : 0.0f;
}

float BmMember::GetPowerVsPersonBase(int32_t slot) const {
    // Resolved here because the level below is read from weapons_ directly.
    slot = resolveSlot(slot);
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w)
        return 0.0f;
    const BmVehicleBuild* b = build();
    return w->GetPowerVsPerson(weapons_[slot].level) + (b ? b->GetPowerVsPerson() : 0.0f);
}

float BmMember::GetPowerVsPersonBonus(int32_t slot) const {
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w)
        return 0.0f;
    const int32_t type = weaponType(w);
    float rate = -flagRate(1, 4) + flagRate(9, 28) + potentialSums_[2] * 0.01f;
    // Status 8 adds 50 percentage points for types 18 and 19 only. On a base power of 200 that is
    // 100 more.
    if (HasStatus(8) && (type == 18 || type == 19))
        rate += 0.5f;
    rate += GetGroupBonus(0);
    return rate * GetPowerVsPersonBase(slot) + orderBonus_[3] + buddyPair(9);
}

float BmMember::GetPowerVsPerson(int32_t slot) const {
    return GetPowerVsPersonBase(slot) + GetPowerVsPersonBonus(slot);
}

float BmMember::GetPowerVsArmorBase(int32_t slot) const {
    slot = resolveSlot(slot);
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w)
        return 0.0f;
    const BmVehicleBuild* b = build();
    return w->GetPowerVsArmor(weapons_[slot].level) + (b ? b->GetPowerVsArmor() : 0.0f);
}

float BmMember::GetPowerVsArmorBonus(int32_t slot) const {
    if (!GetWeapon(slot))
        return 0.0f;
    const float rate =
        -flagRate(1, 4) + flagRate(9, 28) + potentialSums_[5] * 0.01f + GetGroupBonus(1);
    return rate * GetPowerVsArmorBase(slot) + orderBonus_[4] + buddyPair(4);
}

float BmMember::GetPowerVsArmor(int32_t slot) const {
    return GetPowerVsArmorBase(slot) + GetPowerVsArmorBonus(slot);
}

int32_t BmMember::GetLegAbnormalBase(int32_t slot) const {
    slot = resolveSlot(slot);
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w)
        return 0;
    const BmVehicleBuild* b = build();
    // The sum is narrowed to a signed byte, so it keeps its value only up to 127.
    return static_cast<int8_t>(w->GetLegAbnormal(weapons_[slot].level) +
                               (b ? b->GetLegAbnormal() : 0));
}

int32_t BmMember::GetLegAbnormalBonus(int32_t slot) const {
    if (!GetWeapon(slot))
        return 0;
    const float rate = potentialSums_[3] * 0.01f + GetGroupBonus(6);
    // Each part is truncated on its own, so fractions do not combine: 0.6 from the rate and 0.6
    // from the buddy give 0, not 1.
    return truncate(static_cast<float>(GetLegAbnormalBase(slot)) * rate) + truncate(buddyPair(3));
}

int32_t BmMember::GetLegAbnormal(int32_t slot) const {
    if (!GetWeapon(slot))
        return 0;
    return std::clamp(GetLegAbnormalBase(slot) + GetLegAbnormalBonus(slot), 0, 100);
}

int32_t BmMember::GetAbnormalBonus(int32_t slot) const {
    slot = resolveSlot(slot);
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w)
        return 0;
    const float b = static_cast<float>(w->GetAbnormal(weapons_[slot].level));
    const float r = potentialSums_[4] * 0.01f;
    // Status 9 adds its point after truncation, so it counts even where the percentage part comes
    // to 0.
    return truncate(b * (r + GetGroupBonus(7))) + (HasStatus(9) ? 1 : 0);
}

int32_t BmMember::GetAbnormal(int32_t slot) const {
    slot = resolveSlot(slot);
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w)
        return 0;
    return std::clamp(w->GetAbnormal(weapons_[slot].level) + GetAbnormalBonus(slot), 0, 100);
}

// A vehicle has no base here, which leaves orderBonus_[5] as its whole result. GetDefAbnormal
// reads the same order bonus, potential sum and group parameter, so a change to any of them moves
// both values.
int32_t BmMember::GetDefLegAbnormal() const {
    const float rate = potentialSums_[7] * 0.01f + GetGroupBonus(5);
    const int32_t base =
        IsCharacter() ? truncate(static_cast<float>(char_.GetDefLegAbnormal()) * rate) : 0;
    return base + orderBonus_[5];
}

int32_t BmMember::GetDefAbnormal() const {
    const float rate = potentialSums_[7] * 0.01f + GetGroupBonus(5);
    const int32_t base =
        IsCharacter() ? truncate(static_cast<float>(char_.GetDefAbnormal()) * rate) : 0;
    return base + orderBonus_[5];
}

int32_t BmMember::GetShotsPerAttack(int32_t slot) const {
    slot = resolveSlot(slot);
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w)
        return 0;
    int32_t n = w->GetShotsPerAttack(weapons_[slot].level);
    // Returned before the rates and the buddy bonus, so a weapon with no shots cannot gain any
    // from them.
    if (n <= 0)
        return n;
    const float x = -flagRate(4, 16) + flagRate(12, 44);
    // With 10 shots and a rate of -0.25, the change of -2.5 truncates to -2 and leaves 8. A rate
    // below -1 stops at 0.
    n = std::max(0, n + truncate(x * static_cast<float>(n)));
    // The buddy shots are flat and come after the rate, so they are not scaled by it.
    if (buddy_ & (1u << 10)) {
        const int32_t t = weaponType(w);
        if (t == 0 || t == 1 || t == 13)
            n += 3;
        else if (t == 4)
            n += 1;
        else if (t >= 5 && t <= 8)
            n += 5;
    }
    return n;
}

float BmMember::GetShootRangeMax(int32_t slot) const {
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w || !gi())
        return 0.0f;
    const BmVehicleBuild* b = build();
    // Without the common record the scale is 0, and so is the range, whatever the weapon holds.
    const float scale = gi()->weaponCommon.record ? BmRdF(gi()->weaponCommon.record, 4) : 0.0f;
    const float r = (BmRdF(w->record, 56) + (b ? b->GetRangeBonus() : 0.0f)) * scale;
    // Weapon potentials enter only here. GetProperRange leaves them out, so they stretch the
    // maximum range without moving the proper one.
    const float rate = -flagRate(5, 20) + flagRate(13, 40) + GetGroupBonus(8) +
                       BmSumWeaponPotentialRates(this, weaponType(w));
    return r + rate * r;
}

float BmMember::GetProperRange(int32_t slot) const {
    const BmWeaponEntry* w = GetWeapon(slot);
    if (!w || !gi())
        return 0.0f;
    const BmVehicleBuild* b = build();
    const float scale = gi()->weaponCommon.record ? BmRdF(gi()->weaponCommon.record, 4) : 0.0f;
    const float r = (BmRdF(w->record, 60) + (b ? b->GetRangeBonus() : 0.0f)) * scale;
    const float rate = -flagRate(5, 20) + flagRate(13, 40) + GetGroupBonus(8);
    return r + rate * r;
}

float BmMember::GetCoeffProperRange(int32_t slot) const {
    const BmWeaponEntry* w = GetWeapon(slot);
    return w ? BmRdF(w->record, 64) : 0.0f;
}

float BmMember::GetHitRangeLimitCoeff(int32_t slot) const {
    const BmWeaponEntry* w = GetWeapon(slot);
    return w ? std::min(BmRdF(w->record, 44), 1.0f) : 0.0f;
}

int32_t BmMember::GetHavingCp() const {
    const BmVehicleBuild* b = build();
    return (IsLeader() ? 1 : 0) + (b ? b->GetCommandPoints() : 0);
}

int32_t BmMember::GetLeaderKind() const {
    return GetCategory() == 2 ? 2 : (IsLeader() ? 1 : 0);
}

// ---- Potentials ----

const BmPotentialEntry* BmMember::GetPotential(int32_t slot) const {
    // Slots 0 to 3 are the member's own numbers and 4 to 7 come from the character, so a vehicle
    // has nothing in the upper four. An entry whose id is -1 counts as empty.
    int32_t number = -1;
    if (slot >= 0 && slot <= 3)
        number = potentialNumbers_[slot];
    else if (slot >= 4 && slot <= 7 && IsCharacter())
        number = char_.GetPotentialSlot(slot - 4);
    const BmPotentialEntry* p = number == -1 ? nullptr : BmGetPotential(number);
    return p && p->id != -1 ? p : nullptr;
}

// Each call adds the parameters again, even if the mask bit is already set, so calls must pair one
// to one with DisablePotential. That method subtracts the entry found at that time, so the slot's
// number must not change in between.
void BmMember::EnablePotential(int32_t slot) {
    const BmPotentialEntry* p = GetPotential(slot);
    if (!p)
        return;
    potentialMask_ = static_cast<uint8_t>(potentialMask_ | (1u << slot));
    for (int i = 0; i < 8; ++i)
        potentialSums_[i] =
            static_cast<int16_t>(potentialSums_[i] + static_cast<int8_t>(p->parameters[i]));
}

void BmMember::DisablePotential(int32_t slot) {
    const BmPotentialEntry* p = GetPotential(slot);
    if (!p)
        return;
    potentialMask_ = static_cast<uint8_t>(potentialMask_ & ~(1u << slot));
    for (int i = 0; i < 8; ++i)
        potentialSums_[i] =
            static_cast<int16_t>(potentialSums_[i] - static_cast<int8_t>(p->parameters[i]));
}

void BmMember::ClearPotentialCounts() {
    potentialMask_ = 0;
    std::fill(std::begin(potentialSums_), std::end(potentialSums_), 0);
}

int BmMember::HasPotential(int32_t effectId) const {
    return CountPotential(effectId) > 0 ? 1 : 0;
}

// Counts enabled slots only and matches on category, unlike BmSumWeaponPotentialRates, which
// matches on id.
int32_t BmMember::CountPotential(int32_t effectId) const {
    int32_t n = 0;
    for (int32_t s = 0; s < 8; ++s)
        if (potentialMask_ & (1u << s))
            if (const BmPotentialEntry* p = GetPotential(s); p && p->category == effectId)
                ++n;
    return n;
}

int32_t BmMember::GetPotentialLevel(int32_t slot) const {
    if (slot >= 0 && slot <= 3)
        return potentialLevels_[slot];
    if (slot >= 4 && slot <= 7)
        return static_cast<int32_t>(SvRandInt(2)) + 1;
    return 0;
}

// Looks at the number alone, so it can report a slot for which GetPotential finds no entry.
int BmMember::HasPotentialSlot(int32_t slot) const {
    if (slot >= 0 && slot <= 3)
        return potentialNumbers_[slot] != -1;
    if (slot >= 4 && slot <= 7 && IsCharacter())
        return char_.GetPotentialSlot(slot - 4) != -1;
    return 0;
}

// ---- Orders, statuses and effects ----

void BmMember::ApplyOrderEffect(const BmOrderEntry* order) {
    if (!order)
        return;
    // Numbers -1 and 40 set no order bit and no extra word, but their bonus and status below still
    // take effect.
    if (order->number != -1 && order->number != 40) {
        const uint64_t bit = BmOrderBit(order->number);
        if (bit) {
            orderMask_ |= bit;
            orderExtra_ |= static_cast<uint32_t>(order->extraWord);
        }
    }
    // The value is assigned, not added, so a later order with the same index replaces the earlier
    // one. The index picks the stat: 0 shooting, 1 avoidance, 2 armor, 3 power against persons, 4
    // power against armor, 5 abnormal defence.
    if (order->bonusIndex >= 0 && order->bonusIndex <= 5)
        orderBonus_[order->bonusIndex] = order->bonusValue;
    // The bounds keep the shift within 32 bits. Status 21 is refused here as in HasStatus and
    // SetStatus, so its bit is not set by any of them.
    if (order->extraByte >= 0 && order->extraByte <= 31 && order->extraByte != 21)
        status_ |= 1u << order->extraByte;
}

// Clears every status bit, including those set through SetStatus and not by an order.
void BmMember::ClearOrderEffects() {
    orderMask_ = 0;
    orderExtra_ = 0;
    status_ = 0;
    std::fill(std::begin(orderBonus_), std::end(orderBonus_), 0);
}

int BmMember::HasStatus(int32_t status) const {
    return status >= 0 && status <= 31 && status != 21 && (status_ >> status) & 1;
}

void BmMember::SetStatus(int32_t status, bool on) {
    if (status < 0 || status > 31 || status == 21)
        return;
    status_ = on ? (status_ | (1u << status)) : (status_ & ~(1u << status));
}

// A flag holds while at least one effect raises it. Kinds 1 and 19 both raise flag 1, so it lasts
// until both have ended.
int BmMember::HasPotentialFlag(int32_t flag) const {
    return flag >= 0 && flag <= 13 && flagCounters_[flag] > 0;
}

int32_t BmMember::GetFlagCounter(int32_t flag) const {
    return flag >= 0 && flag <= 13 ? flagCounters_[flag] : 0;
}

int BmMember::HasNegativeEffect() const {
    for (int32_t f = 0; f <= 8; ++f)
        if (HasPotentialFlag(f))
            return 1;
    return 0;
}

// The table lookup is unchecked: kind must be 25 or 0 to 23, which SetEffectDuration ensures
// before calling.
void BmMember::raiseFlags(int32_t kind, int32_t delta) {
    if (kind == 25) {
        flagCounters_[0] = static_cast<int8_t>(flagCounters_[0] + delta);
        flagCounters_[8] = static_cast<int8_t>(flagCounters_[8] + delta);
        return;
    }
    const EffectFlags& e = kEffectFlags[kind];
    for (int i = 0; i < e.count; ++i)
        flagCounters_[e.flags[i]] = static_cast<int8_t>(flagCounters_[e.flags[i]] + delta);
}

int32_t BmMember::GetEffectDuration(int32_t kind) const {
    if (kind >= 0 && kind <= 23)
        return durations_[kind];
    // Kind 25 has no duration, only an on/off bit in flags_, and reports 1 while it is on.
    return kind == 25 ? (flags_ >> 1) & 1 : 0;
}

void BmMember::SetEffectDuration(int32_t kind, int32_t value) {
    if (kind == 25) {
        const bool active = flags_ & 2;
        // For kind 25 the value is a switch: negative turns it off, while 0 and above turns it on.
        // Flags move only when the state changes, so repeated calls do not pile up counts.
        if (static_cast<int8_t>(value) < 0) {
            if (active) {
                flags_ = static_cast<uint8_t>(flags_ & ~2);
                raiseFlags(25, -1);
            }
        } else if (!active) {
            flags_ = static_cast<uint8_t>(flags_ | 2);
            raiseFlags(25, 1);
        }
        return;
    }
    if (kind < 0 || kind > 23)
        return;
    // Durations are signed bytes. A value of 200 becomes -56 and is then handled as negative, so
    // values must stay at 127 or below.
    int8_t v = static_cast<int8_t>(value);
    const int8_t old = durations_[kind];
    if (v < 0) {
        if (old == 0)
            return;
        v = 0;
    }
    durations_[kind] = v;
    // Flags change only when the duration crosses zero: 3 to 5 leaves the counters alone, 5 to 0
    // lowers them. This keeps one raise per running effect.
    if (old <= 0 && v > 0)
        raiseFlags(kind, 1);
    else if (old > 0 && v <= 0)
        raiseFlags(kind, -1);
}

void BmMember::AddEffectDuration(int32_t kind, int32_t delta) {
    if (kind >= 0 && kind <= 23)
        SetEffectDuration(kind, durations_[kind] + delta);
    else if (kind == 25)
        SetEffectDuration(kind, delta);
}

void BmMember::ClearEffects(bool keepRaises) {
    for (int32_t k = 0; k < 24; ++k) {
        // Kinds 9 to 18 are those that raise flags 9 to 13, the ones whose rates callers add.
        if (keepRaises && k >= 9 && k <= 18)
            continue;
        if (durations_[k] > 0)
            SetEffectDuration(k, 0);
    }
    // Kind 25 ends even when keepRaises is set. It needs -1, since 0 would switch it on.
    SetEffectDuration(25, -1);
}
