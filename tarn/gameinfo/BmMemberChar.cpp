/*
 * Ties an army member to a character through its save slice and derives the soldier's parameters
 * from the records the slice names. After Init attaches slice and owner, Load restores the fixed
 * entry, clothes and potentials from the slice, or BindFixed and BindArmsKind pick a character and
 * go through SetArmsKind, which sets job, default equipment and potentials. Weapons are handed to
 * the owner, while job, arms kind and clothes are kept here. The parameter getters look the
 * records up when called, and a fixed entry's custom record overrides them where its flag is set.
 */
#include "tarn/gameinfo/BmMemberChar.h"

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmNpcTable.h"

namespace {

BmGameInfo* gi() {
    return g_pBmGameInfo;
}

// A character entry with its record, without the report an unbound entry would make.
BmCharacterEntry* boundCharacter(int32_t id) {
    // Ids run from 1 to 247; the -1 that Init stores falls outside, so an unbound slice gives null
    // without indexing the array.
    if (!gi() || id < 1 || id > 247)
        return nullptr;
    BmCharacterEntry* c = &gi()->characters[id];
    return c->record ? c : nullptr;
}

}  // namespace

BmMemberChar::BmMemberChar() {
    clothes_.Reset();
}

// With keep the slice's contents stay, but fixed_ and clothes_ are empty until Load rebuilds them;
// without it the character fields of the slice are set to unbound.
void BmMemberChar::Init(BmMemberSave* save, BmMember* owner, bool keep) {
    save_ = save;
    owner_ = owner;
    fixed_ = nullptr;
    clothes_.Reset();
    if (keep || !save_)
        return;
    save_->id = -1;
    // 255 lies above the highest job (5) and arms kind (35), so the record getters return null and
    // SetArmsKind can't mistake the first kind for an unchanged one.
    save_->job = 255;
    save_->armsKind = 255;
    save_->usedArmsKinds = 0;
    save_->potential3 = -1;
    save_->word4 = -1;
    save_->word6 = 0;
    save_->fixedIndex = -1;
}

int BmMemberChar::Load() {
    if (!save_)
        return 1;
    if (save_->word4 == -1)
        clothes_.Reset();
    else
        clothes_.SetPacked(save_->word4);
    fixed_ =
        save_->fixedIndex == -1 || !gi() ? nullptr : gi()->GetFixedCharByIndex(save_->fixedIndex);
    if (owner_) {
        owner_->SetLeaderMark(false);
        if (fixed_ && fixed_->fixed && (fixed_->fixed[38] & 2))
            owner_->SetLeaderMark(true);
    }
    RebuildPotentials();
    return 1;
}

BmCharacterEntry* BmMemberChar::GetCharacter() const {
    return save_ ? boundCharacter(save_->id) : nullptr;
}

const uint8_t* BmMemberChar::GetArmsKindRecord() const {
    if (!save_ || save_->armsKind > 35)
        return nullptr;
    BmArmsKindEntry* a = BmGetArmsKind(GetCountryId(), save_->armsKind);
    return a ? a->record : nullptr;
}

const uint8_t* BmMemberChar::GetJobRecord() const {
    if (!save_ || save_->job > 5)
        return nullptr;
    BmJobEntry* j = BmGetJob(GetCountryId(), save_->job);
    return j ? j->record : nullptr;
}

const uint8_t* BmMemberChar::CustomWith(uint32_t flagOffset) const {
    if (!fixed_ || !fixed_->custom || !BmRd32(fixed_->custom, flagOffset))
        return nullptr;
    return fixed_->custom;
}

int32_t BmMemberChar::GetCountryId() const {
    return owner_ ? owner_->GetCountryId() : 0;
}

int32_t BmMemberChar::GetMemberId() const {
    return owner_ ? owner_->GetMemberId() : -1;
}

// Changes the arms kind and what follows from it: job, default equipment, potentials. An unchanged
// kind is ignored, so repeating the current one doesn't bring the defaults back.
void BmMemberChar::SetArmsKind(int32_t a) {
    if (!save_ || a < 0 || a > 35 || a == save_->armsKind)
        return;
    // Stored before the lookup because GetArmsKindRecord reads the kind from the save; without a
    // record the new kind stays and the job is left as it was.
    save_->armsKind = static_cast<uint8_t>(a);
    const uint8_t* record = GetArmsKindRecord();
    if (!record)
        return;
    if (BmCharacterEntry* c = GetCharacter())
        c->SetArmsKindOpen(a, 1);
    // The job comes first: default clothes are chosen from the job record, and RebuildPotentials
    // reads both job and kind.
    save_->job = static_cast<uint8_t>(BmRd32(record, 16));
    SetDefaultClothes();
    SetDefaultWeapons();
    RebuildPotentials();
}

