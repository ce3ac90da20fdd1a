#pragma once
// The fixed tables of the game sound interface: effect sheets (with the residency state and
// reference count the sound server keeps in them), effects, streams, voices and music ids.
#include <cstdint>

// Sheet states.
constexpr int32_t kBmSheetNotLoaded = 0;
constexpr int32_t kBmSheetLoading = 1;
constexpr int32_t kBmSheetResident = 2;

struct BmSeSheetRow {
    int32_t id;
    int32_t reserved;
    int32_t portGroup;  // banks go to sound layer port group + 1
    int32_t unused;
    int32_t resident;  // loaded at start and after every release
    int32_t state;
    int32_t refCount;
    const char* fileName;
};

struct BmSeRow {
    int32_t id;  // sheet * 1000 + cue (sheet 0: the cue itself)
    int32_t sheet;
    int32_t reserved;
};

struct BmStreamRow {
    int32_t id;
    int32_t file;  // index in "TN_STREAM.AFS"
    int32_t reserved;
};

struct BmVoiceRow {
    int32_t id;    // nine digits
    int32_t file;  // index in "TN_VOICE.AFS" (the row number)
    int32_t reserved;
};

// Rows in table order (the end rows with id -1 are not counted).
constexpr int kBmSheetRows = 8;
constexpr int kBmSeRows = 242;
constexpr int kBmStreamRows = 8;
constexpr int kBmBgmRows = 35;
constexpr int kBmVoiceRows = 465;

BmSeSheetRow* BmSheetTable();
const BmSeRow* BmSeTable();
const BmStreamRow* BmStreamTable();
const BmVoiceRow* BmVoiceTable();
const int32_t* BmBgmTable();
// Every sheet back to not loaded with no references.
void BmResetSheetTable();
// Formats a line and logs it at the error level.
void BmSoundLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
