/*
 * Keeps the single game information object and lays its tables over one save area passed in by the
 * caller. Init zeroes that area and gives the saved entries pointers to their own bytes, while
 * their record pointers start out null; Term drops the pointers again. Save and Load move the area
 * as one block and then let the army and slg parts handle theirs, in the same order. Custom
 * characters and vehicles are copied into small fixed arrays with names in a string pool, all
 * restarted by StartBattle and EndMission. Accessors check their ranges, and those for saved
 * values also need Init to have received an area.
 */
#include "tarn/gameinfo/BmGameInfo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/BmSaveStream.h"
#include "tarn/framework/BmUnitModelSet.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/yq/YqLog.h"

BmGameInfo* g_pBmGameInfo = nullptr;

namespace {

const char kEmpty[] = "";
// The default player name: four characters, big-endian UTF-16 after a byte-order mark.
const uint8_t kDefaultName[] = {0xFE, 0xFF, 0, 'T', 0, 'A', 0, 'R', 0, 'N', 0, 0};

constexpr uint32_t kDIGB = BmSaveTag("DIGB");

}  // namespace

// Turns a guest address stored in a record into a host pointer. Address 0 and addresses outside
// valid guest memory give null, which AddPoolString passes on as null.
const char* BmRecordText(uint32_t address) {
    if (!address || !guest::isValid(address, 1))
        return nullptr;
    return static_cast<const char*>(guest::toHost(address));
}

BmGameInfo::BmGameInfo() {
    slotState.Reset();
}

// The global is cleared only when it refers to this object. After Create deletes the old instance
// it is therefore null, and stays null if the new allocation fails.
BmGameInfo::~BmGameInfo() {
    if (g_pBmGameInfo == this)
        g_pBmGameInfo = nullptr;
}

BmGameInfo* BmGameInfo::Create() {
    // An earlier instance is ended with Term first, because the destructor itself only clears the
    // global pointer.
    if (g_pBmGameInfo) {
        BmGameInfo* old = g_pBmGameInfo;
        old->Term();
        delete old;
    }
    g_pBmGameInfo = new (std::nothrow) BmGameInfo;
    if (g_pBmGameInfo)
        YqPrintf("GameInfo create.\n   Instance Size:%d\n  Save Data Size:%d",
                 static_cast<int>(sizeof(BmGameInfo)), static_cast<int>(kBmGameInfoSaveSize));
    return g_pBmGameInfo;
}

// Init runs this before it looks at its argument, so Init with a null area leaves save_ null, and
// GetWord and the other accessors that test it then answer 0.
void BmGameInfo::Reset() {
    save_ = nullptr;
    developIgnoreChapter = 0;
    stringPool.used = 0;
    std::memset(customChars, 0, sizeof(customChars));
    customCharCount = 0;
    std::memset(customVehicles, 0, sizeof(customVehicles));
    customVehicleCount = 0;
    std::fill(std::begin(ordersByNumber), std::end(ordersByNumber), nullptr);
}