// Returns 0 when the character, its job or its arms kind can't be found. Fields written up to that
// point stay, so the caller is left with a half-filled slice.
int BmMemberChar::BindFixed(BmFixedCharEntry* entry) {
    if (!save_ || !entry || !entry->fixed || !gi())
        return 0;
    fixed_ = entry;
    // The index is a pointer difference, so entry must be an element of gi()->fixedChars; Load
    // finds the entry again by this index.
    save_->fixedIndex = static_cast<int16_t>(entry - gi()->fixedChars);
    const uint8_t* f = entry->fixed;
    save_->id = BmRd32(f, 4);
    BmCharacterEntry* c = GetCharacter();
    if (!c)
        return 0;
    const int32_t job = BmRd32(c->record, 40);
    if (job < 0 || job > 5 || !BmGetJob(GetCountryId(), job))
        return 0;
    save_->job = static_cast<uint8_t>(job);
    int32_t a = BmRd32(f, 16);
    if (a == -1)
        a = BmGameInfo::GetGroupArmsKind(job, 0);
    SetArmsKind(a);
    if (!GetArmsKindRecord())
        return 0;
    save_->word6 = BmRd16(f, 26);
    if (owner_ && (f[38] & 2))
        owner_->SetLeaderMark(true);
    // A change of kind in SetArmsKind has already equipped the defaults, so custom clothes or
    // weapons that fail their checks leave the default in place.
    if (const uint8_t* custom = CustomWith(108)) {
        const int16_t clothes = BmRd16(custom, 112);
        const int32_t level = custom[114];
        if (clothes >= 0 && clothes <= 11 && CanWearClothes(clothes, level, 0))
            SetClothes((level << 11) | clothes);
        for (int32_t s = 0; s < 5; ++s) {
            const int16_t w = BmRd16(custom, 116 + 2 * s);
            const int32_t wl = custom[126 + s];
            // Level and number share one code: the number, at most 376, fits in the low 11 bits
            // with the level above it. Level 2 with weapon 100 gives 4096 + 100 = 4196. The mask
            // leaves four level bits and keeps the code non-negative.
            if (w >= 0 && w <= 376 && owner_ && owner_->CanEquip(w, wl, false))
                owner_->SetWeapon(s, ((wl << 11) & 0x7FFF) | w);
        }
    } else {
        SetDefaultClothes();
        SetDefaultWeapons();
    }
    RebuildPotentials();
    return 1;
}

int BmMemberChar::BindArmsKindRecord(const uint8_t* record) {
    return BindArmsKind(record ? BmRd32(record, 148) : -1);
}

int BmMemberChar::BindArmsKind(int32_t a) {
    if (!save_ || a == -1)
        return 0;
    BmArmsKindEntry* entry = BmGetArmsKind(GetCountryId(), a);
    if (!entry || !entry->record)
        return 0;
    save_->id = BmRd32(entry->record, 20);
    if (!GetCharacter())
        return 0;
    SetArmsKind(a);
    save_->word6 = BmRd16(entry->record, 48);
    return 1;
}

void BmMemberChar::SetClothes(int32_t packed) {
    if (!save_)
        return;
    save_->word4 = static_cast<int16_t>(packed);
    // Compared after narrowing to 16 bits, the form Load will read back, so 65535 also means no
    // clothes.
    if (static_cast<int16_t>(packed) == -1)
        clothes_.Reset();
    else
        clothes_.SetPacked(packed);
}

