/*
 * Reads the values of vehicle parts and combines the parts of a squad's build into totals. Each
 * part getter checks the part's type, picks the offset that type uses, and gives a neutral value
 * for types without that parameter. The build can therefore ask all seven slots the same question
 * and add or multiply the answers. Its save slice holds seven 16-bit codes, each a part number
 * with a level, followed by the name; Load turns the codes back into part pointers, so it must run
 * before totals are read from a loaded save.
 */
#include "tarn/gameinfo/BmVehicleParts.h"

#include <cstdio>
#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"

namespace {

BmGameInfo* gi() {
    return g_pBmGameInfo;
}

// These type values double as slot numbers in a build, which has seven slots, 0 to 6.
constexpr int32_t kBody = 0, kTurret = 1, kShoulder = 2, kArmor = 3, kBackpack = 4, kColoring = 5;

}  // namespace

BmVehicleParts* BmGetVehicleParts(int32_t number) {
    const int16_t n = static_cast<int16_t>(number);
    return gi() && n >= 0 && n <= 390 ? &gi()->vehicleParts[n] : nullptr;
}

BmRecordSlot* BmGetVehiclePartsType(int32_t type) {
    return gi() && type >= 0 && type <= 6 ? &gi()->vehiclePartsTypes[type] : nullptr;
}

BmVehicleBuild* BmGetSquadBuild(int32_t squad) {
    const int8_t n = static_cast<int8_t>(squad);
    BmSquad* s = n == -1 ? BmGetCurrentSquad() : BmGetSquad(n);
    return s ? &s->build : nullptr;
}

int BmVehicleParts::IsObtained(int32_t level) const {
    // Each level has its own save byte: bit 0 means obtained, bit 1 new. The setters OR their bit
    // in, so setting one leaves the other as it was.
    return save && level >= 0 && level <= 9 ? save[level] & 1 : 0;
}

void BmVehicleParts::SetObtained(int32_t level) {
    if (save && level >= 0 && level <= 9)
        save[level] |= 1;
}

void BmVehicleParts::SetNew(int32_t level) {
    if (save && level >= 0 && level <= 9)
        save[level] |= 2;
}

// Any answer other than -1 proves that typed is not null. The getters below rely on this and read
// typed without a check of their own once the type matches.
int32_t BmVehicleParts::GetType() const {
    return typed && type && type->record ? BmRd32(type->record, 0) : -1;
}

int32_t BmVehicleParts::GetTurretWeapon(int32_t list, int32_t v) const {
    if (GetType() != kTurret || list < 0 || list > 3 || v < 0 || v > 9)
        return -1;
    const uint32_t k = static_cast<uint32_t>(list), l = static_cast<uint32_t>(v);
    // Four lists of ten levels are stored as 16-bit numbers from 20 and level bytes from 100. List
    // 2 at level 3 reads its number at 20 + 40 + 6 = 66 and its weapon level at 100 + 20 + 3 =
    // 123.
    const int32_t level = typed[100 + 10 * k + l];
    const int32_t number = BmRd16(typed, 20 + 20 * k + 2 * l);
    return ((level << 11) & 0x7FFF) | (number & 0x7FF);
}

namespace {

// The growth record of a body part's vehicle growth type, or null.
const uint8_t* bodyGrowth(const uint8_t* typed) {
    BmRecordSlot* g = gi() ? gi()->FindVehicleGrowthType(BmRd16(typed, 56)) : nullptr;
    return g ? g->record : nullptr;
}

}  // namespace

int32_t BmVehicleParts::GetBodyValue(int32_t v) const {
    switch (GetType()) {
        case kBody: {
            const uint8_t* g = bodyGrowth(typed);
            // Growth is given per ten levels, and the product is taken before the integer division
            // so that small levels still count: growth 25 at level 3 gives 75 / 10 = 7, plus the
            // base. Dividing first would give 6.
            return (g ? BmRd8(g, 2) : 0) * v / 10 + BmRd16(typed, 58);
        }
        case kBackpack:
            return BmRd32(typed, 24);
        default:
            return 0;
    }
}

int32_t BmVehicleParts::GetShooting(int32_t v) const {
    switch (GetType()) {
        case kBody: {
            const uint8_t* g = bodyGrowth(typed);
            return (g ? BmRd8(g, 3) : 0) * v / 10 + BmRd16(typed, 60);
        }
        case kShoulder:
            return BmRd16(typed, 28);
        default:
            return 0;
    }
}

