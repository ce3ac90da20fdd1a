#pragma once
// The game-information singleton: every table entry bound from the game-information packages,
// the run-time state built from them, and the 56,184-byte save area of the campaign (owned by
// the program; the instance points to it).
#include <cstdint>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmPlayRecords.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"

struct BmSaveStream;

// Save-area offsets.
constexpr uint32_t kBmSaveCounterCopy = 8;  // 32 bytes copied into play record 0
constexpr uint32_t kBmSaveReserved40 = 40;
constexpr uint32_t kBmSaveDifficulty = 104;
constexpr uint32_t kBmSaveClear = 108;
constexpr uint32_t kBmSaveYear = 112;
constexpr uint32_t kBmSaveMonth = 116;
constexpr uint32_t kBmSaveName = 120;
constexpr uint32_t kBmSaveGameRule = 184;
constexpr uint32_t kBmSaveSlg = 296;
constexpr uint32_t kBmSaveCountries = 364;
constexpr uint32_t kBmSaveArmy = 656;
constexpr uint32_t kBmSaveEventCounters = 8528;
constexpr uint32_t kBmSaveAces = 21632;
constexpr uint32_t kBmSaveMissions = 21868;
constexpr uint32_t kBmSaveOrderBits = 26496;
constexpr uint32_t kBmSaveCharacters = 26508;
constexpr uint32_t kBmSaveClothes = 34444;
constexpr uint32_t kBmSaveBonds = 34684;
constexpr uint32_t kBmSaveCounterSeen = 46136;
constexpr uint32_t kBmSaveVehicleParts = 46144;
constexpr uint32_t kBmSaveWeapons = 50060;
constexpr uint32_t kBmSaveWeaponsLate = 53960;
constexpr uint32_t kBmSaveWeaponTypes = 54324;
constexpr uint32_t kBmSaveBlueprints = 55144;
constexpr uint32_t kBmSaveDevMaterials = 55254;
constexpr uint32_t kBmSaveWeaponDevParts = 55434;
constexpr uint32_t kBmSaveDevTickets = 55594;
constexpr uint32_t kBmSaveConsumeItems = 55598;
constexpr uint32_t kBmSaveSideRelation = 55692;
constexpr uint32_t kBmSaveSharedLevels = 55732;
constexpr uint32_t kBmSaveSharedOpened = 55774;
constexpr uint32_t kBmSaveSharedUsed = 55780;
constexpr uint32_t kBmSaveReserved55792 = 55792;
constexpr uint32_t kBmSaveOsmera = 56048;

struct BmMissionEntry {
    uint8_t* save = nullptr;  // 16 bytes
    const uint8_t* record = nullptr;

    // The clear record's best clear turn (byte 6) and best clear rank (byte 7; -1 none): 0 and
    // -1 without a clear record.
    int32_t GetBestClearTurn() const { return save ? int32_t(save[6]) : 0; }
    int32_t GetBestClearRank() const { return save ? int32_t(BmRd8(save, 7)) : -1; }
    // The mission record's kind (word 0) and picture number (word 8); -1 while unbound.
    int32_t GetKind() const { return record ? BmRd32(record, 0) : -1; }
    int32_t GetPictureNumber() const { return record ? BmRd32(record, 32) : -1; }
    // The record's 20-bit skill list word. The record's layout gives it no place, so no mission
    // lists a skill (0).
    uint32_t GetListWord() const { return 0u; }
    // The mission's name (the string reference of word 12); null while unbound or without one.
    const char* GetName() const {
        return record ? BmRecordText(uint32_t(BmRd32(record, 48))) : nullptr;
    }
};

class BmGameInfo {
  public:
    BmGameInfo();
    virtual ~BmGameInfo();
    virtual int Save(BmSaveStream* stream);
    virtual int Load(BmSaveStream* stream);
    BmGameInfo(const BmGameInfo&) = delete;
    BmGameInfo& operator=(const BmGameInfo&) = delete;

    static BmGameInfo* Create();
    void Init(uint8_t* saveArea);
    // Closes the parameter editor's open page first (see BmGameInfoSetEditorClose).
    void Term();
    void Reinit();
    void Reset();
    void StartBattle();
    void EndMission();
    void SetName(const uint16_t* text);

    uint8_t* GetSaveArea() const { return save_; }
    int32_t GetWord(uint32_t offset) const;
    void SetWord(uint32_t offset, int32_t value);

