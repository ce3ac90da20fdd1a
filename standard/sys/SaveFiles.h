#pragma once
// The save files of the program: the eight save kinds with their file names, reserved sizes
// and record tables, the save buffers that carry one packed file between memory and the
// savedata utility, the slot headers of the two index files, the names and keys the utility
// needs, and the program's system record.
// Module of the system services; it may use the record packer, the season data (standard/sim)
// and the program core (heaps); the small emblem image comes through a hook the application
// installs.
#include <cstddef>
#include <cstdint>

#include "standard/sys/SaveRecordPacker.h"

struct SeasonState;
struct SeasonStateExtra;
struct VersusSideImage;

// Save kinds.
enum : int32_t {
    kSaveKindSystem = 1,
    kSaveKindMainIndex = 2,
    kSaveKindVersusIndex = 3,
    kSaveKindMainSlot = 4,
    kSaveKindEditPlayers = 5,
    kSaveKindVersusPlayers = 6,
    kSaveKindVersusSlot = 7,
    kSaveKindMarker = 8,
};

constexpr int32_t kSaveSlots = 16;
constexpr int32_t kSaveListEntries = 50;
// 242: the extra section follows the state's fields; 241 slots, which kept the schedule item
// states in the member images' place and the extra words in the states' place, are moved over
// on load.
constexpr uint32_t kSaveFormatWord = 242;
constexpr uint32_t kSaveEmblemBytes = 5120;

struct SaveBuffer {
    int32_t slot = -1;
    int32_t kind = 0;
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t length = 0;
};

// The program's system record ("SYSTEM.DAT").
struct SystemSaveRecord {
    uint8_t flag;
    uint8_t pad1;
    uint16_t text[16];
    int32_t values[4];
};
static_assert(sizeof(SystemSaveRecord) == 52);
static_assert(offsetof(SystemSaveRecord, text) == 2);
static_assert(offsetof(SystemSaveRecord, values) == 36);

struct MainSlotHeader {
    uint8_t used;
    uint8_t pad1;
    uint16_t title[16];
    uint16_t second[16];
    uint16_t dateWord;
    uint8_t dateBytes[3];
    uint8_t pad71;
    uint8_t emblem[kSaveEmblemBytes];
    int32_t summary;
    int32_t kitColour1;
    int32_t kitColour2;
};
static_assert(sizeof(MainSlotHeader) == 5204);
static_assert(offsetof(MainSlotHeader, emblem) == 72);
static_assert(offsetof(MainSlotHeader, summary) == 5192);

struct VersusSlotHeader {
    uint8_t used;
    uint8_t pad1;
    uint16_t title[16];
    uint16_t second[16];
    uint8_t emblem[kSaveEmblemBytes];
    uint8_t pad5186[2];
    int32_t clubValues[2];
    uint8_t flag;
    uint8_t pad5197[3];
    int32_t values[2];
    uint16_t year;
    uint8_t dateBytes[3];
    uint8_t pad5213[3];
    int32_t funds;
    uint8_t byteValue;
    uint8_t pad5221[3];
    int32_t lastValue;
};
static_assert(sizeof(VersusSlotHeader) == 5228);
static_assert(offsetof(VersusSlotHeader, clubValues) == 5188);
static_assert(offsetof(VersusSlotHeader, lastValue) == 5224);

// The list entries of "PLED.DAT" (an edit player: squad member, master record, photo) and
// "VSPL.DAT" (the same and the face); the in-memory layout of EditPlayerPackage.
constexpr uint32_t kSaveEditEntryStride = 18112;
constexpr uint32_t kSaveVersusPlayerEntryStride = 64192;

// Record tables of the files.
const SaveRecordDesc* SaveSystemDesc();
const SaveRecordDesc* SaveMainHeaderDesc();
const SaveRecordDesc* SaveVersusHeaderDesc();
const SaveRecordDesc* SaveSeasonDesc();
const SaveRecordDesc* SaveEditEntryDesc();
const SaveRecordDesc* SaveVersusPlayerDesc();
const SaveRecordDesc* SaveVersusTeamDesc();