// Three part types contribute armor. Only the body's share grows with level v; armor plates and
// coloring add a fixed amount per direction.
int32_t BmVehicleParts::GetArmor(int32_t d, int32_t v) const {
    if (d < 0 || d > 2)
        return 0;
    const uint32_t i = static_cast<uint32_t>(d);
    switch (GetType()) {
        case kBody: {
            const uint8_t* g = bodyGrowth(typed);
            return (g ? BmRd8(g, 4 + i) : 0) * v / 10 + BmRd16(typed, 62 + 2 * i);
        }
        case kArmor:
            return BmRd16(typed, 16 + 2 * i);
        case kColoring:
            return BmRd8(typed, 37 + i);
        default:
            return 0;
    }
}

float BmVehicleParts::GetMobility() const {
    switch (GetType()) {
        case kBody:
        case kColoring:
            return BmRdF(typed, 32);
        case kBackpack:
            return BmRdF(typed, 20);
        default:
            return 0.0f;
    }
}

float BmVehicleParts::GetConvertValue() const {
    const int32_t t = GetType();
    return t == kBody ? BmRdF(typed, 20) : (t == kBackpack ? BmRdF(typed, 16) : 0.0f);
}

float BmVehicleParts::GetRangeBonus() const {
    return GetType() == kShoulder ? BmRdF(typed, 20) : 0.0f;
}

float BmVehicleParts::GetPowerVsPerson() const {
    return GetType() == kColoring ? BmRdF(typed, 20) : 0.0f;
}

float BmVehicleParts::GetPowerVsArmor() const {
    return GetType() == kColoring ? BmRdF(typed, 24) : 0.0f;
}

int32_t BmVehicleParts::GetCustomValue() const {
    const int32_t t = GetType();
    return t == kBody ? BmRd8(typed, 70) : (t == kBackpack ? BmRd8(typed, 29) : 0);
}

// Factors are multiplied by the build, so other part types must answer 1; a 0 would wipe out the
// whole product.
float BmVehicleParts::GetBodyFactor() const {
    return GetType() == kBody ? BmRdF(typed, 24) : 1.0f;
}

int32_t BmVehicleParts::GetDisplayValue() const {
    return GetType() == kShoulder ? BmRd8(typed, 30) : 0;
}

float BmVehicleParts::GetDisplayFactorBody() const {
    return GetType() == kBody ? BmRdF(typed, 44) : 1.0f;
}

float BmVehicleParts::GetDisplayFactorShoulder() const {
    return GetType() == kShoulder ? BmRdF(typed, 24) : 1.0f;
}

float BmVehicleParts::GetDamageParameter() const {
    return GetType() == kBody ? BmRdF(typed, 28) : 0.0f;
}

int32_t BmVehicleParts::GetModelKind() const {
    return GetType() == kBody ? BmRd32(typed, 16) : -1;
}

int32_t BmVehicleParts::GetIconKind() const {
    return GetType() == kBody ? BmRd8(typed, 69) : 0;
}

// ---- Squad vehicle build ----

void BmVehicleBuild::Init(uint8_t* slice) {
    // Clear sets save to null, so the new slice can be stored only afterwards. Writing -1 into
    // each code marks all slots empty, and the zero at byte 14 makes the name empty.
    Clear();
    save = slice;
    if (!save)
        return;
    const int16_t none = -1;
    for (int i = 0; i < 7; ++i)
        std::memcpy(save + 2 * i, &none, 2);
    save[14] = 0;
}

// Drops the pointers only; the bytes in the save slice stay as they are.
void BmVehicleBuild::Clear() {
    save = nullptr;
    for (BmVehicleParts*& p : parts)
        p = nullptr;
    user = nullptr;
}

int32_t BmVehicleBuild::GetCode(int32_t type) const {
    // The code is read as signed, so an empty slot gives -1, the same answer as a bad type or a
    // missing save.
    return save && type >= 0 && type <= 6 ? BmRd16(save, 2 * static_cast<uint32_t>(type)) : -1;
}