// Clothes fit when the value at 224 in the job record equals the one at 12 in theirs. The level
// counts just when check is nonzero, and clothes without a development entry pass that test.
int BmMemberChar::CanWearClothes(int32_t id, int32_t level, int check) const {
    const int16_t c = static_cast<int16_t>(id);
    if (c < 0 || c > 11)
        return 0;
    BmClothesEntry* clothes = BmGetClothes(c);
    if (!clothes || !clothes->record) {
        ErrorDialogPrintf(651, "%d", static_cast<int>(c));
        return 0;
    }
    const uint8_t* job = GetJobRecord();
    if (!job || BmRd32(job, 224) != BmRd32(clothes->record, 12))
        return 0;
    if (check) {
        BmClothesDevEntry* dev = BmGetClothesDev(c);
        if (dev && dev->record && dev->CanDevelop(level) != 1)
            return 0;
    }
    return 1;
}

void BmMemberChar::SetDefaultClothes() {
    const uint8_t* job = GetJobRecord();
    const int16_t id = job ? BmRd16(job, 228) : -1;
    if (id < 0 || id > 11) {
        SetClothes(-1);
        return;
    }
    // Default clothes that don't fit the job are reported but put on all the same. The bare id is
    // also the packed code for level 0.
    if (!CanWearClothes(id, 0, 0)) {
        const uint8_t* a = GetArmsKindRecord();
        const char* name = a ? BmRecordText(static_cast<uint32_t>(BmRd32(a, 24))) : nullptr;
        ErrorDialogPrintf(10526, "%s %d", name ? name : "", static_cast<int>(id));
    }
    SetClothes(id);
}

int32_t BmMemberChar::GetDefaultWeapon(int32_t index) const {
    if (index < 0 || index > 4)
        return -1;
    if (const uint8_t* custom = CustomWith(108))
        return BmRd16(custom, 116 + 2 * index);
    const uint8_t* a = GetArmsKindRecord();
    return a ? BmRd16(a, 56 + 2 * index) : -1;
}

void BmMemberChar::SetDefaultWeapons() {
    if (!owner_)
        return;
    const uint8_t* a = GetArmsKindRecord();
    for (int32_t s = 0; s < 5; ++s) {
        owner_->ClearWeapon(s);
        const int16_t w = a ? BmRd16(a, 56 + 2 * s) : -1;
        if (w < 0 || w > 376)
            continue;
        if (!owner_->CanEquip(w, 0, false))
            ErrorDialogPrintf(10527, "%d %d", save_ ? static_cast<int>(save_->armsKind) : -1,
                              static_cast<int>(w));
        owner_->PutWeapon(s, w);  // worn in any case
    }
}

void BmMemberChar::ApplyNpcEquipment() {
    if (!save_ || !owner_ || CustomWith(108))
        return;
    const BmNpcTable* table = BmGetNpcEquipTable();
    const int32_t row = table ? table->FindArmsKindSlot(save_->armsKind) : -1;
    if (row < 0)
        return;
    const int32_t set = owner_->IsLeader() ? 1 : 0;
    const uint8_t* a = GetArmsKindRecord();
    // Places the table leaves empty take the arms kind's own weapon from offset 56 of its record.
    for (int32_t s = 0; s < 5; ++s)
        owner_->SetWeapon(s, table->GetWeaponCodeOr(set, row, s, a, 56));
    int32_t clothes = table->GetClothesCode(set, row);
    if (clothes < 0) {
        const uint8_t* job = GetJobRecord();
        const int16_t id = job ? BmRd16(job, 228) : -1;
        clothes = id >= 0 && id <= 11 ? id : -1;
    }
    SetClothes(clothes);
}

// Keeps a potential out of two slots at once, the lower slot winning; -1 may repeat. If slot 2
// holds 7, setting slot 1 to 7 moves it there and empties slot 2; if slot 0 holds 7, slot 1 stays
// as it was. Both return 0, so 0 doesn't mean nothing changed.
int BmMemberChar::SetPotentialSlot(int32_t index, int32_t p) {
    if (index < 0 || index > 3)
        return 0;
    int result = 1;
    if (p != -1) {
        for (int32_t i = 0; i < 4; ++i)
            if (i != index && potentials_[i] == p) {
                if (i > index) {
                    potentials_[i] = -1;
                    potentials_[index] = static_cast<int16_t>(p);
                }
                result = 0;
                break;
            }
    }
    if (result)
        potentials_[index] = static_cast<int16_t>(p);
    // Saved even when slot 3 refused it as a duplicate, so RebuildPotentials can offer it again
    // once the other slots differ.
    if (index == 3 && save_)
        save_->potential3 = static_cast<int16_t>(p);
    return result;
}

