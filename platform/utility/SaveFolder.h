#pragma once
// One save folder on the memory stick and its parameter file ("PARAM.BIN", this host's own
// format, checked by a SHA-256 of its body): reading with every length and count checked,
// writing through temporary names with the parameter file as the commit, and the recovery
// that finishes or undoes an interrupted write. All file access goes through sceIo*.
// Part of platform/utility.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace host::savedata {

// File bytes live in host memory: the utilities run on the game's threads, whose operator new
// takes from the game's heaps.
using Bytes = HostVector<uint8_t>;

constexpr const char* kParamFile = "PARAM.BIN";
constexpr size_t kMaxFiles = 99;

// What went wrong, mapped to each mode family's result code by the caller.
enum class Fault {
    None,
    NoStick,
    Removed,
    NoSpace,
    Protected,
    Access,
    Broken,
    NoData,
    NoFile,
    BadParams
};

struct FileEntry {
    std::string name;  // at most 12 bytes
    uint64_t size = 0;
    uint8_t sha256[32]{};
    bool secure = false;    // written with a key
    uint8_t keyHash[32]{};  // hash of the key (secure files)
};

struct ParamRecord {
    std::string title;          // at most 127 bytes
    std::string savedataTitle;  // at most 127 bytes
    std::string detail;         // at most 1023 bytes
    uint8_t parentalLevel = 0;
    std::vector<FileEntry> files;
    const FileEntry* find(const std::string& name) const;
};

// The parameter file's bytes and their reading; false with the reason for any fault.
Bytes encodeParam(const ParamRecord& record);
bool decodeParam(const uint8_t* data, size_t size, ParamRecord& out, std::string& error);

void sha256(const uint8_t* data, size_t size, uint8_t out[32]);
// The hash a key is kept as: never the key itself.
void keyHash(const std::string& folder, const uint8_t key[16], uint8_t out[32]);

// A save folder name is safe: printable ASCII without / \ : * ? " < > |, not "." or "..".
bool validFolderName(const std::string& name);
// A data file name: 1..12 bytes of the same characters, not a reserved system name.
bool validFileName(const std::string& name);

struct FileWrite {
    std::string name;
    Bytes bytes;
};

class SaveFolder {
  public:
    // "ms0:/PSP/SAVEDATA/<name>"
    explicit SaveFolder(std::string name);
    const std::string& name() const { return name_; }
    std::string path() const;
    std::string filePath(const std::string& file) const;

    bool exists() const;
    // Finishes or undoes an interrupted write, then reads the parameter file.
    Fault open(ParamRecord& record);
    // Reads one data file whole and checks it against its entry.
    Fault readFile(const FileEntry& entry, Bytes& bytes) const;
    // Reads a system file (icons) if present; false when absent.
    bool readSystemFile(const std::string& file, Bytes& bytes) const;
    // Writes the files and the new record as one change; `remove` names files to drop.
    Fault commit(const ParamRecord& record, const std::vector<FileWrite>& writes,
                 const std::vector<std::string>& remove);
    // Removes the folder and everything in it.
    Fault removeAll();
    // Bytes the folder's files take now.
    uint64_t usedBytes(uint32_t clusterSize) const;

  private:
    std::string name_;
};

// Names of the save folders whose names begin with `prefix`.
std::vector<std::string> listFolders(const std::string& prefix);

// Free space of the stick: false when it cannot be read.
bool stickFreeSpace(uint32_t& clusterSize, uint32_t& freeClusters);

// Maps an sceIo result to a fault.
Fault faultOf(int ioResult);

// Test hook: the stick reports `kb` KB free in 32 KB clusters (negative: its own figure).
void setReportedFreeKB(int64_t kb);

// Test hook: the `step`th file operation of the next commit fails (0 = never).
void setCommitFault(int step);

}  // namespace host::savedata