void BmGameInfo::Init(uint8_t* area) {
    Reset();
    if (!area)
        return;
    // The area is zeroed before anything is bound, so whatever is not set below starts at 0. Old
    // contents do not survive Init; saved data has to be loaded afterwards.
    std::memset(area, 0, kBmGameInfoSaveSize);
    // This has to precede SetName, SetWord and SetSideRelation, which do nothing while save_ is
    // null.
    save_ = area;
    uint8_t* s = save_;
    // Header words and blocks (cleared above; the name and the rules are set).
    SetName(nullptr);
    // The value -1 sets all 32 bits, so IsFlagSet starts out answering 1 for each rule that the
    // battle's suppress mask does not hide.
    SetWord(kBmSaveGameRule, -1);
    // Event counters and the battle information.
    BmPlayRecordsBind(&eventCounters, s + kBmSaveEventCounters);
    g_pBmPlayRecords = &eventCounters;
    slg.Init(s + kBmSaveSlg);
    // An ace has a single saved byte, so ace 5 is bound to offset 5 of its block.
    for (int i = 0; i < 235; ++i) {
        aces[i].record = nullptr;
        aces[i].Bind(s + kBmSaveAces + i);
    }
    for (int i = 0; i < 289; ++i)
        missions[i] = BmMissionEntry{s + kBmSaveMissions + 16 * i, nullptr};
    // The test mission has no bytes of its own: it shares those of mission 0, so a write through
    // either entry shows in both.
    testMission = BmMissionEntry{missions[0].save, nullptr};
    for (BmFixedCharEntry& f : fixedChars)
        f = BmFixedCharEntry{};
    customCharCount = 0;
    // Each character owns 32 saved bytes. Byte 28 is the one that starts at 255 and not 0, so it
    // must be written after the area is zeroed.
    for (int i = 0; i < 248; ++i) {
        characters[i] = BmCharacterEntry{s + kBmSaveCharacters + 32 * i, nullptr, nullptr};
        characters[i].save[28] = 255;
    }
    characterCommon = BmCharacterCommon{};
    for (BmRecordSlot& t : clothesTypes)
        t = BmRecordSlot{};
    for (int i = 0; i < 12; ++i)
        clothes[i] = BmClothesEntry{s + kBmSaveClothes + 20 * i, nullptr, nullptr};
    // Bond matrix and counterSeen are cleared with the area.
    for (BmFixedVehicleEntry& f : fixedVehicles)
        f = BmFixedVehicleEntry{};
    customVehicleCount = 0;
    for (BmVehicleEntry& v : vehicles)
        v = BmVehicleEntry{};
    vehicleCommon = BmRecordSlot{};
    for (BmRecordSlot& t : vehiclePartsTypes)
        t = BmRecordSlot{};
    for (int i = 0; i < 391; ++i)
        vehicleParts[i] =
            BmVehicleParts{s + kBmSaveVehicleParts + 10 * i, nullptr, nullptr, nullptr};
    for (BmRecordSlot& g : charGrowthTypes)
        g = BmRecordSlot{};
    for (BmRecordSlot& g : vehicleGrowthTypes)
        g = BmRecordSlot{};
    weaponCommon = BmRecordSlot{};
    weaponBringOn = BmRecordSlot{};
    abnormalInterval = 180.0f;
    // The first 195 weapons have 20 saved bytes each and the later ones only 2. Weapon 200, for
    // example, lies at 2 * (200 - 195) = 10 bytes into the late block.
    for (int i = 0; i < 377; ++i)
        weapons[i] = BmWeaponEntry{
            i < 195 ? s + kBmSaveWeapons + 20 * i : s + kBmSaveWeaponsLate + 2 * (i - 195), nullptr,
            i};
    for (int i = 0; i < 51; ++i) {
        weaponTypes[i] = BmWeaponTypeEntry{nullptr, s + kBmSaveWeaponTypes + 16 * i};
        const int16_t none = -1;
        // The first two of the type's 16 saved bytes start at -1; memcpy writes them without
        // relying on the pointer's alignment.
        std::memcpy(weaponTypes[i].save, &none, 2);
    }
    for (int i = 0; i < 110; ++i)
        blueprints[i] = BmSavedSlot{s + kBmSaveBlueprints + i, nullptr};
    for (int i = 0; i < 180; ++i)
        devMaterials[i] = BmCountEntry{{s + kBmSaveDevMaterials + i, nullptr}};
    for (int i = 0; i < 3; ++i)
        devTickets[i] = BmCountEntry{{s + kBmSaveDevTickets + i, nullptr}};
    for (int i = 0; i < 160; ++i)
        weaponDevParts[i] = BmCountEntry{{s + kBmSaveWeaponDevParts + i, nullptr}};
    // A development entry shares the saved bytes of the weapon with the same index, so the weapons
    // must be bound first. The loop stops at 195, which covers just the weapons with 20-byte
    // blocks.
    for (int i = 0; i < 195; ++i)
        weaponDevs[i] = BmWeaponDevEntry{weapons[i].save, nullptr, i};
    // These also borrow saved bytes, from the clothes entries bound above.
    for (int i = 0; i < 12; ++i)
        clothesDevs[i] = BmClothesDevEntry{clothes[i].save, nullptr, i};
    // The same sharing applies here: part and development entry of one index see the same 10
    // bytes.
    for (int i = 0; i < 391; ++i)
        vehiclePartsDevs[i] =
            BmVehiclePartsDevEntry{vehicleParts[i].save, nullptr, nullptr, nullptr};
    for (BmRecordSlot& l : laboLevels)
        l = BmRecordSlot{};
    consumeItems =
        BmConsumeItemHolder{reinterpret_cast<int16_t*>(s + kBmSaveConsumeItems), nullptr};
    // The 96 bytes of a country are its six jobs of 16 bytes each. Job 2 of country 1 therefore
    // starts at 96 + 32 = 128 in the block.
    for (int c = 0; c < 3; ++c) {
        BmCountryEntry& e = countries[c];
        e.save = s + kBmSaveCountries + 96 * c;
        e.record = nullptr;
        for (int j = 0; j < 6; ++j)
            e.jobs[j] = BmJobEntry{nullptr, e.save + 16 * j};
        for (BmArmsKindEntry& a : e.armsKinds)
            a = BmArmsKindEntry{};
    }
    // The diagonal gets 2 and each pair of different sides gets 1, in both directions.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            SetSideRelation(i, j, i == j ? 2 : 1);
    mapObjectCommon = BmRecordSlot{};
    for (BmRecordSlot& m : mapObjects)
        m = BmRecordSlot{};
    for (BmRecordSlot& e : explosives)
        e = BmRecordSlot{};
    army.Init(s + kBmSaveArmy);
    for (BmPotentialEntry& p : potentials)
        p = BmPotentialEntry{};
    for (BmRateEntry& r : specialPotentials)
        r = BmRateEntry{};
    potentialDefine.Reset();
    for (BmFixedPotentialEquip& f : fixedPotentialEquips)
        f.Reset();
    potentialPetrok.Reset();
    potentialIlvane.Reset();
    // Each order points at the same block of learned bits, not at a part of its own.
    for (BmOrderEntry& o : orders) {
        o = BmOrderEntry{};
        o.learned = reinterpret_cast<uint64_t*>(s + kBmSaveOrderBits);
    }
    std::fill(std::begin(ordersByNumber), std::end(ordersByNumber), nullptr);
    for (BmRecordSlot& m : missionPurchases)
        m = BmRecordSlot{};
    for (BmRecordSlot& n : newspapers)
        n = BmRecordSlot{};
    aiLists.Clear();
    osmera = BmOsmeraHolder{nullptr, s + kBmSaveOsmera};
}

