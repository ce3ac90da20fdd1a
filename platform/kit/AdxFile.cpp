/*
 * Serves files in whole sectors through pooled handles and loads AFS partition tables, with slow
 * work deferred to a server step. Opening or starting a read mostly records a request in a shared
 * state object; adxf_ExecServer later carries it out and moves the status on, so callers poll the
 * status between steps. Immediate opens skip the wait. A partition must reach its done status
 * before its members can be opened, and a member is then read as a byte range of the archive. All
 * disk access goes through KitFileReader, which handles paths, bounds and short reads.
 */
#include "platform/kit/AdxFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/io/Io.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/AfsArchive.h"
#include "platform/kit/AtracPlayer.h"

// One handle. It is recycled rather than freed on close: adxf_Close drops only the reader and the
// used flag, and newFile clears the rest through reset() when it hands the slot out again.
struct AdxfFile {
    HOST_ALLOCATED
    bool used = false;
    host::KitFileReader reader;
    host::HostString path;  // resolved path, for a deferred open
    bool openPending = false;
    uint64_t base = 0;     // first byte of the file in what `reader` reads (AFS members)
    uint64_t size = 0;     // bytes
    int32_t position = 0;  // sectors
    // OPENING until finishOpen runs, then STOP or ERROR. adxf_ReadStart sets READING, and the
    // server step turns that into READEND or ERROR.
    int32_t status = ADXF_STAT_STOP;
    void* readBuf = nullptr;
    int32_t readSectors = 0;
    int32_t lastRead = 0;

    void reset() {
        reader.close();
        path.clear();
        openPending = false;
        base = size = 0;
        position = 0;
        status = ADXF_STAT_STOP;
        readBuf = nullptr;
        readSectors = lastRead = 0;
    }
};

