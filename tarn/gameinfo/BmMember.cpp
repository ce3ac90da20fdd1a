/*
 * Binds a member to its save slice, creates it as a character or a vehicle, and carries it through
 * battle, retirement, outcome and loading. The slice holds the lasting data, and its kind decides
 * whether char_ or vehicle_ answers a query; the other fields are runtime state rebuilt around it.
 * BindSaveSlice must come first, since the creators and Load return 0 without a slice. Creation
 * marks the slice, binds a record, and then sets state, member id and hit points. Values shared by
 * all members come from the global game information, which may be absent.
 */
#include "tarn/gameinfo/BmMember.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "tarn/framework/BmPlayRecords.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmOrderBits.h"
#include "tarn/gameinfo/BmVehicleParts.h"

namespace {

BmGameInfo* gi() {
    return g_pBmGameInfo;
}

// Gives -1 for a missing entry or record, so callers can treat that as no type.
int32_t weaponType(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

}  // namespace

BmMember::BmMember() {
    clearRuntime();
    for (BmWeaponSlot& s : weapons_)
        s.Clear();
}

// Adds to the battle state what must survive ResetForBattle: hit points, remaining move,
// potentials and weapon counts are dropped only here.
void BmMember::clearRuntime() {
    clearBattleState();
    word_ = 0;
    hp_ = 0;
    movement_ = 0.0f;
    status_ = 0;
    std::fill(std::begin(potentialNumbers_), std::end(potentialNumbers_), -1);
    std::fill(std::begin(potentialLevels_), std::end(potentialLevels_), 0);
    std::fill(std::begin(counts_), std::end(counts_), 0);
}

// This also clears the leader mark in flags_, so a caller that wants to keep it has to save it
// first, as ResetForBattle does.
void BmMember::clearBattleState() {
    orderMask_ = 0;
    orderExtra_ = 0;
    buddy_ = 0;
    float_ = 0.0f;
    value16_ = 0;
    std::fill(std::begin(potentialSums_), std::end(potentialSums_), 0);
    std::fill(std::begin(orderBonus_), std::end(orderBonus_), 0);
    selected_ = 0;
    retireTurn_ = outcomeFlag_ = byteAfter_ = 0;
    movesUsed_ = 0;
    battleArea_ = -1;
    std::fill(std::begin(durations_), std::end(durations_), 0);
    std::fill(std::begin(flagCounters_), std::end(flagCounters_), 0);
    potentialMask_ = 0;
    battleState_ = 0;
    flags_ = 0;
}

// Binding wipes the slice's fields as well as the runtime state, so saved data has to be put into
// the slice after this call and before Load. A null slice leaves the member unbound.
void BmMember::BindSaveSlice(BmMemberSave* slice, BmMemberList* list) {
    clearRuntime();
    save_ = slice;
    list_ = list;
    for (BmWeaponSlot& s : weapons_)
        s.Clear();
    char_.Init(nullptr, this, true);
    vehicle_.Init(nullptr, this, true);
    if (!slice)
        return;
    slice->status = 0;
    for (uint16_t& w : slice->weapons)
        w = kBmNoWeapon;
    // A negative id is what lets AssignMemberId choose one later; a kind of -1 makes both
    // IsCharacter and IsVehicle false until a creator sets it.
    slice->memberId = -1;
    slice->sorties = 0;
    slice->potentialArg = 0;
    slice->state = 0;
    slice->kind = -1;
    slice->byte37 = 0;
    slice->level = 0;
    slice->inUse = 0;
}

// The kind is written before anything is bound, because IsCharacter and IsVehicle read it from the
// slice. Any kind other than 0 initialises the vehicle side.
int BmMember::createCommon(int32_t kind) {
    if (!save_)
        return 0;
    save_->inUse = 1;
    save_->kind = static_cast<int8_t>(kind);
    if (kind == 0)
        char_.Init(save_, this, false);
    else
        vehicle_.Init(save_, this, false);
    return 1;
}

// The end of every creation that is not from a fixed record.
int BmMember::finishCreate() {
    save_->status |= kBmStatusCreated;
    // State 1 lasts only until ResetForBattle below turns it into 2; passing through
    // SetCharacterFlag makes a new character count in the play records.
    SetCharacterFlag(1);
    ApplyMissionLevel();
    AssignMemberId();
    ResetForBattle();
    return 1;
}

// Unlike finishCreate, the state comes from the record's word 12, the potentials are loaded, and
// level, status and moves are left alone.
int BmMember::finishFixedCreate(const uint8_t* fixed) {
    SetCharacterFlag(BmRd32(fixed, 12));
    LoadPotentials();
    AssignMemberId();
    ResetHp(true, false, false);
    return 1;
}

int BmMember::CreateFromFixedChar(BmFixedCharEntry* entry) {
    if (!createCommon(0) || !char_.BindFixed(entry))
        return 0;
    return finishFixedCreate(entry->fixed);
}

int BmMember::CreateFromFixedVehicle(BmFixedVehicleEntry* entry) {
    if (!createCommon(1) || !vehicle_.CreateFromFixed(entry))
        return 0;
    return finishFixedCreate(entry->fixed);
}

// The word at 148 is a character id and the one at 152 a vehicle id, with -1 for unset. The
// character wins if both are set, and creation fails if neither is.
int BmMember::CreateFromUnitRecord(const uint8_t* record) {
    if (!record || !save_)
        return 0;
    const int32_t charId = BmRd32(record, 148), vehicleId = BmRd32(record, 152);
    int ok;
    if (charId != -1)
        ok = createCommon(0) && char_.BindArmsKindRecord(record);
    else if (vehicleId != -1)
        ok = createCommon(1) && vehicle_.CreateFromUnitRecord(record);
    else
        return 0;
    if (!ok)
        return 0;
    return finishCreate();
}

int BmMember::CreateCharacter(int32_t charId) {
    if (!createCommon(0) || !char_.BindArmsKind(charId))
        return 0;
    return finishCreate();
}

int BmMember::CreateVehicle(int32_t vehicleId) {
    if (!createCommon(1) || !vehicle_.CreateById(vehicleId))
        return 0;
    return finishCreate();
}

int32_t BmMember::GetCharId() const {
    return IsCharacter() ? save_->id : -1;
}

int32_t BmMember::GetVehicleId() const {
    return IsVehicle() ? save_->id : -1;
}

const uint8_t* BmMember::GetFixedRecord() const {
    if (IsCharacter())
        return char_.GetFixed() ? char_.GetFixed()->fixed : nullptr;
    if (IsVehicle())
        return vehicle_.GetFixed() ? vehicle_.GetFixed()->fixed : nullptr;
    return nullptr;
}

// Gives 3 without a fixed record, which keeps such members out of the tests for categories 0, 1
// and 2.
int32_t BmMember::GetCategory() const {
    const uint8_t* f = GetFixedRecord();
    return f ? BmRd32(f, 8) : 3;
}

// The flag sits in bit 1 of byte 26 for a vehicle but in bit 0 of byte 38 for a character.
int BmMember::HasSpecialFlag() const {
    const uint8_t* f = GetFixedRecord();
    if (!f)
        return 0;
    return IsVehicle() ? (f[26] >> 1) & 1 : f[38] & 1;
}

void BmMember::SetLeaderMark(bool on) {
    flags_ = static_cast<uint8_t>(on ? (flags_ | 1) : (flags_ & ~1));
}

void BmMember::SetCharacterFlag(int32_t state) {
    if (!save_)
        return;
    // Only a character's first move away from state 0 is recorded, so later state changes add no
    // further events. Ids below 36 are logged under event 19, the others under 20.
    if (IsCharacter() && save_->state == 0 && state != 0) {
        if (BmCharacterEntry* c = char_.GetCharacter();
            c && c->save && static_cast<int8_t>(c->save[28]) < 0)
            c->save[28] = 0;
        BmPlayRecordsAddEvent(save_->id < 36 ? 19 : 20, 0);
        BmPlayRecordsAddEvent(7, save_->id);
    }
    save_->state = static_cast<int8_t>(state);
}

// Levels outside 0..98 are ignored here, whereas ApplyMissionLevel clamps them into that range.
void BmMember::SetLevel(int32_t level) {
    if (save_ && level >= 0 && level < 99)
        save_->level = static_cast<uint8_t>(level);
}

void BmMember::ApplyMissionLevel() {
    if (!save_)
        return;
    int32_t level = BmGetMissionValue(BmGetMissionEntry(-1));
    const uint8_t* common = gi() ? gi()->slg.unitCommon : nullptr;
    // The leader's extra comes on top of the mission value before clamping: 95 with an extra of 5
    // is stored as 98.
    if (IsLeader() && common)
        level += BmRd8(common, 10);
    save_->level = static_cast<uint8_t>(std::clamp(level, 0, 98));
    if (IsVehicle())
        vehicle_.ApplyNpcEquipment();
    else if (IsCharacter())
        char_.ApplyNpcEquipment();
}

void BmMember::ApplyBattleLevels() {
    if (!save_ || !gi())
        return;
    const uint8_t* test = gi()->slg.battleInfo.testInfo;
    SetLevel(test[2]);
    for (int32_t s = 0; s < 5; ++s) {
        const BmWeaponEntry* w = weapons_[s].entry;
        const int32_t type = weaponType(w);
        // The per-type levels start at byte 3, and types that would index byte 64 or beyond keep
        // their weapon as it is.
        if (!w || type < 0 || 3 + type >= 64)
            continue;
        // A weapon code holds the number in bits 0..10 and the level above it: level 3 with number
        // 25 gives 6144 + 25 = 6169. The mask limits the level to four bits and keeps bit 15
        // clear.
        SetWeapon(s, ((test[3 + type] << 11) & 0x7FFF) | (w->number & 0x7FF));
    }
    ResetHp(true, true, true);
    // Comes last, after the slots have received their new codes.
    refreshCounts();
}

// At 999 sorties the play record stops counting too, since the early return skips both.
void BmMember::CountSortie() {
    if (!save_ || save_->sorties >= 999)
        return;
    ++save_->sorties;
    BmPlayRecordsCount(IsVehicle() ? 255 : save_->armsKind, IsVehicle() ? 1 : 0);
}

// An id already set is kept. A fixed record's non-negative id is taken as it stands, without the
// search for duplicates that generated ids go through.
void BmMember::AssignMemberId() {
    if (!save_ || save_->memberId >= 0)
        return;
    const uint8_t* f = GetFixedRecord();
    if (f && BmRd16(f, 0) >= 0) {
        save_->memberId = BmRd16(f, 0);
        return;
    }
    int32_t candidate = 0x7000;
    // Candidates run from 28672 up to 32766, then from 0, so they fit the signed 16-bit field and
    // never look unset. The tries cover that whole range; if all are taken, the id stays negative.
    for (int32_t tries = 0; tries < 32768; ++tries) {
        bool taken = false;
        if (list_)
            for (int32_t i = 0; i < list_->GetCapacity() && !taken; ++i) {
                const BmMember* m = list_->GetMember(i);
                taken = m && m != this && m->IsInUse() && m->GetMemberId() == candidate;
            }
        if (!taken) {
            save_->memberId = static_cast<int16_t>(candidate);
            return;
        }
        candidate = candidate >= 32766 ? 0 : candidate + 1;
    }
}

void BmMember::LoadPotentials() {
    if (!save_ || !gi())
        return;
    BmPotentialSource* src = nullptr;
    if (IsCharacter())
        src = gi()->GetFixedPotentialEquip(save_->id);
    else if (IsVehicle())
        src = gi()->GetFixedPotentialEquipByDefinition(save_->id);
    if (!src)
        return;
    // The last two slots take their arguments from the decimal parts of potentialArg: 123 gives 1
    // and 23, while 45 gives 0 and 45.
    const int32_t args[4] = {0, 0, save_->potentialArg >= 100 ? 1 : 0, save_->potentialArg % 100};
    for (int32_t i = 0; i < 4; ++i) {
        potentialNumbers_[i] = static_cast<int16_t>(src->GetSpecial(i, args[i]));
        potentialLevels_[i] = static_cast<uint8_t>(src->GetValue(i, args[i]));
    }
}

void BmMember::ResetForBattle() {
    // The leader mark belongs to the squad, not to the battle: a member loaded for a battle
    // (its fixed record's mark set by `Load`) keeps it, and with it its command point.
    const uint8_t leader = flags_ & 1;
    clearBattleState();
    flags_ = leader;
    // State 1 advances to 2 here; other states pass through a battle reset unchanged.
    if (save_ && save_->state == 1)
        SetCharacterFlag(2);
    if (IsVehicle())
        vehicle_.ResetForBattle();
    ResetHp(true, true, true);
    refreshCounts();
}

// The results are copied into this member's own slice, so the two never share one. The state goes
// through SetCharacterFlag so that a first activation is still recorded.
void BmMember::TakeOverResults(const BmMember& source) {
    if (!save_ || !source.save_)
        return;
    save_->status = source.save_->status;
    save_->potentialArg = source.save_->potentialArg;
    save_->level = source.save_->level;
    SetCharacterFlag(source.save_->state);
    // Deployment is read from the source, whose flags belong to the battle; this member's own
    // flags are not consulted.
    if (source.IsDeployed())
        CountSortie();
    if (IsCharacter())
        char_.CopyUsedBits(source.char_);
}

void BmMember::Retire(bool quit) {
    // The retired bit makes a second call do nothing, so a member is counted only once until
    // ApplyBattleOutcome clears the bit.
    if (!save_ || (save_->status & kBmStatusRetired))
        return;
    save_->status &= ~(0x20000u | 0x1000u | 0x20u | 0x10u | 0x8u);
    save_->status |= kBmStatusRetired;
    retireTurn_ = static_cast<uint8_t>(gi() ? gi()->slg.GetTurnNumber() : 0);
    BmBattleResult* result = BmGetBattleResult();
    if (!result)
        return;
    // A quitting member adds only to the losses; the leader, category and vehicle counters are
    // left to the other branch.
    if (quit)
        result->SetLosses(result->GetLosses() + 1);
    else
        countRetirement();
}

// The battle result's counters of a member leaving the battle; a category-2 member's fixed
// equipment becomes the fallen ace's.
void BmMember::countRetirement() {
    BmBattleResult* result = BmGetBattleResult();
    // The counters are independent: a category-2 vehicle that is also the leader raises counters
    // 1, 2 and 3.
    if (IsLeader())
        result->AddCounter(1);
    if (GetCategory() == 2) {
        result->AddCounter(2);
        if (IsVehicle() && vehicle_.GetFixed()) {
            int32_t values[4];
            BmFixedVehicleGetResultValues(vehicle_.GetFixed(), values);
            result->SetAceParts(values[0]);
            result->SetAceItem(values[1]);
            result->SetAceWeapon(0, values[2]);
            result->SetAceWeapon(1, values[3]);
        } else if (IsCharacter() && char_.GetFixed()) {
            const BmFixedCharEntry* fixed = char_.GetFixed();
            // A character has no vehicle parts to give, hence -1; the item is also -1 when the
            // entry has no custom data.
            result->SetAceParts(-1);
            result->SetAceItem(fixed->custom ? BmRd16(fixed->custom, 152) : -1);
            result->SetAceWeapon(0, fixed->GetCustomWeapon(0));
            result->SetAceWeapon(1, fixed->GetCustomWeapon(1));
        }
    }
    if (IsVehicle())
        result->AddCounter(3);
    if (HasSpecialFlag())
        result->AddCounter(4);
    if (battleState_ == 2)
        result->AddCounter(5);
}

// Returns the outcome actually applied, which can differ from the one passed in. Without a slice
// the value comes back untouched.
int32_t BmMember::ApplyBattleOutcome(int32_t outcome, bool ownPlayer) {
    if (!save_)
        return outcome;
    if (IsCharacter()) {
        const int32_t category = GetCategory();
        // Category decides how hard a loss hits a character: category 0 turns outcomes 0 and 4
        // into 2, and category 1 turns 0 into 4. Vehicles keep the outcome given.
        if (category == 0 && (outcome == 0 || outcome == 4))
            outcome = 2;
        else if (category == 1 && outcome == 0)
            outcome = 4;
    }
    // Clearing comes before the switch because outcome 5 sets its own bit again.
    save_->status &= ~(kBmStatusOutcome5 | kBmStatusRetired | kBmStatusDeployed);
    battleArea_ = -1;
    bool resetBattle = false;
    switch (outcome) {
        case 0:
            save_->status |= 0x4;
            SetCharacterFlag(5);
            resetBattle = true;
            break;
        case 1:
            outcomeFlag_ = 1;
            save_->status |= 0x40;
            SetCharacterFlag(2);
            resetBattle = true;
            break;
        case 2:
            SetCharacterFlag(6);
            resetBattle = true;
            break;
        case 4:
        case 7:
            // Vehicles end in state 4 and characters in state 3; for the own player's characters,
            // byte 64 of the common record is also copied into the character's save.
            if (IsVehicle()) {
                SetCharacterFlag(4);
            } else {
                SetCharacterFlag(3);
                if (ownPlayer)
                    if (BmCharacterEntry* c = char_.GetCharacter();
                        c && c->save && gi() && gi()->characterCommon.record)
                        c->save[29] = gi()->characterCommon.record[64];
            }
            resetBattle = true;
            break;
        case 5:
            save_->status |= kBmStatusOutcome5;
            break;
        case 3:
        case 6:
            SetCharacterFlag(2);
            break;
        default:
            // Values outside 0..7 leave the state alone, though the status bits and battle area
            // above are already cleared.
            if (outcome >= 0 && outcome <= 7)
                SetCharacterFlag(2);
            break;
    }
    if (ownPlayer && IsCharacter())
        if (BmBattleResult* result = BmGetBattleResult())
            result->SetCount(save_->id, 0);
    if (resetBattle) {
        ClearEffects(false);
        refreshCounts();
        retireTurn_ = 0;
        ClearOrderEffects();
        ClearPotentialCounts();
    }
    // Only outcome 2 refills hit points and resets moves, including a category-0 character whose 0
    // or 4 was changed to 2. Otherwise the call just reapplies a vehicle's custom weapons.
    const bool restore = outcome == 2;
    ResetHp(restore, restore, false);
    return outcome;
}

// Each flag acts alone. Custom weapons are reapplied to a vehicle on every call, before its
// maximum is read.
void BmMember::ResetHp(bool restore, bool resetMoves, bool clearStatus) {
    if (IsVehicle())
        vehicle_.ApplyCustomWeapons();
    if (clearStatus && save_)
        save_->status = 0;
    if (restore)
        ClampHp(GetMaxHp());
    if (resetMoves)
        SetMoveCount(0);
}

int32_t BmMember::GetMaxHp() const {
    if (IsVehicle())
        return vehicle_.GetMaxHp();
    if (IsCharacter())
        return char_.GetMaxHp();
    return -1;
}

// Stores the value limited to 0..maximum and returns the maximum, not the stored value. With a
// negative maximum, as for an unbound member, the hit points stay unchanged.
int32_t BmMember::ClampHp(int32_t value) {
    const int32_t max = GetMaxHp();
    if (max >= 0)
        hp_ = std::max(0, std::min(value, max));
    return max;
}

void BmMember::SetMoveCount(int32_t moves) {
    const uint8_t* common = gi() ? gi()->slg.unitCommon : nullptr;
    const int32_t limit = common ? BmRd8(common, 9) : -1;
    // Without the common unit record there is no limit to clamp to, so the move count keeps its
    // old value.
    if (limit >= 0)
        movesUsed_ = static_cast<int8_t>(std::max(0, std::min(limit, moves)));
}

BmSlgPlayer* BmMember::GetListData() const {
    return list_ ? list_->GetOwner() : nullptr;
}

int32_t BmMember::GetInfluence() const {
    return list_ ? list_->GetInfluence() : -1;
}

int32_t BmMember::GetCountryId() const {
    BmCountryEntry* c = list_ ? list_->GetCountry() : nullptr;
    if (!c || !gi())
        return 0;
    // The id is the entry's index in the country table, so 0 means either the first country or no
    // country at all.
    return static_cast<int32_t>(c - gi()->countries);
}

int32_t BmMember::GetJobKind() const {
    if (IsVehicle())
        return 10;
    const uint8_t* a = char_.GetArmsKindRecord();
    return a ? BmRd32(a, 4) : -1;
}

int BmMember::HasRecordFlag() const {
    return static_cast<int>(GetRecordFlags() & 1);
}

uint32_t BmMember::GetRecordFlags() const {
    if (IsCharacter()) {
        BmCharacterEntry* c = char_.GetCharacter();
        return c ? static_cast<uint32_t>(BmRd32(c->record, 12)) : 0;
    }
    if (IsVehicle()) {
        const uint8_t* r = vehicle_.GetRecord();
        // The cast to 16 unsigned bits stops a set top bit from spreading into the upper half of
        // the result.
        return r ? static_cast<uint16_t>(BmRd16(r, 96)) : 0;
    }
    return 0;
}

// Builds the key from a class of ten millions or millions, a rank of hundred thousands, and ten
// times the id. A vehicle of model kind 2, category 2 and id 7, without the special flag or an
// owner, gets 40000000 + 100000 + 70 = 40100070.
int32_t BmMember::GetSortKey() const {
    int32_t major;
    BmCharacterEntry* c = IsCharacter() ? char_.GetCharacter() : nullptr;
    if (c && c->IsShared()) {
        major = 10000000;
    } else if (HasSpecialFlag()) {
        major = 20000000;
    } else if (IsVehicle()) {
        major = vehicle_.GetModelKind() == 2 ? 40000000 : 30000000;
    } else if (HasRecordFlag()) {
        major = 56000000;
    } else {
        major = 50000000;
        const int32_t job = c ? BmRd32(c->record, 40) : -1;
        // Jobs 0..5 give 51000000..56000000, so job 5 shares its class with flagged characters; an
        // unknown job stays at 50000000 and sorts before them.
        if (job >= 0 && job <= 5)
            major += 1000000 * (job + 1);
    }
    const int32_t category = GetCategory();
    int32_t minor;
    if (category == 2)
        minor = 100000;
    else if (IsLeader())
        minor = 200000;
    else if (category == 0)
        minor = 300000;
    else if (battleState_ == 2)
        minor = 400000;
    else if (category == 1)
        minor = 500000;
    else
        minor = 600000;
    // An id from damaged save data may be any 32-bit value: the key wraps, it never traps.
    uint32_t key =
        static_cast<uint32_t>(major + minor) + 10u * static_cast<uint32_t>(save_ ? save_->id : 0);
    // The factor of ten on the id leaves the last digit for the owner: slot 1 adds 3 and slot 3
    // adds 1, so among equal keys the higher slot comes first.
    if (const BmSlgPlayer* owner = GetListData())
        key = key - static_cast<uint32_t>(owner->slot) + 4u;
    return static_cast<int32_t>(key);
}

int BmMember::Save() {
    return IsCharacter() ? char_.Save() : 1;
}

// The links are initialised first because the slot fallback asks char_ for its default weapon. Hit
// points come last, so they are filled from the maximum of the loaded member.
int BmMember::Load() {
    if (!save_)
        return 0;
    if (IsCharacter())
        char_.Init(save_, this, true);
    else if (IsVehicle())
        vehicle_.Init(save_, this, true);
    for (int32_t s = 0; s < 5; ++s)
        loadSlotWeapon(s);
    if (IsCharacter())
        char_.Load();
    else if (IsVehicle())
        vehicle_.Load();
    LoadPotentials();
    ResetHp(true, false, false);
    return 1;
}

// Re-applies a slot's saved code; a code without a bound weapon falls back to the default
// weapon of the character's slot type, and otherwise empties the slot.
void BmMember::loadSlotWeapon(int32_t s) {
    const uint16_t code = save_->weapons[s];
    if (code == kBmNoWeapon) {
        weapons_[s].Clear();
        return;
    }
    // Only the low 11 bits name the weapon: code 6169 looks up entry 25, while SetFromCode gets
    // the full code with its level.
    BmWeaponEntry* w = BmGetWeaponEntry(code & 0x7FF);
    if (w && w->record && weapons_[s].SetFromCode(code))
        return;
    if (IsCharacter()) {
        BmWeaponEntry* d = BmGetWeaponEntry(char_.GetDefaultWeapon(s));
        BmWeaponTypeEntry* t = d && d->record ? BmGetWeaponType(weaponType(d)) : nullptr;
        if (t && t->save) {
            // The default weapon serves only to find the weapon type; what goes into the slot is
            // the code held in that type's save, which is also written back to the slice.
            const uint16_t current = static_cast<uint16_t>(BmRd16(t->save, 0));
            BmWeaponEntry* cw =
                current == kBmNoWeapon ? nullptr : BmGetWeaponEntry(current & 0x7FF);
            if (cw && cw->record && weapons_[s].SetFromCode(current)) {
                save_->weapons[s] = current;
                return;
            }
        }
    }
    weapons_[s].Clear();
    // Emptying the saved code as well keeps slice and slot in step, and the next load takes the
    // short path for an empty slot.
    save_->weapons[s] = kBmNoWeapon;
}