namespace {
void (*g_editorClose)() = nullptr;
}  // namespace

void BmGameInfoSetEditorClose(void (*close)()) {
    g_editorClose = close;
}

// Detaches the tables from the save area. The area is not freed here, since Init only borrowed it.
void BmGameInfo::Term() {
    // The callback runs before any entry is emptied, while the tables are still bound.
    if (g_editorClose)
        g_editorClose();
    for (BmRecordSlot& n : newspapers)
        n = BmRecordSlot{};
    for (BmRecordSlot& m : missionPurchases)
        m = BmRecordSlot{};
    for (BmOrderEntry& o : orders)
        o.learned = nullptr;
    army.Term();
    for (BmCountryEntry& c : countries)
        c = BmCountryEntry{};
    osmera = BmOsmeraHolder{};
    consumeItems = BmConsumeItemHolder{};
    for (BmWeaponTypeEntry& t : weaponTypes)
        t = BmWeaponTypeEntry{};
    for (BmWeaponEntry& w : weapons)
        w = BmWeaponEntry{};
    for (BmWeaponDevEntry& d : weaponDevs)
        d = BmWeaponDevEntry{};
    for (BmClothesDevEntry& d : clothesDevs)
        d = BmClothesDevEntry{};
    for (BmVehiclePartsDevEntry& d : vehiclePartsDevs)
        d = BmVehiclePartsDevEntry{};
    for (BmSavedSlot& b : blueprints)
        b = BmSavedSlot{};
    for (BmCountEntry& m : devMaterials)
        m = BmCountEntry{};
    for (BmCountEntry& m : devTickets)
        m = BmCountEntry{};
    for (BmCountEntry& m : weaponDevParts)
        m = BmCountEntry{};
    for (BmVehicleParts& p : vehicleParts)
        p = BmVehicleParts{};
    for (BmClothesEntry& c : clothes)
        c = BmClothesEntry{};
    for (BmCharacterEntry& c : characters)
        c = BmCharacterEntry{};
    for (BmFixedCharEntry& f : fixedChars)
        f = BmFixedCharEntry{};
    for (BmFixedVehicleEntry& f : fixedVehicles)
        f = BmFixedVehicleEntry{};
    for (BmMissionEntry& m : missions)
        m = BmMissionEntry{};
    testMission = BmMissionEntry{};
    for (BmAceEntry& a : aces)
        a.Unbind();
    slg.Term();
    aiLists.Clear();
    // The global may already point to the counters of something else, and is then left alone.
    if (g_pBmPlayRecords == &eventCounters)
        g_pBmPlayRecords = nullptr;
    save_ = nullptr;
}

// The area pointer is taken before Term, which sets save_ to null. Init then zeroes the same area,
// so the saved state returns to its defaults; without an area only Reset takes effect.
void BmGameInfo::Reinit() {
    uint8_t* area = save_;
    Term();
    Init(area);
}

// Resetting the counters is enough to give up the copies: their bytes remain until the next
// allocations overwrite them, so older pointers to copies or pooled names must not be kept.
void BmGameInfo::StartBattle() {
    stringPool.used = 0;
    customCharCount = 0;
    customVehicleCount = 0;
    slg.StartBattle();
}

void BmGameInfo::EndMission() {
    const int32_t id = slg.GetMissionId();
    if (id >= 0 && id <= 288 && missions[id].record) {
        // A value of 4 in the first word of the mission's record restarts the event counters;
        // other missions with a record clear the class bonus of the army's group. Without a record
        // neither happens.
        if (BmRd32(missions[id].record, 0) == 4) {
            // Binding again clears the play records; the kept 32 bytes return to record 0.
            BmPlayRecordsBind(&eventCounters, save_ + kBmSaveEventCounters);
            g_pBmPlayRecords = &eventCounters;
            std::memcpy(save_ + kBmSaveEventCounters, save_ + kBmSaveCounterCopy, 32);
        } else {
            army.GetUnitGroup().ClearClassBonus();
        }
    }
    slg.EndBattle();
    army.StepMemberList();
    // Entries flagged as custom are emptied before the counters below are reset, so that none is
    // left referring to storage that the next battle hands out again.
    for (BmFixedCharEntry& f : fixedChars)
        if (f.custom)
            f = BmFixedCharEntry{};
    for (BmFixedVehicleEntry& f : fixedVehicles)
        if (f.custom)
            f = BmFixedVehicleEntry{};
    customCharCount = 0;
    customVehicleCount = 0;
    stringPool.used = 0;
}