namespace {

struct Partition {
    int32_t status = ADXF_PT_STAT_NONE;
    int32_t result = ADXF_PT_STAT_NONE;  // what the status becomes when the load's turn comes
    uint64_t order = 0;                  // loads finish in the order they were asked for
    host::HostString path;
    void* info = nullptr;
    // Number of files the caller's info buffer was sized for; a table with more entries fails the
    // load before anything is written.
    int32_t room = 0;
    host::HostVector<kit::AfsArchive::Entry> entries;
};

struct State {
    // Held by pointer so that a handle given to a caller keeps its address when the vector grows.
    host::HostVector<std::unique_ptr<AdxfFile>> files;
    int32_t maxFiles = ADXF_DEFAULT_MAX_FILES;
    host::HostString root;
    int32_t mode = 0;
    uint64_t nextOrder = 1;
    Partition partitions[ADXF_MAX_PARTITIONS];
};

State& state() {
    static State s;
    return s;
}

// Compares addresses before touching the object, so a null or unknown handle is rejected without
// being dereferenced.
bool validFile(ADXF f) {
    if (f == nullptr)
        return false;
    for (const auto& p : state().files) {
        if (p.get() == f)
            return f->used;
    }
    return false;
}

ADXF newFile() {
    State& s = state();
    if (adxf_OpenCount() >= s.maxFiles)
        return nullptr;
    for (auto& p : s.files) {
        if (!p->used) {
            p->reset();
            p->used = true;
            return p.get();
        }
    }
    s.files.push_back(std::make_unique<AdxfFile>());
    s.files.back()->used = true;
    return s.files.back().get();
}

// Rounds up: 0 bytes give 0 sectors, 1 byte gives 1, and ADXF_SECTOR + 1 bytes give 2.
uint32_t sectorsOf(uint64_t bytes) {
    return uint32_t((bytes + ADXF_SECTOR - 1) / ADXF_SECTOR);
}

bool finishOpen(ADXF f) {
    // Cleared before the attempt, so a failed open is not retried at each server step.
    f->openPending = false;
    if (!f->reader.isOpen() && !f->reader.open(f->path.c_str())) {
        f->status = ADXF_STAT_ERROR;
        return false;
    }
    // Only a whole file has both fields at zero here. An archive member got its range from
    // openAfs, and an empty member at a nonzero offset must keep its size of 0 instead of taking
    // the archive's.
    if (f->size == 0 && f->base == 0)
        f->size = uint64_t(f->reader.size());
    f->status = ADXF_STAT_STOP;
    return true;
}

ADXF openPath(const char* path, bool now) {
    if (path == nullptr || *path == 0)
        return nullptr;
    ADXF f = newFile();
    if (f == nullptr)
        return nullptr;
    f->path = host::kitResolvePath(path);
    f->status = ADXF_STAT_OPENING;
    f->openPending = true;
    // A failed immediate open gives the slot back and returns null. A failed deferred open instead
    // leaves the handle in use with an error status, and the caller still has to close it.
    if (now && !finishOpen(f)) {
        f->used = false;
        return nullptr;
    }
    return f;
}

ADXF openAfs(int32_t ptid, int32_t flid, bool now) {
    const char* archive = nullptr;
    uint64_t offset = 0, size = 0;
    if (!host::kitPartitionFile(ptid, flid, &archive, &offset, &size))
        return nullptr;
    // Opened as deferred even for an immediate request, because base and size must be set before
    // finishOpen looks at them. The archive path is copied into the handle, so unloading the
    // partition later does not disturb it.
    ADXF f = openPath(archive, false);
    if (f == nullptr)
        return nullptr;
    f->base = offset;
    f->size = size;
    if (now && !finishOpen(f)) {
        f->used = false;
        return nullptr;
    }
    return f;
}

// Performs the read that adxf_ReadStart queued. For a file of 2.5 sectors at position 2, a request
// for 4 was cut to 1: half a sector is read, the other half is zeroed, lastRead becomes 1 and
// position 3.
void runRead(ADXF f) {
    const uint64_t at = uint64_t(f->position) * ADXF_SECTOR;
    const uint64_t want = uint64_t(f->readSectors) * ADXF_SECTOR;
    const uint64_t have = at < f->size ? std::min(want, f->size - at) : 0;
    if (have > 0 && !f->reader.readAt(f->base + at, f->readBuf, have)) {
        f->status = ADXF_STAT_ERROR;
        return;
    }
    // A last partial sector is padded with zeros, as a whole-sector medium would give it.
    if (have < want)
        std::memset(static_cast<uint8_t*>(f->readBuf) + have, 0,
                    size_t(sectorsOf(have)) * ADXF_SECTOR - have);
    f->lastRead = int32_t(sectorsOf(have));
    f->position += f->lastRead;
    f->readBuf = nullptr;
    f->status = ADXF_STAT_READEND;
}

// Reads the table and fills the caller's info buffer at once, so that nothing is written into
// it later; the status follows in a server step.
void loadPartition(int32_t ptid) {
    Partition& p = state().partitions[ptid];
    // Assumed failed until the end, so each early return below leaves an error for the server step
    // to publish.
    p.result = ADXF_PT_STAT_ERROR;
    host::KitFileReader r;
    uint8_t head[8];
    if (!r.open(p.path.c_str()) || r.size() < 8 || !r.readAt(0, head, 8))
        return;
    const int64_t count = kit::AfsArchive::peekCount(head, 8);
    // Must come before the info record is written, since room is the only bound on the caller's
    // buffer.
    if (count < 0 || count > p.room)
        return;
    std::vector<uint8_t> table(
        std::min<uint64_t>(kit::AfsArchive::tableBytes(uint32_t(count)), uint64_t(r.size())));
    kit::AfsArchive a;
    if (!r.readAt(0, table.data(), table.size()) || !a.parse(table.data(), table.size(), r.size()))
        return;
    p.entries.clear();
    for (uint32_t i = 0; i < a.count(); ++i)
        p.entries.push_back(*a.entry(i));
    // The info record: a tag, the id, the count, then each file's size in sectors.
    auto* info = static_cast<uint8_t*>(p.info);
    const uint32_t words[3] = {0x50544946u, uint32_t(ptid), a.count()};
    std::memcpy(info, words, sizeof words);
    for (uint32_t i = 0; i < a.count(); ++i) {
        // Sizes are stored in 16 bits, so larger files are capped at 0xFFFF sectors here; the
        // exact byte size stays in entries.
        const uint16_t sectors = uint16_t(std::min<uint32_t>(sectorsOf(a.entry(i)->size), 0xFFFF));
        std::memcpy(info + sizeof words + 2 * i, &sectors, 2);
    }
    p.result = ADXF_PT_STAT_DONE;
}

}  // namespace

// Drops all handles and partitions but keeps the root directory, which only adxf_Finish clears.
void adxf_Init(int32_t maxFiles) {
    State& s = state();
    for (auto& f : s.files)
        f->reader.close();
    s.files.clear();
    s.maxFiles = maxFiles > 0 ? maxFiles : ADXF_DEFAULT_MAX_FILES;
    s.mode = 0;
    for (Partition& p : s.partitions)
        p = Partition{};
}

void adxf_Finish() {
    adxf_Init(ADXF_DEFAULT_MAX_FILES);
    state().root.clear();
}

void adxf_SetRootDir(const char* dir) {
    std::string r = dir ? dir : "";
    // Trailing separators go because kitResolvePath adds its own when joining.
    while (!r.empty() && (r.back() == '/' || r.back() == '\\'))
        r.pop_back();
    state().root = r;
}

