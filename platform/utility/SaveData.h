#pragma once
// The save-data utility: saves as folders of the memory stick ("ms0:/PSP/SAVEDATA/<game
// name><save name>/") holding the data files, a parameter file of this host's own format
// ("PARAM.BIN": titles, parental level, and per file its size, checksum and a hash of its
// key), ICON0.PNG and PIC1.PNG. Modes: the older load/save/delete ones (automatic, single and
// by list, answered with the pad), sizes, listing, and the file modes (make, read, write, erase,
// delete, size check, file list). A save is never half-written: files go to temporary names,
// the parameter file is replaced last and is the commit, and an interrupted write is finished
// or undone the next time the folder is opened.
// Part of platform/utility.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/Io.h"
#include "platform/mem/GuestMemory.h"
#include "platform/utility/UtilityCommon.h"

// Modes.
constexpr int PSP_UTILITY_SAVEDATA_AUTOLOAD = 0;
constexpr int PSP_UTILITY_SAVEDATA_AUTOSAVE = 1;
constexpr int PSP_UTILITY_SAVEDATA_LOAD = 2;
constexpr int PSP_UTILITY_SAVEDATA_SAVE = 3;
constexpr int PSP_UTILITY_SAVEDATA_LISTLOAD = 4;
constexpr int PSP_UTILITY_SAVEDATA_LISTSAVE = 5;
constexpr int PSP_UTILITY_SAVEDATA_LISTDELETE = 6;
constexpr int PSP_UTILITY_SAVEDATA_LISTALLDELETE = 7;
constexpr int PSP_UTILITY_SAVEDATA_SIZES = 8;
constexpr int PSP_UTILITY_SAVEDATA_AUTODELETE = 9;
constexpr int PSP_UTILITY_SAVEDATA_DELETE = 10;
constexpr int PSP_UTILITY_SAVEDATA_LIST = 11;
constexpr int PSP_UTILITY_SAVEDATA_FILES = 12;
constexpr int PSP_UTILITY_SAVEDATA_MAKEDATASECURE = 13;
constexpr int PSP_UTILITY_SAVEDATA_MAKEDATA = 14;
constexpr int PSP_UTILITY_SAVEDATA_READDATASECURE = 15;
constexpr int PSP_UTILITY_SAVEDATA_READDATA = 16;
constexpr int PSP_UTILITY_SAVEDATA_WRITEDATASECURE = 17;
constexpr int PSP_UTILITY_SAVEDATA_WRITEDATA = 18;
constexpr int PSP_UTILITY_SAVEDATA_ERASESECURE = 19;
constexpr int PSP_UTILITY_SAVEDATA_ERASE = 20;
constexpr int PSP_UTILITY_SAVEDATA_DELETEDATA = 21;
constexpr int PSP_UTILITY_SAVEDATA_GETSIZE = 22;

// Results of the older load modes (0, 2, 4, 11).
constexpr int kSavedataLoadNoMs = static_cast<int>(0x80110301);
constexpr int kSavedataLoadEjectMs = static_cast<int>(0x80110302);
constexpr int kSavedataLoadAccessError = static_cast<int>(0x80110305);
constexpr int kSavedataLoadDataBroken = static_cast<int>(0x80110306);
constexpr int kSavedataLoadNoData = static_cast<int>(0x80110307);
constexpr int kSavedataLoadBadParams = static_cast<int>(0x80110308);
// Results of the file modes (12 .. 22).
constexpr int kSavedataRwNoMs = static_cast<int>(0x80110321);
constexpr int kSavedataRwEjectMs = static_cast<int>(0x80110322);
constexpr int kSavedataRwMsFull = static_cast<int>(0x80110323);
constexpr int kSavedataRwMsProtected = static_cast<int>(0x80110324);
constexpr int kSavedataRwAccessError = static_cast<int>(0x80110325);
constexpr int kSavedataRwDataBroken = static_cast<int>(0x80110326);  // also: another key
constexpr int kSavedataRwNoData = static_cast<int>(0x80110327);      // no such folder
constexpr int kSavedataRwBadParams = static_cast<int>(0x80110328);
constexpr int kSavedataRwFileNotFound = static_cast<int>(0x80110329);
// Results of the older delete modes (6, 7, 9, 10).
constexpr int kSavedataDeleteNoMs = static_cast<int>(0x80110341);
constexpr int kSavedataDeleteEjectMs = static_cast<int>(0x80110342);
constexpr int kSavedataDeleteMsProtected = static_cast<int>(0x80110344);
constexpr int kSavedataDeleteAccessError = static_cast<int>(0x80110345);
constexpr int kSavedataDeleteNoData = static_cast<int>(0x80110347);
constexpr int kSavedataDeleteBadParams = static_cast<int>(0x80110348);
// Results of the older save modes (1, 3, 5).
constexpr int kSavedataSaveNoMs = static_cast<int>(0x80110381);
constexpr int kSavedataSaveEjectMs = static_cast<int>(0x80110382);
constexpr int kSavedataSaveMsNoSpace = static_cast<int>(0x80110383);
constexpr int kSavedataSaveMsProtected = static_cast<int>(0x80110384);
constexpr int kSavedataSaveAccessError = static_cast<int>(0x80110385);
constexpr int kSavedataSaveBadParams = static_cast<int>(0x80110388);
// Results of the sizes mode (8).
constexpr int kSavedataSizesNoMs = static_cast<int>(0x801103C1);
constexpr int kSavedataSizesEjectMs = static_cast<int>(0x801103C2);
constexpr int kSavedataSizesAccessError = static_cast<int>(0x801103C5);
constexpr int kSavedataSizesNoData = static_cast<int>(0x801103C7);
// Base result of a list mode the player left with the back button.
constexpr int kSavedataCancelled = 1;