// Returns 1 only when the block and both following parts were written. Load must read them in this
// order.
int BmGameInfo::Save(BmSaveStream* stream) {
    if (!save_)
        return 0;
    // This comes before the copy so that anything it changes in the save area is part of the
    // block.
    army.PreSave();
    void* block = BmSaveStreamWrite(stream, kBmGameInfoSaveSize, kDIGB);
    if (!block)
        return 0;
    std::memcpy(block, save_, kBmGameInfoSaveSize);
    // Both parts are saved even if the first one fails; the failure shows only in the result.
    const int armyOk = army.Save(stream);
    const int slgOk = slg.Save(stream);
    return armyOk && slgOk ? 1 : 0;
}

// Reads the block, then the army, then slg. If the army fails, slg is not read. Because the block
// has been copied by then, a 0 does not mean that the previous state is still in place.
int BmGameInfo::Load(BmSaveStream* stream) {
    if (!save_)
        return 0;
    const void* block = BmSaveStreamRead(stream, kBmGameInfoSaveSize, kDIGB);
    if (!block)
        return 0;
    std::memcpy(save_, block, kBmGameInfoSaveSize);
    if (!army.Load(stream) || !slg.Load(stream))
        return 0;
    // The first 32 bytes of the event counters are replaced by the kept copy, as EndMission does
    // for a record of kind 4.
    std::memcpy(save_ + kBmSaveEventCounters, save_ + kBmSaveCounterCopy, 32);
    return 1;
}

// Null selects the default name. Nothing happens before Init has set the save area.
void BmGameInfo::SetName(const uint16_t* text) {
    if (!save_)
        return;
    uint16_t name[8] = {};
    if (text) {
        // Up to eight units are copied, but the last one is overwritten with 0 below. A text of
        // ten units thus keeps its first seven, and the stored name is always terminated.
        for (int i = 0; i < 8 && text[i]; ++i)
            name[i] = text[i];
    } else {
        // Index 2 skips the byte-order mark. Each pair is joined high byte first, so 0 and 'T'
        // become 0x0054 whatever the host's byte order.
        for (int i = 0; i < 4; ++i)
            name[i] = static_cast<uint16_t>(kDefaultName[2 + 2 * i] << 8 | kDefaultName[3 + 2 * i]);
    }
    name[7] = 0;
    std::memcpy(save_ + kBmSaveName, name, sizeof(name));
}

// The limit keeps all four bytes inside the area. A result of 0 can mean a stored 0, a bad offset
// or no save area.
int32_t BmGameInfo::GetWord(uint32_t offset) const {
    return save_ && offset <= kBmGameInfoSaveSize - 4 ? BmRd32(save_, offset) : 0;
}

void BmGameInfo::SetWord(uint32_t offset, int32_t value) {
    if (save_ && offset <= kBmGameInfoSaveSize - 4)
        std::memcpy(save_ + offset, &value, 4);
}

// During a test mission the id is ignored. Otherwise an id outside 0..288, such as -1, stands for
// the current mission, and null is returned only if that one is out of range too.
BmMissionEntry* BmGameInfo::GetMissionEntry(int32_t id) {
    if (slg.IsTestMission())
        return &testMission;
    // The id is narrowed to 16 bits first, so 65535 counts as -1 and selects the current mission.
    const int16_t key = static_cast<int16_t>(id);
    const int32_t m = key < 0 || key > 288 ? slg.GetMissionId() : key;
    return m >= 0 && m <= 288 ? &missions[m] : nullptr;
}

BmRecordSlot* BmGetMapObjectCommonInfo() {
    return g_pBmGameInfo ? &g_pBmGameInfo->mapObjectCommon : nullptr;
}

BmRecordSlot* BmGetMapObjectInfo(int32_t id) {
    return id != -1 && g_pBmGameInfo ? g_pBmGameInfo->GetMapObject(id) : nullptr;
}

BmMissionEntry* BmGetMissionEntry(int32_t id) {
    return g_pBmGameInfo ? g_pBmGameInfo->GetMissionEntry(id) : nullptr;
}

// Byte 70 after a clear, byte 69 after a clear or past month 7, byte 68 otherwise; a negative
// later byte falls back to the earlier one.
int32_t BmGetMissionValue(const BmMissionEntry* entry) {
    // Example: with no clear, month 8 and byte 69 at -1, the result is byte 68. After a clear with
    // byte 70 at -1 and byte 69 at 3, it is 3.
    if (!entry || !entry->record || !g_pBmGameInfo || !g_pBmGameInfo->GetSaveArea())
        return 0;
    const int32_t clear = g_pBmGameInfo->GetWord(kBmSaveClear);
    const int32_t month = g_pBmGameInfo->GetWord(kBmSaveMonth);
    const int8_t late = BmRd8(entry->record, 70);
    const int8_t middle = BmRd8(entry->record, 69);
    if (clear != 0 && late >= 0)
        return late;
    if ((clear != 0 || month > 7) && middle >= 0)
        return middle;
    return BmRd8(entry->record, 68);
}