int32_t BmMemberChar::GetPotentialSlot(int32_t index) const {
    return index >= 0 && index <= 3 ? potentials_[index] : -1;
}

void BmMemberChar::RebuildPotentials() {
    if (!save_ || !gi())
        return;
    // Slots 0 to 2 depend on the current job and arms kind, so both must be set by now. Slot 3
    // goes last, to be tested against the new three.
    BmPotentialSource* src = gi()->GetFixedPotentialEquip(save_->id);
    if (!src)
        return;
    for (int32_t i = 0; i < 3; ++i)
        SetPotentialSlot(i, src->GetNormal(save_->job, save_->armsKind, i));
    SetPotentialSlot(3, save_->potential3);
}

int32_t BmMemberChar::GetFixedState() const {
    return fixed_ && fixed_->fixed ? BmRd32(fixed_->fixed, 8) : 3;
}

const char* BmMemberChar::GetName(int kind) const {
    if (CustomWith(52))
        return fixed_->GetCustomName(kind);
    BmCharacterEntry* c = GetCharacter();
    return c ? c->GetName(kind) : nullptr;
}

int32_t BmMemberChar::GetColumnValue(int32_t index) const {
    if (index < 0 || index > 4)
        return -1;
    if (const uint8_t* custom = CustomWith(108))
        return custom[132 + index];
    const uint8_t* a = GetArmsKindRecord();
    BmCharacterEntry* c = GetCharacter();
    if (!a || !c)
        return -1;
    // Body 0 reads five values from 88, body 1 five from 108: index 2 with body 1 is at 116.
    const int32_t body = BmRd32(c->record, 32);
    if (body != 0 && body != 1)
        return -1;
    return BmRd32(a, (body == 0 ? 88 : 108) + 4 * index);
}

int32_t BmMemberChar::GetDefaultWeaponValue(int32_t index) const {
    const int32_t w = GetDefaultWeapon(index);
    BmWeaponEntry* e = w >= 0 && w <= 376 ? BmGetWeaponEntry(w) : nullptr;
    return e && e->record ? BmRd32(e->record, 4) : -1;
}

// Jobs 0 to 4 have seven consecutive kinds apiece, one bit per kind: for job 2, kind 16 gives
// shift 16 - 14 = 2, bit 4. A kind outside the seven gives 0, which marks nothing and tests as
// unused. Higher jobs, and 255 for none, use bit 1 whatever the kind.
int32_t BmMemberChar::usedBit(int32_t a) const {
    const int32_t job = save_ ? save_->job : 255;
    if (job <= 4) {
        const int32_t shift = a - 7 * job;
        return shift >= 0 && shift < 7 ? 1 << shift : 0;
    }
    return 1;
}

void BmMemberChar::MarkArmsKindUsed(int32_t a) {
    if (!save_)
        return;
    const int32_t bit = usedBit(a);
    BmCharacterEntry* c = GetCharacter();
    // Shared characters pool their bits per job in the game info. IsArmsKindUsed has to choose by
    // the same test, or it would miss marks made here.
    if (c && c->IsShared() && gi())
        gi()->SetSharedUsedBits(save_->job, gi()->GetSharedUsedBits(save_->job) | bit);
    else
        save_->usedArmsKinds = static_cast<uint8_t>(save_->usedArmsKinds | bit);
}

int BmMemberChar::IsArmsKindUsed(int32_t a) const {
    if (!save_)
        return 0;
    const int32_t bit = usedBit(a);
    BmCharacterEntry* c = GetCharacter();
    const int32_t bits =
        c && c->IsShared() && gi() ? gi()->GetSharedUsedBits(save_->job) : save_->usedArmsKinds;
    return (bits & bit) ? 1 : 0;
}

void BmMemberChar::CopyUsedBits(const BmMemberChar& other) {
    if (save_ && other.save_)
        save_->usedArmsKinds = other.save_->usedArmsKinds;
}

