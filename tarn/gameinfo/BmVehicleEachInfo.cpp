/*
 * Turns a member into a vehicle and answers for its parameters. The Create methods write the
 * vehicle id and growth type into the member's save and hand weapons to the owner, and the getters
 * look the record up again from that save on each call. A fixed vehicle can bring its own weapon
 * list or point to the current squad's build, whose parts then add to or replace the record's
 * values. Init must come first, since creation fails without a save, and Load restores the
 * fixed-vehicle link that the save holds only as an index.
 */
#include "tarn/gameinfo/BmVehicleEachInfo.h"

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmNpcTable.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/yq/YqLog.h"

namespace {

BmGameInfo* gi() {
    return g_pBmGameInfo;
}

const char* text(const uint8_t* record, uint32_t offset) {
    return BmRecordText(static_cast<uint32_t>(BmRd32(record, offset)));
}

}  // namespace

BmVehicleEntry* BmGetVehicle(int32_t id) {
    // Ids index the table directly, without a shift, so id 0 is refused although the array has an
    // element there.
    return gi() && id >= 1 && id <= 77 ? &gi()->vehicles[id] : nullptr;
}

const char* BmGetVehicleName(const BmVehicleEntry* entry, int kind) {
    if (!entry || !entry->record || kind < 0 || kind > 3)
        return nullptr;
    return text(entry->record, 8 + 4 * static_cast<uint32_t>(kind));
}

BmRecordSlot* BmGetVehicleCommonInfo() {
    return gi() ? &gi()->vehicleCommon : nullptr;
}

BmRecordSlot* BmGetVehicleGrowthType(int32_t id) {
    return gi() ? gi()->FindVehicleGrowthType(id) : nullptr;
}

// Tries the entry's own text first, then the name of the ace it refers to, then gives an empty
// string. Null is returned only when there is no custom record, which lets a caller tell that case
// from a missing name.
const char* BmFixedVehicleGetCustomName(const BmFixedVehicleEntry* entry, int kind) {
    if (!entry || !entry->custom)
        return nullptr;
    if (kind < 0 || kind > 3)
        return "";
    const char* name = text(entry->custom, 40 + 4 * static_cast<uint32_t>(kind));
    if (name && *name)
        return name;
    const int16_t ace = BmRd16(entry->custom, 32);
    if (ace != -1)
        if (BmAceEntry* a = BmGetAceEntry(ace); a && a->record)
            if (const char* n = a->GetName(kind))
                return n;
    return "";
}

void BmFixedVehicleGetResultValues(const BmFixedVehicleEntry* entry, int32_t out[4]) {
    out[0] = out[1] = out[2] = out[3] = -1;
    if (!entry || !entry->custom)
        return;
    const uint8_t* c = entry->custom;
    out[0] = static_cast<uint16_t>(BmRd16(c, 96)) & 0x7FF;
    out[1] = static_cast<uint16_t>(BmRd16(c, 98));
    for (int i = 0; i < 2; ++i) {
        const int16_t n = BmRd16(c, 100 + 2 * static_cast<uint32_t>(i));
        // A weapon code packs the number into the low 11 bits and the level into the four bits
        // above: level 3 and number 20 give 3 * 2048 + 20 = 6164. The 0x7FFF mask keeps bit 15
        // clear, so a packed code never collides with -1.
        out[2 + i] = n >= 0 && n <= 376 ? (((c[104 + i] << 11) & 0x7FFF) | n) : -1;
    }
}

void BmVehicleEachInfo::Init(BmMemberSave* save, BmMember* owner, bool keep) {
    save_ = save;
    owner_ = owner;
    fixed_ = nullptr;
    // With keep set, the save's contents survive, so data that is already loaded can be bound
    // again. The fixed-vehicle pointer is cleared either way and comes back through Load.
    if (keep || !save_)
        return;
    save_->id = -1;
    save_->word4 = 0;
    save_->word6 = -1;
}

void BmVehicleEachInfo::Term() {
    save_ = nullptr;
    fixed_ = nullptr;
    owner_ = nullptr;
}

const uint8_t* BmVehicleEachInfo::GetRecord() const {
    BmVehicleEntry* v = save_ ? BmGetVehicle(save_->id) : nullptr;
    return v ? v->record : nullptr;
}