// A missing record is reported, yet the entry is still returned, so callers must test its record
// themselves as unitCharacter does. Id 0 is refused although the table has an entry for it.
BmCharacterEntry* BmGameInfo::GetCharacter(int32_t id) {
    if (id < 1 || id > 247)
        return nullptr;
    if (!characters[id].record)
        ErrorDialogPrintf(650, "%d", static_cast<int>(id));
    return &characters[id];
}

BmVehicleEntry* BmGameInfo::GetVehicle(int32_t id) {
    if (id < 1 || id > 77)
        return nullptr;
    if (!vehicles[id].record)
        ErrorDialogPrintf(656, "%d", static_cast<int>(id));
    return &vehicles[id];
}

// Unlike characters and vehicles, id 0 is valid here. An unbound object is reported and returned
// all the same.
BmRecordSlot* BmGameInfo::GetMapObject(int32_t id) {
    if (id < 0 || id > 55)
        return nullptr;
    if (!mapObjects[id].record)
        ErrorDialogPrintf(660, "%d", static_cast<int>(id));
    return &mapObjects[id];
}

// The id is compared with the first word of each bound record, so the slot's position says nothing
// about its id.
BmFixedCharEntry* BmGameInfo::FindFixedChar(int32_t id) {
    if (id < 0)
        return nullptr;
    for (BmFixedCharEntry& f : fixedChars)
        if (f.fixed && BmRd32(f.fixed, 0) == id)
            return &f;
    return nullptr;
}

// An index above 95 is reported, while an empty slot quietly gives null.
BmFixedCharEntry* BmGameInfo::GetFixedCharByIndex(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    if (i < 0)
        return nullptr;
    if (i > 95) {
        ErrorDialogPrintf(652, "%d", static_cast<int>(i));
        return nullptr;
    }
    return fixedChars[i].fixed ? &fixedChars[i] : nullptr;
}

// An id that is already bound is reported and refused, which keeps ids unique in the table. A full
// table gives null without a report. The slot counts as free until its record is bound, so two
// calls in a row can return the same one.
BmFixedCharEntry* BmGameInfo::FindFreeFixedChar(int32_t id) {
    if (FindFixedChar(id)) {
        ErrorDialogPrintf(10026, "%d", static_cast<int>(id));
        return nullptr;
    }
    for (BmFixedCharEntry& f : fixedChars)
        if (!f.fixed)
            return &f;
    return nullptr;
}

// Hands out one of eight 160-byte slots. There is no single release; the slots come back together
// when the counter is reset.
uint8_t* BmGameInfo::AllocCustomChar(const uint8_t* record) {
    if (!record || customCharCount >= 8)
        return nullptr;
    uint8_t* copy = customChars[customCharCount++];
    std::memcpy(copy, record, 160);
    // Its four names move into the string pool (guest addresses of the copies).
    for (int k = 0; k < 4; ++k) {
        const uint32_t offset = 56 + 4 * k;
        const char* name = BmRecordText(static_cast<uint32_t>(BmRd32(copy, offset)));
        const char* pooled = AddPoolString(name);
        // Only text inside guest memory has an address that can be stored. A null name, or a
        // pointer outside guest memory, becomes address 0.
        const uint32_t address = pooled && guest::contains(pooled) ? guest::toGuest(pooled) : 0;
        std::memcpy(copy + offset, &address, 4);
    }
    return copy;
}

BmRecordSlot* BmGameInfo::FindCharGrowthType(int32_t id) {
    for (BmRecordSlot& g : charGrowthTypes)
        if (g.record && BmRd16(g.record, 0) == static_cast<int16_t>(id))
            return &g;
    return nullptr;
}

BmFixedVehicleEntry* BmGameInfo::FindFixedVehicle(int32_t id) {
    if (id < 0)
        return nullptr;
    for (BmFixedVehicleEntry& f : fixedVehicles)
        if (f.fixed && BmRd32(f.fixed, 0) == id)
            return &f;
    return nullptr;
}

BmFixedVehicleEntry* BmGameInfo::FindFreeFixedVehicle(int32_t id) {
    if (FindFixedVehicle(id)) {
        ErrorDialogPrintf(10027, "%d", static_cast<int>(id));
        return nullptr;
    }
    for (BmFixedVehicleEntry& f : fixedVehicles)
        if (!f.fixed)
            return &f;
    return nullptr;
}

// Here an empty slot is reported but still returned, unlike in GetFixedCharByIndex, so the caller
// has to test its record.
BmFixedVehicleEntry* BmGameInfo::GetFixedVehicleByIndex(int32_t index) {
    const int16_t i = static_cast<int16_t>(index);
    if (i < 0)
        return nullptr;
    if (i > 7 || !fixedVehicles[i].fixed)
        ErrorDialogPrintf(653, "%d", static_cast<int>(i));
    return i > 7 ? nullptr : &fixedVehicles[i];
}