    // Lookups (null outside the key's range).
    BmMissionEntry* GetMissionEntry(int32_t id);
    BmCharacterEntry* GetCharacter(int32_t id);
    BmVehicleEntry* GetVehicle(int32_t id);
    BmRecordSlot* GetMapObject(int32_t id);
    BmFixedCharEntry* FindFixedChar(int32_t id);
    BmFixedCharEntry* GetFixedCharByIndex(int32_t index);
    BmFixedCharEntry* FindFreeFixedChar(int32_t id);
    BmFixedVehicleEntry* FindFixedVehicle(int32_t id);
    BmFixedVehicleEntry* FindFreeFixedVehicle(int32_t id);
    // The n-th entry (from 0) whose record's second word is the kind; null when there is none.
    BmFixedVehicleEntry* FindFixedVehicleByKind(int32_t kind, int32_t n);
    // The entry at index 0..7, reporting 653 when it holds no record (and returning it all the
    // same); 653 and null from 8 on.
    BmFixedVehicleEntry* GetFixedVehicleByIndex(int32_t index);
    // The battle states' three notifications to the battle players.
    void NotifyPlayersA();
    void NotifyPlayersB();
    void NotifyPlayersC();
    // Copies a battle-only vehicle record (112 bytes) into the next custom record; null when
    // all eight are in use.
    uint8_t* AllocCustomVehicle(const uint8_t* record);
    uint8_t* AllocCustomChar(const uint8_t* record);
    BmRecordSlot* FindCharGrowthType(int32_t id);
    BmRecordSlot* FindVehicleGrowthType(int32_t id);
    const char* AddPoolString(const char* text);
    BmPotentialSource* GetFixedPotentialEquip(int32_t id);
    BmFixedPotentialEquip* GetFixedPotentialEquipEntry(int32_t id);
    // The fixed potential equipment of the vehicle the potential definition names (null for
    // any other id).
    BmFixedPotentialEquip* GetFixedPotentialEquipByDefinition(int32_t id);
    BmOrderEntry* GetOrder(int32_t index);
    BmOrderEntry* GetOrderByNumber(int32_t number);
    int HasOrder(int32_t order, int32_t player);
    void LearnOrder(int32_t order);
    BmRecordSlot* GetMissionPurchase(int32_t id);
    BmRecordSlot* GetNewspaper(int32_t id);
    int IsFlagSet(int32_t rule) const;
    int IsCounterSeen(int32_t index) const;
    void SetCounterSeen(int32_t index, int on);
    int GetCharacterBond(int32_t a, int32_t b);
    void SetCharacterBond(int32_t a, int32_t b, int on);
    int32_t GetSharedArmsLevel(int32_t armsKind) const;
    void SetSharedArmsLevel(int32_t armsKind, int32_t level);
    int IsSharedArmsKindOpen(int32_t armsKind) const;
    void SetSharedArmsKindOpen(int32_t armsKind, int on);
    int32_t GetSharedUsedBits(int32_t job) const;
    void SetSharedUsedBits(int32_t job, int32_t bits);
    void SetSideRelation(int32_t row, int32_t column, int32_t value);
    int32_t GetSideRelation(int32_t row, int32_t column) const;

    static int32_t GetGroupSize(int32_t job);
    static int32_t GetGroupArmsKind(int32_t job, int32_t n);
    // The job group of an arms kind and its index in the group (-1 outside every group).
    static int32_t GetArmsKindGroup(int32_t armsKind);
    static int32_t GetArmsKindGroupIndex(int32_t armsKind);
    static int32_t GetBondSlot(int32_t characterId);

    // Members in declaration order.
    uint8_t* save_ = nullptr;                         // 1
    BmArmyInfo army;                                  // 2
    int32_t developIgnoreChapter = 0;                 // 3
    BmSlgGameInfo slg;                                // 4
    BmPlayRecords eventCounters;                      // 5
    BmMissionEntry missions[289];                     // 6
    BmMissionEntry testMission;                       // 7
    BmStringPool stringPool;                          // 8
    BmAceEntry aces[235];                             // 9
    BmFixedCharEntry fixedChars[96];                  // 10
    uint8_t customChars[8][160] = {};                 // 11
    uint8_t customCharCount = 0;                      // 12
    BmCharacterEntry characters[248];                 // 13
    BmCharacterCommon characterCommon;                // 14
    BmRecordSlot clothesTypes[3];                     // 15
    BmClothesEntry clothes[12];                       // 16
    BmFixedVehicleEntry fixedVehicles[8];             // 17
    uint8_t customVehicles[8][112] = {};              // 18
    uint8_t customVehicleCount = 0;                   // 19
    BmVehicleEntry vehicles[78];                      // 20
    BmRecordSlot vehicleCommon;                       // 21
    BmRecordSlot vehiclePartsTypes[7];                // 22
    BmVehicleParts vehicleParts[391];                 // 23
    BmRecordSlot charGrowthTypes[53];                 // 24
    BmRecordSlot vehicleGrowthTypes[36];              // 25
    BmRecordSlot weaponCommon;                        // 26
    BmRecordSlot weaponBringOn;                       //
    float abnormalInterval = 180.0f;                  //
    BmWeaponEntry weapons[377];                       // 27
    BmWeaponTypeEntry weaponTypes[51];                // 28
    BmSavedSlot blueprints[110];                      // 29
    BmCountEntry devMaterials[180];                   // 30
    BmCountEntry devTickets[3];                       // 31
    BmCountEntry weaponDevParts[160];                 // 32
    BmWeaponDevEntry weaponDevs[195];                 // 33
    BmClothesDevEntry clothesDevs[12];                // 34
    BmVehiclePartsDevEntry vehiclePartsDevs[391];     // 35
    BmRecordSlot laboLevels[19];                      // 36
    BmConsumeItemHolder consumeItems;                 // 37
    BmOsmeraHolder osmera;                            // 38
    BmRecordSlot mapObjectCommon;                     // 39
    BmRecordSlot mapObjects[56];                      // 40
    BmRecordSlot explosives[10];                      // 41
    BmCountryEntry countries[3];                      // 42
    BmPotentialEntry potentials[334];                 // 43
    BmRateEntry specialPotentials[55];                // 44
    BmPotentialDefine potentialDefine;                // 45
    BmFixedPotentialEquip fixedPotentialEquips[105];  // 46
    BmFixedPotentialEquipPetrok potentialPetrok;      // 47
    BmFixedPotentialEquipIlvane potentialIlvane;      //
    BmOrderEntry orders[40];                          // 48
    BmOrderEntry* ordersByNumber[40] = {};            // 49
    BmSlotState slotState;                            // 50
    BmAIInfo aiLists;                                 // 51
    BmRecordSlot missionPurchases[33];                // 52
    BmRecordSlot newspapers[108];                     // 53
};