const char* SaveFileName(int32_t kind, int32_t slot);
uint32_t SaveFileSize(int32_t kind, bool rounded);
// Bytes of the in-memory image a kind packs from and unpacks into.
uint32_t SaveImageSize(int32_t kind);

bool SaveBeginSystem(SaveBuffer* buffer);
bool SaveBeginMainIndex(SaveBuffer* buffer);
bool SaveBeginVersusIndex(SaveBuffer* buffer);
bool SaveBeginMainSlot(SaveBuffer* buffer, int32_t slot);
bool SaveBeginEditPlayers(SaveBuffer* buffer);
bool SaveBeginVersusPlayers(SaveBuffer* buffer);
bool SaveBeginVersusSlot(SaveBuffer* buffer, int32_t slot);
bool SaveBeginMarker(SaveBuffer* buffer);
// Any kind (slot used by kinds 4 and 7).
bool SaveBegin(SaveBuffer* buffer, int32_t kind, int32_t slot);

void SavePackSystem(SaveBuffer* buffer, const SystemSaveRecord* source);
void SavePackMainIndex(SaveBuffer* buffer, const MainSlotHeader* headers);
void SavePackVersusIndex(SaveBuffer* buffer, const VersusSlotHeader* headers);
// Fills the slot's header first; packs (with the format word set) only when it was 1 or 2. The
// extra section is the given one, else the live one beside the live state (an empty one beside
// any other state).
int32_t SavePackMainSlot(SaveBuffer* buffer, MainSlotHeader* headers, SeasonState* state,
                         const SeasonStateExtra* extra = nullptr);
void SavePackEditPlayers(SaveBuffer* buffer, const uint8_t* entries);
void SavePackVersusPlayers(SaveBuffer* buffer, const uint8_t* entries);
int32_t SavePackVersusSlot(SaveBuffer* buffer, VersusSlotHeader* headers,
                           const VersusSideImage* image);
void SavePackMarker(SaveBuffer* buffer);

// Unpacks: false when the buffer has no data or the data is damaged (then the destination is
// left as it was). A main slot is checked for its format word and validated before it is
// copied; a versus image is validated; player entries get their links back.
bool SaveUnpackSystem(SystemSaveRecord* destination, const SaveBuffer* buffer);
bool SaveUnpackMainIndex(MainSlotHeader* destination, const SaveBuffer* buffer);
bool SaveUnpackVersusIndex(VersusSlotHeader* destination, const SaveBuffer* buffer);
// A main slot's extra section goes to `extra`, else beside the live state when that is the
// destination (else it is checked and dropped).
bool SaveUnpackMainSlot(SeasonState* destination, const SaveBuffer* buffer,
                        SeasonStateExtra* extra = nullptr);
bool SaveUnpackEditPlayers(uint8_t* destination, const SaveBuffer* buffer);
bool SaveUnpackVersusPlayers(uint8_t* destination, const SaveBuffer* buffer);
bool SaveUnpackVersusSlot(VersusSideImage* destination, const SaveBuffer* buffer);

void SaveBufferRelease(SaveBuffer* buffer);

int32_t SaveMainSlotState(const MainSlotHeader* headers, int32_t slot);
int32_t SaveVersusSlotState(const VersusSlotHeader* headers, int32_t slot);
int32_t SaveFillMainHeader(MainSlotHeader* headers, int32_t slot, const SeasonState* state);
int32_t SaveFillVersusHeader(VersusSlotHeader* headers, int32_t slot, const VersusSideImage* image);

const char* SaveGameName();
const char* SaveListFilter();
// The 16-byte keys of the two folders: settings "standard.save_key" and
// "standard.install_key" (32 hexadecimal digits), never logged.
const uint8_t* SaveGameKey();
const char* SaveInstallName();
const char* SaveInstallListFilter();
const uint8_t* SaveInstallKey();

// The product title shown in the save data's titles (setting "standard.title", UTF-8).
const char* SaveTitleText();

// The program's system record.
SystemSaveRecord* SaveSystemRecord();

// The small emblem image of emblem slot 0 (null when none) and its size; the application
// installs the 3D presentation's.
using SaveEmblemSource = const uint8_t* (*)(uint32_t* size);
void SaveSetEmblemSource(SaveEmblemSource source);