// The argument n counts from 0 among the matches: it is lowered only for a bound record of the
// wanted kind, so n = 1 returns the second match. A negative n finds nothing.
BmFixedVehicleEntry* BmGameInfo::FindFixedVehicleByKind(int32_t kind, int32_t n) {
    for (BmFixedVehicleEntry& f : fixedVehicles)
        if (f.fixed && BmRd32(f.fixed, 4) == kind && n-- == 0)
            return &f;
    return nullptr;
}

void BmGameInfo::NotifyPlayersA() {
    slg.NotifyPlayersA();
}
void BmGameInfo::NotifyPlayersB() {
    slg.NotifyPlayersB();
}
void BmGameInfo::NotifyPlayersC() {
    slg.NotifyPlayersC();
}

uint8_t* BmGameInfo::AllocCustomVehicle(const uint8_t* record) {
    if (!record || customVehicleCount >= 8)
        return nullptr;
    uint8_t* copy = customVehicles[customVehicleCount++];
    std::memcpy(copy, record, 112);
    // These are the offsets of the five name addresses in the record; each is replaced by the
    // address of its pooled copy, or by 0.
    for (uint32_t offset : {20u, 40u, 44u, 48u, 52u}) {
        const char* name = BmRecordText(static_cast<uint32_t>(BmRd32(copy, offset)));
        const char* pooled = AddPoolString(name);
        const uint32_t address = pooled && guest::contains(pooled) ? guest::toGuest(pooled) : 0;
        std::memcpy(copy + offset, &address, 4);
    }
    return copy;
}

BmRecordSlot* BmGameInfo::FindVehicleGrowthType(int32_t id) {
    for (BmRecordSlot& g : vehicleGrowthTypes)
        if (g.record && BmRd16(g.record, 0) == static_cast<int16_t>(id))
            return &g;
    return nullptr;
}

// Returned pointers stay usable until the pool is restarted. Text that does not fit is not
// shortened: the static empty text is returned and the pool is unchanged.
const char* BmGameInfo::AddPoolString(const char* text) {
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    if (stringPool.used + length + 1 > sizeof(stringPool.bytes))
        return kEmpty;
    char* at = stringPool.bytes + stringPool.used;
    std::memcpy(at, text, length + 1);
    // The terminator is counted as well: two characters added at 10 fill 10 to 12, and the next
    // text starts at 13.
    stringPool.used = static_cast<uint16_t>(stringPool.used + length + 1);
    return at;
}

// Ids 1..103 are their own index and 244 takes index 104. This always gives the plain table entry,
// without the two replacements made by GetFixedPotentialEquip.
BmFixedPotentialEquip* BmGameInfo::GetFixedPotentialEquipEntry(int32_t id) {
    if (id >= 1 && id <= 103)
        return &fixedPotentialEquips[id];
    if (id == 244)
        return &fixedPotentialEquips[104];
    return nullptr;
}

BmPotentialSource* BmGameInfo::GetFixedPotentialEquip(int32_t id) {
    if (id >= 1 && id <= 103) {
        // The ids held in definition values 0 and 3 are answered by separate objects in place of
        // their table entries. Value 0 is tested first and wins if both are equal.
        if (id == potentialDefine.values[0])
            return &potentialPetrok;
        if (id == potentialDefine.values[3])
            return &potentialIlvane;
        return &fixedPotentialEquips[id];
    }
    return id == 244 ? &fixedPotentialEquips[104] : nullptr;
}

// Only the one id in definition value 16 is accepted. Value 15 then names the table entry, which
// must lie within 1..103.
BmFixedPotentialEquip* BmGameInfo::GetFixedPotentialEquipByDefinition(int32_t id) {
    if (static_cast<int16_t>(id) != potentialDefine.values[16])
        return nullptr;
    const int32_t entry = potentialDefine.values[15];
    return entry >= 1 && entry <= 103 ? &fixedPotentialEquips[entry] : nullptr;
}

BmOrderEntry* BmGameInfo::GetOrder(int32_t index) {
    return index >= 0 && index < 40 ? &orders[index] : nullptr;
}

BmOrderEntry* BmGameInfo::GetOrderByNumber(int32_t number) {
    if (number < 0 || number >= 40)
        return nullptr;
    if (!ordersByNumber[0]) {
        for (BmOrderEntry& o : orders) {
            if (o.number == -1)
                continue;
            // Positions above 39 are brought down to 39 so that they stay inside the table.
            const int slot = std::min<int>(o.listPosition, 39);
            if (!ordersByNumber[slot]) {
                ordersByNumber[slot] = &o;
                continue;
            }
            // When the place is taken, the order goes to the lowest free one. If two orders both
            // have position 5, the first keeps slot 5 and the second fills the first gap.
            for (BmOrderEntry*& free : ordersByNumber)
                if (!free) {
                    free = &o;
                    break;
                }
        }
    }
    return ordersByNumber[number];
}

