#pragma once
// The memory-stick save-folder writer: builds and checks a folder name under
// "ms0:/PSP/SAVEDATA" from a 9-character game code and a suffix, creates the folder chain,
// watches the stick for removal while writing, writes 64-byte-aligned chunks at given offsets,
// removes a folder tree, and removes the partly written folder on any failure. Every operation
// returns 0 or a count on success and a negative code on failure. One module-wide state, used
// from one thread at a time.
// Module of the system services; it may use platform/io and platform/kernel.
#include <cstdint>

constexpr int32_t kSaveFolderBadArgument = static_cast<int32_t>(0x80A00001);
constexpr int32_t kSaveFolderNoCode = static_cast<int32_t>(0x80A00002);
constexpr int32_t kSaveFolderBadPhase = static_cast<int32_t>(0x80A00003);
constexpr int32_t kSaveFolderNameTooLong = static_cast<int32_t>(0x80A00011);
constexpr int32_t kSaveFolderBadCode = static_cast<int32_t>(0x80A00012);
constexpr int32_t kSaveFolderBadFolderName = static_cast<int32_t>(0x80A00013);
constexpr int32_t kSaveFolderFileNameTooLong = static_cast<int32_t>(0x80A00014);
constexpr int32_t kSaveFolderReservedName = static_cast<int32_t>(0x80A00015);
constexpr int32_t kSaveFolderBadFileName = static_cast<int32_t>(0x80A00021);
constexpr int32_t kSaveFolderNoBuffer = static_cast<int32_t>(0x80A00022);
constexpr int32_t kSaveFolderNoSize = static_cast<int32_t>(0x80A00023);
constexpr int32_t kSaveFolderBufferAlign = static_cast<int32_t>(0x80A00024);
constexpr int32_t kSaveFolderOffsetAlign = static_cast<int32_t>(0x80A00025);
constexpr int32_t kSaveFolderNegativeOffset = static_cast<int32_t>(0x80A00026);
constexpr int32_t kSaveFolderStickRemoved = static_cast<int32_t>(0x80A00031);
constexpr int32_t kSaveFolderWriteProtected = static_cast<int32_t>(0x80A00032);
constexpr int32_t kSaveFolderNotOnStick = static_cast<int32_t>(0x800001FE);
constexpr int32_t kSaveFolderNoStick = static_cast<int32_t>(0x80020321);
constexpr int32_t kSaveFolderShortWrite = static_cast<int32_t>(0x80010013);

int32_t SaveFolderInit(const char* gameCode);
int32_t SaveFolderTerm();
int32_t SaveFolderBuildPath(const char* suffix);
int32_t SaveFolderExists(const char* suffix);
int32_t SaveFolderDelete(const char* suffix);
int32_t SaveFolderOpen(const char* suffix);
int32_t SaveFolderWriteAt(const char* fileName, int64_t offset, const void* buffer, uint32_t size);
int32_t SaveFolderAbort();
int32_t SaveFolderClose();
int32_t SaveFolderEnsureDir(const char* path);
int32_t SaveFolderRemoveTree(const char* path);
// An abort while the stick was out leaves its folder to remove once the stick is back: this
// removes it (0 when nothing is left to remove, else the code of the failed removal).
int32_t SaveFolderRemovePending();
// The folder path built last ("" before any).
const char* SaveFolderPath();
int32_t SaveFolderPhase();
// Back to phase 0 with no code, no path and no callback (a fresh program).
void SaveFolderReset();

// File-system calls for a path that must be on "ms0:"; write protection reports
// kSaveFolderWriteProtected.
int32_t MsOpen(const char* path, int flags, int mode);
int32_t MsRemove(const char* path);
int32_t MsRmdir(const char* path);
int32_t MsMkdir(const char* path, int mode);
int32_t MsChstat(const char* path, uint32_t attr, uint32_t mode, int bits);

// Bounded string helpers: length up to `limit`, a copy and an append that always terminate
// (false when cut), and a fixed-length compare (0 when equal).
uint32_t SaveStrLen(const char* s, uint32_t limit);
bool SaveStrCopy(char* to, const char* from, uint32_t capacity);
bool SaveStrAppend(char* to, const char* from, uint32_t capacity);
int SaveStrCompare(const char* a, const char* b, uint32_t n);