uint32_t BmVehicleEachInfo::GetRecordFlags() const {
    const uint8_t* r = GetRecord();
    return r ? static_cast<uint16_t>(BmRd16(r, 96)) : 0u;
}

const uint8_t* BmVehicleEachInfo::growth() const {
    BmRecordSlot* g = save_ ? BmGetVehicleGrowthType(save_->word4) : nullptr;
    return g ? g->record : nullptr;
}

// Only a fixed vehicle with bit 0 of byte 26 set uses a build. The build belongs to the current
// squad (-1) and is looked up on each call, so the answer follows a change of squad.
BmVehicleBuild* BmVehicleEachInfo::GetCustom() const {
    if (!fixed_ || !fixed_->fixed || !(fixed_->fixed[26] & 1))
        return nullptr;
    return BmGetSquadBuild(-1);
}

void BmVehicleEachInfo::ApplyNpcEquipment() {
    // A fixed vehicle with a non-zero word at 56 of its custom record has its own weapon list,
    // which CreateFromFixed applied; the table must not overwrite it.
    if (!save_ || !owner_ || (fixed_ && fixed_->custom && BmRd32(fixed_->custom, 56) != 0))
        return;
    const BmNpcTable* table = BmGetNpcEquipTable();
    const int32_t row = table ? table->FindVehicleSlot(save_->id) : -1;
    if (row < 0)
        return;
    const uint8_t* record = GetRecord();
    // Leaders use weapon set 1 of the table row, other members set 0.
    const int32_t set = owner_->IsLeader() ? 1 : 0;
    for (int32_t s = 0; s < 5; ++s)
        owner_->SetWeapon(s, table->GetWeaponCodeOr(set, row, s, record, 84));
}

void BmVehicleEachInfo::setInitialWeapons(const uint8_t* record) {
    if (!owner_)
        return;
    // Each weapon keeps its record position: if the one for slot 1 is refused, slot 1 stays as it
    // was and slot 2 is still filled from its own entry.
    for (int32_t s = 0; s < 5; ++s) {
        const int16_t w = BmRd16(record, 84 + 2 * static_cast<uint32_t>(s));
        if (w >= 0 && w <= 376 && owner_->CanEquip(w, 0, false))
            owner_->SetWeapon(s, w);
    }
}

int BmVehicleEachInfo::CreateFromFixed(BmFixedVehicleEntry* entry) {
    if (!save_ || !entry || !entry->fixed || !gi())
        return 0;
    fixed_ = entry;
    save_->id = BmRd32(entry->fixed, 4);
    // The index is what Load uses to find the entry again, so the entry must be an element of the
    // fixedVehicles array for this subtraction to be valid.
    save_->word6 = static_cast<int16_t>(entry - gi()->fixedVehicles);
    const uint8_t* record = GetRecord();
    if (!record)
        return 0;
    save_->word4 = BmRd16(entry->fixed, 24);
    if (entry->fixed[26] & 1) {
        BmVehicleBuild* b = BmGetSquadBuild(-1);
        if (!b)
            return 0;
        b->user = this;
        BmVehicleParts* turret = b->parts[1];
        if (!turret || !owner_)
            return 1;
        // Turret weapons are packed without gaps: if lists 0 and 2 give usable weapons and list 1
        // does not, they land in slots 0 and 1. Level 0 is used here; ApplyCustomWeapons later
        // fills the slots by the turret's real level.
        int32_t next = 0;
        for (int32_t list = 0; list < 4 && next < 5; ++list) {
            const int32_t code = turret->GetTurretWeapon(list, 0);
            if (code >= 0 && owner_->CanEquip(code & 0x7FF, (code >> 11) & 0xF, false))
                owner_->SetWeapon(next++, code);
        }
        return 1;
    }
    // Here number and level come from separate arrays, 16-bit numbers from 60 and level bytes from
    // 70, and are packed once the owner accepts the pair.
    if (entry->custom && BmRd32(entry->custom, 56)) {
        for (int32_t s = 0; s < 5 && owner_; ++s) {
            const int16_t n = BmRd16(entry->custom, 60 + 2 * static_cast<uint32_t>(s));
            const int32_t level = entry->custom[70 + s];
            if (n >= 0 && n <= 376 && owner_->CanEquip(n, level, false))
                owner_->SetWeapon(s, ((level << 11) & 0x7FFF) | n);
        }
        return 1;
    }
    setInitialWeapons(record);
    return 1;
}

