#pragma once
// The data files by id: the compiled-in file-id table (folder, name, extension, size of ids
// 0..448), the relative path of an id, and the path hash the file registry compares first.
// Module of the system services' id tables (a library of its own, below the file layer, so
// that the builders of the sample data can use it); it uses nothing beyond the standard library.
#include <cstddef>
#include <cstdint>

constexpr int32_t kFileIdCount = 449;
constexpr int32_t kFileIdMax = kFileIdCount - 1;
constexpr size_t kFileIdPathSize = 128;

struct FileIdRecord {
    int8_t folder;
    int8_t extension;
    const char* name;
    uint32_t size;
};

// Record of an id clamped into 0..448.
const FileIdRecord& FileIdGet(int32_t id);
const char* FileIdFolder(int32_t folderIndex);
const char* FileIdExtension(int32_t extensionIndex);

// "data/%s/%s.%s" of the id (clamped into 0..448) into a 128-byte buffer, cut to fit.
void FilePathById(char* buffer, int32_t id);

// h = h * 137 + c over the signed bytes, taken as unsigned modulo 9871.
int32_t FilePathHash(const char* text);
