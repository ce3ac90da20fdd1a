#pragma once
// The kit's file layer: files by path or by AFS partition and file id, read in 2048-byte
// sectors. Opens and reads are requests: they complete when the file server runs
// (adxf_ExecServer, once per frame) and are followed by polling the status. AFS partitions are
// loaded the same way. Files are read through the console's file I/O.
// Module of the host layer (platform/kit); it may use platform/base, platform/io.
#include <cstdint>
#include <string>

#include "platform/base/HostAllocator.h"

constexpr int32_t ADXF_SECTOR = 2048;

// File status.
constexpr int32_t ADXF_STAT_OPENING = 0;  // open requested, not yet done
constexpr int32_t ADXF_STAT_STOP = 1;     // ready, no read running
constexpr int32_t ADXF_STAT_READING = 2;
constexpr int32_t ADXF_STAT_READEND = 3;
constexpr int32_t ADXF_STAT_ERROR = 4;

// Partition status.
constexpr int32_t ADXF_PT_STAT_NONE = 0;
constexpr int32_t ADXF_PT_STAT_LOADING = 1;
constexpr int32_t ADXF_PT_STAT_DONE = 2;
constexpr int32_t ADXF_PT_STAT_ERROR = 3;

constexpr int32_t ADXF_ERR_PARAM = -1;      // bad handle, id or argument
constexpr int32_t ADXF_ERR_NO_HANDLE = -2;  // every handle is in use
constexpr int32_t ADXF_ERR_BUSY = -3;       // a read is running or the file is not open yet
constexpr int32_t ADXF_ERR_FILE = -4;       // the file or partition could not be read

constexpr int32_t ADXF_MAX_PARTITIONS = 256;
constexpr int32_t ADXF_DEFAULT_MAX_FILES = 32;

struct AdxfFile;
using ADXF = AdxfFile*;

// Start-up and shut-down; Init closes everything and drops every partition.
void adxf_Init(int32_t maxFiles);
void adxf_Finish();
// Folder that relative paths are taken from ("disc0:/PSP_GAME/USRDIR" and the like).
void adxf_SetRootDir(const char* dir);
void adxf_SetMode(int32_t mode);
int32_t adxf_GetMode();

// Open requests: a handle at once (null when none is free or the arguments are bad), ready
// after the next server step (status 1) or failed (status 4).
ADXF adxf_Open(const char* path);
ADXF adxf_OpenAfs(int32_t ptid, int32_t flid);
// Opens done on the spot: null when the file cannot be opened.
ADXF adxf_OpenImmediate(const char* path);
ADXF adxf_OpenAfsImmediate(int32_t ptid, int32_t flid);
void adxf_Close(ADXF f);
int32_t adxf_OpenCount();

// Starts reading `sectors` sectors at the position into buf; returns the sectors asked for
// (fewer at the end of the file) or an error code.
int32_t adxf_ReadStart(ADXF f, int32_t sectors, void* buf);
// Sectors the last read delivered.
int32_t adxf_GetReadSectors(ADXF f);
// Moves the position (origin 0 start, 1 current, 2 end); returns it, or an error code.
int32_t adxf_Seek(ADXF f, int32_t sector, int32_t origin);
int32_t adxf_Tell(ADXF f);
int32_t adxf_GetStat(ADXF f);
// Size in sectors (rounded up), or an error code while not open.
int32_t adxf_GetSizeSct(ADXF f);
int32_t adxf_GetSizeBytes(ADXF f);
// Cancels a running read (status back to 1).
void adxf_Stop(ADXF f);

// AFS partitions. The info buffer holds adxf_PartitionInfoSize(files) bytes and is filled
// during the call (never later); the status turns done or error in a later server step, one
// load per step in the order asked. An archive with more files than `files` fails the load.
int32_t adxf_PartitionInfoSize(int32_t files);
int32_t adxf_LoadPartition(int32_t ptid, const char* path, void* info, int32_t files);
int32_t adxf_GetPartitionStat(int32_t ptid);
int32_t adxf_GetPartitionFileCount(int32_t ptid);
void adxf_UnloadPartition(int32_t ptid);

// The file server: finishes pending opens, reads and partition loads, and runs the stream
// players' refill and status steps.
void adxf_ExecServer();

namespace host {

// Place of a partition's file in the archive (bytes), false when there is no such file.
bool kitPartitionFile(int32_t ptid, int32_t flid, const char** archivePath, uint64_t* offset,
                      uint64_t* size);
// Host-side reads of a device path for the kit's own modules (archives, streams): opened and
// read through the console's file I/O, synchronously.
class KitFileReader {
  public:
    HOST_ALLOCATED
    KitFileReader() = default;
    ~KitFileReader();
    KitFileReader(const KitFileReader&) = delete;
    KitFileReader& operator=(const KitFileReader&) = delete;
    bool open(const char* path);  // relative paths are taken from the root folder
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int64_t size() const { return size_; }
    // Reads exactly n bytes at offset; false on any short or failed read.
    bool readAt(uint64_t offset, void* dst, uint64_t n);

  private:
    int32_t fd_ = -1;
    int64_t size_ = 0;
};
// The root folder joined with a relative path; device paths ("disc0:...") are kept.
std::string kitResolvePath(const char* path);

}  // namespace host