int BmVehicleEachInfo::createWith(int32_t vehicleId) {
    if (!save_)
        return 0;
    BmVehicleEntry* v = BmGetVehicle(vehicleId);
    if (!v || !v->record)
        return 0;
    save_->id = vehicleId;
    save_->word4 = BmRd16(v->record, 94);
    setInitialWeapons(v->record);
    return 1;
}

// A null record and an id of -1 are both logged as a missing vehicle. An id outside the table
// fails in createWith without a message.
int BmVehicleEachInfo::CreateFromUnitRecord(const uint8_t* record) {
    const int32_t id = record ? BmRd32(record, 152) : -1;
    if (id == -1) {
        YqPrintError("[ERROR][BmVehicleEachInfo::Create()] Vehicle isn't exist for VehicleId.\n");
        return 0;
    }
    return createWith(id);
}

int BmVehicleEachInfo::CreateById(int32_t vehicleId) {
    return createWith(vehicleId);
}

int BmVehicleEachInfo::Load() {
    // The link must be restored before GetCustom is called, because GetCustom decides by the fixed
    // entry. Only a vehicle with a build has more to load.
    fixed_ = save_ && gi() ? gi()->GetFixedVehicleByIndex(save_->word6) : nullptr;
    if (BmVehicleBuild* b = GetCustom())
        return b->Load();
    return 1;
}

void BmVehicleEachInfo::ApplyCustomWeapons() {
    BmVehicleBuild* b = GetCustom();
    if (!b || !owner_)
        return;
    BmVehicleParts* turret = b->parts[1];
    // The turret's level sits in bits 11 to 14 of its build code: 6164 gives level 3, and that
    // level selects the entry within each weapon list.
    const int32_t level = (b->GetCode(1) >> 11) & 0xF;
    int32_t next = 0;
    for (int32_t list = 0; list < 4 && turret && next < 5; ++list) {
        const int32_t code = turret->GetTurretWeapon(list, level);
        if (code >= 0 && owner_->CanEquip(code & 0x7FF, (code >> 11) & 0xF, false))
            owner_->SetWeapon(next++, code);
    }
    // Slots left over are cleared so that no weapon of an earlier turret remains. Without a turret
    // the loop above does nothing and all five slots are emptied.
    for (; next < 5; ++next)
        owner_->ClearWeapon(next);
}

// With a build, the parts' total is added to the record's base and the member's level plays no
// part. Otherwise the growth type adds its value once per level: base 300, growth 12 and level 5
// give 360. GetShooting and GetArmor follow the same pattern.
int32_t BmVehicleEachInfo::GetMaxHp() const {
    const uint8_t* r = GetRecord();
    if (!r)
        return 0;
    if (const BmVehicleBuild* b = GetCustom())
        return BmRd16(r, 104) + b->GetBodyValue();
    const uint8_t* g = growth();
    return BmRd16(r, 104) + (owner_ ? owner_->GetLevel() : 0) * (g ? BmRd8(g, 2) : 0);
}

float BmVehicleEachInfo::GetShooting() const {
    const uint8_t* r = GetRecord();
    if (!r)
        return 0.0f;
    if (const BmVehicleBuild* b = GetCustom())
        return static_cast<float>(BmRd16(r, 106) + b->GetShooting());
    const uint8_t* g = growth();
    return static_cast<float>(BmRd16(r, 106) +
                              (owner_ ? owner_->GetLevel() : 0) * (g ? BmRd8(g, 3) : 0));
}

float BmVehicleEachInfo::GetArmor(int32_t d) const {
    const uint8_t* r = GetRecord();
    if (!r || d < 0 || d > 2)
        return 0.0f;
    const uint32_t i = static_cast<uint32_t>(d);
    if (const BmVehicleBuild* b = GetCustom())
        return static_cast<float>(BmRd16(r, 98 + 2 * i) + b->GetArmor(d));
    const uint8_t* g = growth();
    return static_cast<float>(BmRd16(r, 98 + 2 * i) +
                              (owner_ ? owner_->GetLevel() : 0) * (g ? BmRd8(g, 4 + i) : 0));
}