extern BmGameInfo* g_pBmGameInfo;

BmGameInfo* BmGetGameInfo();
// The mission entry of an id (an id outside 0..288 means the current mission); null when none.
BmMissionEntry* BmGetMissionEntry(int32_t id);
// The mission's level for the campaign's progress (0 without a bound mission record).
int32_t BmGetMissionValue(const BmMissionEntry* entry);
BmCharacterEntry* BmGetCharacter(int32_t id);
// The map-object common record's holder, and a map object's (null for -1 or without one).
BmRecordSlot* BmGetMapObjectCommonInfo();
BmRecordSlot* BmGetMapObjectInfo(int32_t id);
BmArmyInfo* BmGetArmyInfo();
// Creates the singleton on the program's save area and initialises it for a new game.
int BmGameInfoCreate();
void BmGameInfoDestroy();
// Installs the singleton's life cycle into the framework's application start and end.
void BmGameInfoInstall();

// Table accessors over the singleton.
BmCountryEntry* BmGetCountry(int32_t id);
BmJobEntry* BmGetJob(int32_t country, int32_t job);
BmArmsKindEntry* BmGetArmsKind(int32_t country, int32_t armsKind);
BmRecordSlot* BmGetClothesTypeSlot(int32_t type);
BmClothesEntry* BmGetClothes(int32_t id);
void BmSetSideRelation(int32_t row, int32_t column, int32_t value);
BmCharacterCommon* BmGetCharacterCommonInfo();
// Potential-define value `index` (0..16) of the current mission kind; 0 for none.
int32_t BmGetPotentialDefine(int32_t index);
BmWeaponEntry* BmGetWeaponEntry(int32_t number);
BmWeaponTypeEntry* BmGetWeaponType(int32_t type);
const char* BmGetWeaponTypeName(const BmWeaponEntry* weapon);
BmRecordSlot* BmGetWeaponCommonInfo();
BmRecordSlot* BmGetWeaponBringOnUnwholesomeInfo();
int BmIsAllowedForArmsKind(const BmWeaponEntry* weapon, int32_t armsKind);
BmSavedSlot* BmGetBlueprint(int32_t index);
BmCountEntry* BmGetDevMaterial(int32_t index);
BmCountEntry* BmGetWeaponDevParts(int32_t index);
BmCountEntry* BmGetDevTicket(int32_t index);
BmWeaponDevEntry* BmGetWeaponDev(int32_t index);
BmClothesDevEntry* BmGetClothesDev(int32_t index);
BmRecordSlot* BmGetLaboLevel(int32_t row);
BmSavedSlot* BmFindBlueprintByWeapon(int32_t weapon);
BmSavedSlot* BmFindBlueprintByClothes(int32_t clothes);
int BmIsRequirementMet(int32_t value);
int BmIsLaboLevelReached(int32_t row, int32_t tier);
BmConsumeItemHolder* BmGetConsumeItemTable();
BmPotentialEntry* BmGetPotential(int32_t id);
BmOrderEntry* BmGetOrder(int32_t number);
BmAceEntry* BmGetAceEntry(int32_t index);
BmRecordSlot* BmGetExplosive(int32_t type);
// Model file names of a soldier (each cut to `size` bytes).
void BmBuildCharacterModelNames(int32_t variant, int32_t job, int32_t armsKind, int32_t bodyFlag,
                                char* body, char* head, uint32_t size);

// The debug tools install how the game-information parameter editor, while it exists, closes
// its open page (its pages point into the tables); null removes it.
void BmGameInfoSetEditorClose(void (*close)());