// Player -1 means the army's own group. A player that is absent or not in use has no group, and
// the answer is 0.
int BmGameInfo::HasOrder(int32_t order, int32_t player) {
    BmUnitGroup* group = nullptr;
    if (player == -1)
        group = &army.GetUnitGroup();
    else if (BmSlgPlayer* p = slg.GetPlayerAt(player); p && p->IsInUse())
        group = &p->group;
    return group ? group->IsOrderLearned(order) : 0;
}

void BmGameInfo::LearnOrder(int32_t order) {
    army.GetUnitGroup().LearnOrder(order);
}

BmRecordSlot* BmGameInfo::GetMissionPurchase(int32_t id) {
    return id >= 0 && id <= 32 ? &missionPurchases[id] : nullptr;
}

BmRecordSlot* BmGameInfo::GetNewspaper(int32_t id) {
    return id >= 0 && id <= 107 ? &newspapers[id] : nullptr;
}

int BmGameInfo::IsFlagSet(int32_t rule) const {
    if (rule < 0 || rule > 31 || !save_)
        return 0;
    // Only rules 0..7 can be suppressed by the battle. With mask 0x08, rule 3 reads as 0 even
    // though its bit in the rule word is set.
    if (rule < 8 && (slg.battleInfo.suppressMask >> rule) & 1)
        return 0;
    return (static_cast<uint32_t>(GetWord(kBmSaveGameRule)) >> rule) & 1;
}

int BmGameInfo::IsCounterSeen(int32_t index) const {
    if (index < 0 || index > 19 || !save_)
        return 0;
    return (static_cast<uint32_t>(GetWord(kBmSaveCounterSeen)) >> index) & 1;
}

// The word is read, changed in one bit and written back, so the other bits keep their values.
void BmGameInfo::SetCounterSeen(int32_t index, int on) {
    if (index < 0 || index > 19 || !save_)
        return;
    uint32_t bits = static_cast<uint32_t>(GetWord(kBmSaveCounterSeen));
    bits = on ? bits | (1u << index) : bits & ~(1u << index);
    SetWord(kBmSaveCounterSeen, static_cast<int32_t>(bits));
}

// Packs the ids that have bonds into 107 slots: 1..104 become 0..103, and 242..244 become
// 104..106. Other ids give -1.
int32_t BmGameInfo::GetBondSlot(int32_t id) {
    if (id >= 1 && id <= 104)
        return id - 1;
    if (id >= 242 && id <= 244)
        return id - 242 + 104;
    return -1;
}

int BmGameInfo::GetCharacterBond(int32_t a, int32_t b) {
    const int32_t sa = GetBondSlot(a), sb = GetBondSlot(b);
    if (sa < 0 || sb < 0 || !save_)
        return 0;
    // Bit 0x20 in word 12 of either record makes the pair bonded whatever the matrix holds. The
    // slot checks above already keep both ids inside the character table.
    for (int32_t id : {a, b})
        if (characters[id].record && (BmRd32(characters[id].record, 12) & 0x20))
            return 1;
    // Rows and columns are 107 wide, so characters 1 and 242 meet at 107 * 0 + 104.
    return static_cast<int8_t>(save_[kBmSaveBonds + 107 * sa + sb]);
}

// Both directions are written, so the matrix stays symmetric and the order of the two ids does not
// matter. Turning a bond off has no visible effect for a character with the 0x20 bit.
void BmGameInfo::SetCharacterBond(int32_t a, int32_t b, int on) {
    const int32_t sa = GetBondSlot(a), sb = GetBondSlot(b);
    if (sa < 0 || sb < 0 || !save_)
        return;
    save_[kBmSaveBonds + 107 * sa + sb] = on ? 1 : 0;
    save_[kBmSaveBonds + 107 * sb + sa] = on ? 1 : 0;
}

int32_t BmGameInfo::GetGroupSize(int32_t job) {
    return job >= 0 && job <= 4 ? 7 : job == 5 ? 1 : 0;
}

// Jobs 0..4 hold seven kinds each and job 5 only kind 35. Job 2 with n = 3 gives 7 * 2 + 3 = 17.
int32_t BmGameInfo::GetGroupArmsKind(int32_t job, int32_t n) {
    if (n < 0 || n >= GetGroupSize(job))
        return -1;
    return job == 5 ? 35 : 7 * job + n;
}

// The inverse of GetGroupArmsKind: 17 / 7 gives job 2 again, and GetArmsKindGroupIndex gives the
// remainder 3.
int32_t BmGameInfo::GetArmsKindGroup(int32_t armsKind) {
    if (armsKind < 0 || armsKind > 35)
        return -1;
    return armsKind == 35 ? 5 : armsKind / 7;
}

int32_t BmGameInfo::GetArmsKindGroupIndex(int32_t armsKind) {
    if (armsKind < 0 || armsKind > 35)
        return -1;
    return armsKind == 35 ? 0 : armsKind % 7;
}