void BmVehicleBuild::SetPart(int32_t type, int32_t number) {
    if (type < 0 || type > 6 || !save)
        return;
    const int16_t code = static_cast<int16_t>(number);
    std::memcpy(save + 2 * type, &code, 2);
    parts[type] = BmGetVehicleParts(number);
}

int BmVehicleBuild::SetName(const char* text) {
    if (!text || !save)
        return 0;
    // The name field takes 32 bytes from 14 to 45, so longer text is cut to 31 characters plus the
    // terminator.
    std::snprintf(reinterpret_cast<char*>(save + 14), 32, "%s", text);
    save[45] = 0;
    return 1;
}

const char* BmVehicleBuild::GetName() const {
    return save ? reinterpret_cast<const char*>(save + 14) : nullptr;
}

int BmVehicleBuild::Load() {
    // The name comes from the save: it ends at byte 45 whatever the bytes say.
    if (save)
        save[45] = 0;
    for (int32_t t = 0; t < 7; ++t) {
        // A negative code means an empty slot. Otherwise the low 11 bits are the part number,
        // without the level: 6164 finds part 20. A number above 390 also leaves the slot null, and
        // the totals skip it.
        const int32_t code = GetCode(t);
        parts[t] = code < 0 ? nullptr : BmGetVehicleParts(code & 0x7FF);
    }
    return 1;
}

namespace {

// Adds one value over the filled slots, passing each part the level from bits 11 to 14 of its
// code. The running total is converted back to T after each addition, so T sets the range of the
// result.
template <typename T, typename F>
T sum(const BmVehicleBuild& b, F value) {
    T total{};
    for (int32_t t = 0; t < 7; ++t)
        if (b.parts[t])
            total = static_cast<T>(total + value(*b.parts[t], (b.GetCode(t) >> 11) & 0xF));
    return total;
}

}  // namespace

int32_t BmVehicleBuild::GetBodyValue() const {
    return sum<int32_t>(*this,
                        [](const BmVehicleParts& p, int32_t v) { return p.GetBodyValue(v); });
}

int32_t BmVehicleBuild::GetShooting() const {
    return sum<int32_t>(*this, [](const BmVehicleParts& p, int32_t v) { return p.GetShooting(v); });
}

int32_t BmVehicleBuild::GetArmor(int32_t d) const {
    return sum<int32_t>(*this,
                        [d](const BmVehicleParts& p, int32_t v) { return p.GetArmor(d, v); });
}

float BmVehicleBuild::GetMobility() const {
    return sum<float>(*this, [](const BmVehicleParts& p, int32_t) { return p.GetMobility(); });
}

float BmVehicleBuild::GetConvertValue() const {
    return sum<float>(*this, [](const BmVehicleParts& p, int32_t) { return p.GetConvertValue(); });
}

float BmVehicleBuild::GetRangeBonus() const {
    return sum<float>(*this, [](const BmVehicleParts& p, int32_t) { return p.GetRangeBonus(); });
}

float BmVehicleBuild::GetPowerVsPerson() const {
    return sum<float>(*this, [](const BmVehicleParts& p, int32_t) { return p.GetPowerVsPerson(); });
}

float BmVehicleBuild::GetPowerVsArmor() const {
    return sum<float>(*this, [](const BmVehicleParts& p, int32_t) { return p.GetPowerVsArmor(); });
}

int32_t BmVehicleBuild::GetCustomValue() const {
    // Summed in a signed byte, so the result stays within -128 to 127 although the method returns
    // 32 bits.
    return sum<int8_t>(*this, [](const BmVehicleParts& p, int32_t) { return p.GetCustomValue(); });
}

int32_t BmVehicleBuild::GetCommandPoints() const {
    return sum<int32_t>(*this,
                        [](const BmVehicleParts& p, int32_t) { return p.GetCommandPoints(); });
}

int32_t BmVehicleBuild::GetLegAbnormal() const {
    return sum<int32_t>(*this, [](const BmVehicleParts& p, int32_t) { return p.GetLegAbnormal(); });
}

float BmVehicleBuild::GetBodyFactor() const {
    // Starts from 1 so that an empty build leaves the vehicle's own factor unchanged in
    // BmVehicleEachInfo::GetBodyFactor.
    float f = 1.0f;
    for (int32_t t = 0; t < 7; ++t)
        if (parts[t])
            f *= parts[t]->GetBodyFactor();
    return f;
}