// Comes from the vehicle record alone; neither the build nor the member's level changes it.
float BmVehicleEachInfo::GetAvoidance(int32_t d) const {
    const uint8_t* r = GetRecord();
    return r && d >= 0 && d <= 2 ? static_cast<float>(BmRd16(r, 108 + 2 * static_cast<uint32_t>(d)))
                                 : 0.0f;
}

float BmVehicleEachInfo::GetMobility() const {
    const uint8_t* r = GetRecord();
    if (!r)
        return 0.0f;
    const BmVehicleBuild* b = GetCustom();
    float v = BmRdF(r, 32) + (b ? b->GetMobility() : 0.0f);
    // The scale applies to the sum of record and parts, so it must come after the build's share
    // has been added.
    if (fixed_ && fixed_->fixed && (fixed_->fixed[26] & 4) && gi())
        v *= gi()->slg.GetMovementScale();
    return v;
}

float BmVehicleEachInfo::GetConvertValue() const {
    const uint8_t* r = GetRecord();
    const BmVehicleBuild* b = GetCustom();
    return (r ? BmRdF(r, 36) : 0.0f) + (b ? b->GetConvertValue() : 0.0f);
}

// Parts multiply this value instead of adding to it, so a vehicle without a build uses 1 as the
// neutral factor.
float BmVehicleEachInfo::GetBodyFactor() const {
    const uint8_t* r = GetRecord();
    const BmVehicleBuild* b = GetCustom();
    return (r ? BmRdF(r, 44) : 0.0f) * (b ? b->GetBodyFactor() : 1.0f);
}

// The body part replaces the record's value here, it does not add to it. A build without a body in
// slot 0 gives 0 and does not fall back to the record; the model and icon kinds work the same way.
float BmVehicleEachInfo::GetDamageParameter() const {
    if (const BmVehicleBuild* b = GetCustom())
        return b->parts[0] && b->parts[0]->GetType() == 0 ? b->parts[0]->GetDamageParameter()
                                                          : 0.0f;
    const uint8_t* r = GetRecord();
    return r ? BmRdF(r, 40) : 0.0f;
}

int32_t BmVehicleEachInfo::GetModelKind() const {
    if (const BmVehicleBuild* b = GetCustom())
        return b->parts[0] && b->parts[0]->GetType() == 0 ? b->parts[0]->GetModelKind() : -1;
    const uint8_t* r = GetRecord();
    return r ? BmRd32(r, 24) : -1;
}

int32_t BmVehicleEachInfo::GetIconKind() const {
    if (const BmVehicleBuild* b = GetCustom())
        return b->parts[0] && b->parts[0]->GetType() == 0 ? b->parts[0]->GetIconKind() : 0;
    const uint8_t* r = GetRecord();
    return r ? BmRd8(r, 120) : 0;
}

int32_t BmVehicleEachInfo::GetColumnValue(int32_t slot) const {
    if (slot < 0 || slot > 4)
        return -1;
    // The same word at 56 that marks a fixed vehicle's own weapon list also switches these
    // per-slot values to its custom record.
    if (fixed_ && fixed_->custom && BmRd32(fixed_->custom, 56))
        return BmRd32(fixed_->custom, 76 + 4 * static_cast<uint32_t>(slot));
    const uint8_t* r = GetRecord();
    return r ? BmRd32(r, 64 + 4 * static_cast<uint32_t>(slot)) : -1;
}

int32_t BmVehicleEachInfo::GetCustomValue() const {
    const BmVehicleBuild* b = GetCustom();
    return b ? b->GetCustomValue() : 0;
}

// A build's name comes first and is the same for each kind. Next comes the fixed vehicle's custom
// name, if the word at 36 is non-zero, and last the plain vehicle name.
const char* BmVehicleEachInfo::GetName(int kind) const {
    if (const BmVehicleBuild* b = GetCustom())
        return b->GetName();
    if (fixed_ && fixed_->custom && BmRd32(fixed_->custom, 36))
        return BmFixedVehicleGetCustomName(fixed_, kind);
    return BmGetVehicleName(save_ ? BmGetVehicle(save_->id) : nullptr, kind);
}
