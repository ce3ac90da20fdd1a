#pragma once
// The installed-file table: the 440 data files that the data installer copies to the memory
// stick as "00000000.DAT" .. "00000439.DAT", with the exact size of each and the MD5 digest of
// its first 16 KiB that a copy must match before it is used. The sizes and digests are made
// from the data files by the build (kInstallFileDigests); a file without one never passes.
// Module of the system services; it may use platform/sdk.
#include <cstdint>

constexpr int32_t kInstallFileCount = 440;
constexpr uint32_t kInstallDigestSpan = 16384;

struct InstallFileRecord {
    int32_t fileId;
    char name[13];
    int32_t size;
    uint8_t digest[16];
    // 0 until the record's size and digest are known (produced together with the data files):
    // a copy of a file without a digest never passes the check.
    int32_t hasDigest;
};

// Size and head digest of one data file, as the build computes them from the data files.
struct InstallFileDigest {
    int32_t fileId;
    int32_t size;
    uint8_t digest[16];
};
extern const InstallFileDigest kInstallFileDigests[];
extern const int32_t kInstallFileDigestCount;

// What a file object keeps of its installed copy.
struct InstallFileInfo {
    char name[13];
    int32_t size;
    const uint8_t* digest;
};

// Clamps the id into 0..448, clears the info and fills it from the record of the id; false
// (name empty, size 0, no digest) when the id is not installed.
bool InstallTableGetFile(int32_t fileId, InstallFileInfo* info);
bool InstallTableHasFile(int32_t fileId);
// Record n (0..439) of the table, null outside.
const InstallFileRecord* InstallTableRecord(int32_t index);
// Position of the id in the table, -1 when it is not installed.
int32_t InstallTableIndexOf(int32_t fileId);
// Sets the size and digest of an installed id from a data file other than the built ones (its
// bytes, or at least its first 16 KiB, and its full size). False when the id is not installed.
bool InstallTableSetFromData(int32_t fileId, const void* head, uint32_t headBytes, int32_t size);
bool InstallTableSetDigest(int32_t fileId, int32_t size, const uint8_t digest[16]);
// Back to the built sizes and digests.
void InstallTableResetDigests();

// MD5 of the first min(length, 16384) bytes compared with the 16-byte digest.
bool FileDigestCheck(const void* data, uint32_t length, const uint8_t* digest);