// (B + L x g / 10) x F with the integer part first; the custom value as it stands.
int32_t BmMemberChar::scaled(uint32_t customOffset, uint32_t fixedBase, uint32_t jobBase,
                             uint32_t growthByte, uint32_t factorOffset, float* out) const {
    // Each path writes *out, so callers can ignore the result and pass an uninitialised float.
    if (const uint8_t* custom = CustomWith(52)) {
        *out = static_cast<float>(BmRd16(custom, customOffset));
        return 1;
    }
    const uint8_t* a = GetArmsKindRecord();
    const uint8_t* job = GetJobRecord();
    if (!save_ || !a || (!fixed_ && !job)) {
        *out = 0.0f;
        return 0;
    }
    // A fixed entry's base replaces the job's. With base 100, level 7 and growth 15 the sum is 100
    // + 105 / 10 = 110, the half being dropped, and factor 1.5 makes it 165. No growth record
    // means growth 0.
    const int32_t base = fixed_ && fixed_->fixed ? BmRd16(fixed_->fixed, fixedBase)
                                                 : (job ? BmRd16(job, jobBase) : 0);
    BmRecordSlot* g = gi() ? gi()->FindCharGrowthType(save_->word6) : nullptr;
    const int32_t growth = g && g->record ? BmRd8(g->record, growthByte) : 0;
    const int32_t level = owner_ ? owner_->GetLevel() : 0;
    *out = static_cast<float>(base + level * growth / 10) * BmRdF(a, factorOffset);
    return 1;
}

int32_t BmMemberChar::GetMaxHp() const {
    float v;
    scaled(72, 28, 230, 2, 36, &v);
    return static_cast<int32_t>(v);
}

float BmMemberChar::GetShooting() const {
    float v;
    scaled(74, 30, 232, 3, 32, &v);
    return v;
}

float BmMemberChar::GetAvoidance(int32_t d) const {
    if (d < 0 || d > 2)
        return 0.0f;
    const uint32_t i = static_cast<uint32_t>(d);
    float v;
    // The directions lie side by side, two bytes apart or one for growth, and share the factor at
    // 44. Direction 2 reads 80, 36, 238 and 6.
    scaled(76 + 2 * i, 32 + 2 * i, 234 + 2 * i, 4 + i, 44, &v);
    return v;
}

float BmMemberChar::GetMobility() const {
    if (const uint8_t* custom = CustomWith(52))
        return BmRdF(custom, 84);
    const uint8_t* a = GetArmsKindRecord();
    float v = a ? BmRdF(a, 52) : 0.0f;
    // The movement scale is for fixed characters with bit 4 in byte 38; a custom mobility has
    // returned before this.
    if (fixed_ && fixed_->fixed && (fixed_->fixed[38] & 4) && gi())
        v *= gi()->slg.GetMovementScale();
    return v;
}

const BmClothesEntry* BmMemberChar::wornClothes() const {
    if (clothes_.id < 0)
        return nullptr;
    const BmClothesEntry* c = BmGetClothes(clothes_.id);
    return c && c->record ? c : nullptr;
}

float BmMemberChar::GetArmor(int32_t d) const {
    if (d < 0 || d > 2)
        return 0.0f;
    if (const uint8_t* custom = CustomWith(52))
        return BmRdF(custom, 88 + 4 * static_cast<uint32_t>(d));
    const uint8_t* a = GetArmsKindRecord();
    const uint8_t* job = GetJobRecord();
    if (!a || !job)
        return 0.0f;
    const BmClothesEntry* c = wornClothes();
    const float clothes = c ? c->GetValue(d, clothes_.level) : 0.0f;
    // Clothes are added to the job's armor before the arms-kind factor, so the factor scales both.
    return (BmRdF(job, 240 + 4 * static_cast<uint32_t>(d)) + clothes) * BmRdF(a, 40);
}

int32_t BmMemberChar::GetDefLegAbnormal() const {
    if (const uint8_t* custom = CustomWith(52))
        return custom[100];
    const uint8_t* job = GetJobRecord();
    if (!job)
        return 0;
    const BmClothesEntry* c = wornClothes();
    return job[252] + (c ? c->GetValue4(clothes_.level) : 0);
}

int32_t BmMemberChar::GetDefAbnormal() const {
    if (const uint8_t* custom = CustomWith(52))
        return custom[101];
    const uint8_t* job = GetJobRecord();
    if (!job)
        return 0;
    const BmClothesEntry* c = wornClothes();
    return job[253] + (c ? c->GetValue3(clothes_.level) : 0);
}

float BmMemberChar::GetDamageParameter() const {
    if (const uint8_t* custom = CustomWith(52))
        return BmRdF(custom, 104);
    const uint8_t* job = GetJobRecord();
    return job ? BmRdF(job, 220) : 0.0f;
}