void adxf_SetMode(int32_t mode) {
    state().mode = mode;
}

int32_t adxf_GetMode() {
    return state().mode;
}

ADXF adxf_Open(const char* path) {
    return openPath(path, false);
}
ADXF adxf_OpenAfs(int32_t ptid, int32_t flid) {
    return openAfs(ptid, flid, false);
}
ADXF adxf_OpenImmediate(const char* path) {
    return openPath(path, true);
}
ADXF adxf_OpenAfsImmediate(int32_t ptid, int32_t flid) {
    return openAfs(ptid, flid, true);
}

void adxf_Close(ADXF f) {
    if (!validFile(f))
        return;
    f->reader.close();
    f->used = false;
}

int32_t adxf_OpenCount() {
    int32_t n = 0;
    for (const auto& f : state().files)
        n += f->used ? 1 : 0;
    return n;
}

int32_t adxf_ReadStart(ADXF f, int32_t sectors, void* buf) {
    if (!validFile(f) || sectors < 0 || buf == nullptr)
        return ADXF_ERR_PARAM;
    if (f->status == ADXF_STAT_OPENING || f->status == ADXF_STAT_READING ||
        f->status == ADXF_STAT_ERROR)
        return ADXF_ERR_BUSY;
    const int32_t total = int32_t(sectorsOf(f->size));
    // Cut to what is left of the file. At the end this is 0, yet the request still passes through
    // READING and ends as READEND at the next server step.
    const int32_t n = std::max(0, std::min(sectors, total - f->position));
    f->readBuf = buf;
    f->readSectors = n;
    f->lastRead = 0;
    f->status = ADXF_STAT_READING;
    return n;
}

int32_t adxf_GetReadSectors(ADXF f) {
    return validFile(f) ? f->lastRead : ADXF_ERR_PARAM;
}

int32_t adxf_Seek(ADXF f, int32_t sector, int32_t origin) {
    if (!validFile(f))
        return ADXF_ERR_PARAM;
    if (f->status == ADXF_STAT_READING || f->status == ADXF_STAT_OPENING)
        return ADXF_ERR_BUSY;
    const int64_t total = sectorsOf(f->size);
    // Origin 0 counts from the start, 1 from the current position, and other values from the end:
    // in a 10-sector file, -3 from the end gives 7. Seeking exactly to the end is allowed, and a
    // refused seek leaves the position alone.
    const int64_t from = origin == 0 ? 0 : origin == 1 ? f->position : total;
    const int64_t to = from + sector;
    if (to < 0 || to > total)
        return ADXF_ERR_PARAM;
    f->position = int32_t(to);
    return f->position;
}

int32_t adxf_Tell(ADXF f) {
    return validFile(f) ? f->position : ADXF_ERR_PARAM;
}

int32_t adxf_GetStat(ADXF f) {
    return validFile(f) ? f->status : ADXF_STAT_ERROR;
}

int32_t adxf_GetSizeSct(ADXF f) {
    if (!validFile(f))
        return ADXF_ERR_PARAM;
    // An error with the reader still open came from a read, so the size is known and can be
    // reported.
    if (f->status == ADXF_STAT_OPENING || (f->status == ADXF_STAT_ERROR && !f->reader.isOpen()))
        return ADXF_ERR_BUSY;
    return int32_t(sectorsOf(f->size));
}

int32_t adxf_GetSizeBytes(ADXF f) {
    const int32_t s = adxf_GetSizeSct(f);
    return s < 0 ? s : int32_t(f->size);
}

void adxf_Stop(ADXF f) {
    if (validFile(f) && f->status == ADXF_STAT_READING) {
        f->readBuf = nullptr;
        f->status = ADXF_STAT_STOP;
    }
}

int32_t adxf_PartitionInfoSize(int32_t files) {
    // Rounded down to a multiple of 4: 3 files give 290, then 288. That exceeds the 12 + 2 * files
    // bytes loadPartition writes.
    return files < 0 ? 0 : (2 * files + 284) & ~3;
}

int32_t adxf_LoadPartition(int32_t ptid, const char* path, void* info, int32_t files) {
    if (ptid < 0 || ptid >= ADXF_MAX_PARTITIONS || path == nullptr || info == nullptr || files < 0)
        return ADXF_ERR_PARAM;
    Partition& p = state().partitions[ptid];
    if (p.status == ADXF_PT_STAT_LOADING)
        return ADXF_ERR_BUSY;
    p = Partition{};
    p.status = ADXF_PT_STAT_LOADING;
    p.path = host::kitResolvePath(path);
    p.info = info;
    p.room = files;
    p.order = state().nextOrder++;
    // The outcome lands in result while status stays LOADING, so a bad archive still returns 0
    // here and shows up through adxf_GetPartitionStat after a server step.
    loadPartition(ptid);
    p.info = nullptr;
    return 0;
}