namespace {

// The job of an arms kind from country 0's bound arms-kind record (-1 when unbound).
int32_t sharedJob(const BmGameInfo* gi, int32_t armsKind) {
    if (armsKind < 0 || armsKind > 35)
        return -1;
    const uint8_t* record = gi->countries[0].armsKinds[armsKind].record;
    if (!record)
        return -1;
    const int32_t job = BmRd32(record, 16);
    return job >= 0 && job <= 5 ? job : -1;
}

}  // namespace

// One byte per kind, placed by the record's job and the kind's index in its group. Kind 17 with
// job 2 reads byte 7 * 2 + 3 = 17.
int32_t BmGameInfo::GetSharedArmsLevel(int32_t armsKind) const {
    const int32_t job = sharedJob(this, armsKind);
    if (job < 0 || !save_)
        return 0;
    return save_[kBmSaveSharedLevels + 7 * job + GetArmsKindGroupIndex(armsKind)];
}

void BmGameInfo::SetSharedArmsLevel(int32_t armsKind, int32_t level) {
    const int32_t job = sharedJob(this, armsKind);
    if (job < 0 || !save_)
        return;
    // The level is narrowed to a byte before it is limited, so 30 is stored as 25, and -1 becomes
    // 255 and then 25 too.
    save_[kBmSaveSharedLevels + 7 * job + GetArmsKindGroupIndex(armsKind)] =
        std::min<uint8_t>(static_cast<uint8_t>(level), 25);
}

// Each job has one byte with a bit per kind, so kind 17 of job 2 is bit 3 of byte 2.
int BmGameInfo::IsSharedArmsKindOpen(int32_t armsKind) const {
    const int32_t job = sharedJob(this, armsKind);
    if (job < 0 || !save_)
        return 0;
    return (save_[kBmSaveSharedOpened + job] >> GetArmsKindGroupIndex(armsKind)) & 1;
}

void BmGameInfo::SetSharedArmsKindOpen(int32_t armsKind, int on) {
    const int32_t job = sharedJob(this, armsKind);
    if (job < 0 || !save_)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << GetArmsKindGroupIndex(armsKind));
    uint8_t& b = save_[kBmSaveSharedOpened + job];
    b = on ? (b | bit) : (b & ~bit);
}

// Job 5 has no byte here and reads as 0, the same as a missing save area.
int32_t BmGameInfo::GetSharedUsedBits(int32_t job) const {
    return job >= 0 && job <= 4 && save_ ? save_[kBmSaveSharedUsed + job] : 0;
}

void BmGameInfo::SetSharedUsedBits(int32_t job, int32_t bits) {
    if (job >= 0 && job <= 4 && save_)
        save_[kBmSaveSharedUsed + job] = static_cast<uint8_t>(bits);
}

void BmGameInfo::SetSideRelation(int32_t row, int32_t column, int32_t value) {
    if (row < 0 || row > 2 || column < 0 || column > 2 || !save_)
        return;
    // Three words make a row, so row 1, column 2 lies 12 + 8 = 20 bytes into the table.
    SetWord(kBmSaveSideRelation + 12 * row + 4 * column, value);
}

int32_t BmGameInfo::GetSideRelation(int32_t row, int32_t column) const {
    if (row < 0 || row > 2 || column < 0 || column > 2)
        return 0;
    return GetWord(kBmSaveSideRelation + 12 * row + 4 * column);
}

BmGameInfo* BmGetGameInfo() {
    return g_pBmGameInfo;
}

BmCharacterEntry* BmGetCharacter(int32_t id) {
    return g_pBmGameInfo ? g_pBmGameInfo->GetCharacter(id) : nullptr;
}

BmArmyInfo* BmGetArmyInfo() {
    return g_pBmGameInfo ? &g_pBmGameInfo->army : nullptr;
}

// Any previous instance is replaced and the save area starts again from its defaults. The result
// is 0 only when the object could not be allocated.
int BmGameInfoCreate() {
    BmGameInfo* gi = BmGameInfo::Create();
    if (!gi)
        return 0;
    gi->Init(BmGameInfoSaveArea());
    return 1;
}

// Calling this without an instance does nothing. Term must run before the delete, as in Create.
void BmGameInfoDestroy() {
    if (!g_pBmGameInfo)
        return;
    BmGameInfo* gi = g_pBmGameInfo;
    gi->Term();
    delete gi;
    g_pBmGameInfo = nullptr;
}

namespace {
// The character record and name that unit model sets read.
const uint8_t* unitCharacter(int32_t id, const char** name) {
    BmCharacterEntry* e = BmGetCharacter(id);
    if (!e || !e->record)
        return nullptr;
    *name = e->GetName(0);
    return e->record;
}
}  // namespace

void BmGameInfoInstall() {
    // The table is static because its address is handed over and has to stay valid after this
    // function returns.
    static const BmGameInfoHooks hooks = {&BmGameInfoCreate, &BmGameInfoDestroy};
    BmGameInfoSetHooks(&hooks);
    BmUnitModelSet::SetCharacterLookup(&unitCharacter);
}