struct PspUtilitySavedataSFOParam {
    char title[128];
    char savedataTitle[128];
    char detail[1024];
    uint8_t parentalLevel;
    uint8_t unknown[3];
};
static_assert(sizeof(PspUtilitySavedataSFOParam) == 1284);

struct PspUtilitySavedataFileData {
    guest::GuestPtr<void> buf;
    SceSize bufSize;
    SceSize size;  // bytes of the file (written by loads)
    int32_t unknown;
};
static_assert(sizeof(PspUtilitySavedataFileData) == 16);

// The sizes mode's records.
struct SceUtilitySavedataMsFreeInfo {
    int32_t clusterSize;
    int32_t freeClusters;
    int32_t freeSpaceKB;
    char freeSpaceStr[8];
};
static_assert(sizeof(SceUtilitySavedataMsFreeInfo) == 20);

struct SceUtilitySavedataUsedDataInfo {
    int32_t usedClusters;
    int32_t usedSpaceKB;
    char usedSpaceStr[8];
    int32_t usedSpace32KB;
    char usedSpace32Str[8];
};
static_assert(sizeof(SceUtilitySavedataUsedDataInfo) == 28);

struct SceUtilitySavedataMsDataInfo {
    char gameName[13];
    char pad[3];
    char saveName[20];
    SceUtilitySavedataUsedDataInfo info;
};
static_assert(sizeof(SceUtilitySavedataMsDataInfo) == 64);

// The size check's records.
struct SceUtilitySavedataSizeEntry {
    uint64_t size;
    char name[16];
};
static_assert(sizeof(SceUtilitySavedataSizeEntry) == 24);

struct SceUtilitySavedataSizeInfo {
    int32_t numSecureEntries;
    int32_t numNormalEntries;
    guest::GuestPtr<SceUtilitySavedataSizeEntry> secureEntries;
    guest::GuestPtr<SceUtilitySavedataSizeEntry> normalEntries;
    int32_t sectorSize;
    int32_t freeSectors;
    int32_t freeKB;
    char freeString[8];
    int32_t neededKB;  // more space a new save needs (0: it fits)
    char neededString[8];
    int32_t overwriteKB;  // more space overwriting the existing save needs
    char overwriteString[8];
};
static_assert(sizeof(SceUtilitySavedataSizeInfo) == 60);

// The file list's records.
struct SceUtilitySavedataFileListEntry {
    uint32_t st_mode;
    uint32_t st_attr;
    uint64_t st_size;
    ScePspDateTime st_ctime;
    ScePspDateTime st_atime;
    ScePspDateTime st_mtime;
    char name[16];
};
static_assert(sizeof(SceUtilitySavedataFileListEntry) == 80);

struct SceUtilitySavedataFileListInfo {
    uint32_t maxSecureEntries;
    uint32_t maxNormalEntries;
    uint32_t maxSystemEntries;
    uint32_t resultNumSecureEntries;
    uint32_t resultNumNormalEntries;
    uint32_t resultNumSystemEntries;
    guest::GuestPtr<SceUtilitySavedataFileListEntry> secureEntries;
    guest::GuestPtr<SceUtilitySavedataFileListEntry> normalEntries;
    guest::GuestPtr<SceUtilitySavedataFileListEntry> systemEntries;
};
static_assert(sizeof(SceUtilitySavedataFileListInfo) == 36);