int32_t adxf_GetPartitionStat(int32_t ptid) {
    if (ptid < 0 || ptid >= ADXF_MAX_PARTITIONS)
        return ADXF_PT_STAT_ERROR;
    return state().partitions[ptid].status;
}

int32_t adxf_GetPartitionFileCount(int32_t ptid) {
    if (adxf_GetPartitionStat(ptid) != ADXF_PT_STAT_DONE)
        return ADXF_ERR_PARAM;
    return int32_t(state().partitions[ptid].entries.size());
}

void adxf_UnloadPartition(int32_t ptid) {
    if (ptid >= 0 && ptid < ADXF_MAX_PARTITIONS)
        state().partitions[ptid] = Partition{};
}

void adxf_ExecServer() {
    State& s = state();
    // Partition loads finish one per server step, in the order they were asked for.
    Partition* next = nullptr;
    // Picks the lowest order among waiting loads: with orders 4 and 2 pending, 2 finishes in this
    // step and 4 in the next.
    for (Partition& p : s.partitions) {
        if (p.status == ADXF_PT_STAT_LOADING && (next == nullptr || p.order < next->order))
            next = &p;
    }
    if (next != nullptr) {
        next->status = next->result;
        if (next->status != ADXF_PT_STAT_DONE)
            next->entries.clear();
    }
    for (auto& p : s.files) {
        AdxfFile* f = p.get();
        if (!f->used)
            continue;
        if (f->openPending)
            finishOpen(f);
        else if (f->status == ADXF_STAT_READING)
            runRead(f);
    }
    // The stream players refill from their files in the same step.
    adxt_ExecServer();
    ADXATR_ExecServer();
}

namespace host {

// The returned path points into the partition's own string, so it is good only until that
// partition is reloaded or unloaded.
bool kitPartitionFile(int32_t ptid, int32_t flid, const char** archivePath, uint64_t* offset,
                      uint64_t* size) {
    if (adxf_GetPartitionStat(ptid) != ADXF_PT_STAT_DONE || flid < 0)
        return false;
    const Partition& p = state().partitions[ptid];
    if (size_t(flid) >= p.entries.size())
        return false;
    *archivePath = p.path.c_str();
    *offset = p.entries[size_t(flid)].offset;
    *size = p.entries[size_t(flid)].size;
    return true;
}

std::string kitResolvePath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p) {
        if (c == '\\')
            c = '/';
    }
    // A path with a device prefix is taken as absolute. Otherwise, with root "disc0:/DATA",
    // "\SND\a.adx" becomes "disc0:/DATA/SND/a.adx".
    if (p.find(':') != std::string::npos || state().root.empty())
        return p;
    while (!p.empty() && p.front() == '/')
        p.erase(p.begin());
    return state().root.str() + "/" + p;
}

KitFileReader::~KitFileReader() {
    close();
}

bool KitFileReader::open(const char* path) {
    close();
    const std::string full = kitResolvePath(path);
    const SceUID fd = sceIoOpen(full.c_str(), PSP_O_RDONLY, 0);
    if (fd < 0)
        return false;
    const SceOff end = sceIoLseek(fd, 0, PSP_SEEK_END);
    if (end < 0) {
        sceIoClose(fd);
        return false;
    }
    // Members are set only once the size is known, so a failed open leaves the reader closed.
    fd_ = fd;
    size_ = end;
    return true;
}

void KitFileReader::close() {
    if (fd_ >= 0)
        sceIoClose(fd_);
    fd_ = -1;
    size_ = 0;
}

bool KitFileReader::readAt(uint64_t offset, void* dst, uint64_t n) {
    // Subtracting instead of adding offset and n avoids overflow: with size 100 and offset 90, a
    // request for 20 fails against the 10 left.
    if (fd_ < 0 || offset > uint64_t(size_) || n > uint64_t(size_) - offset)
        return false;
    if (sceIoLseek(fd_, SceOff(offset), PSP_SEEK_SET) != SceOff(offset))
        return false;
    auto* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
        // Capped so that the byte count fits the int that sceIoRead returns. Short reads continue
        // the loop, while 0 or an error fails the whole call, possibly with dst partly filled.
        const SceSize step = SceSize(std::min<uint64_t>(n, 1u << 30));
        const int got = sceIoRead(fd_, out, step);
        if (got <= 0)
            return false;
        out += got;
        n -= uint64_t(got);
    }
    return true;
}

}  // namespace host