// The list mode's records.
struct SceUtilitySavedataIdListEntry {
    int32_t st_mode;
    uint32_t st_attr;
    ScePspDateTime st_ctime;
    ScePspDateTime st_atime;
    ScePspDateTime st_mtime;
    char name[20];
};
static_assert(sizeof(SceUtilitySavedataIdListEntry) == 76);

struct SceUtilitySavedataIdListInfo {
    int32_t maxCount;
    int32_t resultCount;
    guest::GuestPtr<SceUtilitySavedataIdListEntry> entries;
};
static_assert(sizeof(SceUtilitySavedataIdListInfo) == 12);

struct SceUtilitySavedataParam {
    pspUtilityDialogCommon base;
    int32_t mode;
    int32_t unknown1;
    int32_t overwrite;
    char gameName[13];
    char reserved[3];
    char saveName[20];                   // "<>" or "": the folder is the game name alone
    guest::GuestPtr<char> saveNameList;  // names of 20 bytes, up to an empty one
    char fileName[13];
    char reserved1[3];
    guest::GuestPtr<void> dataBuf;
    SceSize dataBufSize;
    SceSize dataSize;  // bytes to write; bytes read (written by reads)
    PspUtilitySavedataSFOParam sfoParam;
    PspUtilitySavedataFileData icon0FileData;
    PspUtilitySavedataFileData icon1FileData;
    PspUtilitySavedataFileData pic1FileData;
    PspUtilitySavedataFileData snd0FileData;
    uint32_t newData;  // guest address of a record this host does not use
    int32_t focus;
    int32_t abortStatus;
    guest::GuestPtr<SceUtilitySavedataMsFreeInfo> msFree;
    guest::GuestPtr<SceUtilitySavedataMsDataInfo> msData;
    guest::GuestPtr<SceUtilitySavedataUsedDataInfo> utilityData;
    uint8_t key[16];  // all zero: no key
    uint32_t secureVersion;
    int32_t multiStatus;  // 1 first, 2 middle, 3 last call of a series
    guest::GuestPtr<SceUtilitySavedataIdListInfo> idList;
    guest::GuestPtr<SceUtilitySavedataFileListInfo> fileList;
    guest::GuestPtr<SceUtilitySavedataSizeInfo> sizeInfo;
};
static_assert(sizeof(SceUtilitySavedataParam) == 1536);
static_assert(offsetof(SceUtilitySavedataParam, mode) == 48);
static_assert(offsetof(SceUtilitySavedataParam, overwrite) == 56);
static_assert(offsetof(SceUtilitySavedataParam, gameName) == 60);
static_assert(offsetof(SceUtilitySavedataParam, saveName) == 76);
static_assert(offsetof(SceUtilitySavedataParam, saveNameList) == 96);
static_assert(offsetof(SceUtilitySavedataParam, fileName) == 100);
static_assert(offsetof(SceUtilitySavedataParam, dataBuf) == 116);
static_assert(offsetof(SceUtilitySavedataParam, dataBufSize) == 120);
static_assert(offsetof(SceUtilitySavedataParam, dataSize) == 124);
static_assert(offsetof(SceUtilitySavedataParam, sfoParam) == 128);
static_assert(offsetof(SceUtilitySavedataParam, icon0FileData) == 1412);
static_assert(offsetof(SceUtilitySavedataParam, pic1FileData) == 1444);
static_assert(offsetof(SceUtilitySavedataParam, msFree) == 1488);
static_assert(offsetof(SceUtilitySavedataParam, key) == 1500);
static_assert(offsetof(SceUtilitySavedataParam, multiStatus) == 1520);
static_assert(offsetof(SceUtilitySavedataParam, fileList) == 1528);
static_assert(offsetof(SceUtilitySavedataParam, sizeInfo) == 1532);

int sceUtilitySavedataInitStart(SceUtilitySavedataParam* params);
int sceUtilitySavedataGetStatus();
// Runs the request (file modes at the first update; list modes when the pad chooses).
int sceUtilitySavedataUpdate(int frames);
int sceUtilitySavedataShutdownStart();

namespace host {

// The next save write fails at its `step`th file operation (1 = the first; 0 = never), as a
// medium that fails under it would (tests).
void failSaveWriteAt(int step);
// The sizes and size-check modes report `kb` KB free on the stick (negative: the stick's own
// figure), as a stick of that much room would (tests).
void setSavedataFreeSpaceKB(int64_t kb);

}  // namespace host
